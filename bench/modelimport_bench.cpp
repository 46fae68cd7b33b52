// Importing a model source: a generated OBJ grid of 100,352 triangles read into a geometry through
// the importer (Assimp in its own process, the node walk, the weld), reported as welded vertices per
// second; and the weld the importer uses (zSTriangleMesh::Weld, a hashed grid at this size) against
// the pairwise weld (WeldExact) on copies of the same unwelded buffer in the same run:
// "pairwise_over_weld" is how many times longer the pairwise weld takes. Then the conversion of one
// 10-second take of a 60-bone skeleton into an animation (tracks sampled at 30 frames per second,
// corrected and thinned), reported as bone samples per second, against interpolating the same
// channels straight from Assimp's key records at the same times in the same run:
// "convert_over_direct" is how many times longer the conversion takes.

#include "common/files/zArchive.h"
#include "common/math/zTriangleMesh.h"
#include "editor/zFbxImporter.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMesh.h"
#include "engine/scene3d/zAnimation.h"
#include "engine/scene3d/zGeometry.h"
#include "zBenchRegistry.h"
#include "zBenchTime.h"

#include <assimp/anim.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using zbench::Seconds;

// Quads per side: 2 * 224 * 224 = 100,352 triangles over 225 * 225 grid points.
constexpr zUInt kSide = 224;

void BuildImportRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),      Z_META_ANNOUNCE(zCShader),      Z_META_ANNOUNCE(zCMaterial),
      Z_META_ANNOUNCE(zCMeshBuffer),   Z_META_ANNOUNCE(zCMesh),        Z_META_ANNOUNCE(zCBone),
      Z_META_ANNOUNCE(zCSkeleton),     Z_META_ANNOUNCE(zCGeometry),    Z_META_ANNOUNCE(zCAnimationTrack),
      Z_META_ANNOUNCE(zCAnimation),    Z_META_ANNOUNCE(zIResourceImporter), Z_META_ANNOUNCE(zCFbxImporter)};
  zbench::BuildRegistry(kRows);
}

std::string GridObj() {
  std::string text;
  for (zUInt z = 0; z <= kSide; ++z)
    for (zUInt x = 0; x <= kSide; ++x) text += "v " + std::to_string(x) + " 0 " + std::to_string(z) + "\n";
  text += "vn 0 1 0\n";
  for (zUInt z = 0; z < kSide; ++z)
    for (zUInt x = 0; x < kSide; ++x) {
      const zUInt a = z * (kSide + 1) + x + 1, b = a + 1, c = a + kSide + 1, d = c + 1;
      text += "f " + std::to_string(a) + "//1 " + std::to_string(c) + "//1 " + std::to_string(b) + "//1\n";
      text += "f " + std::to_string(b) + "//1 " + std::to_string(c) + "//1 " + std::to_string(d) + "//1\n";
    }
  return text;
}

// The grid as the node walk leaves it: three vertices per triangle, before any weld.
zSTriangleMesh UnweldedGrid() {
  zSTriangleMesh mesh;
  auto corner = [&](zUInt x, zUInt z) {
    zSVertex& v = *zSTriangleMesh::AddVertices(mesh, 1);
    v.m_v3Position = zCVec3(zFloat(x), 0, zFloat(z));
    v.m_v3Normal = zCVec3(0, 1, 0);
  };
  for (zUInt z = 0; z < kSide; ++z)
    for (zUInt x = 0; x < kSide; ++x) {
      const zUInt first = mesh.GetNbVertices();
      corner(x, z), corner(x, z + 1), corner(x + 1, z);
      corner(x + 1, z), corner(x, z + 1), corner(x + 1, z + 1);
      zSTriangle* t = zSTriangleMesh::AddTriangles(mesh, 2);
      t[0] = zSTriangle{first, first + 1, first + 2};
      t[1] = zSTriangle{first + 3, first + 4, first + 5};
    }
  return mesh;
}

void BM_ImportObjGrid(benchmark::State& state) {
  BuildImportRegistry();
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "zmodelimport-bench";
  std::filesystem::create_directories(root / "Ships");
  std::ofstream(root / "Ships" / "Grid.obj") << GridObj();
  zSetDataRoot(zCString((root.string() + "/").c_str()));
  zScanArchiveFolders(zEmptyViewA);
  const zCResourceRef ref("Ships"_zl, "Grid.obj"_zl, zCGeometry::GetStaticMetaClass());
  double seconds = 0;
  zUInt64 vertices = 0;
  for (auto _ : state) {
    zCGeometry geometry;
    zCFbxImporter importer;
    seconds += Seconds([&] {
      if (!importer.Import(ref, zCGeometry::GetStaticMetaClass(), &geometry)) state.SkipWithError("import failed");
    });
    for (zUInt32 i = 0; i < geometry.GetMeshCount(); ++i)
      vertices += zMeshBufferOf(zMeshOf(geometry.GetMesh(i))->m_hMeshBuffer)->m_oTriMesh.GetNbVertices();
  }
  std::filesystem::remove_all(root);
  state.counters["import_ms"] = seconds / double(state.iterations()) * 1e3;
  state.counters["welded_vertices_per_s"] = double(vertices) / seconds;
}
BENCHMARK(BM_ImportObjGrid)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_WeldAgainstPairwise(benchmark::State& state) {
  const zSTriangleMesh unwelded = UnweldedGrid();
  double weld = 0, pairwise = 0;
  zUInt64 removed = 0;
  for (auto _ : state) {
    zSTriangleMesh a(unwelded), b(unwelded);
    weld += Seconds([&] { removed += zSTriangleMesh::Weld(a); });
    pairwise += Seconds([&] { removed += zSTriangleMesh::WeldExact(b.m_aVertices, b.m_aTriangles); });
    if (a.GetNbVertices() != b.GetNbVertices()) state.SkipWithError("the two welds disagree");
  }
  benchmark::DoNotOptimize(removed);
  const double runs = double(state.iterations());
  state.counters["weld_ms"] = weld / runs * 1e3;
  state.counters["pairwise_ms"] = pairwise / runs * 1e3;
  state.counters["pairwise_over_weld"] = pairwise / weld;
}
// The pairwise weld of 301,056 vertices takes seconds: one pass is enough to show the ratio.
BENCHMARK(BM_WeldAgainstPairwise)->Unit(benchmark::kMillisecond)->Iterations(1);

constexpr int kBones = 60;
constexpr int kTakeSeconds = 10;
constexpr int kKeysPerSecond = 30;
constexpr std::int64_t kSecond = zmodel::kTimeUnitsPerSecond;

// A chain of 60 bones under the root, each swinging about its own axis and bobbing, keyed 30 times
// a second over 10 seconds; the same keys as Assimp's channel records.
struct zSBenchTake {
  zmodel::Scene scene;
  std::vector<aiNodeAnim> channels;
  std::vector<std::vector<aiVectorKey>> positions;
  std::vector<std::vector<aiQuatKey>> rotations;

  zSBenchTake() {
    int parent = scene.AddRoot();
    zmodel::Take& take = scene.takes.emplace_back();
    take.name = "Walk";
    take.stop = kTakeSeconds * kSecond;
    scene.frameRate = kKeysPerSecond;
    positions.resize(kBones);
    rotations.resize(kBones);
    for (int b = 0; b < kBones; ++b) {
      parent = scene.AddNode(parent, "Bone" + std::to_string(b), zmodel::NodeKind::Skeleton,
                             zmodel::Matrix::Translation(0, 1, 0));
      zmodel::Channel& channel = take.channels.emplace_back();
      channel.node = parent;
      for (int k = 0; k <= kTakeSeconds * kKeysPerSecond; ++k) {
        const double t = double(k) / kKeysPerSecond;
        const double angle = 0.5 * std::sin(t * 2.0 + b), bob = 1.0 + 0.1 * std::cos(t * 3.0 + b);
        const std::int64_t time = std::int64_t(t * double(kSecond));
        const aiQuaternion q(aiVector3D(b % 3 == 0, b % 3 == 1, b % 3 == 2), ai_real(angle));
        channel.positionTimes.push_back(time);
        channel.positions.push_back({0, bob, 0});
        channel.rotationTimes.push_back(time);
        channel.rotations.push_back({q.x, q.y, q.z, q.w});
        positions[size_t(b)].push_back(aiVectorKey(t, aiVector3D(0, ai_real(bob), 0)));
        rotations[size_t(b)].push_back(aiQuatKey(t, q));
      }
    }
  }
};

// The channel's local transform at the time, as a reader of Assimp's records would get it: the
// keys around the time, positions blended linearly and rotations by Assimp's own interpolation.
template <class TKey>
size_t KeyBefore(const std::vector<TKey>& keys, double t) {
  const auto next = std::upper_bound(keys.begin(), keys.end(), t, [](double u, const TKey& k) { return u < k.mTime; });
  return next == keys.begin() ? 0 : size_t(next - keys.begin()) - 1;
}

aiMatrix4x4 SampleDirect(const std::vector<aiVectorKey>& positions, const std::vector<aiQuatKey>& rotations, double t) {
  const size_t p = KeyBefore(positions, t), r = KeyBefore(rotations, t);
  aiVector3D position = positions[p].mValue;
  if (p + 1 < positions.size()) {
    const double f = (t - positions[p].mTime) / (positions[p + 1].mTime - positions[p].mTime);
    position += (positions[p + 1].mValue - positions[p].mValue) * ai_real(std::clamp(f, 0.0, 1.0));
  }
  aiQuaternion rotation = rotations[r].mValue;
  if (r + 1 < rotations.size()) {
    const double f = (t - rotations[r].mTime) / (rotations[r + 1].mTime - rotations[r].mTime);
    aiQuaternion::Interpolate(rotation, rotations[r].mValue, rotations[r + 1].mValue, ai_real(std::clamp(f, 0.0, 1.0)));
  }
  return aiMatrix4x4(aiVector3D(1, 1, 1), rotation, position);
}

void BM_ConvertTakeAgainstDirectSampling(benchmark::State& state) {
  BuildImportRegistry();
  const std::filesystem::path root = std::filesystem::temp_directory_path() / "zanimimport-bench";
  std::filesystem::create_directories(root / "Anims");
  zSetDataRoot(zCString((root.string() + "/").c_str()));
  zScanArchiveFolders(zEmptyViewA);
  const zCResourceRef ref("Anims"_zl, "Walk.fbx"_zl, zCAnimation::GetStaticMetaClass());
  zCString file;
  ref.GetFilePath(file);
  zSBenchTake take;
  zmodel::MemoryBackend memory;
  memory.Add(file.GetText(), take.scene);
  zmodel::SetBackend(&memory);

  const int times = kTakeSeconds * kKeysPerSecond + 1;
  double convert = 0, direct = 0;
  zUInt64 samples = 0, keys = 0;
  aiMatrix4x4 sum;
  for (auto _ : state) {
    zCAnimation animation;
    zCFbxImporter importer;
    convert += Seconds([&] {
      if (!importer.Import(ref, zCAnimation::GetStaticMetaClass(), &animation)) state.SkipWithError("import failed");
    });
    for (const zCAnimationTrack& track : animation.m_vAnimTracks) keys += track.m_vKeys.GetCount();
    direct += Seconds([&] {
      for (int i = 0; i < times; ++i)
        for (int b = 0; b < kBones; ++b) {
          const aiMatrix4x4 m = SampleDirect(take.positions[size_t(b)], take.rotations[size_t(b)], double(i) / kKeysPerSecond);
          sum.a4 += m.a4 + m.b4;
        }
    });
    samples += zUInt64(times) * kBones;
  }
  benchmark::DoNotOptimize(sum);
  zmodel::SetBackend(nullptr);
  std::filesystem::remove_all(root);
  state.counters["convert_ms"] = convert / double(state.iterations()) * 1e3;
  state.counters["samples_per_s"] = double(samples) / convert;
  state.counters["direct_samples_per_s"] = double(samples) / direct;
  state.counters["convert_over_direct"] = convert / direct;
  state.counters["kept_keys"] = double(keys) / double(state.iterations());
}
BENCHMARK(BM_ConvertTakeAgainstDirectSampling)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
