/*
 * Tests cooked geometries and the graphic objects that show them. A fixture builds the type
 * registry before each test and resets the resources after it, and its helpers fill a geometry
 * with locators, meshes and a skeleton. Saving goes through memory into a byte string, so a test
 * can cut, splice or version the bytes before it loads them into another geometry. The tests of
 * graphic objects add geometries to an object on a scene node, then check the boxes, the use
 * counts and the items a recording layer is offered. Resource managers, class versions and the
 * data root are shared by the whole process, so a test that changes them has to put them back.
 */
#include "engine/scene3d/zGeometry.h"

#include "common/core/zFreeList.h"
#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "common/files/zResourceImporter.h"
#include "common/reflection/zBinarySaver.h"
#include "common/streams/zMemoryStream.h"
#include "engine/render/zMaterialOverride.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zNullRenderModule.h"
#include "engine/render/zTexture.h"
#include "engine/scene3d/zSceneGraph.h"
#include "engine/scene3d/zSkeleton.h"
#include "zTestFolder.h"
#include "zTestRegistry.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// Registers the classes a geometry and its content need for reflection. The manager attributes are
// added only after zBuildTestRegistry has returned true; on false the function ends before them.
void BuildGeometryRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),  Z_META_ANNOUNCE(zCResourceRef),   Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCVec2),          Z_META_ANNOUNCE(zCVec3),          Z_META_ANNOUNCE(zCBox3),
      Z_META_ANNOUNCE(zCMatrix4),       Z_META_ANNOUNCE(zSVertex),        Z_META_ANNOUNCE(zSTriangle),
      Z_META_ANNOUNCE(zSTriangleMesh),  Z_META_ANNOUNCE(zCTexture),       Z_META_ANNOUNCE(zIShaderParam),
      Z_META_ANNOUNCE(zCShaderParamSet), Z_META_ANNOUNCE(zCShaderVariant), Z_META_ANNOUNCE(zCShader),
      Z_META_ANNOUNCE(zCTriBool),       Z_META_ANNOUNCE(zCMaterial),      Z_META_ANNOUNCE(zCMeshBuffer),
      Z_META_ANNOUNCE(zCMesh),          Z_META_ANNOUNCE(zCLocator),       Z_META_ANNOUNCE(zCBone),
      Z_META_ANNOUNCE(zCSkeleton),      Z_META_ANNOUNCE(zCGeometry),
  };
  if (!zBuildTestRegistry(kRows)) return;
  zAddResourceManagerAttribute(zGetShaderManager());
  zAddResourceManagerAttribute(zGetGeometryManager());
  zAddResourceManagerAttribute(zGetSkeletonManager());
}

// Fixture for geometry tests. The helpers work on shared resource managers, so TearDown resets the
// resources and no mesh, skeleton or geometry of one test is counted in the next.
class Geometries : public ::testing::Test {
 protected:
  void SetUp() override { BuildGeometryRegistry(); }
  void TearDown() override {
    zTestResetResources();
  }

  // Appends a new mesh whose buffer has the box and one vertex (none when asked).
  zCMesh* AddMesh(zCGeometry& geometry, const zCBox3& box, const char* name = "", bool withVertex = true) {
    // The handle is a reference into the mesh array and is used only until this call returns.
    // Callers get the mesh itself, and that pointer stays good when later calls append more
    // handles.
    zCResourceHandle& handle = geometry.m_vMeshes.AppendDefault();
    // The reference has no name, so each call yields a mesh of its own instead of one shared by
    // path. The buffer below is requested the same way.
    zGetMesh(handle, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMesh::GetStaticMetaClass()), 0);
    zCMesh* mesh = zMeshOf(handle);
    zGetMeshBuffer(mesh->m_hMeshBuffer, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMeshBuffer::GetStaticMetaClass()), 0);
    zMeshBufferOf(mesh->m_hMeshBuffer)->m_oBounds = box;
    // The vertex decides whether a graphic object offers the mesh to a layer: a buffer without
    // vertices is skipped there. Tests of that walk pass false to get such a part.
    if (withVertex) zMeshBufferOf(mesh->m_hMeshBuffer)->m_oTriMesh.m_aVertices.Append(zSVertex());
    mesh->m_sOriginalName = zCStringView::FromSz(name);
    return mesh;
  }
  // Puts x into the translation row of the transform, where GetTranslation reads it back. Tests
  // use it as a mark that tells apart locators of the same name.
  void AddLocator(zCGeometry& geometry, const char* name, zFloat x) {
    zCLocator& locator = geometry.m_vLocators.Append(zCLocator());
    locator.m_sName = zCStringView::FromSz(name);
    locator.m_sParentName = "hull"_zl;
    locator.m_m4Transform.SetRow(3, zCVec3(x, 0.0f, 0.0f));
  }
  zCSkeleton* AddSkeleton(zCGeometry& geometry, zUInt32 bones) {
    zGetResource(zCResourceRef(">DYN"_zl, zEmptyViewA, zCSkeleton::GetStaticMetaClass()), zGetSkeletonManager(), 0,
                 geometry.m_hSkeleton);
    auto* skeleton = static_cast<zCSkeleton*>(geometry.m_hSkeleton.Peek());
    // Builds a chain: bone 0 has no parent and each later bone hangs from the one before it. With
    // 3 bones the parents are none, 0 and 1; with 0 bones the geometry still holds a skeleton, but
    // an empty one.
    for (zUInt32 i = 0; i < bones; ++i) skeleton->AddBone("bone"_zl).m_uParentId = i == 0 ? zCBone::kNoParent : i - 1;
    skeleton->Rebuild();
    return skeleton;
  }

  // Writes the geometry as a cache root into a memory stream and copies the bytes out after
  // CloseFile, while the stream still exists. If Open fails, the && keeps the geometry from being
  // serialized at all.
  static std::string Save(zCGeometry& geometry) {
    zCMemoryStream stream;
    zCBinarySaver saver;
    EXPECT_TRUE(saver.Open(stream) && zSerializeCacheRoot(saver, &geometry));
    saver.CloseFile();
    return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
  }
  // Captures stderr around the load alone, so errors holds just what this load printed and
  // replaces the text of an earlier call. The name passed here is the one the error message has to
  // mention.
  static bool Load(zCGeometry& geometry, const std::string& bytes, std::string& errors) {
    testing::internal::CaptureStderr();
    const bool ok = zLoadCookedBytes(geometry, bytes.data(), zUInt32(bytes.size()), "ship.zgeo"_zl);
    errors = testing::internal::GetCapturedStderr();
    return ok;
  }
  // Counts by the marker "Error:" and resumes one character after each hit, so the search always
  // moves forward. Text without the marker, including empty text, gives 0.
  static int ErrorLines(const std::string& text) {
    int n = 0;
    for (zSize at = text.find("Error:"); at != std::string::npos; at = text.find("Error:", at + 1)) ++n;
    return n;
  }
  // Gives the four bytes of the value in memory order, which is how the count word is looked for
  // and replaced in a save. On a little-endian machine Word(1) is 01 00 00 00.
  static std::string Word(zUInt32 value) { return std::string(reinterpret_cast<const char*>(&value), 4); }
};

TEST_F(Geometries, TheFactoryMakesAnEmptyGraphicObjectOnTheEngineHeap) {
  zCGraphic3dObject* object = zNewGraphic3dObject();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetMetaClass(), zCGraphic3dObject::GetStaticMetaClass());
  // Asking the heap for the usable size of the block checks where the object came from as well as
  // that the block is large enough to hold it.
  EXPECT_GE(zHeapUsableSize(object), sizeof(zCGraphic3dObject));
  EXPECT_EQ(object->m_pNode, nullptr);
  delete object;
}

// Where a name occurs twice the locator added first wins: "thruster1" gives x = 2, not 3, and the
// empty name gives 4, not 5. A name has to match whole, so "firing" does not find "firing1".
TEST_F(Geometries, LocatorsAreFoundByNameWithOnlyAToZFolded) {
  zCGeometry geometry;
  AddLocator(geometry, "firing1", 1.0f);
  AddLocator(geometry, "thruster1", 2.0f);
  AddLocator(geometry, "thruster1", 3.0f);
  AddLocator(geometry, "", 4.0f);
  AddLocator(geometry, "", 5.0f);
  // 0xC9 and 0xE9 differ by 0x20, just like an ASCII capital and its small letter. A comparison
  // that folded case by that bit alone would match the lookup of "\xe9t\xe9" below, which must
  // find nothing.
  AddLocator(geometry, "\xc9t\xe9", 6.0f);
  struct Case {
    const char* name;
    zFloat x;  // 0: none
  };
  const Case cases[] = {
      {"THRUSTER1", 2.0f}, {"thruster1", 2.0f}, {"Firing1", 1.0f}, {"", 4.0f}, {"firing", 0.0f},
      {"\xe9t\xe9", 0.0f},  // bytes above ASCII are compared as they are
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const zCLocator* found = geometry.FindDummy(zCStringView::FromSz(c.name));
    // Zero can stand for "not found" because the locators above are placed at x = 1 to 6.
    if (c.x == 0.0f) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->m_m4Transform.GetTranslation().m_fX, c.x);
    }
  }
}

TEST_F(Geometries, MeshesSortByTheImportersNamesAndTheBoxUnitesThem) {
  zCGeometry geometry;
  EXPECT_EQ(geometry.GetBox(), zCBox3()) << "all zeros, not the empty box";
  // With no meshes to unite, UpdateBox leaves the empty box, which differs from the all-zero box
  // of a geometry that was never updated.
  geometry.UpdateBox();
  EXPECT_EQ(geometry.GetBox(), zCBox3::Empty);

  zCMesh* b = AddMesh(geometry, zCBox3(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f));
  zCMesh* a = AddMesh(geometry, zCBox3(-2.0f, 0.0f, 0.0f, 0.0f, 3.0f, 0.5f));
  zCMesh* c = AddMesh(geometry, zCBox3(0.0f, -1.0f, 0.0f, 0.5f, 0.0f, 4.0f));
  geometry.UpdateBox();
  // Each mesh supplies a part of the result: a gives the lowest x, -2, and the highest y, 3; b
  // gives the highest x, 1; c gives the lowest y, -1, and the highest z, 4.
  EXPECT_EQ(geometry.GetBox(), zCBox3(-2.0f, -1.0f, 0.0f, 1.0f, 3.0f, 4.0f));

  zCTArray<zCString> names;
  for (const char* n : {"b", "A", "c"}) names.Append(zCString(zCStringView::FromSz(n)));
  // Names and meshes are paired by index: mesh 0 is "b", mesh 1 is "A" and mesh 2 is "c". In name
  // order mesh 1 comes first, so a moves ahead of b and c stays last.
  geometry.SortMeshesByName(names);
  EXPECT_EQ(zMeshOf(geometry.GetMesh(0)), a);
  EXPECT_EQ(zMeshOf(geometry.GetMesh(1)), b);
  EXPECT_EQ(zMeshOf(geometry.GetMesh(2)), c);
  // The array holds the only handle to the mesh, so any count but 1 would mean that sorting leaked
  // a handle or dropped one.
  EXPECT_EQ(a->GetUseCount(), 1u) << "handles keep their counts";

  // More names than meshes: only the pairs there are both for.
  zCGeometry two;
  zCMesh* first = AddMesh(two, zCBox3());
  zCMesh* second = AddMesh(two, zCBox3());
  zCTArray<zCString> three;
  for (const char* n : {"z", "y", "x"}) three.Append(zCString(zCStringView::FromSz(n)));
  // "x" would sort first but has no mesh. With it left out, "y" comes before "z" and the two
  // meshes change places.
  two.SortMeshesByName(three);
  EXPECT_EQ(zMeshOf(two.GetMesh(0)), second);
  EXPECT_EQ(zMeshOf(two.GetMesh(1)), first);

  // Unload brings back the state of a new geometry: no meshes, and the all-zero box instead of the
  // empty one.
  geometry.Unload();
  EXPECT_EQ(geometry.GetMeshCount(), 0u);
  EXPECT_EQ(geometry.GetBox(), zCBox3());
}

TEST_F(Geometries, ASavedGeometryLoadsWithItsLocatorsMeshesSkeletonAndBox) {
  zCGeometry source;
  AddLocator(source, "thruster1", 2.0f);
  AddLocator(source, "firing1", 1.0f);
  AddMesh(source, zCBox3(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f), "hull");
  AddMesh(source, zCBox3(-2.0f, 0.0f, 0.0f, 0.0f, 3.0f, 0.5f), "wing");
  AddSkeleton(source, 3);
  // The box is not kept up to date by adding meshes. Without this call the source would save the
  // all-zero box, and the comparison after the load would prove nothing.
  source.UpdateBox();

  zCGeometry loaded;
  std::string errors;
  ASSERT_TRUE(Load(loaded, Save(source), errors)) << errors;
  ASSERT_EQ(loaded.m_vLocators.GetCount(), 2u);
  EXPECT_TRUE(loaded.m_vLocators[1].m_sName.Equals("firing1"_zl));
  EXPECT_TRUE(loaded.m_vLocators[1].m_sParentName.Equals("hull"_zl));
  EXPECT_EQ(loaded.m_vLocators[0].m_m4Transform.GetTranslation(), zCVec3(2.0f, 0.0f, 0.0f));
  ASSERT_EQ(loaded.GetMeshCount(), 2u);
  EXPECT_TRUE(zMeshOf(loaded.GetMesh(1))->m_sOriginalName.Equals("wing"_zl));
  EXPECT_EQ(zMeshOf(loaded.GetMesh(1))->m_uLoaded, 0u) << "read, not yet prepared";
  const auto* skeleton = static_cast<const zCSkeleton*>(loaded.GetSkeleton().Peek());
  ASSERT_NE(skeleton, nullptr);
  EXPECT_EQ(skeleton->GetBoneCount(), 3u);
  EXPECT_EQ(loaded.GetBox(), source.GetBox());

  // A skeleton without bones is not saved.
  zCGeometry bare;
  AddMesh(bare, zCBox3());
  AddSkeleton(bare, 0);
  const std::string bareBytes = Save(bare);
  // bare does hold a skeleton, so it is the bone count of 0 that keeps it out of the bytes.
  EXPECT_EQ(bareBytes.find("rSkel"), std::string::npos);
  // loaded still has the content of the first load. One mesh afterwards, not three, and no
  // skeleton show that a load replaces what was there instead of adding to it.
  ASSERT_TRUE(Load(loaded, bareBytes, errors)) << errors;
  EXPECT_TRUE(loaded.GetSkeleton().IsEmpty());
  EXPECT_EQ(loaded.GetMeshCount(), 1u);
}

TEST_F(Geometries, AFileFromBeforeTheBoxKeepsTheAllZeroBox) {
  zCGeometry source;
  AddMesh(source, zCBox3(-7.0f, -7.0f, -7.0f, 7.0f, 7.0f, 7.0f));
  source.UpdateBox();
  zCMetaClass* meta = zCGeometry::GetStaticMetaClass();
  // The version belongs to the static class object that saving and loading share. It is lowered
  // for the save alone and put back before the load, so that the current reader meets an older
  // file.
  meta->SetVersion(1, 0);
  std::string old = Save(source);
  meta->SetVersion(1, 1);
  // The older writer stored no box: the last six floats of the save are taken out.
  const zFloat minusSeven = -7.0f;
  // A box is stored as its minimum and then its maximum, here -7 -7 -7 7 7 7, so the last -7 is
  // the minimum's z. Two floats, 8 bytes, stand before it, which is why the erase starts at box -
  // 8. Searching from the end matters because the mesh buffer was given the same bounds.
  const zSize box = old.rfind(std::string(reinterpret_cast<const char*>(&minusSeven), 4), old.size());
  ASSERT_NE(box, std::string::npos);
  old.erase(box - 8, 6 * sizeof(zFloat));
  zCGeometry loaded;
  std::string errors;
  ASSERT_TRUE(Load(loaded, old, errors)) << errors;
  EXPECT_EQ(loaded.GetMeshCount(), 1u);
  EXPECT_EQ(loaded.GetBox(), zCBox3());
}

// A refused load must print a single error naming the file, leave no meshes, locators or skeleton
// in the geometry and keep its box as it was.
TEST_F(Geometries, DamagedFilesAreRefusedWithOneErrorLineAndLeaveNothingBehind) {
  zCGeometry source;
  AddLocator(source, "firing1", 1.0f);
  AddMesh(source, zCBox3(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f));
  AddSkeleton(source, 2);
  source.UpdateBox();
  const std::string good = Save(source);

  // The mesh count word comes after the locators: a save with the count 1 next to one with 2.
  zCGeometry other;
  AddLocator(other, "firing1", 1.0f);
  AddMesh(other, zCBox3(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f));
  AddMesh(other, zCBox3(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f));
  AddSkeleton(other, 2);
  const std::string twoMeshes = Save(other);
  // The saves were built to be alike up to the mesh count, so the first byte that differs marks
  // where that word starts.
  zSize at = 0;
  while (at < good.size() && good[at] == twoMeshes[at]) ++at;
  // Confirms that the position really holds the count 1 before it is overwritten; elsewhere the
  // replacement would damage some other field and test something else.
  ASSERT_EQ(good.substr(at, 4), Word(1));
  std::string huge = good;
  // A count of 2,147,483,647 is far beyond what the bytes after it can supply, so the load has to
  // fail on it.
  huge.replace(at, 4, Word(0x7FFFFFFF));

  // Entries of the skeleton and the geometry of a newer minor, or of major 2.
  auto withVersion = [&](zCMetaClass* meta, zUInt16 major, zUInt16 minor) {
    // Saves the same source under another version and then puts the current one back. Without that
    // the reader would take on the changed version too, and the file would no longer look newer.
    const zSVersionPair current = meta->GetVersion();
    meta->SetVersion(major, minor);
    std::string bytes = Save(source);
    meta->SetVersion(current.m_u16Major, current.m_u16Minor);
    return bytes;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"huge mesh count", huge},
      {"truncated", good.substr(0, good.size() - 30)},
      {"newer skeleton", withVersion(zCSkeleton::GetStaticMetaClass(), 1, 2)},
      {"skeleton of major 2", withVersion(zCSkeleton::GetStaticMetaClass(), 2, 0)},
      {"newer geometry", withVersion(zCGeometry::GetStaticMetaClass(), 1, 2)},
  };
  // A bystander with a live mesh: the cleanup after a failed load may remove the meshes that load
  // created, but not this one.
  zCGeometry kept;
  AddMesh(kept, zCBox3());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCGeometry geometry;
    // Six different values make any write to the box visible. A failed load must leave all of them
    // in place, although it empties the rest.
    geometry.m_oBox = zCBox3(1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f);
    // Taken for each case after the other geometries have their meshes, so the comparison below
    // sees only what this load created and left behind.
    const zUInt32 meshesBefore = zGetMeshManager().GetDynamic().GetCount();
    std::string errors;
    EXPECT_FALSE(Load(geometry, c.bytes, errors));
    EXPECT_EQ(ErrorLines(errors), 1) << errors;
    EXPECT_NE(errors.find("ship.zgeo"), std::string::npos) << errors;
    EXPECT_EQ(geometry.GetMeshCount(), 0u);
    EXPECT_EQ(geometry.m_vLocators.GetCount(), 0u);
    EXPECT_TRUE(geometry.GetSkeleton().IsEmpty());
    EXPECT_EQ(geometry.GetBox(), zCBox3(1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f));
    EXPECT_EQ(zGetMeshManager().GetDynamic().GetCount(), meshesBefore) << "no half-read mesh stays";
    EXPECT_EQ(kept.GetMeshCount(), 1u);
  }
}

TEST_F(Geometries, PreparingAsksEachMeshOnceMoreAfterADefaultAndTellsTheModuleOnce) {
  zCNullRenderModule module;
  zCGeometry geometry;
  zCMesh* refused = AddMesh(geometry, zCBox3());
  zCMesh* fine = AddMesh(geometry, zCBox3());
  // Both meshes are marked as not prepared, so CreateDeviceObject has to ask the module for each
  // of them.
  refused->m_uLoaded = 0;
  fine->m_uLoaded = 0;
  module.m_pAnswerData = refused;
  // The lambda captures nothing and receives the refused mesh through m_pAnswerData. It answers
  // false for calls on that object and true for all others.
  module.m_pfnAnswer = [](const zSRenderCall& call, void* refused) { return call.m_pObject != refused; };
  EXPECT_TRUE(geometry.CreateDeviceObject());
  EXPECT_EQ(refused->m_uLoaded, 0u);
  EXPECT_TRUE(refused->HoldsDefaultContent()) << "asked again with its default content";
  EXPECT_EQ(fine->m_uLoaded, 1u);
  // Three calls: two for the refused mesh, first with its own content and then with the default,
  // and one for the other mesh. The geometry counts as prepared even so.
  EXPECT_EQ(module.Count(zRENDER_CALL_CREATE_MESH), 3u);
  EXPECT_EQ(module.Count(zRENDER_CALL_GEOMETRY_PREPARED), 1u);

  EXPECT_TRUE(geometry.ReleaseDeviceObject());
  EXPECT_EQ(fine->m_uLoaded, 0u);
  EXPECT_EQ(module.Count(zRENDER_CALL_GEOMETRY_UNPREPARED), 1u);
}

TEST_F(Geometries, TheGeometryAtAPathIsSharedThroughCountedHandles) {
  zTestFolder root;
  std::filesystem::create_directories(root / "Geo");
  zTestFolder::Write(root / "Geo/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
  zCGeometry source;
  AddLocator(source, "firing1", 1.0f);
  AddMesh(source, zCBox3(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f));
  zTestFolder::Write(root / "Geo/ship.zgeo", Save(source));
  // The data root is global. The old one is remembered here and set again at the end, after the
  // archives found under the temporary folder are destroyed.
  const zCString previousRoot = zGetDataRoot();
  // The root has to be set and the files written before the scan, which looks for archive folders
  // beneath it.
  zSetDataRoot(zCStringView::FromSz(root.Path().c_str()));
  zScanArchiveFolders(zEmptyViewA);

  const zCResourceRef path("Geo"_zl, "ship.zgeo"_zl, zCGeometry::GetStaticMetaClass());
  zCResourceHandle first, second;
  zGetGeometry(first, path);
  zGetGeometry(second, path);
  ASSERT_NE(first.Peek(), nullptr);
  EXPECT_EQ(first.Peek(), second.Peek());
  // One use for each of the two handles: the manager finds the geometry for the second request
  // without holding a counted use itself.
  EXPECT_EQ(first.Peek()->GetUseCount(), 2u);
  const auto* geometry = static_cast<const zCGeometry*>(first.Peek());
  EXPECT_FALSE(geometry->HoldsDefaultContent());
  // Finding the locator shows that the content came from the file, in addition to the check that
  // no default content stands in for it.
  ASSERT_NE(geometry->FindDummy("FIRING1"_zl), nullptr);
  first.Release();
  second.Release();
  zGetGeometryManager().DestroyAll();
  zDestroyAllArchives();
  zSetDataRoot(previousRoot);
}

TEST_F(Geometries, TheManagerPutsANewGeometryInTheSlotTheLastOneLeft) {
  zIResourceManager& manager = zGetGeometryManager();
  zIResource* first = manager.CreateResource();
  manager.DestroyResource(first);
  zIResource* second = manager.CreateResource();
  // Only the address is compared; the first object is already destroyed and must not be read.
  EXPECT_EQ(second, first);
  manager.DestroyResource(second);
  // Blocks of 1024 bytes' worth of slots, never fewer than 16: 80-byte objects (12 to a kilobyte)
  // and the 128-byte slots the managers round them up to both take 16.
  EXPECT_EQ(zCFreeListAllocator::ItemsPerBlockFor(80), 16u);
  // 1024 / 128 gives 8, so the minimum of 16 applies here as well.
  EXPECT_EQ(zCFreeListAllocator::ItemsPerBlockFor(128), 16u);
}

TEST_F(Geometries, BindingAReferenceThatNamesNothingOnlyDropsItsHandle) {
  zCTResourceRef<zCGeometry> ref(">DYN"_zl, zEmptyViewA);
  ref.Bind();
  ASSERT_TRUE(ref.IsBound());
  // The extra handle keeps the geometry alive once the reference lets go, so its use count can
  // still be read. The count taken next includes both holders, hence uses - 1 at the end.
  zCResourceHandle kept = ref.GetHandle();
  const zUInt32 uses = kept.Peek()->GetUseCount();
  ref.SetNull();
  ref.Bind();
  EXPECT_FALSE(ref.IsBound());
  EXPECT_EQ(kept.Peek()->GetUseCount(), uses - 1);
}

// ---------------------------------------------------------------------------------------------------
// The graphic object

class GraphicObjects : public Geometries {
 protected:
  // A new geometry of its own with the box (all zero: none yet).
  zCTResourceRef<zCGeometry> NewGeometry(const zCBox3& box) {
    zCTResourceRef<zCGeometry> ref(">DYN"_zl, zEmptyViewA);
    ref.Bind();
    EXPECT_NE(ref.Peek(), nullptr);
    // EXPECT_NE records a failure but does not stop, so the pointer is checked again before it is
    // used.
    if (ref.Peek()) ref.Peek()->m_oBox = box;
    return ref;
  }
};

// Offers are recorded, not drawn.
class GraphicRecordingLayer : public zCViewRenderLayer {
 public:
  bool SubmitObject(const zSRenderItem& item, zSRenderRegistration*) override {
    // The item is stored before the answer is given, so a layer that refuses still shows what it
    // was offered.
    m_vItems.push_back(item);
    return m_bAccept;
  }
  std::vector<zSRenderItem> m_vItems;
  bool m_bAccept = true;
};

TEST_F(GraphicObjects, TheBoxFollowsTheGeometriesAndReachesTheNode) {
  const zCBox3 a(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f);
  const zCBox3 b(-2.0f, 0.5f, 0.0f, 0.5f, 3.0f, 1.0f);
  // The union of both: lowest x and highest y come from b, lowest y and highest x from a.
  const zCBox3 ab(-2.0f, 0.0f, 0.0f, 1.0f, 3.0f, 1.0f);
  zCTResourceRef<zCGeometry> geoA = NewGeometry(a), geoB = NewGeometry(b), unset = NewGeometry(zCBox3());
  zCTResourceRef<zCGeometry> stranger = NewGeometry(zCBox3(5.0f, 5.0f, 5.0f, 6.0f, 6.0f, 6.0f));
  // The references of the test hold uses of their own, so the object's handles are measured as a
  // difference from this count.
  const zUInt32 baseline = geoA.Peek()->GetUseCount();

  zCBasic3dGraphNode node;
  auto* object = new zCGraphic3dObject();
  node.AddObject(object);
  node.ComputeObjectsBox();
  EXPECT_TRUE(object->m_oBox.IsEmpty());
  EXPECT_TRUE(node.m_oLocalBox.IsEmpty()) << "no geometry: the node's box does not grow";

  // A geometry without a box leaves the all-zero box, which the next one replaces whole.
  object->AddGeometry(unset);
  EXPECT_EQ(object->m_oBox, zCBox3());
  object->AddGeometry(geoA);
  EXPECT_EQ(object->m_oBox, a);
  object->AddGeometry(geoB);
  EXPECT_EQ(object->m_oBox, ab);
  EXPECT_EQ(node.m_oLocalBox, ab);
  EXPECT_TRUE(node.m_bDirty);

  // The same geometry twice is held twice; removing it once lets the first go.
  object->AddGeometry(geoA);
  EXPECT_EQ(geoA.Peek()->GetUseCount(), baseline + 2);
  // Removal takes the first match and closes the gap: unset, A, B, A becomes unset, B, A.
  object->RemoveGeometry(geoA);
  ASSERT_EQ(object->GetGeometryCount(), 3u);
  EXPECT_EQ(object->GetGeometry(0).Peek(), unset.Peek());
  EXPECT_EQ(object->GetGeometry(1).Peek(), geoB.Peek());
  EXPECT_EQ(object->GetGeometry(2).Peek(), geoA.Peek());
  // The plain union of the recomputation keeps the origin of the unset geometry's zero box.
  EXPECT_EQ(object->m_oBox, zCBox3(-2.0f, 0.0f, 0.0f, 1.0f, 3.0f, 1.0f));

  // Removing what was never added still recomputes.
  object->RemoveGeometry(unset);
  // A false box that only a recomputation can correct. It shows that the next call does the work
  // although it finds nothing to remove.
  object->m_oBox = zCBox3(9.0f, 9.0f, 9.0f, 9.0f, 9.0f, 9.0f);
  object->RemoveGeometry(stranger);
  EXPECT_EQ(object->GetGeometryCount(), 2u);
  EXPECT_EQ(object->m_oBox, ab);
  EXPECT_EQ(node.m_oLocalBox, ab);

  // The object is taken off the node before it is deleted, so the node is not left pointing at it.
  node.RemoveObject(object);
  delete object;
  EXPECT_EQ(geoA.Peek()->GetUseCount(), baseline) << "the destructor lets every handle go";
}

TEST_F(GraphicObjects, EveryMeshIsOfferedWithTheOverrideOfItsIndex) {
  zCTResourceRef<zCGeometry> first = NewGeometry(zCBox3(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f));
  zCTResourceRef<zCGeometry> second = NewGeometry(zCBox3(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f));
  // Five meshes, one more than there are override slots, so the last has an index without an
  // override.
  for (int i = 0; i < 5; ++i) AddMesh(*first.Peek(), zCBox3());
  AddMesh(*second.Peek(), zCBox3());
  zCMaterialOverride overrides[4];
  zCBasic3dGraphNode node;
  auto* object = new zCGraphic3dObject(first);
  object->AddGeometry(second);
  node.AddObject(object);
  for (zUInt32 i = 0; i < 4; ++i) object->SetMaterialOverride(i, &overrides[i]);
  // Index 4 is out of range: the call has no effect, and asking for that index gives null.
  object->SetMaterialOverride(4, &overrides[0]);
  EXPECT_EQ(object->GetMaterialOverride(4), nullptr);
  EXPECT_EQ(object->GetMaterialOverride(2), &overrides[2]);

  GraphicRecordingLayer layer;
  object->SubmitTo(layer, node);
  // Five meshes of the first geometry are followed by the one of the second, in the order the
  // geometries were added. Item 5 is therefore mesh 0 of the second and gets override 0 again.
  ASSERT_EQ(layer.m_vItems.size(), 6u);
  for (zUInt32 i = 0; i < 6; ++i) {
    const zCGeometry& geometry = i < 5 ? *first.Peek() : *second.Peek();
    const zCMesh* mesh = zMeshOf(geometry.GetMesh(i < 5 ? i : 0));
    EXPECT_EQ(layer.m_vItems[i].m_pMeshBuffer, zMeshBufferOf(mesh->m_hMeshBuffer)) << i;
    // Indices restart with every geometry; those above 3 have none.
    zCMaterialOverride* expected = i < 4 ? &overrides[i] : i == 5 ? &overrides[0] : nullptr;
    EXPECT_EQ(layer.m_vItems[i].m_pMaterialOverride, expected) << i;
  }

  layer.m_vItems.clear();
  object->SetVisible(false);
  object->SubmitTo(layer, node);
  EXPECT_TRUE(layer.m_vItems.empty()) << "a hidden object offers nothing";
}

TEST_F(GraphicObjects, TheWalkEndsAtAGroupWithoutPartsOrWithNoneTaken) {
  // Each group is a string of parts: 'v' has vertices, 'e' has none. The records name the parts
  // offered as "group.part".
  struct Case {
    std::vector<const char*> groups;
    bool accept;
    const char* offered;
  };
  const Case cases[] = {
      {{"vv", "v"}, true, "0.0 0.1 1.0"},
      {{"v", "", "v"}, true, "0.0"},    // an empty group ends the walk
      {{"ev", "v"}, true, "0.1 1.0"},   // a part without vertices is skipped
      {{"e", "v"}, true, ""},           // a group of which nothing was taken ends it too
      {{"vv", "v"}, false, "0.0 0.1"},  // as does one the layer refused whole
  };
  for (const Case& c : cases) {
    zCBasic3dGraphNode node;
    auto* object = new zCGraphic3dObject();
    node.AddObject(object);
    // An item carries only its mesh buffer, so this map leads from the buffer back to the name of
    // the part.
    std::map<const zCMeshBuffer*, std::string> names;
    for (size_t g = 0; g < c.groups.size(); ++g) {
      zCTResourceRef<zCGeometry> geometry = NewGeometry(zCBox3(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f));
      const std::string parts = c.groups[g];
      for (size_t p = 0; p < parts.size(); ++p) {
        zCMesh* mesh = AddMesh(*geometry.Peek(), zCBox3(), "", parts[p] == 'v');
        names[zMeshBufferOf(mesh->m_hMeshBuffer)] = std::to_string(g) + "." + std::to_string(p);
      }
      // The object takes its own handle here. That keeps the geometry alive when the local
      // reference ends with this pass of the loop.
      object->AddGeometry(geometry);
    }
    GraphicRecordingLayer layer;
    layer.m_bAccept = c.accept;
    // In the case "ev", "v" part 0.0 has no vertices and is skipped, but 0.1 is taken, so the walk
    // goes on to 1.0. When the layer refuses, both parts of group 0 are still offered, and only
    // then does the walk stop.
    object->SubmitTo(layer, node);
    std::string offered;
    for (const zSRenderItem& item : layer.m_vItems) offered += (offered.empty() ? "" : " ") + names[item.m_pMeshBuffer];
    EXPECT_EQ(offered, c.offered) << c.groups.size() << " groups, accept " << c.accept;
    node.RemoveObject(object);
    delete object;
    // Each case starts from empty managers. The object is deleted first so that its handles are
    // gone, then geometries, meshes and buffers go in the order in which one holds the next.
    zGetGeometryManager().DestroyAll();
    zGetMeshManager().DestroyAll();
    zGetMeshBufferManager().DestroyAll();
  }
}

}  // namespace
