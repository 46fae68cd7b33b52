#pragma once
// The texture decal: a rectangle in its local XY plane, centred on its position, and a depth along
// its local Z axis. Registered, it copies the triangles of the decal-receiving static meshes that lie
// in that box and face it, pushes them off the surface, gives them texture coordinates from their
// place in the rectangle and shows them with an alpha-blended material; a planar result becomes one
// quad. A level saved cooked stores the built mesh, so that loading does not build it again.

#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "common/math/zColor.h"
#include "common/math/zEditAccess.h"
#include "common/math/zMatrix4.h"
#include "common/math/zQuaternion.h"
#include "common/math/zTriangleMesh.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "engine/game/zGameObject.h"
#include "engine/render/zMaterialOverride.h"
#include "engine/render/zTexture.h"
#include "engine/scene/zStateStore.h"

class zCBasic3dGraphNode;
class zCGraphic3dObject;
class zCRenderPass;

// The visibility a decal keeps in the state save.
class zCDecalGoState : public zIGoState {
  Z_REFLECT_OBJECT(zCDecalGoState, zIGoState, 0x77188b3, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Texture decal state", the field.
  static void StaticConstructor(zCMetaClass* meta);
  // A load that fails is told once and leaves the state as it was.
  bool Serialize(zISerializer& serializer) override;

  bool m_bVisible = true;
};

// "Texture decal".
class zCDecalGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCDecalGo, zCGameObject, 0x7fb450, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Texture decal", its icon, category "Render", version 1.9, the flag of classes that offer
  // script methods, the script methods and the snap adapter. No member is shown to the editor.
  static void StaticConstructor(zCMetaClass* meta);

  zCDecalGo();
  ~zCDecalGo() override;

  // The members each stored version holds; the cooked mesh only in files with the "Cooked" flag.
  bool Serialize(zISerializer& serializer) override;

  // Makes the material, mesh buffer, mesh, geometry, graphic object and node; the mesh stays empty
  // until PostRegister builds it.
  void Register() override;
  void PostRegister() override;
  // Destroys object and node and forgets a cooked mesh, so that the next registration builds anew.
  void Unregister() override;

  void SetVisible(bool visible) override;
  // The rectangle's diagonals and an arrow along the decal's Z axis.
  void DrawDebug(zIDebugDrawer& drawer) override;
  // A small fixed box under the transform, whatever the decal's size.
  void GetBounds(zSBounds& bounds) const override;
  // Selected or hovered: the decal box, the triangle count and the mesh; then the two depth arrows.
  void DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) override;

  zCVec3 GetPosition() const override { return m_v3Position; }
  zCQuaternion GetRotation() const override { return m_qRotation; }
  // Both rebuild the mesh of a registered decal.
  void SetPosition(const zCVec3& position) override;
  void SetRotation(const zCQuaternion& rotation) override;
  // Half the rectangle's width and half its height, before the down-size factors.
  zFloat GetRadius() const { return m_fRadius; }
  zFloat GetHeightRadius() const { return m_fRadius * m_fAspectRatio; }

  // Fills out with the decal's triangles taken from the receiving static meshes of its level (of its
  // scene with m_bUseScene); false, with out empty, for a degenerate rectangle or a depth of 0 or
  // less. Cooking fetches the geometry of a static mesh that holds none loaded. Without the box
  // reject every mesh's triangles are tested, however far away it lies (the measure of what the
  // reject saves).
  bool BuildMesh(zSTriangleMesh& out, bool cooking, bool boxReject = true);
  // The mesh the decal shows: built, or moved in from a cooked file.
  void RebuildMesh();

  const zCMatrix4& GetTransform() const { return m_mTransform; }
  zCBasic3dGraphNode* GetNode() const { return m_pNode; }
  zCGraphic3dObject* GetGraphicObject() const { return m_pGraphicObject; }
  const zCResourceHandle& GetMeshBuffer() const { return m_hMeshBuffer; }
  const zCResourceHandle& GetMaterial() const { return m_hMaterial; }

  zCMetaClass* GetStateMetaClass() const override;
  void SaveState(zISerializable* state) override;
  void ApplyState(zISerializable* state) override;

  void Sc_SetDecalVisible(zBool visible) { SetVisible(visible); }
  void Sc_ToggleDecalVisibility() { SetVisible(!IsVisible()); }
  void Sc_ShowDecal() { SetVisible(true); }
  void Sc_HideDecal() { SetVisible(false); }
  zBool Sc_IsDecalVisible() { return IsVisible(); }

  // Saved, in the file's order.
  zCVec3 m_v3Position;
  zFloat m_fRadius = 1.0f;
  zCTResourceRef<zCTexture> m_oTexture;
  // Its local Z axis is world (0, -1, 0): a new decal looks down.
  zCQuaternion m_qRotation;
  zFloat m_fDepth = 1.0f;
  zFloat m_fIncidenceAngle = 0.08726646f;  // 5 degrees
  // Also twice the tolerance within which the copied triangles count as one plane.
  zFloat m_fDecalOffset = 0.05f;
  zCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
  // Multiplies the colour by the source vertices' and keeps the copied triangles (no quad).
  bool m_bModulateColor = false;
  bool m_bUseScene = false;
  zFloat m_fAspectRatio = 1.0f;
  zCString m_sForcePass;
  bool m_bHasCookedMesh = false;
  bool m_bCastsShadow = false;
  bool m_bReceivesShadow = true;
  bool m_bSelfIllum = false;
  zCVec2 m_v2DownSize{1.0f, 1.0f};
  // The quad without the planarity test.
  bool m_bForceQuad = false;
  zCVec2 m_v2UvCenter{0.5f, 0.5f};

  // Read from a cooked file, or built for saving one.
  zSTriangleMesh m_oCookedMesh;

 private:
  // The transform from the rotation and the position.
  void UpdateTransform();
  // Half-width and half-height of the rectangle.
  zFloat HalfWidth() const { return m_v2DownSize.m_fX * m_fRadius; }
  zFloat HalfHeight() const { return m_fRadius * m_fAspectRatio * m_v2DownSize.m_fY; }
  // The rectangle's diagonals under the transform.
  void DrawDiagonals(zIDebugDrawer& drawer, const zSDrawParams& params) const;

  zCMatrix4 m_mTransform = zCMatrix4::Identity;
  zCResourceHandle m_hMeshBuffer;
  zCResourceHandle m_hGeometry;
  zCResourceHandle m_hMaterial;
  zCGraphic3dObject* m_pGraphicObject = nullptr;  // owned by the node while it exists
  zCBasic3dGraphNode* m_pNode = nullptr;           // owned from Register to Unregister
  zCMaterialOverride m_oOverride;                  // carries only the forced pass
  zCRenderPass* m_pForcedPass = nullptr;
  zUInt32 m_uBuildCount = 0;                       // builds since the last Register
};

// The editor snaps to a decal's position.
class zCDecalGoSnap3dAdapter : public zCSnap3dAccessAdapter {
  Z_REFLECT_OBJECT(zCDecalGoSnap3dAdapter, zISnap3dAccess, 0x26c707f, concrete)

 public:
  zBool GetSnapPoint(const zCMetaElementRef& e, zCVec3& out) override;
  zBool SnapQuery(const zCMetaElementRef& e, void* first, void* second) override { return false; }
};
