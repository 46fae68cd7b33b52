#include "game/hud/zVhManualMesh.h"

#include "common/reflection/zMetaClass.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zGeometry.h"

#include <cmath>
#include <numbers>

namespace {

constexpr zFloat kPi = std::numbers::pi_v<zFloat>;
// Resources made in memory, never read from files; bit 0: the render module makes their render
// data at once, as it does for the trails' buffer.
constexpr zUInt32 kManualResourceOptions = 5;

zCResourceRef Dynamic(const zCStringView& name, zCMetaClass* resourceClass) {
  return zCResourceRef(">DYN"_zl, name, resourceClass);
}

// The strip of k segments: 2k + 2 vertices in pairs, 2k triangles.
void ResizeStrip(zSTriangleMesh& mesh, zUInt32 k) {
  mesh.m_aVertices.Resize(2 * k + 2);
  mesh.m_aTriangles.Resize(2 * k);
  for (zUInt32 i = 0; i < k; ++i) {
    mesh.m_aTriangles[2 * i] = zSTriangle{2 * i, 2 * i + 1, 2 * i + 2};
    mesh.m_aTriangles[2 * i + 1] = zSTriangle{2 * i + 2, 2 * i + 1, 2 * i + 3};
  }
}

}  // namespace

void zCVhManualMesh::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Vh Manual Mesh"_zl); }

bool zCVhManualMesh::Create(zI3dGraphNode* pParent, const zCTResourceRef<zCMaterial>& material, const zCStringView& name,
                            zCMaterialOverride* pOverride) {
  Clear();
  zCMaterial* pMaterial = material.Peek();
  if (!pMaterial || !pMaterial->IsLoaded()) {
    material.FailUnresolved("the mesh stays empty");
    return false;
  }
  zGetMeshBuffer(m_hMeshBuffer, Dynamic(name, zCMeshBuffer::GetStaticMetaClass()), kManualResourceOptions);
  zGetMesh(m_hMesh, Dynamic(name, zCMesh::GetStaticMetaClass()), kManualResourceOptions);
  zGetGeometry(m_hGeometry, Dynamic(name, zCGeometry::GetStaticMetaClass()));
  auto* mesh = static_cast<zCMesh*>(m_hMesh.Peek());
  auto* geometry = static_cast<zCGeometry*>(m_hGeometry.Peek());
  if (!m_hMeshBuffer.Peek() || !mesh || !geometry) {
    Clear();
    return false;
  }
  mesh->m_hMeshBuffer = m_hMeshBuffer.Peek();
  mesh->m_hMaterial = pMaterial;
  geometry->m_vMeshes.AppendDefault() = mesh;
  geometry->UpdateBox();
  zCTResourceRef<zCGeometry> geometryRef;
  geometryRef.GetHandle() = geometry;
  m_pGraphic = new zCGraphic3dObject(geometryRef);
  m_pGraphic->SetVisible(true);
  if (pOverride) m_pGraphic->SetMaterialOverride(0, pOverride);
  if (pParent) pParent->AddObject(m_pGraphic);
  return true;
}

void zCVhManualMesh::Clear() {
  if (m_pGraphic) {
    if (m_pGraphic->m_pNode) m_pGraphic->m_pNode->RemoveObject(m_pGraphic);
    delete m_pGraphic;
    m_pGraphic = nullptr;
  }
  m_hGeometry.Release();
  m_hMesh.Release();
  m_hMeshBuffer.Release();
}

void zCVhManualMesh::ClearGeometry() {
  auto* buffer = static_cast<zCMeshBuffer*>(m_hMeshBuffer.Peek());
  if (!buffer) return;
  buffer->Lock();
  buffer->m_oTriMesh.m_aVertices.Clear();
  buffer->m_oTriMesh.m_aTriangles.Clear();
  buffer->Unlock();
}

void zCVhManualMesh::BuildArc(const zCVec3& centre, zFloat fRadius, zFloat fStartAngle, zFloat fEndAngle, zFloat fWidth,
                              zUInt32 uSegmentsPerTurn, zFloat fDirection, zFloat fTextureAngle, zFloat fFadeLength,
                              zFloat fFadeRatio, const zCColor& colour) {
  auto* buffer = static_cast<zCMeshBuffer*>(m_hMeshBuffer.Peek());
  if (!buffer) {
    m_hMeshBuffer.Get();  // reports the empty handle
    return;
  }
  zFloat span = fEndAngle - fStartAngle;
  if (span < 0.0f) span += 2.0f * kPi;
  zFloat d = fDirection < 0.0f ? -1.0f : 1.0f;
  if (fDirection == 0.0f && span >= kPi) {
    d = -1.0f;
    span = 2.0f * kPi - span;
  }
  const bool fade = fFadeLength > 0.0f;
  const zFloat phi = fRadius != 0.0f ? fFadeLength / fRadius : 0.0f;
  const zFloat middle = span - 2.0f * phi;
  zUInt32 k;
  if (fade) k = middle > 0.0f ? zUInt32(zFloat(uSegmentsPerTurn) * middle / (2.0f * kPi)) + 3 : 3;
  else k = zUInt32(zFloat(uSegmentsPerTurn) * span / (2.0f * kPi)) + 1;
  const zFloat half = fWidth * 0.5f * d;
  const zFloat r1 = fRadius - half, r2 = fRadius + half;

  buffer->Lock();
  zSTriangleMesh& mesh = buffer->m_oTriMesh;
  ResizeStrip(mesh, k);
  for (zUInt32 i = 0; i <= k; ++i) {
    zFloat a, u;
    if (!fade) {
      a = span * zFloat(i) / zFloat(k);
      u = fTextureAngle > 1e-6f ? std::fabs(a / fTextureAngle) : (span > 1e-6f ? std::min(a / span, 1.0f) : 0.0f);
    } else if (i == 0) {
      a = 0.0f;
      u = 0.0f;
    } else if (i == k) {
      a = span;
      u = 1.0f;
    } else if (i == 1) {
      a = middle > 0.0f ? phi : span * 0.5f;
      u = middle > 0.0f ? fFadeRatio : (span * 0.5f) / phi * fFadeRatio;
    } else if (i == k - 1) {
      a = middle > 0.0f ? span - phi : span * 0.5f;
      u = middle > 0.0f ? 1.0f - fFadeRatio : 1.0f - (span * 0.5f) / phi * fFadeRatio;
    } else {
      const zFloat t = zFloat(i - 1) / zFloat(k - 2);
      a = phi + t * middle;
      u = fFadeRatio + t * (1.0f - 2.0f * fFadeRatio);
    }
    // The other way round the pairs run backwards from the start.
    const zFloat theta = fStartAngle + d * a;
    const zFloat s = std::sin(theta), c = std::cos(theta);
    const zFloat radii[2] = {r1, r2};
    for (zUInt32 j = 0; j < 2; ++j) {
      zSVertex& v = mesh.m_aVertices[2 * i + j];
      v.m_v3Position = zCVec3(centre.m_fX + radii[j] * s, centre.m_fY, centre.m_fZ + radii[j] * c);
      v.m_v3Normal = zCVec3(0.0f, 1.0f, 0.0f);
      v.m_v2TexCoord = zCVec2(u, (j == 0) == (d > 0.0f) ? 1.0f : 0.0f);
      v.m_oColor = colour;
    }
  }
  buffer->Unlock();
}

void zCVhManualMesh::BuildLine(const zCVec3& a, const zCVec3& b, zFloat fWidth, const zCColor& colour) {
  auto* buffer = static_cast<zCMeshBuffer*>(m_hMeshBuffer.Peek());
  if (!buffer) {
    m_hMeshBuffer.Get();  // reports the empty handle
    return;
  }
  // Across the band: the direction turned a quarter in the horizontal plane; a line of no length
  // keeps a band across x.
  zFloat dx = b.m_fX - a.m_fX, dz = b.m_fZ - a.m_fZ;
  const zFloat length = std::hypot(dx, dz);
  if (length > 1e-6f) {
    dx /= length;
    dz /= length;
  } else {
    dx = 0.0f;
    dz = 1.0f;
  }
  const zCVec3 side(dz * fWidth * 0.5f, 0.0f, -dx * fWidth * 0.5f);
  buffer->Lock();
  zSTriangleMesh& mesh = buffer->m_oTriMesh;
  ResizeStrip(mesh, 1);
  const zCVec3 ends[2] = {a, b};
  for (zUInt32 i = 0; i < 2; ++i) {
    for (zUInt32 j = 0; j < 2; ++j) {
      zSVertex& v = mesh.m_aVertices[2 * i + j];
      v.m_v3Position = j == 0 ? ends[i] - side : ends[i] + side;
      v.m_v3Normal = zCVec3(0.0f, 1.0f, 0.0f);
      v.m_v2TexCoord = zCVec2(zFloat(i), j == 0 ? 1.0f : 0.0f);
      v.m_oColor = colour;
    }
  }
  buffer->Unlock();
}

void zCVhManualMesh::BuildArcBetween(const zCVec3& centre, zFloat fInner, zFloat fOuter, zFloat fStartAngle,
                                     zFloat fEndAngle, zFloat fDirection, zFloat fTextureAngle, zFloat fFadeLength,
                                     zFloat fFadeRatio, const zCColor& colour) {
  BuildArc(centre, (fInner + fOuter) * 0.5f, fStartAngle, fEndAngle, fOuter - fInner, 128, fDirection, fTextureAngle,
           fFadeLength, fFadeRatio, colour);
}
