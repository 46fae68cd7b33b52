#pragma once
// The geometry component: shows a geometry resource at its game object's place. While its owner is
// registered in a scene it holds the geometry, a graphic 3D object drawing it (the animated kind when
// the geometry's skeleton has bones) and the graph node carrying that object under the scene graph's
// root, with up to four per-mesh material overrides, a forced render pass and scrolling texture
// coordinates; unregistering tears all of it down. Level objects that show a mesh embed one.

#include "common/files/zResource.h"
#include "common/math/zBox3.h"
#include "common/math/zQuaternion.h"
#include "common/math/zVec.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGoComponent.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMaterialOverride.h"
#include "engine/scene3d/zGeometry.h"

class zCBasic3dGraphNode;
class zCRenderPass;
class zCSceneGraph;
class zCVec2ShaderParam;
class zI3dGraphNode;

// The pass a "layer.pass" or pass name finds in the render layers of the engine's main window; null
// without a GL engine, a main view, layers or such a pass.
zCRenderPass* zFindForcedRenderPass(const zCStringView& path);

class zCGoCptGeometry : public zCGoComponent {
  Z_REFLECT_OBJECT(zCGoCptGeometry, zCGoComponent, 0x3af12a, concrete)
  Z_REFLECT_MEMBERS

 public:
  static constexpr zUInt32 kOverrideCount = zCGraphic3dObject::kOverrideCount;

  // Label "Geometry component", its icon, version 1.10.
  static void StaticConstructor(zCMetaClass* meta);

  zCGoCptGeometry() = default;
  // Does not unregister: the owner unregisters its components first.
  ~zCGoCptGeometry() override;

  // The component header, the geometry reference, then the fields each version added. Files older
  // than 1.8 hold one uniform scale; 1.4 and 1.5 hold a material-library link that is read and dropped.
  bool Serialize(zISerializer& serializer) override;
  // The geometry file's name without its folders and without ".fbx" (any case); a component that
  // shows nothing answers the base's name.
  zCString GetDisplayName() const override;

  // Builds the graphic object and its node when the reference yields a geometry with meshes; takes
  // the owner's initial transform once. Override entries past the geometry's meshes are cleared.
  void Register() override;
  void PostRegister() override {}
  // Destroys object and node and lets the handles go; the forced pass and the "UvSlide" parameter
  // stay in the override records for the next registration.
  void Unregister() override;
  // Every mesh in wireframe in the selection colour; true when it drew (the owner then draws no box).
  bool DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) override;

  // Operations for owners; each reaches the node only when one exists.
  void SetScale(const zCVec3& scale);
  void SetScale(zFloat scale) { SetScale(zCVec3(scale, scale, scale)); }
  void SetVisible(bool visible);
  void SetSelfIllum(bool selfIllum);
  void SetNoLightCulling(bool noLightCulling);
  void ApplyCastsShadow();
  void ApplyReceivesShadow();
  // When on, the scale becomes uniform from its x.
  void SetConstrainToUniformScale(bool constrain);
  // Set by owners that allow only a uniform scale: switches the constraint on.
  void SetGoRestrictsToUniformScale(bool restricts);
  void SetNodeRotation(const zCQuaternion& rotation);
  void SetNodePosition(const zCVec3& position);
  // Moves the node under another node, or leaves it without a parent for null.
  void SetParentNode(zI3dGraphNode* parent);
  // The node's world matrix and the geometry's local box; without a node the box is the empty box
  // and the transform is left as it was.
  void GetBounds(zSBounds& bounds) const;
  // The geometry's local box, or the empty box while no geometry is held.
  const zCBox3& GetGeometryBox() const;

  // The shared updater's step: "UvSlide" = speed x the scene's running time.
  void StepUvSlide(const zSTimePair* time);

  zCBasic3dGraphNode* GetNode() const { return m_pNode; }
  zCGraphic3dObject* GetGraphicObject() const { return m_pGraphicObject; }
  zCMaterialOverride& GetOverride(zUInt32 index) { return m_aoOverrides[index]; }
  bool IsVisible() const { return m_bVisible; }

  // Saved.
  zCTResourceRef<zCGeometry> m_oGeometryRef;
  zCVec3 m_v3Scale = zCVec3(1.0f, 1.0f, 1.0f);
  bool m_bConstrainToUniformScale = true;
  bool m_bGoRestrictsToUniformScale = false;
  bool m_bNoLightCulling = false;
  bool m_bCastsShadow = true;
  bool m_bReceivesShadow = true;
  bool m_bSelfIllum = false;
  bool m_bUiGeometryVisible = true;  // the editor's; no effect here
  zCString m_sForcePass;
  zCVec2 m_v2UvSlideSpeed;
  zCTResourceRef<zCMaterial> m_oOverrideMat[kOverrideCount];

  // Set by owners before registration: another scene graph than the scene's own, and material
  // references that win over the override entries of the same index when they name something.
  zCSceneGraph* m_pSceneGraphOverride = nullptr;
  zCTResourceRef<zCMaterial>* m_pExternalMaterials = nullptr;

 private:
  void Build(zCGeometry& geometry);
  void ApplyMaterials();
  void ApplyUniformScale();
  bool SlidesUvs() const { return m_v2UvSlideSpeed.m_fX != 0.0f || m_v2UvSlideSpeed.m_fY != 0.0f; }

  zCRenderPass* m_pForcedPass = nullptr;
  zCMaterialOverride m_aoOverrides[kOverrideCount];
  zCGraphic3dObject* m_pGraphicObject = nullptr;
  zCBasic3dGraphNode* m_pNode = nullptr;
  bool m_bVisible = true;
  bool m_bAnimated = false;
  bool m_bUvSlideLinked = false;
  zCVec2ShaderParam* m_pUvSlide = nullptr;
};
