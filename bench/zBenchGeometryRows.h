// The classes a benchmark of geometry resources announces: resource references, vectors and boxes,
// triangle meshes, textures, shaders and materials, mesh buffers, meshes, skeletons and geometries.
// A benchmark lists them first in its own rows and adds the classes it measures.
#pragma once

#include "common/math/zBox3.h"
#include "common/math/zMatrix4.h"
#include "common/math/zTriangleMesh.h"
#include "common/reflection/zTriBool.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zShader.h"
#include "engine/render/zShaderParam.h"
#include "engine/render/zTexture.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zSkeleton.h"

#define ZBENCH_GEOMETRY_ROWS                                                                                    \
  Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zIResource),                 \
      Z_META_ANNOUNCE(zCVec2), Z_META_ANNOUNCE(zCVec3), Z_META_ANNOUNCE(zCQuaternion), Z_META_ANNOUNCE(zCBox3),  \
      Z_META_ANNOUNCE(zCMatrix4), Z_META_ANNOUNCE(zSVertex), Z_META_ANNOUNCE(zSTriangle),                       \
      Z_META_ANNOUNCE(zSTriangleMesh), Z_META_ANNOUNCE(zCTexture), Z_META_ANNOUNCE(zIShaderParam),              \
      Z_META_ANNOUNCE(zCShaderParamSet), Z_META_ANNOUNCE(zCShaderVariant), Z_META_ANNOUNCE(zCShader),           \
      Z_META_ANNOUNCE(zCTriBool), Z_META_ANNOUNCE(zCMaterial), Z_META_ANNOUNCE(zCMeshBuffer),                   \
      Z_META_ANNOUNCE(zCMesh), Z_META_ANNOUNCE(zCLocator), Z_META_ANNOUNCE(zCBone), Z_META_ANNOUNCE(zCSkeleton), \
      Z_META_ANNOUNCE(zCGeometry), Z_META_ANNOUNCE(zCVec2ShaderParam)
