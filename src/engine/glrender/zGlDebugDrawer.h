#pragma once
// The debug drawer of the GL module: the primitive shapes of zIDebugDrawer in immediate-mode GL, the
// composite ones through the portable bodies. Each shape counts itself in the frame's counters, is
// culled against the drawer's frustum when culling is on, and sets its draw parameters first.

#include "common/math/zDebugDrawer.h"
#include "common/math/zFrustum.h"

class zIRenderModule;

class zCGlDebugDrawer : public zIDebugDrawer {
 public:
  // The module whose view matrix the shapes are drawn in; null: the current render module.
  explicit zCGlDebugDrawer(zIRenderModule* module = nullptr) : m_pModule(module) {}
  ~zCGlDebugDrawer() override = default;

  // Blend, alpha test, cull, depth, line width and polygon mode, texture, colour, then the
  // model-view matrix: the transform x the view, or the view alone for the exact identity.
  void ApplyDrawParams(const zSDrawParams& params);
  // The same with a texture of the renderer's own in place of the parameters' reference (null:
  // untextured).
  void ApplyDrawParams(const zSDrawParams& params, zCTexture* texture);

  // The frustum the shapes are culled against.
  void SetFrustum(const zCFrustum& frustum) { m_oFrustum = frustum; }
  // The view being drawn: the frustum of view x projection, and billboards facing its camera.
  void SetView(const zCMatrix4& view, const zCMatrix4& projection);
  const zCFrustum& GetFrustum() const { return m_oFrustum; }

  void DrawSphere(const zCMatrix4& m, zFloat radius, const zSDrawParams& params) override;
  void DrawTriangleMeshAt(const zSTriangleMesh& mesh, const zCMatrix4& m, const zSDrawParams& params) override;
  // A draw record of the mesh through the render module with its default material, never culled
  // (its bounds reach 100000 around the mesh's position); nothing for a mesh without a buffer.
  void DrawModelAt(const zCMesh& mesh, const zCMatrix4& m, const zSDrawParams& params) override;
  void DrawCircleAxes(const zCVec3& centre, zFloat radius, const zCVec3& u, const zCVec3& v,
                      const zSDrawParams& params) override;
  using zIDebugDrawer::DrawArc;
  void DrawArc(const zSArc& arc, const zSDrawParams& params) override;
  void DrawSector(const zSArc& arc) override;
  void DrawCylinder(zFloat radius, zFloat top, zFloat bottom, const zCMatrix4& m, const zSDrawParams& params) override;
  void DrawQuad(const zCVec3& a, const zCVec3& b, const zCVec3& c, const zCVec3& d,
                const zSDrawParams& params) override;
  // The billboard of the texture at the path, fetched for this draw only.
  void DrawIcon(const zCString& icon, const zCVec3& centre, zFloat size) override;
  // The billboard of the class's icon image of the index (1 grey, 2 black, 3 red, else the icon);
  // nothing for a class without an icon record.
  void DrawObjectIcon(const zCMetaClass& metaClass, const zCVec3& centre, zFloat size, zInt iconSize) override;
  void DrawArrow(const zCVec3& from, const zCVec3& to, const zCColor& colour, zFloat headSize, zFloat width,
                 const zSDrawParams& params) override;
  void DrawLine(const zCVec3& from, const zCVec3& to, const zSDrawParams& params) override;
  void DrawLineColoured(const zCVec3& from, const zCVec3& to, zFloat width, const zCColor& colour,
                        const zSDrawParams& params) override;
  void DrawPoints(const zSPointArray& points, const zSDrawParams& params) override;
  void DrawLineStrip(const zSPointArray& points, const zSDrawParams& params) override;
  // Oriented box: the six faces under the matrix.
  void DrawBoxCornersAt(const zCVec3& min, const zCVec3& max, const zCMatrix4& m, const zSDrawParams& params) override;
  // Box: six quads.
  void DrawBoxCorners(const zCVec3& min, const zCVec3& max, const zCColor& colour,
                      const zSDrawParams& params) override;
  // Corner box: three ticks of the given length at every corner.
  void DrawBoxCornersWide(const zCVec3& min, const zCVec3& max, const zCColor& colour, zFloat width,
                          const zSDrawParams& params) override;
  void DrawTextRef(const zSDebugText& text, const zCTResourceRef<zCFont>& font) override;
  void DrawText(const zSDebugText& text, zCFont& font) override;
  void DrawTextEx(const zSDebugTextEx& text, zCFont& font) override;
  void DrawTextExRef(const zSDebugTextEx& text, const zCTResourceRef<zCFont>& font) override;

  // The circle's segment count for a radius.
  static zUInt CircleSegments(zFloat radius);
  // The arc's and the sector outline's segment counts for a record.
  static zUInt ArcSegments(const zSArc& arc);
  static zUInt SectorSegments(const zSArc& arc);

  // The GLU quadrics of spheres and cylinders; the window engine installs them with the main window
  // and clears them when it releases the renderer. Without them no sphere or cylinder is drawn.
  static void SetQuadrics(void* sphere, void* cylinder);
  // A GLU quadric that draws in lines, as the window engine makes its two; null when GLU has none.
  static void* NewLineQuadric();
  static void DeleteQuadric(void* quadric);

  // The arc record carries no parameters: sector outlines are drawn in the drawer's own, and add
  // their two edge lines when the switch is set.
  zSDrawParams m_oArcParams;
  zUInt8 m_bSectorEdges = 0;

 private:
  // Counts the shape, then true when culling is on and the box (local to m when given, and to the
  // parameters' transform) lies outside the frustum; the culled count follows.
  bool CullBox(const zCBox3& box, const zCMatrix4* m, const zSDrawParams& params);
  bool CullSphere(const zCVec3& centre, zFloat radius, const zSDrawParams& params);
  bool CullPoints(const zCVec3* points, zUInt count, const zSDrawParams& params);
  zIRenderModule* Module() const;
  // The mesh under the matrix in the parameters, textured with the given texture.
  void DrawMeshUnder(const zSTriangleMesh& mesh, const zCMatrix4& m, const zSDrawParams& params, zCTexture* texture);
  zCFont* DefaultFont() const;

  zIRenderModule* m_pModule;
  zCFrustum m_oFrustum;
};
