/*
 * Turns a shader variant key into compiler defines by picking static strings from tables, one
 * table for each kind of setting. zBuildShaderDefines writes the list and ends it with a null; the
 * variant name and the preprocessor run are both built from that same list, so a change to a table
 * or to the order reaches both. Flags contribute an entry only when set, whereas the shadow, light
 * count and light kind defines are written for each key.
 */
#include "engine/shadergraph/zShaderDefines.h"

#include "engine/shadergraph/zShaderPreprocessor.h"

namespace {

constexpr zUInt32 kMaxLightKind = 5;
constexpr zUInt32 kMaxShadowQuality = 3;

// The flags in the order the shaders have always received them: the specular bits of the lights
// come before the normal map although they lie higher in the key.
struct zSFlagDefine {
  zUInt32 m_uBit;
  zSz m_pszDefine;
};
constexpr zSFlagDefine kFlagDefines[] = {
    {7, "-DSH_SKINNING"},      {27, "-DSH_SPECULAR0"},   {31, "-DSH_SPECULAR1"},       {35, "-DSH_SPECULAR2"},
    {39, "-DSH_SPECULAR3"},    {9, "-DSH_NORMALMAP"},    {8, "-DSH_SPECULARMAP"},      {10, "-DSH_LIGHTMAP"},
    {11, "-DSH_LINEAR_FOG"},   {12, "-DSH_ADDITIVE_FOG"}, {13, "-DSH_OFFSETMAP"},      {14, "-DSH_CUSTOMIZEOUTCLR"},
    {19, "-DSH_PARTICLE"},     {20, "-DSH_NOVXTRANSFORM"}, {40, "-DSH_UV2SCR"},        {41, "-DSH_TRANSDISCARD"},
    {15, "-DSH_USERFLAG1"},    {16, "-DSH_USERFLAG2"},   {17, "-DSH_USERFLAG3"},       {18, "-DSH_USERFLAG4"},
};

constexpr zSz kShadowDefines[4][2] = {
    {"-DSH_SHADOW0=0", "-DSH_SHADOW0=1"},
    {"-DSH_SHADOW1=0", "-DSH_SHADOW1=1"},
    {"-DSH_SHADOW2=0", "-DSH_SHADOW2=1"},
    {"-DSH_SHADOW3=0", "-DSH_SHADOW3=1"},
};
constexpr zSz kShadowQualityDefines[kMaxShadowQuality + 1] = {
    "-DSH_SHADOWQUALITY=0", "-DSH_SHADOWQUALITY=1", "-DSH_SHADOWQUALITY=2", "-DSH_SHADOWQUALITY=3"};
constexpr zSz kLightCountDefines[8] = {"-DSH_LIGHTS=0", "-DSH_LIGHTS=1", "-DSH_LIGHTS=2", "-DSH_LIGHTS=3",
                                       "-DSH_LIGHTS=4", "-DSH_LIGHTS=5", "-DSH_LIGHTS=6", "-DSH_LIGHTS=7"};
// Light n's kinds start at entry 6n.
constexpr zSz kLightKindDefines[4 * (kMaxLightKind + 1)] = {
    "-DSH_LIGHT0=0", "-DSH_LIGHT0=1", "-DSH_LIGHT0=2", "-DSH_LIGHT0=3", "-DSH_LIGHT0=4", "-DSH_LIGHT0=5",
    "-DSH_LIGHT1=0", "-DSH_LIGHT1=1", "-DSH_LIGHT1=2", "-DSH_LIGHT1=3", "-DSH_LIGHT1=4", "-DSH_LIGHT1=5",
    "-DSH_LIGHT2=0", "-DSH_LIGHT2=1", "-DSH_LIGHT2=2", "-DSH_LIGHT2=3", "-DSH_LIGHT2=4", "-DSH_LIGHT2=5",
    "-DSH_LIGHT3=0", "-DSH_LIGHT3=1", "-DSH_LIGHT3=2", "-DSH_LIGHT3=3", "-DSH_LIGHT3=4", "-DSH_LIGHT3=5",
};

zUInt32 AtMost(zUInt32 uValue, zUInt32 uMax) { return uValue < uMax ? uValue : uMax; }

}  // namespace

// The most that can be written is 20 flags + 4 shadows + quality + light count + 4 kinds = 30
// entries, and the null makes 31. New tables must keep that sum within the 64 slots.
void zBuildShaderDefines(zSz (&apszDefines)[zSHADER_DEFINE_SLOTS], const zSShaderVariantKey& key) {
  zUInt32 n = 0;
  for (const zSFlagDefine& flag : kFlagDefines)
    if (key.HasBit(flag.m_uBit)) apszDefines[n++] = flag.m_pszDefine;
  for (zUInt32 uLight = 0; uLight < 4; ++uLight) apszDefines[n++] = kShadowDefines[uLight][key.HasBit(uLight) ? 1 : 0];
  // The quality means nothing without a shadow; the default key holds 3 and names no quality.
  if (key.GetShadowFlags()) apszDefines[n++] = kShadowQualityDefines[AtMost(key.GetShadowQuality(), kMaxShadowQuality)];
  // The count is used as an index without a clamp, so GetLightCount has to stay within 0 to 7.
  apszDefines[n++] = kLightCountDefines[key.GetLightCount()];
  for (zUInt32 uLight = 0; uLight < 4; ++uLight) {
    const zUInt32 uKind = AtMost(key.GetLightKind(uLight), kMaxLightKind);
    // Light 2 with kind 3 picks entry 6 * 2 + 3 = 15, "-DSH_LIGHT2=3". Without the clamp, kind 6
    // of light 2 would land on light 3's first entry.
    apszDefines[n++] = kLightKindDefines[(kMaxLightKind + 1) * uLight + uKind];
  }
  apszDefines[n] = nullptr;
}

zUInt32 zMakeShaderVariantName(const zSShaderVariantKey& key, zCString& out) {
  out.Clear();
  zSz apszDefines[zSHADER_DEFINE_SLOTS];
  zBuildShaderDefines(apszDefines, key);
  for (zUInt32 i = 0; i < zSHADER_DEFINE_SLOTS && apszDefines[i]; ++i) {
    const zCStringView define = zCStringView::FromSz(apszDefines[i]);
    // Flag defines hold no "=" and so pass this test, while "-DSH_LIGHTS=0" is dropped.
    if (!define.Contains("=0"_zl)) out.Append(define);
  }
  // Each appended define holds the prefix once, so the number of replacements is the number of
  // defines named.
  return out.ReplaceText("-DSH_"_zl, "/"_zl);
}

bool zPreprocessShaderFile(const zCStringView& path, const zSShaderVariantKey& key, zCString& output,
                           zCTArray<zUInt32>* lineMap) {
  zSz defines[zSHADER_DEFINE_SLOTS];
  zBuildShaderDefines(defines, key);
  zSPreprocessorContext context;
  zCShaderPreprocessor preprocessor(context);
  preprocessor.SetLineMap(lineMap);
  return preprocessor.RunOnFile(path, output, defines, true);
}
