// Cooked shader variants through the Cg module on a real window: a temporary data root with the
// archive "SH", cooked shaders switched on, and the shader preprocessor counted, since every read
// of a shader source goes through it.
#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "common/reflection/zObjectSerialization.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zCgRenderModule.h"
#include "engine/glrender/zGlStateCache.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zShader.h"
#include "engine/render/zShaderVariantCache.h"
#include "zTestGlWindow.h"
#include "zTestFolder.h"
#include "zTestRegistry.h"
#include "zTestResources.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Plays whole program runs against cooked shader variants and checks what passes from one run to
// the next. A test writes sources into the archive folder, loads the shader with Load, builds
// variants by key with GetVariant, and closes the run with EndRun, after which a new Load has just
// the files under "_Cooking/SH" to go by. SourceReads tells a variant built from its record from
// one built from source, so ResetSourceReads has to come right before the step being judged. The
// key ties the parts together: in decimal it names the record file, and its bits decide defines
// such as SH_LIGHTS.
constexpr int kCookedSize = 32;

// The shader files preprocessed since the last reset.
zUInt32 g_uSourceReadsBefore = 0;
// The counter runs on for the whole process, so a test sees the difference to its last reset;
// unsigned subtraction keeps that right even if the counter wraps.
int SourceReads() { return int(zGetPreprocessedShaderSourceCount() - g_uSourceReadsBefore); }
void ResetSourceReads() { g_uSourceReadsBefore = zGetPreprocessedShaderSourceCount(); }

void BuildCookedRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),     Z_META_ANNOUNCE(zCResourceRef),     Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zIShaderParam),      Z_META_ANNOUNCE(zCShaderParamSet),  Z_META_ANNOUNCE(zCShaderVariant),
      Z_META_ANNOUNCE(zCShader),           Z_META_ANNOUNCE(zCTexture),         Z_META_ANNOUNCE(zCMaterial),
      Z_META_ANNOUNCE(zCRenderTarget),     Z_META_ANNOUNCE(zCGfxView),         Z_META_ANNOUNCE(zIRenderModule),
      Z_META_ANNOUNCE(zCGlRenderModule),   Z_META_ANNOUNCE(zCCgRenderModule),  Z_META_ANNOUNCE(zCFloatShaderParam),
      Z_META_ANNOUNCE(zCIntShaderParam),   Z_META_ANNOUNCE(zCVec2ShaderParam), Z_META_ANNOUNCE(zCVec3ShaderParam),
      Z_META_ANNOUNCE(zCVec4ShaderParam),  Z_META_ANNOUNCE(zCMatrix4ShaderParam),
      Z_META_ANNOUNCE(zCTextureShaderParam), Z_META_ANNOUNCE(zCShaderVariantCache),
  };
  zBuildTestRegistry(kRows);
}

class zCNoCookedDesktop : public zIUIDesktop {
 public:
  // Handing the window back as the desktop gives the engine a non-null desktop without creating
  // one. RenderDesktop draws nothing, so it adds nothing to the pixels the tests read.
  void* CreateDesktop(zIEngineWindow* pWindow) override { return pWindow; }
  void RenderDesktop(void*, void*) override {}
};

// A screen-quad program pair whose colour depends on the light count: the preprocessor keeps one
// branch, so a record holds no "#if".
const char* const kQuadVertex =
    "void main_v(float4 position : POSITION, float4 uv : TEXCOORD0, out float4 oPos : POSITION,"
    " out float4 oUv : TEXCOORD0) { oPos = position; oUv = uv; }\n";
// The branches differ in blue, 0.25 without lights and 0.75 with them, and also swap u and v, so a
// frame shows which one was compiled.
const char* const kQuadFragment =
    "float4 main_f(float2 uv : TEXCOORD0) : COLOR\n{\n"
    "#if SH_LIGHTS == 0\n  return float4(uv, 0.25, 1);\n#else\n  return float4(uv.y, uv.x, 0.75, 1);\n#endif\n}\n";

// The light count starts at bit 21: one light adds 0x200000 to the default key. The count is
// widened before the shift, so a large one is not cut off at 32 bits.
zUInt64 CookedKey(zUInt32 lights) { return zSShaderVariantKey::kDefaultLow | (zUInt64(lights) << 21); }

// Rows come bottom first, as glReadPixels gives them: pixel (x, y) starts at byte (y * 32 + x) *
// 4. A row is 128 bytes, a multiple of GL's default pack alignment of 4, so there is no padding
// between rows.
std::vector<unsigned char> CookedPixels() {
  std::vector<unsigned char> rgba(size_t(kCookedSize * kCookedSize * 4));
  glReadPixels(0, 0, kCookedSize, kCookedSize, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  return rgba;
}

class zCookedShaders : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildCookedRegistry();
    zResetRenderSettings();
    Write("shaders/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    Write("shaders/_default_vx.cg.vx", kQuadVertex);
    // The archive has to exist before the scan below, but it holds no shader yet; Load enters each
    // source once the test has written it.
    Write("SH/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    zSetDataRoot(zCStringView::FromSz(m_root.Path().c_str()));
    zScanArchiveFolders(zEmptyViewA);
    // A failure here leaves SetUp at once and skips the test body, yet TearDown still runs, so it
    // has to cope with a window that did not open.
    ASSERT_TRUE(zTestOpenGlWindow(m_engine, m_module, &m_desktop, kCookedSize, kCookedSize));
    // The window's start read the settings file, which this root does not have.
    g_oRenderSettings.m_bEnableCookedShaders = 1;
    glViewport(0, 0, kCookedSize, kCookedSize);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The calls above changed GL directly, past the state cache, so the cache is reset after them
    // and not before.
    zResetGlStates(*zGetCurrentGlStateCache());
    // Comes last, so that sources preprocessed while the module started are not counted against
    // the test.
    ResetSourceReads();
  }
  void TearDown() override {
    // The shader and its variants go first, while the module and its GL context are still there to
    // release their programs.
    EndRun();
    m_module.DisableStages(true);
    zTestCloseRenderWindow(m_engine, m_module);
    zDestroyAllArchives();
    // Failures are told once per start: each test is a start of its own.
    zForgetUnresolvedResourceReports();
  }
  void Write(const std::string& relative, const std::string& bytes) {
    const std::string path = m_root / relative;
    // The root starts out without subfolders, so "SH/lit.cg.px" needs its "SH" made before the
    // file can be written.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    zTestFolder::Write(path, bytes);
  }
  // The shader as a run loads it: through its cooked copy.
  zCShader* Load(const char* stream) {
    // The archive was listed before the test wrote its sources.
    zCArchive* archive = zFindArchive("SH"_zl, false);
    // A second run in the same test finds the stream already listed and does not add it twice,
    // since EndRun leaves the archive alone.
    if (archive && !archive->FindListedStream(zCStringView::FromSz(stream)))
      archive->AddStream(Z(m_root / (std::string("SH/") + stream)), zCStringView::FromSz(stream));
    zGetResource(zCResourceRef("SH"_zl, zCStringView::FromSz(stream), zCShader::GetStaticMetaClass()), zGetShaderManager(), zRESOURCE_DEFAULT_FLAGS, m_hShader);
    // The pointer is good for as long as m_hShader holds the shader, that is until the next
    // EndRun. It can be null, which is why the tests assert on it.
    return zShaderOf(m_hShader);
  }
  // What a run leaves behind is only its files.
  void EndRun() {
    // The handle lets go before the managers are emptied, so nothing still refers to the shader
    // when it is destroyed. Pointers to shaders and variants taken earlier are dead after this
    // call and have to be fetched again.
    m_hShader.Release();
    zGetShaderManager().DestroyAll();
    zTestResourceManager<zCShaderVariant>().DestroyAll();
  }
  std::string Cooked(const std::string& name) const { return m_root / ("_Cooking/SH/" + name); }
  static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
  static zCString Z(const std::string& text) { return zCString(zCStringView::FromSz(text.c_str())); }

  // Members are destroyed in reverse order: the handle goes first, then the engine, the desktop
  // and the module, and the folder last. Keep the handle below the engine and the module.
  zTestFolder m_root;
  zCCgRenderModule m_module;
  zCNoCookedDesktop m_desktop;
  zGlEngine m_engine;
  zCResourceHandle m_hShader;
};

TEST_F(zCookedShaders, AFirstRunCooksTheVariantAndASecondBuildsItWithoutReadingTheSources) {
  Write("SH/lit.cg.px", kQuadFragment);
  zCShader* shader = Load("lit.cg.px");
  ASSERT_NE(shader, nullptr);
  EXPECT_TRUE(Exists(Cooked("lit.cg.px.Shader.gen")));
  // The marker carries no data; that it exists is all that counts.
  EXPECT_EQ(std::filesystem::file_size(Cooked("lit.cg.px.Shader.gen")), 0u);
  // Key 48 is 3 << 4: shadow quality 3 with all other bits clear, so no shadow and no lights.
  // Asking for it builds the variant and writes its record.
  ASSERT_FALSE(zShaderVariantOf(shader->GetVariant(48))->m_oCgPrograms.IsEmpty());
  const std::string file = Cooked("lit.cg.px~UID48.ShaderVariant.gen");
  ASSERT_TRUE(Exists(file));
  // At least two reads: the fragment source, and the default vertex source that stands in because
  // no "lit.cg.vx" was written.
  EXPECT_GE(SourceReads(), 2);

  zCShaderVariantCache record;
  ASSERT_TRUE(zReadShaderVariantCache(Z(file), record));
  EXPECT_EQ(record.m_uUid, 48u);
  // Just the end is compared, as the start of the path depends on where the temporary root lies.
  EXPECT_TRUE(record.m_sPxFileName.EndsWith("SH/lit.cg.px"_zl)) << record.m_sPxFileName.GetText();
  EXPECT_TRUE(record.m_sVxFileName.EndsWith("_default_vx.cg.vx"_zl)) << record.m_sVxFileName.GetText();
  EXPECT_STREQ(record.m_oShader.m_sArchive.GetText(), "SH");
  EXPECT_STREQ(record.m_oShader.m_sStream.GetText(), "lit.cg.px");
  const std::string px = record.m_sPxCode.GetText(), vx = record.m_sVxCode.GetText();
  // The record holds preprocessed text: SH_LIGHTS was already resolved to 0 for this key, so
  // neither the directive nor the other branch is left.
  EXPECT_EQ(px.find("#if"), std::string::npos) << px;
  EXPECT_NE(px.find("float4(uv, 0.25, 1)"), std::string::npos) << "the branch of no light";
  EXPECT_NE(vx.find("main_v"), std::string::npos);
  // The saved order, as later runs read it; the text form names what the binary file holds by
  // position.
  zCString text;
  ASSERT_TRUE(zSaveGraphToText(&record, text));
  const std::string bytes = text.GetText();
  size_t at = 0;
  for (const char* name : {"m_sPxCode", "m_sVxCode", "m_sVxFileName", "m_sPxFileName", "m_uUid", "m_sArchive", "m_sStream"}) {
    // Each search starts where the previous name was found, so a name that moved ahead of its
    // predecessor is not found and the test fails. This guards the member order that binary
    // records rely on.
    const size_t found = bytes.find(name, at);
    ASSERT_NE(found, std::string::npos) << name << " after byte " << at;
    at = found;
  }

  EndRun();
  // Taken before the second run, so that a rewrite of the record by that run would show at the
  // end.
  const auto written = std::filesystem::last_write_time(file);
  ResetSourceReads();
  shader = Load("lit.cg.px");
  ASSERT_NE(shader, nullptr);
  // FindVariant looks up without building, so a result here can come only from the load having
  // read the record. GetVariant would have built a missing one and hidden the difference.
  ASSERT_NE(shader->FindVariant(48), nullptr) << "entered by the load";
  zCShaderVariant* variant = zShaderVariantOf(shader->GetVariant(48));
  EXPECT_FALSE(variant->m_oCgPrograms.IsEmpty());
  EXPECT_EQ(variant->m_pShader, shader);
  EXPECT_EQ(variant->m_oKey.GetBits(), 48u);
  EXPECT_EQ(SourceReads(), 0) << "no source was read";
  // A second request gives back the same object instead of building another.
  EXPECT_EQ(zShaderVariantOf(shader->GetVariant(48)), variant);
  EXPECT_EQ(SourceReads(), 0);
  EXPECT_EQ(std::filesystem::last_write_time(file), written) << "the record stays as it was";
}

TEST_F(zCookedShaders, TheLargestKeyIsNamedInTwentyDigitsAndAnOutdatedRecordIsWrittenAgain) {
  Write("SH/lit.cg.px", "float4 main_f() : COLOR { return float4(1, 1, 1, 1); }\n");
  const zUInt64 largest = ~zUInt64(0);
  zCShader* shader = Load("lit.cg.px");
  ASSERT_NE(shader, nullptr);
  // All 64 bits set is 18446744073709551615. Formatted as a signed number it would be -1, and the
  // file name checked below would not exist.
  shader->GetVariant(largest);
  shader->GetVariant(48);
  const std::string big = Cooked("lit.cg.px~UID18446744073709551615.ShaderVariant.gen");
  const std::string small = Cooked("lit.cg.px~UID48.ShaderVariant.gen");
  ASSERT_TRUE(Exists(big));
  ASSERT_TRUE(Exists(small));

  // The source is now newer than the record of 48.
  const auto old = std::filesystem::last_write_time(m_root / "SH/lit.cg.px") - std::chrono::hours(1);
  // The record is set back to an hour before the source. So wide a gap does not depend on how
  // finely the file system keeps time, and the record of the largest key keeps its own, newer
  // time.
  std::filesystem::last_write_time(small, old);
  EndRun();
  ResetSourceReads();
  shader = Load("lit.cg.px");
  ASSERT_NE(shader, nullptr);
  ASSERT_NE(shader->FindVariant(largest), nullptr) << "read back under its key";
  // Bits 4 to 6 hold the shadow quality, which a build may lower when the fragment does not
  // compile, so they are left out of the comparison. The lookup above still goes by the full key.
  EXPECT_EQ(zShaderVariantOf(shader->FindVariant(largest)->m_hVariant)->m_oKey.GetBits() & ~zUInt64(0x70),
            largest & ~zUInt64(0x70));
  EXPECT_EQ(shader->FindVariant(48), nullptr) << "an outdated record is not taken";
  // Has to be checked before the next GetVariant, which compiles key 48 from source and raises the
  // count.
  EXPECT_EQ(SourceReads(), 0);
  ASSERT_FALSE(zShaderVariantOf(shader->GetVariant(48))->m_oCgPrograms.IsEmpty());
  EXPECT_GT(SourceReads(), 0) << "built from source";
  EXPECT_GT(std::filesystem::last_write_time(small), old) << "and written again";
}

TEST_F(zCookedShaders, FilesWithoutAKeyOfTheirOwnAndUnreadableRecordsAreSkipped) {
  Write("SH/lit.cg.px", kQuadFragment);
  ASSERT_NE(Load("lit.cg.px"), nullptr);
  zShaderOf(m_hShader)->GetVariant(48);
  EndRun();
  const std::string own = Cooked("lit.cg.px~UID48.ShaderVariant.gen");
  const std::string record = zTestFolder::Read(own);
  ASSERT_FALSE(record.empty());
  // With its own record gone, key 48 can come only from one of the odd names below. A lenient
  // number parser would take "48abc" or "+48" for 48, and the last tag has 21 digits, more than 64
  // bits can hold.
  std::filesystem::remove(own);
  // A valid record under names that hold no key of this shader, or that belong to another one.
  for (const char* tag : {"~UID-5", "~UIDabc", "~UID48abc", "~UID", "~UID+48", "~UID184467440737095516150"})
    zTestFolder::Write(Cooked(std::string("lit.cg.px") + tag + ".ShaderVariant.gen"), record);
  // This name begins with the shader's whole name but goes on with another letter, so comparing
  // the beginning alone would take it for a record of "lit.cg.px".
  zTestFolder::Write(Cooked("lit.cg.pxx~UID48.ShaderVariant.gen"), record);
  // Keys 52 and 53 have proper names, so these two files get as far as being read: one is cut off
  // halfway, the other has the right length but no valid content.
  zTestFolder::Write(Cooked("lit.cg.px~UID52.ShaderVariant.gen"), record.substr(0, record.size() / 2));
  zTestFolder::Write(Cooked("lit.cg.px~UID53.ShaderVariant.gen"), std::string(record.size(), 'x'));
  // The marker is there, so loading builds nothing.
  zTestFolder::Write(Cooked("lit.cg.px.Shader.gen"), "");

  ResetSourceReads();
  testing::internal::CaptureStderr();
  zCShader* shader = Load("lit.cg.px");
  const std::string told = testing::internal::GetCapturedStderr();
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->m_aVariants.GetCount(), 0u) << told;
  for (const char* name : {"lit.cg.px~UID52.ShaderVariant.gen", "lit.cg.px~UID53.ShaderVariant.gen"}) {
    size_t lines = 0;
    // Steps on by one character after each hit to count the mentions; each bad record is to be
    // named exactly once.
    for (size_t at = told.find(name); at != std::string::npos; at = told.find(name, at + 1)) ++lines;
    EXPECT_EQ(lines, 1u) << name << " in:\n" << told;
  }
  EXPECT_EQ(SourceReads(), 0);
  // The skipped files do no lasting harm: the key is still missing, so it is built from source as
  // on a first run.
  zCShaderVariant* variant = zShaderVariantOf(shader->GetVariant(48));
  EXPECT_FALSE(variant->m_oCgPrograms.IsEmpty()) << "the default variant compiles from source";
  EXPECT_GT(SourceReads(), 0);
  EXPECT_EQ(variant->m_oKey.GetBits(), 48u);
}

TEST_F(zCookedShaders, AFailingFragmentWithAShadowIsRetriedFromItsRecordDownToQualityZero) {
  // This source compiles and serves just to give the test a shader to pass in. The failing code is
  // in the record made below, so an error can come only from there.
  Write("SH/shadow.cg.px", "float4 main_f() : COLOR { return float4(1, 1, 1, 1); }\n");
  zCShaderVariantCache record;
  record.m_sVxCode = zCString(zCStringView::FromSz(kQuadVertex));
  // Left for the compiler's own preprocessor, which sees the key's defines.
  record.m_sPxCode = "float4 main_f() : COLOR\n{\n#if SH_SHADOW0 == 0\n  return no_shadow_here;\n#endif\n"
                     "#if SH_SHADOWQUALITY > 0\n  return too_good;\n#endif\n"
                     "  return float4(1, 1, 1, 1);\n}\n"_zl;
  record.m_sVxFileName = "shadow.cg.vx"_zl;
  record.m_sPxFileName = "shadow.cg.px"_zl;
  // The record lies outside "_Cooking", where loading the shader does not look for it; the test
  // hands its path to the module itself.
  const std::string path = m_root / "shadow.ShaderVariant.gen";
  const auto failures = [](const std::string& told) {
    size_t n = 0;
    for (size_t at = told.find("does not compile"); at != std::string::npos; at = told.find("does not compile", at + 1))
      ++n;
    return n;
  };
  ASSERT_NE(Load("shadow.cg.px"), nullptr);
  zCShader* shader = zShaderOf(m_hShader);

  // The quality bits are cleared and set to 3, and bit 0 turns the first shadow on. That drops the
  // "no_shadow_here" line, while "too_good" stays an error until the quality has come down to 0.
  record.m_uUid = (CookedKey(1) & ~zUInt64(0x70)) | 0x1 | (3u << 4);
  ASSERT_TRUE(zWriteShaderVariantCache(record, Z(path)));
  zCShaderVariant shadowed;
  testing::internal::CaptureStderr();
  EXPECT_TRUE(m_module.LoadCookedShaderVariant(&shadowed, Z(path), shader));
  std::string told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(failures(told), 1u) << "tried at 3, 2 and 1 with the same error, told once:\n" << told;
  EXPECT_EQ(told.find("main_v"), std::string::npos) << "the vertex program is kept:\n" << told;
  EXPECT_EQ(shadowed.m_oKey.GetShadowQuality(), 0u);
  EXPECT_FALSE(shadowed.m_oCgPrograms.IsEmpty());
  EXPECT_EQ(shadowed.m_pShader, shader);
  // This variant is a local that no manager owns, so its programs are released by hand while the
  // context is still alive.
  m_module.ReleaseShaderVariant(&shadowed);

  // With bit 0 clear there is no shadow whose quality could be lowered, so the first failure is
  // final and the load returns false.
  record.m_uUid = CookedKey(1);  // quality 3, no shadow
  ASSERT_TRUE(zWriteShaderVariantCache(record, Z(path)));
  // As at another start: the same error was told above.
  zForgetUnresolvedResourceReports();
  zCShaderVariant plain;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(m_module.LoadCookedShaderVariant(&plain, Z(path), nullptr));
  told = testing::internal::GetCapturedStderr();
  EXPECT_EQ(failures(told), 1u) << told;
  EXPECT_TRUE(plain.m_oCgPrograms.IsEmpty()) << "the vertex program went too";

  zCShaderVariant unreadable;
  // The same variant is used for a file with bad content and for a missing one; both loads have to
  // return false and leave it without programs.
  zTestFolder::Write(path, "not a record");
  EXPECT_FALSE(m_module.LoadCookedShaderVariant(&unreadable, Z(path), shader));
  EXPECT_FALSE(m_module.LoadCookedShaderVariant(&unreadable, Z(m_root / "missing.gen"), shader));
  EXPECT_TRUE(unreadable.m_oCgPrograms.IsEmpty());
}

TEST_F(zCookedShaders, SwitchedOffNothingUnderCookingIsReadOrWritten) {
  // SetUp has switched cooking on, so it is switched off here, before the first Load could write
  // anything.
  g_oRenderSettings.m_bEnableCookedShaders = 0;
  Write("SH/lit.cg.px", kQuadFragment);
  zCShader* shader = Load("lit.cg.px");
  ASSERT_NE(shader, nullptr);
  EXPECT_FALSE(shader->UsesCookedCopy());
  // Asked directly, past the check in UsesCookedCopy, the load has to refuse as well.
  EXPECT_FALSE(shader->LoadCookedCopy(shader->GetStream(), Z(Cooked("lit.cg.px.Shader.gen"))));
  EXPECT_FALSE(zShaderVariantOf(shader->GetVariant(48))->m_oCgPrograms.IsEmpty());
  EXPECT_FALSE(Exists(m_root / "_Cooking"));
}

TEST_F(zCookedShaders, AVariantBuiltFromItsRecordDrawsTheSamePixelsAsFromSource) {
  Write("SH/lit.cg.px", kQuadFragment);
  std::vector<std::vector<unsigned char>> frames;
  for (int run = 0; run < 2; ++run) {
    ResetSourceReads();
    zCShader* shader = Load("lit.cg.px");
    ASSERT_NE(shader, nullptr);
    zCShaderVariant* variant = zShaderVariantOf(shader->GetVariant(CookedKey(1)));
    ASSERT_FALSE(variant->m_oCgPrograms.IsEmpty());
    // One comparison covers both runs: run 0 has to read sources and run 1 must not.
    EXPECT_EQ(SourceReads() == 0, run == 1) << run;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    m_module.BindShaderVariant(variant);
    m_module.DrawScreenQuad();
    frames.push_back(CookedPixels());
    m_module.DisableStages(true);
    // Emptying the managers makes run 1 go back to the files instead of reusing the variant still
    // in memory.
    EndRun();
  }
  EXPECT_EQ(frames[0], frames[1]);
  // Byte 2 of pixel (8, 16) is its blue: 0.75 * 255 = 191.25, stored as 191. The branch without
  // lights would give about 64.
  EXPECT_EQ(frames[0][size_t((16 * kCookedSize + 8) * 4 + 2)], 191) << "the branch of one light";
}

// One omni light over a plane at z = 0 facing +z: ambient 0.1 plus the light's colour times the
// cosine towards it. The plane's point comes from the quad's texture coordinates.
const char* const kOmniFragment =
    "uniform float4 lightsPosArray[4];\nuniform float4 lightsColorArray[4];\n"
    "float4 main_f(float2 uv : TEXCOORD0) : COLOR\n{\n"
    "  float3 p = float3(uv * 2 - 1, 0);\n"
    "  float3 c = float3(0.1, 0.1, 0.1);\n"
    "#if SH_LIGHTS > 0\n"
    "  for (int i = 0; i < SH_LIGHTS; i++)\n"
    "    c += lightsColorArray[i].rgb * saturate(dot(float3(0, 0, 1), normalize(lightsPosArray[i].xyz - p)));\n"
    "#endif\n"
    "  return float4(c, 1);\n}\n";

// The formula above at the centre of pixel (x, y), in 0..255.
double OmniExpected(int x, int y, bool lit) {
  // Pixel centres lie half a pixel in, so x = 16 gives 16.5 / 32 * 2 - 1 = 0.03125. Only the
  // squares are used, so it does not matter whether the picture is upside down.
  const double px = (x + 0.5) / kCookedSize * 2 - 1, py = (y + 0.5) / kCookedSize * 2 - 1;
  // The light stands at (0, 0, 1) and the normal is +z, so the cosine is the light's height, 1,
  // over its distance. Moving the light in the test means changing this too.
  const double cosine = 1.0 / std::sqrt(px * px + py * py + 1.0);
  return (0.1 + (lit ? 0.5 * cosine : 0.0)) * 255.0;
}

TEST_F(zCookedShaders, OneWhiteOmniLightBrightensTheLitPointAsTheFormulaSays) {
  Write("SH/omni.cg.px", kOmniFragment);
  // The first run cooks both variants; the second draws with them from their records.
  for (int run = 0; run < 2; ++run) {
    zCShader* shader = Load("omni.cg.px");
    ASSERT_NE(shader, nullptr);
    shader->GetVariant(CookedKey(0));
    shader->GetVariant(CookedKey(1));
    // Only the first run is ended; the second stays loaded, and the drawing below uses its shader.
    if (run == 0) EndRun();
  }
  zCShader* shader = zShaderOf(m_hShader);
  ASSERT_NE(shader->FindVariant(CookedKey(1)), nullptr) << "from its record";
  zCShaderParamSet perDraw;
  const zCVec4 position(0.0f, 0.0f, 1.0f, 1.0f), white(0.5f, 0.5f, 0.5f, 1.0f);
  // The size 4 matches the array declared in the fragment, but just one element is set: with
  // SH_LIGHTS at 1 the loop reads index 0 alone.
  perDraw.AddVec4ArrayParam(4, zMakeShaderParamName("lightsPosArray"_zl))->Set(&position, 1);
  perDraw.AddVec4ArrayParam(4, zMakeShaderParamName("lightsColorArray"_zl))->Set(&white, 1);
  // The middle, the left side and a spot near a corner. With the light on, the formula gives about
  // 153, 129 and 111, so a light that ignored distance would fail.
  const int points[][2] = {{16, 16}, {4, 16}, {28, 3}};
  std::vector<unsigned char> frames[2];
  for (zUInt32 lights = 0; lights < 2; ++lights) {
    zCShaderVariant* variant = zShaderVariantOf(shader->GetVariant(CookedKey(lights)));
    ASSERT_FALSE(variant->m_oCgPrograms.IsEmpty()) << lights;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    m_module.BindShaderVariant(variant);
    // Applied after the bind, to the variant about to draw. The variant without lights gets the
    // same set, though its code reads neither array.
    m_module.ApplyShaderParams(variant, &perDraw);
    m_module.DrawScreenQuad();
    frames[lights] = CookedPixels();
    m_module.DisableStages(true);
    for (const auto& p : points) {
      // Light and ambient are both grey, so red stands for all three channels.
      const int got = frames[lights][size_t((p[1] * kCookedSize + p[0]) * 4)];
      EXPECT_NEAR(got, OmniExpected(p[0], p[1], lights == 1), 3.0) << lights << " lights at " << p[0] << "," << p[1];
    }
  }
  const size_t centre = size_t((16 * kCookedSize + 16) * 4);
  // By the formula about 153 against 25.5, a gap near 127; 100 leaves room for rounding.
  EXPECT_GT(int(frames[1][centre]) - int(frames[0][centre]), 100) << "the light shows";
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(zCookedShaders, AVariantOpenedByItsPathIsBuiltFromTheRecordWithTheDefaultShader) {
  Write("SH/lit.cg.px", kQuadFragment);
  ASSERT_NE(Load("lit.cg.px"), nullptr);
  zShaderOf(m_hShader)->GetVariant(CookedKey(1));
  EndRun();
  const std::string record = zTestFolder::Read(Cooked("lit.cg.px~UID" + std::to_string(CookedKey(1)) + ".ShaderVariant.gen"));
  ASSERT_FALSE(record.empty());
  // The new name carries no "~UID" part, so the key checked below can come only from inside the
  // record.
  Write("SH/one.ShaderVariant.gen", record);
  Write("SH/broken.ShaderVariant.gen", record.substr(0, 20));
  zCArchive* archive = zFindArchive("SH"_zl, false);
  ASSERT_NE(archive, nullptr);
  for (const char* name : {"one.ShaderVariant.gen", "broken.ShaderVariant.gen"})
    archive->AddStream(Z(m_root / (std::string("SH/") + name)), zCStringView::FromSz(name));

  zCResourceHandle handle;
  zGetResource(zCResourceRef("SH"_zl, "one.ShaderVariant.gen"_zl, zCShaderVariant::GetStaticMetaClass()),
               zTestResourceManager<zCShaderVariant>(), zRESOURCE_FOLLOW_FILE, handle);
  zCShaderVariant* variant = zShaderVariantOf(handle);
  ASSERT_NE(variant, nullptr);
  EXPECT_FALSE(variant->HoldsDefaultContent());
  EXPECT_FALSE(variant->m_oCgPrograms.IsEmpty());
  EXPECT_EQ(variant->m_oKey.GetBits(), CookedKey(1));
  // The record names "SH/lit.cg.px" as its shader, but a variant opened by path is attached to the
  // manager's default shader instead.
  EXPECT_EQ(variant->m_pShader, zGetShaderManager().GetDefaultResource());

  zCResourceHandle broken;
  zGetResource(zCResourceRef("SH"_zl, "broken.ShaderVariant.gen"_zl, zCShaderVariant::GetStaticMetaClass()),
               zTestResourceManager<zCShaderVariant>(), zRESOURCE_FOLLOW_FILE, broken);
  // A broken record still yields a variant object, so callers have to look at its programs and not
  // just at the pointer.
  ASSERT_NE(zShaderVariantOf(broken), nullptr);
  EXPECT_TRUE(zShaderVariantOf(broken)->m_oCgPrograms.IsEmpty());
  handle.Release();
  broken.Release();
}

}  // namespace
