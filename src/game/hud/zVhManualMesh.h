#pragma once
// A flat shape built in code (arcs, rings, lines) rather than loaded: a small geometry with one mesh
// whose vertex and triangle arrays the builders rewrite, drawn by a graphic 3D object under a scene
// node with a material of the content library. Owners decide when to rebuild.

#include "common/core/zString.h"
#include "common/files/zResource.h"
#include "common/math/zColor.h"
#include "common/math/zMatrix4.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"

#include <array>

class zCGraphic3dObject;
class zCMaterial;
class zCMaterialOverride;
class zI3dGraphNode;
class zSTriangleMesh;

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
  // Every colour set to the one given; positions and texture coordinates stay.
  void SetColor(const zCColor& colour);

  // The builders below rewrite the shape in place as a strip of pairs (pair i: vertices 2i, 2i + 1;
  // triangles (2i, 2i + 1, 2i + 2), (2i + 2, 2i + 1, 2i + 3)), normal +y. A builder that writes no
  // colour leaves the kept vertices' colours alone (new vertices are white). A count of segments
  // that is zero or less, or too large to hold, leaves an empty shape.

  // A thick arc: around the centre at the radius, from the start to the end angle (radians, the
  // point at θ lying at centre + r (sin θ, 0, cos θ)), segments per full turn; direction −1, +1, or 0
  // for the shorter way (the other way round, the pairs run backwards from the start and the outer
  // vertex comes first); u runs along the arc over the texture angle (or the whole arc), with the
  // ends faded over the fade length when it is positive.
  void BuildArc(const zCVec3& centre, zFloat fRadius, zFloat fStartAngle, zFloat fEndAngle, zFloat fWidth,
                zUInt32 uSegmentsPerTurn, zFloat fDirection, zFloat fTextureAngle, zFloat fFadeLength,
                zFloat fFadeRatio, const zCColor& colour);
  // BuildArc between two radii, 128 segments per full turn.
  void BuildArcBetween(const zCVec3& centre, zFloat fInner, zFloat fOuter, zFloat fStartAngle, zFloat fEndAngle,
                       zFloat fDirection, zFloat fTextureAngle, zFloat fFadeLength, zFloat fFadeRatio,
                       const zCColor& colour);
  // A closed band round the centre in n segments from the start angle; inner vertices v = offset + 1
  // with the inner colour, outer v = offset with the outer colour; u falls from 1 over the texture
  // angle (below 0 past it unless clamped at 0; 0 everywhere without a texture angle). Rebuilding
  // the ring it built last with only the start angle or the centre changed rewrites the positions
  // alone, with nothing changed nothing; the arrays end the same as a full build's.
  void BuildRing(zFloat fRadius, zFloat fWidth, zInt32 iSegments, zFloat fStartAngle, zFloat fTextureAngle,
                 bool bClamp, zFloat fVOffset, const zCColor& innerColour, const zCColor& outerColour,
                 const zCVec3& centre);
  // The unit hexagon's outline scaled twice (the ring between the scales), moved by the matrix as
  // row vectors.
  void BuildHexRing(const zCColor& colour, const zCMatrix4& transform, zFloat fFirstScale, zFloat fSecondScale);
  // One quad from start to end across the width (u across, v from the start's to the end's).
  void BuildQuadLine(const zCVec3& start, const zCVec3& end, zFloat fWidth, zFloat fStartV, zFloat fEndV);
  // A square of the side around the origin in the plane y = 0.
  void BuildSquare(zFloat fSide);
  // A shaft from start to end with a head at the end (the texture's lower half along the shaft, its
  // upper half the head); a line shorter than its width is the head alone, centred on the start.
  void BuildCappedLine(const zCVec3& start, const zCVec3& end, zFloat fWidth);
  // The same with a tail cap too (v quarters), in the colour.
  void BuildDoubleCappedLine(const zCColor& colour, const zCVec3& start, const zCVec3& end, zFloat fWidth);
  // A ribbon along the cubic curve between start and end, lifted at its handles: from the curve
  // parameter m back to 0 in steps of dt, u the length drawn so far over the texture length.
  void BuildBezierRibbon(const zCVec3& start, const zCVec3& end, zFloat fWidth, zFloat fLift, zFloat fHandleFactor,
                         zFloat fCurveParameter, zFloat fTextureLength, zFloat fStep);

  // A flat band of the width from a to b in the horizontal plane (one quad, u along it).
  void BuildLine(const zCVec3& a, const zCVec3& b, zFloat fWidth, const zCColor& colour);

  bool HasGeometry() const { return !m_hGeometry.IsEmpty(); }

  zCGraphic3dObject* m_pGraphic = nullptr;
  zCResourceHandle m_hMeshBuffer;
  zCResourceHandle m_hGeometry;
  zCResourceHandle m_hMesh;

 private:
  // Locks the triangle data and sizes it to the strip of k segments, for the builder to fill and
  // EndEdit. Null when there is nothing to fill: no segment (the data left empty and unlocked), or
  // a holder never created (the empty handle reported).
  zSTriangleMesh* BeginStrip(zInt64 iSegments);
  void EndEdit();
  // The arrays still hold the ring last built, of this shape.
  bool KeepsRing(const std::array<zUInt32, 14>& shape) const;

  // The ring the arrays hold from the last BuildRing: its inputs as bits (equal bits, equal
  // vertices) and the arrays it wrote. Any other edit through this holder
  // forgets it, and arrays moved or resized since do not match it.
  std::array<zUInt32, 14> m_auRingShape{};  // radius, width, segments, texture angle, clamp, v offset, colours
  std::array<zUInt32, 4> m_auRingPlace{};   // start angle, centre
  const void* m_pRingVertices = nullptr;    // null: no ring kept
  const void* m_pRingTriangles = nullptr;
};
