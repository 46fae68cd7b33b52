/*
 * Draws triangle meshes, either corner by corner with immediate calls or from the GL buffers of a
 * mesh buffer. DrawMeshBuffer uses the buffers when a program is current and the device object
 * exists; otherwise it passes the mesh to DrawTriangleMesh, which skins on the processor. For
 * that, zBuildSkinMatrices turns the bone list and pose into one matrix per list entry, and
 * zSkinVertex blends up to four of them per vertex. Both paths report their triangles to the draw
 * throttle.
 */
#include "engine/glrender/zGlRenderModule.h"

#include "engine/glrender/zGlDeviceObjects.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/scene3d/zSkeleton.h"

#include <GL/glew.h>

const zCMatrix4* zSkeletonInverseBind(const zCSkeleton* skeleton, zUInt32 bone) {
  return skeleton && bone < skeleton->GetBoneCount() ? &skeleton->GetBone(bone).m_mSkinOffset : nullptr;
}

// Entry i of the result belongs to entry i of the bone list, not to bone i of the skeleton. With
// the list {7, 4, 9}, a vertex's bone byte 2 selects out[2], built from bone 9. The pose is
// indexed by skeleton bone, so boneMatrices must reach the highest bone listed.
bool zBuildSkinMatrices(const zCTArray<zUInt32>* boneIndices, const zCSkeleton* skeleton, const zCMatrix4* boneMatrices,
                        zCMatrix4 (&out)[zGL_SKIN_MATRICES]) {
  for (zCMatrix4& m : out) m = zCMatrix4::Identity;
  if (!boneIndices || !skeleton || !boneMatrices) return false;
  const zUInt32 count = boneIndices->GetCount() < zGL_SKIN_MATRICES ? boneIndices->GetCount() : zGL_SKIN_MATRICES;
  for (zUInt32 i = 0; i < count; ++i) {
    const zUInt32 bone = (*boneIndices)[i];
    const zCMatrix4* inverseBind = bone == 0xFFFFFFFFu ? nullptr : zSkeletonInverseBind(skeleton, bone);
    if (!inverseBind) {
      // One unusable bone gives up the whole pose: matrices already built are reset too, and the
      // false result makes the caller draw the mesh unskinned.
      for (zCMatrix4& m : out) m = zCMatrix4::Identity;
      return false;
    }
    // Row vectors: the inverse bind acts first.
    zCMatrix4::MultiplyFull(*inverseBind, boneMatrices[bone], out[i]);
  }
  return true;
}

void zSkinVertex(const zSVertex& vertex, const zCMatrix4 (&skin)[zGL_SKIN_MATRICES], zCVec3& position, zCVec3& normal) {
  position = zCVec3(0.0f, 0.0f, 0.0f);
  normal = zCVec3(0.0f, 0.0f, 0.0f);
  for (int k = 0; k < 4; ++k) {
    const zFloat weight = vertex.m_aSkinWeights[k];
    // The first zero weight ends the list, so influences must fill the slots from the front.
    // Weights {0.75, 0.25, 0, 0} blend two matrices and never read the last slot.
    if (weight == 0.0f) break;
    // A bone byte past the matrices would read outside them: it counts as unmoved.
    const zUInt32 bone = vertex.m_aSkinBones[k];
    const zCMatrix4& m = bone < zGL_SKIN_MATRICES ? skin[bone] : zCMatrix4::Identity;
    zCVec3 p, n;
    zCMatrix4::TransformPoint(p, vertex.m_v3Position, m);
    zCMatrix4::TransformDirection(n, vertex.m_v3Normal, m);
    position = position + p * weight;
    normal = normal + n * weight;
  }
}

void zCGlRenderModule::DrawTriangleMesh(const zSTriangleMesh& mesh, bool withColors, zFloat alpha,
                                        const zCTArray<zUInt32>* boneIndices, const zCSkeleton* skeleton,
                                        const zCMatrix4* boneMatrices) {
  // The array is shared between calls, but zBuildSkinMatrices rewrites every entry first, so no
  // pose carries over from the mesh before.
  static zCMatrix4 skin[zGL_SKIN_MATRICES];
  const bool skinned = zBuildSkinMatrices(boneIndices, skeleton, boneMatrices, skin);
  const zUInt32 vertexCount = mesh.GetNbVertices();
  glBegin(GL_TRIANGLES);
  for (const zSTriangle& t : mesh.m_aTriangles) {
    for (const zUInt index : {t.m_uIndex0, t.m_uIndex1, t.m_uIndex2}) {
      if (index >= vertexCount) continue;
      const zSVertex& v = mesh.m_aVertices[index];
      zCVec3 position = v.m_v3Position, normal = v.m_v3Normal;
      if (skinned) zSkinVertex(v, skin, position, normal);
      // Only here does alpha take effect; without colours the corners keep whatever GL colour the
      // caller has set.
      if (withColors) glColor4f(v.m_oColor.m_fR, v.m_oColor.m_fG, v.m_oColor.m_fB, v.m_oColor.m_fA * alpha);
      glNormal3f(normal.m_fX, normal.m_fY, normal.m_fZ);
      glTexCoord2f(v.m_v2TexCoord.m_fX, v.m_v2TexCoord.m_fY);
      glMultiTexCoord3f(GL_TEXTURE1, v.m_v3Tangent.m_fX, v.m_v3Tangent.m_fY, v.m_v3Tangent.m_fZ);
      glMultiTexCoord3f(GL_TEXTURE2, v.m_v3Binormal.m_fX, v.m_v3Binormal.m_fY, v.m_v3Binormal.m_fZ);
      // The vertex call emits the corner with the attributes current at that moment, so it has to
      // follow them.
      glVertex3f(position.m_fX, position.m_fY, position.m_fZ);
    }
  }
  glEnd();
  // Counted after glEnd because the throttle may place a fence, which GL does not allow between
  // glBegin and glEnd.
  m_oDrawThrottle.Drawn(mesh.GetNbTriangles());
}

void zCGlRenderModule::DrawMeshBuffer(zCMeshBuffer& buffer, const zCTArray<zUInt32>* boneIndices,
                                      const zCSkeleton* skeleton, const zCMatrix4* boneMatrices) {
  const zSGlMeshBufferObject* object = buffer.m_pGlObject;
  if (!m_uCurrentProgram || !object) {
    DrawTriangleMesh(buffer.m_oTriMesh, true, 1.0f, boneIndices, skeleton, boneMatrices);
    return;
  }
  const GLuint program = GLuint(m_uCurrentProgram);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(object->m_aStreams[zGL_STREAM_INDICES].m_iName));
  // The location is -1 when the linked program has no such active attribute; that stream is then
  // neither bound nor enabled.
  const GLint position = glGetAttribLocation(program, "vPosition");
  if (position >= 0) {
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(object->m_aStreams[zGL_STREAM_POSITIONS].m_iName));
    // The attribute remembers the buffer bound at this call, so the bind must come first. The null
    // pointer means offset 0 in that buffer, and stride 0 means tightly packed.
    glVertexAttribPointer(GLuint(position), 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(GLuint(position));
  }
  const GLint normal = glGetAttribLocation(program, "vNormal");
  if (normal >= 0) {
    glBindBuffer(GL_ARRAY_BUFFER, GLuint(object->m_aStreams[zGL_STREAM_NORMALS].m_iName));
    glVertexAttribPointer(GLuint(normal), 3, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(GLuint(normal));
  }
  // The programs read colours and first texture coordinates through gl_Color and
  // gl_MultiTexCoord0: without the arrays they would get the one current colour and coordinate.
  const GLuint colours = GLuint(object->m_aStreams[zGL_STREAM_COLORS].m_iName);
  const GLuint uvs = GLuint(object->m_aStreams[zGL_STREAM_TEXCOORDS].m_iName);
  if (colours) {
    glBindBuffer(GL_ARRAY_BUFFER, colours);
    glColorPointer(4, GL_FLOAT, 0, nullptr);
    glEnableClientState(GL_COLOR_ARRAY);
  }
  if (uvs) {
    glClientActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, uvs);
    glTexCoordPointer(2, GL_FLOAT, 0, nullptr);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  }
  // Indices come from the element buffer bound at the top, starting at offset 0. The count comes
  // from the processor's mesh, 36 indices for 12 triangles, so that mesh and the index stream must
  // agree.
  glDrawElements(GL_TRIANGLES, GLsizei(buffer.m_oTriMesh.GetNbTriangles() * 3), GL_UNSIGNED_INT, nullptr);
  m_oDrawThrottle.Drawn(buffer.m_oTriMesh.GetNbTriangles());
  if (position >= 0) glDisableVertexAttribArray(GLuint(position));
  if (normal >= 0) glDisableVertexAttribArray(GLuint(normal));
  if (colours) glDisableClientState(GL_COLOR_ARRAY);
  if (uvs) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  // With no buffer bound, later pointer arguments are client addresses again instead of offsets
  // into this mesh's buffers.
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}
