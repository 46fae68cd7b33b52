// The model importer: its patterns, the dispatch by class id, the settings files, the scene load
// and what a bad source leaves behind.
#include "editor/zFbxImporter.h"

#include "common/core/zLogCapture.h"
#include "common/files/zArchive.h"
#include "common/files/zMiniIni.h"
#include "common/files/zResource.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaClassLister.h"
#include "engine/render/zNullRenderModule.h"
#include "engine/render/zTexture.h"
#include "engine/scene/zCollisionMesh.h"
#include "engine/scene3d/zAnimation.h"
#include "engine/scene3d/zGeometry.h"
#include "zTestFolder.h"
#include "zTestModels.h"
#include "zTestRegistry.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

// A resource that answers any class id.
class zCSpyResource : public zIResource {
 public:
  // Holds the id the test wants to present. The dispatch test passes Import a null class, so this
  // id is the one thing left that can steer the choice of path.
  explicit zCSpyResource(zUInt32 uClassId) : m_uClassId(uClassId) {}
  zUInt32 GetClassId() const override { return m_uClassId; }
  bool LoadFromSource() override { return false; }
  zUInt32 m_uClassId;
};

// An importer whose paths record which one ran, then run as they would.
class zCSpyImporter : public zCFbxImporter {
 public:
  // Paths in the order they were entered. The list is not cleared between imports, so a test that
  // counts entries needs a fresh importer for each import.
  std::vector<zEImportPath> m_aPaths;

 protected:
  // The path is recorded before the real import runs, here and in the three overrides below, so it
  // shows in the list even when that import fails.
  bool ImportGeometry(const zCResourceRef& ref, zIResource* target) override {
    return Record(zEImportPath::Geometry) && zCFbxImporter::ImportGeometry(ref, target);
  }
  bool ImportCollisionMesh(const zCResourceRef& ref, zIResource* target) override {
    return Record(zEImportPath::CollisionMesh) && zCFbxImporter::ImportCollisionMesh(ref, target);
  }
  bool ImportAnimationSource(const zCResourceRef& ref, zIResource* target) override {
    return Record(zEImportPath::Animation) && zCFbxImporter::ImportAnimationSource(ref, target);
  }
  bool ImportAnimSet(const zCResourceRef& ref, zIResource* target) override {
    return Record(zEImportPath::AnimSet) && zCFbxImporter::ImportAnimSet(ref, target);
  }

 private:
  // Returns true so that the && in the callers goes on to the base class, whose result then
  // becomes the override's own.
  bool Record(zEImportPath path) {
    m_aPaths.push_back(path);
    return true;
  }
};

// A data root in a fresh folder, with an archive folder "Ships"; reset after the test.
class zFbxImporterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(m_dir / "Ships");
    zSetDataRoot(zCString(m_dir.Path().c_str()));
    // Noted before the test body runs, so that a test can show that a load, good or failed, leaves
    // the process in the folder it started in.
    m_cwd = std::filesystem::current_path();
  }
  void TearDown() override {
    // A test's memory back-end is a local of its body and is gone by now. The pointer to it has to
    // be cleared before another test loads a scene.
    zmodel::SetBackend(nullptr);
    zTestResetResources();
  }
  std::string Ships(const std::string& name) const { return m_dir / ("Ships/" + name); }
  static zCResourceRef Ref(const char* stream) { return zCResourceRef("Ships"_zl, zCStringView::FromSz(stream), nullptr); }

  zTestFolder m_dir;
  std::filesystem::path m_cwd;
};

// Both strings start as "keep", which shows that a class without patterns, or a null class, leaves
// its outputs untouched. Animations and animation sets share one list, geometries and collision
// meshes the other. Accepts says yes in all six cases although .ply stands in neither list, so the
// patterns do not limit what the importer may be offered.
TEST_F(zFbxImporterTest, PatternsNameTheSourcesOfTheFourClassesAndLeaveOthersAlone) {
  struct Case {
    zCMetaClass* meta;
    const char* expected;
  };
  const Case cases[] = {
      {zCAnimation::GetStaticMetaClass(), "*.fbx;*.afbx;*.3ds;*.zanm"},
      {zCAnimSet::GetStaticMetaClass(), "*.fbx;*.afbx;*.3ds;*.zanm"},
      {zCGeometry::GetStaticMetaClass(), "*.dae;*.fbx;*.obj;*.3ds;*.dxf;*.zgeo"},
      {zCCollisionMesh::GetStaticMetaClass(), "*.dae;*.fbx;*.obj;*.3ds;*.dxf;*.zgeo"},
      {zCTexture::GetStaticMetaClass(), "keep"},
      {nullptr, "keep"},
  };
  zCFbxImporter importer;
  for (const Case& c : cases) {
    zCString patterns("keep"_zl), filters("keep"_zl);
    importer.GetFilePatterns(c.meta, patterns);
    importer.GetFileFilters(c.meta, filters);
    EXPECT_STREQ(patterns.GetText(), c.expected);
    EXPECT_STREQ(filters.GetText(), c.expected);
    EXPECT_TRUE(importer.Accepts(Ref("x.ply"), c.meta));
  }
}

// Eighteen imports run, three streams by six ids, and the path must follow the id alone. Only
// a.FBX exists on disk. The other two names lack a proper ending: one is the bare word without a
// dot, the other runs on to fbx2.
TEST_F(zFbxImporterTest, TheResourcesClassIdChoosesThePathWhateverTheStreamsEnding) {
  ASSERT_TRUE(zWriteTestFbx(*zMakeTestScene({{"Hull", zTestTriangle()}}), Ships("a.FBX")));
  using P = zCFbxImporter::zEImportPath;
  struct Case {
    zUInt32 classId;
    P path;
  };
  // Several ids can share a path: two lead to the animation set, and 0x1 ends in the geometry path
  // just as 0x16b8 does.
  const Case cases[] = {{0x30986c, P::AnimSet},       {0x2d204ac, P::AnimSet}, {0x30986b, P::CollisionMesh},
                        {0x159d, P::Animation},       {0x16b8, P::Geometry},   {0x1, P::Geometry}};
  zCLogCapture log;  // the two names that are no model file are told of, once per import
  for (const char* stream : {"a.FBX", "fbx", "model.fbx2"}) {
    for (const Case& c : cases) {
      zCSpyImporter importer;
      zCSpyResource resource(c.classId);
      // The result is left unread, since two of the streams have no file behind them and only the
      // path taken matters here.
      importer.Import(Ref(stream), nullptr, &resource);
      // Exactly one entry means that a path that fails is not followed by a try through another
      // one. The assertion also guards the [0] on the next line.
      ASSERT_EQ(importer.m_aPaths.size(), 1u) << stream;
      EXPECT_EQ(importer.m_aPaths[0], c.path) << stream << " " << std::hex << c.classId;
      EXPECT_EQ(zCFbxImporter::GetImportPath(c.classId), c.path);
    }
  }
  // "a.FBX" was read as an FBX file: its unit (centimetres by the exporter's header) was kept.
  zCFbxImporter importer;
  zmodel::Scene scene;
  EXPECT_TRUE(importer.ImportScene(zCString(Ships("a.FBX").c_str()), scene));
  EXPECT_FLOAT_EQ(importer.m_fUnitScale, 0.01f);
  // Nothing was converted: no converted file anywhere, the current folder as it was.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir.Path()))
    EXPECT_EQ(entry.path().filename().string().find("_converted"), std::string::npos) << entry.path();
  EXPECT_EQ(std::filesystem::current_path(), m_cwd);
}

// ImportScene gathers the list of settings files anew on each call and takes only files that
// exist, so the list grows from 0 to 1 to 3 entries as the test writes them. Its order is the
// order of precedence: the source's own file, its folder's, the data root's. The scene is an empty
// one held in memory, so the ini files are the only real files here.
TEST_F(zFbxImporterTest, SettingsComeFromTheFirstFileWithAReadableValue) {
  zmodel::MemoryBackend memory;
  zmodel::Scene empty;
  empty.AddRoot();
  const std::string source = Ships("Hull.obj");
  memory.Add(source, empty);
  zmodel::SetBackend(&memory);
  zmodel::Scene scene;
  zCFbxImporter importer;

  // No file: every default stays.
  ASSERT_TRUE(importer.ImportScene(zCString(source.c_str()), scene));
  EXPECT_EQ(importer.m_asSettingsFiles.GetCount(), 0u);
  bool useMaterial = true;
  zInt count = 5;
  // A lookup that finds nothing returns false and must not write its output, so the preset true
  // and 5 serve as the defaults.
  EXPECT_FALSE(zMiniIniListGetMeshBool(importer.m_asSettingsFiles, "UseFbxMaterial", useMaterial));
  EXPECT_FALSE(zMiniIniListGetInt(importer.m_asSettingsFiles, "Mesh", "Count", count));
  EXPECT_TRUE(useMaterial);
  EXPECT_EQ(count, 5);
  EXPECT_FALSE(importer.GetIgnoreNormalError());

  // Only the data root's file.
  zWriteTestFile(m_dir / "zImport.ini", "[Mesh]\nCount=3\nUseFbxMaterial=1\n");
  // The load is repeated after each new file, because a file written after a load is not in the
  // list that load made.
  ASSERT_TRUE(importer.ImportScene(zCString(source.c_str()), scene));
  ASSERT_EQ(importer.m_asSettingsFiles.GetCount(), 1u);
  EXPECT_TRUE(zMiniIniListGetInt(importer.m_asSettingsFiles, "Mesh", "Count", count));
  EXPECT_EQ(count, 3);
  // A source in the data root itself: its folder's file is the data root's, listed once.
  memory.Add(m_dir / "Root.obj", empty);
  ASSERT_TRUE(importer.ImportScene(zCString((m_dir / "Root.obj").c_str()), scene));
  EXPECT_EQ(importer.m_asSettingsFiles.GetCount(), 1u);

  // The source's own file (named after the source itself), then the folder's: the first readable
  // value wins, a value that does not read passes the lookup on.
  zWriteTestFile(source + ".ini", "[Mesh]\nUseFbxMaterial=0\nCount=abc\n");
  zWriteTestFile(Ships("zImport.ini"), "[Mesh]\nUseFbxMaterial=1\nCount=2\n");
  ASSERT_TRUE(importer.ImportScene(zCString(source.c_str()), scene));
  ASSERT_EQ(importer.m_asSettingsFiles.GetCount(), 3u);
  EXPECT_STREQ(importer.m_asSettingsFiles[0].GetText(), (source + ".ini").c_str());
  // The source's file answers 0 for UseFbxMaterial and ends that lookup. For Count it holds abc,
  // which is no number, so the folder's 2 is taken and the data root's 3 is not reached.
  EXPECT_TRUE(zMiniIniListGetMeshBool(importer.m_asSettingsFiles, "UseFbxMaterial", useMaterial));
  EXPECT_FALSE(useMaterial);
  EXPECT_TRUE(zMiniIniListGetInt(importer.m_asSettingsFiles, "Mesh", "Count", count));
  EXPECT_EQ(count, 2);

  // "IgnoreNormalError" 0 in the list falls back to the render module's engine settings file.
  zWriteTestFile(Ships("zImport.ini"), "[Mesh]\nIgnoreNormalError=0\n");
  // From here on the scene is not loaded again: the list of three files stays and only their
  // contents change. The expectations hold only if each lookup reads the files as they are now.
  // The name is declared outside the block below because the module keeps a pointer to it.
  const zCString engineSettings((m_dir / "EngineSettings.ini").c_str());
  zWriteTestFile(engineSettings.GetText(), "[Mesh]\nIgnoreNormalError=1\n");
  EXPECT_FALSE(importer.GetIgnoreNormalError());  // no render module, no fallback
  {
    // Nothing hands the module to the importer; that it exists and names a settings file is enough
    // for the fallback to find it.
    zCNullRenderModule module;
    module.m_pSettingsFile = &engineSettings;
    EXPECT_TRUE(importer.GetIgnoreNormalError());
    zWriteTestFile(source + ".ini", "[Mesh]\nIgnoreNormalError=1\n");
    zWriteTestFile(engineSettings.GetText(), "[Mesh]\nIgnoreNormalError=0\n");
    // Now the list says 1 and the engine file 0, and the answer is still true. Together with the
    // case above, the two sources act as an "or": the fallback can turn the setting on but not
    // off.
    EXPECT_TRUE(importer.GetIgnoreNormalError());
  }
}

TEST_F(zFbxImporterTest, TheSceneLoadKeepsTheUnitAndTheFirstMeshNodesTransform) {
  aiMatrix4x4 scaled, moved;
  aiMatrix4x4::Scaling(aiVector3D(2, 2, 2), scaled);
  // Assimp applies the right-hand factor first, so moved * scaled below scales the node and then
  // shifts it by 300. In the other order the shift itself would be scaled to 600.
  aiMatrix4x4::Translation(aiVector3D(0, 300, 0), moved);
  struct Case {
    const char* what;
    std::vector<zSTestMeshNode> nodes;
    const char* unit;
    zFloat unitScale;
    zCVec3 rowX, translation, rotationRowX;
  };
  // The FBX unit factor counts centimetres, so 1 becomes 0.01 and 100 becomes 1.0. That scale is
  // part of the reference transform: row 0 of an unscaled node is 0.01 long in the first case. In
  // the third, the node's own factor 2 shows in the transform but is gone from the rotation, and
  // the second node, which has no transform of its own, must not take the first one's place.
  const Case cases[] = {
      {"centimetres", {{"Hull", zTestTriangle()}}, "1", 0.01f, {0.01f, 0, 0}, {0, 0, 0}, {1, 0, 0}},
      {"metres", {{"Hull", zTestTriangle()}}, "100", 1.0f, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}},
      {"first mesh node scaled by 2",
       {{"Hull", zTestTriangle(), moved * scaled}, {"Engine", zTestTriangle()}},
       "100",
       1.0f,
       {2, 0, 0},
       {0, 300, 0},
       {1, 0, 0}},
  };
  for (const Case& c : cases) {
    const std::string file = Ships("Hull.fbx");
    ASSERT_TRUE(zWriteTestFbx(*zMakeTestScene(c.nodes), file, {{"UnitScaleFactor", c.unit}})) << c.what;
    zCFbxImporter importer;
    zmodel::Scene scene;
    ASSERT_TRUE(importer.ImportScene(zCString(file.c_str()), scene)) << c.what;
    EXPECT_FLOAT_EQ(importer.m_fUnitScale, c.unitScale) << c.what;
    const zCVec3 rowX = importer.m_mRefMeshTransform.GetRow(0);
    EXPECT_NEAR(rowX.m_fX, c.rowX.m_fX, 1e-6) << c.what;
    EXPECT_NEAR(importer.m_mRefMeshTransform.GetTranslation().m_fY, c.translation.m_fY, 1e-4) << c.what;
    for (zInt row = 0; row < 3; ++row)
      EXPECT_NEAR(importer.m_mRefMeshRotation.GetRow(row).GetNorm(), 1.0f, 1e-6) << c.what << " row " << row;
    EXPECT_NEAR(importer.m_mRefMeshRotation.GetRow(0).m_fX, c.rotationRowX.m_fX, 1e-6) << c.what;
    // Only the three axis rows are brought to length 1. The translation is carried over as it is,
    // hence an exact comparison here and a tolerance for the rows.
    EXPECT_EQ(importer.m_mRefMeshRotation.GetTranslation(), importer.m_mRefMeshTransform.GetTranslation()) << c.what;
  }
  // No mesh node: both stay identity.
  ASSERT_TRUE(zWriteTestFbx(*zMakeTestScene({}), Ships("Empty.fbx")));
  zCFbxImporter importer;
  zmodel::Scene scene;
  ASSERT_TRUE(importer.ImportScene(zCString(Ships("Empty.fbx").c_str()), scene));
  // The file has the exporter's default unit of 0.01, yet the transform is exactly identity:
  // without a mesh node the unit does not enter the matrices either.
  EXPECT_EQ(importer.m_mRefMeshTransform, zCMatrix4::Identity);
  EXPECT_EQ(importer.m_mRefMeshRotation, zCMatrix4::Identity);
}

TEST_F(zFbxImporterTest, OtherFormatsLoadThroughTheSameSceneLoad) {
  auto source = zMakeTestScene({{"Hull", zTestTriangle()}});
  ASSERT_TRUE(zWriteTestModel(*source, "obj", Ships("Hull.obj")));  // writes Hull.mtl beside it
  ASSERT_TRUE(zWriteTestModel(*source, "collada", Ships("Hull.dae")));
  ASSERT_TRUE(zWriteTestModel(*source, "3ds", Ships("Hull.3ds")));
  zWriteTestFile(Ships("Plate.dxf"), zTestDxfTriangle());
  struct Case {
    const char* file;
    int polygons;
  };
  for (const Case& c : {Case{"Hull.obj", 1}, Case{"Hull.dae", 1}, Case{"Hull.3ds", 1}, Case{"Plate.dxf", 1}}) {
    zCFbxImporter importer;
    // A value that no load here should produce. It must be overwritten with 1, so an importer used
    // for several sources does not carry one file's unit into the next.
    importer.m_fUnitScale = 5;
    zmodel::Scene scene;
    ASSERT_TRUE(importer.ImportScene(zCString(Ships(c.file).c_str()), scene)) << c.file;
    EXPECT_EQ(importer.m_fUnitScale, 1.0f) << c.file;
    int polygons = 0;
    // Summed over all meshes, so the check does not depend on how the reader of a format splits
    // the model.
    for (const zmodel::Mesh& mesh : scene.meshes) polygons += mesh.GetPolygonCount();
    EXPECT_EQ(polygons, c.polygons) << c.file;
  }
}

// The rows of this node have lengths 3, 0.0001 and 1. Row 0 has a squared length of 9 and is
// divided down to 1. Row 1 has 1e-8, which is under the limit, so it stays as it is and is not
// divided by a tiny length.
TEST_F(zFbxImporterTest, TheReferenceRotationKeepsARowTooShortToNormalise) {
  zmodel::MemoryBackend memory;
  zmodel::Scene flat;
  const int root = flat.AddRoot();
  zmodel::Matrix squashed = zmodel::Matrix::Scale(3, 1e-4, 1);
  // Element 13 is the y of the translation, as the (0, 7, 0) expected below shows.
  squashed.m[13] = 7;
  flat.AddNode(root, "Plate", zmodel::NodeKind::Mesh, squashed);
  memory.Add(Ships("Plate.obj"), flat);
  zmodel::SetBackend(&memory);
  zCFbxImporter importer;
  zmodel::Scene scene;
  ASSERT_TRUE(importer.ImportScene(zCString(Ships("Plate.obj").c_str()), scene));
  EXPECT_EQ(importer.m_mRefMeshRotation.GetRow(0), zCVec3(1, 0, 0));
  EXPECT_EQ(importer.m_mRefMeshRotation.GetRow(1), zCVec3(0, 1e-4f, 0));  // squared length below 3e-6
  EXPECT_EQ(importer.m_mRefMeshRotation.GetTranslation(), zCVec3(0, 7, 0));
}

// The sources are an empty file, an FBX cut off after a third of its bytes, 4096 bytes of noise,
// and a PLY header whose extension is in none of the patterns. Since Accepts does not turn the
// last one away, it has to fail in the import itself.
TEST_F(zFbxImporterTest, BadSourcesFailWithOneLineAndLeaveTheResourceAsItWas) {
  ASSERT_TRUE(zWriteTestFbx(*zMakeTestScene({{"Hull", zTestTriangle()}}), Ships("whole.fbx")));
  const std::string whole = zReadTestFile(Ships("whole.fbx"));
  const std::string noise = zTestNoise(4096, 11);
  struct Case {
    const char* stream;
    std::string bytes;
  };
  const Case cases[] = {{"empty.fbx", ""},
                        {"cut.fbx", whole.substr(0, whole.size() / 3)},
                        {"noise.fbx", noise},
                        {"model.ply", "ply\nformat ascii 1.0\nend_header\n"}};
  // The load below finds importers through the registry, so it needs these rows to reach this
  // importer at all.
  static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(zIResourceImporter), Z_META_ANNOUNCE(zCFbxImporter)};
  zBuildTestRegistry(kRows);
  for (const Case& c : cases) {
    zWriteTestFile(Ships(c.stream), c.bytes);
    zCGeometry geometry;
    // A new capture for each case ties the line count to a single load. One line naming the stream
    // means that a failure is neither silent nor reported twice on its way up.
    zCLogCapture log;
    // Through the resource layer's walk of the registry's importers.
    EXPECT_FALSE(zLoadResourceCache(Ref(c.stream), zCGeometry::GetStaticMetaClass(), &geometry)) << c.stream;
    const std::string text = log.Written();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    EXPECT_NE(text.find(c.stream), std::string::npos) << text;
    EXPECT_EQ(geometry.GetMeshCount(), 0u);
  }
  EXPECT_EQ(std::filesystem::current_path(), m_cwd);
}

TEST(zFbxImporter, TheRegistryFindsTheImporterByItsIdUnderTheImporterInterface) {
  static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(zIResourceImporter), Z_META_ANNOUNCE(zCFbxImporter)};
  zBuildTestRegistry(kRows);
  zCMetaClass* meta = zCMetaClassLister::Get().FindById(0x297b74f);
  ASSERT_NE(meta, nullptr);
  EXPECT_STREQ(meta->GetName().GetText(), "zCFbxImporter");
  EXPECT_EQ(meta->GetParent(), zIResourceImporter::GetStaticMetaClass());
  void* instance = zNewInstance(*meta);
  ASSERT_NE(instance, nullptr);
  // The instance comes back as a void pointer, so this cast cannot adjust the address. It holds
  // only while the zIResourceImporter part sits at the very start of the object.
  EXPECT_EQ(static_cast<zIResourceImporter*>(instance)->GetClassId(), 0x297b74fu);
  // A void pointer cannot be deleted directly; the class that made the instance is needed to
  // destroy it.
  zDeleteInstance(*meta, instance);
}

// The folder up to the last backslash goes, then the extension's text wherever it occurs, not just
// at the end: Run.fbx.Run.fbx loses both .fbx parts and becomes Run.Run. A name without an
// extension stays whole, and an empty stream still gives "|All".
TEST(zFbxImporter, TheTakeSectionIsTheNameWithoutItsExtensionThenAll) {
  struct Case {
    const char* stream;
    const char* section;
  };
  const Case cases[] = {{"Anims\\Walk.afbx", "Walk|All"},
                        {"Walk.fbx", "Walk|All"},
                        {"Anims\\Run.fbx.Run.fbx", "Run.Run|All"},
                        {"Anims\\Idle", "Idle|All"},
                        {"", "|All"}};
  for (const Case& c : cases) {
    zCString section;
    zAnimationTakeSection(zCStringView::FromSz(c.stream), section);
    EXPECT_STREQ(section.GetText(), c.section) << c.stream;
  }
}

TEST(zFbxImporter, ACopyCarriesEveryField) {
  zCFbxImporter importer;
  importer.m_asSettingsFiles.Append(zCString("a.ini"_zl));
  importer.m_sTakeName = "Walk"_zl;
  importer.m_fUnitScale = 0.5f;
  // The two matrices are marked at different elements, 12 and 13, so a copy that mixed them up
  // would fail the checks below.
  importer.m_mRefMeshTransform[12] = 3;
  importer.m_mRefMeshRotation[13] = 4;
  importer.m_bRootFlag = true;
  const zCFbxImporter copy(importer);
  // The source is changed after the copy was made. The copy must still read a.ini and Walk, so its
  // array and strings may not follow later writes to the original.
  importer.m_asSettingsFiles[0] = "b.ini"_zl;
  importer.m_sTakeName = "Run"_zl;
  ASSERT_EQ(copy.m_asSettingsFiles.GetCount(), 1u);
  EXPECT_STREQ(copy.m_asSettingsFiles[0].GetText(), "a.ini");
  EXPECT_STREQ(copy.m_sTakeName.GetText(), "Walk");
  EXPECT_EQ(copy.m_fUnitScale, 0.5f);
  EXPECT_EQ(copy.m_mRefMeshTransform[12], 3.0f);
  EXPECT_EQ(copy.m_mRefMeshRotation[13], 4.0f);
  EXPECT_TRUE(copy.m_bRootFlag);
}

}  // namespace
