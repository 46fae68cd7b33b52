// Material definitions and the material edition list: the per-kind routines on a real parameter
// set, the definition's construction and ownership, the entry's reference setter, and the saved
// forms of parameters, definitions, entries and lists.

#include "engine/golibrary/zMaterialDef.h"

#include "common/core/zLogCapture.h"
#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "common/reflection/zCollectionAccess.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zMetaItem.h"
#include "common/reflection/zValueHolder.h"
#include "engine/render/zNullRenderModule.h"
#include "zTestFolder.h"
#include "zTestRegistry.h"
#include "zTestResources.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// The types go to zBuildTestRegistry as one static table, so a class that a test makes, saves or
// looks up through the registry needs its row here. The shader manager's attribute is added only
// when the build answers true, which ties it to the registry the call has just made.
void BuildMaterialDefRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),        Z_META_ANNOUNCE(zCResourceRef),         Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),             Z_META_ANNOUNCE(zIShaderParam),         Z_META_ANNOUNCE(zCFloatShaderParam),
      Z_META_ANNOUNCE(zCVec2ShaderParam),     Z_META_ANNOUNCE(zCVec4ShaderParam),     Z_META_ANNOUNCE(zCTextureShaderParam),
      Z_META_ANNOUNCE(zCShaderParamSet),      Z_META_ANNOUNCE(zCShaderVariant),       Z_META_ANNOUNCE(zCShader),
      Z_META_ANNOUNCE(zCTriBool),             Z_META_ANNOUNCE(zCMaterial),            Z_META_ANNOUNCE(zCGameObject),
      Z_META_ANNOUNCE(zCMaterialDefParam),    Z_META_ANNOUNCE(zCMaterialDefParamFloat), Z_META_ANNOUNCE(zCMaterialDefParamFloat2),
      Z_META_ANNOUNCE(zCMaterialDefParamTexture), Z_META_ANNOUNCE(zCMaterialDefParamColor), Z_META_ANNOUNCE(zCMaterialDef),
      Z_META_ANNOUNCE(zCMaterialEditionListEntry), Z_META_ANNOUNCE(zCMaterialEditionListGo),
  };
  if (zBuildTestRegistry(kRows)) zAddResourceManagerAttribute(zGetShaderManager());
}

// Makes the parameter through its metaclass, as the registry would, and hands it to the
// definition's list. The definition deletes its parameters with itself, so the returned pointer is
// borrowed: use it while the definition lives and do not delete it.
template <class P>
P* AddParam(zCMaterialDef& def, const char* name) {
  auto* param = static_cast<P*>(zNewInstance(*P::GetStaticMetaClass()));
  param->m_sName = zCStringView::FromSz(name);
  def.m_vpParams.Append(param);
  return param;
}

// The reference has an archive and a class but no stream name, so it points at no file on disk and
// a test can get a texture without writing one.
zCResourceRef DynamicTexture() { return zCResourceRef(">DYN"_zl, zEmptyViewA, zCTexture::GetStaticMetaClass()); }

}  // namespace

// Shared ground of the tests: a render module, a folder of their own as data root and a registry
// holding the material types. gtest builds a new fixture object for each test, so files and module
// state do not carry over through the members.
class MaterialDefs : public ::testing::Test {
 protected:
  // The order matters. The registry comes first because the resource classes are looked up in it;
  // Archive.ini must be on disk and the data root set before the scan, or the scan would not meet
  // the "Mats" folder.
  void SetUp() override {
    BuildMaterialDefRegistry();
    MakeFile("Mats/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    zSetDataRoot(zCStringView::FromSz(m_root.Path().c_str()));
    zScanArchiveFolders(zEmptyViewA);
  }
  // gtest calls this before it destroys the fixture's members, so the resources are reset while
  // the render module and the folder still exist.
  void TearDown() override { zTestResetResources(); }
  // Writes the bytes under the test folder and makes the parent folders first, since a path such
  // as "Mats/a.mat.zt" may name a folder that is not there yet. It does not rescan: a caller that
  // adds a file after the last scan has to call zScanArchiveFolders itself.
  void MakeFile(const std::string& relative, const std::string& bytes) {
    const std::string path = m_root / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    zTestFolder::Write(path, bytes);
  }
  // A material file of the default material, in the archive "Mats".
  zCTResourceRef<zCMaterial> MaterialFile(const std::string& stream) {
    zCMaterial source;
    source.MakeDefault();
    zCString text;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot stand
    // in a function that returns one. After a failure the helper goes on and the test is marked
    // failed.
    EXPECT_TRUE(source.SaveToText(text));
    MakeFile("Mats/" + stream, text.GetText());
    // The file was written after the scan in SetUp, so the folders are scanned again before a
    // reference to it is handed out. The reference is returned by name and the material is not
    // loaded here.
    zScanArchiveFolders(zEmptyViewA);
    return zCTResourceRef<zCMaterial>("Mats"_zl, zCStringView::FromSz(stream.c_str()));
  }

  // Entries for the material files "a.mat.zt" and "b.mat.zt", appended to the list; the first's
  // reference.
  zCTResourceRef<zCMaterial> AddTwoEntries(zCMaterialEditionListGo& list) {
    const zCTResourceRef<zCMaterial> refs[] = {MaterialFile("a.mat.zt"), MaterialFile("b.mat.zt")};
    for (const zCTResourceRef<zCMaterial>& ref : refs) {
      auto* entry = static_cast<zCMaterialEditionListEntry*>(zNewInstance(*zCMaterialEditionListEntry::GetStaticMetaClass()));
      // The reference is written straight into the field, not through SetMaterialRef, so the
      // definitions of these entries get no material. The round trip test relies on this: a
      // material found in a loaded entry's definition must have come from loading.
      entry->m_oMaterialRef = ref;
      list.m_vpMaterials.Append(entry);
    }
    return refs[0];
  }

  // Declared before the folder, so it is built first and destroyed last. It is protected so that a
  // derived fixture can set its answer function.
  zCNullRenderModule m_oModule;
  zTestFolder m_root;
};

namespace {

using zFnApply = bool (*)(zCMaterialDefParam&, zCShaderParamSet&);
using zFnRead = bool (*)(zIShaderParam&, zCMaterialDef&);
using zFnAdd = bool (*)(zIShaderParam&, zCTArray<zCMaterialDefParam*>&, const zCStringView&, zCMaterialDef&);

// One row for a kind of parameter: its definition class, the call that adds the matching shader
// parameter to a set, and the three static routines that go between the two. With plain function
// pointers a test can pair the class of one row with the routines of another.
struct zSKind {
  const char* pszName;
  zCMetaClass* (*pfnDefClass)();
  zIShaderParam* (*pfnAddShaderParam)(zCShaderParamSet&, const zSShaderParamName&);
  zFnApply pfnApply;
  zFnRead pfnRead;
  zFnAdd pfnAdd;
};

// Fills a row from the class alone, which works because the parameter classes declare the three
// routines with the same signatures. Only the call that adds the shader parameter differs by name,
// so it is passed in.
template <class P>
zSKind Kind(const char* name, zIShaderParam* (*add)(zCShaderParamSet&, const zSShaderParamName&)) {
  return {name, &P::GetStaticMetaClass, add, &P::ApplyParamToSet, &P::ReadParamFromShaderParam, &P::AddParamForShaderParam};
}

// The lambdas capture nothing, so they convert to the plain function pointer of the row. Their
// return type is spelled out because each Add call returns its own class, while the row wants the
// base pointer. The table has four rows, a count the pairing test has written into its loops.
const zSKind* Kinds() {
  static const zSKind kinds[] = {
      Kind<zCMaterialDefParamFloat>("float", [](zCShaderParamSet& s, const zSShaderParamName& n) -> zIShaderParam* { return s.AddFloatParam(n); }),
      Kind<zCMaterialDefParamFloat2>("float2", [](zCShaderParamSet& s, const zSShaderParamName& n) -> zIShaderParam* { return s.AddVec2Param(n); }),
      Kind<zCMaterialDefParamTexture>("texture", [](zCShaderParamSet& s, const zSShaderParamName& n) -> zIShaderParam* { return s.AddTextureParam(n); }),
      Kind<zCMaterialDefParamColor>("colour", [](zCShaderParamSet& s, const zSShaderParamName& n) -> zIShaderParam* { return s.AddVec4Param(n); }),
  };
  return kinds;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Per-kind routines

TEST_F(MaterialDefs, AFloatAppliedToAnEmptySetIsAddedChangedAndReusedWhenAppliedAgain) {
  zCMaterialDef def;
  auto* gloss = AddParam<zCMaterialDefParamFloat>(def, "u_Gloss");
  gloss->m_fValue = 0.5f;
  zCShaderParamSet set;
  ASSERT_TRUE(zCMaterialDefParamFloat::ApplyParamToSet(*gloss, set));
  ASSERT_EQ(set.m_apParams.GetCount(), 1u);
  auto* added = dynamic_cast<zCFloatShaderParam*>(set.m_apParams[0]);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(added->m_oName.m_uId, zShaderParamId("u_Gloss"_zl));
  EXPECT_STREQ(added->m_oName.m_sName.GetText(), "u_Gloss");
  EXPECT_EQ(added->m_bChanged, 1);
  EXPECT_EQ(added->m_tValue, 0.5f);

  // The flag is cleared by hand so that the second apply has to set it again. Without this the
  // check below would pass on the value left by the first apply.
  added->m_bChanged = 0;
  gloss->m_fValue = 0.75f;
  ASSERT_TRUE(zCMaterialDefParamFloat::ApplyParamToSet(*gloss, set));
  ASSERT_EQ(set.m_apParams.GetCount(), 1u) << "the parameter of that name is reused";
  EXPECT_EQ(added->m_bChanged, 1);
  EXPECT_EQ(added->m_tValue, 0.75f);
}

TEST_F(MaterialDefs, OfTwoParametersNamedAlikeFindParamFindsTheFirstAndApplyingBothLeavesTheLater) {
  zCMaterialDef def;
  auto* first = AddParam<zCMaterialDefParamFloat>(def, "u_Gloss");
  auto* second = AddParam<zCMaterialDefParamFloat>(def, "u_Gloss");
  // A longer name that starts with the name looked up. It shows that applying "u_Gloss2" gives the
  // set a second parameter and does not land in "u_Gloss".
  AddParam<zCMaterialDefParamFloat>(def, "u_Gloss2");
  first->m_fValue = 1.0f;
  second->m_fValue = 2.0f;
  EXPECT_EQ(def.FindParam("u_Gloss"_zl), first);
  EXPECT_EQ(def.FindParam("u_Glos"_zl), nullptr) << "names compare by length too";
  EXPECT_EQ(def.FindParam("u_gloss"_zl), nullptr) << "and by bytes";

  zCShaderParamSet set;
  // Applied in list order, 1.0 goes into a new "u_Gloss", 2.0 overwrites it in the same shader
  // parameter, and "u_Gloss2" gets one of its own. Three definition parameters therefore leave two
  // in the set, and the later duplicate wins, although FindParam answers with the earlier one.
  for (zCMaterialDefParam* param : def.m_vpParams) ASSERT_TRUE(zCMaterialDefParamFloat::ApplyParamToSet(*param, set));
  ASSERT_EQ(set.m_apParams.GetCount(), 2u);
  EXPECT_EQ(static_cast<zCFloatShaderParam*>(set.FindParam(zShaderParamId("u_Gloss"_zl)))->m_tValue, 2.0f);
}

TEST_F(MaterialDefs, EachKindWritesItsValueIntoTheSetsParameterOfItsClass) {
  zCMaterialDef def;
  AddParam<zCMaterialDefParamFloat2>(def, "u_Scroll")->m_v2Value = zCVec2(1.5f, -2.0f);
  AddParam<zCMaterialDefParamColor>(def, "u_Tint")->m_oMatValue = zCColor(0.1f, 0.2f, 0.3f, 0.4f);
  zCShaderParamSet set;
  EXPECT_TRUE(zCMaterialDefParamFloat2::ApplyParamToSet(*def.m_vpParams[0], set));
  EXPECT_TRUE(zCMaterialDefParamColor::ApplyParamToSet(*def.m_vpParams[1], set));
  auto* scroll = dynamic_cast<zCVec2ShaderParam*>(set.FindParam(zShaderParamId("u_Scroll"_zl)));
  auto* tint = dynamic_cast<zCVec4ShaderParam*>(set.FindParam(zShaderParamId("u_Tint"_zl)));
  ASSERT_NE(scroll, nullptr);
  ASSERT_NE(tint, nullptr);
  EXPECT_EQ(scroll->m_tValue.m_fX, 1.5f);
  EXPECT_EQ(scroll->m_tValue.m_fY, -2.0f);
  // The colour maps red to X, green to Y, blue to Z and alpha to W. The values are copied without
  // arithmetic, so 0.1f can be compared exactly although it has no exact binary form.
  EXPECT_EQ(tint->m_tValue.m_fX, 0.1f);
  EXPECT_EQ(tint->m_tValue.m_fY, 0.2f);
  EXPECT_EQ(tint->m_tValue.m_fZ, 0.3f);
  EXPECT_EQ(tint->m_tValue.m_fW, 0.4f);

  // A parameter of another class under the name is never written as this kind.
  zCMaterialDef other;
  AddParam<zCMaterialDefParamFloat>(other, "u_Tint")->m_fValue = 9.0f;
  // The answer is true because the definition parameter is a float, which is what this routine
  // handles. That the set already has a four-component "u_Tint" does not make it fail; what counts
  // is that the colour there keeps its 0.1.
  EXPECT_TRUE(zCMaterialDefParamFloat::ApplyParamToSet(*other.m_vpParams[0], set));
  EXPECT_EQ(tint->m_tValue.m_fX, 0.1f);
}

TEST_F(MaterialDefs, ATextureParameterWithTheNullReferenceWritesANullHandleAndLetsTheOldTextureGo) {
  zCResourceHandle old;
  zGetTexture(old, DynamicTexture(), zRESOURCE_DEFAULT_FLAGS);
  zIResource* texture = old.Peek();
  ASSERT_NE(texture, nullptr);
  zCShaderParamSet set;
  zCTextureShaderParam* bound = set.AddTextureParam(zMakeShaderParamName("u_Detail"_zl));
  bound->Set(old);
  // Taken when both the local handle and the shader parameter hold the texture. The drop by
  // exactly one afterwards is therefore the shader parameter letting go, while the local handle
  // keeps the texture alive for the check.
  const zUInt before = texture->GetUseCount();

  zCMaterialDef def;
  auto* detail = AddParam<zCMaterialDefParamTexture>(def, "u_Detail");
  ASSERT_TRUE(detail->m_oTexture.IsNull());
  // A null reference is a value to be written, not a reason to skip the parameter. The apply
  // succeeds, empties the bound handle and marks the parameter as changed, so a texture can be
  // taken away through the definition.
  ASSERT_TRUE(zCMaterialDefParamTexture::ApplyParamToSet(*detail, set));
  EXPECT_TRUE(bound->m_tValue.IsEmpty());
  EXPECT_EQ(bound->m_bChanged, 1);
  EXPECT_EQ(texture->GetUseCount(), before - 1);
}

TEST_F(MaterialDefs, ReadingBackCopiesValuesAndANameTheDefinitionLacksChangesNothing) {
  zCMaterialDef def;
  auto* gloss = AddParam<zCMaterialDefParamFloat>(def, "u_Gloss");
  auto* tint = AddParam<zCMaterialDefParamColor>(def, "u_Tint");
  zCShaderParamSet set;
  set.AddFloatParam(zMakeShaderParamName("u_Gloss"_zl))->Set(0.25f);
  set.AddVec4Param(zMakeShaderParamName("u_Tint"_zl))->Set(zCVec4(0.5f, 0.6f, 0.7f, 0.8f));
  // The definition has no parameter of this name. The read still answers true, since the result
  // tells whether the kind matched, not whether something was written.
  zCFloatShaderParam* missing = set.AddFloatParam(zMakeShaderParamName("u_Missing"_zl));
  missing->Set(3.0f);

  EXPECT_TRUE(zCMaterialDefParamFloat::ReadParamFromShaderParam(*set.m_apParams[0], def));
  EXPECT_TRUE(zCMaterialDefParamColor::ReadParamFromShaderParam(*set.m_apParams[1], def));
  EXPECT_EQ(gloss->m_fValue, 0.25f);
  EXPECT_EQ(tint->m_oMatValue.m_fG, 0.6f);
  EXPECT_EQ(tint->m_oMatValue.m_fA, 0.8f);

  // The saved text stands in for the whole definition, so a change to any saved member would show,
  // not just one to the two values checked above.
  const std::string before = zTestSaveGraphText(def);
  EXPECT_TRUE(zCMaterialDefParamFloat::ReadParamFromShaderParam(*missing, def));
  EXPECT_EQ(zTestSaveGraphText(def), before);
  EXPECT_EQ(def.m_vpParams.GetCount(), 2u);
}

TEST_F(MaterialDefs, ReadingATextureBackNamesTheHeldTextureAndDropsTheBoundOne) {
  zCResourceHandle held;
  zGetTexture(held, DynamicTexture(), zRESOURCE_DEFAULT_FLAGS);
  zCShaderParamSet set;
  set.AddTextureParam(zMakeShaderParamName("u_Detail"_zl))->Set(held);
  zCMaterialDef def;
  auto* detail = AddParam<zCMaterialDefParamTexture>(def, "u_Detail");
  // Loads a texture straight into the reference's handle, so that the reference is bound before
  // the read. Reading back has to drop that handle as well as change the name; otherwise the
  // reference would go on holding the earlier texture under the new name.
  zGetTexture(detail->m_oTexture.GetHandle(), DynamicTexture(), zRESOURCE_DEFAULT_FLAGS);
  ASSERT_TRUE(detail->m_oTexture.IsBound());
  EXPECT_TRUE(zCMaterialDefParamTexture::ReadParamFromShaderParam(*set.m_apParams[0], def));
  EXPECT_FALSE(detail->m_oTexture.IsBound());
  EXPECT_TRUE(detail->m_oTexture == held.Peek()->GetRef());
}

TEST_F(MaterialDefs, AddingForAShaderParameterAppendsANamedParameterOfItsKindOnce) {
  zCMaterialDef def;
  zCShaderParamSet set;
  zIShaderParam* colour = set.AddVec4Param(zMakeShaderParamName("u_Tint"_zl));
  // The routine takes the array to append to as well as the definition. Here the array is the
  // definition's own list, so the second call below finds the name already there and appends
  // nothing.
  ASSERT_TRUE(zCMaterialDefParamColor::AddParamForShaderParam(*colour, def.m_vpParams, "u_Tint"_zl, def));
  ASSERT_EQ(def.m_vpParams.GetCount(), 1u);
  auto* added = dynamic_cast<zCMaterialDefParamColor*>(def.m_vpParams[0]);
  ASSERT_NE(added, nullptr);
  EXPECT_STREQ(added->m_sName.GetText(), "u_Tint");
  EXPECT_FALSE(added->m_bOverride);
  EXPECT_EQ(added->m_oMatValue.m_fR, 1.0f);
  EXPECT_EQ(added->m_oMatValue.m_fA, 1.0f);
  EXPECT_TRUE(zCMaterialDefParamColor::AddParamForShaderParam(*colour, def.m_vpParams, "u_Tint"_zl, def))
      << "true also when the name exists";
  EXPECT_EQ(def.m_vpParams.GetCount(), 1u);
}

// Each routine takes its own kind only: 4 definition kinds and 4 shader kinds, each pair once.
TEST_F(MaterialDefs, EachRoutineAnswersFalseForEveryOtherKind) {
  // The index p picks the kind of the parameters and r the kind of the routines, which gives 16
  // pairs. For p equal to r the three routines answer true; for the other 12 they answer false and
  // leave the set and the list alone.
  const zSKind* kinds = Kinds();
  for (int p = 0; p < 4; ++p) {
    for (int r = 0; r < 4; ++r) {
      SCOPED_TRACE(std::string(kinds[p].pszName) + " through " + kinds[r].pszName);
      zCMaterialDef def;
      auto* param = static_cast<zCMaterialDefParam*>(zNewInstance(*kinds[p].pfnDefClass()));
      param->m_sName = "u_X"_zl;
      def.m_vpParams.Append(param);
      zCShaderParamSet set;
      EXPECT_EQ(kinds[r].pfnApply(*param, set), p == r);
      EXPECT_EQ(set.m_apParams.GetCount(), p == r ? 1u : 0u);

      zCShaderParamSet source;
      zIShaderParam* shaderParam = kinds[p].pfnAddShaderParam(source, zMakeShaderParamName("u_Y"_zl));
      // The definition holds just "u_X" at this point, so for a matching kind the read of "u_Y"
      // finds no target and still answers true. The add after it then brings the list from 1 to 2,
      // while a foreign kind leaves it at 1.
      EXPECT_EQ(kinds[r].pfnRead(*shaderParam, def), p == r);
      EXPECT_EQ(kinds[r].pfnAdd(*shaderParam, def.m_vpParams, "u_Y"_zl, def), p == r);
      EXPECT_EQ(def.m_vpParams.GetCount(), p == r ? 2u : 1u);
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Definition

TEST_F(MaterialDefs, ANewDefinitionHoldsItsConstructionValues) {
  zCMaterialDef def;
  EXPECT_TRUE(def.m_oDiffuseTexture.IsNull());
  EXPECT_TRUE(def.m_oShader.IsNull());
  // A null reference is not made of empty strings: it carries two reserved texts, and they reach
  // saved files too, as the 1.2 file in the last test shows.
  EXPECT_STREQ(def.m_oShader.m_sArchive.GetText(), ">NULL_ARCHIVE");
  EXPECT_STREQ(def.m_oShader.m_sStream.GetText(), ">NULL_STREAM");
  EXPECT_EQ(def.m_vpParams.GetCount(), 0u);
  EXPECT_FALSE(def.m_bShowAllParams);
  EXPECT_FALSE(def.m_bUsesNormalOutput);
  EXPECT_TRUE(def.m_bUsesVertexColor);
  EXPECT_FALSE(def.m_bDoubleSided);
  EXPECT_FALSE(def.m_bSelfIllum);
  EXPECT_EQ(def.m_fSpecPowerMul, 1.0f);
  EXPECT_EQ(def.m_fSpecIntensityMul, 1.0f);
  EXPECT_EQ(def.m_eAlphaMode, 3u);
  EXPECT_EQ(def.m_eUv1Mode, 1);
  EXPECT_EQ(def.m_eUv2Mode, 1);
  EXPECT_EQ(def.m_bCastsShadows.m_iValue, 2);
  EXPECT_EQ(def.m_bReceivesShadows.m_iValue, 2);
  EXPECT_TRUE(def.m_sForceRenderPassName.IsEmpty());
  // GetTargetMaterial only reports what is held, so a new definition answers null. GetMaterial is
  // different: in the same state it takes a material, as a later test shows.
  EXPECT_EQ(def.GetTargetMaterial(), nullptr);
}

TEST_F(MaterialDefs, TheRegistryNeitherCopiesADefinitionNorMakesAParameterOfTheBaseClass) {
  zCMetaClass* meta = zCMaterialDef::GetStaticMetaClass();
  auto* def = static_cast<zCMaterialDef*>(zNewInstance(*meta));
  ASSERT_NE(def, nullptr);
  AddParam<zCMaterialDefParamFloat>(*def, "u_A");
  AddParam<zCMaterialDefParamTexture>(*def, "u_B");
  // Raw memory for the copy. CopyConstruct is expected to refuse, answering null and logging one
  // error line, because the definition owns its parameters by pointer and a plain member copy
  // would leave two owners.
  void* memory = meta->Alloc();
  testing::internal::CaptureStderr();
  EXPECT_EQ(meta->CopyConstruct(memory, def), nullptr);
  EXPECT_EQ(zTestErrorLines(testing::internal::GetCapturedStderr()), 1);
  // No object was built in this block, so it is returned with Free alone. zDeleteInstance would
  // run a destructor on memory that holds nothing.
  meta->Free(memory);
  // The parameters go with the definition (the sanitiser build sees any left behind).
  zDeleteInstance(*meta, def);
  EXPECT_TRUE(zCMaterialDefParam::GetStaticMetaClass()->HasFlags(zMETA_ABSTRACT));
  EXPECT_FALSE(zCMaterialDefParamFloat::GetStaticMetaClass()->HasFlags(zMETA_ABSTRACT));
}

TEST_F(MaterialDefs, SetMaterialHoldsTheMaterialAndLetsThePreviousOneGo) {
  zCResourceHandle a, b;
  // Two requests with the same ">DYN" reference give two separate materials. The counts below
  // depend on it: one shared object would have two handles and would read 3, not 2, once the
  // definition held it.
  zGetMaterial(a, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
  zGetMaterial(b, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
  zCMaterial* first = zMaterialOf(a);
  zCMaterial* second = zMaterialOf(b);
  {
    zCMaterialDef def;
    def.SetMaterial(first);
    // One use is the test's handle and one the definition's. Setting the second material brings
    // the first back to 1, so the previous one is released by the change itself and not when the
    // definition ends.
    EXPECT_EQ(first->GetUseCount(), 2u);
    def.SetMaterial(second);
    EXPECT_EQ(first->GetUseCount(), 1u);
    EXPECT_EQ(second->GetUseCount(), 2u);
    EXPECT_EQ(def.GetTargetMaterial(), second);
  }
  // The definition went out of scope with the block, and its destructor gave up its hold. The
  // count is back to the one use of the handle.
  EXPECT_EQ(second->GetUseCount(), 1u);
}

// ---------------------------------------------------------------------------------------------------
// Saved forms

TEST_F(MaterialDefs, ADefinitionWithOneParameterOfEachKindRoundTripsInBothFormats) {
  zCMaterialDef def;
  AddParam<zCMaterialDefParamFloat>(def, "u_Gloss")->m_fValue = 0.5f;
  AddParam<zCMaterialDefParamFloat2>(def, "u_Scroll")->m_v2Value = zCVec2(1.0f, 2.0f);
  auto* texture = AddParam<zCMaterialDefParamTexture>(def, "u_Detail");
  texture->m_oTexture.Set("Mats"_zl, "detail.png"_zl);
  texture->m_bOverride = true;
  AddParam<zCMaterialDefParamColor>(def, "u_Tint")->m_oMatValue = zCColor(0.25f, 0.5f, 0.75f, 1.0f);
  def.m_oShader.Set("shaders"_zl, "water"_zl);
  // The flags, the mode and the pass name here differ from the values of a new definition. A
  // member that is written but not read back would keep its construction value in the loaded
  // object, and the second save would then differ from the first.
  def.m_bShowAllParams = true;
  def.m_bDoubleSided = true;
  def.m_eUv2Mode = 2;
  def.m_bCastsShadows.m_iValue = zCTriBool::kTrue;
  def.m_sForceRenderPassName = "Water"_zl;
  def.m_bUsesVertexColor = false;
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    const std::string saved = format.pfnSave(def);
    zCMaterialDef loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, saved));
    // The count has to be asserted before the static casts below. They pick the class by position
    // and so also rely on the list keeping its order through the file.
    ASSERT_EQ(loaded.m_vpParams.GetCount(), 4u);
    EXPECT_EQ(static_cast<zCMaterialDefParamFloat*>(loaded.m_vpParams[0])->m_fValue, 0.5f);
    EXPECT_EQ(static_cast<zCMaterialDefParamFloat2*>(loaded.m_vpParams[1])->m_v2Value.m_fY, 2.0f);
    auto* loadedTexture = static_cast<zCMaterialDefParamTexture*>(loaded.m_vpParams[2]);
    EXPECT_STREQ(loadedTexture->m_oTexture.m_sStream.GetText(), "detail.png");
    EXPECT_TRUE(loadedTexture->m_bOverride);
    EXPECT_STREQ(loaded.m_vpParams[3]->m_sName.GetText(), "u_Tint");
    // Saving the loaded object must give the same bytes. This covers the members that have no
    // check of their own, such as the shader reference and the second texture coordinate mode.
    EXPECT_EQ(format.pfnSave(loaded), saved);
  }
}

TEST_F(MaterialDefs, ATextFileNamesTheParametersByClassNameWhileTheEditorShowsTheirLabels) {
  zCMaterialDef def;
  AddParam<zCMaterialDefParamFloat>(def, "u_Gloss");
  AddParam<zCMaterialDefParamColor>(def, "u_Tint");
  const std::string text = zTestSaveGraphText(def);
  EXPECT_NE(text.find("zCMaterialDefParamFloat"), std::string::npos) << text;
  EXPECT_NE(text.find("zCMaterialDefParamColor"), std::string::npos) << text;
  EXPECT_EQ(text.find("Float material parameter"), std::string::npos) << text;
  EXPECT_NE(text.find("m_sName"), std::string::npos);
  // Each search gives the first place a name occurs, so these two lines fix the member order
  // inside a record: name, then override flag, then value. A damaged-file test below needs the
  // name to be read before the value.
  EXPECT_LT(text.find("m_sName"), text.find("m_bOverride"));
  EXPECT_LT(text.find("m_bOverride"), text.find("m_fValue"));
  EXPECT_STREQ(zCMaterialDefParamFloat::GetStaticMetaClass()->GetLabel().GetText(), "Float material parameter");
  EXPECT_STREQ(zCMaterialDefParamFloat2::GetStaticMetaClass()->GetLabel().GetText(), "Float2 material parameter");
  EXPECT_STREQ(zCMaterialDefParamTexture::GetStaticMetaClass()->GetLabel().GetText(), "Texture material parameter");
  EXPECT_STREQ(zCMaterialDefParamColor::GetStaticMetaClass()->GetLabel().GetText(), "Color material parameter");
  // A property is registered under its getter and setter names joined by a slash, and that joined
  // text is what the lookup needs.
  zCMetaMember* value = zTestFindOwnMember(*zCMaterialDefParamFloat::GetStaticMetaClass(), "UiGetValue/UiSetValue");
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->GetId(), 0x4181055u);
  // The label is one space, not an empty string, and the difference matters to this check.
  EXPECT_STREQ(value->GetLabel().GetText(), " ");
}

TEST_F(MaterialDefs, CutParameterAndDefinitionFilesFailWithOneErrorLine) {
  zCMaterialDefParamTexture texture;
  texture.m_sName = "u_Detail"_zl;
  texture.m_oTexture.Set("Mats"_zl, "detail.png"_zl);
  zExpectEveryCutFailsWithOneErrorLine(texture, 3);
  zCMaterialDefParamColor colour;
  zExpectEveryCutFailsWithOneErrorLine(colour);
  zCMaterialDef def;
  def.m_sForceRenderPassName = "Water"_zl;
  zExpectEveryCutFailsWithOneErrorLine(def);
}

TEST_F(MaterialDefs, ADamagedFileLeavesTheObjectAsItWas) {
  zCMaterialDef source;
  AddParam<zCMaterialDefParamFloat>(source, "u_Gloss")->m_fValue = 0.5f;
  source.m_bDoubleSided = true;
  source.m_eUv1Mode = 7;
  const std::string text = zTestSaveGraphText(source);

  zCMaterialDef def;
  const std::string fresh = zTestSaveGraphText(def);
  const std::string damaged = zTestReplace(text, "m_eUv2Mode=1", "m_eUv2Mode=x");
  // Guards the test itself: if the saved form changed and the pattern were no longer found, the
  // text would stay whole and the load below would have no damage to meet.
  ASSERT_NE(damaged, text);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(zTestLoadGraphText(def, damaged));
  EXPECT_EQ(zTestErrorLines(testing::internal::GetCapturedStderr()), 1);
  // The source has a parameter, a double-sided flag and a mode of 7, all unlike a new definition.
  // If the failed load had passed on even one of the members it had read, this text would differ
  // from the fresh one.
  EXPECT_EQ(zTestSaveGraphText(def), fresh);

  zCMaterialDefParamFloat param;
  param.m_fValue = 4.0f;
  zCMaterialDefParamFloat other;
  other.m_sName = "u_Other"_zl;
  const std::string good = zTestSaveText(other);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(zTestLoadText(param, zTestReplace(good, "m_fValue=", "m_fValue=z")));
  EXPECT_EQ(zTestErrorLines(testing::internal::GetCapturedStderr()), 1);
  // In the file the name stands before the value, so "u_Other" has been read by the time the bad
  // number stops the load. The empty name shows that the members are not written into the object
  // one by one as they are read.
  EXPECT_TRUE(param.m_sName.IsEmpty());
  EXPECT_EQ(param.m_fValue, 4.0f);
}

// ---------------------------------------------------------------------------------------------------
// Edition list

TEST_F(MaterialDefs, AnEntrysReferenceLoadsTheMaterialIntoTheDefinitionAndTheNullReferenceLeavesItBound) {
  const zCTResourceRef<zCMaterial> ref = MaterialFile("a.mat.zt");
  // The probe loads the material first and keeps it, which gives the test a pointer to compare
  // with and a base count that does not depend on the entry.
  zCResourceHandle probe;
  zGetMaterial(probe, ref);
  zCMaterial* material = zMaterialOf(probe);
  ASSERT_NE(material, nullptr);
  const zUInt before = material->GetUseCount();

  zCMaterialEditionListEntry entry;
  entry.SetMaterialRef(ref);
  EXPECT_EQ(entry.m_oMaterialDef.GetTargetMaterial(), material);
  EXPECT_EQ(material->GetUseCount(), before + 1);
  // The count rises by one and not by two: the entry keeps its reference as a bare name and passes
  // the hold on to its definition. A reference that stayed bound would keep the material alive
  // after the definition let it go.
  EXPECT_FALSE(entry.m_oMaterialRef.IsBound()) << "only the definition holds the material";
  zCString name;
  entry.GetDebugName(name);
  EXPECT_STREQ(name.GetText(), "a.mat.zt");

  entry.SetMaterialRef(zCTResourceRef<zCMaterial>());
  EXPECT_TRUE(entry.m_oMaterialRef.IsNull());
  EXPECT_EQ(entry.m_oMaterialDef.GetTargetMaterial(), material) << "the definition is left untouched";
  EXPECT_EQ(material->GetUseCount(), before + 1);

  // An entry that had no material before stays without one. The null reference does not make the
  // definition take a plain material.
  zCMaterialEditionListEntry unbound;
  unbound.SetMaterialRef(zCTResourceRef<zCMaterial>());
  EXPECT_EQ(unbound.m_oMaterialDef.GetTargetMaterial(), nullptr);
  entry.m_oMaterialDef.SetMaterial(nullptr);
}

TEST_F(MaterialDefs, ARegistryCopyOfAnEntryNamesTheSameMaterialThroughADefinitionOfItsOwn) {
  const zCTResourceRef<zCMaterial> ref = MaterialFile("a.mat.zt");
  zCMaterialEditionListEntry entry;
  entry.SetMaterialRef(ref);
  zCMaterial* material = entry.m_oMaterialDef.GetTargetMaterial();
  ASSERT_NE(material, nullptr);
  const zUInt before = material->GetUseCount();

  zCMetaClass* meta = zCMaterialEditionListEntry::GetStaticMetaClass();
  void* memory = meta->Alloc();
  auto* copy = static_cast<zCMaterialEditionListEntry*>(meta->CopyConstruct(memory, &entry));
  // Unlike a definition, an entry can be copied through the registry although it contains a
  // definition by value. The copy takes over the reference and binds a definition of its own,
  // which is why the use count goes up by one.
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->m_oMaterialRef.m_sStream.GetText(), "a.mat.zt");
  EXPECT_EQ(copy->m_oMaterialDef.GetTargetMaterial(), material);
  EXPECT_EQ(material->GetUseCount(), before + 1) << "the copy's definition holds the material too";
  copy->m_oMaterialDef.SetMaterial(nullptr);
  // Here an object was built in the block, so it goes through zDeleteInstance, where the refused
  // copy of a definition needed only Free.
  zDeleteInstance(*meta, copy);
  EXPECT_EQ(material->GetUseCount(), before);
  entry.m_oMaterialDef.SetMaterial(nullptr);
}

TEST_F(MaterialDefs, TheMaterialPropertyReachesTheEntrysOwnDefinitionAndItsSetterChangesNothing) {
  zCMaterialEditionListEntry entry;
  entry.m_oMaterialDef.m_bDoubleSided = true;
  zCMetaClass* meta = zCMaterialEditionListEntry::GetStaticMetaClass();
  auto* property = static_cast<zCMetaProperty*>(zTestFindOwnMember(*meta, "GetMaterial/SetMaterial"));
  ASSERT_NE(property, nullptr);
  EXPECT_EQ(property->GetId(), 0x4dfd559u);
  EXPECT_STREQ(property->GetLabel().GetText(), "Material");
  zCValueHolder held;
  ASSERT_TRUE(property->GetValue(&entry, held, -1));
  // The property's value is a pointer to the definition, so the holder's storage contains a
  // pointer and has to be read through one more level. Editing through it changes the entry's own
  // definition and not a copy.
  EXPECT_EQ(*static_cast<zCMaterialDef* const*>(zHolderValueAddress(held)), &entry.m_oMaterialDef);

  zCMaterialDef other;
  zCValueHolder written;
  zCMaterialDef* pointer = &other;
  written.SetOwnedCopy(&pointer, false);
  // The setter is there to complete the property, but the definition is a member by value and
  // cannot be exchanged. Writing another pointer leaves both the address and the flag set above as
  // they were.
  property->SetValue(&entry, written, -1);
  EXPECT_EQ(entry.GetMaterial(), &entry.m_oMaterialDef);
  EXPECT_TRUE(entry.m_oMaterialDef.m_bDoubleSided);

  auto* refProperty = static_cast<zCMetaProperty*>(zTestFindOwnMember(*meta, "GetMaterialRef/SetMaterialRef"));
  ASSERT_NE(refProperty, nullptr);
  EXPECT_EQ(refProperty->GetId(), 0x4dfd381u);
  EXPECT_STREQ(refProperty->GetLabel().GetText(), "Material entry");
}

TEST_F(MaterialDefs, AListWithTwoEntriesRoundTripsInBothFormats) {
  zCMaterialEditionListGo list;
  const zCTResourceRef<zCMaterial> a = AddTwoEntries(list);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    const std::string saved = format.pfnSave(list);
    zCMaterialEditionListGo loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, saved));
    ASSERT_EQ(loaded.m_vpMaterials.GetCount(), 2u);
    EXPECT_STREQ(loaded.m_vpMaterials[1]->m_oMaterialRef.m_sStream.GetText(), "b.mat.zt");
    // The saved entries had no material in their definitions, so this one was loaded from the
    // reference in the course of loading the list.
    zCMaterial* target = loaded.m_vpMaterials[0]->m_oMaterialDef.GetTargetMaterial();
    ASSERT_NE(target, nullptr) << "a loaded entry hands its material to the definition";
    EXPECT_TRUE(target->GetRef() == a);
    EXPECT_EQ(format.pfnSave(loaded), saved);
  }
  zCMetaClass* meta = zCMaterialEditionListGo::GetStaticMetaClass();
  zCMetaMember* field = zTestFindOwnMember(*meta, "m_vpMaterials");
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->GetId(), 0x4dfd381u);
  EXPECT_STREQ(meta->GetLabel().GetText(), "Material edition list");
}

TEST_F(MaterialDefs, CutEntryAndListFilesFailWithOneErrorLine) {
  zCMaterialEditionListEntry entry;
  // No file of this name is written in the test, and the reference is set directly on the field,
  // so nothing is loaded before saving.
  entry.m_oMaterialRef.Set("Mats"_zl, "missing.mat.zt"_zl);
  zExpectEveryCutFailsWithOneErrorLine(entry, 3);
  // An empty list. Cuts of a list that has entries are tried in the last test of this section,
  // since they need the forms that can carry more than one object.
  zCMaterialEditionListGo list;
  zExpectEveryCutFailsWithOneErrorLine(list);
}

TEST_F(MaterialDefs, TheEditorAddsEntriesToTheListThroughItsElementFactory) {
  zCMaterialEditionListGo list;
  zCMetaField* field = static_cast<zCMetaField*>(zTestFindOwnMember(*zCMaterialEditionListGo::GetStaticMetaClass(), "m_vpMaterials"));
  ASSERT_NE(field, nullptr);
  zICollectionAccess* access = zFindCollectionAccess(field->GetType());
  ASSERT_NE(access, nullptr);
  zCValueHolder items;
  // The holder borrows the address of the list's own array, so what AddItem appends lands in the
  // list itself. With a copy in the holder the checks on the list below would find it empty.
  items.Borrow(field->GetType(), &list.m_vpMaterials);
  ASSERT_TRUE(access->AddItem(items));
  ASSERT_TRUE(access->AddItem(items));
  ASSERT_EQ(access->GetCount(items), 2u);
  ASSERT_NE(list.m_vpMaterials[1], nullptr);
  EXPECT_EQ(list.m_vpMaterials[1]->GetMetaClass(), zCMaterialEditionListEntry::GetStaticMetaClass());
  EXPECT_NE(list.m_vpMaterials[0], list.m_vpMaterials[1]);
  // The list owns what the factory made: destroying it frees both (ASan).
}

TEST_F(MaterialDefs, ADamagedListFileLeavesTheEntriesTheListHeld) {
  zCMaterialEditionListGo source;
  AddTwoEntries(source);
  // Every cut of both graph forms, and a link to an object the table lacks, loaded over a list that
  // holds two entries. (The single-object text form has no object table: it cannot carry entries.)
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    const std::string whole = format.pfnSave(source);
    std::vector<std::string> bad;
    const bool text = std::string(format.pszName) == "text";
    // A text cut in the closing line still reads: the record's members are all there.
    const size_t end = text ? whole.rfind('}') : whole.size();
    for (size_t cut = 0; cut < end; ++cut) bad.push_back(whole.substr(0, cut));
    // The second item links to object 1 of the file's table, and 9 is not in that table. If the
    // pattern were ever missing from the text, the whole file would load and the ASSERT_FALSE
    // below would fail, so the replacement needs no check of its own.
    if (text) bad.push_back(zTestReplace(whole, "Vector.Item[1]=&1", "Vector.Item[1]=&9"));
    zCMaterialEditionListGo list;
    // Loaded once for all the bad inputs of a format, not anew for each. The count and the saved
    // text are therefore checked after every input, so the first one that disturbs the list is the
    // one reported by its length.
    ASSERT_TRUE(format.pfnLoad(list, whole));
    for (const std::string& input : bad) {
      zCLogCapture log;
      const bool loaded = format.pfnLoad(list, input);
      log.Written();
      ASSERT_FALSE(loaded) << input.size();
      ASSERT_EQ(list.m_vpMaterials.GetCount(), 2u) << input.size();
      ASSERT_EQ(format.pfnSave(list), whole) << input.size();
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// The editing passes: the list built from the material's shader, applied back, saved

namespace {

// The uniforms the null render module gives each shader's compiled variants: "tint.px.zt" declares a
// colour "u_Tint" and a float "Gloss", "scroll.px.zt" a float2 "u_Scroll" and the same "u_Tint".
bool DeclareUniforms(const zSRenderCall& call, void*) {
  // Other render calls are answered with true and nothing else. Uniforms are added only when a
  // shader variant is created, which is where the null module has no compiled code to take them
  // from.
  if (call.m_eCall != zRENDER_CALL_CREATE_SHADER_VARIANT) return true;
  auto* variant = static_cast<zCShaderVariant*>(const_cast<void*>(call.m_pObject));
  if (!variant->m_pShader) return true;
  const zCString& stream = variant->m_pShader->GetRef().m_sStream;
  zCShaderParamSet& set = variant->m_oParams;
  set.AddVec4Param(zMakeShaderParamName("u_Tint"_zl));
  // The order of the adds matters, as the tests compare name lists in order: "u_Tint" comes first,
  // then the shader's second uniform. Any stream other than "tint.px.zt" takes the else branch, so
  // a new test shader gets "u_Scroll" unless it has a branch of its own.
  if (stream.Equals("tint.px.zt"_zl)) set.AddFloatParam(zMakeShaderParamName("Gloss"_zl));
  else set.AddVec2Param(zMakeShaderParamName("u_Scroll"_zl));
  return true;
}

// Keeps the list's order and its duplicates, so comparing the result checks the order of the
// parameters as well as which ones are there.
std::vector<std::string> ParamNames(const zCMaterialDef& def) {
  std::vector<std::string> names;
  for (const zCMaterialDefParam* param : def.m_vpParams) names.push_back(param->m_sName.GetText());
  return names;
}

}  // namespace

class MaterialDefPasses : public MaterialDefs {
 protected:
  // The base set-up has to run first for the registry and the data root. The answer function is
  // set before a test loads any shader, as a variant created earlier would have no uniforms. The
  // last scan picks up the "SH" archive, written after the base class scanned.
  void SetUp() override {
    MaterialDefs::SetUp();
    m_oModule.m_pfnAnswer = &DeclareUniforms;
    MakeFile("SH/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    MakeFile("SH/tint.px.zt", "// tint\n");
    MakeFile("SH/scroll.px.zt", "// scroll\n");
    zScanArchiveFolders(zEmptyViewA);
  }
  static zCResourceRef Shader(const char* stream) {
    return zCResourceRef("SH"_zl, zCStringView::FromSz(stream), zCShader::GetStaticMetaClass());
  }
  // A material file whose shader is tint.px.zt, loaded.
  zCMaterial* TintMaterial(zCResourceHandle& handle, const std::string& stream = "tint.mat.zt") {
    // Builds the file from a material without one: set the shader, save as text, write, scan, then
    // load it back by name. This handle ends with the function, so what the caller gets is the
    // loaded material. The returned pointer is good for as long as the caller keeps its own
    // handle.
    zCResourceHandle plain;
    zGetMaterial(plain, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
    zCMaterial* source = zMaterialOf(plain);
    source->SetShaderRef(Shader("tint.px.zt"));
    zCString text;
    EXPECT_TRUE(source->SaveToText(text));
    MakeFile("Mats/" + stream, text.GetText());
    zScanArchiveFolders(zEmptyViewA);
    zGetMaterial(handle, zCTResourceRef<zCMaterial>("Mats"_zl, zCStringView::FromSz(stream.c_str())));
    return zMaterialOf(handle);
  }
};

TEST_F(MaterialDefPasses, OnlyUniformsNamedUAreListedUntilAllAreShownAndANewShaderRebuildsTheList) {
  zCResourceHandle handle;
  zCMaterial* material = TintMaterial(handle);
  ASSERT_NE(material, nullptr);
  ASSERT_NE(material->UiGetShader(), nullptr);
  zCMaterialDef def;
  // Setting the material is enough to build the list; no refresh is asked for. "Gloss" is declared
  // by the shader but left out because its name does not begin with "u_".
  def.SetMaterial(material);
  EXPECT_EQ(ParamNames(def), std::vector<std::string>{"u_Tint"});
  EXPECT_EQ(def.m_vpParams[0]->GetMetaClass(), zCMaterialDefParamColor::GetStaticMetaClass());
  EXPECT_STREQ(def.m_oShader.m_sStream.GetText(), "tint.px.zt");

  // Changing the flag does nothing to the list by itself; the refresh after it rebuilds the list
  // with "Gloss" added. The same pair of steps below takes the list back to "u_Tint" before the
  // shader is changed.
  def.m_bShowAllParams = true;
  def.RefreshFromMaterial();
  EXPECT_EQ(ParamNames(def), (std::vector<std::string>{"u_Tint", "Gloss"}));
  EXPECT_EQ(def.m_vpParams[1]->GetMetaClass(), zCMaterialDefParamFloat::GetStaticMetaClass());
  def.m_bShowAllParams = false;
  def.RefreshFromMaterial();

  // The tint keeps its value across the change: the new shader still declares it.
  static_cast<zCMaterialDefParamColor*>(def.m_vpParams[0])->m_oMatValue = zCColor(1.0f, 0.0f, 0.0f, 1.0f);
  // The call goes through to the material as well, as the check on its shader below shows. The
  // list is rebuilt for the new shader: "u_Tint" is kept with its red value and "u_Scroll" is
  // added as a float2.
  def.SetShaderRef(Shader("scroll.px.zt"));
  EXPECT_EQ(ParamNames(def), (std::vector<std::string>{"u_Tint", "u_Scroll"}));
  EXPECT_EQ(def.m_vpParams[1]->GetMetaClass(), zCMaterialDefParamFloat2::GetStaticMetaClass());
  EXPECT_EQ(static_cast<zCMaterialDefParamColor*>(def.m_vpParams[0])->m_oMatValue.m_fG, 0.0f);
  EXPECT_STREQ(material->m_oShader.m_sStream.GetText(), "scroll.px.zt");
  def.SetMaterial(nullptr);
}

TEST_F(MaterialDefPasses, PruneKeepsOnlyTheUParametersTheShaderStillKnows) {
  zCResourceHandle handle;
  zCMaterial* material = TintMaterial(handle);
  zCMaterialDef def;
  def.SetMaterial(material);
  AddParam<zCMaterialDefParamFloat>(def, "u_Gone");
  AddParam<zCMaterialDefParamFloat>(def, "Gloss");
  AddParam<zCMaterialDefParamColor>(def, "u_Tint");
  // Before this the list is u_Tint, u_Gone, Gloss, u_Tint. "u_Gone" goes because the shader does
  // not declare it, and "Gloss" because it lacks the "u_" although the shader does declare it.
  // Both "u_Tint" stay: pruning does not merge duplicates.
  def.PruneParams();
  EXPECT_EQ(ParamNames(def), (std::vector<std::string>{"u_Tint", "u_Tint"}));
  def.m_bShowAllParams = true;
  def.PruneParams();
  EXPECT_TRUE(def.m_vpParams.IsEmpty()) << "showing every parameter, prune keeps none for the rebuild";
  def.SetMaterial(nullptr);
}

TEST_F(MaterialDefPasses, ApplyingWritesSettingsAndParametersIntoTheMaterialAndRefreshReadsThemBack) {
  zCResourceHandle handle;
  zCMaterial* material = TintMaterial(handle);
  zCMaterialDef def;
  def.SetMaterial(material);
  ASSERT_EQ(def.m_vpParams.GetCount(), 1u);
  static_cast<zCMaterialDefParamColor*>(def.m_vpParams[0])->m_oMatValue = zCColor(1.0f, 0.0f, 0.0f, 1.0f);
  def.m_bDoubleSided = true;
  def.m_bSelfIllum = true;
  def.m_eUv2Mode = 2;
  def.m_bCastsShadows.m_iValue = zCTriBool::kFalse;
  def.m_sForceRenderPassName = "Additive"_zl;
  // Edits to the definition's fields stay in the definition until this call. It turns the
  // double-sided flag into a culling mode of 0, puts the second coordinate mode at index 1 of the
  // material's array, and writes the colour into the material's own overrides.
  def.ApplyToMaterial();
  EXPECT_EQ(material->m_eFaceCulling, 0u);
  EXPECT_EQ(material->m_bSelfIllum, 1);
  EXPECT_EQ(material->m_aTexCoordMode[1], 2u);
  EXPECT_EQ(material->m_bCastsShadows.m_iValue, zCTriBool::kFalse);
  EXPECT_STREQ(material->m_sForceRenderPassName.GetText(), "Additive");
  ASSERT_EQ(material->m_oShaderParamOverrides.m_apParams.GetCount(), 1u);
  auto* tint = dynamic_cast<zCVec4ShaderParam*>(material->m_oShaderParamOverrides.FindParam(zMakeShaderParamName("u_Tint"_zl).m_uId));
  ASSERT_NE(tint, nullptr);
  EXPECT_EQ(tint->m_tValue.m_fX, 1.0f);
  EXPECT_EQ(tint->m_tValue.m_fY, 0.0f);

  // These two edits are not applied, so the refresh must overwrite them with what the material
  // holds: double-sided again, and red back to 1. A maintainer who wants to keep edits has to
  // apply before refreshing.
  def.m_bDoubleSided = false;
  static_cast<zCMaterialDefParamColor*>(def.m_vpParams[0])->m_oMatValue = zCColor(0.0f, 0.0f, 1.0f, 1.0f);
  def.RefreshFromMaterial();
  EXPECT_TRUE(def.m_bDoubleSided);
  EXPECT_TRUE(def.m_bSelfIllum);
  EXPECT_STREQ(def.m_sForceRenderPassName.GetText(), "Additive");
  // The refresh updates the parameter already listed and does not append a second "u_Tint".
  ASSERT_EQ(def.m_vpParams.GetCount(), 1u);
  EXPECT_EQ(static_cast<zCMaterialDefParamColor*>(def.m_vpParams[0])->m_oMatValue.m_fR, 1.0f);
  def.SetMaterial(nullptr);
}

TEST_F(MaterialDefPasses, ADefinitionAskedForItsMaterialWithoutOneTakesAPlainMaterialAndAppliesItself) {
  zCMaterialDef def;
  def.m_bDoubleSided = true;
  // With no material set, this call takes one and applies the definition to it at once, which is
  // why the culling mode already matches the double-sided flag. The second call gives the same
  // material back, so asking again does not replace it.
  zCMaterial* material = def.GetMaterial();
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->m_eFaceCulling, 0u);
  EXPECT_EQ(def.GetMaterial(), material);
  def.SetMaterial(nullptr);
}

TEST_F(MaterialDefPasses, AVersion2DefinitionReadsAndDropsTheShaderNameAndKeepsTheShadowDefaults) {
  // A 1.2 file named its shader by a string and ends with m_bShowAllParams.
  const std::string old =
      "//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=0\n"
      "Object=zCMaterialDef[68047478](1.2)|zISerializable[1941868](1.0)|\n{\n"
      "\t\ttxt|m_sArchive=>NULL_ARCHIVE\n\t\ttxt|m_sStream=>NULL_STREAM\n\t\ttxt|=\n"
      "\t\tuint|Vector.Length=0\n"
      "\ttxt|sShaderName=lit\n"
      "\tbool|m_bShowAllParams=1\n}\n";
  zCMaterialDef def;
  // Set before loading to a value that is not the default. It shows that a member absent from an
  // older file keeps what the object had and is not reset to its construction value.
  def.m_sForceRenderPassName = "Kept"_zl;
  ASSERT_TRUE(zTestLoadText(def, old));
  EXPECT_TRUE(def.m_bShowAllParams);
  EXPECT_EQ(def.m_bCastsShadows.m_iValue, 2);
  EXPECT_EQ(def.m_bReceivesShadows.m_iValue, 2);
  EXPECT_TRUE(def.m_oShader.IsNull()) << "the shader's name is read and dropped";
  EXPECT_STREQ(def.m_sForceRenderPassName.GetText(), "Kept") << "a 1.2 file holds no later member";
  const std::string saved = zTestSaveText(def);
  EXPECT_EQ(saved.find("sShaderName"), std::string::npos);
  // Saving writes the current version whatever version was read. The part after the dot is a
  // number of its own, so 1.10 is later than 1.2, and comparing versions as decimals or as text
  // would get them the wrong way round.
  EXPECT_NE(saved.find("(1.10)"), std::string::npos);
}
