// The Cg module's two costs against a named alternative measured in the same run:
// - compiling one variant (a vertex and a fragment program: glslang, SPIRV-Cross, the wrapper and
//   the GL link) against the GL driver's compile and link of the emitted GLSL alone
//   ("zcg_over_driver");
// - a scene of lit mesh buffers drawn through a Cg variant with one light against the same scene
//   through a GLSL variant of the GL module, after 3 warm-up frames ("cg_over_glsl").

#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zCgRenderModule.h"
#include "engine/glrender/zGlDeviceObjects.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderItem.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zShader.h"
#include "engine/render/zTexture.h"
#include "zBenchGlModule.h"
#include "zBenchRegistry.h"
#include "zBenchTime.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using zbench::Seconds;

// Both benchmarks below call this before they create an engine or a module, so it runs once for
// each of them. The table is static and therefore outlives the call.
void BuildCgBenchRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),     Z_META_ANNOUNCE(zCResourceRef),     Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),          Z_META_ANNOUNCE(zCMaterial),        Z_META_ANNOUNCE(zCRenderTarget),
      Z_META_ANNOUNCE(zCGfxView),          Z_META_ANNOUNCE(zIRenderModule),    Z_META_ANNOUNCE(zCGlRenderModule),
      Z_META_ANNOUNCE(zCCgRenderModule),   Z_META_ANNOUNCE(zCMeshBuffer),      Z_META_ANNOUNCE(zIShaderParam),
      Z_META_ANNOUNCE(zCShaderParamSet),   Z_META_ANNOUNCE(zCShaderVariant),   Z_META_ANNOUNCE(zCFloatShaderParam),
      Z_META_ANNOUNCE(zCVec4ShaderParam),  Z_META_ANNOUNCE(zCMatrix4ShaderParam), Z_META_ANNOUNCE(zCTextureShaderParam),
  };
  zbench::BuildRegistry(kRows);
}

// Both benchmarks compile this text through its entry point main_v. The text has no conditionals,
// so a define such as ROUND changes the compile arguments but not the program's code.
const char* const kCgVertex =
    "uniform float4x4 modelViewProj;\n"
    "void main_v(float3 position : POSITION, float3 normal : NORMAL, float2 inUVs : TEXCOORD0,\n"
    "            out float4 oPosition : POSITION, out float4 oUVs : TEXCOORD0, out float4 oNormal : TEXCOORD1)\n"
    "{ oPosition = mul(modelViewProj, float4(position, 1.0)); oUVs = float4(inUVs, 0, 1); oNormal = float4(normal, 0); }\n";
// SH_LIGHTS has to arrive as a define, because the text gives it no default. It must not exceed 4,
// the size of both uniform arrays. The direction is negated before the dot product, so the uniform
// holds the way the light travels, not the way towards it.
const char* const kCgFragment =
    "uniform float4 lightsDirArray[4];\nuniform float4 lightsColorArray[4];\n"
    "float4 main_f(float4 uv : TEXCOORD0, float4 n : TEXCOORD1) : COLOR\n{\n"
    "  float3 c = float3(0.1, 0.1, 0.1);\n"
    "  for (int i = 0; i < SH_LIGHTS; i++)\n"
    "    c += lightsColorArray[i].rgb * saturate(dot(normalize(n.xyz), -lightsDirArray[i].xyz));\n"
    "  return float4(c, 1);\n}\n";
const char* const kGlslVertex =
    "#version 120\nattribute vec3 vPosition;\nattribute vec3 vNormal;\nuniform mat4 modelViewProj;\n"
    "varying vec3 v3Normal;\n"
    "void main() { v3Normal = vNormal; gl_Position = modelViewProj * vec4(vPosition, 1.0); }\n";
// The light is fixed along +z and white, scaled by fLight. A normal of (0, 0, 1) with fLight at 1
// gives 0.1 + 1.0 in each channel, which is also what the Cg program gives in red for the
// direction and colour set in the scene benchmark.
const char* const kGlslFragment =
    "#version 120\nvarying vec3 v3Normal;\nuniform float fLight;\n"
    "void main() { float l = max(dot(normalize(v3Normal), vec3(0.0, 0.0, 1.0)), 0.0) * fLight;\n"
    "  gl_FragColor = vec4(vec3(0.1) + vec3(l), 1.0); }\n";

// Each round adds to two hand-kept totals, one for the Cg path and one for the driver alone, and
// the counters come from those. The framework's own time for the benchmark covers both paths plus
// the clean-up between them, so it is not the figure to compare.
void BM_CgVariantCompile(benchmark::State& state) {
  BuildCgBenchRegistry();
  zCCgRenderModule module;
  zGlEngine engine;
  // The engine's list gets the address of a local, so the module has to stay alive while it is
  // listed. It is taken off again in the teardown.
  engine.m_apModules.Append(&module);
  engine.m_oMainWindowRequest.m_iWidth = 64;
  engine.m_oMainWindowRequest.m_iHeight = 64;
  engine.CreateMainWindow();
  if (!engine.GetMainGlWindow()) {
    state.SkipWithError("no window");
    return;
  }
  // The first compile of a process sets up the compiler's tables; rounds measure what follows.
  const char* warmArgs[] = {"-DSH_LIGHTS=1", nullptr};
  // Only the fragment program is compiled here, and it is destroyed without being loaded into GL.
  // Without this step the setup cost would fall on the first round's Cg total and raise the ratio.
  zcg::DestroyProgram(zcg::CreateProgram(module.m_uContext, zcg::CG_SOURCE, kCgFragment, zcg::CG_PROFILE_GLSLF, "main_f", warmArgs));
  double zcgTime = 0, driverTime = 0;
  int serial = 0;
  for (auto _ : state) {
    // A new define per round: nothing of an earlier round can be reused.
    const std::string define = "-DROUND=" + std::to_string(++serial);
    // The list ends at the null pointer, and its second entry points into the string above, which
    // must live until both programs are created. Neither shader reads ROUND; the first round
    // passes "-DROUND=1".
    const char* args[] = {"-DSH_LIGHTS=1", define.c_str(), nullptr};
    zcg::Program programs[2] = {0, 0};
    bool loaded[2] = {false, false};
    // The span covers both compiles and both loads, so it includes GL's share of the work as well
    // as the translation.
    zcgTime += Seconds([&] {
      programs[0] = zcg::CreateProgram(module.m_uContext, zcg::CG_SOURCE, kCgVertex, zcg::CG_PROFILE_GLSLV, "main_v", args);
      programs[1] = zcg::CreateProgram(module.m_uContext, zcg::CG_SOURCE, kCgFragment, zcg::CG_PROFILE_GLSLF, "main_f", args);
      loaded[0] = zcg::GLLoadProgram(programs[0]);
      loaded[1] = zcg::GLLoadProgram(programs[1]);
    });
    // The check stands outside the timed span. It leaves the loop with a break, not a return, so
    // the teardown below still runs.
    if (!loaded[0] || !loaded[1]) {
      state.SkipWithError(zcg::GetLastListing(module.m_uContext));
      break;
    }
    GLuint gl[2] = {0, 0};
    // The translations are fetched from the programs just built, so those must not be destroyed
    // before this span ends. glCreateShaderProgramv compiles and links a separable program for one
    // stage, so a round costs the driver two links.
    driverTime += Seconds([&] {
      const char* vertex = zcg::GetProgramTranslation(programs[0]);
      const char* fragment = zcg::GetProgramTranslation(programs[1]);
      gl[0] = glCreateShaderProgramv(GL_VERTEX_SHADER, 1, &vertex);
      gl[1] = glCreateShaderProgramv(GL_FRAGMENT_SHADER, 1, &fragment);
      GLint linked = 0;
      // Asking for the link status makes a driver that links in the background finish the fragment
      // program inside the timed span. The value itself is not tested.
      glGetProgramiv(gl[1], GL_LINK_STATUS, &linked);
      benchmark::DoNotOptimize(linked);
    });
    // Deletion happens after both spans, so neither total pays for it.
    glDeleteProgram(gl[0]);
    glDeleteProgram(gl[1]);
    zcg::DestroyProgram(programs[0]);
    zcg::DestroyProgram(programs[1]);
  }
  const double n = double(state.iterations());
  // The totals are in seconds, so 0.5 s over 100 rounds is reported as 5 ms. The ratio below needs
  // no division by n, since both totals cover the same rounds.
  state.counters["zcg_ms_per_variant"] = zcgTime / n * 1e3;
  state.counters["driver_ms_per_variant"] = driverTime / n * 1e3;
  state.counters["zcg_over_driver"] = zcgTime / driverTime;
  // The module gives up its resources while the window still exists, then leaves the engine's
  // list, and only then is the window destroyed.
  module.ReleaseResources();
  engine.m_apModules.RemoveLast();
  // The window is destroyed through this copy of the pointer after the list has been cleared, so
  // the list never holds a destroyed window.
  zIEngineWindow* pMain = engine.m_pMainWindow;
  engine.m_apWindows.Clear();
  engine.DestroyWindow(pMain);
  zGetTextureManager().DestroyAll();
  zGetMaterialManager().DestroyAll();
}
BENCHMARK(BM_CgVariantCompile)->Unit(benchmark::kMillisecond);

// Both frames draw the same mesh buffer 32 times, 25,600 triangles in all, and they alternate
// within each iteration so that a change in machine load touches both totals.
void BM_CgSceneAgainstGlsl(benchmark::State& state) {
  constexpr int kObjects = 32;
  constexpr int kGrid = 20;  // 800 triangles an object
  BuildCgBenchRegistry();
  zCCgRenderModule cg;
  zCGlRenderModule glsl;
  zGlEngine engine;
  engine.m_apModules.Append(&glsl);
  engine.m_apModules.Append(&cg);
  engine.m_oMainWindowRequest.m_iWidth = 256;
  engine.m_oMainWindowRequest.m_iHeight = 256;
  engine.CreateMainWindow();
  if (!engine.GetMainGlWindow()) {
    state.SkipWithError("no window");
    return;
  }
  zCMeshBuffer buffer;
  zbench::MakeGridBuffer(buffer, kGrid, kGrid, 1.0f, 1.0f);
  // The Cg module creates the buffer's device objects once and both modules draw from them. For
  // that reason the buffer is released once, through the same module.
  cg.CreateMeshBuffer(&buffer);

  zCShaderVariant cgVariant, glslVariant;
  // The light count sits at bit 21 of the key, so this asks for one light. The fragment text needs
  // SH_LIGHTS and the calls below pass no define, which makes the key the only place where the
  // count is given.
  cgVariant.m_oKey.SetBits(zSShaderVariantKey::kDefaultLow | (zUInt64(1) << 21));
  cgVariant.m_oCgPrograms.m_auProgram[0] = cg.CreateProgram(cgVariant, "main_v", zCString(zCStringView::FromSz(kCgVertex)),
                                                            zcg::CG_PROFILE_GLSLV, "scene.cg.vx"_zl);
  cgVariant.m_oCgPrograms.m_auProgram[1] = cg.CreateProgram(cgVariant, "main_f", zCString(zCStringView::FromSz(kCgFragment)),
                                                            zcg::CG_PROFILE_GLSLF, "scene.cg.px"_zl);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "zcg-bench";
  std::filesystem::create_directories(folder);
  // Each stream is a temporary that closes at the end of its statement, so both files are complete
  // on disk before the compile reads them.
  std::ofstream(folder / "scene.gl.vx") << kGlslVertex;
  std::ofstream(folder / "scene.gl.px") << kGlslFragment;
  const std::string vx = (folder / "scene.gl.vx").string(), px = (folder / "scene.gl.px").string();
  const bool glslBuilt = zCompileGlslVariant(glslVariant, zCStringView::FromSz(vx.c_str()), zCStringView::FromSz(px.c_str()));
  if (cgVariant.m_oCgPrograms.IsEmpty() || !cgVariant.m_oCgPrograms.m_auProgram[0] || !glslBuilt) {
    state.SkipWithError("a variant does not compile");
    return;
  }

  // The lights have their own set because they are applied once a frame, while the matrix is
  // applied per object. The GLSL set holds fLight next to its matrix, so that value is applied
  // again with each object.
  zCShaderParamSet cgParams, glslParams, lights;
  zCMatrix4ShaderParam* cgMatrix = cgParams.AddMatrix4Param(zMakeShaderParamName("modelViewProj"_zl));
  zCMatrix4ShaderParam* glslMatrix = glslParams.AddMatrix4Param(zMakeShaderParamName("modelViewProj"_zl));
  glslParams.AddFloatParam(zMakeShaderParamName("fLight"_zl))->Set(1.0f);
  const zCVec4 direction(0.0f, 0.0f, -1.0f, 0.0f), colour(1.0f, 0.9f, 0.8f, 1.0f);
  // The parameter has the shader's array size of 4 but only element 0 is given a value, which is
  // enough for a loop that runs once.
  lights.AddVec4ArrayParam(4, zMakeShaderParamName("lightsDirArray"_zl))->Set(&direction, 1);
  lights.AddVec4ArrayParam(4, zMakeShaderParamName("lightsColorArray"_zl))->Set(&colour, 1);
  zSRenderItem item;
  item.m_pMeshBuffer = &buffer;
  alignas(16) static unsigned char drawState[256] = {};

  // Objects are scaled to a quarter and laid out eight to a row, 0.25 apart. Object 0 is placed at
  // (-0.875, -0.875) and object 31 at (0.875, -0.125). The matrix goes to the shader as
  // modelViewProj directly, so these are clip-space positions.
  auto objectMatrix = [](int i) {
    zCMatrix4 m;
    const zFloat s = 0.25f;
    m.SetRow(0, zCVec3(s, 0.0f, 0.0f));
    m.SetRow(1, zCVec3(0.0f, s, 0.0f));
    m.SetRow(3, zCVec3(zFloat(i % 8) * 0.25f - 0.875f, zFloat(i / 8) * 0.25f - 0.875f, 0.0f));
    return m;
  };
  auto cgFrame = [&] {
    glClear(GL_COLOR_BUFFER_BIT);
    cg.BindShaderVariant(&cgVariant);
    cg.ApplyShaderParams(&cgVariant, &lights);
    for (int i = 0; i < kObjects; ++i) {
      cgMatrix->Set(objectMatrix(i));
      cg.ApplyShaderParams(&cgVariant, &cgParams);
      cg.DrawMeshBuffer(item, *reinterpret_cast<zSRenderObjectState*>(drawState));
    }
    cg.DisableStages(true);
    // glFinish waits until GL has completed the frame, so the time covers the drawing and not just
    // the submission of commands.
    glFinish();
  };
  auto glslFrame = [&] {
    glClear(GL_COLOR_BUFFER_BIT);
    glsl.BindShaderVariant(&glslVariant);
    for (int i = 0; i < kObjects; ++i) {
      glslMatrix->Set(objectMatrix(i));
      glsl.ApplyShaderParams(&glslVariant, &glslParams);
      glsl.DrawMeshBuffer(buffer, nullptr, nullptr, nullptr);
    }
    glsl.UnbindShader();
    glFinish();
  };
  // llvmpipe compiles a program at its first draw.
  for (int i = 0; i < 3; ++i) {
    cgFrame();
    glslFrame();
  }
  double cgTime = 0, glslTime = 0;
  for (auto _ : state) {
    cgTime += Seconds(cgFrame);
    glslTime += Seconds(glslFrame);
  }
  const double n = double(state.iterations());
  state.counters["cg_ms_per_frame"] = cgTime / n * 1e3;
  state.counters["glsl_ms_per_frame"] = glslTime / n * 1e3;
  state.counters["cg_over_glsl"] = cgTime / glslTime;

  // Each variant goes back to the module that built it, before that module releases its own
  // resources and while the window still exists.
  cg.ReleaseShaderVariant(&cgVariant);
  glsl.ReleaseShaderVariant(&glslVariant);
  cg.ReleaseMeshBuffer(&buffer);
  cg.ReleaseResources();
  glsl.ReleaseResources();
  engine.m_apModules.Clear();
  zIEngineWindow* pMain = engine.m_pMainWindow;
  engine.m_apWindows.Clear();
  engine.DestroyWindow(pMain);
  zGetTextureManager().DestroyAll();
  zGetMaterialManager().DestroyAll();
  // The error_code overload reports a failed removal without throwing. A folder left behind does
  // no harm to the next run, which accepts an existing folder and overwrites both files.
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_CgSceneAgainstGlsl)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
