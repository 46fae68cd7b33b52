/*
 * Checks that materials survive saving, loading, cooking and conversion from older file versions,
 * and that their setters keep dependent state in step. The fixture builds a data root with one
 * archive, and tests put material files there, often written by a class that imitates earlier
 * formats. Loading then goes either straight from text or cooked bytes, or through the resource
 * manager, which cooks the source and later reads the cooked copy. The type registry, the data
 * root, the managers and the material class's version number are shared by all tests, so each
 * change to them has to be undone. Most tests keep a null render module alive, which supplies the
 * shader file ending and counts device calls.
 */
#include "engine/render/zMaterial.h"

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zTextSaver.h"
#include "common/streams/zMemoryStream.h"
#include "engine/render/zShader.h"
#include "engine/render/zTexture.h"
#include "engine/render/zNullRenderModule.h"
#include "zTestFolder.h"
#include "zTestRegistry.h"
#include "zTestResources.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

void BuildMaterialRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),   Z_META_ANNOUNCE(zCResourceRef),       Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),        Z_META_ANNOUNCE(zIShaderParam),       Z_META_ANNOUNCE(zCFloatShaderParam),
      Z_META_ANNOUNCE(zCTextureShaderParam), Z_META_ANNOUNCE(zCShaderParamSet), Z_META_ANNOUNCE(zCShaderVariant),
      Z_META_ANNOUNCE(zCShader),         Z_META_ANNOUNCE(zCTriBool),           Z_META_ANNOUNCE(zCMaterial),
  };
  // The attribute is added only when zBuildTestRegistry returns true, because this function runs
  // again before each test of the fixture.
  if (zBuildTestRegistry(kRows)) zAddResourceManagerAttribute(zGetShaderManager());
}

// The text ends at the first zero character, and the string has to outlive the view.
zCStringView MatView(const std::string& text) { return zCStringView::FromSz(text.c_str()); }

// A material file as the tools of an older minor version wrote it, under the material's class id.
class zCOldMaterial : public zCMaterial {
 public:
  zCMetaClass* GetMetaClass() const override { return zCMaterial::GetStaticMetaClass(); }
  // The order of the calls is the file format, and the version decides which fields take part.
  // Version 5, for example, writes a shader name and two shadow flags; version 6 replaces the name
  // with a reference; version 7 replaces the flags with states. Each step runs only while ok
  // holds, so the first failure ends the writing.
  bool Serialize(zISerializer& s) override {
    const zUInt32 v = m_uVersion;
    bool ok = zSerializeUIntMember(s, m_eAlphaMode, "m_eAlphaMode");
    if (ok && v <= 5) {
      zCString none;
      ok = zSerialize(s, m_sOldShader, "sShaderName") && zSerialize(s, none, "sPxShaderName");
    }
    ok = ok && zSerializeColorMember(s, m_cDiffuse);
    if (ok && v <= 6) ok = zSerialize(s, m_bOldCasts, "bCastsShadows");
    ok = ok && zSerializeMemberValue(s, m_bZTest, "m_bZTest") && zSerializeMemberValue(s, m_bZTestEqual, "m_bZTestEqual");
    // Each slot is a flag, followed by a reference only when the flag is set. Version 0 has one
    // slot, all later ones have eight, so an empty slot still takes up its flag.
    for (zUInt i = 0; ok && i < (v == 0 ? 1u : 8u); ++i) {
      bool has = !m_aoSlots[i].IsNull();
      ok = zSerialize(s, has, "bHasTexture") && (!has || zSerialize(s, m_aoSlots[i], "oTexture"));
    }
    if (ok && v >= 3) {
      s.AddIndent(1);
      ok = s.Object(&m_oShaderParamOverrides, "m_oShaderParamOverrides");
      // Undone whether or not the object was written, so that a failure cannot leave the
      // serializer indented.
      s.AddIndent(-1);
    }
    if (ok && v >= 4)
      ok = zSerializeFloatMember(s, m_fSpecPowerMul, "m_fSpecPowerMul") &&
           zSerializeFloatMember(s, m_fSpecIntensityMul, "m_fSpecIntensityMul");
    if (ok && (v == 5 || v == 6)) ok = zSerialize(s, m_bOldReceives, "bReceivesShadow");
    // The cast picks the overload for the plain reference, so the path is written and not whatever
    // the shader reference adds to it.
    if (ok && v >= 6) ok = zSerialize(s, static_cast<zCResourceRef&>(m_oShader), "m_oShader");
    // The states are signed but the member function takes unsigned values, hence the copies. They
    // are not copied back, nor are the two bool copies below, so this class can write files but
    // not read them.
    zUInt32 casts = zUInt32(m_bCastsShadows.m_iValue), receives = zUInt32(m_bReceivesShadow.m_iValue);
    if (ok && v >= 7)
      ok = zSerializeUIntMember(s, casts, "m_bCastsShadows") && zSerializeUIntMember(s, receives, "m_bReceivesShadow");
    bool normal = m_bUsesNormalOutput;
    if (ok && v >= 8) ok = zSerialize(s, normal, "m_bUsesNormalOutput");
    if (ok && v >= 9) ok = zSerializeUIntMember(s, m_eFaceCulling, "m_eFaceCulling");
    if (ok && v >= 10) ok = zSerialize(s, m_sForceRenderPassName, "m_sForceRenderPassName");
    if (ok && v >= 11) ok = zSerializeMemberValue(s, m_bSelfIllum, "m_bSelfIllum");
    // All four entries carry the same literal name in the file, so only their order tells them
    // apart.
    for (zUInt i = 0; ok && v >= 12 && i < 4; ++i) ok = zSerializeUIntMember(s, m_aTexCoordMode[i], "m_aTexCoordMode[iUv]");
    bool vertexColor = m_bUsesVertexColor;
    if (ok && v >= 13) ok = zSerialize(s, vertexColor, "m_bUsesVertexColor");
    return ok;
  }
  std::string Save() {
    zCMetaClass* meta = zCMaterial::GetStaticMetaClass();
    // The version belongs to the class and not to the object, so from here until it is put back
    // every material would be saved under the old number.
    meta->SetVersion(1, zUInt16(m_uVersion));
    zCTStringTextFile file;
    zCTextSaver saver;
    const bool ok = saver.Open(file) && saver.SerializeRoot(this, "Material");
    saver.Attach(nullptr);
    // Put back before the result is checked. Left at 5, say, it would label the files that real
    // materials save later as version 5 while they hold the fields of version 13.
    meta->SetVersion(1, 13);
    EXPECT_TRUE(ok);
    return std::string(file.GetText().GetText(), file.GetText().GetLength());
  }

  zUInt32 m_uVersion = 13;
  zCString m_sOldShader;
  bool m_bOldCasts = true;
  bool m_bOldReceives = false;
  // References instead of texture handles, so a file can name a texture, even a missing one,
  // without loading it.
  zCResourceRef m_aoSlots[8];
};

// A data root with the archive "Mats" holding textures and material files.
class Materials : public ::testing::Test {
 protected:
  // The order matters: the types must be registered before resources are used, and the files and
  // the data root must be in place before the scan, which is what finds the archive.
  void SetUp() override {
    BuildMaterialRegistry();
    MakeFile("Mats/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    MakeFile("Mats/wall.png", "never decoded");
    zSetDataRoot(MatView(m_root.Path()));
    zScanArchiveFolders(zEmptyViewA);
  }
  void TearDown() override {
    zTestResetResources();
  }
  void MakeFile(const std::string& relative, const std::string& bytes) {
    const std::string path = m_root / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    zTestFolder::Write(path, bytes);
  }
  // The material file put into the archive and read through the manager.
  zCMaterial* Fetch(zCResourceHandle& handle, const std::string& stream = "a.mat.zt") {
    // Scans again, because tests write their material file after SetUp has made its own scan.
    zScanArchiveFolders(zEmptyViewA);
    zGetMaterial(handle, zCResourceRef("Mats"_zl, MatView(stream), zCMaterial::GetStaticMetaClass()));
    // The material belongs to the handle, so the caller has to keep the handle for as long as it
    // uses the pointer.
    return zMaterialOf(handle);
  }
  std::string CookedPath(const std::string& stream = "a.mat.zt") {
    // Works only for a stream the last scan has found, so it is called after a Fetch of the same
    // file.
    zSArchiveStream* entry = zFindArchive("Mats"_zl, false)->FindStream(MatView(stream));
    return zCookedFileName(zCookedFilePath(*entry), *zCMaterial::GetStaticMetaClass()).GetText();
  }
  static zCResourceRef Wall() { return zCResourceRef("Mats"_zl, "wall.png"_zl, zCTexture::GetStaticMetaClass()); }

  zTestFolder m_root;
};

std::string ShaderStream(zCMaterial& m) { return m.m_oShader.m_sStream.GetText(); }

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Legacy versions

TEST_F(Materials, EveryLegacyVersionLoadsTheFieldsItHadAndConvertsTheOldOnes) {
  zCNullRenderModule module;
  module.m_sShaderEnding = ".cg.px"_zl;  // the Cg module's shader file names
  struct Case {
    zUInt32 version;
    const char* oldShader;
    bool casts, receives;
    const char* shader;       // the stream of the shader reference after the load ("" for none)
    zInt32 castsAfter, receivesAfter;
    zFloat specPower;         // 2.5 written; older files keep 1
    bool allSlots;            // slot 7 written and read
  } cases[] = {
      {0, "Glow.gl.vx", true, false, "Glow.cg.px", 1, 2, 1.0f, false},
      {1, "", false, false, "cavernshapes.cg.px", 0, 2, 1.0f, true},
      {4, "Rock.cg.vx", true, false, "Rock.cg.px", 1, 2, 2.5f, true},
      {5, "Glow.gl.vx", true, true, "Glow.cg.px", 1, 1, 2.5f, true},
      {5, "", true, false, "cavernshapes.cg.px", 1, 2, 2.5f, true},
      {5, "Plain", false, false, "Plain.cg.px", 0, 2, 2.5f, true},
      {6, "", false, false, "", 0, 2, 2.5f, true},
      {7, "", true, true, "", 0, 1, 2.5f, true},
      {13, "", true, true, "", 0, 1, 2.5f, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    zCOldMaterial writer;
    writer.m_uVersion = c.version;
    writer.m_sOldShader = zCStringView::FromSz(c.oldShader);
    writer.m_bOldCasts = c.casts;
    writer.m_bOldReceives = c.receives;
    // The new states are set against the old flags, so the result shows which pair was read: the
    // rows of version 7 and 13 have the casting flag true yet expect 0.
    writer.m_bCastsShadows.m_iValue = 0;
    writer.m_bReceivesShadow.m_iValue = 1;
    writer.m_fSpecPowerMul = 2.5f;
    writer.m_aoSlots[0] = Wall();
    // The last slot is filled as well, so a reader that stops early or loses its place among the
    // flags is caught.
    writer.m_aoSlots[7] = Wall();
    const std::string text = writer.Save();

    zCMaterial m;
    ASSERT_TRUE(m.LoadFromText(MatView(text), "old.mat.zt"_zl)) << text;
    EXPECT_NE(m.m_ahTextures[0].Peek(), nullptr);
    EXPECT_EQ(m.m_ahTextures[7].Peek() != nullptr, c.allSlots) << "version 0 has one slot";
    for (zUInt i = 1; i < 7; ++i) EXPECT_TRUE(m.m_ahTextures[i].IsEmpty()) << i;
    if (*c.shader) {
      EXPECT_EQ(ShaderStream(m), c.shader);
      // An old name holds no archive, so the conversion has to supply this one.
      EXPECT_STREQ(m.m_oShader.m_sArchive.GetText(), "shaders");
    } else {
      EXPECT_TRUE(m.m_oShader.IsNull()) << ShaderStream(m);
    }
    EXPECT_EQ(m.m_bCastsShadows.m_iValue, c.castsAfter);
    EXPECT_EQ(m.m_bReceivesShadow.m_iValue, c.receivesAfter);
    EXPECT_EQ(m.m_fSpecPowerMul, c.specPower);
    EXPECT_EQ(m.m_eFaceCulling, 2u) << "fields the file lacks keep the defaults";
  }
}

TEST_F(Materials, TheGlModulesNamingGivesTheGlPixelProgram) {
  zCNullRenderModule module;
  module.m_sShaderEnding = ".gl.px"_zl;
  zCOldMaterial writer;
  writer.m_uVersion = 5;
  // The stage part of the ending changes too, from vx to px, although the name is already a GL
  // one.
  writer.m_sOldShader = "Glow.gl.vx"_zl;
  zCMaterial m;
  // The string returned by Save lives until the end of the whole expression, so the view into it
  // holds for the load.
  ASSERT_TRUE(m.LoadFromText(MatView(writer.Save()), "old.mat.zt"_zl));
  EXPECT_EQ(ShaderStream(m), "Glow.gl.px");
  EXPECT_TRUE(m.m_oShader.IsBound());
}

TEST_F(Materials, AVersion13FileRoundTripsThroughTextAndCookedBinary) {
  zCNullRenderModule module;
  zCMaterial source;
  // Nearly everything from here on is moved off its default, because a field that was never saved
  // would otherwise come back right by chance.
  source.m_eAlphaMode = zMATERIAL_ALPHA_BLEND;
  source.m_cDiffuse = zCColor(0.25f, 0.5f, 0.75f, 1.0f);
  source.m_bZTestEqual = 1;
  zGetTexture(source.m_ahTextures[2], Wall(), zMATERIAL_TEXTURE_OPTIONS);
  source.SetShaderRef(zCResourceRef("shaders"_zl, "Water.cg.px"_zl, zCShader::GetStaticMetaClass()));
  // Added after the shader is set, since a change of shader path clears the overrides.
  source.m_oShaderParamOverrides.AddFloatParam(zMakeShaderParamName("fWave"_zl))->Set(0.5f);
  source.m_fSpecIntensityMul = 3.0f;
  source.m_bCastsShadows.m_iValue = 1;
  source.m_bReceivesShadow.m_iValue = 0;
  source.m_bUsesNormalOutput = true;
  source.m_eFaceCulling = 1;
  source.SetForceRenderPassName("glow"_zl);
  source.m_bSelfIllum = 1;
  source.m_aTexCoordMode[1] = 2;
  source.m_bUsesVertexColor = false;

  zCString text;
  ASSERT_TRUE(source.SaveToText(text));
  EXPECT_NE(std::string(text.GetText()).find("Textures"), std::string::npos) << "the comment line";

  // Shared by the text and the binary load, so both formats must carry the same fields. The ASSERT
  // inside leaves only the lambda; the test itself goes on after it.
  const auto expectSame = [&](zCMaterial& m) {
    EXPECT_EQ(m.m_eAlphaMode, zMATERIAL_ALPHA_BLEND);
    EXPECT_EQ(m.m_cDiffuse.m_fB, 0.75f);
    EXPECT_EQ(m.m_bZTestEqual, 1);
    EXPECT_EQ(m.m_ahTextures[2].Peek(), source.m_ahTextures[2].Peek()) << "the same path finds the same texture";
    EXPECT_TRUE(m.m_ahTextures[0].IsEmpty());
    EXPECT_EQ(ShaderStream(m), "Water.cg.px");
    ASSERT_EQ(m.m_oShaderParamOverrides.m_apParams.GetCount(), 1u);
    EXPECT_EQ(m.m_fSpecIntensityMul, 3.0f);
    EXPECT_EQ(m.m_bCastsShadows.m_iValue, 1);
    EXPECT_EQ(m.m_bReceivesShadow.m_iValue, 0);
    EXPECT_TRUE(m.m_bUsesNormalOutput);
    EXPECT_EQ(m.m_eFaceCulling, 1u);
    EXPECT_STREQ(m.m_sForceRenderPassName.GetText(), "glow");
    EXPECT_EQ(m.m_bSelfIllum, 1);
    EXPECT_EQ(m.m_aTexCoordMode[1], 2u);
    EXPECT_FALSE(m.m_bUsesVertexColor);
  };
  zCMaterial fromText;
  ASSERT_TRUE(fromText.LoadFromText(text, "round.mat.zt"_zl)) << text.GetText();
  expectSame(fromText);
  // Saving the loaded material again catches what the field checks leave out, such as a changed
  // order or number format.
  zCString again;
  ASSERT_TRUE(fromText.SaveToText(again));
  EXPECT_STREQ(again.GetText(), text.GetText()) << "the saved bytes stay the same";

  const std::string cooked = (m_root / "round.Material.gen");
  source.SaveCookedCopy(nullptr, zCString(MatView(cooked)));
  const std::string bytes = zTestFolder::Read(cooked);
  zCMaterial fromBinary;
  ASSERT_TRUE(zLoadCookedBytes(fromBinary, bytes.data(), zUInt32(bytes.size()), "round"_zl));
  expectSame(fromBinary);
  // Every cut of the cooked file fails and leaves the program standing.
  for (size_t cut = 0; cut < bytes.size(); cut += 7) {
    // The cuts fall at 0, 7, 14, 21 and so on. As 7 is odd they reach each position within a
    // four-byte word, and so split numbers as well as separate fields. A new material each time
    // keeps earlier pieces from showing through.
    zCMaterial piece;
    // The bytes after the cut are still in memory, so the reader has to stop at the length it is
    // given.
    EXPECT_FALSE(zLoadCookedBytes(piece, bytes.data(), zUInt32(cut), "cut"_zl)) << cut;
  }
}

// ---------------------------------------------------------------------------------------------------
// Defaults, setters and the effective alpha mode

TEST_F(Materials, ANewMaterialIsTextureDependentBackFaceCulledAndDepthTested) {
  zCMaterial m;
  // Mode 3 is the texture-dependent one; what it resolves to is tested further down.
  EXPECT_EQ(m.m_eAlphaMode, 3u);
  EXPECT_EQ(m.m_eFaceCulling, 2u);
  EXPECT_EQ(m.m_bZTest, 1);
  EXPECT_TRUE(m.m_oShader.IsNull());
}

TEST_F(Materials, SetShaderRefClearsTheOverridesOnlyForAnotherPath) {
  zCNullRenderModule module;
  module.m_sShaderEnding = ".cg.px"_zl;  // the Cg module's shader file names
  zCMaterial m;
  const zCResourceRef water("shaders"_zl, "Water.cg.px"_zl, zCShader::GetStaticMetaClass());
  m.SetShaderRef(water);
  m.m_oShaderParamOverrides.AddFloatParam(zMakeShaderParamName("fWave"_zl));
  // Setting the same path again must not lose the user's overrides, because parameters are only
  // out of date when the shader is another one.
  m.SetShaderRef(water);
  EXPECT_EQ(m.m_oShaderParamOverrides.m_apParams.GetCount(), 1u) << "the same path keeps the overrides";
  m.SetShaderRef(zCResourceRef("shaders"_zl, "Lava.cg.px"_zl, zCShader::GetStaticMetaClass()));
  EXPECT_EQ(m.m_oShaderParamOverrides.m_apParams.GetCount(), 0u);
  EXPECT_EQ(ShaderStream(m), "Lava.cg.px");
  m.SetShaderRef(zCResourceRef());
  EXPECT_TRUE(m.m_oShader.IsNull());
  EXPECT_FALSE(m.m_oShader.IsBound());

  // Cleared first, so the comparison below shows exactly which bits SetShaderName sets: the shader
  // bit and no other.
  m.m_uDirtyMask = 0;
  m.SetShaderName("Glow"_zl);
  EXPECT_EQ(ShaderStream(m), "Glow.cg.px");
  EXPECT_EQ(m.m_uDirtyMask, zMATERIAL_DIRTY_SHADER);
}

TEST_F(Materials, TheForcedPassIsForgottenWhenItsNameChanges) {
  zCMaterial m;
  // Not a real pass, just an address that is not null. The test only compares it and never follows
  // it.
  auto* pass = reinterpret_cast<zCRenderPass*>(&m);
  m.m_pForceRenderPass = pass;
  m.SetForceRenderPassName(""_zl);
  EXPECT_EQ(m.m_pForceRenderPass, pass) << "the same name keeps the pass";
  // A cached pass belongs to the old name, so keeping it would go on drawing in the wrong pass.
  // This also removes the made-up pointer before the material is destroyed.
  m.SetForceRenderPassName("glow"_zl);
  EXPECT_EQ(m.m_pForceRenderPass, nullptr);
}

TEST_F(Materials, TheEffectiveAlphaModeResolvesTextureDependentFromTheDiffuseTexture) {
  zCNullRenderModule module;
  zCResourceHandle texture;
  zCreateTexture(texture, zCUInt2(2, 2), 0);
  struct Case {
    zUInt32 mode;
    bool diffuse;
    zUInt32 textureMode;
    zUInt32 effective;
  } cases[] = {
      {3, false, 3, 0}, {3, true, 0, 0}, {3, true, 1, 1}, {3, true, 2, 2}, {3, true, 3, 4},
      {0, true, 3, 0},  {1, true, 3, 1}, {2, false, 0, 2}, {4, true, 0, 4},
  };
  for (const Case& c : cases) {
    zCMaterial m;
    m.m_eAlphaMode = c.mode;
    // One texture serves all cases, so its mode is written anew each time, even where the case
    // does not use it.
    zTextureOf(texture)->m_eAlphaMode = c.textureMode;
    if (c.diffuse) m.m_ahTextures[0] = texture.Peek();
    EXPECT_EQ(m.GetEffectiveAlphaMode(), c.effective) << c.mode << " " << c.textureMode;
  }
}

TEST_F(Materials, EditsReachTheRenderModuleOnlyWhileTheDeviceStateExists) {
  zCNullRenderModule module;
  zCResourceHandle dynamic;
  zGetMaterial(dynamic, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
  zCMaterial* m = zMaterialOf(dynamic);
  ASSERT_TRUE(m->HasDeviceObject()) << "options 5 build it at once";
  // Counted after the fetch, because building the device state has already made such a call.
  const int creates = int(module.Count(zRENDER_CALL_CREATE_MATERIAL));
  m->UiSetSpecPowerMul(2.0f);
  // An edit sends the material to the module once more, and the lock taken for it has to be
  // released again.
  EXPECT_EQ(int(module.Count(zRENDER_CALL_CREATE_MATERIAL)), creates + 1);
  EXPECT_FALSE(m->IsLocked());
  // Never fetched, so it has no device state: the edit changes the value and must not create any
  // state as a side effect.
  zCMaterial loose;
  loose.UiSetSpecIntensityMul(2.0f);
  EXPECT_EQ(int(module.Count(zRENDER_CALL_CREATE_MATERIAL)), creates + 1);
  EXPECT_EQ(loose.m_fSpecIntensityMul, 2.0f);
}

// ---------------------------------------------------------------------------------------------------
// Files and cooked copies

TEST_F(Materials, AMissingTextureGivesTheCheckerAndTheMaterialStillLoads) {
  zCNullRenderModule module;
  zCOldMaterial writer;
  writer.m_aoSlots[0] = zCResourceRef("Mats"_zl, "gone.png"_zl, nullptr);
  writer.m_eAlphaMode = 1;
  MakeFile("Mats/a.mat.zt", writer.Save());
  zCResourceHandle h;
  zCMaterial* m = Fetch(h);
  // Only the texture falls back. A lost image must not make the whole material count as failed, so
  // its alpha mode is still the one from the file.
  EXPECT_FALSE(m->HoldsDefaultContent());
  EXPECT_EQ(m->m_eAlphaMode, 1u);
  ASSERT_NE(zTextureOf(m->m_ahTextures[0]), nullptr);
  EXPECT_TRUE(zTextureOf(m->m_ahTextures[0])->HoldsDefaultContent());
  EXPECT_EQ(zTextureOf(m->m_ahTextures[0])->GetWidth(), 2u) << "the 2 x 2 checker";
  EXPECT_EQ(m->m_ahTextures[0].Peek()->GetLoadFlags(), zMATERIAL_TEXTURE_OPTIONS);
}

TEST_F(Materials, TheFirstLoadCooksTheSourceAndTheNextReadsTheCookedCopyAlone) {
  zCNullRenderModule module;
  zCOldMaterial writer;
  writer.m_eAlphaMode = 4;
  writer.m_aoSlots[1] = Wall();
  MakeFile("Mats/a.mat.zt", writer.Save());
  {
    // The block lets go of the handle before the manager destroys its materials below.
    zCResourceHandle h;
    EXPECT_EQ(Fetch(h)->m_eAlphaMode, 4u);
  }
  const std::string cooked = CookedPath();
  EXPECT_TRUE(std::filesystem::exists(cooked));
  // The ending has 13 characters and names the class, which keeps cooked copies of different types
  // apart.
  EXPECT_EQ(cooked.substr(cooked.size() - 13), ".Material.gen");
  // Without this the second fetch could be answered from memory and would prove nothing about the
  // cooked file.
  zGetMaterialManager().DestroyAll();
  // With the source gone, only the cooked copy can supply the values checked below.
  std::filesystem::remove(m_root / "Mats/a.mat.zt");

  zCResourceHandle h;
  zCMaterial* m = Fetch(h);
  EXPECT_FALSE(m->HoldsDefaultContent());
  EXPECT_EQ(m->m_eAlphaMode, 4u);
  EXPECT_NE(m->m_ahTextures[1].Peek(), nullptr);

  zCTArray<zCResourceRef> refs;
  m->CollectReferences(refs);
  // The empty slots and the unset shader add nothing to the list.
  ASSERT_EQ(refs.GetCount(), 2u) << "itself and its texture";
  EXPECT_STREQ(refs[1].m_sStream.GetText(), "wall.png");
}

// The lines said about the given file; the fixture's texture never decodes and says its own line.
std::string LinesAbout(const std::string& said, const std::string& file) {
  std::string kept, line;
  std::istringstream in(said);
  while (std::getline(in, line))
    if (line.find(file) != std::string::npos) kept += line + "\n";
  // Each kept line ends with a newline, even if the last one read had none, so counting newlines
  // counts lines.
  return kept;
}

TEST_F(Materials, ACorruptCookedCopyIsSetAsideAndCookedAgainFromTheSourceInTheSameLoad) {
  zCNullRenderModule module;
  zCOldMaterial writer;
  writer.m_cDiffuse = zCColor(1.0f, 0.0f, 0.0f, 1.0f);
  writer.m_aoSlots[0] = Wall();
  const std::string source = writer.Save();
  MakeFile("Mats/a.mat.zt", source);
  {
    zCResourceHandle h;
    Fetch(h);
  }
  // Forces the next fetch to go to the disk, where the damaged copy is waiting.
  zGetMaterialManager().DestroyAll();
  const std::string cooked = CookedPath();
  const std::string good = zTestFolder::Read(cooked);
  // Starts with ZOBJ but has no material after it, so the reader has to get past the first bytes
  // to notice the damage.
  zTestFolder::Write(cooked, "ZOBJ but no material");

  testing::internal::CaptureStderr();
  zCResourceHandle h;
  zCMaterial* m = Fetch(h);
  const std::string said = LinesAbout(testing::internal::GetCapturedStderr(), "a.mat.zt");
  EXPECT_EQ(said, "Error: _Cooking/Mats/a.mat.zt.Material.gen: cannot be read; set aside as "
                  "_Cooking/Mats/a.mat.zt.Material.gen.damaged and cooked again from Mats/a.mat.zt\n");
  EXPECT_FALSE(m->HoldsDefaultContent()) << "the rebuilt copy is used at once";
  // The default colour is white, with green at 1, so a green of 0 can only come from the source.
  EXPECT_EQ(m->m_cDiffuse.m_fG, 0.0f) << "red, as the source says";
  // Cooking the same source twice gives the same bytes, so the repaired copy can be compared with
  // the first.
  EXPECT_EQ(zTestFolder::Read(cooked), good);
  EXPECT_EQ(zTestFolder::Read(cooked + ".damaged"), "ZOBJ but no material");
  // The repair may write only cooked files; the source stays as the author left it.
  EXPECT_EQ(zTestFolder::Read(m_root / "Mats/a.mat.zt"), source);
}

TEST_F(Materials, ABadValueFailsWithOneLineNamingTheFileAndTheMemberAndLeavesTheDefault) {
  zCNullRenderModule module;
  zCOldMaterial writer;
  writer.m_aoSlots[0] = Wall();
  writer.m_eAlphaMode = 2;
  const std::string good = writer.Save();
  struct Case {
    const char* what;
    std::string text;
    const char* member;
  } cases[] = {
      // A slot that says it holds a texture and then gives no reference.
      {"not a flag", zTestReplace(good, "bHasTexture=1", "bHasTexture=7"), "bHasTexture"},
      // Three states only: the renderer reads anything else as "true" in places and "neither" in others.
      {"a fourth shadow state", zTestReplace(good, "m_bCastsShadows=2", "m_bCastsShadows=7"), "m_bCastsShadows"},
      {"cut in the colour", good.substr(0, good.find("fB")), "m_cDiffuse"},
      {"cut in the shader", good.substr(0, good.find("m_oShader") + 12), "m_oShader"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCMaterial m;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(m.LoadFromText(MatView(c.text), "Mats/broken.mat.zt"_zl));
    const std::string said = LinesAbout(testing::internal::GetCapturedStderr(), "broken.mat.zt");
    // One mistake, one line: the levels above the member that failed must not add reports of their
    // own.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(": line "), std::string::npos) << said;
    EXPECT_NE(said.find("Mats/broken.mat.zt"), std::string::npos) << said;
    EXPECT_NE(said.find(c.member), std::string::npos) << said;
    EXPECT_TRUE(m.HoldsDefaultContent());
    // The slots come before the shadow states in the file, so in that case the first texture had
    // already been read and has to be let go again.
    for (const zCResourceHandle& t : m.m_ahTextures) EXPECT_TRUE(t.IsEmpty());
    EXPECT_EQ(m.m_cDiffuse.m_fR, 1.0f);
  }
}

TEST_F(Materials, ACookedSlotWhoseReferenceDoesNotReadFailsQuietlyForTheCallerToTell) {
  zCNullRenderModule module;
  zCMaterial written;
  zGetTexture(written.m_ahTextures[0], Wall(), zMATERIAL_TEXTURE_OPTIONS);
  const std::string path = m_root / "a.Material.gen";
  written.SaveCookedCopy(nullptr, zCString(MatView(path)));
  std::string bytes = zTestFolder::Read(path);
  // The archive name's length word, made larger than the file.
  const size_t at = bytes.find(std::string("\x04\0\0\0Mats", 8));
  ASSERT_NE(at, std::string::npos);
  // This is the high byte of the length, which turns 4 into 0x7f000004, over two thousand million.
  // The reader has to compare it with the bytes that are left before it uses it.
  bytes[at + 3] = '\x7f';
  zTestFolder::Write(path, bytes);

  zCMaterial m;
  testing::internal::CaptureStderr();
  {
    // While this object lives, reports are collected instead of printed, which lets the caller
    // decide how to word the failure.
    zCLoadReportsMuted muted;
    EXPECT_FALSE(m.LoadCookedCopy(nullptr, zCString(MatView(path))));
    EXPECT_NE(std::string(muted.GetFirstReport().GetText(), muted.GetFirstReport().GetLength()).find("cut short"),
              std::string::npos);
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the load that asked for the copy tells it";
  EXPECT_TRUE(m.HoldsDefaultContent());
  // The failed slot must not keep the checker texture, which stands for a path that was read but
  // not found.
  EXPECT_TRUE(m.m_ahTextures[0].IsEmpty());
}

TEST_F(Materials, AnUnnamedTextureIsSavedWithTheNullPathAndLoadsAsAnEmptySlot) {
  zCNullRenderModule module;
  zCMaterial written;
  // Made in memory, so it has no path that a file could name. The slot's content is lost on
  // saving, but the file must still load.
  zCreateTexture(written.m_ahTextures[3], zCUInt2(2, 2), 0);
  zCString text;
  ASSERT_TRUE(written.SaveToText(text));
  zCMaterial m;
  ASSERT_TRUE(m.LoadFromText(text, "unnamed.mat.zt"_zl)) << text.GetText();
  EXPECT_TRUE(m.m_ahTextures[3].IsEmpty());
}

// A cooked copy whose texture stream starts with a zero (a fuzz run's finding, once read past the
// shared empty text when the path was normalised) is damaged: the load fails with one report and
// the white material stands in, holding no texture.
TEST_F(Materials, ACookedTexturePathWhoseStreamStartsWithAZeroFailsTheLoad) {
  zCNullRenderModule module;
  zCMaterial written;
  zGetTexture(written.m_ahTextures[0], Wall(), zMATERIAL_TEXTURE_OPTIONS);
  const std::string path = m_root / "zero.Material.gen";
  written.SaveCookedCopy(nullptr, zCString(MatView(path)));
  std::string bytes = zTestFolder::Read(path);
  const size_t at = bytes.find("wall.png");
  ASSERT_NE(at, std::string::npos);
  // Replaces the first letter only. The stored length stays right, so the checks on length pass
  // and the zero itself has to be noticed.
  bytes[at] = '\0';
  zTestFolder::Write(path, bytes);

  zCMaterial m;
  testing::internal::CaptureStderr();
  {
    zCLoadReportsMuted muted;
    EXPECT_FALSE(m.LoadCookedCopy(nullptr, zCString(MatView(path))));
    const std::string report(muted.GetFirstReport().GetText(), muted.GetFirstReport().GetLength());
    // The report names the actual fault, so the load did not fail for some other reason, such as a
    // wrong length.
    EXPECT_NE(report.find("holds a zero character inside its stream name"), std::string::npos) << report;
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(m.HoldsDefaultContent());
  EXPECT_TRUE(m.m_ahTextures[0].IsEmpty());
}
