// The Assimp back-end of zmodel: a scene of Assimp's turned into the layer's record.

#include "platform/zmodel/zmodelApi.h"

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/metadata.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <exception>
#include <new>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <unordered_set>

namespace zmodel {

namespace {

// Takes what follows the last dot, so "a/Walk.FBX" gives "fbx"; a path without a dot gives an
// empty string.
std::string LowerExtension(const std::string& path) {
  const size_t dot = path.find_last_of('.');
  std::string ext = dot == std::string::npos ? std::string() : path.substr(dot + 1);
  // The cast comes first because tolower is undefined for negative char values, which non-ASCII
  // bytes can be.
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

void ConfigureImporter(Assimp::Importer& importer) {
  // Pivots are baked into the nodes' transforms: the scene has no "$AssimpFbx$" helper nodes.
  importer.SetPropertyBool(AI_CONFIG_IMPORT_FBX_PRESERVE_PIVOTS, false);
}

// No vertex joining: control points stay one per face corner, as the source's polygons give them.
constexpr unsigned kReadFlags = aiProcess_Triangulate | aiProcess_ValidateDataStructure;

// A metadata number of any of the types Assimp stores numbers in.
bool MetaNumber(const aiMetadata* meta, const char* key, double& out) {
  // The first entry with the key decides, even when its value is empty or not a number. The output
  // is written only when the result is true, so a caller's starting value survives a miss.
  if (!meta) return false;
  for (unsigned i = 0; i < meta->mNumProperties; ++i) {
    if (std::string(meta->mKeys[i].C_Str()) != key) continue;
    const aiMetadataEntry& entry = meta->mValues[i];
    if (!entry.mData) return false;
    switch (entry.mType) {
      case AI_BOOL: out = *static_cast<const bool*>(entry.mData) ? 1 : 0; return true;
      case AI_INT32: out = *static_cast<const int32_t*>(entry.mData); return true;
      case AI_UINT64: out = double(*static_cast<const uint64_t*>(entry.mData)); return true;
      case AI_FLOAT: out = *static_cast<const float*>(entry.mData); return true;
      case AI_DOUBLE: out = *static_cast<const double*>(entry.mData); return true;
      default: return false;
    }
  }
  return false;
}

// Falls back when the key is absent or holds no number; fractions are cut toward zero.
int MetaInt(const aiMetadata* meta, const char* key, int fallback) {
  double value = 0;
  return MetaNumber(meta, key, value) ? int(value) : fallback;
}

// Frames per second of the kit's time modes; 0 where the mode gives none (default, custom).
double TimeModeRate(int mode) {
  // Indexed by the mode number: mode 11 gives 24 and mode 6 gives 30. Mode 14 holds 0 because Run
  // reads its rate from a separate key.
  static constexpr double kRates[] = {0, 120, 100, 60, 50, 48, 30, 30, 29.97, 29.97,
                                      25, 24, 1000, 23.976, 0, 96, 72, 59.94, 119.88};
  // The sign is tested before the cast, as -1 (no mode found) would otherwise turn into a huge
  // index.
  return mode >= 0 && size_t(mode) < std::size(kRates) ? kRates[mode] : 0;
}

Matrix RowMatrix(const aiMatrix4x4& a) {
  // Assimp's matrices act on column vectors; transposed they act on row vectors.
  Matrix r;
  // Reads the sixteen members as one row-major array. The translation sits at source elements 3, 7
  // and 11 and lands in 12, 13 and 14, where Matrix keeps it.
  const ai_real* src = &a.a1;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) r.m[j * 4 + i] = double(src[i * 4 + j]);
  return r;
}

// Keeps what follows the last "::", so "AnimStack::Walk" becomes "Walk"; a name without a
// separator is returned whole.
std::string BareTakeName(const std::string& name) {
  const size_t sep = name.rfind("::");
  return sep == std::string::npos ? name : name.substr(sep + 2);
}

// Only the first texture of the type is taken; none, or a failed lookup, gives an empty path.
std::string TexturePath(const aiMaterial& material, aiTextureType type) {
  aiString path;
  if (material.GetTextureCount(type) == 0 || material.GetTexture(type, 0, &path) != AI_SUCCESS) return {};
  return path.C_Str();
}

// Fills one Scene from one Assimp scene, both held by reference, so both must outlive it. Run
// drives the steps, and their order matters: the names decide node kinds, the nodes must exist
// before anything looks them up, and the global transforms must be set before the skins use them.
struct Converter {
  const aiScene& in;
  Scene& out;
  std::unordered_set<std::string> boneNames, channelNames, otherNames;

  // Gathers the names that AddNodes checks a node against, so it has to run before the first node
  // is added.
  void CollectNames() {
    for (unsigned m = 0; m < in.mNumMeshes; ++m) {
      const aiMesh* mesh = in.mMeshes[m];
      for (unsigned b = 0; mesh && b < mesh->mNumBones; ++b) boneNames.insert(mesh->mBones[b]->mName.C_Str());
    }
    for (unsigned a = 0; a < in.mNumAnimations; ++a)
      for (unsigned c = 0; c < in.mAnimations[a]->mNumChannels; ++c)
        channelNames.insert(in.mAnimations[a]->mChannels[c]->mNodeName.C_Str());
    for (unsigned c = 0; c < in.mNumCameras; ++c) otherNames.insert(in.mCameras[c]->mName.C_Str());
    for (unsigned l = 0; l < in.mNumLights; ++l) otherNames.insert(in.mLights[l]->mName.C_Str());
  }

  // Appends the node and then its children, depth first, which gives the pre-order that Scene
  // requires and AddMeshes counts by. Having meshes outranks being named by a bone or channel, and
  // that outranks a camera or light name.
  void AddNodes(const aiNode* node, int parent) {
    const std::string name = node->mName.C_Str();
    NodeKind kind = NodeKind::Null;
    if (node->mNumMeshes > 0)
      kind = NodeKind::Mesh;
    else if (boneNames.count(name) || channelNames.count(name))
      kind = NodeKind::Skeleton;
    else if (otherNames.count(name))
      kind = NodeKind::Other;
    const Matrix local = RowMatrix(node->mTransformation);
    const int index = parent < 0 ? out.AddRoot(local) : out.AddNode(parent, name, kind, local);
    // AddRoot takes only a transform, so the root's name and kind are filled in here.
    if (parent < 0) {
      out.nodes[size_t(index)].name = name;
      out.nodes[size_t(index)].kind = kind;
    }
    for (unsigned c = 0; c < node->mNumChildren; ++c) AddNodes(node->mChildren[c], index);
  }

  // A linear search for an exact match. When several nodes share a name the first in pre-order
  // wins; -1 means none.
  int NodeByName(const std::string& name) const {
    for (size_t i = 0; i < out.nodes.size(); ++i)
      if (out.nodes[i].name == name) return int(i);
    return -1;
  }

  // Every mesh of a node as one: control points one after the other, the material element mapping
  // each polygon into the node's material list.
  void AddNodeMesh(const aiNode* source, int node) {
    Mesh mesh;
    // This reference stays valid because no node is added once meshes are being built. Its global
    // transform must already be final, since the cluster links below are derived from it.
    Node& target = out.nodes[size_t(node)];
    // A first pass finds which layers at least one of the meshes has. A layer mapped by control
    // point needs a value for every point, so the second pass must know this before it adds the
    // first vertex and pads the meshes that lack the layer.
    bool hasNormals = false, hasTangents = false, hasUvs = false, hasColors = false;
    for (unsigned k = 0; k < source->mNumMeshes; ++k) {
      const unsigned index = source->mMeshes[k];
      if (index >= in.mNumMeshes) continue;
      const aiMesh* m = in.mMeshes[index];
      hasNormals |= m->HasNormals();
      hasTangents |= m->HasTangentsAndBitangents();
      hasUvs |= m->HasTextureCoords(0);
      hasColors |= m->HasVertexColors(0);
    }
    mesh.normals.present = hasNormals;
    mesh.tangents.present = mesh.binormals.present = hasTangents;
    mesh.uvs.present = hasUvs;
    mesh.colors.present = hasColors;
    mesh.materials.present = true;
    mesh.materials.mapping = Mapping::ByPolygon;
    mesh.materials.reference = Reference::IndexToDirect;
    Skin skin;
    std::vector<std::string> clusterNames;
    for (unsigned k = 0; k < source->mNumMeshes; ++k) {
      const unsigned index = source->mMeshes[k];
      if (index >= in.mNumMeshes) continue;
      const aiMesh* m = in.mMeshes[index];
      // Vertex numbers restart at 0 in each Assimp mesh, so they are shifted by the points already
      // stored: after a mesh of 24 vertices, vertex 3 of the next becomes control point 27.
      const int base = int(mesh.controlPoints.size());
      // Stays -1 for polygons whose mesh names a material outside the scene's list.
      int slot = -1;
      const int material = m->mMaterialIndex < in.mNumMaterials ? int(m->mMaterialIndex) : -1;
      if (material >= 0) {
        // Meshes that share a material share its slot. With the list {5, 2}, material 2 gets slot
        // 1, while material 7 gets slot 2 and is appended. The slot is computed before push_back,
        // which may invalidate the iterator.
        const auto found = std::find(target.materials.begin(), target.materials.end(), material);
        slot = int(found - target.materials.begin());
        if (found == target.materials.end()) target.materials.push_back(material);
      }
      for (unsigned v = 0; v < m->mNumVertices; ++v) {
        const aiVector3D& p = m->mVertices[v];
        mesh.controlPoints.push_back({p.x, p.y, p.z});
        if (hasNormals) {
          // A mesh without normals adds zero vectors, keeping the list as long as the control
          // points.
          const aiVector3D n = m->HasNormals() ? m->mNormals[v] : aiVector3D();
          mesh.normals.direct.push_back({n.x, n.y, n.z});
        }
        if (hasTangents) {
          const bool has = m->HasTangentsAndBitangents();
          const aiVector3D t = has ? m->mTangents[v] : aiVector3D(), b = has ? m->mBitangents[v] : aiVector3D();
          mesh.tangents.direct.push_back({t.x, t.y, t.z});
          mesh.binormals.direct.push_back({b.x, b.y, b.z});
        }
        if (hasUvs) {
          const aiVector3D uv = m->HasTextureCoords(0) ? m->mTextureCoords[0][v] : aiVector3D();
          mesh.uvs.direct.push_back({uv.x, uv.y});
        }
        if (hasColors) {
          // Missing colours are padded with opaque white rather than zero.
          const aiColor4D c = m->HasVertexColors(0) ? m->mColors[0][v] : aiColor4D(1, 1, 1, 1);
          mesh.colors.direct.push_back({c.r, c.g, c.b, c.a});
        }
      }
      for (unsigned f = 0; f < m->mNumFaces; ++f) {
        const aiFace& face = m->mFaces[f];
        // A face with no indices, or with one beyond the mesh's vertices, is dropped whole, so
        // none of the three polygon lists gets a partial entry.
        bool valid = face.mNumIndices > 0;
        for (unsigned c = 0; c < face.mNumIndices; ++c) valid = valid && face.mIndices[c] < m->mNumVertices;
        if (!valid) continue;
        for (unsigned c = 0; c < face.mNumIndices; ++c) mesh.polygonVertices.push_back(base + int(face.mIndices[c]));
        // Each polygon appends its end, which is also the next one's start: two triangles turn {0}
        // into {0, 3, 6}. The list is always one longer than the polygon count.
        mesh.polygonStarts.push_back(int(mesh.polygonVertices.size()));
        mesh.materials.index.push_back(slot);
      }
      // One cluster per bone name over all the node's meshes, as the kit keeps one skin per mesh.
      for (unsigned b = 0; b < m->mNumBones; ++b) {
        const aiBone* bone = m->mBones[b];
        const std::string name = bone->mName.C_Str();
        auto found = std::find(clusterNames.begin(), clusterNames.end(), name);
        // The first mesh to name a bone sets the cluster's link node and transform; later meshes
        // only add their weights to it. The names and the clusters are parallel lists, so both
        // grow together.
        if (found == clusterNames.end()) {
          clusterNames.push_back(name);
          Cluster& cluster = skin.clusters.emplace_back();
          cluster.linkNode = NodeByName(name);
          // The offset carries mesh space into bone space; the link is the bone's global transform
          // at binding time, so the mesh node's global transform (axis and unit conversion
          // included) follows the inverse offset.
          aiMatrix4x4 offset = bone->mOffsetMatrix;
          // Inverse() changes the matrix in place, which is why a copy of the bone's offset is
          // used. Product applies its left argument first.
          cluster.transformLink = Matrix::Product(RowMatrix(offset.Inverse()), target.global);
          // push_back may have moved the strings, so the iterator is set again, to the new last
          // entry.
          found = clusterNames.end() - 1;
        }
        Cluster& cluster = skin.clusters[size_t(found - clusterNames.begin())];
        for (unsigned w = 0; w < bone->mNumWeights; ++w) {
          // Skipping the whole weight keeps indices and weights equally long, and every index
          // within the control points.
          if (bone->mWeights[w].mVertexId >= m->mNumVertices) continue;
          cluster.indices.push_back(base + int(bone->mWeights[w].mVertexId));
          cluster.weights.push_back(bone->mWeights[w].mWeight);
        }
      }
    }
    // The values are the slots themselves, 0, 1, 2 and so on; the scene-wide material numbers stay
    // in the node's list. This has to follow the loop, as the list grows until the last mesh.
    for (size_t i = 0; i < target.materials.size(); ++i) mesh.materials.direct.push_back(int(i));
    if (!skin.clusters.empty()) mesh.skins.push_back(std::move(skin));
    out.AddMesh(node, std::move(mesh));
  }

  // Walks the tree again in the order of AddNodes. The counter advances for nodes without meshes
  // too, which is what makes it equal the node's index in the scene; changing either walk alone
  // would attach meshes to the wrong nodes.
  void AddMeshes(const aiNode* source, int& next) {
    const int node = next++;
    if (source->mNumMeshes > 0) AddNodeMesh(source, node);
    for (unsigned c = 0; c < source->mNumChildren; ++c) AddMeshes(source->mChildren[c], next);
  }

  // Adds one record per Assimp material, in the same order and without skipping any, because the
  // nodes already hold these indices.
  void AddMaterials() {
    for (unsigned i = 0; i < in.mNumMaterials; ++i) {
      const aiMaterial& m = *in.mMaterials[i];
      Material material;
      aiString name;
      if (m.Get(AI_MATKEY_NAME, name) == AI_SUCCESS) material.name = name.C_Str();
      int shading = 0;
      if (m.Get(AI_MATKEY_SHADING_MODEL, shading) == AI_SUCCESS)
        material.phong = shading == aiShadingMode_Phong || shading == aiShadingMode_Blinn;
      aiColor3D color;
      // A colour the source does not give leaves the default of Material in place.
      if (m.Get(AI_MATKEY_COLOR_DIFFUSE, color) == AI_SUCCESS) material.diffuseColor = {color.r, color.g, color.b};
      if (m.Get(AI_MATKEY_COLOR_SPECULAR, color) == AI_SUCCESS) material.specularColor = {color.r, color.g, color.b};
      material.diffuseTexture = TexturePath(m, aiTextureType_DIFFUSE);
      material.normalTexture = TexturePath(m, aiTextureType_NORMALS);
      material.specularTexture = TexturePath(m, aiTextureType_SPECULAR);
      out.materials.push_back(std::move(material));
    }
  }

  void AddTakes() {
    for (unsigned a = 0; a < in.mNumAnimations; ++a) {
      const aiAnimation& anim = *in.mAnimations[a];
      // Files that state no tick rate are read at 25 ticks per second.
      const double ticks = anim.mTicksPerSecond > 0 ? anim.mTicksPerSecond : 25.0;
      // Ticks become seconds, then time units, cut to a whole number: tick 50 at 25 per second is
      // 2 seconds, or 92372316000 units.
      const auto toTime = [&](double tick) {
        return std::int64_t(tick / ticks * double(kTimeUnitsPerSecond));
      };
      Take take;
      take.name = BareTakeName(anim.mName.C_Str());
      take.stop = toTime(anim.mDuration);
      for (unsigned c = 0; c < anim.mNumChannels; ++c) {
        const aiNodeAnim& source = *anim.mChannels[c];
        Channel channel;
        channel.node = NodeByName(source.mNodeName.C_Str());
        // A channel for a node that is not in the scene is dropped. The take itself is kept even
        // if no channel remains, and then reports no layers.
        if (channel.node < 0) continue;
        // Positions, rotations and scales keep separate time lists, since their key counts may
        // differ.
        for (unsigned k = 0; k < source.mNumPositionKeys; ++k) {
          const aiVectorKey& key = source.mPositionKeys[k];
          channel.positionTimes.push_back(toTime(key.mTime));
          channel.positions.push_back({key.mValue.x, key.mValue.y, key.mValue.z});
        }
        for (unsigned k = 0; k < source.mNumRotationKeys; ++k) {
          const aiQuatKey& key = source.mRotationKeys[k];
          channel.rotationTimes.push_back(toTime(key.mTime));
          // Copied by member name, because Assimp's quaternion stores w first while Channel puts
          // it last.
          channel.rotations.push_back({key.mValue.x, key.mValue.y, key.mValue.z, key.mValue.w});
        }
        for (unsigned k = 0; k < source.mNumScalingKeys; ++k) {
          const aiVectorKey& key = source.mScalingKeys[k];
          channel.scaleTimes.push_back(toTime(key.mTime));
          channel.scales.push_back({key.mValue.x, key.mValue.y, key.mValue.z});
        }
        take.channels.push_back(std::move(channel));
      }
      out.takes.push_back(std::move(take));
    }
  }

  void Run(bool fbx) {
    const aiMetadata* meta = in.mMetaData;
    // Other formats skip this block and keep the defaults of Scene, whatever their metadata says.
    if (fbx) {
      AxisSystem& axis = out.sourceAxis;
      axis.up = MetaInt(meta, "UpAxis", 1);
      axis.upSign = MetaInt(meta, "UpAxisSign", 1);
      axis.front = MetaInt(meta, "FrontAxis", 2);
      axis.frontSign = MetaInt(meta, "FrontAxisSign", 1);
      axis.coord = MetaInt(meta, "CoordAxis", 0);
      axis.coordSign = MetaInt(meta, "CoordAxisSign", 1);
      // The scene wants metres: 2.54 centimetres per unit gives 0.0254, and 100 gives 1.
      double centimetres = 1;
      // A unit that is not a positive, finite number of centimetres is taken as the kit's default.
      if (MetaNumber(meta, "UnitScaleFactor", centimetres) && centimetres > 0 && centimetres < 1e12)
        out.unitScale = centimetres / 100.0;
      else
        out.unitScale = 0.01;
      // A missing mode yields -1, for which TimeModeRate returns 0, and the rate ends up as 30.
      const int mode = MetaInt(meta, "FrameRate", -1);
      double rate = TimeModeRate(mode);
      double custom = 0;
      if (mode == 14 && MetaNumber(meta, "CustomFrameRate", custom) && custom > 0 && custom < 1e6) rate = custom;
      out.frameRate = rate > 0 ? rate : 30.0;
    }
    CollectNames();
    AddNodes(in.mRootNode, -1);
    // The axis and unit conversion sits above the root, so every global transform holds it.
    const Matrix pre = AxisUnitTransform(out.sourceAxis, fbx ? out.unitScale : 1.0);
    Node& root = out.nodes.front();
    // With row vectors the left factor acts first: the root's own transform, then the conversion.
    root.global = Matrix::Product(root.local, pre);
    // Parents precede their children in the list, so one forward pass finds each parent's global
    // transform already set.
    for (size_t i = 1; i < out.nodes.size(); ++i)
      out.nodes[i].global = Matrix::Product(out.nodes[i].local, out.nodes[size_t(out.nodes[i].parent)].global);
    int next = 0;
    AddMeshes(in.mRootNode, next);
    AddMaterials();
    AddTakes();
  }
};

// Builds into a local scene and moves it out at the end, so a failure or an exception midway
// leaves the caller's scene as it was.
bool Convert(const aiScene* scene, bool fbx, Scene& out, std::string& error) {
  if (!scene || !scene->mRootNode) {
    error = "no scene";
    return false;
  }
  Scene result;
  Converter{*scene, result, {}, {}, {}}.Run(fbx);
  out = std::move(result);
  return true;
}

// A null or empty message is replaced by a general one, so the caller always has a reason to show.
std::string ReadError(Assimp::Importer& importer) {
  const char* text = importer.GetErrorString();
  std::string error = text && *text ? text : "not a readable model";
  // One line: Assimp's messages may span several.
  std::replace(error.begin(), error.end(), '\n', ' ');
  return error;
}

// Assimp reports some damage by throwing; none of it leaves the layer.
template <class FRead>
bool ReadGuarded(bool fbx, Scene& out, std::string& error, FRead&& read) {
  // The importer owns the Assimp scene and frees it on leaving this block, so Convert has to copy
  // out everything it needs before then.
  try {
    Assimp::Importer importer;
    ConfigureImporter(importer);
    const aiScene* scene = read(importer);
    if (!scene) {
      error = ReadError(importer);
      return false;
    }
    return Convert(scene, fbx, out, error);
  } catch (const std::bad_alloc&) {
    error = "out of memory";
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "not a readable model";
  }
  return false;
}

// A write may take only part of the bytes, so it goes on with the rest and repeats when a signal
// interrupts it. On any other failure it gives up silently, leaving the parent with a short reply.
void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes.remove_prefix(size_t(n));
  }
}

// Runs the read in a child process that hands back "S" and the scene's bytes, or "E" and the
// reason. A child that crashes, is killed or writes anything else leaves the source unreadable;
// what Assimp leaks stays in the child, which ends without running exit handlers.
template <class FRead>
bool ReadIsolated(bool fbx, Scene& out, std::string& error, FRead&& read) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) {
    error = "no pipe for the model reader";
    return false;
  }
  const pid_t child = ::fork();
  if (child < 0) {
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    error = "no process for the model reader";
    return false;
  }
  if (child == 0) {
    ::close(pipeEnds[0]);
    // A crash ends the child quietly: the parent tells of the file in its own words.
    for (const int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) std::signal(sig, SIG_DFL);
    // The child works on its own copy of memory, so filling the caller's scene here would not
    // reach the parent; the result has to travel through the pipe.
    Scene scene;
    std::string reason;
    const bool ok = ReadGuarded(fbx, scene, reason, read);
    WriteAll(pipeEnds[1], ok ? "S" + SaveSceneBytes(scene) : "E" + reason);
    ::close(pipeEnds[1]);
    ::_exit(0);
  }
  ::close(pipeEnds[1]);
  std::string reply;
  char buffer[65536];
  // Reads to the end before waiting for the child. A pipe holds a limited amount, so waiting first
  // would block both processes on a large scene. The end shows only because the parent has closed
  // its own write end.
  for (;;) {
    const ssize_t n = ::read(pipeEnds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    reply.append(buffer, size_t(n));
  }
  ::close(pipeEnds[0]);
  int status = 0;
  // Collects the child so that it does not linger as a zombie; an interrupted wait is repeated.
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal does not count as exited, so its reply is refused even if it looks
  // complete.
  const bool exited = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (exited && !reply.empty() && reply[0] == 'E') {
    error = reply.substr(1);
    return false;
  }
  // Bytes that fail the loader's checks leave the caller's scene unchanged and fall through to the
  // message below.
  if (exited && !reply.empty() && reply[0] == 'S' && LoadSceneBytes(std::string_view(reply).substr(1), out))
    return true;
  error = "damaged: the model reader stopped on it";
  return false;
}

}  // namespace

// The cheap checks come first, so a wrong extension, a missing file or an oversized one is refused
// without starting a process.
bool AssimpBackend::Read(const std::string& path, Scene& out, std::string& error) {
  if (!IsAcceptedSource(path)) {
    error = "not a model format that can be read (fbx, dae, obj, 3ds, dxf)";
    return false;
  }
  struct stat info {};
  // Directories, pipes and devices are refused along with missing files; a link to a regular file
  // passes, as stat follows links.
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "no such file";
    return false;
  }
  // A file of exactly the limit, 268435456 bytes, is still accepted.
  if (std::uint64_t(info.st_size) > kMaxSourceBytes) {
    error = "larger than 256 MiB";
    return false;
  }
  // Only the fbx extension makes Run read axes, unit and frame rate from the metadata. The lambda
  // may hold the path by reference because ReadIsolated finishes with it before returning.
  return ReadIsolated(LowerExtension(path) == "fbx", out, error,
                     [&](Assimp::Importer& importer) { return importer.ReadFile(path, kReadFlags); });
}

}  // namespace zmodel
