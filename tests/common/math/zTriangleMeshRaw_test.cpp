/*
 * Checks saving a mesh to a raw binary file and loading it back. The file is a 16-byte header
 * followed by the triangle records and then the vertex records, copied straight from memory. A
 * load must match the tag, the sizes and the index range before it changes the target mesh; on
 * failure the old contents stay and a message gives the reason.
 */
#include "common/math/zTriangleMesh.h"

#include "zTestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

namespace {

constexpr zUInt32 kTag = 0x4D455348u;

zSTriangleMesh SampleMesh() {
  zSTriangleMesh mesh;
  zSVertex* v = zSTriangleMesh::AddQuadIndices(mesh);
  for (zInt i = 0; i < 4; ++i) {
    v[i].m_v3Position = {static_cast<zFloat>(i), 2.0f, -3.5f};
    v[i].m_aSkinBones[2] = static_cast<zUInt8>(i + 1);
    v[i].m_aSkinWeights[2] = 0.25f;
    v[i].m_oColor = {0.5f, 0.25f, 0.125f, 1.0f};
  }
  return mesh;
}

// Builds file bytes from 32-bit words in the machine's own byte order, the same order the header
// is compared in.
std::string Words(std::initializer_list<zUInt32> words) {
  std::string bytes(words.size() * 4, '\0');
  std::memcpy(bytes.data(), words.begin(), bytes.size());
  return bytes;
}

// A mesh that must come out of a failed load untouched.
zSTriangleMesh Untouched() {
  zSTriangleMesh mesh;
  zSTriangleMesh::AddTriangle(mesh)->m_v3Position = {9.0f, 9.0f, 9.0f};
  return mesh;
}

} // namespace

TEST(zTriangleMeshRaw, ASavedMeshLoadsBackWholeWithTheSameTag) {
  zTestFolder folder;
  const std::string path = folder / "quad.raw";
  const zSTriangleMesh saved = SampleMesh();
  ASSERT_TRUE(zSTriangleMesh::SaveRaw(saved, path.c_str(), kTag));
  // A triangle takes 12 bytes and a vertex 92, so the file has 16 + 24 + 368 = 408 bytes. A change
  // to either struct's size breaks this line and the files already saved.
  EXPECT_EQ(zTestFolder::Read(path).size(), 16u + 2 * 12 + 4 * 92);

  zSTriangleMesh loaded = Untouched();
  ASSERT_TRUE(zSTriangleMesh::LoadRaw(loaded, path.c_str(), kTag));
  ASSERT_EQ(loaded.GetNbVertices(), 4u);
  ASSERT_EQ(loaded.GetNbTriangles(), 2u);
  // Comparing whole records also covers the fields the sample leaves at their defaults.
  EXPECT_EQ(std::memcmp(loaded.m_aVertices.GetItems(), saved.m_aVertices.GetItems(), 4 * sizeof(zSVertex)), 0);
  EXPECT_EQ(std::memcmp(loaded.m_aTriangles.GetItems(), saved.m_aTriangles.GetItems(), 2 * sizeof(zSTriangle)), 0);
}

TEST(zTriangleMeshRaw, AMeshWithoutTrianglesIsTheHeaderFollowedByItsVertices) {
  zTestFolder folder;
  const std::string path = folder / "points.raw";
  zSTriangleMesh mesh;
  zSTriangleMesh::AddVertices(mesh, 2)[1].m_v3Position = {1.0f, 2.0f, 3.0f};
  ASSERT_TRUE(zSTriangleMesh::SaveRaw(mesh, path.c_str(), 7u));
  const std::string bytes = zTestFolder::Read(path);
  ASSERT_EQ(bytes.size(), 16u + 2 * 92);
  // The header words are 1, the caller's tag, the triangle count and the vertex count, in that
  // order.
  EXPECT_EQ(bytes.substr(0, 16), Words({1u, 7u, 0u, 2u}));
  EXPECT_EQ(std::memcmp(bytes.data() + 16, mesh.m_aVertices.GetItems(), 2 * sizeof(zSVertex)), 0);
}

TEST(zTriangleMeshRaw, BadFilesAreRefusedWithAReasonAndLeaveTheMeshAlone) {
  zTestFolder folder;
  const std::string good = folder / "good.raw";
  ASSERT_TRUE(zSTriangleMesh::SaveRaw(SampleMesh(), good.c_str(), kTag));
  const std::string bytes = zTestFolder::Read(good);
  std::string badIndex = bytes;
  const zUInt32 four = 4; // one past the last vertex
  // Skips the header, the first triangle and one index, which lands on the second index of the
  // second triangle.
  std::memcpy(badIndex.data() + 16 + 12 + 4, &four, 4);

  // The huge counts come with no records at all. Their byte total does not fit in 32 bits, so the
  // size check needs wider arithmetic to see that the file is too short.
  struct Case {
    const char* name;
    std::string content;
    zUInt32 tag;
    const char* reason;
  } cases[] = {
      {"wrong tag", bytes, kTag + 1, "tag"},
      {"truncated header", bytes.substr(0, 10), kTag, "truncated header"},
      {"truncated records", bytes.substr(0, bytes.size() - 1), kTag, "counts need"},
      {"huge counts", Words({1u, kTag, 0xFFFFFFFFu, 0xFFFFFFFFu}), kTag, "counts need"},
      {"index out of range", badIndex, kTag, "uses vertex 4"},
  };
  for (const Case& c : cases) {
    const std::string path = folder / "bad.raw";
    zTestFolder::Write(path, c.content);
    // A fresh mesh with known contents for each case, so changes made by one failed load cannot
    // hide in the next.
    zSTriangleMesh mesh = Untouched();
    zCString error;
    EXPECT_FALSE(zSTriangleMesh::LoadRaw(mesh, path.c_str(), c.tag, &error)) << c.name;
    EXPECT_NE(std::strstr(error.GetText(), c.reason), nullptr) << c.name << ": " << error.GetText();
    ASSERT_EQ(mesh.GetNbVertices(), 3u) << c.name;
    EXPECT_EQ(mesh.GetNbTriangles(), 1u) << c.name;
    EXPECT_EQ(mesh.m_aVertices[0].m_v3Position, zCVec3(9.0f, 9.0f, 9.0f)) << c.name;
  }
  zSTriangleMesh mesh;
  // The error argument can be left out; the result alone reports the failure.
  EXPECT_FALSE(zSTriangleMesh::LoadRaw(mesh, (folder / "missing.raw").c_str(), kTag));
}

TEST(zTriangleMeshRaw, SavingReportsFailureWhenTheFileCannotBeWritten) {
  zTestFolder folder;
  zCString error;
  EXPECT_FALSE(zSTriangleMesh::SaveRaw(SampleMesh(), (folder / "no/such/folder.raw").c_str(), kTag, &error));
  EXPECT_NE(std::strstr(error.GetText(), "cannot be created"), nullptr);
  // A device that accepts the open but refuses the bytes: the failure shows at the write or the close.
  if (access("/dev/full", W_OK) == 0) {
    // /dev/full is a Linux device that fails writes with "no space left", so this part runs only
    // where it exists and can be written.
    EXPECT_FALSE(zSTriangleMesh::SaveRaw(SampleMesh(), "/dev/full", kTag, &error));
    EXPECT_NE(std::strstr(error.GetText(), "write failed"), nullptr);
  }
}
