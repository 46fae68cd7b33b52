#include "engine/components/zCinematicGo.h"

#include "common/reflection/zClassCategory.h"
#include "common/reflection/zReflectMembers.h"

#include <cfloat>

Z_MEMBER_LIST(zCCinematicGo,
  Z_SAVED(m_oCinematicCpt))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCCinematicGo, "a cinematic object's data is damaged or cut short")

void zCCinematicGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Cinematic"_zl);
  meta->SetIcon("@ui\\cine-go.png"_zl);
  meta->SetFlags(zMETA_CALLABLE, 0);  // the class offers script methods
  zSetClassCategory(meta, zGetLevelBuildingCategory());
  zDeclareMemberList(meta, GetMemberList());
  Z_META_METHOD(meta, zCCinematicGo, Sc_PlayCinematic, 0x2522a95)->SetIcon("@ui\\16-arrow-right.png"_zl);
  Z_META_METHOD(meta, zCCinematicGo, Sc_PlayCinematicLoop, 0x6e66ea4)->SetIcon("@ui\\16-arrow-right.png"_zl);
  // The stop icon is named without the leading "@", as the class has always named it.
  Z_META_METHOD(meta, zCCinematicGo, Sc_StopCinematic, 0x2522a96)->SetIcon("ui\\16-square-red.png"_zl);
  Z_META_METHOD(meta, zCCinematicGo, Sc_IsPlayingCinematic, 0x7041d43);
  Z_META_METHOD(meta, zCCinematicGo, Sc_HasEverPlayed, 0x7041d44);
}

zCCinematicGo::zCCinematicGo() { AddComponent(zEmptyViewA, &m_oCinematicCpt); }

void zCCinematicGo::Validate(zInt32 mode, zCValidationReport* report) {
  zCGameObject::Validate(mode, report);
  m_oCinematicCpt.Validate(mode, report);
}

void zCCinematicGo::GetBounds(zSBounds& bounds) const {
  bounds.m_m4Transform = zCMatrix4::Identity;
  bounds.m_oBox = zCBox3(FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX);
}

zCMetaClass* zCCinematicGo::GetStateMetaClass() const { return zCCinematicGoState::GetStaticMetaClass(); }

void zCCinematicGo::SaveState(zISerializable* state) {
  if (auto* saved = dynamic_cast<zCCinematicGoState*>(state)) saved->m_oState = m_oCinematicCpt.GetPlayState();
}

void zCCinematicGo::ApplyState(zISerializable* state) {
  if (auto* saved = dynamic_cast<zCCinematicGoState*>(state)) m_oCinematicCpt.ApplyPlayState(saved->m_oState);
}
