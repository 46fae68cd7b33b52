/*
 * Keeps the toolkit's shared objects as function-local statics behind accessors, so each is built
 * on the first call to its accessor. zConstructUIUnit calls these accessors to fix that moment,
 * then hooks the open-close map's clean-up into the init/term table. Building the pictures binds
 * no texture; zGetUIPicture does that when a picture is first asked for.
 */
#include "engine/ui/zUIUnit.h"

#include "engine/app/zInitTermTable.h"
#include "engine/ui/zUIManager.h"

namespace {

// The rows must stay in the order of zEUIPicture, because the enum value is the index: ArrowDown
// is 4 and picks "16-arrow-down.png".
struct zSUIPictures {
  zCTStaticResourceRef<zCTexture> m_aoRefs[zUInt32(zEUIPicture::Count)] = {
      {"ui"_zl, "border_resize_x.png"_zl, zSTATIC_RESOURCE_GROUP_UI},
      {"ui"_zl, "open-close-open.png"_zl, zSTATIC_RESOURCE_GROUP_UI},
      {"ui"_zl, "open-close-close.png"_zl, zSTATIC_RESOURCE_GROUP_UI},
      {"ui"_zl, "16-arrow-right.png"_zl, zSTATIC_RESOURCE_GROUP_UI},
      {"ui"_zl, "16-arrow-down.png"_zl, zSTATIC_RESOURCE_GROUP_UI},
      {"ui"_zl, "Grid64.png"_zl, zSTATIC_RESOURCE_GROUP_UI},
      {"ui"_zl, "node-split-bg.png"_zl, zSTATIC_RESOURCE_GROUP_UI},
      {"ui"_zl, "node-plug-bg.png"_zl, zSTATIC_RESOURCE_GROUP_UI},
  };
};

zSUIPictures& Pictures() {
  static zSUIPictures s_oPictures;
  return s_oPictures;
}

}  // namespace

zCTStaticResourceRef<zCTexture>& zGetUIPictureRef(zEUIPicture ePicture) { return Pictures().m_aoRefs[zUInt32(ePicture)]; }

zCTexture* zGetUIPicture(zEUIPicture ePicture) {
  zCTStaticResourceRef<zCTexture>& ref = zGetUIPictureRef(ePicture);
  if (!ref.IsBound()) {
    // The class is stored on first use, not at construction: naming it earlier would build the
    // texture class ahead of the registry's announced order.
    if (!ref.m_oRef.m_pResourceClass) ref.BindClass();
    // The texture manager answers a missing file with its placeholder; the picture is missing all
    // the same.
    if (ref.m_oRef.FindStream()) ref.Bind(zRESOURCE_DEFAULT_FLAGS);
    // Reached both when no stream was found and when Bind left the reference unbound, so either
    // case ends in null.
    if (!ref.IsBound()) {
      ref.m_oRef.FailUnresolved();
      return nullptr;
    }
  }
  return static_cast<zCTexture*>(ref.m_hResource.Peek());
}

const zCColor& zUITranslucentBlack() {
  static const zCColor s_cColor(0.0f, 0.0f, 0.0f, 0.25f);
  return s_cColor;
}

zCTMap<zCString, bool>& zOpenCloseStates() {
  static zCTMap<zCString, bool> s_oMap;
  return s_oMap;
}

void zUIOpenCloseStates::Set(const zCStringView& key, bool bOpen) {
  // A known key is overwritten in place through the map's own pointer, so no string is copied.
  if (bool* pOpen = Find(key)) {
    *pOpen = bOpen;
    return;
  }
  zCString copy;
  copy.AppendRange(key, 0, key.GetLength());
  zOpenCloseStates().Insert(copy, bOpen);
}

void zCleanOpenCloseMap(bool bStart) {
  if (!bStart) zOpenCloseStates().Clear();
}

// The first three calls drop their results; they are made only to construct the statics.
void zConstructUIUnit() {
  Pictures();
  zUITranslucentBlack();
  zOpenCloseStates();
  zSetInitTermBody(zEInitTerm::_zCleanOpenCloseMap, &zCleanOpenCloseMap);
}
