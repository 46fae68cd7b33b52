#pragma once
// A flat shape built in code (arcs, rings, lines) rather than loaded: a small geometry with one mesh
// whose vertex and triangle arrays the builders rewrite, drawn by a graphic 3D object under a scene
// node with a material of the content library. Owners decide when to rebuild.

#include "common/core/zString.h"
#include "common/files/zResource.h"
#include "common/math/zColor.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"

class zCGraphic3dObject;
class zCMaterial;
class zCMaterialOverride;
class zI3dGraphNode;

class zCVhManualMesh {
  Z_REFLECT_OBJECT(zCVhManualMesh, zCNullClass, 0x88d068, concrete)

 public:
  // The display label.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhManualMesh() = default;
  zCVhManualMesh(const zCVhManualMesh&) = delete;
  zCVhManualMesh& operator=(const zCVhManualMesh&) = delete;
  virtual ~zCVhManualMesh() { Clear(); }

  // Makes the triangle data, the mesh with the material and the geometry listing it, and a graphic
  // object drawing the geometry (with the override, when given) under the parent node, replacing
  // what the holder had. A material that is not loaded is reported once and leaves the holder
  // empty: false.
  bool Create(zI3dGraphNode* pParent, const zCTResourceRef<zCMaterial>& material, const zCStringView& name,
              zCMaterialOverride* pOverride = nullptr);
  // Takes the graphic object off its node and destroys it, and lets the three resources go.
  void Clear();
  // No vertices and no triangles left, their blocks freed.
  void ClearGeometry();
  // A thick arc as a triangle strip: around the centre at the radius, from the start to the end
  // angle (radians, the point at θ lying at centre + r (sin θ, 0, cos θ)), segments per full turn;
  // direction −1, +1, or 0 for the shorter way; u runs along the arc over the texture angle (or the
  // whole arc), with the ends faded over the fade length when it is positive.
  void BuildArc(const zCVec3& centre, zFloat fRadius, zFloat fStartAngle, zFloat fEndAngle, zFloat fWidth,
                zUInt32 uSegmentsPerTurn, zFloat fDirection, zFloat fTextureAngle, zFloat fFadeLength,
                zFloat fFadeRatio, const zCColor& colour);
  // BuildArc between two radii, 128 segments per full turn.
  void BuildArcBetween(const zCVec3& centre, zFloat fInner, zFloat fOuter, zFloat fStartAngle, zFloat fEndAngle,
                       zFloat fDirection, zFloat fTextureAngle, zFloat fFadeLength, zFloat fFadeRatio,
                       const zCColor& colour);

  // A flat band of the width from a to b in the horizontal plane (one quad, u along it).
  void BuildLine(const zCVec3& a, const zCVec3& b, zFloat fWidth, const zCColor& colour);

  bool HasGeometry() const { return !m_hGeometry.IsEmpty(); }

  zCGraphic3dObject* m_pGraphic = nullptr;
  zCResourceHandle m_hMeshBuffer;
  zCResourceHandle m_hGeometry;
  zCResourceHandle m_hMesh;
};
