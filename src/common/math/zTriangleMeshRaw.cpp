// The raw mesh file: a 16-byte header of little-endian 32-bit words (1, tag, triangle count, vertex
// count), then the triangles and the vertices as their in-memory records.

#include "common/math/zTriangleMesh.h"
#include "platform/files/zsysFiles.h"

#include <bit>
#include <cstdio>

static_assert(std::endian::native == std::endian::little, "the records are written in memory order");
static_assert(sizeof(zSTriangle) == 12 && sizeof(zSVertex) == 92, "the file's record sizes");

namespace {

constexpr zUInt32 kHeaderBytes = 16;

zBool Fail(zCString* error, const char* format, zSz path, zUInt64 a = 0, zUInt64 b = 0) {
  if (error) {
    error->Format(format, path, static_cast<unsigned long long>(a), static_cast<unsigned long long>(b));
  }
  return false;
}

// Closes on every way out.
struct FileCloser {
  std::FILE* fp;
  ~FileCloser() {
    if (fp) std::fclose(fp);
  }
};

} // namespace

zBool zSTriangleMesh::LoadRaw(zSTriangleMesh& mesh, zSz path, zUInt32 tag, zCString* error) {
  FileCloser file{zsys::OpenRegularFileStream(path, "rb")};
  if (!file.fp) return Fail(error, "raw mesh \"%s\": cannot be opened", path);
  zUInt32 header[4];
  if (std::fread(header, sizeof(header), 1, file.fp) != 1) {
    return Fail(error, "raw mesh \"%s\": truncated header", path);
  }
  // header[0] is written as 1 and not interpreted.
  if (header[1] != tag) {
    return Fail(error, "raw mesh \"%s\": tag 0x%08llx, expected 0x%08llx", path, header[1], tag);
  }
  const zUInt32 triangleCount = header[2];
  const zUInt32 vertexCount = header[3];

  // The counts are checked against what the file holds before anything is sized by them.
  if (std::fseek(file.fp, 0, SEEK_END) != 0) return Fail(error, "raw mesh \"%s\": cannot be measured", path);
  const long size = std::ftell(file.fp);
  if (size < 0 || std::fseek(file.fp, kHeaderBytes, SEEK_SET) != 0) {
    return Fail(error, "raw mesh \"%s\": cannot be measured", path);
  }
  const zUInt64 needed = zUInt64(triangleCount) * sizeof(zSTriangle) + zUInt64(vertexCount) * sizeof(zSVertex);
  const zUInt64 available = zUInt64(size) - kHeaderBytes;
  if (needed > available) {
    return Fail(error, "raw mesh \"%s\": its counts need %llu bytes after the header, the file holds %llu", path,
                needed, available);
  }

  zCTArray<zSTriangle> triangles;
  zCTArray<zSVertex> vertices;
  triangles.SetCount(triangleCount);
  vertices.Resize(vertexCount);
  if ((triangleCount != 0 &&
       std::fread(triangles.GetItems(), sizeof(zSTriangle), triangleCount, file.fp) != triangleCount) ||
      (vertexCount != 0 && std::fread(vertices.GetItems(), sizeof(zSVertex), vertexCount, file.fp) != vertexCount)) {
    return Fail(error, "raw mesh \"%s\": short read", path);
  }
  // Every later operation indexes the vertices through the triangles unchecked.
  for (zUInt t = 0; t < triangleCount; ++t) {
    const zSTriangle& tri = triangles[t];
    const zUInt32 largest = tri.m_uIndex0 > tri.m_uIndex1 ? (tri.m_uIndex0 > tri.m_uIndex2 ? tri.m_uIndex0 : tri.m_uIndex2)
                                                          : (tri.m_uIndex1 > tri.m_uIndex2 ? tri.m_uIndex1 : tri.m_uIndex2);
    if (largest >= vertexCount) {
      return Fail(error, "raw mesh \"%s\": triangle %llu uses vertex %llu", path, t, largest);
    }
  }
  mesh.m_aTriangles = std::move(triangles);
  mesh.m_aVertices = std::move(vertices);
  return true;
}

zBool zSTriangleMesh::SaveRaw(const zSTriangleMesh& mesh, zSz path, zUInt32 tag, zCString* error) {
  std::FILE* fp = std::fopen(path, "wb+");
  if (!fp) return Fail(error, "raw mesh \"%s\": cannot be created", path);
  const zUInt32 triangleCount = mesh.m_aTriangles.GetCount();
  const zUInt32 vertexCount = mesh.m_aVertices.GetCount();
  const zUInt32 header[4] = {1u, tag, triangleCount, vertexCount};
  // A full disc or a failing device shows in a short write or only when the buffer is flushed by
  // the close: both are checked, so a broken file is never reported as saved.
  zBool ok = std::fwrite(header, sizeof(header), 1, fp) == 1;
  if (ok && triangleCount != 0) {
    ok = std::fwrite(mesh.m_aTriangles.GetItems(), sizeof(zSTriangle), triangleCount, fp) == triangleCount;
  }
  if (ok && vertexCount != 0) {
    ok = std::fwrite(mesh.m_aVertices.GetItems(), sizeof(zSVertex), vertexCount, fp) == vertexCount;
  }
  const zBool closed = std::fclose(fp) == 0;
  if (!ok || !closed) return Fail(error, "raw mesh \"%s\": write failed", path);
  return true;
}
