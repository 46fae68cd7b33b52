#include "engine/glrender/zGlRenderModule.h"

#include "engine/glrender/zGlDeviceObjects.h"
#include "engine/particles/zTrailTank.h"
#include "engine/glrender/zGlCaps.h"

#include <GL/glew.h>

#include <cstddef>
#include <cstdint>

namespace {

// Where a field of the vertex stream starts: an offset into the bound buffer, or an address in the
// elements built on the processor when the driver has no buffer objects.
const void* TrailField(const zUInt8* base, zSize offset) {
  return reinterpret_cast<const void*>(reinterpret_cast<std::uintptr_t>(base) + offset);
}

}  // namespace

bool zCGlRenderModule::CreateTrailTank(zCTrailTank* tank) {
  if (tank) zSGlParticleBufferObject::CreateInSlot(tank->m_pGlObject);
  return true;
}

bool zCGlRenderModule::ReleaseTrailTank(zCTrailTank* tank) {
  if (tank) zSGlParticleBufferObject::ReleaseSlot(tank->m_pGlObject);
  return true;
}

zUInt32 zBuildTrailStreams(const zSTrailTankView& tank, const zCVec3& normal, zSGlParticleBufferObject& object) {
  zUInt32 points = 0, segments = 0;
  for (const zSTrail* trail : *tank.m_paTrails) {
    const zUInt32 n = trail->m_aPoints.GetCount();
    if (n < 2) continue;
    points += n;
    segments += n - 1;
  }
  zSGlParticleVertex* vertex = object.SizeVertices(points * 2);
  zUInt32* index = reinterpret_cast<zUInt32*>(object.m_oIndices.SizeElements(segments * 12));
  zUInt32 first = 0;
  for (const zSTrail* trail : *tank.m_paTrails) {
    const zUInt32 n = trail->m_aPoints.GetCount();
    if (n < 2) continue;
    const zFloat life = trail->m_fInitialLife;
    for (const zSTrailPoint& p : trail->m_aPoints) {
      const zFloat u = life != 0.0f ? p.m_fTime / life : 0.0f;
      const zCColor& c = p.m_cColor;
      for (const zFloat v : {1.0f, 0.0f}) {
        const zCVec3 edge = v != 0.0f ? p.m_v3Position + p.m_v3Side : p.m_v3Position - p.m_v3Side;
        *vertex++ = zSGlParticleVertex{{edge.m_fX, edge.m_fY, edge.m_fZ},
                                       {c.m_fR, c.m_fG, c.m_fB, c.m_fA},
                                       {normal.m_fX, normal.m_fY, normal.m_fZ},
                                       {u, v, 0.0f}};
      }
    }
    // Each quad in both windings: the ribbon shows from either side whatever the culling.
    for (zUInt32 k = 0; k + 1 < n; ++k) {
      const zUInt32 a = first + 2 * k, b = a + 1, c = a + 2, d = a + 3;
      for (const zUInt32 i : {a, b, c, c, b, a, c, b, d, d, b, c}) *index++ = i;
    }
    first += 2 * n;
  }
  object.m_iParticleCount = zInt32(points);
  return segments * 12;
}

void zCGlRenderModule::DrawTrailTank(zCTrailTank* tank, const zSRenderViewContext& view) {
  if (!tank || !tank->m_pGlObject) return;
  const zSTrailTankView trails{&tank->m_apTrails, &tank->m_pGlObject};
  zSGlParticleBufferObject& object = *tank->m_pGlObject;
  const zUInt32 indexCount = zBuildTrailStreams(trails, view.m_v3ViewNormal, object);
  if (indexCount == 0) return;

  const zUInt8* vertices = object.m_oVertices.m_aElements.begin();
  const void* indices = object.m_oIndices.m_aElements.begin();
  const bool buffers = zGlHasBufferObjects();
  if (buffers) {
    object.m_oIndices.Upload(indices, object.m_oIndices.m_aElements.GetCount());
    object.m_oVertices.Upload(vertices, object.m_oVertices.m_aElements.GetCount());
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(object.m_oVertices.m_iName));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(object.m_oIndices.m_iName));
    vertices = nullptr;
    indices = nullptr;
  }
  constexpr GLsizei kStride = sizeof(zSGlParticleVertex);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(3, GL_FLOAT, kStride, TrailField(vertices, offsetof(zSGlParticleVertex, m_afPosition)));
  glColorPointer(4, GL_FLOAT, kStride, TrailField(vertices, offsetof(zSGlParticleVertex, m_afColor)));
  glNormalPointer(GL_FLOAT, kStride, TrailField(vertices, offsetof(zSGlParticleVertex, m_afNormal)));
  glTexCoordPointer(3, GL_FLOAT, kStride, TrailField(vertices, offsetof(zSGlParticleVertex, m_afTexCoord)));
  glDrawElements(GL_TRIANGLES, GLsizei(indexCount), GL_UNSIGNED_INT, indices);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  if (buffers) {
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
  }
}
