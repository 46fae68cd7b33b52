#pragma once
// Triangle-mesh records: the vertex with its skin influences and the indexed triangle.

#include "common/math/zColor.h"
#include "common/math/zVec.h"

// One vertex. The bone index and weight of each of the four skin influences sit side by side in two
// arrays; the saved form interleaves them.
struct zSVertex {
  zCVec3 m_v3Position;
  zCVec3 m_v3Normal;
  zCVec2 m_v2TexCoord;
  zUInt8 m_aSkinBones[4] = {0, 0, 0, 0};
  zFloat m_aSkinWeights[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  zCVec3 m_v3Tangent;
  zCVec3 m_v3Binormal;
  zCColor m_oColor; // white
};

// Three vertex indices. Construction writes nothing: every producer sets all three.
struct zSTriangle {
  zUInt m_uIndex0;
  zUInt m_uIndex1;
  zUInt m_uIndex2;
};

static_assert(sizeof(zSVertex) == 92, "vertex buffers and raw mesh files rely on the packed record");
static_assert(sizeof(zSTriangle) == 12, "three 32-bit indices");
