/*
 * Counts submitted triangles into slices and fences each slice with a GL sync object, waiting on
 * the fence before it.
 */
#include "engine/glrender/zGlDrawThrottle.h"

#include <GL/glew.h>

namespace {

void* PlaceGlFence() {
  if (!glFenceSync) {
    glFinish();
    return nullptr;
  }
  GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  // Without the flush the slice would wait in the binner until the next wait asks for it.
  glFlush();
  return fence;
}

void FinishGlFence(void* fence) {
  if (!fence || !glClientWaitSync) return;
  GLsync sync = static_cast<GLsync>(fence);
  constexpr GLuint64 kSecond = 1000000000;
  // A timeout only starts another wait of one second; a failed wait ends the loop as a signalled
  // fence does.
  while (glClientWaitSync(sync, GL_SYNC_FLUSH_COMMANDS_BIT, kSecond) == GL_TIMEOUT_EXPIRED) {
  }
  glDeleteSync(sync);
}

}  // namespace

const zCGlDrawThrottle::zSCalls& zCGlDrawThrottle::GlCalls() {
  static const zSCalls calls = {&PlaceGlFence, &FinishGlFence};
  return calls;
}

void zCGlDrawThrottle::Drawn(zUInt64 triangles) {
  m_uSliceTriangles += triangles;
  if (m_uSliceTriangles < kSliceTriangles) return;
  m_uSliceTriangles = 0;
  // The new fence is placed before the wait on the old one, so the slice just closed can still be
  // rastering afterwards.
  void* previous = m_pOpenFence;
  m_pOpenFence = m_oCalls.m_pfnPlace();
  if (previous) m_oCalls.m_pfnFinish(previous);
}

void zCGlDrawThrottle::Forget() {
  if (m_pOpenFence) m_oCalls.m_pfnFinish(m_pOpenFence);
  m_pOpenFence = nullptr;
  m_uSliceTriangles = 0;
}
