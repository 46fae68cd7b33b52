// The scene record as bytes: how the reader process hands its scene to the importer. One list of
// fields (Transfer) serves both directions; the reading side checks every count against what is
// left, so bytes cut short or damaged give false and never read past their end.

#include "platform/zmodel/zmodelApi.h"

#include <cstring>
#include <type_traits>

namespace zmodel {

namespace {

// Has the same member names as Reader, so Transfer compiles against either. Values go out in their
// memory layout and byte order, so both processes must agree on type sizes, padding and
// endianness.
class Writer {
 public:
  std::string bytes;
  bool ok = true;

  template <class T>
  void Value(T& v) {
    // Keeps types that manage memory, such as strings and vectors, from being written as raw
    // bytes; they go through Text, Array or List.
    static_assert(std::is_trivially_copyable_v<T>);
    bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
  }
  template <class T>
  void Array(std::vector<T>& v) {
    // An eight-byte count, then the elements in one block: three four-byte ints take 8 + 12 = 20
    // bytes.
    std::uint64_t count = v.size();
    Value(count);
    if (!v.empty()) bytes.append(reinterpret_cast<const char*>(v.data()), v.size() * sizeof(T));
  }
  void Text(std::string& s) {
    std::uint64_t count = s.size();
    Value(count);
    bytes.append(s);
  }
  template <class T, class F>
  void List(std::vector<T>& v, F&& each) {
    // For items that hold strings or vectors of their own: each is written field by field by the
    // callback.
    std::uint64_t count = v.size();
    Value(count);
    for (T& item : v) each(*this, item);
  }
};

// Once ok is false it stays false and later reads leave their targets alone, so Transfer needs no
// check after each field and the caller tests ok once at the end. The bytes are only viewed and
// must outlive the reader.
class Reader {
 public:
  explicit Reader(std::string_view b) : m_bytes(b) {}
  bool ok = true;

  template <class T>
  void Value(T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (!Take(sizeof v)) return;
    // Take has already moved m_at past the value, so the source begins sizeof v before it.
    std::memcpy(&v, m_bytes.data() + m_at - sizeof v, sizeof v);
  }
  // Any byte but 0 is true: a bool never holds another value.
  void Value(bool& b) {
    std::uint8_t byte = 0;
    Value(byte);
    b = byte != 0;
  }
  template <class T>
  void Array(std::vector<T>& v) {
    std::uint64_t count = 0;
    Value(count);
    // Dividing what is left avoids an overflow: a count of 2^61 doubles times 8 would wrap to 0
    // and pass. With 16 bytes left, 2 doubles pass and 3 fail. The check comes before resize, so a
    // damaged count cannot ask for a huge allocation.
    if (!ok || count > Left() / sizeof(T)) return Fail();
    v.resize(size_t(count));
    if (count == 0) return;
    Take(size_t(count) * sizeof(T));
    std::memcpy(v.data(), m_bytes.data() + m_at - count * sizeof(T), size_t(count) * sizeof(T));
  }
  void Text(std::string& s) {
    std::uint64_t count = 0;
    Value(count);
    if (!ok || count > Left()) return Fail();
    // Here the copy comes before Take, so it starts at m_at itself.
    s.assign(m_bytes.data() + m_at, size_t(count));
    Take(size_t(count));
  }
  template <class T, class F>
  void List(std::vector<T>& v, F&& each) {
    std::uint64_t count = 0;
    Value(count);
    // Every item takes at least one byte, so a count beyond what is left is damage.
    if (!ok || count > Left()) return Fail();
    v.resize(size_t(count));
    for (T& item : v) {
      // Stops at the first failed item instead of walking the rest of a possibly long list.
      if (!ok) return;
      each(*this, item);
    }
  }
  bool AtEnd() const { return m_at == m_bytes.size(); }

 private:
  // Cannot wrap below zero, because Take alone moves m_at and never past the end.
  size_t Left() const { return m_bytes.size() - m_at; }
  void Fail() { ok = false; }
  bool Take(size_t n) {
    if (!ok || n > Left()) {
      ok = false;
      return false;
    }
    m_at += n;
    return true;
  }
  std::string_view m_bytes;
  size_t m_at = 0;
};

template <class IO, class T>
void TransferElement(IO& io, LayerElement<T>& e) {
  io.Value(e.present);
  io.Value(e.mapping);
  io.Value(e.reference);
  io.Array(e.direct);
  io.Array(e.index);
}

// The order of these calls is the format: no names, tags or version are written. A field added,
// removed or moved here changes both directions together, so writer and reader must be built from
// the same list.
template <class IO>
void Transfer(IO& io, Scene& scene) {
  io.Value(scene.sourceAxis);
  io.Value(scene.unitScale);
  io.Value(scene.frameRate);
  io.List(scene.nodes, [](IO& io, Node& n) {
    io.Text(n.name);
    io.Value(n.parent);
    io.Array(n.children);
    io.Value(n.kind);
    io.Value(n.visible);
    io.Value(n.inherit);
    io.Value(n.local);
    io.Value(n.global);
    io.Value(n.mesh);
    io.Array(n.materials);
  });
  io.List(scene.meshes, [](IO& io, Mesh& m) {
    io.Array(m.controlPoints);
    io.Array(m.polygonStarts);
    io.Array(m.polygonVertices);
    TransferElement(io, m.normals);
    TransferElement(io, m.binormals);
    TransferElement(io, m.tangents);
    TransferElement(io, m.uvs);
    TransferElement(io, m.colors);
    TransferElement(io, m.materials);
    io.List(m.skins, [](IO& io, Skin& s) {
      io.List(s.clusters, [](IO& io, Cluster& c) {
        io.Value(c.linkNode);
        io.Value(c.transformLink);
        io.Array(c.indices);
        io.Array(c.weights);
      });
    });
    io.Value(m.ownerNode);
  });
  io.List(scene.materials, [](IO& io, Material& m) {
    io.Text(m.name);
    io.Value(m.phong);
    io.Value(m.diffuseColor);
    io.Value(m.specularColor);
    io.Text(m.diffuseTexture);
    io.Text(m.normalTexture);
    io.Text(m.specularTexture);
  });
  io.List(scene.takes, [](IO& io, Take& t) {
    io.Text(t.name);
    io.Value(t.start);
    io.Value(t.stop);
    io.List(t.channels, [](IO& io, Channel& c) {
      io.Value(c.node);
      io.Array(c.positionTimes);
      io.Array(c.rotationTimes);
      io.Array(c.scaleTimes);
      io.Array(c.positions);
      io.Array(c.scales);
      io.Array(c.rotations);
    });
  });
}

// The indices a scene hands out, checked once here so that no reader of the scene meets one out of
// range: children, parents, meshes, materials, polygons, skins and channels.
bool IndicesInRange(const Scene& s) {
  // Tests for negatives before the cast, which would turn -1 into a huge number. Where -1 is
  // allowed to mean none, the callers test for it first.
  const auto in = [](int i, size_t count) { return i >= 0 && size_t(i) < count; };
  for (size_t n = 0; n < s.nodes.size(); ++n) {
    const Node& node = s.nodes[n];
    // Limiting the parent to indices below n rules out cycles and makes node 0 parentless. It also
    // lets EvaluateGlobals take each parent from its finished results.
    if (node.parent != -1 && (!in(node.parent, n))) return false;  // parents come first
    if (node.mesh != -1 && !in(node.mesh, s.meshes.size())) return false;
    for (int c : node.children)
      if (!in(c, s.nodes.size()) || size_t(c) <= n) return false;
    for (int m : node.materials)
      if (!in(m, s.materials.size())) return false;
  }
  for (const Mesh& mesh : s.meshes) {
    // The starts begin at 0, never fall and end at the vertex count, so GetPolygonSize cannot
    // return a negative size or lead past the vertices. Starts {0, 3, 7} need exactly 7 polygon
    // vertices; a mesh without polygons still needs {0}.
    if (mesh.polygonStarts.empty() || mesh.polygonStarts.front() != 0) return false;
    for (size_t p = 1; p < mesh.polygonStarts.size(); ++p)
      if (mesh.polygonStarts[p] < mesh.polygonStarts[p - 1]) return false;
    if (size_t(mesh.polygonStarts.back()) != mesh.polygonVertices.size()) return false;
    for (int v : mesh.polygonVertices)
      if (!in(v, mesh.controlPoints.size())) return false;
    for (const Skin& skin : mesh.skins)
      for (const Cluster& c : skin.clusters) {
        if (c.linkNode != -1 && !in(c.linkNode, s.nodes.size())) return false;
        // Index and weight are paired by position, so the two arrays must be equally long.
        if (c.indices.size() != c.weights.size()) return false;
        for (int i : c.indices)
          if (!in(i, mesh.controlPoints.size())) return false;
      }
  }
  for (const Take& take : s.takes)
    for (const Channel& c : take.channels)
      if (!in(c.node, s.nodes.size())) return false;
  return true;
}

}  // namespace

// Does not check the indices, so a scene that breaks the rules above is written without complaint
// and refused on loading.
std::string SaveSceneBytes(const Scene& scene) {
  Writer writer;
  Scene copy = scene;  // Transfer walks mutable fields in both directions
  Transfer(writer, copy);
  // A member of a local is not moved on return by itself; without the move the whole buffer would
  // be copied.
  return std::move(writer.bytes);
}

bool LoadSceneBytes(std::string_view bytes, Scene& out) {
  Reader reader(bytes);
  // Filled apart from out, so the caller's scene stays unchanged on failure. Bytes left over after
  // the last field also count as failure.
  Scene scene;
  Transfer(reader, scene);
  if (!reader.ok || !reader.AtEnd() || !IndicesInRange(scene)) return false;
  out = std::move(scene);
  return true;
}

}  // namespace zmodel
