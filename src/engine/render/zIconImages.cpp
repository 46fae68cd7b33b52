#include "engine/render/zIconImages.h"

#include "common/math/zColor.h"
#include "common/reflection/zMetaItem.h"
#include "engine/render/zRenderModule.h"
#include "engine/render/zTexture.h"

#include <cstring>

namespace {

// The record owns its set, so the references handed out stay put while the record lives.
struct zSIconImageSet final : zIMetaIconTextures {
  zCTResourceRef<zCTexture> m_aoImages[4];

  void Release() override {
    for (zCTResourceRef<zCTexture>& image : m_aoImages) image.Release();
  }
};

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

bool MakeIconImages(zSIconImageSet& set, const zCString& path) {
  zCTResourceRef<zCTexture>& icon = set.m_aoImages[0];
  if (!icon.FromText(path)) return false;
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

const zCTResourceRef<zCTexture>* zGetIconImage(const zCMetaIconUserData& record, zInt index) {
  // The images are the record's cache: making them leaves its path and its place as they were.
  auto& owner = const_cast<zCMetaIconUserData&>(record);
  auto* set = static_cast<zSIconImageSet*>(owner.GetTextures());
  if (!set) {
    set = new zSIconImageSet();
    owner.SetTextures(set);
  }
  // A new path let go of the images (zCMetaIconUserData::SetPath): they are made again from it.
  if (!set->m_aoImages[0].IsBound() && !MakeIconImages(*set, record.GetPath())) return nullptr;
  const zInt k = index >= zICON_IMAGE_GREY && index <= zICON_IMAGE_RED ? index : 0;
  return &set->m_aoImages[k];
}

void zReleaseIconImages() { zReleaseMetaIconTextures(); }
