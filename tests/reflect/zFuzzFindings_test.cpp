// Inputs that fuzz runs found, loaded through their loaders under the program's registry (as the fuzz
// targets load them): each loads or fails, and the sanitizer tree sees any read outside its bytes.
// Each input is also a seed of its target's corpus.

#include "reflect/zProgramStartup.h"

#include "common/files/zResource.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMesh.h"
#include "engine/scene3d/zGeometry.h"

#include "zTestResources.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>

namespace {

std::string ReadSeed(const std::string& target, const std::string& name) {
  std::ifstream file(std::string(ZTEST_SOURCE_DIR) + "/fuzz/corpus/" + target + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// Every texture path a material keeps is as long as its characters.
void ExpectTexturePathsWithinTheirText(const zCMaterial& material) {
  for (const zCResourceHandle& slot : material.m_ahTextures) {
    const zIResource* texture = slot.Peek();
    if (!texture) continue;
    const zCResourceRef& ref = texture->GetRef();
    EXPECT_EQ(ref.m_sStream.GetLength(), std::char_traits<char>::length(ref.m_sStream.GetText()));
    EXPECT_EQ(ref.m_sArchive.GetLength(), std::char_traits<char>::length(ref.m_sArchive.GetText()));
  }
}

struct zSFinding {
  const char* pszTarget;
  const char* pszFile;
  // Whether the input loads: a damaged one must fail, not load with its damage.
  bool bLoads;
  std::function<bool(const std::string&)> load;
};

bool LoadGeometry(const std::string& bytes) {
  zCGeometry geometry;
  testing::internal::CaptureStderr();
  const bool loaded = zLoadCookedBytes(geometry, bytes.data(), zUInt32(bytes.size()), "finding.zgeo"_zl);
  testing::internal::GetCapturedStderr();
  for (zUInt32 i = 0; i < geometry.GetMeshCount(); ++i) {
    auto* mesh = static_cast<zCMesh*>(geometry.GetMesh(i).Peek());
    if (zCMaterial* material = mesh ? mesh->UiGetMaterial() : nullptr) ExpectTexturePathsWithinTheirText(*material);
  }
  return loaded;
}

TEST(zFuzzFindings, EachFindingLoadsOrFailsWithinItsBytes) {
  zStartProgramRegistry();
  const zSFinding aFindings[] = {
      // A mesh's material whose texture stream starts with a zero: the path's normalisation copied
      // the stream's length from the shared empty text. The path is damaged, and so is the file.
      {"geometry", "material-texture-path-zero.bin", false, LoadGeometry},
  };
  for (const zSFinding& f : aFindings) {
    SCOPED_TRACE(std::string(f.pszTarget) + "/" + f.pszFile);
    const std::string bytes = ReadSeed(f.pszTarget, f.pszFile);
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(f.load(bytes), f.bLoads);
  }
  // What the loads made stays with the managers otherwise, and changes what a later test of this
  // process finds there.
  zTestResetResources();
}

}  // namespace
