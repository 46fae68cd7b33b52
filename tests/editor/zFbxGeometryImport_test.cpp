// The geometry and collision-mesh import of model sources: meshes per material, locators, vertex
// data, materials and what a damaged source leaves behind. Scenes are built in memory; the files
// the import reads or writes are made in a fresh data root.
#include "common/core/zLogCapture.h"
#include "common/files/zArchive.h"
#include "common/math/zCollisionShape.h"
#include "editor/zFbxImporter.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMesh.h"
#include "engine/render/zNullRenderModule.h"
#include "engine/render/zShader.h"
#include "engine/render/zShaderParam.h"
#include "engine/scene/zCollisionMesh.h"
#include "engine/scene3d/zGeometry.h"
#include "platform/files/zsysFiles.h"
#include "zFbxImportTest.h"
#include "zTestFolder.h"
#include "zTestHook.h"
#include "zTestModels.h"
#include "zTestRegistry.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace {

using zmodel::Mapping;
using zmodel::NodeKind;
using zmodel::Reference;

// A cube of side 2 around the origin: 8 control points, 12 triangles.
zmodel::Mesh Cube() {
  // Bits 0, 1 and 2 of the index choose the sign of x, y and z, so corner 5 (binary 101) lies at
  // (1, -1, 1). The face table below relies on this numbering.
  zmodel::Mesh mesh;
  for (int i = 0; i < 8; ++i) mesh.controlPoints.push_back({i & 1 ? 1.0 : -1.0, i & 2 ? 1.0 : -1.0, i & 4 ? 1.0 : -1.0});
  // Each row walks one side's corners around its edge, counter-clockwise seen from outside. The
  // first row, 0 2 3 1, is the side at z = -1, and its cross product points to -z.
  const int faces[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 4, 6, 2}, {1, 3, 7, 5}};
  for (const auto& f : faces) {
    // The quad is cut along the diagonal from f[0] to f[2], and both halves keep its winding. Row
    // 0 2 3 1 gives the triangles 0 2 3 and 0 3 1.
    zAddTestPolygon(mesh, {f[0], f[1], f[2]});
    zAddTestPolygon(mesh, {f[0], f[2], f[3]});
  }
  return mesh;
}

// Sets no texture, so tests that only look at mesh names or counts do not bring texture lookups
// into the import.
zmodel::Material Named(const char* name, bool phong = false) {
  zmodel::Material material;
  material.name = name;
  material.phong = phong;
  return material;
}

// Both overloads register the scene under one fixed path and differ only in the class they ask the
// importer for. Whatever a test wrote beside that path, such as Hull.fbx.ini or a material file,
// therefore applies to the import too.
class zFbxGeometryImportTest : public zFbxImportTest {
 protected:
  // Imports the scene as Ships\Hull.fbx into the geometry.
  bool Import(const zmodel::Scene& scene, zCGeometry& geometry) {
    // A new backend for every import: a test that loops over cases must not find the scene of the
    // case before it. Files in the data root are not reset here and stay between imports of one
    // test.
    m_memory = zmodel::MemoryBackend();
    m_memory.Add(Ships("Hull.fbx"), scene);
    zCFbxImporter importer;
    return importer.Import(Ref("Hull.fbx"), zCGeometry::GetStaticMetaClass(), &geometry);
  }
  // The same route with the collision class, so one scene can be put through both kinds of import
  // and the results compared.
  bool Import(const zmodel::Scene& scene, zCCollisionMesh& collision) {
    m_memory = zmodel::MemoryBackend();
    m_memory.Add(Ships("Hull.fbx"), scene);
    zCFbxImporter importer;
    return importer.Import(Ref("Hull.fbx"), zCCollisionMesh::GetStaticMetaClass(), &collision);
  }

  // The three accessors below hand out references into what the geometry holds, so the geometry
  // must outlive them. The index has to be below GetMeshCount(), which is why tests assert the
  // count first wherever it could vary.
  static zCMesh& MeshOf(const zCGeometry& geometry, zUInt32 i) { return *zMeshOf(geometry.GetMesh(i)); }
  static zSTriangleMesh& TrianglesOf(const zCGeometry& geometry, zUInt32 i) {
    return zMeshBufferOf(MeshOf(geometry, i).m_hMeshBuffer)->m_oTriMesh;
  }
  static zCMaterial& MaterialOf(const zCGeometry& geometry, zUInt32 i) {
    return *zMaterialOf(MeshOf(geometry, i).m_hMaterial);
  }
  static std::string ShaderOf(const zCMaterial& material) { return material.m_oShader.m_sStream.GetText(); }
};

TEST_F(zFbxGeometryImportTest, ACubeGivesOneMeshOfItsTrianglesInSceneSpace) {
  struct Case {
    const char* what;
    bool distinctCorners;
    zUInt32 vertices;
  };
  // Every corner with texture coordinates of its own keeps its own vertex: the 36 corners appended;
  // without them, corners at one point are welded into the cube's 8.
  for (const Case& c : {Case{"distinct corners", true, 36}, Case{"shared corners", false, 8}}) {
    zSTestScene s;
    zmodel::Mesh cube = Cube();
    if (c.distinctCorners) {
      cube.uvs.present = true;
      cube.uvs.mapping = Mapping::ByPolygonVertex;
      // Twelve triangles have 36 corners, and i / 36 gives each its own u. No two corners agree in
      // all their data, so nothing can be welded.
      for (int i = 0; i < 36; ++i) cube.uvs.direct.push_back({i / 36.0, 0});
    }
    // The offset of 10 sits on the node and not in the control points. The box expected below, 9
    // to 11 in x instead of -1 to 1, shows that the node's transform has reached the vertices.
    s.MeshNode(s.root, "Hull", cube, {s.Material(Named("Steel"))}, zmodel::Matrix::Translation(10, 0, 0));
    zCGeometry geometry;
    ASSERT_TRUE(Import(s.scene, geometry)) << c.what;
    ASSERT_EQ(geometry.GetMeshCount(), 1u) << c.what;
    EXPECT_EQ(TrianglesOf(geometry, 0).GetNbTriangles(), 12u) << c.what;
    EXPECT_EQ(TrianglesOf(geometry, 0).GetNbVertices(), c.vertices) << c.what;
    EXPECT_EQ(geometry.GetBox().m_v3Min, zCVec3(9, -1, -1)) << c.what;
    EXPECT_EQ(geometry.GetBox().m_v3Max, zCVec3(11, 1, 1)) << c.what;
    EXPECT_STREQ(MeshOf(geometry, 0).m_sOriginalName.GetText(), "Steel");
  }
}

TEST_F(zFbxGeometryImportTest, MeshesFollowTheSourceMaterialsSortedByNameWithoutCase) {
  struct Case {
    const char* what;
    // Equal names must stand next to each other, because the loop below compares a name only with
    // the one before it.
    std::vector<const char*> materials;  // of each node, one triangle per node
    std::vector<const char*> meshes;
  };
  // The names mix upper and lower case on purpose. A plain byte comparison would put "Hull" before
  // "engine" and "C" before "a", so these expected orders only come out when case is ignored.
  const Case cases[] = {{"one material shared", {"Steel", "Steel"}, {"Steel"}},
                        {"two materials", {"Hull", "engine"}, {"engine", "Hull"}},
                        {"three, out of order", {"b", "C", "a"}, {"a", "b", "C"}}};
  for (const Case& c : cases) {
    zSTestScene s;
    int shared = -1;
    for (size_t i = 0; i < c.materials.size(); ++i) {
      // A repeated name reuses the index of the material already added. Both nodes then point at
      // one source material, not at two that merely have the same name.
      const bool same = i > 0 && std::string(c.materials[i]) == c.materials[i - 1];
      const int material = same ? shared : s.Material(Named(c.materials[i]));
      shared = material;
      s.MeshNode(s.root, "Node", Triangle(double(i) * 2), {material});
    }
    zCGeometry geometry;
    ASSERT_TRUE(Import(s.scene, geometry)) << c.what;
    ASSERT_EQ(geometry.GetMeshCount(), c.meshes.size()) << c.what;
    for (zUInt32 i = 0; i < c.meshes.size(); ++i)
      EXPECT_STREQ(MeshOf(geometry, i).m_sOriginalName.GetText(), c.meshes[i]) << c.what << " " << i;
  }
  // Both triangles of the shared material are in its one buffer.
  zSTestScene s;
  // The table above only counts meshes. This scene checks that merging two nodes under one
  // material loses no triangle: one from each node makes two.
  const int steel = s.Material(Named("Steel"));
  s.MeshNode(s.root, "A", Triangle(0), {steel});
  s.MeshNode(s.root, "B", Triangle(5), {steel});
  zCGeometry geometry;
  ASSERT_TRUE(Import(s.scene, geometry));
  EXPECT_EQ(TrianglesOf(geometry, 0).GetNbTriangles(), 2u);
}

TEST_F(zFbxGeometryImportTest, LeafLocatorsBecomeDummiesAndFollowTheirBone) {
  zSTestScene s;
  // Three positions for a locator: directly under the root, under a plain group, and under a bone.
  s.scene.AddNode(s.root, "thruster1", NodeKind::Null, zmodel::Matrix::Translation(1, 2, 3));
  const int group = s.scene.AddNode(s.root, "Group", NodeKind::Null, zmodel::Matrix::Translation(0, 5, 0));
  s.scene.AddNode(group, "nozzle", NodeKind::Null, zmodel::Matrix::Translation(1, 0, 0));
  const int bone = s.scene.AddNode(s.root, "Bone", NodeKind::Skeleton, zmodel::Matrix::Translation(0, 0, 7));
  s.scene.AddNode(bone, "thruster2", NodeKind::Null, zmodel::Matrix::Translation(4, 0, 0));
  zCGeometry geometry;
  ASSERT_TRUE(Import(s.scene, geometry));
  // A scene holding nothing but locators is a valid source: the import succeeds with no mesh at
  // all.
  EXPECT_EQ(geometry.GetMeshCount(), 0u);
  struct Expected {
    const char* name;
    zCVec3 translation;
    const char* bone;
  };
  // The group itself has children, so it is no dummy; its leaf is, with its global transform.
  const Expected expected[] = {{"thruster1", {1, 2, 3}, ""}, {"nozzle", {1, 5, 0}, ""}, {"thruster2", {4, 0, 0}, "Bone"}};
  // The order is that in which the leaves were added. Root, Group and Bone have children and do
  // not count.
  ASSERT_EQ(geometry.m_vLocators.GetCount(), 3u);
  for (zUInt32 i = 0; i < 3; ++i) {
    const zCLocator& dummy = geometry.m_vLocators[i];
    EXPECT_STREQ(dummy.m_sName.GetText(), expected[i].name);
    // For "nozzle" the group's (0, 5, 0) and its own (1, 0, 0) add up to (1, 5, 0). For
    // "thruster2" the bone's z of 7 is missing from the expected value, since a locator below a
    // bone is stored relative to it and names it as parent.
    EXPECT_EQ(dummy.m_m4Transform.GetTranslation(), expected[i].translation) << expected[i].name;
    EXPECT_STREQ(dummy.m_sParentName.GetText(), expected[i].bone);
  }
}

TEST_F(zFbxGeometryImportTest, VertexDataComesThroughTheLayerElements) {
  zSTestScene s;
  zmodel::Mesh mesh = Triangle();
  mesh.uvs.present = true;
  // Indexed by control point: point 0 takes direct[0], points 1 and 2 both take direct[1]. Two
  // stored values serve three vertices.
  mesh.uvs.mapping = Mapping::ByVertice;
  mesh.uvs.reference = Reference::IndexToDirect;
  mesh.uvs.direct = {{0.25, 0.75}, {1, 1}};
  mesh.uvs.index = {0, 1, 1};
  mesh.colors.present = true;
  // With AllSame one stored value is enough for every corner, so a single colour must turn up on
  // all three vertices.
  mesh.colors.mapping = Mapping::AllSame;
  mesh.colors.direct = {{0.5, 0.25, 0.125, 1}};
  mesh.normals.present = true;
  mesh.normals.mapping = Mapping::ByPolygonVertex;
  // Scaled by the node's transform, then normalised again.
  mesh.normals.direct = {{0, 0, 1}, {0, 0, 2}, {0, 0, 3}};
  // Only z is stretched, and the stored normals have lengths 1, 2 and 3. Without normalising after
  // the transform, the z of 1 expected for each vertex would not come out.
  s.MeshNode(s.root, "Hull", mesh, {s.Material(Named("Steel"))}, zmodel::Matrix::Scale(1, 1, 5));
  zCGeometry geometry;
  ASSERT_TRUE(Import(s.scene, geometry));
  const zSTriangleMesh& triangles = TrianglesOf(geometry, 0);
  // Has to hold before vertices 0 and 1 are read by index below.
  ASSERT_EQ(triangles.GetNbVertices(), 3u);
  EXPECT_EQ(triangles.m_aVertices[0].m_v2TexCoord, zCVec2(0.25f, 0.25f));
  EXPECT_EQ(triangles.m_aVertices[1].m_v2TexCoord, zCVec2(1, 0));
  for (const zSVertex& v : triangles.m_aVertices) {
    EXPECT_EQ(v.m_oColor, zCColor(0.5f, 0.25f, 0.125f, 1));
    EXPECT_NEAR(v.m_v3Normal.m_fZ, 1.0f, 1e-6f);
  }
}

TEST_F(zFbxGeometryImportTest, ADegenerateDirectionStaysAndMarksTheVertexUnlessIgnored) {
  struct Case {
    const char* what;
    const char* settings;
    // The colour expected on the vertex with the zero direction: red for a normal, green for a
    // tangent, or the source's grey when the error is ignored.
    zCColor colour;
  };
  const zCColor source(0.5f, 0.5f, 0.5f, 1);
  const zCColor red(1, 0, 0, 1), green(0, 1, 0, 1);
  // Which element holds the zero direction, with and without "IgnoreNormalError".
  for (const bool tangent : {false, true}) {
    for (const Case& c : {Case{"marked", "", tangent ? green : red},
                          Case{"ignored", "[Mesh]\nIgnoreNormalError=1\n", source}}) {
      // Written in every round, even when empty. Otherwise the ignoring settings of the normal
      // round would still be there when the tangent round expects a mark.
      zWriteTestFile(Ships("Hull.fbx.ini"), c.settings);
      zSTestScene s;
      zmodel::Mesh mesh = Triangle();
      mesh.colors.present = true;
      mesh.colors.mapping = Mapping::AllSame;
      mesh.colors.direct = {{0.5, 0.5, 0.5, 1}};
      mesh.uvs.present = true;
      // The three points get different coordinates that span an area in texture space, which the
      // tangent calculation needs to yield a direction.
      mesh.uvs.direct = {{0, 1}, {1, 1}, {0, 0}};
      // Picks the element to damage by reference, so one body serves both rounds. The other
      // element stays absent.
      zmodel::LayerElement<zmodel::Vec3>& element = tangent ? mesh.tangents : mesh.normals;
      element.present = true;
      // Only the first entry has no length, so the damage belongs to vertex 0, the one examined
      // below.
      element.direct = {{0, 0, 0}, {0, 0, 1}, {0, 0, 1}};
      s.MeshNode(s.root, "Hull", mesh, {s.Material(Named("Steel"))});
      zCGeometry geometry;
      ASSERT_TRUE(Import(s.scene, geometry)) << c.what;
      const zSVertex& v = TrianglesOf(geometry, 0).m_aVertices[0];
      EXPECT_EQ(v.m_oColor, c.colour) << c.what << " tangent " << tangent;
      if (!tangent) {
        // The zero normal is kept with either setting. The setting decides about the colour mark,
        // not about the normal itself.
        EXPECT_EQ(v.m_v3Normal, zCVec3(0, 0, 0)) << c.what;
      } else {
        // A zero tangent is recomputed from the triangle's texture coordinates.
        EXPECT_NEAR(v.m_v3Tangent.GetNorm(), 1.0f, 1e-5f) << c.what;
      }
    }
  }
}

TEST_F(zFbxGeometryImportTest, AHiddenNodesMeshAndEveryMeshBelowItAreLeftOut) {
  zSTestScene s;
  const int steel = s.Material(Named("Steel"));
  // Every mesh here has a material name of its own, so one that slipped through would raise the
  // count and show its name.
  const int hidden = s.MeshNode(s.root, "Hidden", Triangle(0), {s.Material(Named("Hidden"))});
  s.scene.nodes[size_t(hidden)].visible = false;
  // The group is itself visible and only its parent is hidden. The mesh under it sits two levels
  // below the hidden node, so the import must carry the state down the whole branch.
  const int group = s.scene.AddNode(hidden, "Group", NodeKind::Null, zmodel::Matrix());
  s.MeshNode(group, "Below", Triangle(2), {s.Material(Named("Below"))});
  s.MeshNode(s.root, "Shown", Triangle(4), {steel});
  zCGeometry geometry;
  ASSERT_TRUE(Import(s.scene, geometry));
  ASSERT_EQ(geometry.GetMeshCount(), 1u);
  EXPECT_STREQ(MeshOf(geometry, 0).m_sOriginalName.GetText(), "Steel");
}

TEST_F(zFbxGeometryImportTest, TheMaterialElementPicksEachPolygonsMaterial) {
  struct Case {
    const char* what;
    Mapping mapping;
    Reference reference;
    std::vector<int> index;
    std::vector<std::pair<const char*, zUInt32>> meshes;  // name, triangles
  };
  // Three materials on the node and two polygons: neither one material nor one per polygon, so the
  // element decides.
  const Case cases[] = {
      {"by polygon, direct", Mapping::ByPolygon, Reference::Direct, {}, {{"m0", 1}, {"m1", 1}}},
      {"by polygon, indexed", Mapping::ByPolygon, Reference::IndexToDirect, {2, 2}, {{"m2", 2}}},
      {"all the same", Mapping::AllSame, Reference::Direct, {}, {{"m0", 2}}},
      {"by vertex: no material", Mapping::ByVertice, Reference::Direct, {}, {{"", 2}}},
  };
  for (const Case& c : cases) {
    zSTestScene s;
    zmodel::Mesh mesh = Triangle();
    // A second polygon over the same three control points, in reverse order. It adds a triangle to
    // be assigned without adding points.
    zAddTestPolygon(mesh, {2, 1, 0});
    mesh.materials.present = true;
    mesh.materials.mapping = c.mapping;
    mesh.materials.reference = c.reference;
    // Direct by polygon, polygon p takes the node's material p, giving m0 and m1 with m2 unused.
    // The index {2, 2} sends both polygons to m2. A mapping by vertex names no material for a
    // polygon, so both land in one mesh with an empty name.
    mesh.materials.index = c.index;
    s.MeshNode(s.root, "Hull", mesh, {s.Material(Named("m0")), s.Material(Named("m1")), s.Material(Named("m2"))});
    zCGeometry geometry;
    ASSERT_TRUE(Import(s.scene, geometry)) << c.what;
    ASSERT_EQ(geometry.GetMeshCount(), c.meshes.size()) << c.what;
    for (zUInt32 i = 0; i < c.meshes.size(); ++i) {
      EXPECT_STREQ(MeshOf(geometry, i).m_sOriginalName.GetText(), c.meshes[i].first) << c.what;
      EXPECT_EQ(TrianglesOf(geometry, i).GetNbTriangles(), c.meshes[i].second) << c.what;
    }
  }
}

TEST_F(zFbxGeometryImportTest, AMeshWithMoreThanTwoSkinsAddsNothing) {
  // Two is the largest number accepted and three the first one refused, so both sides of the limit
  // are checked.
  for (const size_t skins : {size_t(2), size_t(3)}) {
    zSTestScene s;
    zmodel::Mesh mesh = Triangle();
    mesh.skins.resize(skins);
    s.MeshNode(s.root, "Hull", mesh, {s.Material(Named("Steel"))});
    zCGeometry geometry;
    // Too many skins are no import error: the call still succeeds, and only that mesh is missing.
    ASSERT_TRUE(Import(s.scene, geometry));
    EXPECT_EQ(geometry.GetMeshCount(), skins > 2 ? 0u : 1u) << skins;
  }
}

TEST_F(zFbxGeometryImportTest, ACollisionMeshGetsOnePartPerMaterialOfEachMeshNodeOnce) {
  zSTestScene s;
  // Material a is used by Left and by Right. In a geometry they would share one mesh, but
  // collision parts are not merged across nodes.
  const int a = s.Material(Named("a")), b = s.Material(Named("b"));
  zmodel::Mesh two = Triangle(0);
  zAddTestPolygon(two, {2, 1, 0});
  s.MeshNode(s.root, "Left", two, {a, b});  // one material per polygon
  const int right = s.MeshNode(s.root, "Right", Triangle(3), {a});
  // Hung below another mesh node on purpose. An import that gathered the subtree for each mesh
  // node would take this one twice and end up with five parts.
  s.MeshNode(right, "Nested", Triangle(6), {b});
  zCCollisionMesh collision;
  ASSERT_TRUE(Import(s.scene, collision));
  // Two parts from Left, one from Right, one from Nested (not repeated through Right).
  EXPECT_EQ(collision.GetShapes().m_uCount, 4u);
}

// --- Materials

TEST_F(zFbxGeometryImportTest, TexturePathsAreFoundInTheSourcesArchiveBesideIt) {
  struct Case {
    const char* stored;
    const char* stream;  // null: no file texture
  };
  // A relative path is joined to the source's folder and may climb within the archive, as "..\tex"
  // does from Ships. A drive path, a server path, or one that climbs out of the archive keeps only
  // its file name, looked for beside the source. "*0" is how Assimp names an embedded texture, so
  // there is no file to point to.
  const Case cases[] = {{"C:\\Art\\steel.png", "Ships\\steel.png"},
                        {"textures/steel.png", "Ships\\textures\\steel.png"},
                        {"..\\tex\\steel.png", "tex\\steel.png"},
                        {"..\\..\\..\\steel.png", "Ships\\steel.png"},
                        {"\\\\server\\art\\steel.png", "Ships\\steel.png"},
                        {"*0", nullptr},
                        {"", nullptr}};
  // Here the archive is the data root and Ships is part of the stream. That leaves one folder
  // level to climb before a path would leave the archive.
  const zCResourceRef source("Data"_zl, "Ships\\Hull.fbx"_zl, nullptr);
  for (const Case& c : cases) {
    zCResourceRef out;
    ASSERT_EQ(zCFbxImporter::ResolveTexturePath(c.stored, source, out), c.stream != nullptr) << c.stored;
    // When no path is resolved, the return value is the whole result and out is not examined.
    if (!c.stream) continue;
    EXPECT_STREQ(out.m_sArchive.GetText(), "Data") << c.stored;
    EXPECT_STREQ(out.m_sStream.GetText(), c.stream) << c.stored;
  }
}

TEST_F(zFbxGeometryImportTest, AMaterialFileNameStaysOneComponentInTheSourcesFolder) {
  struct Case {
    const char* material;
    const char* stream;
  };
  // The name comes from the model and may hold anything. Slash, backslash and colon never reach
  // the file name, a leading ".." cannot climb, and an empty name falls back to "Material" so that
  // the file still has a base name.
  const Case cases[] = {{"Steel", "Ships\\Steel.mat.zt"},
                        {"..\\x", "Ships\\__x.mat.zt"},
                        {"a/b:c", "Ships\\a_b_c.mat.zt"},
                        {"", "Ships\\Material.mat.zt"}};
  const zCResourceRef source("Ships"_zl, "Ships\\Hull.fbx"_zl, nullptr);
  for (const Case& c : cases)
    EXPECT_STREQ(zCFbxImporter::GetMaterialFileRef(source, c.material).m_sStream.GetText(), c.stream) << c.material;
}

// A source material with all three textures stored.
zmodel::Material Textured(const char* name, bool phong) {
  // The texture names are stored without a folder, so they resolve to files beside the source. No
  // test here creates those files; a filled slot means that a reference was set, not that an image
  // was loaded.
  zmodel::Material material = Named(name, phong);
  material.diffuseTexture = "steel.png";
  material.normalTexture = "steel_n.png";
  material.specularTexture = "steel_s.png";
  return material;
}

TEST_F(zFbxGeometryImportTest, ABuiltMaterialTakesTheSourcesTexturesBySlot) {
  for (const bool phong : {false, true}) {
    zSTestScene s;
    s.MeshNode(s.root, "Hull", Triangle(), {s.Material(Textured("Steel", phong))});
    zCGeometry geometry;
    ASSERT_TRUE(Import(s.scene, geometry));
    const zCMaterial& material = MaterialOf(geometry, 0);
    // Phong or not, the shader is the same. The two kinds differ only in the specular slot.
    EXPECT_EQ(ShaderOf(material), "cavernshapes.fx");
    EXPECT_FALSE(material.m_ahTextures[zMATERIAL_SLOT_DIFFUSE].IsEmpty()) << phong;
    EXPECT_FALSE(material.m_ahTextures[zMATERIAL_SLOT_NORMAL].IsEmpty()) << phong;
    // Only a Phong material has a specular colour.
    EXPECT_EQ(material.m_ahTextures[zMATERIAL_SLOT_SPECULAR].IsEmpty(), !phong) << phong;
  }
}

TEST_F(zFbxGeometryImportTest, AnExistingMaterialFileWinsOverTheSourcesMaterial) {
  {
    // The block releases the handle before the import, so the material found later has to come
    // from the file and not from this object.
    zCResourceHandle handle;
    zCFbxImporter::GetDefaultMaterial(handle);
    zCMaterial& written = *zMaterialOf(handle);
    // A marker value: finding 7 again after the import proves that the file was read.
    written.m_fSpecPowerMul = 7;
    zCString text;
    ASSERT_TRUE(written.SaveToText(text));
    zWriteTestFile(Ships("Steel.mat.zt"), text.GetText());
  }
  // Follows the write, so that the scan of the archive folders can take in the new material file.
  zScanArchiveFolders(zEmptyViewA);
  zSTestScene s;
  s.MeshNode(s.root, "Hull", Triangle(), {s.Material(Textured("Steel", true))});
  zCGeometry geometry;
  ASSERT_TRUE(Import(s.scene, geometry));
  const zCMaterial& material = MaterialOf(geometry, 0);
  EXPECT_EQ(material.GetSpecPowerMul(), 7.0f);
  EXPECT_STREQ(material.GetRef().m_sStream.GetText(), "Steel.mat.zt");
  // The source material has all three textures, yet none may appear. The file replaces the
  // source's material entirely and is not mixed with it.
  for (const zCResourceHandle& texture : material.m_ahTextures) EXPECT_TRUE(texture.IsEmpty());
}

TEST_F(zFbxGeometryImportTest, CreatedMaterialFilesAreWrittenBesideTheSourceAndReadBack) {
  zWriteTestFile(Ships("Hull.fbx.ini"), "[Mesh]\nCreateMaterialFiles=1\n");
  zSTestScene s;
  s.MeshNode(s.root, "Hull", Triangle(), {s.Material(Textured("Steel", false))});
  // A name that would lead out of Ships if it were used as a path unchanged. It goes through the
  // same write as the ordinary one.
  s.MeshNode(s.root, "Probe", Triangle(2), {s.Material(Named("..\\x"))});
  zCGeometry geometry;
  zCLogCapture log;  // the textures named are no files here
  ASSERT_TRUE(Import(s.scene, geometry));
  const std::string text = zReadTestFile(Ships("Steel.mat.zt"));
  EXPECT_NE(text.find("Material"), std::string::npos);
  EXPECT_NE(text.find("cavernshapes"), std::string::npos);
  ASSERT_EQ(geometry.GetMeshCount(), 2u);
  const zCMaterial& steel = MaterialOf(geometry, 1);  // "..\x" sorts first
  EXPECT_STREQ(steel.GetRef().m_sStream.GetText(), "Steel.mat.zt");
  EXPECT_EQ(ShaderOf(steel), "cavernshapes.fx");
  EXPECT_FALSE(steel.m_ahTextures[zMATERIAL_SLOT_DIFFUSE].IsEmpty());
  // The hostile name wrote inside Ships, under a name without separator.
  EXPECT_TRUE(std::filesystem::is_regular_file(Ships("__x.mat.zt")));
  // Searches the whole data root and not just Ships, so a material file written one folder up
  // would be found too.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(m_dir.Path()))
    if (entry.path().string().find(".mat.zt") != std::string::npos) {
      EXPECT_EQ(entry.path().parent_path().filename(), "Ships") << entry.path();
    }
}

TEST_F(zFbxGeometryImportTest, AFailedMaterialWriteKeepsTheBuiltMaterialAndNoFile) {
  zWriteTestFile(Ships("Hull.fbx.ini"), "[Mesh]\nCreateMaterialFiles=1\n");
  // An unrelated material file, there to show that a failed write leaves its neighbours alone.
  zWriteTestFile(Ships("Other.mat.zt"), "old");
  zSTestScene s;
  s.MeshNode(s.root, "Hull", Triangle(), {s.Material(Textured("Steel", false))});
  zCGeometry geometry;
  {
    // The hook runs after the temporary file is written and before it is renamed. Deleting the
    // file there makes the rename fail, as a real disk error could. The inner block limits the
    // hook to this one import.
    const zCTestHook failingRename(&zsys::SetBeforeRenameHook, [](const char* temp, const char*) { unlink(temp); });
    ASSERT_TRUE(Import(s.scene, geometry));
  }
  // The failed write does not fail the import: the mesh keeps the material built in memory from
  // the source.
  EXPECT_TRUE(MaterialOf(geometry, 0).IsDynamic());
  EXPECT_EQ(ShaderOf(MaterialOf(geometry, 0)), "cavernshapes.fx");
  EXPECT_FALSE(std::filesystem::exists(Ships("Steel.mat.zt")));
  EXPECT_EQ(zReadTestFile(Ships("Other.mat.zt")), "old");
  // The model itself exists only in the memory backend, so Hull.fbx is not among the files
  // counted.
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_dir / "Ships")) ++files;
  EXPECT_EQ(files, 2u);  // the settings and the old file: no temporary left behind
}

TEST_F(zFbxGeometryImportTest, WithoutTheSourceMaterialTheDefaultOneIsUsedButNotForPolygonsWithout) {
  {
    zCResourceHandle handle;
    zCFbxImporter::GetDefaultMaterial(handle);
    // A marker value again, here to recognise the default material on the mesh "Hull".
    zMaterialOf(handle)->m_fSpecPowerMul = 3;
    zCString text;
    ASSERT_TRUE(zMaterialOf(handle)->SaveToText(text));
    zWriteTestFile(m_dir / "Common/Default.mat.zt", text.GetText());
  }
  zScanArchiveFolders(zEmptyViewA);
  // The first component of DefaultMaterial names the archive and the rest the stream, as the
  // reference checked at the end shows: "Common" and "Default.mat.zt".
  zWriteTestFile(Ships("Hull.fbx.ini"), "[Mesh]\nUseFbxMaterial=0\nDefaultMaterial=Common\\Default.mat.zt\n");
  zSTestScene s;
  s.MeshNode(s.root, "Hull", Triangle(), {s.Material(Textured("Steel", true))});
  s.MeshNode(s.root, "Bare", Triangle(2), {});
  zCGeometry geometry;
  ASSERT_TRUE(Import(s.scene, geometry));
  ASSERT_EQ(geometry.GetMeshCount(), 2u);
  // The polygons without material (empty name) sort first.
  const zCMaterial& bare = MaterialOf(geometry, 0);
  // A polygon without material does not get the configured default, but a plain material with this
  // shader and no textures.
  EXPECT_EQ(ShaderOf(bare), "u_DiffuseVxColor.fx");
  for (const zCResourceHandle& texture : bare.m_ahTextures) EXPECT_TRUE(texture.IsEmpty());
  const zCMaterial& steel = MaterialOf(geometry, 1);
  EXPECT_STREQ(steel.GetRef().m_sArchive.GetText(), "Common");
  EXPECT_STREQ(steel.GetRef().m_sStream.GetText(), "Default.mat.zt");
  EXPECT_EQ(steel.GetSpecPowerMul(), 3.0f);
}

// --- Damaged sources

TEST_F(zFbxGeometryImportTest, AnIndexBeyondItsArrayFailsTheImportWithOneLine) {
  struct Case {
    const char* what;
    // Each case starts from a sound triangle, with control points 0 to 2 and one polygon, and
    // breaks exactly one thing in it.
    void (*damage)(zmodel::Mesh&);
  };
  const Case cases[] = {
      {"normal beyond its array",
       [](zmodel::Mesh& m) {
         m.normals.present = true;
         // One value for a triangle that needs three.
         m.normals.direct = {{0, 0, 1}};
       }},
      {"index beyond its array",
       [](zmodel::Mesh& m) {
         m.uvs.present = true;
         m.uvs.reference = Reference::IndexToDirect;
         m.uvs.direct = {{0, 0}};
         // The value array would do, but the index has two entries for three corners, so the
         // lookup already fails in the index.
         m.uvs.index = {0, 0};
       }},
      {"index naming no value",
       [](zmodel::Mesh& m) {
         m.colors.present = true;
         m.colors.reference = Reference::IndexToDirect;
         m.colors.direct = {{1, 1, 1, 1}};
         // Long enough this time, but its last entry, 9, points past the only colour stored.
         m.colors.index = {0, 0, 9};
       }},
      {"missing control point", [](zmodel::Mesh& m) { m.polygonVertices[1] = 3; }},
      {"negative control point", [](zmodel::Mesh& m) { m.polygonVertices[2] = -1; }},
      {"material index beyond its array",
       [](zmodel::Mesh& m) {
         m.materials.present = true;
         m.materials.mapping = Mapping::ByPolygon;
         // Marked as indexed while the index stays empty, so even polygon 0 has no entry.
         m.materials.reference = Reference::IndexToDirect;
       }},
  };
  for (const Case& c : cases) {
    zSTestScene s;
    zmodel::Mesh mesh = Triangle();
    c.damage(mesh);
    // Two materials for one polygon: neither a single material nor one per polygon, so the
    // material element has to be consulted and its damage noticed.
    const int a = s.Material(Named("a")), b = s.Material(Named("b"));
    // A sound locator beside the damaged mesh. It must be missing from the result as well, because
    // a failed import leaves nothing half filled.
    s.scene.AddNode(s.root, "thruster1", NodeKind::Null, zmodel::Matrix());
    s.MeshNode(s.root, "Hull", mesh, {a, b});
    zCGeometry geometry;
    zCCollisionMesh collision;
    zCLogCapture log;
    EXPECT_FALSE(Import(s.scene, geometry)) << c.what;
    EXPECT_FALSE(Import(s.scene, collision)) << c.what;
    const std::string text = log.Written();
    // One capture spans both imports, so two lines mean one message for each.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
    EXPECT_NE(text.find("Hull.fbx"), std::string::npos) << text;
    EXPECT_EQ(geometry.GetMeshCount(), 0u) << c.what;
    EXPECT_EQ(geometry.m_vLocators.GetCount(), 0u) << c.what;
    EXPECT_EQ(collision.GetShapes().m_uCount, 0u) << c.what;
  }
}

// Through Assimp: an OBJ with two material groups, and the same file cut short.
TEST_F(zFbxGeometryImportTest, AnObjCubeLoadsThroughTheResourceLayerAndACutOneFails) {
  // Takes the memory backend away, so this test reads real files from the data root.
  zmodel::SetBackend(nullptr);
  std::string obj = "mtllib Cube.mtl\n";
  // The same corner numbering as in Cube(). OBJ counts vertices from 1, so "f 1 3 4 2" below is
  // the side 0 2 3 1 there.
  for (int i = 0; i < 8; ++i)
    obj += "v " + std::to_string(i & 1 ? 1 : -1) + " " + std::to_string(i & 2 ? 1 : -1) + " " +
           std::to_string(i & 4 ? 1 : -1) + "\n";
  obj +=
      "usemtl hull\nf 1 3 4 2\nf 5 6 8 7\nf 1 2 6 5\n"
      "usemtl Engine\nf 3 7 8 4\nf 1 5 7 3\nf 2 4 8 6\n";
  zWriteTestFile(Ships("Cube.obj"), obj);
  zWriteTestFile(Ships("Cube.mtl"), "newmtl hull\nKd 1 1 1\nnewmtl Engine\nKd 1 0 0\n");
  // A third of the 178 bytes is 59, which ends inside the fifth vertex line, before either
  // material group.
  zWriteTestFile(Ships("Cut.obj"), obj.substr(0, obj.size() / 3) + "f 1 2 99\n");
  zScanArchiveFolders(zEmptyViewA);
  {
    zCResourceHandle handle;
    zGetGeometry(handle, zCResourceRef("Ships"_zl, "Cube.obj"_zl, zCGeometry::GetStaticMetaClass()));
    // Peek gives a plain pointer into the handle's resource, so the reference is used only inside
    // this block, while the handle lives.
    const zCGeometry& geometry = *static_cast<zCGeometry*>(handle.Peek());
    ASSERT_EQ(geometry.GetMeshCount(), 2u);
    // The file has "hull" first, so the order here comes from sorting and not from the source.
    EXPECT_STREQ(MeshOf(geometry, 0).m_sOriginalName.GetText(), "Engine");
    EXPECT_STREQ(MeshOf(geometry, 1).m_sOriginalName.GetText(), "hull");
    EXPECT_EQ(geometry.GetBox().m_v3Min, zCVec3(-1, -1, -1));
    EXPECT_EQ(geometry.GetBox().m_v3Max, zCVec3(1, 1, 1));
  }
  zCGeometry cut;
  zCLogCapture log;
  // Loads into an object of the caller's, which makes the failure visible as a return value and
  // lets the untouched geometry be checked afterwards.
  EXPECT_FALSE(zLoadResourceCache(Ref("Cut.obj"), zCGeometry::GetStaticMetaClass(), &cut));
  const std::string text = log.Written();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  EXPECT_EQ(cut.GetMeshCount(), 0u);
}

}  // namespace
