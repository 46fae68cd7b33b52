// One frame of 100 mesh buffers of 100 triangles each, drawn at 640 x 360 through the GL module's
// BeginObject, DrawItem and EndObject with a GLSL variant, against the same buffers drawn with raw GL
// calls: one glUseProgram for the frame, the same uniforms at locations looked up beforehand, the
// same attribute streams. Both ways run 3 warm-up frames first and then take turns in every
// iteration; "module_over_raw_gl" is the ratio of their frame rates, raw GL's over the module's,
// so that below 1 the module is the faster one, as every other summary ratio reads.

#include "common/files/zArchive.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGlDeviceObjects.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderItem.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zShader.h"
#include "engine/render/zTexture.h"
#include "zBenchGlModule.h"
#include "zBenchRawGl.h"
#include "zBenchRegistry.h"
#include "zBenchTime.h"
#include "zTestResources.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using zbench::Seconds;

// The placement further down lays objects ten to a row, so 100 gives ten full rows. With more, the
// rows run off the screen: object 110 would start at y = -0.9 + 11 * 0.18 = 1.08, past the top
// edge at 1.0, and cost less to draw.
constexpr int kObjects = 100;
constexpr int kWarmUpFrames = 3;

void BuildObjectRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),  Z_META_ANNOUNCE(zCResourceRef),    Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),       Z_META_ANNOUNCE(zCMaterial),       Z_META_ANNOUNCE(zCRenderTarget),
      Z_META_ANNOUNCE(zCGfxView),       Z_META_ANNOUNCE(zIRenderModule),   Z_META_ANNOUNCE(zCGlRenderModule),
      Z_META_ANNOUNCE(zCMeshBuffer),    Z_META_ANNOUNCE(zIShaderParam),    Z_META_ANNOUNCE(zCFloatShaderParam),
      Z_META_ANNOUNCE(zCShaderParamSet), Z_META_ANNOUNCE(zCShaderVariant), Z_META_ANNOUNCE(zCShader),
      Z_META_ANNOUNCE(zCTriBool),
  };
  // Google Benchmark may call a benchmark function several times while it settles the iteration
  // count, so this can run repeatedly in one process; the attribute is added only on a call where
  // BuildRegistry answers true.
  if (zbench::BuildRegistry(kRows)) zAddResourceManagerAttribute(zGetShaderManager());
}

// Writes a small shader archive to a temporary folder, draws the scene through the module, then
// borrows the program from the material's first shader variant for the raw GL frames. Both ways
// thus run the same shaders on the same buffers, and the difference left is the work on the CPU
// side around the draws.
void BM_ObjectsThroughTheModule(benchmark::State& state) {
  BuildObjectRegistry();
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "zglobject-bench";
  std::filesystem::create_directories(root / "SH");
  // Each of these streams is a temporary that closes at the end of its statement, so all three
  // files are complete on disk before the folders are scanned.
  std::ofstream(root / "SH" / "Archive.ini") << "[Updates]\nLoadOnDemand=0\n";
  std::ofstream(root / "SH" / "o.gl.vx") << "#version 120\nattribute vec3 vPosition;\nattribute vec3 vNormal;\n"
                                            "uniform mat4 world;\nuniform mat4 modelViewProj;\nvarying vec3 v3Normal;\n"
                                            "void main() {\n  v3Normal = (world * vec4(vNormal, 0.0)).xyz;\n"
                                            "  gl_Position = modelViewProj * vec4(vPosition, 1.0);\n}\n";
  std::ofstream(root / "SH" / "o.gl.px") << "#version 120\nuniform float fLevel;\nvarying vec3 v3Normal;\n"
                                            "void main() { gl_FragColor = vec4(fLevel, abs(v3Normal.z), 0.5, 1.0); }\n";
  const std::string rootText = root.string() + "/";
  zSetDataRoot(zCStringView::FromSz(rootText.c_str()));
  zScanArchiveFolders(zEmptyViewA);

  zbench::GlModuleWindow window(640, 360);
  if (!window.IsOpen(state)) return;
  zCGlRenderModule& module = window.m_module;

  zCResourceHandle hMaterial;
  zCMaterial* material = zbench::GlModuleWindow::NewMaterial(hMaterial);
  material->SetShaderRef(zCResourceRef("SH"_zl, "o.gl.px"_zl, zCShader::GetStaticMetaClass()));
  material->m_oShaderParamOverrides.AddFloatParam(zMakeShaderParamName("fLevel"_zl))->Set(0.75f);

  // The items keep plain pointers to the buffers. Holding each buffer by unique_ptr keeps its
  // address fixed while the vector grows.
  std::vector<std::unique_ptr<zCMeshBuffer>> buffers;
  std::vector<zSRenderItem> items(kObjects);
  for (int i = 0; i < kObjects; ++i) {
    buffers.push_back(std::make_unique<zCMeshBuffer>());
    zbench::MakeGridBuffer(*buffers.back(), 10, 5, 0.1f, 0.1f);  // 100 triangles
    module.CreateMeshBuffer(buffers.back().get());
    items[i].m_pMeshBuffer = buffers.back().get();
    items[i].m_pMaterial = material;
    // Row 3 holds the translation. Object 37 is column 7, row 3, and lands at x = -0.9 + 7 * 0.18
    // = 0.36, y = -0.9 + 3 * 0.18 = -0.36. The view's matrices are identity, so these are already
    // clip coordinates.
    items[i].m_mWorld.SetRow(3, zCVec3(-0.9f + (i % 10) * 0.18f, -0.9f + (i / 10) * 0.18f, 0.0f));
  }
  zCGfxView view;
  view.m_oDrawContext.SetMatrices(zCMatrix4::Identity, zCMatrix4::Identity);
  glViewport(0, 0, 640, 360);

  const auto moduleFrame = [&] {
    glClear(GL_COLOR_BUFFER_BIT);
    for (const zSRenderItem& item : items) {
      // One state object links the three calls of an item; a new one for each item carries nothing
      // over from the item before.
      zSRenderObjectState objectState;
      module.BeginObject(material, item, &view, objectState);
      module.DrawItem(item, &view, objectState);
      module.EndObject(material, item, objectState);
    }
    // Waits until the GL has finished drawing, so the time taken covers the whole frame and no
    // leftover work is charged to the other way's turn.
    glFinish();
  };
  for (int i = 0; i < kWarmUpFrames; ++i) moduleFrame();

  // The raw way uses the program the module linked for the same key.
  const zCShader::zSVariantEntry& entry = zShaderOf(material->m_oShader.GetHandle())->m_aVariants[0];
  const zCShaderVariant* variant = zShaderVariantOf(entry.m_hVariant);
  // A frame that drew nothing would measure nothing.
  unsigned char pixel[4] = {};
  // Pixel (40, 25) has its centre at about (-0.873, -0.858), just up and right of the first
  // object's origin at (-0.9, -0.9). The test below reads blue because the pixel shader writes a
  // constant 0.5 there, whatever the level or the normal.
  glReadPixels(40, 25, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);  // inside the first object
  if (!variant || !variant->m_pGlProgram || !variant->m_pGlProgram->m_uProgram || pixel[2] == 0) {
    state.SkipWithError("the objects were not drawn through a GLSL program");
    return;
  }
  const GLuint program = GLuint(variant->m_pGlProgram->m_uProgram);
  const GLint world = glGetUniformLocation(program, "world");
  const GLint modelViewProj = glGetUniformLocation(program, "modelViewProj");
  const GLint level = glGetUniformLocation(program, "fLevel");
  const GLint position = glGetAttribLocation(program, "vPosition");
  const GLint normal = glGetAttribLocation(program, "vNormal");
  const auto rawFrame = [&] {
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    // A uniform keeps its value in the program between draws, so the level is set once a frame and
    // only the two matrices change with each object.
    glUniform1f(level, 0.75f);
    for (const zSRenderItem& item : items) {
      zCMatrix4 mvp;
      zCMatrix4::MultiplyFull(item.m_mWorld, view.m_oDrawContext.m_mViewProjection, mvp);
      glUniformMatrix4fv(world, 1, GL_FALSE, item.m_mWorld.value);
      glUniformMatrix4fv(modelViewProj, 1, GL_FALSE, mvp.value);
      zbench::DrawMeshBufferRaw(*item.m_pMeshBuffer,
                                {{position, zGL_STREAM_POSITIONS, 3}, {normal, zGL_STREAM_NORMALS, 3}});
    }
    // The module draws next in the same context, so the arrays, buffers and program are put back
    // to none here.
    glDisableVertexAttribArray(GLuint(position));
    glDisableVertexAttribArray(GLuint(normal));
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glUseProgram(0);
    glFinish();
  };
  for (int i = 0; i < kWarmUpFrames; ++i) rawFrame();

  double throughModule = 0, raw = 0;
  // Taking turns spreads a change in machine load over both sums. The time Google Benchmark itself
  // reports covers the two frames together; only the counters tell them apart.
  for (auto _ : state) {
    throughModule += Seconds(moduleFrame);
    raw += Seconds(rawFrame);
  }
  const double frames = double(state.iterations());
  state.counters["module_fps"] = frames / throughModule;
  state.counters["raw_gl_fps"] = frames / raw;
  // The frame count cancels out, leaving module time over raw time: 100 frames in 2 s against 1 s
  // give 50 and 100 frames per second, and a ratio of 2.
  state.counters["module_over_raw_gl"] = (frames / raw) / (frames / throughModule);

  // The buffers are released while the window is still open, and the material's handle is let go
  // before the shaders and variants are destroyed.
  for (std::unique_ptr<zCMeshBuffer>& buffer : buffers) module.ReleaseMeshBuffer(buffer.get());
  hMaterial.Release();
  zGetShaderManager().DestroyAll();
  zTestResourceManager<zCShaderVariant>().DestroyAll();
  zDestroyAllArchives();
  std::error_code ec;
  // With an error code passed in, a failed removal doesn't throw; the leftover folder is simply
  // ignored.
  std::filesystem::remove_all(root, ec);
}
BENCHMARK(BM_ObjectsThroughTheModule)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
