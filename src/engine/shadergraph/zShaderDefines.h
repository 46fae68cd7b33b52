#pragma once
// The two texts made from a shader variant key (engine/render/zShaderVariantKey.h): the list of
// "-DSH_" defines that the preprocessor and the compiler receive, and the readable name of the
// variant.

#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "engine/render/zShaderVariantKey.h"

// Every caller hands the define builder an array of this many entries.
inline constexpr zUInt32 zSHADER_DEFINE_SLOTS = 64;

// Fills the array with the key's defines and a null after the last: the set flags in a fixed order,
// four "-DSH_SHADOWn=" defines, the shadow quality when a light casts a shadow, the light count and
// the four light kinds; at most 30 defines. The texts are static; the array owns nothing. Kinds
// above 5 and qualities above 3 have no define of their own and are written as 5 and 3.
void zBuildShaderDefines(zSz (&apszDefines)[zSHADER_DEFINE_SLOTS], const zSShaderVariantKey& key);

// Replaces out with the variant's name: every define of the key that does not hold "=0", each with
// "-DSH_" turned into "/" ("/SKINNING/SHADOW0=1/SHADOWQUALITY=1/LIGHTS=1"); the default key gives
// the empty text. Returns the number of defines named.
zUInt32 zMakeShaderVariantName(const zSShaderVariantKey& key, zCString& out);

// Preprocesses the shader file with the key's defines into output (which only grows), the file's
// folder being the include folder; false when the file, an include or a directive fails. With a
// line map, it receives the source line of every output line (zCShaderPreprocessor::SetLineMap).
bool zPreprocessShaderFile(const zCStringView& path, const zSShaderVariantKey& key, zCString& output,
                           zCTArray<zUInt32>* lineMap = nullptr);
