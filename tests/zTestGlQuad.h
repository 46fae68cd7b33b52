#pragma once
// A camera's view checked on a real window: a red unit quad at the origin, facing +Z, drawn on blue
// through the camera, and pixels read back from the drawing.

#include "engine/scene3d/zCamera.h"

#include <GL/glew.h>

#include <array>

// The camera's row-vector matrices are GL's column-major ones as they lie in memory, so the
// view-projection loads as it is.
inline void zTestDrawRedQuadThrough(const zCCamera& camera, int width, int height) {
  zCMatrix4 viewProjection;
  camera.GetViewProjection(width, height, viewProjection);
  glViewport(0, 0, width, height);
  glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(viewProjection.value);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glColor3f(1.0f, 0.0f, 0.0f);
  glBegin(GL_QUADS);
  glVertex3f(-0.5f, -0.5f, 0.0f);
  glVertex3f(0.5f, -0.5f, 0.0f);
  glVertex3f(0.5f, 0.5f, 0.0f);
  glVertex3f(-0.5f, 0.5f, 0.0f);
  glEnd();
}

// One pixel of the back buffer once the drawing finished, counted from its bottom left.
inline std::array<int, 3> zTestReadBackPixel(int x, int y) {
  glFinish();
  unsigned char rgba[4] = {};
  glReadBuffer(GL_BACK);
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return {rgba[0], rgba[1], rgba[2]};
}
