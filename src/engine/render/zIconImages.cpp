#include "engine/render/zIconImages.h"

#include "common/math/zColor.h"
#include "common/reflection/zMetaItem.h"
#include "engine/render/zRenderModule.h"
#include "engine/render/zTexture.h"

#include <cstring>

#include <map>
#include <memory>

namespace {

struct zSIconImageSet {
  zCString m_sPath;
  zCTResourceRef<zCTexture> m_aoImages[4];

  void Release() {
    for (zCTResourceRef<zCTexture>& image : m_aoImages) image.Release();
  }
};

// Keyed by the icon record; the sets never move, so the references handed out stay put. Never
// destroyed: at exit the texture manager may already be gone.
std::map<const zCMetaAttribute*, std::unique_ptr<zSIconImageSet>>& IconImageSets() {
  static auto* s_pSets = new std::map<const zCMetaAttribute*, std::unique_ptr<zSIconImageSet>>();
  return *s_pSets;
}

const zCString& IconPathOf(const zCMetaAttribute& record) {
  const zCMetaIconUserDataApi* api = zGetIconUserDataApi();
  return api ? api->GetPath(record) : record.m_sText;
}

// A new texture of the icon's size with its pixels, changed by the edit, on the device. It keeps its
// pixel copy: the copy goes to the device before the edit, which then works on it.
template <class F>
void MakeIconCopy(zCTResourceRef<zCTexture>& image, const zCTexture& icon, F edit) {
  zCResourceHandle& handle = image.GetHandle();
  zCreateTexture(handle, zCUInt2(icon.GetWidth(), icon.GetHeight()), zTEXTURE_UI_FLAGS | zTEXTURE_KEEP_PIXELS);
  zCTexture* copy = zTextureOf(handle);
  copy->CopyFrom(icon);
  copy->Lock();
  edit(*copy);
  copy->Unlock();
  copy->EnsureDeviceObject();
}

bool MakeIconImages(zSIconImageSet& set) {
  zCTResourceRef<zCTexture>& icon = set.m_aoImages[0];
  if (!icon.FromText(set.m_sPath)) return false;
  // The copies read the icon's pixels, so the icon keeps them.
  zGetTexture(icon.GetHandle(), icon, zTEXTURE_UI_FLAGS | zTEXTURE_KEEP_PIXELS);
  zCTexture* source = icon.Peek();
  if (!source || !source->HasSize()) {
    icon.FailUnresolved();
    icon.Release();
    return false;
  }
  // A missing icon is the manager's shared placeholder, which keeps no pixels: the copies take them
  // back from its device texture.
  zCResourceHandle readBack;
  if (!source->m_pLockedData) {
    zCTArray<zUInt8> pixels;
    zIRenderModule* module = zGetRenderModule();
    if (module && module->ReadTexture(source, pixels)) {
      zCreateTexture(readBack, zCUInt2(source->GetWidth(), source->GetHeight()), zTEXTURE_KEEP_PIXELS);
      zCTexture* copy = zTextureOf(readBack);
      copy->Lock();
      if (zUInt8* to = copy->LockPixels()) std::memcpy(to, pixels.begin(), pixels.GetCount());
      copy->Unlock();
      source = copy;
    }
  }
  MakeIconCopy(set.m_aoImages[zICON_IMAGE_GREY], *source, [](zCTexture& t) { t.ConvertToGrey(); });
  MakeIconCopy(set.m_aoImages[zICON_IMAGE_BLACK], *source, [](zCTexture& t) { t.FillColor(zCColor(0, 0, 0, 1)); });
  MakeIconCopy(set.m_aoImages[zICON_IMAGE_RED], *source, [](zCTexture& t) { t.FillColor(zCColor(1, 0, 0, 1)); });
  return true;
}

}  // namespace

const zCTResourceRef<zCTexture>* zGetIconImage(const zCMetaAttribute& record, zInt index) {
  std::unique_ptr<zSIconImageSet>& slot = IconImageSets()[&record];
  if (!slot) slot = std::make_unique<zSIconImageSet>();
  zSIconImageSet& set = *slot;
  const zCString& path = IconPathOf(record);
  // A new path, or a record that took the place of a destroyed one, starts over.
  if (!(set.m_sPath == path)) {
    set.Release();
    set.m_sPath = path;
  }
  if (!set.m_aoImages[0].IsBound() && !MakeIconImages(set)) return nullptr;
  const zInt k = index >= zICON_IMAGE_GREY && index <= zICON_IMAGE_RED ? index : 0;
  return &set.m_aoImages[k];
}

void zReleaseIconImages() {
  for (auto& entry : IconImageSets()) entry.second->Release();
}
