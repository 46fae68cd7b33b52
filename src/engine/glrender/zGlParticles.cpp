/*
 * Draws particle tanks as camera-dependent quads in immediate mode. DrawParticles gathers the
 * living particles into a list the module reuses, sorts it when the material's blending depends on
 * order, then builds and emits one quad per entry. The list holds pointers into the tank's
 * particles, so these must stay in place until the draw ends.
 */
#include "engine/glrender/zGlRenderModule.h"

#include "engine/glrender/zGlDeviceObjects.h"
#include "engine/particles/zParticleTank.h"
#include "engine/render/zMaterial.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>

namespace {

// Alpha that needs no back-to-front order: drawn in the tank's order.
bool NeedsNoParticleOrder(const zCMaterial* material) {
  // Without a material the particles count as opaque and stay unsorted.
  const zUInt32 mode = material ? material->GetEffectiveAlphaMode() : zUInt32(zMATERIAL_ALPHA_OPAQUE);
  return mode == zMATERIAL_ALPHA_OPAQUE || mode == zMATERIAL_ALPHA_BINARY || mode == zMATERIAL_ALPHA_ADDITIVE;
}

// The side and up half-vectors of a particle's quad.
void ParticleQuadAxes(const zSParticle& p, const zSRenderViewContext& view, zCVec3& side, zCVec3& up) {
  // The sizes are half extents: a width value of 3 gives a quad 6 units wide.
  const zFloat halfWidth = p.m_v2Size.m_fX, halfHeight = p.m_v2Size.m_fY;
  switch (p.m_eOrient) {
    case 0:
      // The minus signs put corner 0 at the upper right, where the plain table has u = 1 and v =
      // 0, so the image is upright and unmirrored on screen.
      side = -view.m_v3CameraRight * halfWidth;
      up = -view.m_v3CameraUp * halfHeight;
      break;
    case 1: {
      const zCVec3& axis = p.m_v3Axis2;
      zCVec3 towards(0.0f, 0.0f, 1.0f);
      (p.m_v3Position - view.m_v3CameraPos).SafeNormalizeTo(towards);
      // Across both the axis and the line of sight, so that the quad turns its face to the camera;
      // crossing once more with the axis would lay it in the line of sight, seen edge-on.
      up = zCVec3::Cross(towards, axis);
      // The cross product shortens as the line of sight nears the axis; without normalizing, the
      // quad's height would shrink with it.
      up.SafeNormalize();
      up *= halfHeight;
      side = axis * halfWidth;
      break;
    }
    default:
      // The second axis carries the width and the first the height, as the emitters fill them.
      side = p.m_v3Axis2;
      // Here the axes already carry the half extents, so m_v2Size plays no part.
      up = p.m_v3Axis1;
      break;
  }
}

}  // namespace

bool zCGlRenderModule::CreateParticleTank(zCParticleTank* tank) {
  if (tank) zSGlParticleBufferObject::CreateInSlot(tank->m_pGlObject);
  return true;
}

bool zCGlRenderModule::ReleaseParticleTank(zCParticleTank* tank) {
  if (tank) zSGlParticleBufferObject::ReleaseSlot(tank->m_pGlObject);
  return true;
}

void zGatherLivingParticles(const zSParticleTankView& tank, zCTArray<zSParticleListEntry>& list) {
  list.Truncate(0);
  if (tank.m_bCompact) {
    // A compact tank keeps its living particles at the front, so a prefix is enough and no life is
    // tested. The smaller count keeps the loop inside the array.
    const zUInt32 living = tank.m_uLiving < tank.m_uCount ? tank.m_uLiving : tank.m_uCount;
    for (zUInt32 i = 0; i < living; ++i) list.Append({&tank.m_pParticles[i], 0.0f});
  } else {
    for (zUInt32 i = 0; i < tank.m_uCount; ++i)
      if (tank.m_pParticles[i].m_fLife > 0.0f) list.Append({&tank.m_pParticles[i], 0.0f});
  }
}

void zSortParticlesForMaterial(const zCMaterial* material, const zCVec3& camera, zCTArray<zSParticleListEntry>& list) {
  if (NeedsNoParticleOrder(material)) return;
  for (zSParticleListEntry& e : list) e.m_fDistance2 = zCVec3::SquaredDistance(e.m_pParticle->m_v3Position, camera);
  // Farthest first, so nearer particles blend over those behind. Squared distances order the same
  // way without a root: 5 and 3 units compare as 25 and 9. Particles at equal distance may come
  // out in either order.
  std::sort(list.begin(), list.end(),
            [](const zSParticleListEntry& a, const zSParticleListEntry& b) { return a.m_fDistance2 > b.m_fDistance2; });
}

void zBuildParticleQuad(const zSParticle& p, const zSRenderViewContext& view, zSParticleQuad& out) {
  // Corner texture coordinates, plain and mirrored (a negative frame).
  static constexpr zFloat kUv[2][4][2] = {{{1, 0}, {0, 0}, {0, 1}, {1, 1}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
  zCVec3 side, up;
  ParticleQuadAxes(p, view, side, up);
  zCVec3 centre = p.m_v3Position;
  if (p.m_v2Extra.m_fX != 0.0f || p.m_v2Extra.m_fY != 0.0f)
    centre += side * (2.0f * p.m_v2Extra.m_fX) + up * (2.0f * p.m_v2Extra.m_fY);
  // The turn follows the shift, so m_v2Extra is measured along the unturned axes. The shift is in
  // full widths and heights: 0.5 across a half-width of 3 moves the centre by 3.
  if (p.m_fRotation != 0.0f) {
    const zFloat c = std::cos(p.m_fRotation), s = std::sin(p.m_fRotation);
    // The temporary keeps the old side for the next line. A quarter turn makes side the negated
    // up, and up the old side.
    const zCVec3 turnedSide = side * c - up * s;
    up = side * s + up * c;
    side = turnedSide;
  }
  // The corners run around the outline, as GL_QUADS needs; swapping two would make the quad cross
  // itself.
  out.m_av3Corners[0] = centre - (side + up);
  out.m_av3Corners[1] = centre + (side - up);
  out.m_av3Corners[2] = centre + (side + up);
  out.m_av3Corners[3] = centre - (side - up);
  // The sign of m_fUvSlide picks the mirrored table and its magnitude is the frame: -3 draws frame
  // 3 mirrored. The pointer refers to a static table, so it stays valid after the call.
  out.m_pafUv = kUv[p.m_fUvSlide < 0.0f ? 1 : 0];
  out.m_fFrame = std::fabs(p.m_fUvSlide);
}

void zCGlRenderModule::DrawParticles(const zSRenderItem& item, const zSRenderViewContext& view) {
  // The tank pointer only marks the item as particles; the particles themselves are read through
  // m_oParticles.
  if (!item.m_pParticleTank) return;
  zGatherLivingParticles(item.m_oParticles, m_aParticleList);
  if (m_aParticleList.IsEmpty()) return;
  zSortParticlesForMaterial(item.m_pMaterial, view.m_v3CameraPos, m_aParticleList);

  // All corners share the view's normal, so lighting does not vary with how a quad is turned.
  const zCVec3& normal = view.m_v3ViewNormal;
  zSParticleQuad quad;
  glBegin(GL_QUADS);
  for (const zSParticleListEntry& e : m_aParticleList) {
    const zSParticle& p = *e.m_pParticle;
    zBuildParticleQuad(p, view, quad);
    for (int k = 0; k < 4; ++k) {
      glColor4f(p.m_cColor.m_fR, p.m_cColor.m_fG, p.m_cColor.m_fB, p.m_cColor.m_fA);
      glNormal3f(normal.m_fX, normal.m_fY, normal.m_fZ);
      glTexCoord3f(quad.m_pafUv[k][0], quad.m_pafUv[k][1], quad.m_fFrame);
      const zCVec3& c = quad.m_av3Corners[k];
      glVertex3f(c.m_fX, c.m_fY, c.m_fZ);
    }
  }
  glEnd();
}
