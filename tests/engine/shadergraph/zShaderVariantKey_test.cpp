/*
 * Checks how a shader variant key, a set of bit fields in two 32-bit words, becomes a list of
 * compiler defines and a readable variant name. Helpers build a key from one 64-bit number and
 * turn both results into standard strings. The tests compare the default key, a full key and mixed
 * keys with exact lists and names, then check that the setters stay inside their own fields.
 */
#include "engine/shadergraph/zShaderDefines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Defines(const zSShaderVariantKey& key) {
  zSz apszDefines[zSHADER_DEFINE_SLOTS];
  // Prefills the slots with a marker, so an entry the builder skipped, or a missing null at the
  // end, shows up in the list instead of reading an uninitialised pointer.
  for (zSz& p : apszDefines) p = "unwritten";
  zBuildShaderDefines(apszDefines, key);
  std::vector<std::string> out;
  zUInt32 i = 0;
  for (; i < zSHADER_DEFINE_SLOTS && apszDefines[i]; ++i) out.push_back(apszDefines[i]);
  EXPECT_LT(i, zSHADER_DEFINE_SLOTS) << "the list ends with a null";
  return out;
}

// The string starts with old content, which must be replaced and not extended. The count returned
// next to it is the number of "/" parts in the name.
std::string Name(const zSShaderVariantKey& key, zUInt32* pCount = nullptr) {
  zCString name("stale"_zl);
  const zUInt32 n = zMakeShaderVariantName(key, name);
  if (pCount) *pCount = n;
  return std::string(name.GetText(), name.GetLength());
}

// The low word takes bits 0 to 31 and the high word bits 32 to 63, so field positions can be
// written as plain 64-bit shifts in the tests.
zSShaderVariantKey KeyOf(zUInt64 u64Bits) {
  zSShaderVariantKey key;
  key.m_uLow = zUInt32(u64Bits);
  key.m_uHigh = zUInt32(u64Bits >> 32);
  return key;
}

constexpr zUInt64 Bit(zUInt32 n) { return zUInt64(1) << n; }

// 0x30 is 3 << 4, the shadow quality field. The nine defines are four shadows, the light count and
// four light kinds. The high word is dirtied before Reset to prove that both words are restored.
TEST(zShaderVariantKey, TheDefaultKeyGivesNineDefinesAndAnEmptyName) {
  zSShaderVariantKey key;
  EXPECT_EQ(key.GetBits(), 0x30u);
  key.m_uHigh = 5;
  key.Reset();
  EXPECT_EQ(key.m_uLow, 0x30u);
  EXPECT_EQ(key.m_uHigh, 0u);
  EXPECT_EQ(Defines(key), (std::vector<std::string>{"-DSH_SHADOW0=0", "-DSH_SHADOW1=0", "-DSH_SHADOW2=0", "-DSH_SHADOW3=0",
                                                    "-DSH_LIGHTS=0", "-DSH_LIGHT0=0", "-DSH_LIGHT1=0", "-DSH_LIGHT2=0",
                                                    "-DSH_LIGHT3=0"}))
      << "quality 3 is in the key, but no light casts a shadow";
  zUInt32 n = 99;
  EXPECT_EQ(Name(key, &n), "");
  EXPECT_EQ(n, 0u);
}

TEST(zShaderVariantKey, AFullKeyGivesThirtyDefinesInTheFixedOrder) {
  zUInt64 bits = 0;
  // Bits 7 to 20 are fourteen flags, and bits 40 and 41 add two more. With four speculars that
  // makes twenty defines without a value. Four shadows, the quality, the light count and four
  // kinds bring the total to thirty.
  for (zUInt32 b = 7; b <= 20; ++b) bits |= Bit(b);
  bits |= Bit(40) | Bit(41) | Bit(0) | (zUInt64(3) << 4) | (zUInt64(4) << 21);
  zSShaderVariantKey key = KeyOf(bits);
  for (zUInt32 n = 0; n < 4; ++n) {
    key.SetLightKind(n, 5);
    key.SetSpecular(n, true);
  }
  EXPECT_EQ(Defines(key), (std::vector<std::string>{
                              "-DSH_SKINNING",       "-DSH_SPECULAR0",     "-DSH_SPECULAR1",    "-DSH_SPECULAR2",
                              "-DSH_SPECULAR3",      "-DSH_NORMALMAP",     "-DSH_SPECULARMAP",  "-DSH_LIGHTMAP",
                              "-DSH_LINEAR_FOG",     "-DSH_ADDITIVE_FOG",  "-DSH_OFFSETMAP",    "-DSH_CUSTOMIZEOUTCLR",
                              "-DSH_PARTICLE",       "-DSH_NOVXTRANSFORM", "-DSH_UV2SCR",       "-DSH_TRANSDISCARD",
                              "-DSH_USERFLAG1",      "-DSH_USERFLAG2",     "-DSH_USERFLAG3",    "-DSH_USERFLAG4",
                              "-DSH_SHADOW0=1",      "-DSH_SHADOW1=0",     "-DSH_SHADOW2=0",    "-DSH_SHADOW3=0",
                              "-DSH_SHADOWQUALITY=3", "-DSH_LIGHTS=4",     "-DSH_LIGHT0=5",     "-DSH_LIGHT1=5",
                              "-DSH_LIGHT2=5",       "-DSH_LIGHT3=5"}));
}

// Parts lose their "-DSH_" prefix, and those ending in "=0" are left out. For skinning with kinds
// 1 and 3 the name has SKINNING, LIGHTS=2, LIGHT0=1 and LIGHT1=3, so the count is 4.
TEST(zShaderVariantKey, TheNameHoldsEveryDefineThatIsNotZero) {
  auto withLights = [](zUInt64 bits, std::initializer_list<zUInt32> kinds) {
    // The number of kinds in the list doubles as the light count, stored from bit 21 up.
    zSShaderVariantKey key = KeyOf(bits | (zUInt64(kinds.size()) << 21));
    zUInt32 n = 0;
    for (zUInt32 kind : kinds) key.SetLightKind(n++, kind);
    return key;
  };
  zSShaderVariantKey shadowed = withLights(Bit(7) | (zUInt64(1) << 4), {0});
  shadowed.SetShadow(0, true);
  const struct {
    zSShaderVariantKey key;
    const char* pszName;
    zUInt32 uCount;
  } aCases[] = {
      {shadowed, "/SKINNING/SHADOW0=1/SHADOWQUALITY=1/LIGHTS=1", 4},
      {withLights(Bit(7), {1, 3}), "/SKINNING/LIGHTS=2/LIGHT0=1/LIGHT1=3", 4},
      {withLights(0, {0}), "/LIGHTS=1", 1},
      {withLights(0, {1}), "/LIGHTS=1/LIGHT0=1", 2},
      // A kind or quality past the define texts is written as the highest one.
      {withLights(Bit(2) | (zUInt64(6) << 4), {7}), "/SHADOW2=1/SHADOWQUALITY=3/LIGHTS=1/LIGHT0=5", 4},
      {KeyOf((zUInt64(6) << 21)), "/LIGHTS=6", 1},
      // The quality is named only beside a shadow: quality 0 with a shadow is "=0" and drops out.
      {KeyOf(Bit(3)), "/SHADOW3=1", 1},
  };
  for (const auto& c : aCases) {
    zUInt32 n = 0;
    EXPECT_EQ(Name(c.key, &n), c.pszName) << std::hex << c.key.GetBits();
    EXPECT_EQ(n, c.uCount) << c.pszName;
  }
}

TEST(zShaderVariantKey, EachSetterChangesOnlyItsOwnBits) {
  // The setters take different value types, so lambdas bring them to one signature, and the mask
  // function gives the bits each may touch. Light n has a block of four bits from 24 + 4n: three
  // for the kind and the top one for specular.
  const struct {
    const char* pszSetter;
    void (*pfSet)(zSShaderVariantKey&, zUInt32, bool);
    zUInt64 (*pfMask)(zUInt32);
  } aSetters[] = {
      {"SetShadow", [](zSShaderVariantKey& k, zUInt32 n, bool b) { k.SetShadow(n, b); }, [](zUInt32 n) { return Bit(n); }},
      {"SetLightKind", [](zSShaderVariantKey& k, zUInt32 n, bool b) { k.SetLightKind(n, b ? 0xFFu : 0x08u); },
       [](zUInt32 n) { return zUInt64(7) << (24 + 4 * n); }},
      {"SetSpecular", [](zSShaderVariantKey& k, zUInt32 n, bool b) { k.SetSpecular(n, b); },
       [](zUInt32 n) { return Bit(27 + 4 * n); }},
  };
  for (const auto& s : aSetters) {
    // Lights 2 and 3 matter most here, because their blocks start at bits 32 and 36 and so lie in
    // the high word.
    for (zUInt32 n = 0; n < 4; ++n) {
      // Setting on a clear key raises exactly the field (a kind keeps only its low three bits: 0x08
      // writes 0); clearing on a full key lowers exactly the field.
      zSShaderVariantKey key = KeyOf(0);
      s.pfSet(key, n, true);
      EXPECT_EQ(key.GetBits(), s.pfMask(n)) << s.pszSetter << " " << n;
      key = KeyOf(~zUInt64(0));
      s.pfSet(key, n, false);
      EXPECT_EQ(key.GetBits(), ~s.pfMask(n)) << s.pszSetter << " " << n;
    }
  }
}

}  // namespace
