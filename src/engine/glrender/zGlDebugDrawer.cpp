/*
 * Draws helper shapes, icons and text into the 3D scene with immediate-mode GL. A shape is usually
 * tested against the frustum first, which also counts it, then checked for degenerate input; after
 * that ApplyDrawParams sets the GL state and loads the modelview matrix, and the vertices follow.
 * SetView has to supply the camera beforehand, because culling relies on the frustum it stores.
 * Text is built as a triangle mesh and takes the same path as other meshes.
 */
#include "engine/glrender/zGlDebugDrawer.h"

#include "common/math/zTriangleMesh.h"
#include "common/reflection/zMetaClass.h"
#include "engine/glrender/zGlStates.h"
#include "engine/render/zFont.h"
#include "engine/render/zIconImages.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderItem.h"
#include "engine/render/zRenderModule.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zTexture.h"

#include <GL/glew.h>
#include <GL/glu.h>

#include <cmath>
#include <cstring>

namespace {

// Slot 0 draws spheres, slot 1 cylinders. SetQuadrics only stores the pointers and frees nothing,
// so whoever made them must also delete them and must not leave a deleted one here.
void* g_apDebugQuadrics[2] = {nullptr, nullptr};

// Shorter edges make no quad and no arrow.
constexpr zFloat kDebugMinSquaredLength = 3.0e-6f;
constexpr zDouble kDebugTwoPi = 6.283185307179586;

void DebugVertex(const zCVec3& p) { glVertex3f(p.m_fX, p.m_fY, p.m_fZ); }

// Needs at least one point, as the box starts from points[0]; CullPoints handles the empty list
// before calling.
zCBox3 DebugBoxOfPoints(const zCVec3* points, zUInt count) {
  zCBox3 box(points[0], points[0]);
  for (zUInt i = 1; i < count; ++i) {
    const zCVec3& p = points[i];
    for (zInt k = 0; k < 3; ++k) {
      if (p[k] < box.m_v3Min[k]) box.m_v3Min[k] = p[k];
      if (p[k] > box.m_v3Max[k]) box.m_v3Max[k] = p[k];
    }
  }
  return box;
}

// Needs at least one vertex for the same reason; the callers return early on an empty mesh.
zCBox3 DebugMeshBox(const zSTriangleMesh& mesh) {
  zCBox3 box(mesh.m_aVertices[0].m_v3Position, mesh.m_aVertices[0].m_v3Position);
  for (zUInt i = 1; i < mesh.m_aVertices.GetCount(); ++i) {
    const zCVec3& p = mesh.m_aVertices[i].m_v3Position;
    for (zInt k = 0; k < 3; ++k) {
      if (p[k] < box.m_v3Min[k]) box.m_v3Min[k] = p[k];
      if (p[k] > box.m_v3Max[k]) box.m_v3Max[k] = p[k];
    }
  }
  return box;
}

// Text is drawn blended over the scene without writing depth, filled.
zSDrawParams DebugTextParams(const zSDrawParams& base) {
  zSDrawParams p = base;
  p.m_bDepthWrite = 0;
  p.m_bAlphaBlend = 1;
  p.m_bWireframe = 0;
  return p;
}

// Compares bytes, not values: a matrix with -0.0 where the identity has 0.0 counts as different
// and merely takes the longer path through a multiplication.
bool DebugIsIdentity(const zCMatrix4& m) {
  return std::memcmp(m.value, zCMatrix4::Identity.value, sizeof(m.value)) == 0;
}

zCVec3 DebugNormalised(const zCVec3& v) {
  zCVec3 n = v;
  n.SafeNormalize();
  return n;
}

// The eight corners of a box, bit 0 choosing x, bit 1 y, bit 2 z from the maximum.
void DebugBoxCorners(const zCVec3& min, const zCVec3& max, zCVec3 (&out)[8]) {
  // Corner 5 is binary 101: maximum x, minimum y, maximum z.
  for (zInt i = 0; i < 8; ++i)
    out[i] = zCVec3((i & 1) ? max.m_fX : min.m_fX, (i & 2) ? max.m_fY : min.m_fY, (i & 4) ? max.m_fZ : min.m_fZ);
}

void DebugBoxFaces(const zCVec3& min, const zCVec3& max) {
  // Indices into DebugBoxCorners, in the order z minimum, z maximum, y minimum, y maximum, x
  // minimum, x maximum. Each face runs counter-clockwise seen from outside, so reordering one
  // would make face culling treat it differently from the others.
  static const zInt kFaces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  zCVec3 c[8];
  DebugBoxCorners(min, max, c);
  glBegin(GL_QUADS);
  for (const auto& face : kFaces)
    for (zInt i : face) DebugVertex(c[i]);
  glEnd();
}

}  // namespace

void zCGlDebugDrawer::SetQuadrics(void* sphere, void* cylinder) {
  g_apDebugQuadrics[0] = sphere;
  g_apDebugQuadrics[1] = cylinder;
}

void* zCGlDebugDrawer::NewLineQuadric() {
  GLUquadric* quadric = gluNewQuadric();
  // The line style belongs to the quadric itself, so its shapes come out as lines even when the
  // polygon mode is fill.
  if (quadric) gluQuadricDrawStyle(quadric, GLU_LINE);
  return quadric;
}

void zCGlDebugDrawer::DeleteQuadric(void* quadric) {
  if (quadric) gluDeleteQuadric(static_cast<GLUquadric*>(quadric));
}

void zCGlDebugDrawer::SetView(const zCMatrix4& view, const zCMatrix4& projection) {
  zCMatrix4 viewProjection;
  // Matrices act on row vectors here: the left factor is applied first, so points go through the
  // view and then the projection.
  zCMatrix4::MultiplyFull(view, projection, viewProjection);
  zCFrustum frustum;
  frustum.SetFromMatrix(viewProjection);
  SetFrustum(frustum);
  // The frustum is already replaced at this point; with a view that has no inverse only the
  // billboard axes keep their former values.
  if (!zCMatrix4::IsInvertible(view)) return;
  // The camera's frame is the inverse of the view: its rows are right, up, back and the position.
  zCMatrix4 camera;
  zCMatrix4::Invert(view, camera);
  m_v3BillboardUp = camera.GetRow(1);
  m_v3BillboardNormal = camera.GetRow(2);
}

// A module set on this drawer wins over the global one. The result can be null, which the callers
// test for.
zIRenderModule* zCGlDebugDrawer::Module() const { return m_pModule ? m_pModule : zGetRenderModule(); }

zUInt zCGlDebugDrawer::CircleSegments(zFloat radius) {
  // Radius 100 gives 24 + 10 = 34 segments; radius 300 would give 54 and is held at 48.
  const zUInt n = 24u + zUInt(zInt(radius * 0.1f));
  return n < 48u ? n : 48u;
}

zUInt zCGlDebugDrawer::ArcSegments(const zSArc& arc) {
  const zFloat span = arc.m_fEndAngle - arc.m_fStartAngle;
  // The extra segments grow with the arc's share of a full turn: radius 105 over a whole turn
  // gives 12 + 10 = 22, over half a turn 12 + 5 = 17. DrawArc divides by the result, so 0 is
  // turned into 1.
  const zUInt n = 12u + zUInt(zInt(zDouble(0.1f * arc.m_fRadius * span) / kDebugTwoPi));
  return n ? n : 1u;
}

zUInt zCGlDebugDrawer::SectorSegments(const zSArc& arc) {
  const zFloat span = arc.m_fEndAngle - arc.m_fStartAngle;
  // The circle's rule scaled by the span, then at most 3 compared unsigned: every sector gets 3.
  const zUInt n = 24u + zUInt(zInt(zDouble(0.1f * arc.m_fRadius * span) / kDebugTwoPi));
  return n < 3u ? n : 3u;
}

void zCGlDebugDrawer::ApplyDrawParams(const zSDrawParams& params) {
  ApplyDrawParams(params, params.m_pTexture ? params.m_pTexture->Peek() : nullptr);
}

// Takes the texture apart from the parameters so that text can pass its font's page. It replaces
// the modelview matrix instead of multiplying it, so a shape with a matrix of its own must push
// and multiply after this call, not before.
void zCGlDebugDrawer::ApplyDrawParams(const zSDrawParams& params, zCTexture* texture) {
  // Additive wins when both blend flags are set.
  zglstate::SetBlend(params.m_bAdditive ? 2u : (params.m_bAlphaBlend ? 1u : 0u));
  if (!params.m_bAdditive && !params.m_bAlphaBlend) zglstate::SetAlphaTest(params.m_bAlphaTest != 0);
  zglstate::SetCullMode(zUInt32(params.m_iCullMode));
  zglstate::SetDepthTest(params.m_bDepthTest != 0);
  zglstate::SetDepthWrite(params.m_bDepthWrite != 0);
  glLineWidth(1.0f);
  zglstate::SetPolygonMode(params.m_bWireframe ? 1 : 0);
  // The parameters' width counts only in wireframe; otherwise lines keep the width of 1 set above,
  // whatever an earlier shape used.
  if (params.m_bWireframe) {
    glLineWidth(params.m_fWidth);
    glPointSize(params.m_fWidth);
  }
  // A texture that has no GL name yet is not loaded here: the shape is drawn in its plain colour.
  if (texture && texture->m_uGlTexture != 0) {
    zglstate::SetTexture2d(true);
    zGlMakePendingMipmaps(*texture);
    zGlBindTexture(texture);
  } else {
    zglstate::SetTexture2d(false);
  }
  glColor4f(params.m_cColor.m_fR, params.m_cColor.m_fG, params.m_cColor.m_fB, params.m_cColor.m_fA);
  // The modelview stays the selected matrix on return, and the callers' glPushMatrix and
  // glMultMatrixf depend on that.
  glMatrixMode(GL_MODELVIEW);
  zIRenderModule* module = Module();
  const zCMatrix4& view = module ? module->GetViewMatrix() : zCMatrix4::Identity;
  if (DebugIsIdentity(params.m_m4Transform)) {
    glLoadMatrixf(view.value);
  } else {
    zCMatrix4 modelView;
    // The parameters' transform comes first, then the view.
    zCMatrix4::MultiplyFull(params.m_m4Transform, view, modelView);
    glLoadMatrixf(modelView.value);
  }
}

// Returns true when the shape can be skipped. The box is in the space of m, or of the parameters'
// transform when m is null. Every call counts one shape, even with culling switched off, so a draw
// method should come through here once.
bool zCGlDebugDrawer::CullBox(const zCBox3& box, const zCMatrix4* m, const zSDrawParams& params) {
  ++g_oFrameDrawCounters.m_uDebugShapes;
  if (!g_oRenderSettings.m_bCullingEnabled) return false;
  bool outside;
  const bool transformed = !DebugIsIdentity(params.m_m4Transform);
  if (m && transformed) {
    zCMatrix4 world;
    // The same order the vertices see in GL: m, multiplied on after ApplyDrawParams, acts first
    // and the parameters' transform second. If the two orders differed, visible shapes could be
    // culled.
    zCMatrix4::MultiplyFull(*m, params.m_m4Transform, world);
    outside = m_oFrustum.IsBoxOutside(box, world);
  } else if (m || transformed) {
    outside = m_oFrustum.IsBoxOutside(box, m ? *m : params.m_m4Transform);
  } else {
    outside = m_oFrustum.IsBoxOutside(box);
  }
  if (outside) ++g_oFrameDrawCounters.m_uDebugShapesCulled;
  return outside;
}

bool zCGlDebugDrawer::CullSphere(const zCVec3& centre, zFloat radius, const zSDrawParams& params) {
  ++g_oFrameDrawCounters.m_uDebugShapes;
  if (!g_oRenderSettings.m_bCullingEnabled) return false;
  zCVec3 c = centre;
  // Only the centre is transformed; the radius is compared with the frustum as given.
  if (!DebugIsIdentity(params.m_m4Transform)) zCMatrix4::TransformPoint(c, centre, params.m_m4Transform);
  const bool outside = m_oFrustum.IsSphereOutside(c, radius);
  if (outside) ++g_oFrameDrawCounters.m_uDebugShapesCulled;
  return outside;
}

bool zCGlDebugDrawer::CullPoints(const zCVec3* points, zUInt count, const zSDrawParams& params) {
  // An empty list is counted but reported as not culled, so callers that accept one must test the
  // count themselves.
  if (count == 0) {
    ++g_oFrameDrawCounters.m_uDebugShapes;
    return false;
  }
  return CullBox(DebugBoxOfPoints(points, count), nullptr, params);
}

void zCGlDebugDrawer::DrawSphere(const zCMatrix4& m, zFloat radius, const zSDrawParams& params) {
  if (CullSphere(m.GetTranslation(), radius, params)) return;
  ApplyDrawParams(params);
  // Without a quadric the shape has been counted and its state applied, but nothing is drawn.
  if (!g_apDebugQuadrics[0]) return;
  glPushMatrix();
  glMultMatrixf(m.value);
  gluSphere(static_cast<GLUquadric*>(g_apDebugQuadrics[0]), radius, 12, 8);
  glPopMatrix();
}

void zCGlDebugDrawer::DrawCylinder(zFloat radius, zFloat top, zFloat bottom, const zCMatrix4& m,
                                   const zSDrawParams& params) {
  // The cylinder runs along the matrix's Y axis once turned from GLU's Z.
  if (CullBox(zCBox3(-radius, bottom, -radius, radius, top, radius), &m, params)) return;
  ApplyDrawParams(params);
  if (!g_apDebugQuadrics[1]) return;
  glPushMatrix();
  glMultMatrixf(m.value);
  // GL applies the last call to the vertices first: GLU's cylinder, standing on z = 0, is moved
  // along z to bottom, then turned so that +z becomes +y, then placed by m. With bottom -1 and top
  // 2 it is 3 high and spans y from -1 to 2.
  glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
  glTranslatef(0.0f, 0.0f, bottom);
  gluCylinder(static_cast<GLUquadric*>(g_apDebugQuadrics[1]), radius, radius, top - bottom, 12, 4);
  glPopMatrix();
}

void zCGlDebugDrawer::DrawTriangleMeshAt(const zSTriangleMesh& mesh, const zCMatrix4& m, const zSDrawParams& params) {
  DrawMeshUnder(mesh, m, params, params.m_pTexture ? params.m_pTexture->Peek() : nullptr);
}

void zCGlDebugDrawer::DrawMeshUnder(const zSTriangleMesh& mesh, const zCMatrix4& m, const zSDrawParams& params,
                                    zCTexture* texture) {
  const zUInt count = mesh.m_aVertices.GetCount();
  // Counted here because CullBox is not reached: the box of an empty mesh cannot be computed.
  if (count == 0) {
    ++g_oFrameDrawCounters.m_uDebugShapes;
    return;
  }
  if (CullBox(DebugMeshBox(mesh), &m, params)) return;
  ApplyDrawParams(params, texture);
  zIRenderModule* module = Module();
  if (!module) return;
  glPushMatrix();
  glMultMatrixf(m.value);
  module->DrawTriangleMesh(mesh, false, 1.0f, nullptr, nullptr, nullptr);
  glPopMatrix();
  // Returns to filled polygons, so that a wireframe mesh does not turn later drawing into lines.
  zglstate::SetPolygonMode(0);
}

void zCGlDebugDrawer::DrawModelAt(const zCMesh& mesh, const zCMatrix4& m, const zSDrawParams& params) {
  const zCVec3 at = m.GetTranslation();
  // The mesh's own bounds are not consulted. A box reaching 100000 units each way from the
  // position stands in for them, so culling rejects a model only when that whole box is outside
  // the view.
  const zCVec3 reach(100000.0f, 100000.0f, 100000.0f);
  if (CullBox(zCBox3(at - reach, at + reach), nullptr, params)) return;
  zIRenderModule* module = Module();
  zCMeshBuffer* buffer = zMeshBufferOf(mesh.m_hMeshBuffer);
  if (!module || !buffer) return;
  ApplyDrawParams(params);
  zSRenderItem item;
  item.m_pMeshBuffer = buffer;
  // The module's default material is used for the entire mesh, whatever materials it was made
  // with.
  item.m_pMaterial = zMaterialOf(module->m_hDefaultMaterial);
  item.m_mWorld = m;
  item.m_oBox = zCBox3(at - reach, at + reach);
  zCGfxView* view = zGetMainGfxView();
  zSRenderObjectState state;
  // The calls nest: material around object, object around the draw. The state record is handed
  // from BeginObject to DrawItem and EndObject, so the order must stay and all three need the same
  // record.
  module->BeginMaterial(item.m_pMaterial);
  module->BeginObject(item.m_pMaterial, item, view, state);
  module->DrawItem(item, view, state);
  module->EndObject(item.m_pMaterial, item, state);
  module->EndMaterial(item.m_pMaterial);
  zglstate::SetPolygonMode(0);
}

void zCGlDebugDrawer::DrawCircleAxes(const zCVec3& centre, zFloat radius, const zCVec3& u, const zCVec3& v,
                                     const zSDrawParams& params) {
  if (CullSphere(centre, radius, params)) return;
  // Written as a negation so that a NaN radius is rejected along with zero and negative ones. The
  // circle has been counted by then.
  if (!(radius > 0.0f)) return;
  ApplyDrawParams(params);
  const zCVec3 un = DebugNormalised(u);
  const zCVec3 vn = DebugNormalised(v);
  const zUInt n = CircleSegments(radius);
  glBegin(GL_LINE_LOOP);
  for (zUInt i = 0; i < n; ++i) {
    // The angle starts at the v axis and turns toward u: step 0 lies at centre + radius * v, a
    // quarter turn later at centre + radius * u. The last step stops short of a full turn, as the
    // line loop closes the circle.
    const zDouble theta = kDebugTwoPi * zDouble(i) / zDouble(n);
    DebugVertex(centre + radius * (un * zFloat(std::sin(theta)) + vn * zFloat(std::cos(theta))));
  }
  glEnd();
}

void zCGlDebugDrawer::DrawArc(const zSArc& arc, const zSDrawParams& params) {
  if (CullSphere(arc.m_v3Centre, arc.m_fRadius, params)) return;
  if (!(arc.m_fRadius > 0.0f)) return;
  ApplyDrawParams(params);
  const zCVec3 a = DebugNormalised(arc.m_v3AxisSin);
  const zCVec3 b = DebugNormalised(arc.m_v3AxisCos);
  const zFloat span = arc.m_fEndAngle - arc.m_fStartAngle;
  const zUInt n = ArcSegments(arc);
  glBegin(GL_LINE_LOOP);
  // Runs to n inclusive so that both ends of the arc are emitted. The centre follows as the last
  // vertex, and the loop closes back to the first, which gives the outline of a pie slice with
  // both its straight sides.
  for (zUInt i = 0; i <= n; ++i) {
    const zDouble theta = zDouble(arc.m_fStartAngle) + zDouble(span) * zDouble(i) / zDouble(n);
    DebugVertex(arc.m_v3Centre + arc.m_fRadius * (a * zFloat(std::sin(theta)) + b * zFloat(std::cos(theta))));
  }
  DebugVertex(arc.m_v3Centre);
  glEnd();
}

void zCGlDebugDrawer::DrawSector(const zSArc& arc) {
  // The sphere is a fifth larger than the radius because the side lines reach that far.
  if (CullSphere(arc.m_v3Centre, 1.2f * arc.m_fRadius, m_oArcParams)) return;
  if (!(arc.m_fRadius > 0.0f)) return;
  ApplyDrawParams(m_oArcParams);
  // The axes are used at their given length, unlike in DrawArc, so axes that are not unit length
  // stretch the sector.
  const auto at = [&](zDouble theta, zFloat r) {
    return arc.m_v3Centre + r * (arc.m_v3AxisSin * zFloat(std::sin(theta)) + arc.m_v3AxisCos * zFloat(std::cos(theta)));
  };
  const zUInt m = SectorSegments(arc);
  glBegin(GL_LINE_STRIP);
  for (zUInt i = 0; i <= m; ++i) {
    const zDouble t = zDouble(i) / zDouble(m);
    // Blending the two angles hits both ends exactly at t = 0 and t = 1. Three segments from 0 to
    // 90 degrees give points at 0, 30, 60 and 90.
    DebugVertex(at((1.0 - t) * arc.m_fStartAngle + t * arc.m_fEndAngle, arc.m_fRadius));
  }
  glEnd();
  if (!m_bSectorEdges) return;
  glBegin(GL_LINE_STRIP);
  // One strip makes both sides: in from the start angle to the centre and out again along the end
  // angle. With radius 10 they stop at 12, just past the arc.
  DebugVertex(at(arc.m_fStartAngle, 1.2f * arc.m_fRadius));
  DebugVertex(arc.m_v3Centre);
  DebugVertex(at(arc.m_fEndAngle, 1.2f * arc.m_fRadius));
  glEnd();
}

void zCGlDebugDrawer::DrawQuad(const zCVec3& a, const zCVec3& b, const zCVec3& c, const zCVec3& d,
                               const zSDrawParams& params) {
  const zCVec3 corners[4] = {a, b, c, d};
  if (CullPoints(corners, 4, params)) return;
  const zCVec3 e1 = b - a;
  const zCVec3 e2 = c - a;
  // Tests the edge a-b and the diagonal a-c, the two vectors the normal is made from; d is not
  // examined. The limit is a squared length, so it stands for about 0.0017 units.
  if (e1.GetSquaredNorm() <= kDebugMinSquaredLength || e2.GetSquaredNorm() <= kDebugMinSquaredLength) return;
  ApplyDrawParams(params);
  const zCVec3 normal = DebugNormalised(zCVec3::Cross(e1, e2));
  glBegin(GL_QUADS);
  glNormal3f(normal.m_fX, normal.m_fY, normal.m_fZ);
  // The second coordinate is 1 along a-b and 0 along c-d, so texture row 0 lies on the c-d edge.
  glTexCoord2f(0.0f, 1.0f);
  DebugVertex(a);
  glTexCoord2f(1.0f, 1.0f);
  DebugVertex(b);
  glTexCoord2f(1.0f, 0.0f);
  DebugVertex(c);
  glTexCoord2f(0.0f, 0.0f);
  DebugVertex(d);
  glEnd();
}

void zCGlDebugDrawer::DrawIcon(const zCString& icon, const zCVec3& centre, zFloat size) {
  zCTResourceRef<zCTexture> texture;
  if (!texture.FromText(icon)) {
    // A name that gives no reference still counts as one shape, though nothing is drawn.
    ++g_oFrameDrawCounters.m_uDebugShapes;
    return;
  }
  zGetTexture(texture.GetHandle(), texture, zTEXTURE_UI_FLAGS);
  DrawBillboard(&texture, centre, size);
}

void zCGlDebugDrawer::DrawObjectIcon(const zCMetaClass& metaClass, const zCVec3& centre, zFloat size, zInt iconSize) {
  // The cast gives null both for a class without the attribute and for an attribute of another
  // type; either way nothing is drawn or counted.
  const auto* record = dynamic_cast<const zCMetaIconUserData*>(metaClass.FindAttribute(zMETA_ATTR_ICON));
  if (!record) return;
  if (const zCTResourceRef<zCTexture>* image = zGetIconImage(*record, iconSize)) DrawBillboard(image, centre, size);
}

void zCGlDebugDrawer::DrawArrow(const zCVec3& from, const zCVec3& to, const zCColor& colour, zFloat headSize,
                                zFloat width, const zSDrawParams& params) {
  const zCVec3 ends[2] = {from, to};
  if (CullPoints(ends, 2, params)) return;
  const zCVec3 d = to - from;
  const zFloat length2 = d.GetSquaredNorm();
  // Also keeps the division by the length below from meeting zero.
  if (length2 <= kDebugMinSquaredLength) return;
  zSDrawParams p = zSDrawParams::WithColour(params, colour);
  p.m_fWidth = width;
  ApplyDrawParams(p);
  const zCVec3 dir = d / std::sqrt(length2);
  // Any vector not parallel to the arrow yields a perpendicular. For direction (1, 0, 0) the
  // product is (0, -1, 1). An arrow along (1, 1, 1) gives zero, and the second vector then takes
  // over.
  zCVec3 side = zCVec3::Cross(dir, zCVec3(1.0f, 1.0f, 1.0f));
  if (side.GetSquaredNorm() == 0.0f) side = zCVec3::Cross(dir, zCVec3(0.33f, -0.75f, -1.0f));
  side = DebugNormalised(side) * headSize;
  const zCVec3 side2 = DebugNormalised(zCVec3::Cross(dir, side)) * headSize;
  const zCVec3 base = to - dir * headSize;
  // The corners go round the head's square base in order, so neighbours in the array are
  // neighbours on the base. The base lies headSize behind the tip, and each corner is headSize
  // from the shaft's line.
  const zCVec3 ring[4] = {base + side, base + side2, base - side, base - side2};
  glBegin(GL_LINES);
  DebugVertex(from);
  DebugVertex(to);
  for (zInt i = 0; i < 4; ++i) {
    DebugVertex(ring[i]);
    DebugVertex(to);
    DebugVertex(ring[i]);
    // The mask wraps corner 3 back to corner 0, closing the square.
    DebugVertex(ring[(i + 1) & 3]);
  }
  DebugVertex(ring[0]);
  DebugVertex(ring[2]);
  DebugVertex(ring[1]);
  DebugVertex(ring[3]);
  glEnd();
}

void zCGlDebugDrawer::DrawLine(const zCVec3& from, const zCVec3& to, const zSDrawParams& params) {
  const zCVec3 ends[2] = {from, to};
  if (CullPoints(ends, 2, params)) return;
  ApplyDrawParams(params);
  glBegin(GL_LINES);
  DebugVertex(from);
  DebugVertex(to);
  glEnd();
}

void zCGlDebugDrawer::DrawLineColoured(const zCVec3& from, const zCVec3& to, zFloat width, const zCColor& colour,
                                       const zSDrawParams& params) {
  zSDrawParams p = zSDrawParams::WithColour(params, colour);
  p.m_fWidth = width;
  DrawLine(from, to, p);
}

void zCGlDebugDrawer::DrawPoints(const zSPointArray& points, const zSDrawParams& params) {
  if (CullPoints(points.m_pPoints, points.m_uCount, params)) return;
  // Needed because CullPoints lets an empty list through; leaving here keeps the GL state
  // untouched.
  if (points.m_uCount == 0) return;
  ApplyDrawParams(params);
  glBegin(GL_POINTS);
  for (zUInt i = 0; i < points.m_uCount; ++i) DebugVertex(points.m_pPoints[i]);
  glEnd();
}

void zCGlDebugDrawer::DrawLineStrip(const zSPointArray& points, const zSDrawParams& params) {
  if (CullPoints(points.m_pPoints, points.m_uCount, params)) return;
  if (points.m_uCount == 0) return;
  ApplyDrawParams(params);
  glBegin(GL_LINE_STRIP);
  for (zUInt i = 0; i < points.m_uCount; ++i) DebugVertex(points.m_pPoints[i]);
  glEnd();
}

void zCGlDebugDrawer::DrawBoxCornersAt(const zCVec3& min, const zCVec3& max, const zCMatrix4& m,
                                       const zSDrawParams& params) {
  if (CullBox(zCBox3(min, max), &m, params)) return;
  ApplyDrawParams(params);
  glPushMatrix();
  glMultMatrixf(m.value);
  // The corners are passed untransformed, as the matrix stack applies m, the same matrix the
  // culling test used.
  DebugBoxFaces(min, max);
  glPopMatrix();
}

void zCGlDebugDrawer::DrawBoxCorners(const zCVec3& min, const zCVec3& max, const zCColor& colour,
                                     const zSDrawParams& params) {
  const zSDrawParams p = zSDrawParams::WithColour(params, colour);
  if (CullBox(zCBox3(min, max), nullptr, p)) return;
  ApplyDrawParams(p);
  DebugBoxFaces(min, max);
}

// Here width is the length of the ticks along the box's edges, not a line width.
void zCGlDebugDrawer::DrawBoxCornersWide(const zCVec3& min, const zCVec3& max, const zCColor& colour, zFloat width,
                                         const zSDrawParams& params) {
  const zSDrawParams p = zSDrawParams::WithColour(params, colour);
  if (CullBox(zCBox3(min, max), nullptr, p)) return;
  ApplyDrawParams(p);
  // Pairs of (corner, tick end): three ticks from each of the eight corners, built on first use.
  static zInt s_aiTicks[48];
  static const bool s_bBuilt = [] {
    zInt k = 0;
    for (zInt c = 0; c < 8; ++c)
      for (zInt axis = 0; axis < 3; ++axis) {
        s_aiTicks[k++] = c;
        // Flipping one bit of the corner index gives the neighbour along that axis: corner 5 pairs
        // with 4, 7 and 1.
        s_aiTicks[k++] = c ^ (1 << axis);
      }
    return true;
  }();
  (void)s_bBuilt;
  zCVec3 corners[8];
  DebugBoxCorners(min, max, corners);
  glBegin(GL_LINES);
  for (zInt i = 0; i < 48; i += 2) {
    const zCVec3& a = corners[s_aiTicks[i]];
    const zCVec3 toward = corners[s_aiTicks[i + 1]] - a;
    const zFloat length = toward.GetNorm();
    DebugVertex(a);
    // On an edge of 10 with width 2 the tick covers a fifth of it. An edge no longer than width is
    // drawn whole, which also avoids dividing by zero when the box is flat along an axis.
    DebugVertex(length > width ? a + toward * (width / length) : a + toward);
  }
  glEnd();
}

zCFont* zCGlDebugDrawer::DefaultFont() const {
  zIRenderModule* module = Module();
  return module ? zFontOf(module->m_hDefaultFont) : nullptr;
}

void zCGlDebugDrawer::DrawTextRef(const zSDebugText& text, const zCTResourceRef<zCFont>& font) {
  // The reference's own font is preferred, then the module's default; with neither, the text is
  // silently left out.
  zCFont* f = font.Peek() ? font.Peek() : DefaultFont();
  if (f) DrawText(text, *f);
}

void zCGlDebugDrawer::DrawText(const zSDebugText& text, zCFont& font) {
  if (text.m_sText.IsEmpty()) return;
  zSTriangleMesh mesh;
  zCFont::BuildTextMesh(font, mesh, text.m_sText, text.m_cColor, 0.0f, 1.0f, -1.0f);
  if (mesh.m_aVertices.GetCount() == 0) return;
  const zCBox3 box = DebugMeshBox(mesh);
  // The camera's frame is the inverse of the view: its rows are right, up, back and the position.
  zIRenderModule* module = Module();
  zCMatrix4 camera;
  if (module) zCMatrix4::Invert(module->GetViewMatrix(), camera);
  const zCVec3 right = camera.GetRow(0);
  const zCVec3 up = camera.GetRow(1);
  // Growing with the distance from the camera cancels perspective, so the text keeps about the
  // same size on screen. At distance 50 and size 10 the factor is 50 * 10 * 0.002 = 1.
  const zFloat s = zCVec3::Distance(camera.GetTranslation(), text.m_v3Position) * text.m_fSize * 0.002f;
  zCMatrix4 m;
  m.SetRow(0, right * s);
  m.SetRow(1, up * s);
  m.SetRow(2, zCVec3::Cross(right, up) * s);
  // Moves the origin left by half the scaled text width, so a mesh starting at x = 0 is centred on
  // the position. There is no vertical shift.
  m.SetRow(3, text.m_v3Position - right * ((box.m_v3Max.m_fX - box.m_v3Min.m_fX) * 0.5f * s));
  zSDrawParams params = DebugTextParams(zSDrawParams(text.m_cColor));
  DrawMeshUnder(mesh, m, params, font.GetPageTexture());
}

// Lays text in the box between two corners, in the box's own axes and without turning to the
// camera. Size comes from the record's scale, not from the viewing distance.
void zCGlDebugDrawer::DrawTextEx(const zSDebugTextEx& text, zCFont& font) {
  if (text.m_sText.IsEmpty()) return;
  const zCVec3& a = text.m_v3CornerA;
  const zCVec3& b = text.m_v3CornerB;
  // The corners may come in any order; the lower and upper ends are sorted out per axis.
  const zCVec3 lo(a.m_fX < b.m_fX ? a.m_fX : b.m_fX, a.m_fY < b.m_fY ? a.m_fY : b.m_fY, a.m_fZ < b.m_fZ ? a.m_fZ : b.m_fZ);
  const zCVec3 hi(a.m_fX > b.m_fX ? a.m_fX : b.m_fX, a.m_fY > b.m_fY ? a.m_fY : b.m_fY, a.m_fZ > b.m_fZ ? a.m_fZ : b.m_fZ);
  const zCVec2 size(hi.m_fX - lo.m_fX, hi.m_fY - lo.m_fY);
  zCString wrapped;
  if (!text.m_bNoWrap) {
    zCString work;
    zCFont::WrapText(font, wrapped, text.m_sText, work, size, text.m_fScale);
  } else {
    wrapped = text.m_sText;
  }
  zSTriangleMesh mesh;
  zCFont::BuildTextMesh(font, mesh, wrapped, text.m_cColor, 0.0f, text.m_fScale, -1.0f);
  if (mesh.m_aVertices.GetCount() == 0) return;
  const zCBox3 box = DebugMeshBox(mesh);
  // The space left beside the text. It is negative when the text is wider than the box, and
  // centred text then overhangs both sides equally.
  const zFloat freeWidth = size.m_fX - (box.m_v3Max.m_fX - box.m_v3Min.m_fX);
  const zFloat freeHeight = size.m_fY - (box.m_v3Max.m_fY - box.m_v3Min.m_fY);
  // With a box 10 wide and text 4 wide, 6 are free: value 1 shifts by 3, value 2 by 6, others by
  // nothing.
  const zFloat dx = text.m_iHAlign == 1 ? freeWidth * 0.5f : (text.m_iHAlign == 2 ? freeWidth : 0.0f);
  // Here 0 uses the full free height and so puts the text at the high-y end, 1 centres it, and
  // other values leave it at the low end.
  const zFloat dy = text.m_iVAlign == 1 ? freeHeight * 0.5f : (text.m_iVAlign == 0 ? freeHeight : 0.0f);
  zCMatrix4 m;
  // In z the mesh is moved so that its largest z meets the box's largest z.
  zCMatrix4::SetTranslationMatrix(m, zCVec3(lo.m_fX + dx, lo.m_fY + dy, hi.m_fZ - box.m_v3Max.m_fZ));
  // The mesh is drawn without its vertex colours: the record's colour goes into the parameters.
  const zSDrawParams params = DebugTextParams(zSDrawParams::WithColour(text.m_oDrawParams, text.m_cColor));
  DrawMeshUnder(mesh, m, params, font.GetPageTexture());
}

void zCGlDebugDrawer::DrawTextExRef(const zSDebugTextEx& text, const zCTResourceRef<zCFont>& font) {
  zCFont* f = font.Peek() ? font.Peek() : DefaultFont();
  if (f) DrawTextEx(text, *f);
}
