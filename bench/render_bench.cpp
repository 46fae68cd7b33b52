// The renderer's two hottest doors against a plain alternative on the same work, each iteration
// running both:
// - 100,000 cached zGetTexture look-ups of 64 named textures against the same look-ups in a
//   std::unordered_map<std::string, zCTexture*> ("manager_over_map");
// - 10,000 ApplyRenderStates + BeginMaterial/EndMaterial rounds of the GL module on its state cache
//   against the same state changes as raw GL calls, every one issued ("module_over_raw_gl").

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zTexture.h"
#include "zBenchGlModule.h"
#include "zBenchRegistry.h"
#include "zBenchTime.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using zbench::Seconds;

// Both benchmarks call this, and the benchmark library may run a benchmark function several times
// while it settles the iteration count, so the same rows can be handed over repeatedly.
void BuildRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),      Z_META_ANNOUNCE(zCMaterial),    Z_META_ANNOUNCE(zCRenderTarget),
      Z_META_ANNOUNCE(zCGfxView),      Z_META_ANNOUNCE(zIRenderModule), Z_META_ANNOUNCE(zCGlRenderModule),
  };
  zbench::BuildRegistry(kRows);
}

void BM_CachedTextureLookups(benchmark::State& state) {
  constexpr int kTextures = 64;
  constexpr int kLookups = 100000;
  BuildRegistry();
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "zrender-bench";
  std::filesystem::create_directories(root / "UI");
  // The temporary stream closes at the end of the statement, so the file is fully written before
  // the folders are scanned below.
  std::ofstream(root / "UI" / "Archive.ini") << "[Updates]\nLoadOnDemand=0\n";
  std::vector<std::string> names;
  for (int i = 0; i < kTextures; ++i) {
    names.push_back("pic" + std::to_string(i) + ".png");
    // A single byte stands in for each picture, since the benchmark times finding a texture by
    // name, not decoding one.
    std::ofstream(root / "UI" / names.back()) << "x";
  }
  const std::string rootText = root.string() + "/";
  zSetDataRoot(zCStringView::FromSz(rootText.c_str()));
  zScanArchiveFolders(zEmptyViewA);

  std::vector<zCResourceRef> refs;
  // These handles hold the textures throughout the timing, so the timed look-ups ask for textures
  // already fetched once.
  std::vector<zCResourceHandle> held(kTextures);
  std::unordered_map<std::string, zCTexture*> map;
  for (int i = 0; i < kTextures; ++i) {
    refs.emplace_back("UI"_zl, zCStringView::FromSz(names[i].c_str()), zCTexture::GetStaticMetaClass());
    zGetTexture(held[i], refs.back(), 0);
    map["UI\\" + names[i]] = zTextureOf(held[i]);
  }
  // The keys are built beforehand so that the map's time holds hashing and comparing but no string
  // building.
  std::vector<std::string> keys;
  for (const std::string& name : names) keys.push_back("UI\\" + name);

  double manager = 0, standard = 0;
  zUInt64 sink = 0;
  for (auto _ : state) {
    manager += Seconds([&] {
      // One handle is reused for all look-ups, so the manager's time includes replacing its
      // previous texture, a cost the map side does not have.
      zCResourceHandle handle;
      for (int i = 0; i < kLookups; ++i) {
        zGetTexture(handle, refs[i % kTextures], 0);
        sink += zUInt64(handle.Peek() != nullptr);
      }
    });
    standard += Seconds([&] {
      // The result of find is used without a check against end() because each key was inserted
      // above; a key missing from the map would be undefined behaviour here.
      for (int i = 0; i < kLookups; ++i) sink += zUInt64(map.find(keys[i % kTextures])->second != nullptr);
    });
  }
  benchmark::DoNotOptimize(sink);
  const double ops = double(state.iterations()) * kLookups;
  state.counters["manager_ns_per_lookup"] = manager / ops * 1e9;
  state.counters["map_ns_per_lookup"] = standard / ops * 1e9;
  state.counters["manager_over_map"] = manager / standard;

  // Teardown runs from user to source: handles first, then the textures, the archives and finally
  // the files on disk. The error_code overload keeps a failed removal from throwing.
  held.clear();
  zGetTextureManager().DestroyAll();
  zDestroyAllArchives();
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_CachedTextureLookups)->Unit(benchmark::kMillisecond);

void BM_StateChanges(benchmark::State& state) {
  constexpr int kRounds = 10000;
  BuildRegistry();
  zbench::GlModuleWindow window(64, 64);
  // Without an open window there is no context for the raw GL calls below, so the benchmark ends
  // before its loop.
  if (!window.IsOpen(state)) return;
  zCGlRenderModule& module = window.m_module;
  zCResourceHandle material;
  zCMaterial* pMaterial = zbench::GlModuleWindow::NewMaterial(material);
  // The raw side matches this mode with its alpha test at 0.5.
  pMaterial->m_eAlphaMode = zMATERIAL_ALPHA_BINARY;
  // What a layer switches between: opaque depth-tested objects, then blended ones.
  zSRenderStates opaque, blended;
  opaque.m_bDepthTest = opaque.m_bDepthWrite = opaque.m_bTexture2d = 1;
  // The two sets differ just in depth writing and blend mode, so a switch between them leaves the
  // other states as they were.
  blended = opaque;
  blended.m_bDepthWrite = 0;
  blended.m_uBlendMode = 1;
  const zSRenderStates* rounds[2] = {&opaque, &blended};

  double cached = 0, raw = 0;
  for (auto _ : state) {
    cached += Seconds([&] {
      for (int i = 0; i < kRounds; ++i) {
        // The states change every eight rounds: 0 to 7 are opaque, 8 to 15 blended, 16 opaque
        // again. The rounds in between repeat the same states, which is where a cache can save
        // calls.
        module.ApplyRenderStates(*rounds[(i / 8) & 1]);
        module.BeginMaterial(pMaterial);
        module.EndMaterial(pMaterial);
      }
      // Waiting inside the timed part charges the queued GL work to the side that issued it;
      // otherwise it could spill into the raw loop's time.
      glFinish();
    });
    raw += Seconds([&] {
      for (int i = 0; i < kRounds; ++i) {
        // The same index rule as above keeps the two sides in step. An opaque round issues 12 GL
        // calls and a blended one 14, whether or not anything changed.
        const zSRenderStates& s = *rounds[(i / 8) & 1];
        glEnable(GL_DEPTH_TEST);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthMask(s.m_bDepthWrite ? GL_TRUE : GL_FALSE);
        glEnable(GL_TEXTURE_2D);
        glDisable(GL_SCISSOR_TEST);
        if (s.m_uBlendMode) {
          glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
          glEnable(GL_BLEND);
          // The alpha test goes off here and on again a few lines below, a redundant pair that is
          // kept because this side issues each change.
          glDisable(GL_ALPHA_TEST);
        } else {
          glDisable(GL_BLEND);
        }
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glAlphaFunc(GL_GREATER, 0.5f);
        glEnable(GL_ALPHA_TEST);
        glDisable(GL_CULL_FACE);
      }
      glFinish();
    });
  }
  // Both sides run the same number of rounds, so one divisor serves both, and 1e9 turns seconds
  // into nanoseconds.
  const double ops = double(state.iterations()) * kRounds;
  state.counters["module_ns_per_round"] = cached / ops * 1e9;
  state.counters["raw_gl_ns_per_round"] = raw / ops * 1e9;
  state.counters["module_over_raw_gl"] = cached / raw;

  // The material is let go while the window and its module still exist; pMaterial must not be used
  // after this.
  material.Release();
}
BENCHMARK(BM_StateChanges)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
