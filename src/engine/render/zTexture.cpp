#include "engine/render/zTexture.h"

#include "common/core/zHeap.h"
#include "common/reflection/zMetaTypedMembers.h"

void zCTexture::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Texture"_zl);
  meta->SetIcon("@ui\\texture-16.png"_zl);
  meta->SetVersion(1, 6);
  zRegisterResourceFilePattern("*.jpg;*.png;*.psd;*.dxt;*.bmp;*.ico;*.tga;*.tif"_zl, meta);
  Z_META_READ_ONLY_PROPERTY(meta, zCTexture, GetWidth, 0x15d512a)->SetLabel("Width"_zl);
  Z_META_READ_ONLY_PROPERTY(meta, zCTexture, GetHeight, 0x15d5134)->SetLabel("Height"_zl);
}

zCTexture::~zCTexture() {
  if (m_bOwnsLockedData && m_pLockedData) zFree(m_pLockedData);
}
