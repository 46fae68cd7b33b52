/*
 * Checks how a collision mesh saves and loads its shape list, reduces it to bounds, hands it to
 * the physics module and comes back from resource files. The tests build the class registry first,
 * and many then fill a source mesh with the same box and triangle, so expected numbers carry over
 * from test to test. Stream tests pass saved text or bytes, whole or altered, to a second mesh and
 * compare the two lists. The file tests go through a temporary data root, the archive scan and the
 * resource manager, and share one resource handle that is released before the manager is reset.
 */
#include "engine/scene/zCollisionMesh.h"

#include "common/files/zArchive.h"
#include "common/reflection/zMetaClass.h"
#include "engine/scene/zPhysicInterfaces.h"
#include "zTestFolder.h"
#include "zTestHook.h"
#include "zTestRegistry.h"
#include "zTestResources.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <filesystem>
#include <string>

namespace {

void BuildMeshRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCArchive),      Z_META_ANNOUNCE(zCCollisionMesh),
  };
  // The manager attribute is added just after a build that reports true. On a false result the
  // function leaves at once, so tests may call this again and again.
  if (!zBuildTestRegistry(kRows)) return;
  zAddResourceManagerAttribute(zTestResourceManager<zCCollisionMesh>());
}

const zCBox3 kHullBox(-1.0f, -2.0f, -3.0f, 4.0f, 5.0f, 6.0f);

// A box shape moved along x, then a one-triangle mesh shape.
void MakeTwoShapes(zCCollisionMesh& mesh) {
  zCCollisionShapeList& shapes = mesh.GetShapes();
  // Row 3 of the frame is the translation. The box itself stays as given, so in the mesh's frame
  // its x range -1..4 becomes 9..14.
  zCCollisionShapeList::AddBox(shapes, &kHullBox).m_m4Frame.SetRow(3, zCVec3(10.0f, 0.0f, 0.0f));
  zSTriangleMesh triangle;
  triangle.m_aVertices.SetCount(3);
  // The corners differ in x and z alone, so the triangle is flat in y. The 7 on the third corner
  // is the value later checks look for to prove that the last vertex was read.
  triangle.m_aVertices[0].m_v3Position = zCVec3(0.0f, 0.0f, 0.0f);
  triangle.m_aVertices[1].m_v3Position = zCVec3(1.0f, 0.0f, 0.0f);
  triangle.m_aVertices[2].m_v3Position = zCVec3(0.0f, 0.0f, 7.0f);
  triangle.m_aTriangles.SetCount(1);
  triangle.m_aTriangles[0] = zSTriangle{0, 1, 2};
  triangle.m_sDbgName = "fin"_zl;
  zCMatrix4 frame = zCMatrix4::Identity;
  // With this frame the triangle lies at y = -4, below the box, so each shape adds something of
  // its own to common bounds.
  frame.SetRow(3, zCVec3(0.0f, -4.0f, 0.0f));
  zCCollisionShapeList::AddMesh(shapes, frame, triangle);
}

bool SameBox(const zCBox3& a, const zCBox3& b) { return a == b; }
bool SameVec(const zCVec3& a, const zCVec3& b) { return a == b; }

// Every shape the loaded mesh holds is the source's shape of the same place, read whole.
void ExpectOnlyWholeShapes(const zCCollisionMesh& loaded, const zCCollisionMesh& source, const std::string& what) {
  // Both lists are walked in step from the front. The loaded list may end early, but a shape
  // beyond the source's last one fails the null check. The ASSERT macros return from this helper
  // alone, so the calling test goes on.
  const zCCollisionShape* expected = source.GetShapes().m_pFirst;
  for (const zCCollisionShape* shape = loaded.GetShapes().m_pFirst; shape; shape = shape->m_pNext) {
    ASSERT_NE(expected, nullptr) << what;
    ASSERT_EQ(shape->m_uType, expected->m_uType) << what;
    EXPECT_TRUE(SameVec(shape->m_m4Frame.GetTranslation(), expected->m_m4Frame.GetTranslation())) << what;
    if (shape->m_uType == zCCollisionShape::kBoxType) {
      EXPECT_TRUE(SameBox(static_cast<const zCCollisionShapeBox*>(shape)->m_b3Box,
                          static_cast<const zCCollisionShapeBox*>(expected)->m_b3Box))
          << what;
    } else {
      // The type was compared with the source's just above, and the source holds a box and a mesh,
      // so what is not a box can be cast to a mesh shape here.
      const zSTriangleMesh& mesh = static_cast<const zCCollisionShapeMesh*>(shape)->m_oMesh;
      ASSERT_EQ(mesh.m_aVertices.GetCount(), 3u) << what;
      EXPECT_EQ(mesh.m_aTriangles.GetCount(), 1u) << what;
      EXPECT_EQ(mesh.m_aVertices[2].m_v3Position.m_fZ, 7.0f) << what;
      EXPECT_TRUE(mesh.m_sDbgName.Equals("fin"_zl)) << what;
    }
    expected = expected->m_pNext;
  }
}

// Physics module that creates nothing and records what it was given. Its return codes 1 and 7
// differ from each other and from the 0 of a prepare without a module, so a test can tell whose
// result came back.
class zCCountingModule : public zIPhysicModule {
 public:
  zInt32 CreateCollisionObject(const zCCollisionShapeList& shapes, zPtr* handle) override {
    m_uShapesSeen = shapes.m_uCount;
    *handle = 0x5eed;
    return 1;
  }
  zInt32 ReleaseCollisionObject(zPtr handle) override {
    m_hReleased = handle;
    return 7;
  }
  zUInt32 m_uShapesSeen = 0;
  zPtr m_hReleased = 0;
};

TEST(zCCollisionMesh, AnEmptyMeshSavesItsCountAloneAndLoadingItAddsNothing) {
  BuildMeshRegistry();
  zCCollisionMesh empty;
  const std::string text = zTestSaveText(empty);
  EXPECT_NE(text.find("uShapeCount=0"), std::string::npos) << text;
  EXPECT_EQ(text.find("uShapeType"), std::string::npos) << text;

  zCCollisionMesh loaded;
  // The target already holds a box. Loading a list of zero shapes must leave it there, in text and
  // in binary, which shows that a load adds to the list and does not clear it first.
  zCCollisionShapeList::AddBox(loaded.GetShapes());
  ASSERT_TRUE(zTestLoadText(loaded, text));
  EXPECT_EQ(loaded.GetShapes().m_uCount, 1u);
  ASSERT_TRUE(zTestLoadBinary(loaded, zTestSaveBinary(empty)));
  EXPECT_EQ(loaded.GetShapes().m_uCount, 1u);
}

TEST(zCCollisionMesh, ALoadedMeshKeepsTheStoredOrderAndSavesTheSameBytesAgain) {
  BuildMeshRegistry();
  zCCollisionMesh source;
  MakeTwoShapes(source);
  // Both formats run through the same checks, each with a freshly made target, because a load into
  // a used mesh would add to its shapes.
  for (const bool binary : {false, true}) {
    const std::string saved = binary ? zTestSaveBinary(source) : zTestSaveText(source);
    zCCollisionMesh loaded;
    ASSERT_TRUE(binary ? zTestLoadBinary(loaded, saved) : zTestLoadText(loaded, saved));
    const zCCollisionShapeList& shapes = loaded.GetShapes();
    ASSERT_EQ(shapes.m_uCount, 2u);
    // The box was added first and the mesh second, so finding them at the two ends of a list of
    // two proves that the order was kept.
    ASSERT_EQ(shapes.m_pFirst->m_uType, zCCollisionShape::kBoxType);
    ASSERT_EQ(shapes.m_pLast->m_uType, zCCollisionShape::kMeshType);
    const auto* mesh = static_cast<const zCCollisionShapeMesh*>(shapes.m_pLast);
    EXPECT_EQ(mesh->m_oMesh.m_aVertices[2].m_v3Position.m_fZ, 7.0f);
    EXPECT_EQ(mesh->m_m4Frame.GetTranslation().m_fY, -4.0f);
    // Saving the loaded mesh again must give the same string, which also covers fields that are
    // not compared one by one above.
    EXPECT_EQ(binary ? zTestSaveBinary(loaded) : zTestSaveText(loaded), saved) << (binary ? "binary" : "text");
  }
}

TEST(zCCollisionMesh, AnyTypeWordButTheBoxsIsAMeshShape) {
  BuildMeshRegistry();
  zCCollisionMesh source;
  MakeTwoShapes(source);
  std::string text = zTestSaveText(source);
  const std::string meshType = "uShapeType=" + std::to_string(zCCollisionShape::kMeshType);
  // The box is stored first under its own type word, so this search lands on the second shape's
  // word.
  const size_t at = text.find(meshType);
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, meshType.size(), "uShapeType=12345");
  zCCollisionMesh loaded;
  ASSERT_TRUE(zTestLoadText(loaded, text));
  ASSERT_EQ(loaded.GetShapes().m_uCount, 2u);
  // The loaded shape carries the mesh type and not 12345, so the stored word picks the kind of
  // shape but is not kept in it.
  EXPECT_EQ(loaded.GetShapes().m_pLast->m_uType, zCCollisionShape::kMeshType);
}

TEST(zCCollisionMesh, EveryCutOfATwoShapeFileFailsWithoutAHalfReadShape) {
  BuildMeshRegistry();
  zCCollisionMesh source;
  MakeTwoShapes(source);
  const std::string bytes = zTestSaveBinary(source);
  int cutsInsideTheMesh = 0;
  // Tries each proper prefix, from no bytes up to one byte short of the whole. The full length is
  // left out because that load succeeds.
  for (size_t length = 0; length < bytes.size(); ++length) {
    zCCollisionMesh loaded;
    EXPECT_FALSE(zTestLoadBinary(loaded, bytes.substr(0, length))) << length;
    ExpectOnlyWholeShapes(loaded, source, "binary cut at " + std::to_string(length));
    // One shape in the list means that the box was complete and the triangle mesh was not, so the
    // cut fell after the first shape.
    if (loaded.GetShapes().m_uCount == 1) ++cutsInsideTheMesh;
  }
  // Guards the loop itself: if a failed load dropped its complete shapes too, the helper would
  // have nothing to compare and would pass without testing anything.
  EXPECT_GT(cutsInsideTheMesh, 0) << "some cuts fall inside the second shape";
}

TEST(zCCollisionMesh, AHugeCountWithTwoShapesBehindItFailsAfterThem) {
  BuildMeshRegistry();
  zCCollisionMesh source;
  MakeTwoShapes(source);
  std::string text = zTestSaveText(source);
  const size_t at = text.find("uShapeCount=2");
  ASSERT_NE(at, std::string::npos) << text;
  // 13 is the length of "uShapeCount=2", so the whole entry is replaced and the two shapes after
  // it stay as they were. The load reads both and fails when it looks for a third.
  text.replace(at, 13, "uShapeCount=1000000");
  zCCollisionMesh loaded;
  EXPECT_FALSE(zTestLoadText(loaded, text));
  EXPECT_EQ(loaded.GetShapes().m_uCount, 2u) << "the shapes that were there are kept";
}

TEST(zCCollisionMesh, PreparedWithTheBoundsFlagAnEmptyMeshIsOneEmptyBox) {
  BuildMeshRegistry();
  zCCollisionMesh mesh;
  mesh.m_uLoadFlags = zCCollisionMesh::kBoundsOnly;
  // The reduction to bounds happens inside Prepare and does not depend on a module; without one
  // the result is 0.
  EXPECT_EQ(mesh.Prepare(), 0) << "no module is installed";
  const zCCollisionShapeList& shapes = mesh.GetShapes();
  ASSERT_EQ(shapes.m_uCount, 1u);
  ASSERT_EQ(shapes.m_pFirst->m_uType, zCCollisionShape::kBoxType);
  const zCBox3& box = static_cast<const zCCollisionShapeBox*>(shapes.m_pFirst)->m_b3Box;
  // Minimum above maximum marks a box around nothing. Growing it by a first point would set both
  // ends to that point, so it is a neutral start for a union.
  for (const zFloat value : {box.m_v3Min.m_fX, box.m_v3Min.m_fY, box.m_v3Min.m_fZ}) EXPECT_EQ(value, FLT_MAX);
  for (const zFloat value : {box.m_v3Max.m_fX, box.m_v3Max.m_fY, box.m_v3Max.m_fZ}) EXPECT_EQ(value, -FLT_MAX);

  // Two shapes become the one box around both, in the mesh's frame.
  zCCollisionMesh two;
  // The moved box covers (9, -2, -3) to (14, 5, 6) and the moved triangle (0, -4, 0) to (1, -4,
  // 7). Taking the lower minimum and higher maximum on each axis gives (0, -4, -3) to (14, 5, 7).
  MakeTwoShapes(two);
  two.m_uLoadFlags = zCCollisionMesh::kBoundsOnly;
  two.Prepare();
  ASSERT_EQ(two.GetShapes().m_uCount, 1u);
  EXPECT_TRUE(SameBox(static_cast<const zCCollisionShapeBox*>(two.GetShapes().m_pFirst)->m_b3Box,
                      zCBox3(0.0f, -4.0f, -3.0f, 14.0f, 5.0f, 7.0f)));
}

TEST(zCCollisionMesh, TheModuleKeepsTheCollisionObjectFromPrepareUntilRelease) {
  BuildMeshRegistry();
  zCCollisionMesh mesh;
  MakeTwoShapes(mesh);
  EXPECT_EQ(mesh.Prepare(), 0);

  zCCountingModule module;
  // Starts at 1 so that the 0 expected after the first release must have been written by the
  // module call and cannot be the field's initial value.
  module.m_hReleased = 1;
  // Declared after the module, so it is destroyed first and the module outlives it.
  const zCTestHook physics(&zSetPhysicModule, &zGetPhysicModule, &module);
  EXPECT_EQ(mesh.Release(), 7);
  EXPECT_EQ(module.m_hReleased, 0u) << "a prepare without a module keeps no handle";
  EXPECT_EQ(mesh.Prepare(), 1);
  EXPECT_EQ(module.m_uShapesSeen, 2u);
  EXPECT_EQ(mesh.Release(), 7);
  EXPECT_EQ(module.m_hReleased, 0x5eedu);
  // A second release still reaches the module, but with handle 0, since the mesh dropped 0x5eed
  // when it gave it back.
  mesh.Release();
  EXPECT_EQ(module.m_hReleased, 0u) << "the handle is forgotten at its release";
}

// Gives each test its own data root with one archive folder, "Art", and puts the former root back
// afterwards.
class CollisionMeshFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildMeshRegistry();
    m_sOldRoot = zGetDataRoot().GetText();
    std::filesystem::create_directories(m_root / "Art");
    zTestFolder::Write(m_root / "Art/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    zSetDataRoot(zCStringView::FromSz(m_root.Path().c_str()));
  }
  void TearDown() override {
    // The handle is let go before the resources are reset, and the root is restored last, once
    // nothing from the temporary folder is held.
    m_hMesh.Release();
    zTestResetResources();
    zSetDataRoot(zCStringView::FromSz(m_sOldRoot.c_str()));
  }
  zCCollisionMesh* Fetch(const char* stream) {
    // The scan comes first so that the archive under the current root is known when the reference
    // is resolved. The flag keeps cooked copies out, so the result depends on the source file
    // alone. The next call fills the same handle again, so check one result before fetching
    // another.
    zScanArchiveFolders(zEmptyViewA);
    zGetResource(zCResourceRef("Art"_zl, zCStringView::FromSz(stream), zCCollisionMesh::GetStaticMetaClass()),
                 zTestResourceManager<zCCollisionMesh>(), zRESOURCE_NO_COOKED_COPY, m_hMesh);
    return static_cast<zCCollisionMesh*>(m_hMesh.Get());
  }

  zTestFolder m_root;
  std::string m_sOldRoot;
  zCResourceHandle m_hMesh;
};

TEST_F(CollisionMeshFiles, AMissingOrDamagedFileGivesAFailedUnitCubeAndAGoodOneItsShapes) {
  {
    zCCollisionMesh source;
    MakeTwoShapes(source);
    // The cooked-copy writer is given the source path itself, which yields a loadable source file
    // without a separate exporter.
    source.SaveCookedCopy(nullptr, zCString(zCStringView::FromSz((m_root / "Art/hull.zgeo").c_str())));
  }
  zTestFolder::Write(m_root / "Art/broken.zgeo", "\x07 not an object file");
  const zCBox3 cube(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);

  const zCCollisionMesh* good = Fetch("hull.zgeo");
  EXPECT_FALSE(good->HoldsDefaultContent());
  EXPECT_EQ(good->GetShapes().m_uCount, 2u);

  // One name has no file and the other has a file with unreadable content. Both must end in the
  // same state: marked as default content, with a single unmoved cube of side 1.
  for (const char* stream : {"gone.zgeo", "broken.zgeo"}) {
    const zCCollisionMesh* failed = Fetch(stream);
    EXPECT_TRUE(failed->HoldsDefaultContent()) << stream;
    const zCCollisionShapeList& shapes = failed->GetShapes();
    ASSERT_EQ(shapes.m_uCount, 1u) << stream;
    ASSERT_EQ(shapes.m_pFirst->m_uType, zCCollisionShape::kBoxType);
    EXPECT_TRUE(SameBox(static_cast<const zCCollisionShapeBox*>(shapes.m_pFirst)->m_b3Box, cube)) << stream;
    EXPECT_EQ(shapes.m_pFirst->m_m4Frame.GetTranslation().m_fX, 0.0f);
  }
}

TEST_F(CollisionMeshFiles, ADamagedCookedCopyLeavesNoCubeBesideTheSourcesShapes) {
  {
    zCCollisionMesh source;
    MakeTwoShapes(source);
    source.SaveCookedCopy(nullptr, zCString(zCStringView::FromSz((m_root / "Art/hull.zgeo").c_str())));
  }
  zScanArchiveFolders(zEmptyViewA);
  const zCResourceRef ref("Art"_zl, "hull.zgeo"_zl, zCCollisionMesh::GetStaticMetaClass());
  // Flags of 0 allow cooked copies, unlike Fetch, so this first request leaves a copy under
  // "_Cooking" for the test to damage.
  zGetResource(ref, zTestResourceManager<zCCollisionMesh>(), 0, m_hMesh);
  ASSERT_EQ(static_cast<zCCollisionMesh*>(m_hMesh.Get())->GetShapes().m_uCount, 2u);
  m_hMesh.Release();
  // Without this the manager could answer the second request with the mesh it already holds, and
  // the damaged copy would not be read.
  zTestResourceManager<zCCollisionMesh>().DestroyAll();

  int damaged = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(m_root / "_Cooking")) {
    // The note of the source's content beside the copy is no copy.
    if (!entry.is_regular_file() || entry.path().extension() == ".source") continue;
    // The space after \x07 matters: the d that follows is a hex digit and would otherwise become
    // part of the escape.
    zTestFolder::Write(entry.path().string(), "\x07 damaged");
    ++damaged;
  }
  // Proves that there was a copy to damage; with none, the checks below would pass without testing
  // the fallback.
  ASSERT_EQ(damaged, 1);
  zGetResource(ref, zTestResourceManager<zCCollisionMesh>(), 0, m_hMesh);
  const zCCollisionShapeList& shapes = static_cast<zCCollisionMesh*>(m_hMesh.Get())->GetShapes();
  // Two shapes, not three: a default cube put in after the damaged copy would still be there when
  // the source's shapes are added, and would come first in place of the hull box.
  ASSERT_EQ(shapes.m_uCount, 2u);
  EXPECT_TRUE(SameBox(static_cast<const zCCollisionShapeBox*>(shapes.m_pFirst)->m_b3Box, kHullBox));
}

}  // namespace
