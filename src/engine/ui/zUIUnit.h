#pragma once
// The UI toolkit's static unit and the shared objects it builds: the "ui" pictures, the
// translucent black of the widgets' shading and the open-close state map. The shared layouts need
// no unit: they are constant-initialised (zUILayout.h).

#include "common/core/zNodeList.h"
#include "common/core/zString.h"
#include "common/files/zResource.h"
#include "common/math/zColor.h"
#include "engine/app/zStaticUnits.h"
#include "engine/render/zTexture.h"

// The shared pictures of the resource folder "ui".
enum class zEUIPicture : zUInt32 {
  BorderResizeX,   // the grips of the splitter and sizeable windows
  OpenCloseOpen,   // an open-close window while closed
  OpenCloseClose,  // an open-close window while open
  ArrowRight,      // collapsed
  ArrowDown,       // expanded
  Grid64,          // the graph panel's background grid
  NodeSplitBg,     // the graph panel's node frame
  NodePlugBg,      // the graph panel's plug marker
  Count
};

// The static reference of a shared picture (registered with the resource system when the unit is
// built; the engine releases every static reference when the resources unload).
zCTStaticResourceRef<zCTexture>& zGetUIPictureRef(zEUIPicture ePicture);
// The picture's texture, bound on first use; null when it does not resolve, which is reported once
// and leaves the caller to skip its drawing.
zCTexture* zGetUIPicture(zEUIPicture ePicture);

// Black at a quarter opacity.
const zCColor& zUITranslucentBlack();

// Whether the open-close window of a name is open, kept from its first use until shut-down.
zCTMap<zCString, bool>& zOpenCloseStates();
// The map under the name the widgets' callers use: the flag of a key, or null; Set stores the flag,
// adding the key (copied, so that the map never points into a caller's text) when it is new.
struct zUIOpenCloseStates {
  static bool* Find(const zCStringView& key) { return zOpenCloseStates().Find(key); }
  static void Set(const zCStringView& key, bool bOpen);
};
// The body of the "_zCleanOpenCloseMap" record: empties the map at shut-down (false), nothing at
// start-up.
void zCleanOpenCloseMap(bool bStart);

void zConstructUIUnit();
inline constexpr zSStaticUnit zUIUnit{"UI toolkit", zConstructUIUnit};
