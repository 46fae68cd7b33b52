// The effect and caster shaders of the sample data root, for the benchmarks that draw post effects:
// the classes they need registered, the shader manager's attribute, the data root's archives.
#pragma once

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zShader.h"
#include "engine/render/zTexture.h"
#include "zBenchRegistry.h"

namespace zbench {

inline void UseSampleShaders(const char* dataRoot) {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),         Z_META_ANNOUNCE(zCResourceRef),       Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zIShaderParam),          Z_META_ANNOUNCE(zCShaderParamSet),    Z_META_ANNOUNCE(zCShaderVariant),
      Z_META_ANNOUNCE(zCShader),               Z_META_ANNOUNCE(zCTexture),           Z_META_ANNOUNCE(zCMaterial),
      Z_META_ANNOUNCE(zCRenderTarget),         Z_META_ANNOUNCE(zCGfxView),           Z_META_ANNOUNCE(zCFloatShaderParam),
      Z_META_ANNOUNCE(zCVec2ShaderParam),      Z_META_ANNOUNCE(zCVec4ShaderParam),   Z_META_ANNOUNCE(zCTextureShaderParam),
      Z_META_ANNOUNCE(zCVec4ArrayShaderParam), Z_META_ANNOUNCE(zCMatrix4ShaderParam), Z_META_ANNOUNCE(zCTriBool),
  };
  BuildRegistry(kRows);
  if (!zGetResourceLoader(zCShader::GetStaticMetaClass())) zAddResourceManagerAttribute(zGetShaderManager());
  zSetDataRoot(zCStringView::FromSz(dataRoot));
  zScanArchiveFolders(zEmptyViewA);
}

}  // namespace zbench
