#pragma once
// The images of a class icon for editors and debug views: the icon texture itself, a grey copy and
// two silhouettes (black and red, the icon's alpha kept). They are made on first use from the
// class's icon record (attribute 14860), which holds them, and dropped with the render module's
// resources; the record keeps its path, so the next use makes them again.

#include "common/core/zTypes.h"
#include "common/files/zResource.h"

class zCMetaIconUserData;
class zCTexture;

inline constexpr zInt zICON_IMAGE_GREY = 1;
inline constexpr zInt zICON_IMAGE_BLACK = 2;
inline constexpr zInt zICON_IMAGE_RED = 3;

// The record's image of the index (grey, black, red; any other index the icon itself), made with
// the three others when the record has none; null when its path names no texture. The reference
// stays valid for the whole run.
const zCTResourceRef<zCTexture>* zGetIconImage(const zCMetaIconUserData& record, zInt index);
// Every record's four images let go.
void zReleaseIconImages();
