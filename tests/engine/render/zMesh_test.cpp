#include "engine/render/zMesh.h"

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "common/files/zResourceImporter.h"
#include "common/reflection/zBinarySaver.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zReflectMembers.h"
#include "common/streams/zMemoryStream.h"
#include "engine/render/zTexture.h"
#include "engine/render/zNullRenderModule.h"
#include "zTestFolder.h"
#include "zTestRegistry.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>

namespace {

void BuildMeshRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),   Z_META_ANNOUNCE(zCResourceRef),    Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCVec2),           Z_META_ANNOUNCE(zCVec3),           Z_META_ANNOUNCE(zCBox3),
      Z_META_ANNOUNCE(zSVertex),         Z_META_ANNOUNCE(zSTriangle),       Z_META_ANNOUNCE(zSTriangleMesh),
      Z_META_ANNOUNCE(zCTexture),        Z_META_ANNOUNCE(zIShaderParam),    Z_META_ANNOUNCE(zCShaderParamSet),
      Z_META_ANNOUNCE(zCShaderVariant),  Z_META_ANNOUNCE(zCShader),         Z_META_ANNOUNCE(zCTriBool),
      Z_META_ANNOUNCE(zCMaterial),       Z_META_ANNOUNCE(zCMeshBuffer),     Z_META_ANNOUNCE(zCMesh),
  };
  if (zBuildTestRegistry(kRows)) zAddResourceManagerAttribute(zGetShaderManager());
}

zCStringView MeshView(const std::string& text) { return zCStringView::FromSz(text.c_str()); }

// A mesh buffer of n vertices along x, one triangle per three of them, the given bone names.
void FillMesh(zCMeshBuffer& b, zUInt vertices, std::initializer_list<const char*> bones = {}) {
  zSVertex* v = zSTriangleMesh::AddVertices(b.m_oTriMesh, vertices);
  for (zUInt i = 0; i < vertices; ++i) v[i].m_v3Position = zCVec3(zFloat(i), 1.0f, -1.0f);
  for (zUInt i = 0; i + 2 < vertices; i += 3) {
    zSTriangle* t = zSTriangleMesh::AddTriangles(b.m_oTriMesh, 1);
    *t = zSTriangle{i, i + 1, i + 2};
  }
  for (const char* bone : bones) b.m_oTriMesh.m_asBoneNames.Append(zCString(zCStringView::FromSz(bone)));
  // A load refuses positions outside the stored box.
  b.ComputeBounds();
}

// Mesh-buffer data of an older minor version, under the mesh buffer's class id.
class zCOldMeshBuffer : public zCMeshBuffer {
 public:
  zCMetaClass* GetMetaClass() const override { return zCMeshBuffer::GetStaticMetaClass(); }
  bool Serialize(zISerializer& s) override {
    bool ok = zSerializeRecordMember(s, m_oTriMesh);
    if (ok && m_uMinor >= 1) ok = zSerializeRecordMember(s, m_oBounds);
    zFloat extra = 9.0f;
    if (ok && m_uMinor == 2) ok = zSerializeFloatMember(s, extra, "");
    if (ok && m_uMinor >= 3) ok = zSerializeFloatMember(s, m_fMaxDistanceBoneToVx, "m_fMaxDistanceBoneToVx");
    return ok;
  }
  zUInt32 m_uMinor = 3;
};

// Saved as the root "Cache" of a binary object file, the way cooked data holds resources.
std::string SaveCache(zIResource& resource, zCMetaClass* meta, zUInt16 minor, zUInt16 current) {
  meta->SetVersion(1, minor);
  zCMemoryStream bytes;
  zCBinarySaver saver;
  const bool ok = saver.Open(bytes) && zSerializeCacheRoot(saver, &resource);
  saver.CloseFile();
  meta->SetVersion(1, current);
  EXPECT_TRUE(ok);
  return std::string(reinterpret_cast<const char*>(bytes.GetData()), bytes.GetSize());
}

bool LoadCache(zIResource& resource, const std::string& bytes, const char* name = "mesh.cache") {
  return zLoadCookedBytes(resource, bytes.data(), zUInt32(bytes.size()), zCStringView::FromSz(name));
}

// Mesh data of an older minor version.
class zCOldMesh : public zCMesh {
 public:
  zCMetaClass* GetMetaClass() const override { return zCMesh::GetStaticMetaClass(); }
  bool Serialize(zISerializer& s) override {
    bool full = true;
    bool ok = m_uMinor == 0 || zSerialize(s, full, "bSaveFullMaterial");
    s.AddIndent(1);
    ok = ok && s.Object(m_hMaterial.Peek(), "m_pMaterial._GetRef()") && s.Object(m_hMeshBuffer.Peek(), "m_pMeshBuffer._GetRef()");
    s.AddIndent(-1);
    zCString name("old"_zl);
    if (ok && m_uMinor >= 2) ok = zSerialize(s, name, "m_sOriginalName");
    return ok;
  }
  zUInt32 m_uMinor = 2;
};

class Meshes : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildMeshRegistry();
    zTestFolder::Write(m_root / "Mats/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    zSetDataRoot(MeshView(m_root.Path()));
  }
  void TearDown() override {
    zTestResetResources();
  }
  // A material file "Mats/<name>" of the given alpha mode, fetched through the manager.
  void FetchMaterialFile(zCResourceHandle& handle, const std::string& name, zUInt32 alpha) {
    zCMaterial written;
    written.m_eAlphaMode = alpha;
    zCString text;
    ASSERT_TRUE(written.SaveToText(text));
    std::filesystem::create_directories(m_root / "Mats");
    zTestFolder::Write(m_root / ("Mats/" + name), text.GetText());
    zScanArchiveFolders(zEmptyViewA);
    zGetMaterial(handle, zCResourceRef("Mats"_zl, MeshView(name), zCMaterial::GetStaticMetaClass()));
  }

  zTestFolder m_root;
  zCNullRenderModule m_oModule;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Mesh buffers

TEST_F(Meshes, EveryMinorVersionOfMeshBufferDataLoadsWhatItHolds) {
  struct Case {
    zUInt16 minor;
    bool box;
    zFloat distance;
  } cases[] = {{0, false, 0.0f}, {1, true, 0.0f}, {2, true, 0.0f}, {3, true, 4.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.minor);
    zCOldMeshBuffer writer;
    writer.m_uMinor = c.minor;
    FillMesh(writer, 6, {"root", "arm"});
    writer.m_oTriMesh.m_aVertices[5].m_aSkinBones[3] = 1;
    writer.m_oBounds = zCBox3(-1, -2, -3, 6, 2, 3);
    writer.m_fMaxDistanceBoneToVx = 4.5f;
    zCMeshBuffer b;
    ASSERT_TRUE(LoadCache(b, SaveCache(writer, zCMeshBuffer::GetStaticMetaClass(), c.minor, 3)));
    EXPECT_EQ(b.m_oTriMesh.GetNbVertices(), 6u);
    EXPECT_EQ(b.m_oTriMesh.GetNbTriangles(), 2u);
    EXPECT_EQ(b.m_oTriMesh.m_aVertices[5].m_aSkinBones[3], 1);
    EXPECT_EQ(b.m_oBounds == zCBox3(-1, -2, -3, 6, 2, 3), c.box);
    EXPECT_EQ(b.m_fMaxDistanceBoneToVx, c.distance);
  }
  // Minor 3 written by the class itself, through the text format as well.
  zCMeshBuffer source;
  FillMesh(source, 3);
  source.ComputeBounds();
  source.m_fMaxDistanceBoneToVx = 2.0f;
  zCString text;
  ASSERT_TRUE(zSaveObjectToText(&source, text));
  zCMeshBuffer fromText;
  ASSERT_TRUE(zLoadObjectFromText(&fromText, text)) << text.GetText();
  EXPECT_EQ(fromText.m_oBounds, source.m_oBounds);
  EXPECT_EQ(fromText.m_fMaxDistanceBoneToVx, 2.0f);
}

// Damage in the middle of the data: an index past the arrays, or a position that the stored box
// does not hold (random bytes there draw a stray triangle across the screen).
TEST_F(Meshes, IndicesPastTheVerticesOrPositionsOutsideTheBoxFailTheLoadWithOneLineNamingTheFile) {
  const zFloat nan = std::numeric_limits<zFloat>::quiet_NaN();
  struct Case {
    const char* what;
    zUInt32 index;
    zUInt8 bone;
    std::initializer_list<const char*> bones;
    zFloat x;  // the position of vertex 1 along x; the box holds 0 to 3
    bool loads;
  } cases[] = {
      {"in range", 3, 1, {"a", "b"}, 1.0f, true},
      {"triangle index 10 of 4 vertices", 10, 0, {}, 1.0f, false},
      {"triangle index equal to the count", 4, 0, {}, 1.0f, false},
      {"bone 2 of 2 names", 3, 2, {"a", "b"}, 1.0f, false},
      {"no bone names: the bytes mean nothing", 3, 200, {}, 1.0f, true},
      {"on the box's edge", 3, 0, {}, 3.0f, true},
      {"far outside the box", 3, 0, {}, 3.0e7f, false},
      {"just outside the box", 3, 0, {}, 3.1f, false},
      {"not a number", 3, 0, {}, nan, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCMeshBuffer written;
    FillMesh(written, 4, c.bones);
    written.m_oTriMesh.m_aTriangles[0].m_uIndex2 = c.index;
    written.m_oTriMesh.m_aVertices[2].m_aSkinBones[1] = c.bone;
    written.m_oTriMesh.m_aVertices[1].m_v3Position.m_fX = c.x;
    zCMesh writer;
    zGetMaterial(writer.m_hMaterial, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
    writer.m_hMeshBuffer = &written;
    const std::string bytes = SaveCache(writer, zCMesh::GetStaticMetaClass(), 2, 2);
    writer.m_hMeshBuffer.Release();

    zCMesh mesh;
    testing::internal::CaptureStderr();
    const bool loaded = LoadCache(mesh, bytes, "Geo/hull.cache");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(loaded, c.loads);
    if (c.loads) continue;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("Geo/hull.cache"), std::string::npos) << said;
    // What the manager does with a mesh whose load failed: the default unit box.
    mesh.MakeDefault();
    zCMeshBuffer* box = zMeshBufferOf(mesh.m_hMeshBuffer);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_oTriMesh.GetNbVertices(), 16u);
    EXPECT_EQ(box->m_oTriMesh.GetNbTriangles(), 12u);
    EXPECT_EQ(box->m_oBounds, zCBox3(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f));
  }
}

TEST_F(Meshes, EveryCutOfMeshBufferDataFailsAndOnlyTheWholeLoads) {
  zCMeshBuffer written;
  FillMesh(written, 6, {"a"});
  const std::string bytes = SaveCache(written, zCMeshBuffer::GetStaticMetaClass(), 3, 3);
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    zCMeshBuffer piece;
    EXPECT_FALSE(zLoadCookedBytes(piece, bytes.data(), zUInt32(cut), "cut"_zl)) << cut;
  }
  zCMeshBuffer whole;
  EXPECT_TRUE(LoadCache(whole, bytes));
}

// A cooked file large enough that both arrays take pages of their own, read back from the file
// the way a resource reads its cooked copy: every byte as saved, and damage at the far end of the
// arrays or a file cut short still fails the load.
TEST_F(Meshes, ALargeCookedMeshBufferLoadsFromItsFileAsSaved) {
  constexpr zUInt kVertices = 6000;
  constexpr zUInt kTriangles = 30000;
  zCMeshBuffer source;
  zSVertex* v = zSTriangleMesh::AddVertices(source.m_oTriMesh, kVertices);
  for (zUInt i = 0; i < kVertices; ++i) {
    v[i].m_v3Position = zCVec3(zFloat(i % 97), zFloat(i % 13) - 6.0f, zFloat(i) * 0.25f);
    v[i].m_v2TexCoord = zCVec2(zFloat(i) / kVertices, 0.5f);
    v[i].m_aSkinBones[i % 4] = zUInt8(i % 3);
    v[i].m_aSkinWeights[(i + 1) % 4] = zFloat(i % 7) / 7.0f;
    v[i].m_oColor = zCColor(0.25f, zFloat(i % 5) / 5.0f, 1.0f, 0.75f);
  }
  zSTriangle* t = zSTriangleMesh::AddTriangles(source.m_oTriMesh, kTriangles);
  for (zUInt i = 0; i < kTriangles; ++i) t[i] = zSTriangle{i % kVertices, (i * 7 + 1) % kVertices, (i * 13 + 5) % kVertices};
  for (const char* bone : {"root", "spine", "head"}) source.m_oTriMesh.m_asBoneNames.Append(zCString(zCStringView::FromSz(bone)));
  source.ComputeBounds();
  ASSERT_GE(kVertices * sizeof(zSVertex), 256u * 1024u);
  ASSERT_GE(kTriangles * sizeof(zSTriangle), 256u * 1024u);

  const std::string path = m_root / "big.cache";
  const zCStringView file = MeshView(path);
  ASSERT_TRUE(zSaveCookedFile(source, file));
  zCMeshBuffer loaded;
  ASSERT_TRUE(zLoadCookedFile(loaded, file));
  ASSERT_EQ(loaded.m_oTriMesh.GetNbVertices(), kVertices);
  ASSERT_EQ(loaded.m_oTriMesh.GetNbTriangles(), kTriangles);
  EXPECT_EQ(std::memcmp(loaded.m_oTriMesh.m_aVertices.GetItems(), v, kVertices * sizeof(zSVertex)), 0);
  EXPECT_EQ(std::memcmp(loaded.m_oTriMesh.m_aTriangles.GetItems(), t, kTriangles * sizeof(zSTriangle)), 0);
  EXPECT_EQ(loaded.m_oTriMesh.m_asBoneNames.GetCount(), 3u);
  EXPECT_EQ(loaded.m_oBounds, source.m_oBounds);

  // The checks of a loaded mesh read what the decode noted: damage at either end of the arrays or
  // in their middle fails the load as a walk over them would find it, and a value that is not a
  // number outside the positions does not.
  const zFloat nan = std::numeric_limits<zFloat>::quiet_NaN();
  struct Case {
    const char* what;
    std::function<void(zSTriangleMesh&)> damage;
    std::uintmax_t cut;
    bool loads;
  } cases[] = {
      {"the last triangle's index past the vertices", [](zSTriangleMesh& m) { m.m_aTriangles[kTriangles - 1].m_uIndex2 = kVertices; }, 0, false},
      {"the file one byte short", [](zSTriangleMesh&) {}, 1, false},
      {"the first triangle's index past the vertices", [](zSTriangleMesh& m) { m.m_aTriangles[0].m_uIndex0 = kVertices + 7; }, 0, false},
      {"the last vertex's bone past the names", [](zSTriangleMesh& m) { m.m_aVertices[kVertices - 1].m_aSkinBones[3] = 3; }, 0, false},
      {"the last vertex outside the box", [](zSTriangleMesh& m) { m.m_aVertices[kVertices - 1].m_v3Position.m_fY = 7.5f; }, 0, false},
      {"the first vertex outside the box", [](zSTriangleMesh& m) { m.m_aVertices[0].m_v3Position.m_fX = -0.5f; }, 0, false},
      {"a middle position not a number", [nan](zSTriangleMesh& m) { m.m_aVertices[kVertices / 2].m_v3Position.m_fZ = nan; }, 0, false},
      {"normals and weights not numbers",
       [nan](zSTriangleMesh& m) {
         for (zSVertex& x : m.m_aVertices) x.m_v3Normal.m_fX = nan, x.m_aSkinWeights[3] = nan;
       },
       0, true},
      {"the last bone and the last index at their highest", [](zSTriangleMesh& m) {
         m.m_aVertices[kVertices - 1].m_aSkinBones[0] = 2;
         m.m_aTriangles[kTriangles - 1].m_uIndex1 = kVertices - 1;
       }, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCMeshBuffer written;
    written.m_oTriMesh = source.m_oTriMesh;
    written.m_oBounds = source.m_oBounds;
    c.damage(written.m_oTriMesh);
    ASSERT_TRUE(zSaveCookedFile(written, file));
    const std::uintmax_t size = std::filesystem::file_size(path);
    std::filesystem::resize_file(path, size - c.cut);
    zCMeshBuffer damaged;
    testing::internal::CaptureStderr();
    EXPECT_EQ(zLoadCookedFile(damaged, file), c.loads);
    testing::internal::GetCapturedStderr();
  }
}

// The checks of a load must not trust what an earlier load of the same buffer noted: damage read
// through the text format, into arrays that may lie where the sound ones lay, still fails.
TEST_F(Meshes, DamageReadAfterASoundLoadOfTheSameBufferStillFailsIt) {
  zCMeshBuffer sound;
  FillMesh(sound, 6, {"a", "b"});
  const std::string bytes = SaveCache(sound, zCMeshBuffer::GetStaticMetaClass(), 3, 3);
  struct Case {
    const char* what;
    std::function<void(zCMeshBuffer&)> damage;
  } cases[] = {
      {"an index past the vertices", [](zCMeshBuffer& b) { b.m_oTriMesh.m_aTriangles[1].m_uIndex2 = 6; }},
      {"a bone past the names", [](zCMeshBuffer& b) { b.m_oTriMesh.m_aVertices[5].m_aSkinBones[0] = 2; }},
      {"a position outside the box", [](zCMeshBuffer& b) { b.m_oTriMesh.m_aVertices[5].m_v3Position.m_fZ = 4.0f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCMeshBuffer written;
    FillMesh(written, 6, {"a", "b"});
    c.damage(written);
    zCString text;
    ASSERT_TRUE(zSaveObjectToText(&written, text));
    zCMeshBuffer b;
    ASSERT_TRUE(LoadCache(b, bytes));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zLoadObjectFromText(&b, text)) << text.GetText();
    testing::internal::GetCapturedStderr();
  }
}

TEST_F(Meshes, LockAndUnlockWithoutChangesNeverCallTheRenderModule) {
  zCResourceHandle h;
  zGetMeshBuffer(h, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMeshBuffer::GetStaticMetaClass()), 5);
  zCMeshBuffer* b = zMeshBufferOf(h);
  ASSERT_TRUE(b->HasDeviceObject());
  const int calls = int(m_oModule.m_aCalls.GetCount());
  b->Lock();
  b->Unlock();
  EXPECT_EQ(int(m_oModule.m_aCalls.GetCount()), calls);
  EXPECT_FALSE(b->IsLocked());
}

TEST_F(Meshes, UnlockRebuildsDirtyStreamsOrEveryStreamWhenTheCountsChanged) {
  zCResourceHandle h;
  zGetMeshBuffer(h, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMeshBuffer::GetStaticMetaClass()), 5);
  zCMeshBuffer* b = zMeshBufferOf(h);
  b->m_uStreamMask = 0xFF;
  struct Case {
    const char* what;
    zUInt added;
    zUInt32 dirty;
    std::initializer_list<const char*> bones;
    zUInt32 built;
  } cases[] = {
      {"colours only", 0, zMESH_STREAM_COLORS, {}, zMESH_STREAM_COLORS},
      {"a dirty stream outside the mask", 0, 0x100 | zMESH_STREAM_NORMALS, {}, zMESH_STREAM_NORMALS},
      {"three more vertices", 3, zMESH_STREAM_POSITIONS, {}, 0x7F},
      {"skinning without bone names", 0, zMESH_STREAM_SKIN | zMESH_STREAM_NORMALS, {}, zMESH_STREAM_NORMALS},
      {"skinning with bone names", 0, zMESH_STREAM_SKIN, {"root"}, zMESH_STREAM_SKIN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int creates = int(m_oModule.Count(zRENDER_CALL_CREATE_MESH_BUFFER));
    b->Lock();
    FillMesh(*b, c.added, c.bones);
    b->m_uDirtyStreams |= c.dirty;
    b->Unlock();
    EXPECT_EQ(int(m_oModule.Count(zRENDER_CALL_CREATE_MESH_BUFFER)), creates + 1);
    EXPECT_EQ(m_oModule.Last(zRENDER_CALL_CREATE_MESH_BUFFER)->m_uValue, c.built);
    EXPECT_EQ(b->m_uDirtyStreams, 0u);
    EXPECT_EQ(b->m_uUploadedVertices, b->m_oTriMesh.GetNbVertices());
    EXPECT_EQ(b->m_uUploadedTriangles, b->m_oTriMesh.GetNbTriangles());
  }
  EXPECT_EQ(b->m_oBounds, zCBox3(0, 1, -1, 2, 1, -1)) << "bit 0 recomputed the bounds";
}

TEST_F(Meshes, WithoutADeviceObjectUnlockKeepsTheDirtyMaskAndTheCounts) {
  zCMeshBuffer b;
  b.OnReady();
  EXPECT_EQ(b.m_uDirtyStreams, 0xFFFFFFFFu);
  b.Lock();
  FillMesh(b, 3);
  b.m_uDirtyStreams = zMESH_STREAM_POSITIONS;
  b.Unlock();
  EXPECT_EQ(int(m_oModule.Count(zRENDER_CALL_CREATE_MESH_BUFFER)), 0);
  EXPECT_EQ(b.m_uDirtyStreams, zMESH_STREAM_POSITIONS);
  EXPECT_EQ(b.m_uUploadedVertices, 0u);
  EXPECT_EQ(b.m_oBounds, zCBox3(0, 1, -1, 2, 1, -1)) << "the bounds follow all the same";
}

TEST_F(Meshes, AMeshBufferWithoutVerticesKeepsTheEmptyBox) {
  zCMeshBuffer b;
  b.ComputeBounds();
  EXPECT_EQ(b.m_oBounds.m_v3Min.m_fX, FLT_MAX);
  EXPECT_EQ(b.m_oBounds.m_v3Max.m_fY, -FLT_MAX);
  EXPECT_TRUE(b.m_oBounds.IsEmpty());
  FillMesh(b, 3, {"root"});
  b.Unload();
  EXPECT_EQ(b.m_oTriMesh.GetNbVertices(), 0u);
  EXPECT_EQ(b.m_oTriMesh.m_asBoneNames.GetCount(), 1u) << "the bone names stay";
}

// ---------------------------------------------------------------------------------------------------
// Meshes

TEST_F(Meshes, AMaterialFromAFileIsSavedByPathAndTwoMeshesShareIt) {
  zCMesh source;
  FetchMaterialFile(source.m_hMaterial, "hull.mat.zt", 2);
  zGetMeshBuffer(source.m_hMeshBuffer, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMeshBuffer::GetStaticMetaClass()), 4);
  FillMesh(*zMeshBufferOf(source.m_hMeshBuffer), 3);
  source.m_sOriginalName = "hull"_zl;

  zCString text;
  ASSERT_TRUE(zSaveObjectToText(&source, text));
  const std::string saved = text.GetText();
  EXPECT_NE(saved.find("bSaveFullMaterial=0"), std::string::npos) << saved;
  EXPECT_NE(saved.find("hull.mat.zt"), std::string::npos) << saved;
  EXPECT_EQ(saved.find("m_eAlphaMode"), std::string::npos) << "only the path";

  zCMesh a, b;
  ASSERT_TRUE(zLoadObjectFromText(&a, text));
  ASSERT_TRUE(zLoadObjectFromText(&b, text));
  EXPECT_EQ(a.m_hMaterial.Peek(), source.m_hMaterial.Peek());
  EXPECT_EQ(b.m_hMaterial.Peek(), a.m_hMaterial.Peek()) << "one material for both";
  EXPECT_NE(a.m_hMeshBuffer.Peek(), b.m_hMeshBuffer.Peek()) << "each its own mesh buffer";
  EXPECT_EQ(zMeshBufferOf(a.m_hMeshBuffer)->m_oTriMesh.GetNbVertices(), 3u);
  EXPECT_FALSE(zMeshBufferOf(a.m_hMeshBuffer)->HasDeviceObject()) << "options 4: built with the mesh";
  EXPECT_STREQ(a.m_sOriginalName.GetText(), "hull");
}

TEST_F(Meshes, AnInCodeMaterialIsSavedInFullAndLoadsAsTheMeshsOwn) {
  zCMesh source;
  zGetMaterial(source.m_hMaterial, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
  zMaterialOf(source.m_hMaterial)->m_eAlphaMode = 4;
  zCString text;
  ASSERT_TRUE(zSaveObjectToText(&source, text));
  EXPECT_NE(std::string(text.GetText()).find("bSaveFullMaterial=1"), std::string::npos);
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary);
    zCMesh loaded;
    if (binary) ASSERT_TRUE(LoadCache(loaded, SaveCache(source, zCMesh::GetStaticMetaClass(), 2, 2)));
    else ASSERT_TRUE(zLoadObjectFromText(&loaded, text));
    zCMaterial* own = zMaterialOf(loaded.m_hMaterial);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, zMaterialOf(source.m_hMaterial));
    EXPECT_TRUE(own->IsDynamic());
    EXPECT_EQ(own->m_eAlphaMode, 4u);
  }
}

TEST_F(Meshes, OlderMinorVersionsHoldAFullMaterialAndNoName) {
  for (zUInt16 minor : {0, 1, 2}) {
    SCOPED_TRACE(minor);
    zCOldMesh writer;
    writer.m_uMinor = minor;
    zGetMaterial(writer.m_hMaterial, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
    zMaterialOf(writer.m_hMaterial)->m_eFaceCulling = 0;
    zGetMeshBuffer(writer.m_hMeshBuffer, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMeshBuffer::GetStaticMetaClass()), 4);
    zCMesh mesh;
    ASSERT_TRUE(LoadCache(mesh, SaveCache(writer, zCMesh::GetStaticMetaClass(), minor, 2)));
    EXPECT_EQ(zMaterialOf(mesh.m_hMaterial)->m_eFaceCulling, 0u);
    EXPECT_STREQ(mesh.m_sOriginalName.GetText(), minor >= 2 ? "old" : "");
  }
}

TEST_F(Meshes, TheDeviceObjectBuildsThePartsFirstAndReleasesOnlyTheMeshBuffers) {
  zCMesh mesh;
  zGetMaterial(mesh.m_hMaterial, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
  zGetMeshBuffer(mesh.m_hMeshBuffer, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMeshBuffer::GetStaticMetaClass()), 4);
  mesh.Lock();
  mesh.Unlock();
  EXPECT_EQ(int(m_oModule.Count(zRENDER_CALL_CREATE_MESH)), 0) << "no device object, none made by Unlock";
  EXPECT_EQ(int(m_oModule.Count(zRENDER_CALL_CREATE_MESH_BUFFER)), 0);

  mesh.EnsureDeviceObject();
  EXPECT_TRUE(mesh.HasDeviceObject());
  EXPECT_EQ(int(m_oModule.Count(zRENDER_CALL_CREATE_MESH)), 1);
  EXPECT_EQ(int(m_oModule.Count(zRENDER_CALL_CREATE_MESH_BUFFER)), 1);
  EXPECT_TRUE(mesh.m_hMeshBuffer.Peek()->HasDeviceObject());
  const int materialCreates = int(m_oModule.Count(zRENDER_CALL_CREATE_MATERIAL));
  mesh.Lock();
  mesh.Unlock();
  EXPECT_EQ(int(m_oModule.Count(zRENDER_CALL_CREATE_MESH)), 2);
  EXPECT_EQ(int(m_oModule.Count(zRENDER_CALL_CREATE_MATERIAL)), materialCreates) << "the material had its device object already";

  EXPECT_TRUE(mesh.ReleaseDeviceObject());
  EXPECT_EQ(int(m_oModule.Count(zRENDER_CALL_RELEASE_MESH)), 1);
  EXPECT_FALSE(mesh.m_hMeshBuffer.Peek()->HasDeviceObject());
  EXPECT_TRUE(mesh.m_hMaterial.Peek()->HasDeviceObject());
  EXPECT_EQ(int(m_oModule.Count(zRENDER_CALL_RELEASE_MATERIAL)), 0);
}

TEST_F(Meshes, AMeshBufferTheModuleRefusesBecomesTheUnitBox) {
  zCMesh mesh;
  zGetMeshBuffer(mesh.m_hMeshBuffer, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMeshBuffer::GetStaticMetaClass()), 4);
  FillMesh(*zMeshBufferOf(mesh.m_hMeshBuffer), 3);
  m_oModule.m_pfnAnswer = [](const zSRenderCall& call, void*) { return call.m_eCall != zRENDER_CALL_CREATE_MESH_BUFFER; };
  mesh.EnsureDeviceObject();
  EXPECT_EQ(zMeshBufferOf(mesh.m_hMeshBuffer)->m_oTriMesh.GetNbVertices(), 16u);
  EXPECT_TRUE(zMeshBufferOf(mesh.m_hMeshBuffer)->HoldsDefaultContent());
}

TEST_F(Meshes, MakeDefaultGivesTheSharedUnitBoxAndKeepsTheMaterial) {
  zCMesh mesh;
  zGetMaterial(mesh.m_hMaterial, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
  zIResource* material = mesh.m_hMaterial.Peek();
  mesh.MakeDefault();
  EXPECT_TRUE(mesh.HoldsDefaultContent());
  EXPECT_EQ(mesh.m_hMaterial.Peek(), material);
  EXPECT_EQ(mesh.m_hMeshBuffer.Peek(), zGetMeshBufferManager().GetDefaultResource());
  EXPECT_TRUE(mesh.m_hMeshBuffer.Peek()->HasDeviceObject()) << "options 1";
}

TEST_F(Meshes, TheUnnamedPartsAMeshMadeGoWithItAndSharedOnesStay) {
  zCResourceHandle shared;
  FetchMaterialFile(shared, "hull.mat.zt", 1);
  const auto count = [](zCResourceList& list) {
    zUInt n = 0;
    for (zIResource* r = list.Begin(); !zCResourceList::AtEnd(r); r = r->m_pNext) ++n;
    return n;
  };
  const zUInt buffers = count(zGetMeshBufferManager().GetDynamic());
  const zUInt materials = count(zGetMaterialManager().GetDynamic());
  {
    zCMesh source;
    source.m_hMaterial = shared.Peek();
    zCString text;
    ASSERT_TRUE(zSaveObjectToText(&source, text));
    zCMesh loaded;
    ASSERT_TRUE(zLoadObjectFromText(&loaded, text));
    zCMesh own;
    ASSERT_TRUE(zSaveObjectToText(&own, text)) << "a mesh saved without parts gets blank ones";
    EXPECT_EQ(count(zGetMaterialManager().GetDynamic()), materials + 1);
  }
  EXPECT_EQ(count(zGetMeshBufferManager().GetDynamic()), buffers);
  EXPECT_EQ(count(zGetMaterialManager().GetDynamic()), materials);
  EXPECT_EQ(shared.Peek()->GetUseCount(), 1u) << "the file's material stays with its other holder";
}
