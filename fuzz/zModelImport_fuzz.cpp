// The model-reading layer over a source file: the first byte picks the format (fbx, dae, obj, 3ds,
// dxf), the rest is the file. A scene that reads is walked through every index the layer
// hands out, as the import paths walk it.
#include "zFuzzSupport.h"

#include "platform/zmodel/zmodelApi.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr const char* kFormats[] = {"fbx", "dae", "obj", "3ds", "dxf"};

void Walk(const zmodel::Scene& scene) {
  for (size_t n = 0; n < scene.nodes.size(); ++n) {
    const zmodel::Node& node = scene.nodes[n];
    for (int child : node.children) (void)scene.nodes.at(size_t(child));
    for (int material : node.materials) (void)scene.materials.at(size_t(material));
    if (node.mesh < 0) continue;
    const zmodel::Mesh& mesh = scene.meshes.at(size_t(node.mesh));
    for (int p = 0; p < mesh.GetPolygonCount(); ++p)
      for (int k = 0; k < mesh.GetPolygonSize(p); ++k) {
        const int point = mesh.polygonVertices.at(size_t(mesh.polygonStarts.at(size_t(p)) + k));
        (void)mesh.controlPoints.at(size_t(point));
      }
    for (const zmodel::Skin& skin : mesh.skins)
      for (const zmodel::Cluster& cluster : skin.clusters) {
        if (cluster.linkNode >= 0) (void)scene.nodes.at(size_t(cluster.linkNode));
        for (int index : cluster.indices) (void)mesh.controlPoints.at(size_t(index));
      }
  }
  // The first take's keys at its middle, through every parent.
  const int take = scene.takes.empty() ? -1 : 0;
  const std::int64_t middle = take < 0 ? 0 : scene.takes[0].stop / 2;
  for (size_t n = 0; n < scene.nodes.size() && n < 64; ++n) scene.EvaluateGlobal(int(n), take, middle);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const char* format = kFormats[data[0] % (sizeof kFormats / sizeof kFormats[0])];
  const std::string path = zfuzz::ScratchFolder() + "model." + format;
  if (!zfuzz::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1))) return 0;
  zmodel::Scene scene;
  std::string error;
  if (zmodel::AssimpBackend().Read(path, scene, error)) Walk(scene);
  return 0;
}
