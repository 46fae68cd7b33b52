#include "engine/components/zBasicMusicGo.h"

#include "common/reflection/zClassCategory.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectMembers.h"

// Files of version 1.0 end after the start flag: their objects stay at the origin.
Z_MEMBER_LIST(zCBasicMusicGo,
  Z_SAVED(m_oMusicCpt),
  Z_FIELD(m_bPlayOnStart, 0x299a2cf, "Play on start"),
  zSince(1, Z_SAVED(m_v3Translation)),
  zSince(1, Z_SAVED(m_qRotation)))

void zCBasicMusicGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Basic music"_zl);
  meta->SetIcon("@ui\\music-orange.png"_zl);
  meta->SetVersion(1, 1);
  meta->SetFlags(zMETA_CALLABLE, 0);  // the class offers script methods
  zSetClassCategory(meta, zGetAudioCategory());
  Z_META_METHOD(meta, zCBasicMusicGo, Sc_Play, 0x3d8401a)->SetIcon("@ui\\16-arrow-right.png"_zl);
  // The stop icon is named without the leading "@", as the class has always named it.
  Z_META_METHOD(meta, zCBasicMusicGo, Sc_Stop, 0x3d84091)->SetIcon("ui\\16-square-red.png"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

zCBasicMusicGo::zCBasicMusicGo() { AddComponent(zEmptyViewA, &m_oMusicCpt); }

Z_SERIALIZE_MEMBER_LIST_REPORTED(zCBasicMusicGo, "a basic music object's data is damaged or cut short")

void zCBasicMusicGo::Start() {
  zCGameObject::Start();
  if (m_bPlayOnStart) m_oMusicCpt.Play();
}

void zCBasicMusicGo::Sc_Play() { m_oMusicCpt.Play(); }

void zCBasicMusicGo::Sc_Stop() { m_oMusicCpt.Stop(); }
