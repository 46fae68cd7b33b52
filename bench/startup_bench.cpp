// What a player waits for: the program's start-up and its frame on the sample data root, written
// beside this benchmark, every run a child process of its own.
// - Start-up: from the call of the program's start-up routine (the one main calls) to the swap of
//   the menu level's first frame, and to that of its tenth, over the same times of a bare SDL window
//   with a GL context of the program's pixel format that only clears and swaps: what any program
//   pays here. Once with the cooked cache warm (the run before cooked what the program loads) and
//   once with it emptied of every copy the program makes itself (the run cooks those it loads); the
//   textures' copies stay, since only the data generator decodes images.
// - Frame: the menu level's whole frame (update, layers, text, swap) over the level's meshes drawn
//   with their textures through raw GL calls and swapped, in the same window, after the same warm-up.
// The loop's sleep does nothing here: the frame-rate cap's waits are the setting's, not work. A child
// starts as a copy of this process, so neither the program nor the bare window pays for its process
// or for loading its libraries (the GL driver is loaded with the first context, and counted). Each
// figure is the median of kRounds runs; the frame's of the warm and the cold runs together.
#include "common/files/zFiles.h"
#include "engine/app/zEngine.h"
#include "engine/app/zFrameStep.h"
#include "engine/app/zGame.h"
#include "engine/glrender/zGlDeviceObjects.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderTarget.h"
#include "game/flow/zVhProgramStart.h"
#include "zBenchProgram.h"
#include "zBenchRawGl.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kRounds = 5;
constexpr int kStartFrames = 10;
constexpr int kWarmFrames = 20;
constexpr int kTimedFrames = 60;
constexpr int kEngineFrames = kStartFrames + kWarmFrames + kTimedFrames;
constexpr int kWidth = 1280, kHeight = 720;  // the stand-in game's main window

// What one run writes back: the first and the tenth frame's swap after the start (seconds), then
// one engine frame and one raw GL frame (seconds; 0 for the bare window).
enum { kFirst, kTenth, kFrame, kRawFrame, kValues };
using Values = double[kValues];

Clock::time_point g_start;
double SinceStart() { return std::chrono::duration<double>(Clock::now() - g_start).count(); }

void NoSleep(zUInt32) {}

// The floor: the program's window and context, cleared and swapped, nothing else.
bool RunBareWindow(Values& out) {
  g_start = Clock::now();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight,
                                        SDL_WINDOW_OPENGL);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!context) return false;
  SDL_GL_SetSwapInterval(0);
  for (int frame = 1; frame <= kStartFrames; ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    glClearColor(0.02f, 0.03f, 0.08f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    if (frame == 1) out[kFirst] = SinceStart();
  }
  out[kTenth] = SinceStart();
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  return true;
}

// The program's run. The loop reads its clock first thing after a frame's step, whose end is the
// swap: the first read after a frame was drawn stamps that frame as presented.
int g_drawn = 0;
int g_presented = 0;
double g_presentedAt[kEngineFrames + 1] = {};
bool g_levelShown = true;
// Frames of the splash screen the program may show before its menu level.
constexpr int kMaxFramesBeforeLevel = 5000;
int g_framesBeforeLevel = 0;
bool g_rawDrawn = false;
double g_rawFrame = 0;
zFnFrameClock g_pfnLoopClock = nullptr;

zUInt64 StampingClock() {
  if (g_presented < g_drawn) {
    g_presented = g_drawn;
    if (g_presented <= kEngineFrames) g_presentedAt[g_presented] = SinceStart();
  }
  return g_pfnLoopClock();
}

// Takes what the scene offers a view layer, as the program's "scene" layer sees it, and keeps the
// mesh parts its culling keeps.
class ItemCollector : public zCViewRenderLayer {
 public:
  bool SubmitObject(const zSRenderItem& item, zSRenderRegistration*) override {
    if (IsCulled(item) || !item.m_pMeshBuffer || !item.m_pMeshBuffer->m_pGlObject) return false;
    m_aItems.push_back(item);
    return true;
  }
  std::vector<zSRenderItem> m_aItems;
};

// One texture over the mesh, as the raw way draws every part.
constexpr const char* kTexturedVertexShader =
    "#version 120\nattribute vec3 vPosition;\nattribute vec2 vUv;\nuniform mat4 modelViewProj;\n"
    "varying vec2 v2Uv;\nvoid main() {\n  v2Uv = vUv;\n  gl_Position = modelViewProj * vec4(vPosition, 1.0);\n}\n";
constexpr const char* kTexturedPixelShader =
    "#version 120\nuniform sampler2D diffuse;\nvarying vec2 v2Uv;\n"
    "void main() { gl_FragColor = texture2D(diffuse, v2Uv); }\n";

// The shader joins the program, which keeps it once linked.
void AttachShader(GLuint program, GLenum kind, const char* text) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  glAttachShader(program, shader);
  glDeleteShader(shader);
}

// The level's meshes with their diffuse textures, through one program of its own, and swapped; the
// time of one such frame after kWarmFrames of them. False when nothing was drawn.
bool TimeRawFrames(zCGfxView& view, double& seconds) {
  auto* scene = dynamic_cast<zCViewRenderLayer*>(zFindRenderLayer(*view.m_pLayers, "scene"_zl));
  if (!scene || !scene->m_pScene) return false;
  ItemCollector collector;
  collector.m_pCamera = scene->m_pCamera;
  collector.m_pCullingCamera = scene->m_pCullingCamera;
  scene->m_pScene->SetUpView(collector, view.m_uWidth, view.m_uHeight);
  scene->m_pScene->SubmitObjects(collector);
  if (collector.m_aItems.empty()) return false;
  zCMatrix4 viewProjection;
  zCMatrix4::MultiplyFull(collector.m_mView, collector.m_mProjection, viewProjection);

  const GLuint program = glCreateProgram();
  AttachShader(program, GL_VERTEX_SHADER, kTexturedVertexShader);
  AttachShader(program, GL_FRAGMENT_SHADER, kTexturedPixelShader);
  glLinkProgram(program);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  if (!linked) {
    glDeleteProgram(program);
    return false;
  }
  const GLint modelViewProj = glGetUniformLocation(program, "modelViewProj");
  const GLint position = glGetAttribLocation(program, "vPosition");
  const GLint uv = glGetAttribLocation(program, "vUv");

  // Whatever the engine left switched on must not draw along.
  GLint attributes = 0;
  glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
  for (GLint i = 0; i < attributes; ++i) glDisableVertexAttribArray(GLuint(i));
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, GLsizei(view.m_uWidth), GLsizei(view.m_uHeight));
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glActiveTexture(GL_TEXTURE0);
  glUseProgram(program);
  glUniform1i(glGetUniformLocation(program, "diffuse"), 0);

  SDL_Window* window = SDL_GL_GetCurrentWindow();
  const zCColor& clear = scene->m_cClearColor;
  const auto frame = [&] {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    glClearColor(clear.m_fR, clear.m_fG, clear.m_fB, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (const zSRenderItem& item : collector.m_aItems) {
      const zCMaterial* material = item.m_pMaterial;
      const zCTexture* texture =
          material ? zDrawableTextureOf(material->m_ahTextures[zMATERIAL_SLOT_DIFFUSE], nullptr) : nullptr;
      glBindTexture(GL_TEXTURE_2D, texture ? GLuint(texture->m_uGlTexture) : 0);
      zCMatrix4 mvp;
      zCMatrix4::MultiplyFull(item.m_mWorld, viewProjection, mvp);
      glUniformMatrix4fv(modelViewProj, 1, GL_FALSE, mvp.value);
      zbench::DrawMeshBufferRaw(*item.m_pMeshBuffer,
                                {{position, zGL_STREAM_POSITIONS, 3}, {uv, zGL_STREAM_TEXCOORDS, 2}});
    }
    SDL_GL_SwapWindow(window);
  };
  for (int i = 0; i < kWarmFrames; ++i) frame();
  const auto start = Clock::now();
  for (int i = 0; i < kTimedFrames; ++i) frame();
  seconds = std::chrono::duration<double>(Clock::now() - start).count() / kTimedFrames;

  // A frame that showed only the clear colour would have measured nothing: the last one is redrawn
  // (not swapped) and read back.
  frame();
  std::vector<unsigned char> pixels(std::size_t(view.m_uWidth) * view.m_uHeight * 4);
  glReadPixels(0, 0, GLsizei(view.m_uWidth), GLsizei(view.m_uHeight), GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  const unsigned char red = (unsigned char)(clear.m_fR * 255.0f + 0.5f);
  const unsigned char green = (unsigned char)(clear.m_fG * 255.0f + 0.5f);
  bool drawn = false;
  for (std::size_t i = 0; i < pixels.size() && !drawn; i += 4) drawn = pixels[i] != red || pixels[i + 1] != green;
  glUseProgram(0);
  glDeleteProgram(program);
  return drawn;
}

void RenderAndStamp(zCGfxView& view, zIGame& game) {
  zIEngine* engine = zGetEngine();
  if (g_drawn == kEngineFrames) {
    g_rawDrawn = TimeRawFrames(view, g_rawFrame);
    if (engine) engine->m_bQuit = 1;
    return;
  }
  zRenderGameViewLayers(view, game);
  // The splash screen comes first, while the library loads: frames count from the menu level's
  // first. A data root the program did not find, or a level it could not read, never shows one.
  auto* scene = dynamic_cast<zCViewRenderLayer*>(zFindRenderLayer(*view.m_pLayers, "scene"_zl));
  if (!scene || scene->m_uSubmitted == 0) {
    if (g_drawn > 0 || ++g_framesBeforeLevel > kMaxFramesBeforeLevel) {
      g_levelShown = false;
      if (engine) engine->m_bQuit = 1;
    }
    return;
  }
  ++g_drawn;
}

bool RunProgram(Values& out) {
  zSetFrameSleep(&NoSleep);
  g_pfnLoopClock = zSetFrameClock(&StampingClock);
  char name[] = "voidhaul";
  char* args[] = {name, nullptr};
  g_start = Clock::now();
  if (zVhRunProgram(1, args, &RenderAndStamp) != 0 || !g_levelShown || !g_rawDrawn || g_presented < kEngineFrames)
    return false;
  out[kFirst] = g_presentedAt[1];
  out[kTenth] = g_presentedAt[kStartFrames];
  out[kFrame] = (g_presentedAt[kEngineFrames] - g_presentedAt[kStartFrames + kWarmFrames]) / kTimedFrames;
  out[kRawFrame] = g_rawFrame;
  return true;
}

// Every cooked copy the program makes itself goes; those of textures stay, since the program
// cannot make them (it reads images only as the generator cooked them).
void EmptyCookedCache(const std::string& root) {
  std::error_code error;
  std::vector<std::filesystem::path> made;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root + "_Cooking", error))
    if (entry.is_regular_file() && !entry.path().string().ends_with(".Texture.gen")) made.push_back(entry.path());
  for (const std::filesystem::path& path : made) std::filesystem::remove(path, error);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

struct Figures {
  const char* m_pszError = nullptr;
  double m_aBare[kValues] = {}, m_aCold[kValues] = {}, m_aWarm[kValues] = {};
  double m_fFrame = 0, m_fRawFrame = 0;
};

// Every round: the bare window, the program on an emptied cache, then on the cache that run made.
Figures Measure() {
  Figures figures;
  std::string root;
  if (!zbench::WriteSampleRootBeside(root, figures.m_pszError)) return figures;
  std::vector<double> bare[kValues], cold[kValues], warm[kValues], frames[2];
  bool ok = true;
  for (int round = 0; round < kRounds && ok; ++round) {
    Values runBare = {}, runCold = {}, runWarm = {};
    ok = zbench::InChild(&RunBareWindow, runBare);
    EmptyCookedCache(root);
    ok = ok && zbench::InChild(&RunProgram, runCold) && zbench::InChild(&RunProgram, runWarm);
    for (int i = 0; i < kValues; ++i) {
      bare[i].push_back(runBare[i]);
      cold[i].push_back(runCold[i]);
      warm[i].push_back(runWarm[i]);
    }
    for (const Values* run : {&runCold, &runWarm}) {
      frames[0].push_back((*run)[kFrame]);
      frames[1].push_back((*run)[kRawFrame]);
    }
  }
  zRemoveDirectoryTree(zCStringView::FromSz(root.c_str()), true);
  if (!ok) {
    figures.m_pszError = "a run failed";
    return figures;
  }
  for (int i = 0; i < kValues; ++i) {
    figures.m_aBare[i] = Median(bare[i]);
    figures.m_aCold[i] = Median(cold[i]);
    figures.m_aWarm[i] = Median(warm[i]);
  }
  figures.m_fFrame = Median(frames[0]);
  figures.m_fRawFrame = Median(frames[1]);
  return figures;
}

const Figures& MeasuredFigures() {
  static const Figures figures = Measure();
  return figures;
}

void ReportStartUp(benchmark::State& state, bool warm) {
  const Figures& figures = MeasuredFigures();
  for (auto _ : state) {
  }
  if (figures.m_pszError) {
    state.SkipWithError(figures.m_pszError);
    return;
  }
  const double* run = warm ? figures.m_aWarm : figures.m_aCold;
  state.counters["first_frame_over_bare_window"] = run[kFirst] / figures.m_aBare[kFirst];
  state.counters["tenth_frame_over_bare_window"] = run[kTenth] / figures.m_aBare[kTenth];
  state.counters["first_frame_ms"] = run[kFirst] * 1e3;
  state.counters["tenth_frame_ms"] = run[kTenth] * 1e3;
  state.counters["bare_first_frame_ms"] = figures.m_aBare[kFirst] * 1e3;
  state.counters["bare_tenth_frame_ms"] = figures.m_aBare[kTenth] * 1e3;
}

void BM_StartUpColdCache(benchmark::State& state) { ReportStartUp(state, false); }
void BM_StartUpWarmCache(benchmark::State& state) { ReportStartUp(state, true); }

void BM_MenuFrame(benchmark::State& state) {
  const Figures& figures = MeasuredFigures();
  for (auto _ : state) {
  }
  if (figures.m_pszError) {
    state.SkipWithError(figures.m_pszError);
    return;
  }
  state.counters["frame_over_raw_gl"] = figures.m_fFrame / figures.m_fRawFrame;
  state.counters["frame_ms"] = figures.m_fFrame * 1e3;
  state.counters["raw_gl_frame_ms"] = figures.m_fRawFrame * 1e3;
}

}  // namespace

// The runs are the child processes: one iteration reports their medians.
BENCHMARK(BM_StartUpColdCache)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_StartUpWarmCache)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_MenuFrame)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
