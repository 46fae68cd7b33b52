// Building shader variants from their cooked records against compiling them from the shader's
// sources, measured in the same run: 20 variants of one shader (light counts 0 to 4, with and
// without the specular and normal map bits) each way per round ("cooked_over_source"). Both ways
// compile the same Cg text; the cooked way skips reading and preprocessing the sources.

#include "common/files/zArchive.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zCgRenderModule.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zShader.h"
#include "engine/render/zShaderVariantCache.h"
#include "engine/render/zTexture.h"
#include "zBenchRegistry.h"
#include "zBenchTime.h"
#include "zTestResources.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using zbench::Seconds;

// Besides the render classes this lists zCShader, whose meta class the benchmark uses to ask for
// the shader as a resource, and zCShaderVariantCache.
void BuildCookedBenchRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),      Z_META_ANNOUNCE(zCResourceRef),       Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),           Z_META_ANNOUNCE(zCMaterial),          Z_META_ANNOUNCE(zIRenderModule),
      Z_META_ANNOUNCE(zCGlRenderModule),    Z_META_ANNOUNCE(zCCgRenderModule),    Z_META_ANNOUNCE(zIShaderParam),
      Z_META_ANNOUNCE(zCShaderParamSet),    Z_META_ANNOUNCE(zCShaderVariant),     Z_META_ANNOUNCE(zCShader),
      Z_META_ANNOUNCE(zCFloatShaderParam),  Z_META_ANNOUNCE(zCVec2ShaderParam),   Z_META_ANNOUNCE(zCVec4ShaderParam),
      Z_META_ANNOUNCE(zCMatrix4ShaderParam), Z_META_ANNOUNCE(zCTextureShaderParam), Z_META_ANNOUNCE(zCShaderVariantCache),
  };
  zbench::BuildRegistry(kRows);
}

// There are no conditionals here, so the light count and the map bits change only the fragment
// program's code.
const char* const kBenchVertex =
    "uniform float4x4 modelViewProj;\n"
    "void main_v(float3 position : POSITION, float3 normal : NORMAL, float2 inUVs : TEXCOORD0,\n"
    "            out float4 oPosition : POSITION, out float4 oUVs : TEXCOORD0, out float4 oNormal : TEXCOORD1)\n"
    "{ oPosition = mul(modelViewProj, float4(position, 1.0)); oUVs = float4(inUVs, 0, 1); oNormal = float4(normal, 0); }\n";
// With SH_LIGHTS at 0 the loop is left out and the colour stays at the ambient 0.1. The normal
// map's texels are stretched from 0..1 to -1..1, so a stored 0.5 becomes 0.
const char* const kBenchFragment =
    "uniform float4 lightsDirArray[4];\nuniform float4 lightsColorArray[4];\n"
    "#ifdef SH_NORMALMAP\nuniform sampler2D NormalMap;\n#endif\n"
    "#ifdef SH_SPECULARMAP\nuniform sampler2D SpecularMap;\n#endif\n"
    "float4 main_f(float4 uv : TEXCOORD0, float4 n : TEXCOORD1) : COLOR\n{\n"
    "  float3 normal = normalize(n.xyz);\n"
    "#ifdef SH_NORMALMAP\n  normal = normalize(tex2D(NormalMap, uv.xy).xyz * 2 - 1);\n#endif\n"
    "  float3 c = float3(0.1, 0.1, 0.1);\n"
    "#if SH_LIGHTS > 0\n"
    "  for (int i = 0; i < SH_LIGHTS; i++)\n"
    "    c += lightsColorArray[i].rgb * saturate(dot(normal, -lightsDirArray[i].xyz));\n"
    "#endif\n"
    "#ifdef SH_SPECULARMAP\n  c *= tex2D(SpecularMap, uv.xy).rgb;\n#endif\n"
    "  return float4(c, 1);\n}\n";

// The sources are written to a temporary data root and loaded as one shader, and each variant is
// cooked once before timing starts. A round then builds the full set from source and again from
// the records.
void BM_CookedVariantsAgainstSource(benchmark::State& state) {
  BuildCookedBenchRegistry();
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "zcooked-bench";
  std::filesystem::create_directories(root / "SH");
  std::filesystem::create_directories(root / "shaders");
  std::ofstream(root / "shaders" / "Archive.ini") << "[Updates]\nLoadOnDemand=0\n";
  std::ofstream(root / "SH" / "Archive.ini") << "[Updates]\nLoadOnDemand=0\n";
  std::ofstream(root / "SH" / "bench.cg.vx") << kBenchVertex;
  std::ofstream(root / "SH" / "bench.cg.px") << kBenchFragment;
  const std::string rootText = root.string() + "/";
  zSetDataRoot(zCStringView::FromSz(rootText.c_str()));
  // The scan comes after the root is set and the folders, their Archive.ini files and the sources
  // are written, so that it finds them in place.
  zScanArchiveFolders(zEmptyViewA);

  zCCgRenderModule module;
  zGlEngine engine;
  engine.m_apModules.Append(&module);
  engine.m_oMainWindowRequest.m_iWidth = 64;
  engine.m_oMainWindowRequest.m_iHeight = 64;
  engine.CreateMainWindow();
  if (!engine.GetMainGlWindow()) {
    state.SkipWithError("no window");
    return;
  }
  zCResourceHandle shaderHandle;
  zGetResource(zCResourceRef("SH"_zl, "bench.cg.px"_zl, zCShader::GetStaticMetaClass()), zGetShaderManager(), zRESOURCE_DEFAULT_FLAGS, shaderHandle);
  // This is a plain pointer to what the handle refers to, so the handle is kept until the last
  // build is done. A null result is caught in the cooking loop.
  zCShader* shader = zShaderOf(shaderHandle);
  std::vector<zUInt64> keys;
  // Five light counts times four map combinations give 20 keys. Two lights with both maps add 2 <<
  // 21 and 3 << 8, which is 4,195,072, to the default bits.
  for (zUInt64 lights = 0; lights <= 4; ++lights)
    for (zUInt64 maps : {zUInt64(0), zUInt64(1) << 8, zUInt64(1) << 9, zUInt64(3) << 8})
      keys.push_back(zSShaderVariantKey::kDefaultLow | (lights << 21) | maps);
  std::vector<zCString> records;
  for (zUInt64 key : keys) {
    const std::string path = (root / ("bench~UID" + std::to_string(key) + ".ShaderVariant.gen")).string();
    records.emplace_back(zCStringView::FromSz(path.c_str()));
    // The null test comes first, so cooking never sees a missing shader. The key is part of the
    // file name, which gives each variant its own record.
    if (!shader || !module.CookShaderVariant(key, shader, records.back())) {
      state.SkipWithError("a variant does not cook");
      return;
    }
  }

  double cookedTime = 0, sourceTime = 0;
  for (auto _ : state) {
    // Fresh variants each round mean that no variant object is carried over, and constructing them
    // here keeps that cost out of both spans.
    std::vector<zCShaderVariant> fromSource(keys.size()), fromRecord(keys.size());
    bool built = true;
    sourceTime += Seconds([&] {
      for (size_t i = 0; i < keys.size(); ++i) {
        fromSource[i].m_oKey.SetBits(keys[i]);
        fromSource[i].m_pShader = shader;
        // The build stands to the left of &&, so it runs even after an earlier failure. With the
        // operands swapped, one failure would skip the remaining builds and shorten the measured
        // time.
        built = module.CreateShaderVariant(&fromSource[i]) && built;
      }
    });
    cookedTime += Seconds([&] {
      // No key or shader is set on these variants beforehand; the call is given the record's path
      // and the shader instead.
      for (size_t i = 0; i < keys.size(); ++i)
        built = module.LoadCookedShaderVariant(&fromRecord[i], records[i], shader) && built;
    });
    // Release is untimed and comes before the failure check, so a failed round is cleaned up too.
    for (size_t i = 0; i < keys.size(); ++i) {
      module.ReleaseShaderVariant(&fromSource[i]);
      module.ReleaseShaderVariant(&fromRecord[i]);
    }
    if (!built) {
      state.SkipWithError("a variant does not build");
      break;
    }
  }
  const double n = double(state.iterations());
  // An iteration builds the whole set, so this is the time for 20 variants: 0.6 s over three
  // iterations reads as 200 ms, or 10 ms a variant.
  state.counters["cooked_ms_per_20"] = cookedTime / n * 1e3;
  state.counters["source_ms_per_20"] = sourceTime / n * 1e3;
  state.counters["cooked_over_source"] = cookedTime / sourceTime;

  // The handle lets go before the managers are emptied, and the shader pointer must not be used
  // from here on.
  shaderHandle.Release();
  zGetShaderManager().DestroyAll();
  zTestResourceManager<zCShaderVariant>().DestroyAll();
  module.ReleaseResources();
  engine.m_apModules.RemoveLast();
  zIEngineWindow* pMain = engine.m_pMainWindow;
  engine.m_apWindows.Clear();
  engine.DestroyWindow(pMain);
  zGetTextureManager().DestroyAll();
  zGetMaterialManager().DestroyAll();
  // The archives are destroyed before the folder they were scanned from is deleted.
  zDestroyAllArchives();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}
// The count is fixed at three, so the framework does not choose its own; a full run builds 60
// variants each way.
BENCHMARK(BM_CookedVariantsAgainstSource)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
