// The raw GL way of drawing a mesh buffer that the GL module built, against which benchmarks measure
// the module: its index stream and the named attribute streams bound straight from its buffer
// objects, one glDrawElements. The caller's program is in use and its uniforms are set.
#pragma once

#include "engine/glrender/zGlDeviceObjects.h"
#include "engine/render/zMeshBuffer.h"

#include <GL/glew.h>

#include <initializer_list>

namespace zbench {

struct RawGlStream {
  GLint m_iAttribute;       // the program's attribute location
  zEGlMeshStream m_eStream;
  GLint m_iFloats;          // per vertex
};

inline void DrawMeshBufferRaw(const zCMeshBuffer& buffer, std::initializer_list<RawGlStream> streams) {
  const zSGlBuffer* objects = buffer.m_pGlObject->m_aStreams;
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(objects[zGL_STREAM_INDICES].m_iName));
  for (const RawGlStream& stream : streams) {
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(objects[stream.m_eStream].m_iName));
    glVertexAttribPointer(GLuint(stream.m_iAttribute), stream.m_iFloats, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(GLuint(stream.m_iAttribute));
  }
  glDrawElements(GL_TRIANGLES, GLsizei(buffer.m_oTriMesh.GetNbTriangles() * 3), GL_UNSIGNED_INT, nullptr);
}

}  // namespace zbench
