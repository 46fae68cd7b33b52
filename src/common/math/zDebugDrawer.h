#pragma once
// Immediate 3D drawing for editors and debug views. The renderer supplies the one implementation: it
// provides the primitive operations and inherits the composite ones below, which turn a shape into
// calls of the primitives. The slot order of the operations is fixed; the renderer's drawer is laid
// out over it.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/math/zDrawParams.h"
#include "common/math/zShapes.h"

class zCLine3d;
class zCMetaClass;
class zCMesh;  // the renderer's mesh resource; only named here, drawn by the renderer's drawer
class zCFont;
class zSTriangleMesh;
struct zSArc;
struct zSViewVolume;

// Camera-facing text: centred on the position, keeping its apparent size at any distance.
struct zSDebugText {
  zCString m_sText;
  zCVec3 m_v3Position;
  zFloat m_fSize = 1.0f;
  zCColor m_cColor;
};

// Text in the box between two corners, wrapped to its width unless told not to. Horizontal
// alignment 0 left, 1 centred, 2 right; vertical 0 bottom, 1 centred, any other top.
struct zSDebugTextEx {
  zCString m_sText;
  zCVec3 m_v3CornerA;
  zCVec3 m_v3CornerB;
  zFloat m_fScale = 1.0f;
  zCColor m_cColor;
  zInt32 m_iHAlign = 0;
  zInt32 m_iVAlign = 0;
  zUInt8 m_bNoWrap = 0;
  zSDrawParams m_oDrawParams;
};

// A run of points: {pointer, count}.
struct zSPointArray {
  const zCVec3* m_pPoints = nullptr;
  zUInt m_uCount = 0;
};

class zIDebugDrawer {
public:
  // The texture handle that billboards and 2D rectangles draw with.
  using TextureHandle = const zCTResourceRef<zCTexture>*;

  zIDebugDrawer() = default;
  zIDebugDrawer(const zIDebugDrawer&) = delete;
  zIDebugDrawer& operator=(const zIDebugDrawer&) = delete;

  virtual ~zIDebugDrawer() = default;
  virtual void DrawSphereAt(const zCVec3& centre, zFloat radius, const zSDrawParams& params);
  virtual void DrawSphere(const zCMatrix4& m, zFloat radius, const zSDrawParams& params) = 0;
  virtual void DrawTriangleMesh(const zSTriangleMesh& mesh, const zSDrawParams& params);
  virtual void DrawTriangleMeshAt(const zSTriangleMesh& mesh, const zCMatrix4& m, const zSDrawParams& params) = 0;
  virtual void DrawModel(const zCMesh& mesh, const zSDrawParams& params);
  virtual void DrawModelAt(const zCMesh& mesh, const zCMatrix4& m, const zSDrawParams& params) = 0;
  // The axes are normal x (1, 1, 1) and that x normal, not normalised (the circle primitive scales them
  // to the radius); a normal along (1, 1, 1) therefore draws a circle of zero size.
  virtual void DrawCircle(const zCVec3& centre, zFloat radius, const zCVec3& normal, const zSDrawParams& params);
  virtual void DrawCircleAxes(const zCVec3& centre, zFloat radius, const zCVec3& u, const zCVec3& v,
                              const zSDrawParams& params) = 0;
  // The arc in the given parameters' colour and states; without them, in the defaults (white).
  virtual void DrawArc(const zSArc& arc, const zSDrawParams& params) = 0;
  void DrawArc(const zSArc& arc) { DrawArc(arc, zSDrawParams::zSDrawParamsDefault); }
  virtual void DrawSector(const zSArc& arc) = 0;
  virtual void DrawCylinder(zFloat radius, zFloat top, zFloat bottom, const zCMatrix4& m,
                            const zSDrawParams& params) = 0;
  virtual void DrawQuad(const zCVec3& a, const zCVec3& b, const zCVec3& c, const zCVec3& d,
                        const zSDrawParams& params) = 0;
  virtual void DrawBillboard(TextureHandle texture, const zCVec3& centre, zFloat size);
  virtual void DrawIcon(const zCString& icon, const zCVec3& centre, zFloat size) = 0;
  virtual void DrawObjectIcon(const zCMetaClass& metaClass, const zCVec3& centre, zFloat size, zInt iconSize);
  virtual void DrawArrow(const zCVec3& from, const zCVec3& to, const zCColor& colour, zFloat headSize, zFloat width,
                         const zSDrawParams& params) = 0;
  virtual void DrawLine(const zCVec3& from, const zCVec3& to, const zSDrawParams& params) = 0;
  virtual void DrawLineColoured(const zCVec3& from, const zCVec3& to, zFloat width, const zCColor& colour,
                                const zSDrawParams& params) = 0;
  virtual void DrawPoints(const zSPointArray& points, const zSDrawParams& params) = 0;
  virtual void DrawOBox(const zCOBox3& box, const zSDrawParams& params);
  virtual void DrawBoxAt(const zCBox3& box, const zCMatrix4& m, const zSDrawParams& params);
  virtual void DrawBoxCornersAt(const zCVec3& min, const zCVec3& max, const zCMatrix4& m,
                                const zSDrawParams& params) = 0;
  virtual void DrawBox(const zCBox3& box, const zCColor& colour, const zSDrawParams& params);
  virtual void DrawBoxCorners(const zCVec3& min, const zCVec3& max, const zCColor& colour,
                              const zSDrawParams& params) = 0;
  virtual void DrawBoxWide(const zCBox3& box, const zCColor& colour, zFloat width, const zSDrawParams& params);
  virtual void DrawBoxCornersWide(const zCVec3& min, const zCVec3& max, const zCColor& colour, zFloat width,
                                  const zSDrawParams& params) = 0;
  virtual void DrawTextRef(const zSDebugText& text, const zCTResourceRef<zCFont>& font) = 0;
  virtual void DrawText(const zSDebugText& text, zCFont& font) = 0;
  virtual void DrawTextEx(const zSDebugTextEx& text, zCFont& font) = 0;
  virtual void DrawTextExRef(const zSDebugTextEx& text, const zCTResourceRef<zCFont>& font) = 0;
  // One line per consecutive pair; the renderer draws a single strip instead.
  virtual void DrawLineStrip(const zSPointArray& points, const zSDrawParams& params);
  virtual void DrawAxes(const zCMatrix4& m, zFloat length, zFloat headSize, const zSDrawParams& params);
  // A sphere and eighteen spokes of length s (axes and face diagonals).
  virtual void DrawPointMarker(const zCVec3& p, const zCColor& colour, zFloat radius, zFloat size,
                               const zSDrawParams& params);
  // Points 2i and 2i + 1 make line i; an odd last point is ignored.
  virtual void DrawLinePairs(const zSPointArray& points, zFloat width, const zCColor& colour,
                             const zSDrawParams& params);
  virtual void DrawAxisCircles(const zCVec3& centre, zFloat radius, const zSDrawParams& params);
  virtual void DrawFrustum(const zSViewVolume& volume, const zSDrawParams& params);
  // A camera-like pyramid with a 4:3 base; the angle is the full angle in degrees.
  virtual void DrawPyramid(const zCVec3& apex, const zCVec3& baseCentre, zFloat angle, const zSDrawParams& params);
  virtual void DrawCone(const zCCone& cone, const zSDrawParams& params);
  virtual void DrawRect2d(const zCVec2& a, const zCVec2& b, TextureHandle texture, const zSDrawParams& params);
  virtual void DrawRectOutline2d(const zCVec2& a, const zCVec2& b, zFloat width, const zSDrawParams& params);
  // The width argument is not used: the line has the width in params.
  virtual void DrawLine2d(const zCVec2& from, const zCVec2& to, zFloat width, const zSDrawParams& params);
  virtual void DrawArrow2d(const zCVec2& from, const zCVec2& to, const zCColor& colour, zFloat headSize,
                           zFloat width, const zSDrawParams& params);

  void DrawCircle2d(const zCVec2& centre, zFloat radius, const zSDrawParams& params);
  void DrawQuad2d(const zCVec2& a, const zCVec2& b, const zCVec2& c, const zCVec2& d, const zSDrawParams& params);

  // Billboards and 3D text: the billboard's up is U, its right U x N. Set by the renderer.
  zCVec3 m_v3Reserved;
  zCVec3 m_v3BillboardUp;
  zCVec3 m_v3BillboardNormal;
  // Read only by the renderer's implementation.
  zUInt32 m_uCullFlags = 0;
};

// A horizontal sector outline of radius r and the full angle around the heading of a unit direction.
void zDrawDirectionCone(const zCVec3& p, zIDebugDrawer& drawer, const zCVec3& dir, const zCColor& colour, zFloat radius,
                        zFloat angle);
void zDrawLine3d(zIDebugDrawer& drawer, const zSDrawParams& params, const zCLine3d& line);
// A bar of length L along +Z centred on p: green up to value/maximum, red after.
void zDrawProgressBar(const zCVec3& p, zIDebugDrawer& drawer, zFloat value, zFloat maximum, zFloat length);
void zDrawFlatArrowHead(const zCVec3& p, const zCVec3& dir, zIDebugDrawer& drawer, zFloat width, zFloat length);
void zDrawArrowOutline(const zCVec3& tip, const zCVec3& tail, const zCColor& colour, zIDebugDrawer& drawer,
                       zFloat shaftWidth, zFloat headWidth, zFloat headLength);
void zDrawArrowOutline2d(const zCVec2& tip, const zCVec2& tail, const zCColor& colour, zIDebugDrawer& drawer,
                         zFloat shaftWidth, zFloat headWidth, zFloat headLength);

// A sphere that moves and changes size from its start to its end over its duration, then goes.
struct zSTimedDebugSphere {
  zCVec3 m_v3StartPosition;
  zCVec3 m_v3EndPosition;
  zFloat m_fStartRadius = 0.0f;
  zFloat m_fEndRadius = 0.0f;
  zFloat m_fDuration = 0.0f;
  zFloat m_fElapsed = 0.0f;
  zCColor m_cColor;
};

// The one list of timed debug spheres. Debug code appends to m_aSpheres through the global pointer;
// the frame step advances the list and the renderer draws it after the scene.
class zCTimedDebugSpheres {
public:
  zCTArray<zSTimedDebugSphere> m_aSpheres;

  zCTimedDebugSpheres();
  ~zCTimedDebugSpheres();
  zCTimedDebugSpheres(const zCTimedDebugSpheres&) = delete;
  zCTimedDebugSpheres& operator=(const zCTimedDebugSpheres&) = delete;

  // Adds dt to every entry and removes those whose elapsed time passes their duration.
  static void Update(zCTimedDebugSpheres& list, zFloat dt);
  static void Draw(zIDebugDrawer& drawer, const zCTimedDebugSpheres& list);
};

// The live list; null before its static initialisation and after its destruction at exit, so code
// that may run then checks it.
extern zCTimedDebugSpheres* g_pTimedDebugSpheres;
