#pragma once
// Model source files written at test time: ASCII FBX through Assimp's "fbxa" exporter with header
// values edited afterwards (its binary FBX does not read back), and small OBJ+MTL, DAE, 3DS and
// DXF files. Nothing is kept in the tree.

#include <assimp/Exporter.hpp>
#include <assimp/material.h>
#include <assimp/scene.h>

#include <fstream>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

struct zSTestMeshNode {
  zSTestMeshNode(std::string n, std::vector<aiVector3D> p, const aiMatrix4x4& t = aiMatrix4x4(), std::string m = "Steel")
      : name(std::move(n)), points(std::move(p)), transform(t), material(std::move(m)) {}
  std::string name;
  std::vector<aiVector3D> points;  // triangles, three points each
  aiMatrix4x4 transform;
  std::string material;
};

// A scene whose root holds the mesh nodes in order, each with its own mesh and material.
inline std::unique_ptr<aiScene> zMakeTestScene(const std::vector<zSTestMeshNode>& nodes) {
  auto scene = std::make_unique<aiScene>();
  scene->mRootNode = new aiNode("RootNode");
  const unsigned count = unsigned(nodes.size());
  scene->mNumMeshes = count;
  scene->mMeshes = new aiMesh*[count ? count : 1];
  scene->mNumMaterials = count ? count : 1;
  scene->mMaterials = new aiMaterial*[scene->mNumMaterials];
  if (count == 0) {
    scene->mMaterials[0] = new aiMaterial;
    aiNode* empty = new aiNode("Empty");
    scene->mRootNode->addChildren(1, &empty);
  }
  for (unsigned i = 0; i < count; ++i) {
    const zSTestMeshNode& spec = nodes[i];
    aiMesh* mesh = new aiMesh;
    mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
    mesh->mMaterialIndex = i;
    mesh->mNumVertices = unsigned(spec.points.size());
    mesh->mVertices = new aiVector3D[mesh->mNumVertices];
    for (unsigned v = 0; v < mesh->mNumVertices; ++v) mesh->mVertices[v] = spec.points[v];
    mesh->mNumFaces = mesh->mNumVertices / 3;
    mesh->mFaces = new aiFace[mesh->mNumFaces];
    for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
      mesh->mFaces[f].mNumIndices = 3;
      mesh->mFaces[f].mIndices = new unsigned[3]{f * 3, f * 3 + 1, f * 3 + 2};
    }
    scene->mMeshes[i] = mesh;
    scene->mMaterials[i] = new aiMaterial;
    aiString name(spec.material);
    scene->mMaterials[i]->AddProperty(&name, AI_MATKEY_NAME);
    aiNode* node = new aiNode(spec.name);
    node->mTransformation = spec.transform;
    node->mNumMeshes = 1;
    node->mMeshes = new unsigned[1]{i};
    scene->mRootNode->addChildren(1, &node);
  }
  return scene;
}

inline std::string zReadTestFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline void zWriteTestFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Writes the scene as ASCII FBX and sets header values ("UpAxis", "UnitScaleFactor", "TimeMode"
// ...): a value the exporter wrote is replaced, another is added to the global settings.
inline bool zWriteTestFbx(const aiScene& scene, const std::string& path,
                          std::initializer_list<std::pair<const char*, const char*>> header = {}) {
  Assimp::Exporter exporter;
  if (exporter.Export(&scene, "fbxa", path) != AI_SUCCESS) return false;
  std::string text = zReadTestFile(path);
  for (const auto& [key, value] : header) {
    const std::string tag = std::string("P: \"") + key + "\",";
    const size_t at = text.find(tag);
    if (at != std::string::npos) {
      const size_t end = text.find('\n', at);
      const size_t comma = text.rfind(',', end);
      text.replace(comma + 1, end - comma - 1, std::string(" ") + value);
    } else {
      const size_t anchor = text.find("P: \"UpAxis\",");
      if (anchor == std::string::npos) return false;
      const size_t lineStart = text.rfind('\n', anchor) + 1;
      text.insert(lineStart, std::string("\t\tP: \"") + key + "\", \"int\", \"Integer\", \"\", " + value + "\n");
    }
  }
  zWriteTestFile(path, text);
  return true;
}

// Writes the scene in one of Assimp's export formats ("fbxa" as zWriteTestFbx, "obj", "collada",
// "3ds").
inline bool zWriteTestModel(const aiScene& scene, const std::string& format, const std::string& path) {
  if (format == "fbxa") return zWriteTestFbx(scene, path);
  Assimp::Exporter exporter;
  return exporter.Export(&scene, format.c_str(), path) == AI_SUCCESS;
}

// Bytes that are no model of any format, the same for the same seed.
inline std::string zTestNoise(size_t size, unsigned seed) {
  std::string noise(size, '\0');
  std::mt19937 random(seed);
  for (char& c : noise) c = char(random());
  return noise;
}

// One 3DFACE entity with the corners (0,0,0), (1,0,0), (0,1,0) (the fourth repeats the third).
inline std::string zTestDxfTriangle() {
  return "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n8\n0\n"
         "10\n0.0\n20\n0.0\n30\n0.0\n"
         "11\n1.0\n21\n0.0\n31\n0.0\n"
         "12\n0.0\n22\n1.0\n32\n0.0\n"
         "13\n0.0\n23\n1.0\n33\n0.0\n"
         "0\nENDSEC\n0\nEOF\n";
}

// One triangle (100, 0, 0), (0, 0, 1), (0, 1, 0): far enough along x to show a unit scale, with a
// point on z to show an axis change.
inline std::vector<aiVector3D> zTestTriangle() { return {{100, 0, 0}, {0, 0, 1}, {0, 1, 0}}; }

// The triangle's mesh skinned to the bone "Arm" (a node under the root): every point weight 1.
inline std::unique_ptr<aiScene> zMakeTestSkinnedScene() {
  auto scene = zMakeTestScene({{"Body", zTestTriangle()}});
  aiNode* arm = new aiNode("Arm");
  scene->mRootNode->addChildren(1, &arm);
  aiMesh* mesh = scene->mMeshes[0];
  mesh->mNumBones = 1;
  mesh->mBones = new aiBone*[1];
  aiBone* bone = new aiBone;
  bone->mName = aiString("Arm");
  bone->mNumWeights = 3;
  bone->mWeights = new aiVertexWeight[3]{{0, 1.0f}, {1, 1.0f}, {2, 1.0f}};
  mesh->mBones[0] = bone;
  return scene;
}

// The triangle and the node "Bone" (under the root), which a take "Walk" raises from 0 to 100 along
// y over two seconds. Assimp's FBX exporter writes key times as seconds whatever the ticks per
// second, and its reader drops keys past the take's end: one tick a second keeps both keys.
inline std::unique_ptr<aiScene> zMakeTestAnimatedScene() {
  auto scene = zMakeTestScene({{"Hull", zTestTriangle()}});
  aiNode* bone = new aiNode("Bone");
  scene->mRootNode->addChildren(1, &bone);
  auto* animation = new aiAnimation;
  animation->mName = aiString("Walk");
  animation->mTicksPerSecond = 1;
  animation->mDuration = 2;
  animation->mNumChannels = 1;
  animation->mChannels = new aiNodeAnim*[1];
  auto* channel = new aiNodeAnim;
  channel->mNodeName = aiString("Bone");
  channel->mNumPositionKeys = 2;
  channel->mPositionKeys = new aiVectorKey[2]{{0.0, aiVector3D(0, 0, 0)}, {2.0, aiVector3D(0, 100, 0)}};
  channel->mNumRotationKeys = 1;
  channel->mRotationKeys = new aiQuatKey[1]{{0.0, aiQuaternion()}};
  channel->mNumScalingKeys = 1;
  channel->mScalingKeys = new aiVectorKey[1]{{0.0, aiVector3D(1, 1, 1)}};
  animation->mChannels[0] = channel;
  scene->mNumAnimations = 1;
  scene->mAnimations = new aiAnimation*[1]{animation};
  return scene;
}
