/*
 * Checks two things about cooked shader variants: how their file names and file contents behave,
 * and which ordering and flag rules the parameter sets keep. The first test parses file names and
 * builds the same kind of tag back. The second writes a record to a temporary folder, reads it
 * back and then feeds the loader each shortened copy of the file. The last one works on parameter
 * sets in memory and needs neither a folder nor the registry that BuildCacheRegistry sets up for
 * the record test.
 */
#include "engine/render/zShaderVariantCache.h"

#include "common/reflection/zObjectSerialization.h"
#include "engine/render/zCgShaderParams.h"
#include "engine/render/zShaderParam.h"
#include "platform/zcg/zcgApi.h"
#include "zTestFolder.h"
#include "zTestRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {

void BuildCacheRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),
      Z_META_ANNOUNCE(zCResourceRef),
      Z_META_ANNOUNCE(zCShaderVariantCache),
  };
  zBuildTestRegistry(kRows);
}

zCString CacheText(const std::string& text) { return zCString(zCStringView::FromSz(text.c_str())); }

}  // namespace

TEST(zCookedVariantFileName, OnlyTheStreamsOwnNamesWithAWholeDecimalKeyAreTaken) {
  struct Case {
    const char* m_pszName;
    bool m_bTaken;
    zUInt64 m_uKey;
  } const cases[] = {
      {"lit.cg.px~UID48.ShaderVariant.gen", true, 48},
      {"lit.cg.px~UID0.ShaderVariant.gen", true, 0},
      {"lit.cg.px~UID18446744073709551615.ShaderVariant.gen", true, ~zUInt64(0)},
      {"lit.cg.px~UID18446744073709551616.ShaderVariant.gen", false, 0},   // one past 64 bits
      {"lit.cg.px~UID100000000000000000000.ShaderVariant.gen", false, 0},  // 21 digits
      {"lit.cg.px~UID-5.ShaderVariant.gen", false, 0},
      {"lit.cg.px~UID+5.ShaderVariant.gen", false, 0},
      {"lit.cg.px~UIDabc.ShaderVariant.gen", false, 0},
      {"lit.cg.px~UID48abc.ShaderVariant.gen", false, 0},
      {"lit.cg.px~UID 48.ShaderVariant.gen", false, 0},
      {"lit.cg.px~UID.ShaderVariant.gen", false, 0},
      {"lit.cg.px~UID48.ShaderVariant.gen.bak", false, 0},
      {"lit.cg.px~UID48.Shader.gen", false, 0},
      {"lit.cg.pxx~UID48.ShaderVariant.gen", false, 0},  // another shader
      {"lit.cg.px.Shader.gen", false, 0},
      {"lit.cg.px~48.ShaderVariant.gen", false, 0},
  };
  for (const Case& c : cases) {
    // The 7 is a marker that none of the rows expects as a key. A refused name must leave it in
    // place, and an accepted name with key 0 must overwrite it, so a parser that returns true
    // without writing the key fails here too.
    zUInt64 key = 7;
    EXPECT_EQ(zParseCookedVariantFileName(zCStringView::FromSz(c.m_pszName), "lit.cg.px"_zl, key), c.m_bTaken)
        << c.m_pszName;
    EXPECT_EQ(key, c.m_bTaken ? c.m_uKey : 7u) << c.m_pszName;
  }
  zCString tag("lit.cg.px"_zl);
  // The largest key, 2^64 - 1, has 20 digits. The finished tag equals the start of the third name
  // in the table above, so the writer and the parser are held to the same spelling.
  zAppendCookedVariantTag(tag, ~zUInt64(0));
  EXPECT_STREQ(tag.GetText(), "lit.cg.px~UID18446744073709551615");
}

TEST(zCShaderVariantCache, ARecordRoundTripsThroughItsFileAndACutOneFails) {
  BuildCacheRegistry();
  zTestFolder folder;
  zCShaderVariantCache record;
  record.m_sVxCode = "void main_v() {}"_zl;
  record.m_sPxCode = "float4 main_f() : COLOR { return 1; }"_zl;
  record.m_sVxFileName = "a/lit.cg.vx"_zl;
  record.m_sPxFileName = "a/lit.cg.px"_zl;
  // The upper 32 bits are set on purpose: a record that kept only the lower half would come back
  // as 0x30 and fail the comparison of m_uUid below.
  record.m_uUid = 0xFFFFFFFF00000030ull;
  record.m_oShader.Set("SH"_zl, "sub\\lit.cg.px"_zl);
  const std::string path = folder / "r.ShaderVariant.gen";
  ASSERT_TRUE(zWriteShaderVariantCache(record, CacheText(path)));

  // A fresh record is read into, so every field compared below can only have come from the file.
  zCShaderVariantCache back;
  ASSERT_TRUE(zReadShaderVariantCache(CacheText(path), back));
  EXPECT_STREQ(back.m_sVxCode.GetText(), record.m_sVxCode.GetText());
  EXPECT_STREQ(back.m_sPxCode.GetText(), record.m_sPxCode.GetText());
  EXPECT_STREQ(back.m_sVxFileName.GetText(), "a/lit.cg.vx");
  EXPECT_STREQ(back.m_sPxFileName.GetText(), "a/lit.cg.px");
  EXPECT_EQ(back.m_uUid, record.m_uUid);
  EXPECT_TRUE(back.m_oShader == record.m_oShader);

  const std::string bytes = zTestFolder::Read(path);
  // Tries each proper prefix, from zero bytes up to one byte short of the full file. The full
  // length is left out because it must load, as shown above. Each cut gets its own record, so
  // nothing read by an earlier round can help a later one.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    zCShaderVariantCache part;
    EXPECT_FALSE(zLoadShaderVariantCache(bytes.data(), zUInt32(cut), "cut"_zl, part)) << cut;
  }
  EXPECT_FALSE(zReadShaderVariantCache(CacheText(folder / "missing"), back));
}

// The parameter-set rules the cooked variants' sets rely on, one row each.
TEST(zCShaderParamSet, TheRulesOfSetsHoldRowByRow) {
  struct Row {
    const char* m_pszRule;
    bool (*m_pfnHolds)();
  } const rows[] = {
      {"parameters sharing an id keep list order in the index",
       [] {
         // Both parameters are added under one name and so share one id. The index must hold them
         // in the order they were added, which a sort that swaps equal ids would break.
         zCShaderParamSet set;
         zSShaderParamName name = zMakeShaderParamName("twice"_zl);
         zIShaderParam* first = set.AddFloatParam(name);
         zIShaderParam* second = set.AddFloatParam(name);
         set.RebuildIndex();
         return set.m_aIndex.GetCount() == 2 && set.m_aIndex[0].m_pParam == first && set.m_aIndex[1].m_pParam == second;
       }},
      {"ids above 0x7FFFFFFF sort after smaller ones",
       [] {
         // Taken as a signed number, 0x80000000 is negative and would come first. It is also added
         // first, so neither a signed sort nor plain list order passes. FindParam must search with
         // the same unsigned order, or it would miss the high id.
         zCShaderParamSet set;
         zSShaderParamName high, low;
         high.m_uId = 0x80000000u;
         low.m_uId = 0x7FFFFFFFu;
         zIShaderParam* h = set.AddIntParam(high);
         zIShaderParam* l = set.AddIntParam(low);
         set.RebuildIndex();
         return set.m_aIndex[0].m_pParam == l && set.m_aIndex[1].m_pParam == h && set.FindParam(0x80000000u) == h;
       }},
      {"the empty name is id 0 and is found under 0",
       [] {
         // The unnamed parameter is added after a named one, so finding it under 0 means its id
         // was matched and not simply the first entry returned.
         zCShaderParamSet set;
         set.AddFloatParam(zMakeShaderParamName("other"_zl));
         zIShaderParam* empty = set.AddFloatParam(zMakeShaderParamName(zEmptyViewA));
         return empty->m_oName.m_uId == 0 && set.FindParam(0) == empty;
       }},
      {"a scalar reset raises the flag",
       [] {
         zCShaderParamSet set;
         zCVec3ShaderParam* p = set.AddVec3Param(zMakeShaderParamName("v"_zl));
         p->Reset();
         return p->m_bChanged == 1;
       }},
      {"an array reset leaves the flag",
       [] {
         zCShaderParamSet set;
         zCVec4ArrayShaderParam* p = set.AddVec4ArrayParam(2, zMakeShaderParamName("a"_zl));
         p->Reset();
         return p->m_bChanged == 0;
       }},
      {"the four binding words hold the Cg layer's 32-bit ids",
       [] {
         // The null pointer is never followed: sizeof only looks at the type of its operand, so no
         // parameter object is needed to check the element sizes.
         zIShaderParam* p = nullptr;
         return sizeof(p->m_auParamHandles[0]) == 4 && sizeof(p->m_auProgramHandles[0]) == 4 &&
                std::is_same_v<zcg::Parameter, std::uint32_t> && std::is_same_v<zcg::Program, std::uint32_t>;
       }},
  };
  for (const Row& row : rows) EXPECT_TRUE(row.m_pfnHolds()) << row.m_pszRule;
}
