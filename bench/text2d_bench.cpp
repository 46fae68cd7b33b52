// Text layout and 2D drawing against plain alternatives on the same work, each iteration running
// both:
// - BuildTextQuads of a 10,000-character text against a loop copying one precomputed quad per
//   character into the same array ("layout_over_copy");
// - 2,000 textured quads per frame at 640 x 360 through the GL 2D module against the same quads as
//   raw glBegin/glEnd calls ("module_over_raw_gl"), both finished with glFinish;
// - a menu panel's picture of opaque texels (640 x 576, drawn at 455 x 409 over a 1280 x 1024
//   window) at full opacity, which the module draws unblended, against the same picture at 99 %
//   opacity, which it blends over the window ("opaque_over_blended"), both finished with glFinish.
#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGl2dRenderModule.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zFont.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zTexture.h"
#include "zBenchGlModule.h"
#include "zBenchRegistry.h"
#include "zBenchTime.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using zbench::Seconds;

void BuildTextRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef),   Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),      Z_META_ANNOUNCE(zCMaterial),      Z_META_ANNOUNCE(zCRenderTarget),
      Z_META_ANNOUNCE(zCGfxView),      Z_META_ANNOUNCE(zIRenderModule),  Z_META_ANNOUNCE(zCGlRenderModule),
      Z_META_ANNOUNCE(zCFont),
  };
  zbench::BuildRegistry(kRows);
}

// Every printable ASCII character as a glyph on a 16 x 6 grid of 8 x 12 cells.
std::string GridFnt() {
  std::string text = "info\ncommon lineHeight=12 base=10 scaleW=128 scaleH=72 pages=1\npage id=0\nchars count=95\n";
  for (int c = 32; c < 127; ++c) {
    const int i = c - 32;
    text += "char id=" + std::to_string(c) + " x=" + std::to_string(i % 16 * 8) + " y=" + std::to_string(i / 16 * 12) +
            " width=7 height=11 xoffset=0 yoffset=1 xadvance=8 page=0\n";
  }
  return text;
}

void BM_TextQuads(benchmark::State& state) {
  constexpr int kChars = 10000;
  zCFont font;
  const std::string fnt = GridFnt();
  if (!zCFont::ParseFnt(font.m_oAttributes, fnt.data(), zUInt32(fnt.size()), "grid.fnt"_zl)) {
    state.SkipWithError("font");
    return;
  }
  std::string text;
  const char* words[] = {"hull ", "breach ", "cargo ", "drift ", "\n"};
  for (int i = 0; text.size() < size_t(kChars); ++i) text += words[i % 5];
  text.resize(kChars);
  const zCStringView view(text.data(), zUInt32(text.size()));
  zS2dQuad prepared;
  prepared.m_fX1 = 7.0f;
  prepared.m_fY1 = 11.0f;
  double layout = 0, copy = 0;
  for (auto _ : state) {
    layout += Seconds([&] {
      zUInt count = 0;
      zCFont::BuildTextQuads(font, view, count, 0.0f, 0.0f, zCColor(), 1.0f, 640.0f);
      benchmark::DoNotOptimize(count);
    });
    copy += Seconds([&] {
      zCTArray<zS2dQuad>& quads = zGetTextQuads();
      for (int i = 0; i < kChars; ++i) quads[zUInt(i)] = prepared;
      benchmark::DoNotOptimize(quads.GetItems());
    });
  }
  const double ops = double(state.iterations()) * kChars;
  state.counters["layout_ns_per_char"] = layout / ops * 1e9;
  state.counters["copy_ns_per_char"] = copy / ops * 1e9;
  state.counters["layout_over_copy"] = layout / copy;
}
BENCHMARK(BM_TextQuads)->Unit(benchmark::kMicrosecond);

void BM_TexturedQuads(benchmark::State& state) {
  constexpr int kQuads = 2000;
  constexpr int kWidth = 640, kHeight = 360;
  BuildTextRegistry();
  zCGlRenderModule module;
  zGlEngine engine;
  engine.m_apModules.Append(&module);
  engine.m_oMainWindowRequest.m_iWidth = kWidth;
  engine.m_oMainWindowRequest.m_iHeight = kHeight;
  engine.CreateMainWindow();
  if (!engine.GetMainGlWindow()) {
    state.SkipWithError("no window");
    return;
  }
  zCResourceHandle handle;
  zCreateTexture(handle, zCUInt2(16, 16), zTEXTURE_UI_FLAGS);
  zCTexture* texture = zTextureOf(handle);
  texture->Lock();
  texture->LockPixels();
  texture->Unlock();
  texture->EnsureDeviceObject();
  std::vector<zS2dQuad> quads(kQuads);
  for (int i = 0; i < kQuads; ++i) {
    zS2dQuad& q = quads[size_t(i)];
    q.m_fX0 = zFloat(i * 7 % (kWidth - 16));
    q.m_fY0 = zFloat(i * 13 % (kHeight - 16));
    q.m_fX1 = q.m_fX0 + 16.0f;
    q.m_fY1 = q.m_fY0 + 16.0f;
  }
  zCGl2dRenderModule& module2d = zGetGl2dRenderModule();
  module.Begin2d(kWidth, kHeight);
  // The first draw pays for the texture upload and the driver's warm-up; neither side is timed with it.
  module2d.DrawTexturedQuads(texture, quads.data(), kQuads, true);
  glFinish();
  double cached = 0, raw = 0;
  for (auto _ : state) {
    cached += Seconds([&] {
      module2d.DrawTexturedQuads(texture, quads.data(), kQuads, true);
      glFinish();
    });
    raw += Seconds([&] {
      glEnable(GL_TEXTURE_2D);
      glBindTexture(GL_TEXTURE_2D, GLuint(texture->m_uGlTexture));
      for (const zS2dQuad& q : quads) {
        glBegin(GL_QUADS);
        glColor4f(q.m_cColor.m_fR, q.m_cColor.m_fG, q.m_cColor.m_fB, q.m_cColor.m_fA);
        glTexCoord2f(q.m_afUv[0], q.m_afUv[1]);
        glVertex2f(q.m_fX0, q.m_fY0);
        glTexCoord2f(q.m_afUv[6], q.m_afUv[7]);
        glVertex2f(q.m_fX0, q.m_fY1);
        glTexCoord2f(q.m_afUv[4], q.m_afUv[5]);
        glVertex2f(q.m_fX1, q.m_fY1);
        glTexCoord2f(q.m_afUv[2], q.m_afUv[3]);
        glVertex2f(q.m_fX1, q.m_fY0);
        glEnd();
      }
      glFinish();
    });
  }
  module.End2d();
  const double ops = double(state.iterations());
  state.counters["module_ms_per_frame"] = cached / ops * 1e3;
  state.counters["raw_gl_ms_per_frame"] = raw / ops * 1e3;
  state.counters["module_over_raw_gl"] = cached / raw;

  handle.Release();
  module.ReleaseResources();
  engine.m_apModules.RemoveLast();
  zIEngineWindow* pMain = engine.m_pMainWindow;
  engine.m_apWindows.Clear();
  engine.DestroyWindow(pMain);
  zGetTextureManager().DestroyAll();
  zGetMaterialManager().DestroyAll();
}
BENCHMARK(BM_TexturedQuads)->Unit(benchmark::kMillisecond);

void BM_OpaquePicture(benchmark::State& state) {
  constexpr int kWidth = 1280, kHeight = 1024, kDraws = 10;
  BuildTextRegistry();
  zbench::GlModuleWindow window(kWidth, kHeight);
  if (!window.IsOpen(state)) return;
  zCGlRenderModule& module = window.m_module;
  // Texels that differ from their neighbours, all of full alpha, mipmapped as the UI's pictures are.
  zCResourceHandle handle;
  zCreateTexture(handle, zCUInt2(640, 576), zTEXTURE_UI_FLAGS);
  zCTexture* texture = zTextureOf(handle);
  texture->Lock();
  zUInt32* texels = reinterpret_cast<zUInt32*>(texture->LockPixels());
  for (zUInt32 i = 0; i < 640u * 576u; ++i) texels[i] = 0xFF000000u | (i * 0x0F0B07u & 0xFFFFFFu);
  texture->Unlock();
  texture->EnsureDeviceObject();
  zS2dQuad opaque;
  opaque.m_fX0 = 413.0f;
  opaque.m_fY0 = 307.0f;
  opaque.m_fX1 = 868.0f;
  opaque.m_fY1 = 716.0f;
  zS2dQuad blended = opaque;
  blended.m_cColor.m_fA = 0.99f;
  zCGl2dRenderModule& module2d = zGetGl2dRenderModule();
  module.Begin2d(kWidth, kHeight);
  // The first draws make the levels and the picture's copy at its drawn size, which both then read.
  for (int i = 0; i < 2; ++i) module2d.DrawTexturedQuads(texture, &blended, 1, true);
  glFinish();
  double unblended = 0, blend = 0;
  for (auto _ : state) {
    unblended += Seconds([&] {
      for (int i = 0; i < kDraws; ++i) module2d.DrawTexturedQuads(texture, &opaque, 1, true);
      glFinish();
    });
    blend += Seconds([&] {
      for (int i = 0; i < kDraws; ++i) module2d.DrawTexturedQuads(texture, &blended, 1, true);
      glFinish();
    });
  }
  module.End2d();
  const double draws = double(state.iterations()) * kDraws;
  state.counters["opaque_ms_per_draw"] = unblended / draws * 1e3;
  state.counters["blended_ms_per_draw"] = blend / draws * 1e3;
  state.counters["opaque_over_blended"] = unblended / blend;

  handle.Release();
}
BENCHMARK(BM_OpaquePicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
