// The generator's materials and geometries: the sample meshes built in code and the materials they
// and the content library name, with their cooked copies.

#include "tools/zSampleWriter.h"

#include "common/files/zResourceImporter.h"
#include "common/math/zNoise.h"
#include "common/math/zTriangleMesh.h"
#include "common/reflection/zBinarySaver.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMesh.h"
#include "engine/render/zShader.h"
#include "engine/render/zTexture.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zSkeleton.h"
#include "game/hud/zVhNameTables.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace zsample {

namespace {

// --- Materials

// The lit sample shader of the program's render module: the diffuse texture under the level's lights.
constexpr const char* kLitShader = "lit.cg.px";
// The lens flares' shader: the flare picture added to the frame.
constexpr const char* kLensFlareShader = "LensFlare.cg.px";
// Unlit: the texture times the vertex colour, as the run's shapes built in code carry their colours.
constexpr const char* kVertexColourShader = "u_DiffuseVxColor.cg.px";
// The hexes' body: texture, livery mask, power and impact glow, ghost colour.
constexpr const char* kHexBodyShader = "HexBody.cg.px";

// The shield's sphere: the vertex colour blended over the scene by the shield's opacity.
constexpr const char* kShieldSphereShader = "ShieldSphere.cg.px";

struct zSSampleMaterial {
  const char* m_pszArchive;
  const char* m_pszName;
  const char* m_pszShader;
  const char* m_pszTextureArchive;
  const char* m_pszTexture;
  zCColor m_cDiffuse;
  zFloat m_fSpecIntensity;
  zUInt32 m_eAlphaMode;
  zUInt32 m_eFaceCulling;
};
// The lens settings name "samples/Lens1.mat.zt" as their default material: a level's flare finds it.
// Flare quads turn either way, so the flare material draws both faces.
const zSSampleMaterial kFixedMaterials[] = {
    {"Materials", "Hull.mat.zt", kLitShader, "Textures", "Hull.png", zCColor(0.9f, 0.92f, 1.0f, 1.0f), 1.0f,
     zMATERIAL_ALPHA_OPAQUE, 2},
    {"Materials", "Rock.mat.zt", kLitShader, "Textures", "Rock.png", zCColor(1.0f, 1.0f, 1.0f, 1.0f), 0.2f,
     zMATERIAL_ALPHA_OPAQUE, 2},
    {"samples", "Lens1.mat.zt", kLensFlareShader, "samples", "Flare.png", zCColor(1.0f, 1.0f, 1.0f, 1.0f), 1.0f,
     zMATERIAL_ALPHA_ADDITIVE, 0},
    // The content library's slots 0 and 1: the hexes' body and the see-through look of previews.
    {"Materials", kBuildingHexMaterial, kHexBodyShader, "Textures", "Hull.png", zCColor(1.0f, 1.0f, 1.0f, 1.0f), 0.0f,
     zMATERIAL_ALPHA_OPAQUE, 2},
    {"Materials", kHologramMaterial, kHexBodyShader, "Textures", "Hull.png", zCColor(1.0f, 1.0f, 1.0f, 1.0f), 0.0f,
     zMATERIAL_ALPHA_BLEND, 2},
    {"Materials", kShieldSphereMaterial, kShieldSphereShader, "Textures", "ShieldSphere.png", zCColor(1.0f, 1.0f, 1.0f, 1.0f),
     0.0f, zMATERIAL_ALPHA_BLEND, 2},
    // The backdrops' sky: its vertex colours on the plain white texture, unlit, opaque (it hides
    // nothing inside it), both faces as it is seen from within.
    {"Materials", kSkyMaterial, kVertexColourShader, "Textures", "ShieldSphere.png", zCColor(1.0f, 1.0f, 1.0f, 1.0f), 0.0f,
     zMATERIAL_ALPHA_OPAQUE, 0},
    {"Materials", kSparkMaterial, kVertexColourShader, "samples", "Flare.png", zCColor(1.0f, 1.0f, 1.0f, 1.0f), 0.0f,
     zMATERIAL_ALPHA_ADDITIVE, 0},
};

}  // namespace

// The content library's material slots from 2 on (0 and 1 are the building hex and the hologram):
// "Materials/Run<slot name, its words capitalised and joined>.mat.zt", blended over the scene from both faces.

std::string RunMaterialName(zUInt32 slot) {
  std::string name = "Run";
  const zCStringView slotName = zVhLibraryMaterialNames[slot];
  bool wordStart = true;
  for (const char c : std::string(slotName.GetText(), slotName.GetLength())) {
    if (c != ' ') name += wordStart ? char(std::toupper(static_cast<unsigned char>(c))) : c;
    wordStart = c == ' ';
  }
  return name + ".mat.zt";
}

namespace {

const char* RunMaterialTexture(const std::string& name) {
  if (name.find("DotLine") != std::string::npos || name.find("Chain") != std::string::npos) return "RunDots.png";
  if (name.find("RadarCircle") != std::string::npos) return "RunVeil.png";
  if (name.find("arrow") != std::string::npos || name.find("Orientation") != std::string::npos) return "RunArrow.png";
  return "RunBand.png";
}

const std::vector<zSSampleMaterial>& SampleMaterials() {
  static const std::vector<std::string> s_names = [] {
    std::vector<std::string> names;
    for (zUInt32 slot = kFirstRunMaterial; slot < std::size(zVhLibraryMaterialNames); ++slot)
      names.push_back(RunMaterialName(slot));
    return names;
  }();
  static const std::vector<zSSampleMaterial> s_materials = [] {
    std::vector<zSSampleMaterial> materials(std::begin(kFixedMaterials), std::end(kFixedMaterials));
    for (const std::string& name : s_names)
      materials.push_back({"Materials", name.c_str(), kVertexColourShader, "Textures", RunMaterialTexture(name),
                           zCColor(1.0f, 1.0f, 1.0f, 1.0f), 0.0f, zMATERIAL_ALPHA_BLEND, 0});
    return materials;
  }();
  return s_materials;
}

}  // namespace

bool WriteMaterials(zSSampleWriter& w) {
  for (const zSSampleMaterial& spec : SampleMaterials()) {
    zCResourceHandle handle;
    zGetMaterial(handle, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
    zCMaterial* material = zMaterialOf(handle);
    material->m_eAlphaMode = spec.m_eAlphaMode;
    material->m_eFaceCulling = spec.m_eFaceCulling;
    material->m_cDiffuse = spec.m_cDiffuse;
    material->m_fSpecIntensityMul = spec.m_fSpecIntensity;
    material->SetShaderRef(zCResourceRef("shaders"_zl, zCStringView::FromSz(spec.m_pszShader), zCShader::GetStaticMetaClass()));
    zGetTexture(material->m_ahTextures[zMATERIAL_SLOT_DIFFUSE],
                zCResourceRef(zCStringView::FromSz(spec.m_pszTextureArchive), zCStringView::FromSz(spec.m_pszTexture),
                              zCTexture::GetStaticMetaClass()),
                zMATERIAL_TEXTURE_OPTIONS);
    zCString text;
    const bool saved = material->SaveToText(text);
    material->ReleaseContent();
    zIResource* resource = handle.Peek();
    handle.Release();
    zGetMaterialManager().DestroyOne(resource);
    const std::string path = std::string(spec.m_pszArchive) + "/" + spec.m_pszName;
    if (!saved) return w.Fail(path, "could not be saved");
    if (!w.WriteText(path, StdOf(text), zESampleFileKind::Material)) return false;
  }
  return true;
}

// Each material read once through the material manager, which writes its cooked copy as it does
// on the program's first start.
bool CookMaterials(zSSampleWriter& w) {
  for (const zSSampleMaterial& spec : SampleMaterials()) {
    std::string cooked;
    if (!w.CookedPathOf(spec.m_pszArchive, spec.m_pszName, *zCMaterial::GetStaticMetaClass(), cooked)) return false;
    zCResourceHandle handle;
    zGetMaterial(handle, zCResourceRef(zCStringView::FromSz(spec.m_pszArchive), zCStringView::FromSz(spec.m_pszName),
                                       zCMaterial::GetStaticMetaClass()));
    const bool read = handle.Peek() && !handle.Peek()->HoldsDefaultContent();
    handle.Release();
    if (!read || !zIsFile(ViewOf(w.Full(cooked)))) return w.Fail(cooked, "was not cooked");
    w.Record(cooked, zESampleFileKind::CookedMaterial);
  }
  return true;
}

namespace {

// --- Meshes

// Appends a flat quad a-b-c-d with its texture coordinates; front faces wind counter-clockwise seen
// from outside, as the renderer culls.
void AddQuad(zSTriangleMesh& mesh, const zCVec3 (&p)[4], const zCVec2 (&uv)[4]) {
  const zUInt base = mesh.m_aVertices.GetCount();
  for (int i = 0; i < 4; ++i) {
    zSVertex v;
    v.m_v3Position = p[i];
    v.m_v2TexCoord = uv[i];
    mesh.m_aVertices.Append(v);
  }
  zSTriangle first{base, base + 1, base + 2};
  zSTriangle second{base, base + 2, base + 3};
  mesh.m_aTriangles.Append(first);
  mesh.m_aTriangles.Append(second);
}

// A hexagonal prism standing on its axis, its two rims bevelled: flat faces with their own vertices,
// so that every face is lit evenly.
void BuildBevelledHexPrism(zSTriangleMesh& mesh) {
  const float radius = 1.0f, half = 0.3f, bevel = 0.08f;
  auto corner = [](float r, int k, float y) {
    const double a = kPi / 3.0 * k;
    return zCVec3(float(r * std::cos(a)), y, float(r * std::sin(a)));
  };
  auto capUv = [](const zCVec3& p) { return zCVec2(0.5f + 0.5f * p.m_fX, 0.5f + 0.5f * p.m_fZ); };
  const float inner = radius - bevel;
  // The rings from top to bottom: cap rim, bevel foot, wall foot, bottom cap rim.
  const float ringRadius[4] = {inner, radius, radius, inner};
  const float ringY[4] = {half, half - bevel, -half + bevel, -half};
  for (int k = 0; k < 6; ++k) {
    for (int ring = 0; ring < 3; ++ring) {
      const zCVec3 p[4] = {corner(ringRadius[ring], k, ringY[ring]), corner(ringRadius[ring], k + 1, ringY[ring]),
                           corner(ringRadius[ring + 1], k + 1, ringY[ring + 1]), corner(ringRadius[ring + 1], k, ringY[ring + 1])};
      const float u0 = k / 6.0f, u1 = (k + 1) / 6.0f;
      const float v0 = (half - ringY[ring]) / (2 * half), v1 = (half - ringY[ring + 1]) / (2 * half);
      const zCVec2 uv[4] = {zCVec2(u0, v0), zCVec2(u1, v0), zCVec2(u1, v1), zCVec2(u0, v1)};
      AddQuad(mesh, p, uv);
    }
  }
  // The caps as fans of four quads' worth of triangles around their centres.
  for (int side = 0; side < 2; ++side) {
    const float y = side == 0 ? half : -half;
    const zUInt base = mesh.m_aVertices.GetCount();
    zSVertex centre;
    centre.m_v3Position = zCVec3(0.0f, y, 0.0f);
    centre.m_v2TexCoord = capUv(centre.m_v3Position);
    mesh.m_aVertices.Append(centre);
    for (int k = 0; k < 6; ++k) {
      zSVertex v;
      v.m_v3Position = corner(inner, k, y);
      v.m_v2TexCoord = capUv(v.m_v3Position);
      mesh.m_aVertices.Append(v);
    }
    for (zUInt k = 0; k < 6; ++k) {
      const zUInt a = base + 1 + k, b = base + 1 + (k + 1) % 6;
      // The top cap faces up, the bottom one down: their windings are opposite.
      zSTriangle t = side == 0 ? zSTriangle{base, b, a} : zSTriangle{base, a, b};
      mesh.m_aTriangles.Append(t);
    }
  }
}

// A sphere of rings x segments quads (the poles' fans of triangles), its texture coordinates along
// the segments and rings; the vertex of each unit direction is placed by the given function.
template <class TPlace>
void BuildUvSphere(zSTriangleMesh& mesh, int rings, int segments, TPlace place) {
  for (int i = 0; i <= rings; ++i) {
    const double theta = kPi * i / rings;
    for (int j = 0; j <= segments; ++j) {
      const double phi = 2 * kPi * j / segments;
      const double x = std::sin(theta) * std::cos(phi), y = std::cos(theta), z = std::sin(theta) * std::sin(phi);
      zSVertex v;
      place(v, x, y, z);
      v.m_v2TexCoord = zCVec2(float(j) / segments, float(i) / rings);
      mesh.m_aVertices.Append(v);
    }
  }
  for (int i = 0; i < rings; ++i) {
    for (int j = 0; j < segments; ++j) {
      const zUInt a = zUInt(i * (segments + 1) + j), b = a + 1, c = a + segments + 1, d = c + 1;
      if (i != 0) mesh.m_aTriangles.Append(zSTriangle{a, b, c});
      if (i != rings - 1) mesh.m_aTriangles.Append(zSTriangle{b, d, c});
    }
  }
}

// A sphere whose radius wanders with value noise of the position, as a small asteroid. The noise is
// a function of the position, so the vertices of the texture seam stay together.
void BuildNoisySphere(zSTriangleMesh& mesh) {
  BuildUvSphere(mesh, 16, 24, [](zSVertex& v, double x, double y, double z) {
    const double bump = 0.18 * zInterpolatedNoise2(float(x * 2.5 + 7.0), float(y * 2.5 + z * 1.5 + 7.0)) +
                        0.08 * zInterpolatedNoise2(float(z * 5.0 + 13.0), float(x * 5.0 - y * 3.0 + 13.0));
    const double r = 1.0 + bump;
    v.m_v3Position = zCVec3(float(x * r), float(y * r), float(z * r));
  });
}

// The shield's unit sphere, smooth, in the shield's pale blue.
void BuildShieldSphere(zSTriangleMesh& mesh) {
  BuildUvSphere(mesh, 12, 24, [](zSVertex& v, double x, double y, double z) {
    v.m_v3Position = zCVec3(float(x), float(y), float(z));
    v.m_oColor = zCColor(0.35f, 0.75f, 1.0f, 1.0f);
  });
}

// A small dart of a starfighter, its nose along +z: a flat belly, a raised spine and two swept wings.
void BuildStarfighter(zSTriangleMesh& mesh) {
  const zCVec3 points[] = {{0.0f, 0.0f, 1.2f},   {-1.0f, 0.0f, -0.8f}, {1.0f, 0.0f, -0.8f},
                           {0.0f, 0.35f, -0.5f}, {0.0f, -0.15f, -0.5f}, {0.0f, 0.0f, -0.7f}};
  // Each face has its own three vertices, so that the computed normals stay flat.
  const zUInt faces[][3] = {{0, 1, 3}, {0, 3, 2}, {0, 4, 1}, {0, 2, 4}, {1, 5, 3}, {3, 5, 2}, {1, 4, 5}, {2, 5, 4}};
  for (const auto& face : faces) {
    const zUInt base = mesh.m_aVertices.GetCount();
    for (const zUInt corner : face) {
      zSVertex v;
      v.m_v3Position = points[corner];
      v.m_v2TexCoord = zCVec2(0.5f + 0.5f * points[corner].m_fX, 0.5f + 0.4f * points[corner].m_fZ);
      mesh.m_aVertices.Append(v);
    }
    mesh.m_aTriangles.Append(zSTriangle{base, base + 2, base + 1});
  }
}

// The missile, the torpedo and the drone: the starfighter's dart at two fifths of its size.
void BuildMissile(zSTriangleMesh& mesh) {
  BuildStarfighter(mesh);
  for (zUInt i = 0; i < mesh.m_aVertices.GetCount(); ++i) mesh.m_aVertices[i].m_v3Position = mesh.m_aVertices[i].m_v3Position * 0.4f;
}

// A named point of a sample geometry: where a starfighter's shots leave and its trail starts. On a
// bone, the place is in the bone's frame and the point follows the bone.
struct zSSampleNamedPoint {
  const char* m_pszName;
  zCVec3 m_v3Position;
  const char* m_pszBone = nullptr;
};

// A bone of a sample model: its parent's index (-1 for the root) and its place in the bind pose,
// which turns nothing.
struct zSSampleBone {
  const char* m_pszName;
  zInt32 m_iParent;
  zCVec3 m_v3At;
};

// Every vertex from the first on follows the one bone fully.
void SkinTo(zSTriangleMesh& mesh, zUInt from, zUInt8 bone) {
  for (zUInt i = from; i < mesh.m_aVertices.GetCount(); ++i) {
    zSVertex& v = mesh.m_aVertices[i];
    v.m_aSkinBones[0] = bone;
    v.m_aSkinWeights[0] = 1.0f;
  }
}

// One flat triangle of its own three vertices (so that its normals stay flat): the corners named
// a-b-c clockwise seen from outside, stored in the sample meshes' winding.
void AddFlatTriangle(zSTriangleMesh& mesh, const zCVec3& a, const zCVec3& b, const zCVec3& c) {
  const zUInt base = mesh.m_aVertices.GetCount();
  for (const zCVec3& p : {a, b, c}) {
    zSVertex v;
    v.m_v3Position = p;
    v.m_v2TexCoord = zCVec2(0.5f + 0.5f * p.m_fX, 0.5f + 0.5f * p.m_fZ);
    mesh.m_aVertices.Append(v);
  }
  mesh.m_aTriangles.Append(zSTriangle{base, base + 2, base + 1});
}

// The gun and sentry model: the hex prism on "root" and, on its top, a ridge along +z (the barrel)
// on "gatling", which hangs under the turning "weapon".
const zSSampleBone kTurretBones[] = {{"root", -1, {0.0f, 0.0f, 0.0f}}, {"weapon", 0, {0.0f, 0.3f, 0.0f}},
                                     {"gatling", 1, {0.0f, 0.45f, 0.0f}}};
constexpr zSSampleNamedPoint kTurretPoints[] = {{"firing1", {0.0f, 0.0f, 1.1f}, "gatling"},
                                                {"mainfx", {0.0f, 0.15f, 0.0f}, "weapon"},
                                                {"beam", {0.0f, 0.15f, 0.6f}, "weapon"},
                                                {"spawn", {0.0f, 0.3f, 0.0f}, "root"},
                                                {"drone", {0.0f, 0.6f, 0.0f}, "root"}};
void BuildBevelledHexPrism(zSTriangleMesh& mesh);
void BuildHexTurret(zSTriangleMesh& mesh) {
  BuildBevelledHexPrism(mesh);
  SkinTo(mesh, 0, 0);
  const zUInt ridge = mesh.m_aVertices.GetCount();
  const float w = 0.18f, low = 0.3f, top = 0.6f, back = -0.3f, front = 1.1f;
  const zCVec3 lb(-w, low, back), lf(-w, low, front), rb(w, low, back), rf(w, low, front), tb(0, top, back), tf(0, top, front);
  AddFlatTriangle(mesh, lb, tb, tf);  // the left slope
  AddFlatTriangle(mesh, lb, tf, lf);
  AddFlatTriangle(mesh, rb, rf, tf);  // the right slope
  AddFlatTriangle(mesh, rb, tf, tb);
  AddFlatTriangle(mesh, lf, tf, rf);  // the muzzle
  AddFlatTriangle(mesh, lb, rb, tb);  // the back
  SkinTo(mesh, ridge, 2);
}

// The shield model: the hex prism on "root" and, on its top, a pyramid on the spinning "Shield".
const zSSampleBone kDomeBones[] = {{"root", -1, {0.0f, 0.0f, 0.0f}}, {"Shield", 0, {0.0f, 0.3f, 0.0f}}};
constexpr zSSampleNamedPoint kDomePoints[] = {{"fx1", {0.0f, 0.5f, 0.0f}, "Shield"}};
void BuildHexDome(zSTriangleMesh& mesh) {
  BuildBevelledHexPrism(mesh);
  SkinTo(mesh, 0, 0);
  const zUInt pyramid = mesh.m_aVertices.GetCount();
  const float h = 0.35f, low = 0.3f;
  const zCVec3 apex(0.0f, 0.75f, 0.0f);
  const zCVec3 corners[4] = {{h, low, h}, {h, low, -h}, {-h, low, -h}, {-h, low, h}};
  for (int k = 0; k < 4; ++k) AddFlatTriangle(mesh, corners[(k + 1) % 4], corners[k], apex);
  SkinTo(mesh, pyramid, 1);
}
// A column of the sides around the y axis from y0 to y1, its radius going from r0 to r1 (0: a
// pyramid), closed on top: the raised parts of the hex models. Its faces look away from the axis and
// up, as every sample model's faces look away from its centre; a column never widens upwards.
void AddColumn(zSTriangleMesh& mesh, int sides, float r0, float r1, float y0, float y1, double phase = 0.0) {
  const auto at = [&](float r, int k, float y) {
    const double a = phase + 2.0 * kPi * k / sides;
    return zCVec3(float(r * std::cos(a)), y, float(r * std::sin(a)));
  };
  for (int k = 0; k < sides; ++k) {
    const zCVec3 b0 = at(r0, k, y0), b1 = at(r0, k + 1, y0), t0 = at(r1, k, y1), t1 = at(r1, k + 1, y1);
    AddFlatTriangle(mesh, b0, b1, t1);
    if (r1 > 0.0f) {
      AddFlatTriangle(mesh, b0, t1, t0);
      AddFlatTriangle(mesh, zCVec3(0.0f, y1, 0.0f), t0, t1);
    }
  }
}

// The kinds' models, each the hex prism with a shape of its own on top, so that a player tells the
// modules apart on the ship: the build spot a thin plate; the bridge a tower with a mast; the cargo a
// crate; the generator a core of three stacked drums; the thruster a tapering bell; the factory a
// workshop under a pyramid roof.
void BuildHexPlate(zSTriangleMesh& mesh) {
  AddColumn(mesh, 6, 0.95f, 0.95f, -0.08f, 0.08f);
  const zUInt base = mesh.m_aVertices.GetCount();
  zSVertex centre;
  centre.m_v3Position = zCVec3(0.0f, -0.08f, 0.0f);
  mesh.m_aVertices.Append(centre);
  for (int k = 0; k < 6; ++k) {
    zSVertex v;
    v.m_v3Position = zCVec3(float(0.95 * std::cos(kPi / 3.0 * k)), -0.08f, float(0.95 * std::sin(kPi / 3.0 * k)));
    mesh.m_aVertices.Append(v);
  }
  for (zUInt k = 0; k < 6; ++k) mesh.m_aTriangles.Append(zSTriangle{base, base + 1 + k, base + 1 + (k + 1) % 6});
}
void BuildHexBridge(zSTriangleMesh& mesh) {
  BuildBevelledHexPrism(mesh);
  AddColumn(mesh, 6, 0.6f, 0.45f, 0.3f, 0.85f, kPi / 6.0);
  AddColumn(mesh, 6, 0.12f, 0.08f, 0.85f, 1.3f);
}
void BuildHexCargo(zSTriangleMesh& mesh) {
  BuildBevelledHexPrism(mesh);
  AddColumn(mesh, 4, 0.72f, 0.72f, 0.3f, 0.78f, kPi / 4.0);
}
void BuildHexGenerator(zSTriangleMesh& mesh) {
  BuildBevelledHexPrism(mesh);
  AddColumn(mesh, 12, 0.45f, 0.45f, 0.3f, 0.5f);
  AddColumn(mesh, 12, 0.32f, 0.32f, 0.5f, 0.85f);
  AddColumn(mesh, 12, 0.2f, 0.0f, 0.85f, 1.15f);
}
void BuildHexThruster(zSTriangleMesh& mesh) {
  BuildBevelledHexPrism(mesh);
  AddColumn(mesh, 8, 0.8f, 0.55f, 0.3f, 0.5f, kPi / 8.0);
  AddColumn(mesh, 8, 0.55f, 0.3f, 0.5f, 0.8f, kPi / 8.0);
}
void BuildHexFactory(zSTriangleMesh& mesh) {
  BuildBevelledHexPrism(mesh);
  AddColumn(mesh, 4, 0.75f, 0.75f, 0.3f, 0.6f, kPi / 4.0);
  AddColumn(mesh, 4, 0.75f, 0.0f, 0.6f, 1.0f, kPi / 4.0);
}

// The sky of the backdrops, a unit sphere drawn from inside (its material draws both faces) that
// the backdrop scales round the view: black deep space with nebula clouds of two hues by value
// noise of the direction, and stars, small triangles of their own just inside it, white, blue and
// pale yellow. The stars' places come from a fixed sequence, so that two runs write the same sky.
constexpr zUInt32 kSkyStarCount = 2000;
void BuildSkyDome(zSTriangleMesh& mesh) {
  BuildUvSphere(mesh, 24, 48, [](zSVertex& v, double x, double y, double z) {
    v.m_v3Position = zCVec3(float(x), float(y), float(z));
    const float violet = std::clamp(zInterpolatedNoise2(float(x * 3.0 + 11.0), float(y * 2.0 + z * 3.0 + 5.0)) * 1.6f, 0.0f, 1.0f);
    const float teal = std::clamp(zInterpolatedNoise2(float(z * 2.5 + 31.0), float(x * 2.5 - y * 2.0 + 17.0)) * 1.4f - 0.2f, 0.0f, 1.0f);
    v.m_oColor = zCColor(0.7f * violet * violet, 0.5f * teal * teal, 0.01f + 0.7f * violet * violet + 0.55f * teal * teal, 1.0f);
  });
  zUInt32 seed = 0x5eed5u;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return double(seed >> 8) / double(1u << 24);
  };
  const zCColor hues[] = {{1.0f, 1.0f, 1.0f, 1.0f}, {0.7f, 0.82f, 1.0f, 1.0f}, {1.0f, 0.92f, 0.7f, 1.0f}};
  for (zUInt32 i = 0; i < kSkyStarCount; ++i) {
    const double y = next() * 2.0 - 1.0, a = next() * 2.0 * kPi, ring = std::sqrt(1.0 - y * y);
    const zCVec3 d(float(ring * std::cos(a)), float(y), float(ring * std::sin(a)));
    // Two directions across the star's own direction.
    zCVec3 across = std::fabs(d.m_fY) < 0.9f ? zCVec3(-d.m_fZ, 0.0f, d.m_fX) : zCVec3(1.0f, 0.0f, 0.0f);
    across = across - d * (across.m_fX * d.m_fX + across.m_fY * d.m_fY + across.m_fZ * d.m_fZ);
    across.Normalize();
    const zCVec3 up(d.m_fY * across.m_fZ - d.m_fZ * across.m_fY, d.m_fZ * across.m_fX - d.m_fX * across.m_fZ,
                    d.m_fX * across.m_fY - d.m_fY * across.m_fX);
    const float size = float(0.002 + 0.003 * next() * next());
    const float bright = float(0.7 + 0.3 * next());
    zCColor colour = hues[i % 3];
    colour.m_fR *= bright;
    colour.m_fG *= bright;
    colour.m_fB *= bright;
    const zUInt base = mesh.m_aVertices.GetCount();
    const zCVec3 centre = d * 0.985f;
    for (int k = 0; k < 3; ++k) {
      const double t = 2.0 * kPi * k / 3.0;
      zSVertex v;
      v.m_v3Position = centre + across * float(size * std::cos(t)) + up * float(size * std::sin(t));
      v.m_oColor = colour;
      v.m_v2TexCoord = zCVec2(0.5f, 0.5f);
      mesh.m_aVertices.Append(v);
    }
    // Wound as the sphere's faces, away from the centre.
    mesh.m_aTriangles.Append(zSTriangle{base, base + 1, base + 2});
  }
}

constexpr zSSampleNamedPoint kStarfighterPoints[] = {
    {"firing1", {0.6f, 0.0f, 0.2f}}, {"firing2", {-0.6f, 0.0f, 0.2f}}, {"thruster1", {0.0f, 0.0f, -0.7f}}};

struct zSSampleMesh {
  const char* m_pszName;
  const char* m_pszMaterial;
  void (*m_pfnBuild)(zSTriangleMesh& mesh);
  const zSSampleNamedPoint* m_pPoints = nullptr;
  zUInt32 m_uPointCount = 0;
  const zSSampleBone* m_pBones = nullptr;
  zUInt32 m_uBoneCount = 0;
};
constexpr zSSampleMesh kMeshes[] = {
    {"HexPrism", "Hull.mat.zt", &BuildBevelledHexPrism},
    {"Asteroid", "Rock.mat.zt", &BuildNoisySphere},
    {"Starfighter", "Hull.mat.zt", &BuildStarfighter, kStarfighterPoints, zUInt32(std::size(kStarfighterPoints))},
    {"ShieldSphere", kShieldSphereMaterial, &BuildShieldSphere},
    {"Missile", "Hull.mat.zt", &BuildMissile, kStarfighterPoints, zUInt32(std::size(kStarfighterPoints))},
    {"HexTurret", kBuildingHexMaterial, &BuildHexTurret, kTurretPoints, zUInt32(std::size(kTurretPoints)), kTurretBones,
     zUInt32(std::size(kTurretBones))},
    {"HexDome", kBuildingHexMaterial, &BuildHexDome, kDomePoints, zUInt32(std::size(kDomePoints)), kDomeBones,
     zUInt32(std::size(kDomeBones))},
    {"HexPlate", kBuildingHexMaterial, &BuildHexPlate},
    {"HexBridge", kBuildingHexMaterial, &BuildHexBridge},
    {"HexCargo", kBuildingHexMaterial, &BuildHexCargo},
    {"HexGenerator", kBuildingHexMaterial, &BuildHexGenerator},
    {"HexThruster", kBuildingHexMaterial, &BuildHexThruster},
    {"HexFactory", kBuildingHexMaterial, &BuildHexFactory},
    {"SkyDome", kSkyMaterial, &BuildSkyDome},
};

}  // namespace

// Each geometry file holds its one mesh in full (its buffer too) and its material by path: the
// geometry's own binary form, the root "Cache" of a binary object file, which the geometry manager
// reads for a ".zgeo" stream.
bool WriteGeometries(zSSampleWriter& w) {
  for (const zSSampleMesh& spec : kMeshes) {
    zCGeometry* geometry = new zCGeometry();
    zCResourceHandle& handle = geometry->m_vMeshes.AppendDefault();
    zGetMesh(handle, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMesh::GetStaticMetaClass()), 0);
    zCMesh* mesh = zMeshOf(handle);
    zGetMaterial(mesh->m_hMaterial,
                 zCResourceRef("Materials"_zl, zCStringView::FromSz(spec.m_pszMaterial), zCMaterial::GetStaticMetaClass()));
    zGetMeshBuffer(mesh->m_hMeshBuffer, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMeshBuffer::GetStaticMetaClass()), 4);
    zCMeshBuffer* buffer = zMeshBufferOf(mesh->m_hMeshBuffer);
    zSTriangleMesh& triangles = buffer->m_oTriMesh;
    spec.m_pfnBuild(triangles);
    zSTriangleMesh::ComputeNormals(triangles);
    zSTriangleMesh::ComputeTangents(triangles);
    triangles.m_sDbgName = zCStringView::FromSz(spec.m_pszName);
    buffer->ComputeBounds();
    mesh->m_sOriginalName = zCStringView::FromSz(spec.m_pszName);
    for (zUInt32 i = 0; i < spec.m_uPointCount; ++i) {
      zCLocator& point = geometry->m_vLocators.AppendDefault();
      point.m_sName = zCStringView::FromSz(spec.m_pPoints[i].m_pszName);
      if (spec.m_pPoints[i].m_pszBone) point.m_sParentName = zCStringView::FromSz(spec.m_pPoints[i].m_pszBone);
      point.m_m4Transform = zCMatrix4::Identity;
      point.m_m4Transform.SetRow(3, spec.m_pPoints[i].m_v3Position);
    }
    if (spec.m_uBoneCount != 0) {
      // The skeleton travels inside the geometry; the skin names the bones in skeleton order.
      zGetResource(zCResourceRef(">DYN"_zl, zEmptyViewA, zCSkeleton::GetStaticMetaClass()), zGetSkeletonManager(), 0,
                   geometry->m_hSkeleton);
      auto* skeleton = static_cast<zCSkeleton*>(geometry->m_hSkeleton.Peek());
      for (zUInt32 b = 0; b < spec.m_uBoneCount; ++b) {
        const zSSampleBone& bone = spec.m_pBones[b];
        zCBone& added = skeleton->AddBone(zCStringView::FromSz(bone.m_pszName));
        added.m_sSkinId = added.m_sName;
        added.m_uParentId = bone.m_iParent < 0 ? zCBone::kNoParent : zUInt32(bone.m_iParent);
        added.m_mBind = zCMatrix4::Identity;
        added.m_mBind.SetRow(3, bone.m_v3At);
        added.m_mSkinOffset = zCMatrix4::Identity;
        added.m_mSkinOffset.SetRow(3, zCVec3(-bone.m_v3At.m_fX, -bone.m_v3At.m_fY, -bone.m_v3At.m_fZ));
        triangles.m_asBoneNames.Append(added.m_sName);
      }
      for (zUInt32 b = 0; b < spec.m_uBoneCount; ++b) skeleton->ComputeLocalBind(b);
      skeleton->Rebuild();
      // No vertex lies farther than this from its bone.
      buffer->m_fMaxDistanceBoneToVx = 1.5f;
    }
    geometry->UpdateBox();
    const std::string path = std::string("Meshes/") + spec.m_pszName + ".zgeo";
    bool saved = false;
    if (w.MakeFolderOf(path)) {
      zCBinarySaver saver;
      saved = saver.OpenFile(w.Full(path).c_str()) && zSerializeCacheRoot(saver, geometry);
      saver.CloseFile();
    }
    delete geometry;
    zGetMeshManager().PurgeUnusedAll(false);
    zGetMeshBufferManager().PurgeUnusedAll(false);
    zGetSkeletonManager().PurgeUnusedAll(false);
    if (!saved || !zIsFile(ViewOf(w.Full(path)))) return w.Fail(path, "could not be written");
    w.Record(path, zESampleFileKind::Geometry);
  }
  return true;
}

// Each geometry read once through its manager, which writes its cooked copy as on the program's
// first start.
bool CookGeometries(zSSampleWriter& w) {
  for (const zSSampleMesh& spec : kMeshes) {
    const std::string stream = std::string(spec.m_pszName) + ".zgeo";
    std::string cooked;
    if (!w.CookedPathOf("Meshes", stream.c_str(), *zCGeometry::GetStaticMetaClass(), cooked)) return false;
    zCResourceHandle handle;
    zGetGeometry(handle, zCResourceRef("Meshes"_zl, ViewOf(stream), zCGeometry::GetStaticMetaClass()));
    const bool read = handle.Peek() && !handle.Peek()->HoldsDefaultContent();
    handle.Release();
    zGetGeometryManager().PurgeUnusedAll(false);
    if (!read || !zIsFile(ViewOf(w.Full(cooked)))) return w.Fail(cooked, "was not cooked");
    w.Record(cooked, zESampleFileKind::CookedGeometry);
  }
  return true;
}

}  // namespace zsample
