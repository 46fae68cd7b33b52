#pragma once
// zmodel: the model-reading layer that the importer reads authoring files through. A source becomes
// one Scene record: nodes, meshes, materials and takes, already in the engine's axis system and
// unit, in the shape the importer expects of a model kit (polygons over control points,
// layer elements with their mapping and reference mode, skins of clusters, row-vector transforms).
//
// Back-ends: AssimpBackend reads fbx, dae, obj, 3ds and dxf files, each in a child process (Assimp
// crashes on some damaged files); MemoryBackend hands out scenes built by hand (tests, and mappings
// Assimp never produces). The importer asks GetBackend().
//
// What the Assimp back-end derives, because Assimp does not keep it:
// - node kinds: mesh = the node has meshes; skeleton = no meshes, and a bone of some mesh or a
//   channel of some take names it; other = a camera or a light names it; null = the rest;
// - every node is visible;
// - a node's meshes are concatenated into one mesh: control points are Assimp's vertices (no
//   joining), one polygon per face, and the material element maps "ByPolygon"/"IndexToDirect" into
//   the node's material list; normals, tangents, binormals, the first texture coordinates and the
//   first colours map "ByVertice"/"Direct";
// - the axis system ("UpAxis", "FrontAxis", "CoordAxis" and their signs) and the unit
//   ("UnitScaleFactor", centimetres per unit) of an FBX file are one pre-transform above the root,
//   so every global transform holds them; other formats keep the identity and the unit scale 1;
// - a node's skin has one cluster per bone name over all its meshes; the link transform is the
//   mesh node's global transform after the inverse of the bone's offset;
// - takes start at 0 and interpolate their keys (positions and scales linearly, rotations along
//   the shorter arc), holding the first and last keys outside them;
// - texture paths are kept as the file stores them; take names are bare ("Walk").

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zmodel {

// Time values count this many units per second.
inline constexpr std::int64_t kTimeUnitsPerSecond = 46186158000LL;
// Sources above this size are refused before any parsing.
inline constexpr std::uint64_t kMaxSourceBytes = 256ull << 20;

enum class NodeKind : int { Other = 0, Null = 1, Skeleton = 3, Mesh = 4 };
enum class Mapping : int { ByVertice, ByPolygonVertex, ByPolygon, AllSame };
enum class Reference : int { Direct, IndexToDirect };
// How a node takes its parent's scale: the kit's three modes (only the first from Assimp).
enum class InheritMode : int { RrSs, RSrs, Rrs };

struct Vec2 {
  double x = 0, y = 0;
};
struct Vec3 {
  double x = 0, y = 0, z = 0;
};
struct Vec4 {
  double x = 0, y = 0, z = 0, w = 0;
};

// 4x4 doubles for row vectors (p' = p M): translation in elements 12 to 14.
struct Matrix {
  double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Matrix Translation(double x, double y, double z);
  static Matrix Scale(double x, double y, double z);
  // a then b: p (a b).
  static Matrix Product(const Matrix& a, const Matrix& b);
  Vec3 TransformPoint(const Vec3& p) const;
  bool operator==(const Matrix& o) const;
};

// One layer element: the values and, for "IndexToDirect", the indices into them.
template <class T>
struct LayerElement {
  bool present = false;
  Mapping mapping = Mapping::ByVertice;
  Reference reference = Reference::Direct;
  std::vector<T> direct;
  std::vector<int> index;
};

struct Cluster {
  int linkNode = -1;     // node index of the bone, -1 when none
  Matrix transformLink;  // the bone's global transform at binding time
  std::vector<int> indices;
  std::vector<double> weights;
};

struct Skin {
  std::vector<Cluster> clusters;
};

struct Mesh {
  std::vector<Vec3> controlPoints;
  // Polygon p covers polygonVertices[polygonStarts[p] .. polygonStarts[p + 1]).
  std::vector<int> polygonStarts{0};
  std::vector<int> polygonVertices;
  LayerElement<Vec3> normals, binormals, tangents;
  LayerElement<Vec2> uvs;
  LayerElement<Vec4> colors;
  // Material slots of the owning node; "Direct" keeps the indices in index as well.
  LayerElement<int> materials;
  std::vector<Skin> skins;
  int ownerNode = -1;

  int GetPolygonCount() const { return int(polygonStarts.size()) - 1; }
  int GetPolygonSize(int polygon) const;
};

struct Material {
  std::string name;
  bool phong = false;  // a Phong material is a Lambert too
  Vec3 diffuseColor{1, 1, 1};
  Vec3 specularColor{0, 0, 0};
  // "DiffuseColor", "NormalMap", "SpecularColor" file textures, as stored; empty when none.
  std::string diffuseTexture, normalTexture, specularTexture;
};

struct Node {
  std::string name;
  int parent = -1;
  std::vector<int> children;
  NodeKind kind = NodeKind::Null;
  bool visible = true;
  InheritMode inherit = InheritMode::RrSs;
  Matrix local;   // without animation
  Matrix global;  // without animation, pre-transform included
  int mesh = -1;  // index into Scene::meshes
  std::vector<int> materials;  // indices into Scene::materials
};

// Keys of one node in one take, times in time units.
struct Channel {
  int node = -1;
  std::vector<std::int64_t> positionTimes, rotationTimes, scaleTimes;
  std::vector<Vec3> positions, scales;
  std::vector<Vec4> rotations;  // quaternions x, y, z, w
};

struct Take {
  std::string name;
  std::int64_t start = 0, stop = 0;
  std::vector<Channel> channels;

  // The kit's animation layers: one holding every channel, none without channels. A single layer
  // needs no baking, so no take of this layer fails a bake.
  int GetLayerCount() const { return channels.empty() ? 0 : 1; }
};

// Axis system: each axis 0 (X), 1 (Y) or 2 (Z) with sign +1 or -1.
struct AxisSystem {
  int up = 1, upSign = 1, front = 2, frontSign = 1, coord = 0, coordSign = 1;
};

struct Scene {
  AxisSystem sourceAxis;   // as the source stated it (converted already)
  double unitScale = 1.0;  // metres per source unit (converted already)
  double frameRate = 30.0;
  std::vector<Node> nodes;  // depth-first pre-order, node 0 the root
  std::vector<Mesh> meshes;
  std::vector<Material> materials;
  std::vector<Take> takes;

  // The node's local transform at the time in the take (keys interpolated); its static local
  // transform for a take or node out of range or without a channel.
  Matrix EvaluateLocal(int node, int take, std::int64_t time) const;
  // The same through every parent, pre-transform included.
  Matrix EvaluateGlobal(int node, int take, std::int64_t time) const;
  // Every node's global transform at the time, one local evaluation per node where parents come
  // before their children (EvaluateGlobal node by node evaluates every ancestor again).
  void EvaluateGlobals(int take, std::int64_t time, std::vector<Matrix>& out) const;

  // --- Building by hand (the in-memory back-end). Nodes are added in pre-order.
  // A root node with the pre-transform as its local transform.
  int AddRoot(const Matrix& preTransform = Matrix());
  int AddNode(int parent, const std::string& name, NodeKind kind, const Matrix& local);
  int AddMesh(int node, Mesh mesh);
};

// The rotation and scale of an axis-and-unit conversion as a row-vector matrix.
Matrix AxisUnitTransform(const AxisSystem& axis, double unitScale);

class Backend {
 public:
  virtual ~Backend() = default;
  // Reads the file into out; false and a one-line reason otherwise (out then unchanged).
  virtual bool Read(const std::string& path, Scene& out, std::string& error) = 0;
};

// Reads fbx, dae, obj, 3ds and dxf files through Assimp; any other extension is refused.
class AssimpBackend : public Backend {
 public:
  bool Read(const std::string& path, Scene& out, std::string& error) override;
};

// Scenes registered by path.
class MemoryBackend : public Backend {
 public:
  void Add(const std::string& path, Scene scene);
  bool Read(const std::string& path, Scene& out, std::string& error) override;

 private:
  std::vector<std::pair<std::string, Scene>> m_scenes;
};

// The scene as bytes and back: the Assimp back-end reads in a process of its own (a file that makes
// Assimp crash or leak harms only that process) and hands the scene over this way. Loading checks
// every count and every index a scene hands out; false (out unchanged) for damaged bytes.
std::string SaveSceneBytes(const Scene& scene);
bool LoadSceneBytes(std::string_view bytes, Scene& out);

// Whether the file name ends in an accepted extension (case ignored).
bool IsAcceptedSource(const std::string& path);

// The back-end the importer reads through: Assimp unless a test set another. Null restores it.
Backend& GetBackend();
void SetBackend(Backend* backend);

}  // namespace zmodel
