// What a player waits for: the program's start-up and its frame on the sample data root, written
// beside this benchmark, every run a child process of its own.
// - Start-up: from the call of the program's start-up routine (the one main calls) to the swap of
//   the menu level's first frame, and to that of its tenth, over the same times of a bare SDL window
//   with a GL context of the program's pixel format that only clears and swaps: what any program
//   pays here. Twice, as a player's starts come: the first-ever start, with the GL driver's cache of
//   compiled shaders empty and the cooked cache emptied of every copy the program makes itself (the
//   run cooks those it loads; the copies of textures and of the game's text workbooks stay, since
//   only the data generator decodes images and compiles the workbooks), and the usual start that
//   follows it, with both caches as the run before left them. The
//   driver keeps its shader cache as it does on a player's machine, but in a folder beside this
//   benchmark (never the user's own), emptied before every first-ever start.
// - Frame: the menu level's whole frame (update, layers, text, swap) over the level's meshes drawn
//   with their textures through raw GL calls and swapped, in the same window, after the same warm-up.
// - Stages, in runs of their own (the driver is made to finish each stage, which the frame above
//   does not wait for): the menu frame by stage (the engine's update, the layers' culling and
//   submission, each of the pipeline's layers, and what follows them: the UI's window tree, its
//   texts apart, and the swap); the start-up's splash (the loading screen's first frame) and the
//   menu level's first frame after it; and a run frame: the densest zone (the most entities) of the highest-numbered run
//   level of the sample root, loaded into the menu's game scene and spawned there, seen from above
//   (tests/zTestDensestZone.h), timed whole from swap to swap and then by the menu frame's stages.
// The loop's sleep does nothing here: the frame-rate cap's waits are the setting's, not work. A child
// starts as a copy of this process, so neither the program nor the bare window pays for its process
// or for loading its libraries (the GL driver is loaded with the first context, and counted). Each
// figure is the median of kRounds runs; the frame's of the first-ever and the usual starts together.
#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "engine/app/zEngine.h"
#include "engine/app/zFrameStep.h"
#include "engine/app/zGame.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zGameLevelManager.h"
#include "engine/scene3d/zCamera.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glengine/zGlWindow.h"
#include "engine/glrender/zGl2dRenderModule.h"
#include "engine/glrender/zGlDeviceObjects.h"
#include "engine/render/zFont.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderModule.h"
#include "engine/render/zRenderTarget.h"
#include "game/run/zVhGameScene.h"
#include "game/flow/zVhProgramStart.h"
#include "game/flow/zVhRootGs.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunEntityGroupGo.h"
#include "game/run/zVhTrackZoneGo.h"
#include "zBenchProgram.h"
#include "zBenchRawGl.h"
#include "zTestDensestZone.h"

#include <GL/glew.h>
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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

// The game pipeline's layers, in drawing order: a stage each.
constexpr std::array<const char*, 12> kLayers = {"backScene",  "scene",     "BackThenScene", "glow",
                                                 "glowDownSampled", "glowHBlur", "glowVBlur", "glowHBlur2",
                                                 "glowVBlur2", "combineBackAndBlur", "frontScene", "CombineThenFront"};

// What one run writes back: the first and the tenth frame's swap after the start (seconds), then
// one engine frame and one raw GL frame (seconds; 0 for the bare window), the splash's first swap.
// A stages run writes the mean time of each stage of a menu frame, the run frame after them, then
// the mean time of each stage of a run frame (the same stages, from kRunStages on). After the
// layers come the UI's window tree without its texts, the texts, and what follows them up to the
// loop's next clock read: the swap (and a layer of another name, if any).
enum { kFirst, kTenth, kFrame, kRawFrame, kSplash, kUpdate, kCulling, kLayer0, kUi = kLayer0 + kLayers.size(), kText,
       kSwap, kRunFrame, kRunStages, kValues = kRunStages + kSwap - kUpdate + 1 };
// Where a run frame's stage goes, from the menu frame's index of that stage.
constexpr int kToRunStage = kRunStages - kUpdate;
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
// The splash's first frame: drawn, then stamped as presented.
bool g_splashDrawn = false;
double g_splashAt = 0;

// A stages run: each timed menu frame's stages are summed here, then the run frames follow, timed
// whole from swap to swap, then as many again by stage (summed from kRunStages on).
bool g_stages = false;
double g_stageSums[kValues] = {};
int g_stageOffset = 0;
double g_layersEnd = 0;
// The loop's first clock read after the layers of a frame staged in the run: the end of its UI,
// texts and swap, and the start of the next frame's update.
bool g_awaitingClock = false;
double g_clockAfterLayers = 0;
enum class RunPhase { kMenu, kRun, kFailed };
RunPhase g_runPhase = RunPhase::kMenu;
int g_runDrawn = 0;
double g_runStart = 0;
int g_runStaged = 0;
double g_runFrame = 0;
zCVec3 g_runCentre;

// A staged frame draws the UI's window tree itself, between its layers and the swap; the engine's
// own drawing of the tree after the layers finds no desktop until the loop's next clock read.
zIUIDesktop* g_pHeldDesktop = nullptr;

// The 2D module of a stages run: while a UI stage is timed, every text's quads (the font's quads,
// laid out in zGetTextQuads) are finished by the driver on their own and timed into the text stage.
class TextTimingModule : public zCGl2dRenderModule {
 public:
  void DrawTexturedQuads(zCTexture* texture, const zS2dQuad* quads, zUInt count, bool blend) override {
    if (!m_pSum || quads != zGetTextQuads().GetItems()) return zCGl2dRenderModule::DrawTexturedQuads(texture, quads, count, blend);
    glFinish();
    const auto start = Clock::now();
    zCGl2dRenderModule::DrawTexturedQuads(texture, quads, count, blend);
    glFinish();
    *m_pSum += std::chrono::duration<double>(Clock::now() - start).count();
  }
  double* m_pSum = nullptr;
};

zUInt64 StampingClock() {
  if (g_pHeldDesktop) {
    if (zIEngine* engine = zGetEngine()) engine->m_pUIDesktop = g_pHeldDesktop;
    g_pHeldDesktop = nullptr;
  }
  if (g_presented < g_drawn) {
    g_presented = g_drawn;
    if (g_presented <= kEngineFrames) g_presentedAt[g_presented] = SinceStart();
  }
  if (g_splashDrawn && g_splashAt == 0) g_splashAt = SinceStart();
  if (g_awaitingClock) {
    g_awaitingClock = false;
    g_clockAfterLayers = SinceStart();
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

// The layers as zRenderViewLayers draws them, the driver finishing each stage before the clock is
// read: the culling and submission of every layer, then each layer in drawing order.
void RenderLayersByStage(zCGfxView& view) {
  zCRenderLayerSet& set = *view.m_pLayers;
  zIRenderModule* module = zGetRenderModule();
  glFinish();
  double at = SinceStart();
  const auto stage = [&](int index) {
    glFinish();
    const double now = SinceStart();
    g_stageSums[g_stageOffset + index] += now - at;
    at = now;
  };
  if (module) module->BeginFrame();
  if (set.m_pScene)
    if (auto* scene = dynamic_cast<zCViewRenderLayer*>(zFindRenderLayer(set, "scene"_zl))) scene->m_pScene = set.m_pScene;
  zUpdateRenderLayers(set, view);
  stage(kCulling);
  for (zIRenderLayer* layer = set.m_oRenderOrder.Begin(); !zCRenderLayerList::AtEnd(layer); layer = layer->m_pNext) {
    layer->Render(set, view);
    const auto named = std::find_if(kLayers.begin(), kLayers.end(),
                                    [&](const char* name) { return layer->m_sName.Equals(zCStringView::FromSz(name)); });
    stage(named == kLayers.end() ? kSwap : kLayer0 + int(named - kLayers.begin()));
  }
  if (module) module->EndFrame();
  stage(kSwap);
  // The window tree as zRenderGlWindow draws it after the layers, its texts timed apart.
  auto* engine = dynamic_cast<zGlEngine*>(zGetEngine());
  zCGlWindow* window = engine ? engine->GetMainGlWindow() : nullptr;
  if (engine && engine->m_pUIDesktop && window && window->GetUiRootWindow()) {
    static TextTimingModule s_textTiming;
    s_textTiming.m_oTransform = zGetGl2dRenderModule().m_oTransform;
    double& text = g_stageSums[g_stageOffset + kText];
    const double textBefore = text;
    s_textTiming.m_pSum = &text;
    zRenderUiWindowTree(*engine->m_pUIDesktop, window->GetUiRootWindow(), view);
    stage(kUi);
    s_textTiming.m_pSum = nullptr;
    g_stageSums[g_stageOffset + kUi] -= text - textBefore;
    g_pHeldDesktop = engine->m_pUIDesktop;
    engine->m_pUIDesktop = nullptr;
  }
  g_layersEnd = at;
  g_awaitingClock = true;
}

// A stages run after its timed menu frames: the densest zone staged, then kWarmFrames and
// kTimedFrames run frames, timed from swap to swap, then kTimedFrames more by stage (the first of
// them has no staged frame before it: each update and UI counts at the entry after its frame, the
// last at one more entry that draws nothing).
void RunFrames(zCGfxView& view, zIGame& game) {
  zIEngine* engine = zGetEngine();
  if (g_runPhase == RunPhase::kMenu) {
    // The last timed menu frame's swap was not followed by another menu frame's stages; it ends
    // before the run's staged frames move the layers' end.
    g_stageSums[kSwap] += g_presentedAt[kEngineFrames] - g_layersEnd;
    g_runPhase = zTestStageTheDensestZone(game, g_runCentre) ? RunPhase::kRun : RunPhase::kFailed;
  }
  if (g_runPhase == RunPhase::kFailed) {
    if (engine) engine->m_bQuit = 1;
    return;
  }
  if (g_runDrawn == kWarmFrames) g_runStart = SinceStart();
  if (g_runDrawn == kWarmFrames + kTimedFrames && g_runFrame == 0) g_runFrame = (SinceStart() - g_runStart) / kTimedFrames;
  zTestLookDownAt(game, g_runCentre);
  if (g_runDrawn < kWarmFrames + kTimedFrames) {
    zRenderGameViewLayers(view, game);
    ++g_runDrawn;
    return;
  }
  if (g_runStaged > 0) {
    g_stageSums[kToRunStage + kUpdate] += SinceStart() - g_clockAfterLayers;
    g_stageSums[kToRunStage + kSwap] += g_clockAfterLayers - g_layersEnd;
  }
  if (g_runStaged == kTimedFrames) {
    if (engine) engine->m_bQuit = 1;
    return;
  }
  g_stageOffset = kToRunStage;
  RenderLayersByStage(view);
  ++g_runStaged;
}

void RenderAndStamp(zCGfxView& view, zIGame& game) {
  zIEngine* engine = zGetEngine();
  if (g_drawn == kEngineFrames) {
    if (g_stages) return RunFrames(view, game);
    g_rawDrawn = TimeRawFrames(view, g_rawFrame);
    if (engine) engine->m_bQuit = 1;
    return;
  }
  // A timed frame of a stages run: the update since the last swap, what followed the UI of the
  // frame before (the swap), then the layers and the UI stage by stage.
  if (g_stages && g_drawn >= kStartFrames + kWarmFrames) {
    g_stageSums[kUpdate] += SinceStart() - g_presentedAt[g_drawn];
    if (g_drawn > kStartFrames + kWarmFrames) g_stageSums[kSwap] += g_presentedAt[g_drawn] - g_layersEnd;
    RenderLayersByStage(view);
  } else {
    zRenderGameViewLayers(view, game);
  }
  // The splash screen comes first, while the library loads: frames count from the menu level's
  // first. A data root the program did not find, or a level it could not read, never shows one.
  auto* scene = dynamic_cast<zCViewRenderLayer*>(zFindRenderLayer(*view.m_pLayers, "scene"_zl));
  if (!scene || scene->m_uSubmitted == 0) {
    g_splashDrawn = true;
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
  out[kSplash] = g_splashAt;
  return true;
}

// The program with the menu frame by stage, then the run frame.
bool RunProgramStages(Values& out) {
  g_stages = true;
  zSetFrameSleep(&NoSleep);
  g_pfnLoopClock = zSetFrameClock(&StampingClock);
  char name[] = "voidhaul";
  char* args[] = {name, nullptr};
  g_start = Clock::now();
  if (zVhRunProgram(1, args, &RenderAndStamp) != 0 || !g_levelShown || g_runPhase != RunPhase::kRun || g_runFrame == 0)
    return false;
  for (int i = kUpdate; i <= kSwap; ++i) {
    out[i] = g_stageSums[i] / kTimedFrames;
    out[kToRunStage + i] = g_stageSums[kToRunStage + i] / kTimedFrames;
  }
  out[kRunFrame] = g_runFrame;
  return true;
}

// Every cooked copy the program makes itself goes; those of textures and the compiled text
// workbooks (a main file and its column files) stay, since the program cannot make them: it reads
// images and workbooks only as the generator cooked and compiled them, and a start without the
// workbooks is not a player's start (it tells each one missing).
bool MadeByTheGeneratorOnly(const std::string& path) {
  return path.ends_with(".Texture.gen") || path.find(".LocalText.gen") != std::string::npos;
}

void EmptyCookedCache(const std::string& root) {
  std::error_code error;
  std::vector<std::filesystem::path> made;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root + "_Cooking", error))
    if (entry.is_regular_file() && !MadeByTheGeneratorOnly(entry.path().string())) made.push_back(entry.path());
  for (const std::filesystem::path& path : made) std::filesystem::remove(path, error);
}

// The GL driver's cache of compiled shaders, as a player's driver keeps one by default, but in a
// folder beside this benchmark: the Makefile switches the cache off for the benchmarks, and the
// user's own is no place for a benchmark's shaders. The children inherit the setting; the driver
// reads it when a child makes its first context.
std::string UseShaderCacheBeside() {
  zCString exeFolder;
  zGetExeFolder(exeFolder);
  const std::string folder = std::string(exeFolder.GetText()) + "startup_bench_shader_cache/";
  setenv("MESA_SHADER_CACHE_DISABLE", "false", 1);
  setenv("MESA_SHADER_CACHE_DIR", folder.c_str(), 1);
  return folder;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

struct Figures {
  const char* m_pszError = nullptr;
  const char* m_pszStagesError = nullptr;
  double m_aBare[kValues] = {}, m_aCold[kValues] = {}, m_aWarm[kValues] = {}, m_aStages[kValues] = {};
  double m_fFrame = 0, m_fRawFrame = 0;
};

// Every round: the bare window, the program's first-ever start on emptied caches, then its usual
// start on the caches that run filled. The bare window compiles no shader, so that one run of it
// stands against both starts.
Figures Measure() {
  Figures figures;
  std::string root;
  if (!zbench::WriteSampleRootBeside(root, figures.m_pszError)) return figures;
  const std::string shaderCache = UseShaderCacheBeside();
  std::vector<double> bare[kValues], cold[kValues], warm[kValues], stages[kValues], frames[2];
  bool ok = true, staged = true;
  for (int round = 0; round < kRounds && ok; ++round) {
    Values runBare = {}, runCold = {}, runWarm = {}, runStages = {};
    ok = zbench::InChild(&RunBareWindow, runBare);
    EmptyCookedCache(root);
    zRemoveDirectoryTree(zCStringView::FromSz(shaderCache.c_str()), true);
    ok = ok && zbench::InChild(&RunProgram, runCold) && zbench::InChild(&RunProgram, runWarm);
    // A stages run that fails leaves the other figures standing.
    staged = staged && zbench::InChild(&RunProgramStages, runStages);
    for (int i = 0; i < kValues; ++i) {
      bare[i].push_back(runBare[i]);
      cold[i].push_back(runCold[i]);
      warm[i].push_back(runWarm[i]);
      stages[i].push_back(runStages[i]);
    }
    for (const Values* run : {&runCold, &runWarm}) {
      frames[0].push_back((*run)[kFrame]);
      frames[1].push_back((*run)[kRawFrame]);
    }
  }
  zRemoveDirectoryTree(zCStringView::FromSz(root.c_str()), true);
  zRemoveDirectoryTree(zCStringView::FromSz(shaderCache.c_str()), true);
  if (!ok) {
    figures.m_pszError = "a run failed";
    return figures;
  }
  for (int i = 0; i < kValues; ++i) {
    figures.m_aBare[i] = Median(bare[i]);
    figures.m_aCold[i] = Median(cold[i]);
    figures.m_aWarm[i] = Median(warm[i]);
    figures.m_aStages[i] = Median(stages[i]);
  }
  if (!staged) figures.m_pszStagesError = "a stages run failed (the menu frame by stage, or the run level's densest zone)";
  figures.m_fFrame = Median(frames[0]);
  figures.m_fRawFrame = Median(frames[1]);
  return figures;
}

const Figures& MeasuredFigures() {
  static const Figures figures = Measure();
  return figures;
}

// A start's figures; usual: the caches as the start before left them, else both emptied.
void ReportStartUp(benchmark::State& state, bool usual) {
  const Figures& figures = MeasuredFigures();
  for (auto _ : state) {
  }
  if (figures.m_pszError) {
    state.SkipWithError(figures.m_pszError);
    return;
  }
  const double* run = usual ? figures.m_aWarm : figures.m_aCold;
  state.counters["first_frame_over_bare_window"] = run[kFirst] / figures.m_aBare[kFirst];
  state.counters["tenth_frame_over_bare_window"] = run[kTenth] / figures.m_aBare[kTenth];
  state.counters["first_frame_ms"] = run[kFirst] * 1e3;
  state.counters["tenth_frame_ms"] = run[kTenth] * 1e3;
  state.counters["bare_first_frame_ms"] = figures.m_aBare[kFirst] * 1e3;
  state.counters["bare_tenth_frame_ms"] = figures.m_aBare[kTenth] * 1e3;
  // The start-up in two: the loading screen's first frame, then the menu level's first after it.
  state.counters["loading_screen_ms"] = run[kSplash] * 1e3;
  state.counters["menu_after_loading_ms"] = (run[kFirst] - run[kSplash]) * 1e3;
}

void BM_StartUpFirstEver(benchmark::State& state) { ReportStartUp(state, false); }
void BM_StartUpUsual(benchmark::State& state) { ReportStartUp(state, true); }

void BM_MenuFrame(benchmark::State& state) {
  const Figures& figures = MeasuredFigures();
  for (auto _ : state) {
  }
  if (figures.m_pszError) {
    state.SkipWithError(figures.m_pszError);
    return;
  }
  state.counters["menu_frame_over_raw_gl"] = figures.m_fFrame / figures.m_fRawFrame;
  state.counters["frame_ms"] = figures.m_fFrame * 1e3;
  state.counters["raw_gl_frame_ms"] = figures.m_fRawFrame * 1e3;
}

// The stages of a menu frame in milliseconds, each finished by the driver before the next starts;
// the glow chain is the sum of the down-sample, the four blurs and the combine.
// The stages runs' medians; null, with the benchmark skipped, when a run failed.
const double* StagesOrSkip(benchmark::State& state) {
  const Figures& figures = MeasuredFigures();
  for (auto _ : state) {
  }
  if (figures.m_pszError || figures.m_pszStagesError) {
    state.SkipWithError(figures.m_pszError ? figures.m_pszError : figures.m_pszStagesError);
    return nullptr;
  }
  return figures.m_aStages;
}

// The stages of one frame, as counters: from the menu frame's stage indices, offset to the run's.
void ReportStages(benchmark::State& state, const double* stages) {
  state.counters["update_ms"] = stages[kUpdate] * 1e3;
  state.counters["culling_ms"] = stages[kCulling] * 1e3;
  double glow = 0, total = stages[kUpdate] + stages[kCulling] + stages[kUi] + stages[kText] + stages[kSwap];
  for (std::size_t i = 0; i < kLayers.size(); ++i) {
    const double layer = stages[kLayer0 + i];
    state.counters[std::string(kLayers[i]) + "_ms"] = layer * 1e3;
    total += layer;
    if (i >= 4 && i <= 9) glow += layer;
  }
  state.counters["glow_chain_ms"] = glow * 1e3;
  state.counters["ui_ms"] = stages[kUi] * 1e3;
  state.counters["text_ms"] = stages[kText] * 1e3;
  state.counters["swap_ms"] = stages[kSwap] * 1e3;
  state.counters["ui_text_swap_ms"] = (stages[kUi] + stages[kText] + stages[kSwap]) * 1e3;
  state.counters["staged_frame_ms"] = total * 1e3;
}

void BM_MenuFrameStages(benchmark::State& state) {
  if (const double* stages = StagesOrSkip(state)) ReportStages(state, stages);
}

// The run frame below by stage, the driver finishing each as in the menu's.
void BM_RunFrameStages(benchmark::State& state) {
  if (const double* stages = StagesOrSkip(state)) ReportStages(state, stages + kToRunStage);
}

// A run frame of the densest zone of the root's last run level, through the game's pipeline and UI.
void BM_RunFrame(benchmark::State& state) {
  if (const double* stages = StagesOrSkip(state)) state.counters["run_frame_ms"] = stages[kRunFrame] * 1e3;
}

}  // namespace

// The runs are the child processes: one iteration reports their medians.
BENCHMARK(BM_StartUpFirstEver)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_StartUpUsual)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_MenuFrame)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_MenuFrameStages)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_RunFrame)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_RunFrameStages)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_MAIN();
