/*
 * Builds a scene's node tree, works out where each node stands at a time in a take, and chooses
 * the backend that reads scenes. Matrices act on row vectors, so in a product the left factor
 * applies first and translation sits in elements 12 to 14. Evaluation finds the keys around a
 * time, blends them, composes a local matrix and multiplies it up the parent chain. Adding a
 * parent before its children fills in the stored globals and lets the evaluation of all nodes
 * reuse finished parents. Vectors own the nodes and meshes, which refer to each other by index.
 */
#include "platform/zmodel/zmodelApi.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace zmodel {

// Sets only the offset and relies on a default Matrix being the identity, as Scale and Compose do
// too.
Matrix Matrix::Translation(double x, double y, double z) {
  Matrix r;
  r.m[12] = x;
  r.m[13] = y;
  r.m[14] = z;
  return r;
}

Matrix Matrix::Scale(double x, double y, double z) {
  Matrix r;
  r.m[0] = x;
  r.m[5] = y;
  r.m[10] = z;
  return r;
}

// Applies a first, then b. With a = Scale(2,2,2) and b = Translation(1,0,0), the point (1,0,0)
// goes to (3,0,0); with the two swapped it goes to (4,0,0).
Matrix Matrix::Product(const Matrix& a, const Matrix& b) {
  Matrix r;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      double sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.m[i * 4 + k] * b.m[k * 4 + j];
      r.m[i * 4 + j] = sum;
    }
  return r;
}

// Takes the point's fourth coordinate as 1 and does not divide by a resulting one, so this fits
// affine matrices, not projections.
Vec3 Matrix::TransformPoint(const Vec3& p) const {
  return {p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12], p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
          p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]};
}

// Exact comparison without tolerance: matrices that differ by rounding are unequal.
bool Matrix::operator==(const Matrix& o) const { return std::equal(m, m + 16, o.m); }

// polygonStarts has one entry more than there are polygons, so the last polygon also has an end to
// subtract from. Starts {0, 3, 7} give sizes 3 and 4.
int Mesh::GetPolygonSize(int polygon) const {
  if (polygon < 0 || polygon >= GetPolygonCount()) return 0;
  return polygonStarts[size_t(polygon) + 1] - polygonStarts[size_t(polygon)];
}

Matrix AxisUnitTransform(const AxisSystem& axis, double unitScale) {
  // Row i says where the source's axis i goes: its up axis to +Y, its front axis to +Z and its
  // coordinate (right) axis to +X, each with its sign, all scaled to metres.
  Matrix r;
  // The identity's diagonal has to go first: when axes swap places, its ones would remain beside
  // the new entries and skew the result.
  std::fill(r.m, r.m + 16, 0.0);
  r.m[15] = 1;
  const auto axisOk = [](int a) { return a >= 0 && a <= 2; };
  // The three axes must be a permutation of 0, 1 and 2. A repeated axis would leave another row
  // zero and flatten the scene, so bad input gets the unit scale alone.
  if (!axisOk(axis.up) || !axisOk(axis.front) || !axisOk(axis.coord) || axis.up == axis.front ||
      axis.up == axis.coord || axis.front == axis.coord)
    return Matrix::Scale(unitScale, unitScale, unitScale);
  const auto sign = [](int s) { return s < 0 ? -1.0 : 1.0; };
  // With up = 2, a positive sign and unitScale 0.01, element 9 becomes 0.01, so the source point
  // (0, 0, 100) lands at (0, 1, 0).
  r.m[axis.coord * 4 + 0] = sign(axis.coordSign) * unitScale;
  r.m[axis.up * 4 + 1] = sign(axis.upSign) * unitScale;
  r.m[axis.front * 4 + 2] = sign(axis.frontSign) * unitScale;
  return r;
}

namespace {

// The last key at or before the time and the blend towards the next.
template <class TKey>
bool FindKey(const std::vector<std::int64_t>& times, const std::vector<TKey>& keys, std::int64_t time, size_t& at,
             double& blend) {
  // Times and keys of unequal length are cut to the shorter one. The times must be in ascending
  // order for the binary search; with no keys, at and blend stay unwritten.
  const size_t count = std::min(times.size(), keys.size());
  if (count == 0) return false;
  const auto next = std::upper_bound(times.begin(), times.begin() + std::ptrdiff_t(count), time);
  // A time before the first key holds that key; a time after the last key likewise ends with blend
  // 0 on the last one.
  if (next == times.begin()) {
    at = 0;
    blend = 0;
    return true;
  }
  at = size_t(next - times.begin()) - 1;
  blend = 0;
  // For times {0, 10, 20} and time 15, next is entry 2, so at is 1 and blend is 5 / 10 = 0.5.
  if (at + 1 < count && times[at + 1] > times[at])
    blend = double(time - times[at]) / double(times[at + 1] - times[at]);
  return true;
}

Vec3 Lerp(const Vec3& a, const Vec3& b, double t) {
  return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

// Along the shorter arc; nearly equal keys blend linearly, where the arc's sine would vanish.
Vec4 Slerp(const Vec4& a, Vec4 b, double t) {
  double cosine = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  // A quaternion and its negative are the same rotation, so flipping b changes only the route
  // taken, not the end pose.
  if (cosine < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosine = -cosine;
  }
  double wa = 1 - t, wb = t;
  if (cosine < 0.9995) {
    const double angle = std::acos(std::min(cosine, 1.0));
    const double sine = std::sin(angle);
    wa = std::sin((1 - t) * angle) / sine;
    wb = std::sin(t * angle) / sine;
  }
  Vec4 r{a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
  // Linear weights cut across the arc and give a length below 1, which Compose would turn into a
  // distorted rotation. A zero result is left as it is to avoid dividing by zero.
  const double len = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
  if (len > 0) r = {r.x / len, r.y / len, r.z / len, r.w / len};
  return r;
}

// Scale, then rotation, then translation, for row vectors.
Matrix Compose(const Vec3& t, const Vec4& q, const Vec3& s) {
  // The quaternion must have unit length. Scaling row i of the rotation by scale[i] is what puts
  // the scale before the rotation.
  const double x = q.x, y = q.y, z = q.z, w = q.w;
  const double rot[9] = {1 - 2 * (y * y + z * z), 2 * (x * y + z * w),     2 * (x * z - y * w),
                         2 * (x * y - z * w),     1 - 2 * (x * x + z * z), 2 * (y * z + x * w),
                         2 * (x * z + y * w),     2 * (y * z - x * w),     1 - 2 * (x * x + y * y)};
  Matrix r;
  const double scale[3] = {s.x, s.y, s.z};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i * 4 + j] = rot[i * 3 + j] * scale[i];
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

// Splits a static local transform into translation, rotation and scale, so that a channel that
// keys only some of them keeps the others.
void Decompose(const Matrix& m, Vec3& t, Vec4& q, Vec3& s) {
  t = {m.m[12], m.m[13], m.m[14]};
  double rows[3][3];
  double lengths[3];
  for (int i = 0; i < 3; ++i) {
    const double len = std::sqrt(m.m[i * 4] * m.m[i * 4] + m.m[i * 4 + 1] * m.m[i * 4 + 1] +
                                 m.m[i * 4 + 2] * m.m[i * 4 + 2]);
    lengths[i] = len;
    // A row of zero length, from a zero scale, becomes zeros instead of a division by zero.
    for (int j = 0; j < 3; ++j) rows[i][j] = len > 0 ? m.m[i * 4 + j] / len : 0;
  }
  s = {lengths[0], lengths[1], lengths[2]};
  const double trace = rows[0][0] + rows[1][1] + rows[2][2];
  // Each branch divides by a quaternion component that is large enough, since a small divisor
  // would magnify rounding. A half turn about X has diagonal (1, -1, -1) and trace -1, where the
  // first formula would divide by zero; the second gets k = 4 and q = (1, 0, 0, 0).
  if (trace > 0) {
    const double k = 0.5 / std::sqrt(trace + 1.0);
    q = {(rows[1][2] - rows[2][1]) * k, (rows[2][0] - rows[0][2]) * k, (rows[0][1] - rows[1][0]) * k, 0.25 / k};
  } else if (rows[0][0] > rows[1][1] && rows[0][0] > rows[2][2]) {
    const double k = 2.0 * std::sqrt(1.0 + rows[0][0] - rows[1][1] - rows[2][2]);
    q = {0.25 * k, (rows[1][0] + rows[0][1]) / k, (rows[2][0] + rows[0][2]) / k, (rows[1][2] - rows[2][1]) / k};
  } else if (rows[1][1] > rows[2][2]) {
    const double k = 2.0 * std::sqrt(1.0 + rows[1][1] - rows[0][0] - rows[2][2]);
    q = {(rows[1][0] + rows[0][1]) / k, 0.25 * k, (rows[2][1] + rows[1][2]) / k, (rows[2][0] - rows[0][2]) / k};
  } else {
    const double k = 2.0 * std::sqrt(1.0 + rows[2][2] - rows[0][0] - rows[1][1]);
    q = {(rows[2][0] + rows[0][2]) / k, (rows[2][1] + rows[1][2]) / k, 0.25 * k, (rows[0][1] - rows[1][0]) / k};
  }
}

}  // namespace

// An unknown node gives a default matrix, and an unknown take, such as -1, gives the static pose.
// The first channel for the node decides; later ones for the same node are not reached.
Matrix Scene::EvaluateLocal(int node, int take, std::int64_t time) const {
  if (node < 0 || size_t(node) >= nodes.size()) return Matrix();
  const Matrix& still = nodes[size_t(node)].local;
  if (take < 0 || size_t(take) >= takes.size()) return still;
  for (const Channel& channel : takes[size_t(take)].channels) {
    if (channel.node != node) continue;
    Vec3 t, s;
    Vec4 q;
    // The static parts go in first, and each track that has keys then overwrites its own part.
    Decompose(still, t, q, s);
    size_t at = 0;
    double blend = 0;
    if (FindKey(channel.positionTimes, channel.positions, time, at, blend))
      t = at + 1 < channel.positions.size() ? Lerp(channel.positions[at], channel.positions[at + 1], blend)
                                            : channel.positions[at];
    if (FindKey(channel.rotationTimes, channel.rotations, time, at, blend))
      q = at + 1 < channel.rotations.size() ? Slerp(channel.rotations[at], channel.rotations[at + 1], blend)
                                            : channel.rotations[at];
    if (FindKey(channel.scaleTimes, channel.scales, time, at, blend))
      s = at + 1 < channel.scales.size() ? Lerp(channel.scales[at], channel.scales[at + 1], blend) : channel.scales[at];
    return Compose(t, q, s);
  }
  return still;
}

Matrix Scene::EvaluateGlobal(int node, int take, std::int64_t time) const {
  Matrix result;
  // Bounded by the node count, so a parent cycle in a hand-built scene cannot loop for ever.
  for (size_t steps = 0; node >= 0 && size_t(node) < nodes.size() && steps <= nodes.size(); ++steps) {
    // The node's own transform stays leftmost and each ancestor is appended on the right, so a
    // point passes from the node outwards to the root.
    result = Matrix::Product(result, EvaluateLocal(node, take, time));
    node = nodes[size_t(node)].parent;
  }
  return result;
}

// Gives the same matrices as EvaluateGlobal for each node, but multiplies once per node where the
// parent has a lower index and so is already in out. Other nodes walk their whole chain.
void Scene::EvaluateGlobals(int take, std::int64_t time, std::vector<Matrix>& out) const {
  out.resize(nodes.size());
  for (size_t n = 0; n < nodes.size(); ++n) {
    const int parent = nodes[n].parent;
    if (parent < 0)
      out[n] = EvaluateLocal(int(n), take, time);
    else if (size_t(parent) < n)
      out[n] = Matrix::Product(EvaluateLocal(int(n), take, time), out[size_t(parent)]);
    else
      out[n] = EvaluateGlobal(int(n), take, time);
  }
}

int Scene::AddRoot(const Matrix& preTransform) {
  Node root;
  root.name = "RootNode";
  root.local = preTransform;
  root.global = preTransform;
  nodes.push_back(std::move(root));
  return int(nodes.size()) - 1;
}

// Returns the new index. An unknown parent leaves the node unattached, with its global equal to
// its local. The global is computed here once, so later changes to a parent's local do not reach
// it.
int Scene::AddNode(int parent, const std::string& name, NodeKind kind, const Matrix& local) {
  Node node;
  node.name = name;
  node.kind = kind;
  node.local = local;
  node.global = local;
  if (parent >= 0 && size_t(parent) < nodes.size()) {
    node.parent = parent;
    node.global = Matrix::Product(local, nodes[size_t(parent)].global);
    // Before the push, the size of nodes is the index the new node is about to get.
    nodes[size_t(parent)].children.push_back(int(nodes.size()));
  }
  nodes.push_back(std::move(node));
  return int(nodes.size()) - 1;
}

// The mesh is stored even if the node is unknown. A second mesh on one node takes over the node's
// link, while both keep it as owner.
int Scene::AddMesh(int node, Mesh mesh) {
  mesh.ownerNode = node;
  meshes.push_back(std::move(mesh));
  const int index = int(meshes.size()) - 1;
  if (node >= 0 && size_t(node) < nodes.size()) nodes[size_t(node)].mesh = index;
  return index;
}

void MemoryBackend::Add(const std::string& path, Scene scene) { m_scenes.emplace_back(path, std::move(scene)); }

// Paths must match exactly, case included. If a path was added twice, the first scene is found; on
// failure out is left alone.
bool MemoryBackend::Read(const std::string& path, Scene& out, std::string& error) {
  for (const auto& [name, scene] : m_scenes)
    if (name == path) {
      out = scene;
      return true;
    }
  error = "no such file";
  return false;
}

bool IsAcceptedSource(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  if (dot == std::string::npos) return false;
  std::string ext = path.substr(dot + 1);
  // The cast matters because tolower is undefined for negative values, which a plain char can hold
  // for non-ASCII bytes.
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext == "fbx" || ext == "dae" || ext == "obj" || ext == "3ds" || ext == "dxf";
}

namespace {

// Not owned: whoever sets a backend must keep it alive until it is replaced. Null brings back the
// default one.
Backend* g_pBackend = nullptr;

}  // namespace

Backend& GetBackend() {
  static AssimpBackend s_assimp;
  return g_pBackend ? *g_pBackend : s_assimp;
}

void SetBackend(Backend* backend) { g_pBackend = backend; }

}  // namespace zmodel
