/*
 * Exercises a shader's table of compiled variants against a render module that records calls
 * instead of drawing. A test fetches the shader from a temporary archive, asks it for variants by
 * 64-bit key and then compares the recorded build calls, the table's entries and the use counts.
 * BuildUpToQuality plays the compiler: it accepts or refuses a build by the key's shadow quality,
 * and tests move its limit through m_iMaxQuality. The last tests build variants without a table to
 * show when a compile happens, and check the metaclasses of both types.
 */
#include "engine/render/zShader.h"

#include "common/files/zArchive.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zValueHolder.h"
#include "engine/render/zNullRenderModule.h"
#include "engine/render/zShaderParam.h"
#include "engine/render/zTexture.h"
#include "zTestFolder.h"
#include "zTestRegistry.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

void BuildShaderRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),   Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zIShaderParam),    Z_META_ANNOUNCE(zCShaderParamSet), Z_META_ANNOUNCE(zCShaderVariant),
      Z_META_ANNOUNCE(zCShader),
  };
  zBuildTestRegistry(kRows);
}

// The key of every variant build the module was asked for, in order.
std::vector<zUInt64> Tries(const zCNullRenderModule& module) {
  std::vector<zUInt64> tries;
  for (const zSRenderCall* c : module.Calls(zRENDER_CALL_CREATE_SHADER_VARIANT)) tries.push_back(c->m_uValue);
  return tries;
}

// Builds every variant whose key's shadow quality is at most the given one (-1: none).
bool BuildUpToQuality(const zSRenderCall& call, void* maxQuality) {
  // Calls of other kinds are let through, so the limit touches variant builds alone. The quality
  // is cast to signed before the comparison; compared unsigned, a limit of -1 would become the
  // largest number and let each build pass.
  if (call.m_eCall != zRENDER_CALL_CREATE_SHADER_VARIANT) return true;
  return zInt32(zSShaderVariantKey(call.m_uValue).GetShadowQuality()) <= *static_cast<const zInt32*>(maxQuality);
}

zCStringView SV(const std::string& text) { return zCStringView::FromSz(text.c_str()); }

// A data root with one archive "SH" holding the shader "lit.px.zt".
class Shaders : public ::testing::Test {
 protected:
  // The module gets the address of m_iMaxQuality, not its value, so a test can change the limit
  // later. The registry is built before resources are used, and both files are written before the
  // scan that looks for archive folders.
  void SetUp() override {
    m_module.m_pfnAnswer = &BuildUpToQuality;
    m_module.m_pAnswerData = &m_iMaxQuality;
    BuildShaderRegistry();
    Make("SH/lit.px.zt", "// a shader source\n");
    Make("SH/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    zSetDataRoot(SV(m_root.Path()));
    zScanArchiveFolders(zEmptyViewA);
  }
  void TearDown() override {
    zTestResetResources();
  }
  void Make(const std::string& relative, const std::string& bytes) {
    const std::string path = m_root / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    zTestFolder::Write(path, bytes);
  }
  // The reference that keeps the shader in use goes into the caller's handle. The returned pointer
  // is meant to be used only while that handle is alive.
  zCShader* Fetch(zCResourceHandle& handle) {
    zGetResource(zCResourceRef("SH"_zl, "lit.px.zt"_zl, zCShader::GetStaticMetaClass()), zGetShaderManager(), zRESOURCE_DEFAULT_FLAGS, handle);
    return zShaderOf(handle);
  }
  static std::vector<zUInt64> Keys(const zCShader& shader) {
    std::vector<zUInt64> keys;
    for (const zCShader::zSVariantEntry& entry : shader.m_aVariants) keys.push_back(entry.m_uKey);
    return keys;
  }

  zCNullRenderModule m_module;
  // The quality takes three bits of the key (mask 0x70), so it runs from 0 to 7 and this starting
  // limit lets every quality compile.
  zInt32 m_iMaxQuality = 7;
  zTestFolder m_root;
};

}  // namespace

TEST_F(Shaders, OnePathGivesOneShaderWhoseDeviceObjectIsTheModules) {
  zCResourceHandle a, b;
  zCShader* shader = Fetch(a);
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(Fetch(b), shader);
  EXPECT_FALSE(shader->HoldsDefaultContent());
  EXPECT_TRUE(shader->IsLoaded());
  EXPECT_EQ(int(m_module.Count(zRENDER_CALL_CREATE_SHADER)), 1);
  EXPECT_TRUE(shader->m_aVariants.IsEmpty());
}

TEST_F(Shaders, AskingTwiceForAKeyMakesOneVariantCompiledForTheKeyAndThisShader) {
  zCResourceHandle handle;
  zCShader* shader = Fetch(handle);
  const zUInt64 key = 0x0000020000A00080ull;  // no shadow
  // This is a reference to the handle inside the table, so the address checks below show that both
  // calls return the same entry. No other key is requested in this test, so the table does not
  // grow while the reference is held.
  const zCResourceHandle& first = shader->GetVariant(key);
  zCShaderVariant* variant = zShaderVariantOf(first);
  ASSERT_NE(variant, nullptr);
  EXPECT_EQ(variant->m_oKey.GetBits(), key);
  EXPECT_EQ(variant->m_pShader, shader);
  EXPECT_FALSE(variant->IsLocked());
  EXPECT_EQ(Tries(m_module), std::vector<zUInt64>{key});
  EXPECT_EQ(&shader->GetVariant(key), &first);
  EXPECT_EQ(&shader->CreateVariant(key), &first);
  EXPECT_EQ(shader->m_aVariants.GetCount(), 1u);
  EXPECT_EQ(Tries(m_module).size(), 1u) << "nothing compiled the second time";
  EXPECT_EQ(variant->GetUseCount(), 1u) << "the table holds one reference";
}

TEST_F(Shaders, TheTableKeepsItsKeysSortedAsUnsigned64BitNumbers) {
  zCResourceHandle handle;
  zCShader* shader = Fetch(handle);
  // The keys are picked to expose a wrong comparison. With signed numbers the two with the top bit
  // set would come first, and with only the lower 32 bits 0x100000000 would count as 0 and come
  // before 1.
  const zUInt64 keys[] = {0x30, 0x8000000000000000ull, 1, 0xFFFFFFFFFFFFFFFFull, 0x100000000ull, 0xFFFFFFFFull};
  for (zUInt64 key : keys) shader->GetVariant(key);
  const std::vector<zUInt64> sorted = {1, 0x30, 0xFFFFFFFFull, 0x100000000ull, 0x8000000000000000ull,
                                       0xFFFFFFFFFFFFFFFFull};
  EXPECT_EQ(Keys(*shader), sorted);
  for (zUInt64 key : keys) {
    const zCShader::zSVariantEntry* entry = shader->FindVariant(key);
    ASSERT_NE(entry, nullptr) << key;
    EXPECT_EQ(zShaderVariantOf(entry->m_hVariant)->m_oKey.GetBits(), key);
  }
  // Key 2 would belong between 1 and 0x30, so a search that returned the nearest entry instead of
  // an exact match would be caught here.
  EXPECT_EQ(shader->FindVariant(2), nullptr);
}

// Asking for 0x21 means quality 2 with bit 0 set as a shadow bit. With a limit of 0 the builds of
// 0x21 and 0x11 are refused and 0x01 is accepted, which gives the tries 2, 1, 0. Key 0x20 has the
// same quality but no shadow bit, so it is tried once and keeps quality 2 even though the build
// failed.
TEST_F(Shaders, AFailingCompileWithAShadowStepsTheQualityDownAndWithoutOneIsNotRetried) {
  constexpr zInt32 kNever = -1;  // the module compiles no quality
  struct Case {
    const char* what;
    zUInt64 key;
    zInt32 maxQuality;
    std::vector<zUInt32> tries;  // the shadow quality of each try
    zUInt32 endQuality;
  } cases[] = {
      {"shadow at 2, compiles at 0", 0x21, 0, {2, 1, 0}, 0},
      {"shadow at 3, compiles at 1", 0x38, 1, {3, 2, 1}, 1},
      {"shadow at 3, never compiles", 0x32, kNever, {3, 2, 1, 0}, 0},
      {"no shadow, fails once", 0x20, 0, {2}, 2},
      {"shadow at 0, fails once", 0x01 | (1ull << 7), kNever, {0}, 0},
      {"compiles at once", 0x31, 3, {3}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCResourceHandle handle;
    zCShader* shader = Fetch(handle);
    // Cleared after the fetch, so Tries sees only the builds caused by this case.
    m_module.m_aCalls.Clear();
    m_iMaxQuality = c.maxQuality;
    zCShaderVariant* variant = zShaderVariantOf(shader->GetVariant(c.key));
    std::vector<zUInt32> tries;
    for (zUInt64 tried : Tries(m_module)) tries.push_back(zSShaderVariantKey(tried).GetShadowQuality());
    EXPECT_EQ(tries, c.tries);
    EXPECT_EQ(variant->m_oKey.GetShadowQuality(), c.endQuality);
    EXPECT_EQ(variant->m_oKey.GetBits() & ~zUInt64(0x70), c.key & ~zUInt64(0x70)) << "only the quality changes";
    // The table keeps the requested key while the variant carries the lowered one, for example
    // entry 0x21 with variant key 0x01. A later request for 0x21 therefore finds the entry and
    // does not go through the failing builds again.
    EXPECT_EQ(shader->FindVariant(c.key)->m_hVariant.Peek(), variant) << "entered under the asked key";
    // The table is emptied so that a later case cannot be answered by a variant built under an
    // earlier limit.
    shader->ClearVariants();
  }
}

TEST_F(Shaders, ReleasingTheDeviceObjectLoadingTheSourceOrUnloadingEmptiesTheTable) {
  struct Case {
    const char* what;
    void (*act)(zCShader&);
  } cases[] = {
      {"release the device object", [](zCShader& s) { EXPECT_TRUE(s.ReleaseDeviceObject()); }},
      {"load the source", [](zCShader& s) { EXPECT_TRUE(s.LoadFromSource()); }},
      {"unload", [](zCShader& s) { s.Unload(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCResourceHandle handle;
    zCShader* shader = Fetch(handle);
    // This copy of the handle is the second reference next to the table's. It also keeps the old
    // variant's memory in use, so the new variant requested further down cannot land on the same
    // address and make the pointer comparison meaningless.
    zCResourceHandle kept = shader->GetVariant(0x30);
    shader->GetVariant(0x31);
    zCShaderVariant* variant = zShaderVariantOf(kept);
    ASSERT_EQ(variant->GetUseCount(), 2u);
    c.act(*shader);
    EXPECT_TRUE(shader->m_aVariants.IsEmpty());
    // A capacity of 0 means that the array gave its storage back too, not just its entries.
    EXPECT_EQ(shader->m_aVariants.GetCapacity(), 0u);
    EXPECT_EQ(variant->GetUseCount(), 1u) << "only the handle kept here";
    // The next request makes a new variant.
    EXPECT_NE(zShaderVariantOf(shader->GetVariant(0x30)), variant);
    shader->ClearVariants();
    // Put the shader back as fetched for the next case.
    shader->m_uLoaded = 1;
    shader->m_uWatching = 1;
  }
  zCResourceHandle handle;
  zCShader* shader = Fetch(handle);
  // The count is taken as a difference because the cases above have already caused releases of
  // their own.
  const int releases = int(m_module.Count(zRENDER_CALL_RELEASE_SHADER));
  shader->ReleaseDeviceObject();
  EXPECT_EQ(int(m_module.Count(zRENDER_CALL_RELEASE_SHADER)), releases + 1);
  shader->Unload();
  EXPECT_FALSE(shader->IsLoaded());
  EXPECT_FALSE(shader->HasDeviceObject());
}

TEST_F(Shaders, ResettingTheVariantParamsGivesEveryParameterOfEveryVariantItsInitialValue) {
  zCResourceHandle handle;
  zCShader* shader = Fetch(handle);
  zCTexture texture;  // outlives the handles below
  zCResourceHandle held;
  held = &texture;
  std::vector<zCShaderVariant*> variants;
  for (zUInt64 key : {0x31ull, 0x30ull}) {
    zCShaderVariant* variant = zShaderVariantOf(shader->GetVariant(key));
    ASSERT_NE(variant, nullptr);
    variant->m_oParams.AddFloatParam(zMakeShaderParamName("f"_zl))->Set(2.5f);
    variant->m_oParams.AddTextureParam(zMakeShaderParamName("t"_zl))->Set(held);
    variants.push_back(variant);
  }
  // Taken while the texture is held by the local handle and by one parameter in each of the two
  // variants. The later checks of uses - 2 and uses - 1 count down from this number.
  const zUInt32 uses = texture.GetUseCount();
  shader->ResetVariantParams();
  for (zCShaderVariant* variant : variants) {
    const auto* f = static_cast<const zCFloatShaderParam*>(variant->m_oParams.m_apParams[0]);
    const auto* t = static_cast<const zCTextureShaderParam*>(variant->m_oParams.m_apParams[1]);
    EXPECT_EQ(f->m_tValue, 0.0f);
    EXPECT_TRUE(t->m_tValue.IsEmpty());
    EXPECT_EQ(t->m_bChanged, 1);
  }
  EXPECT_EQ(texture.GetUseCount(), uses - 2) << "both variants let go of the texture";

  // The module's release of the shader resets them while the table still holds the variants.
  variants[0]->m_oParams.SetTextureParam(zMakeShaderParamName("t"_zl).m_uId, held);
  // Only the first variant took the texture again, hence one below the starting count. After the
  // release below, the table no longer holds the variants, so the test reads the texture's count
  // and leaves the raw pointers alone.
  ASSERT_EQ(texture.GetUseCount(), uses - 1);
  shader->ReleaseDeviceObject();
  EXPECT_EQ(texture.GetUseCount(), uses - 2);
}

TEST_F(Shaders, AShaderWithoutAFileGetsAnUnbuiltVariantOfTheDefaultKey) {
  zCResourceHandle handle;
  zGetResource(zCResourceRef(">DYN"_zl, zEmptyViewA, zCShader::GetStaticMetaClass()), zGetShaderManager(), zRESOURCE_DEFAULT_FLAGS, handle);
  zCShader* shader = zShaderOf(handle);
  ASSERT_NE(shader, nullptr);
  ASSERT_TRUE(shader->IsDynamic());
  // The entry goes in under the requested 0x1234 although the variant itself gets key 0x30.
  // Looking it up by the requested key must still work, or each request would make another
  // variant.
  zCShaderVariant* variant = zShaderVariantOf(shader->GetVariant(0x1234));
  ASSERT_NE(variant, nullptr);
  EXPECT_EQ(variant->m_oKey.GetBits(), 0x30u);
  EXPECT_EQ(variant->m_pShader, nullptr);
  EXPECT_TRUE(Tries(m_module).empty());
  EXPECT_NE(shader->FindVariant(0x1234), nullptr);
}

TEST_F(Shaders, AVariantMadeOnItsOwnHasTheDefaultKeyAndBuildsNothing) {
  zCShaderVariant variant;
  EXPECT_EQ(variant.m_oKey.GetBits(), 0x30u);
  EXPECT_EQ(variant.m_pShader, nullptr);
  // Marking the variant loaded by hand removes the other reason for not compiling, as the next
  // test shows that unlocking a loaded variant builds it. Here the null m_pShader alone must stop
  // the build.
  variant.m_uLoaded = 1;
  variant.Lock();
  variant.Unlock();
  EXPECT_TRUE(variant.StartWatching());
  EXPECT_TRUE(variant.StopWatching());
  EXPECT_TRUE(Tries(m_module).empty());
  EXPECT_EQ(int(m_module.Count(zRENDER_CALL_RELEASE_SHADER_VARIANT)), 0);
}

TEST_F(Shaders, AVariantCompilesOnlyWhenUnlockedInTheLoadedState) {
  zCResourceHandle handle;
  zCShader* shader = Fetch(handle);
  zCShaderVariant variant;
  variant.m_pShader = shader;
  variant.Lock();
  variant.Unlock();
  EXPECT_TRUE(Tries(m_module).empty());
  // The first lock and unlock happened in the unloaded state and built nothing. With the flag set,
  // the same pair causes exactly one build, and StopWatching then releases what was built.
  variant.m_uLoaded = 1;
  variant.Lock();
  variant.Unlock();
  EXPECT_EQ(Tries(m_module).size(), 1u);
  EXPECT_TRUE(variant.StopWatching());
  EXPECT_EQ(int(m_module.Count(zRENDER_CALL_RELEASE_SHADER_VARIANT)), 1);
}

TEST_F(Shaders, TheClassesAreDescribedForTheEditorAndRefuseCopies) {
  zCMetaClass* shader = zCShader::GetStaticMetaClass();
  zCMetaClass* variant = zCShaderVariant::GetStaticMetaClass();
  EXPECT_TRUE(shader->GetDisplayName().Equals("Shader"_zl));
  EXPECT_TRUE(variant->GetDisplayName().Equals("zCShaderVariant"_zl));
  for (zCMetaClass* meta : {shader, variant}) {
    EXPECT_TRUE(meta->IsKindOf(zIResource::GetStaticMetaClass()));
    // The buffer is sized for the larger of the two classes, so one loop body serves both.
    // Construct must return the address it was given, and since the object lives in a stack buffer
    // it has to be destroyed by hand below.
    alignas(16) unsigned char memory[sizeof(zCShader) > sizeof(zCShaderVariant) ? sizeof(zCShader) : sizeof(zCShaderVariant)];
    void* built = meta->Construct(memory);
    ASSERT_EQ(built, memory);
    alignas(16) unsigned char copy[sizeof(memory)];
    EXPECT_EQ(meta->CopyConstruct(copy, built), nullptr) << "copying is refused";
    meta->Destroy(built);
  }
  // The params property shows the variant's own declared set.
  zCMetaProperty* params = variant->FindPropertyByName("UiGetParams"_zl, false);
  ASSERT_NE(params, nullptr);
  EXPECT_TRUE(params->GetDisplayName().Equals("Params"_zl));
  EXPECT_FALSE(params->IsWritable());
  zCShaderVariant object;
  zCValueHolder holder;
  ASSERT_TRUE(params->GetValue(&object, holder, -1));
  // The holder contains a pointer to the set. Comparing it with the address of the object's own
  // member shows that the property exposes the live set and not a copy.
  EXPECT_EQ(*static_cast<zCShaderParamSet* const*>(zHolderValueAddress(holder)), &object.m_oParams);
}
