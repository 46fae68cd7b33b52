#include "engine/components/zDecalGo.h"

#include "common/reflection/zClassCategory.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaItem.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectMembers.h"

namespace {

void ReportDamagedState(zISerializer& loader, zCDecalGoState&) {
  zReportDamagedInput(loader, "a texture decal's saved state is damaged or cut short");
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// State

Z_MEMBER_LIST(zCDecalGoState, Z_FIELD(m_bVisible, 0x77188b9, nullptr))
Z_SERIALIZE_MEMBER_LIST_WHOLE_ELSE(zCDecalGoState, ReportDamagedState)

void zCDecalGoState::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Texture decal state"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

// ---------------------------------------------------------------------------------------------------
// Decal

void zCDecalGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Texture decal"_zl);
  meta->SetIcon("@ui\\decal-16.png"_zl);
  zSetClassCategory(meta, zGetRenderCategory());
  meta->SetVersion(1, 9);
  meta->SetFlags(zMETA_CALLABLE, 0);  // the class offers script methods
  Z_META_METHOD(meta, zCDecalGo, Sc_SetDecalVisible, 0x78410e5, "Visible");
  Z_META_METHOD(meta, zCDecalGo, Sc_ToggleDecalVisibility, 0x78410e6);
  Z_META_METHOD(meta, zCDecalGo, Sc_ShowDecal, 0x78410e7);
  Z_META_METHOD(meta, zCDecalGo, Sc_HideDecal, 0x78410e8);
  Z_META_METHOD(meta, zCDecalGo, Sc_IsDecalVisible, 0x78410e9);
  meta->AddAdapter(new zCDecalGoSnap3dAdapter(), zCDecalGoSnap3dAdapter::GetStaticClassInfo(), nullptr, 0);
}

zCDecalGo::zCDecalGo() { m_qRotation.SetFromEuler(zCVec3(1.5707964f, 0.0f, 0.0f)); }

zCMetaClass* zCDecalGo::GetStateMetaClass() const { return zCDecalGoState::GetStaticMetaClass(); }

void zCDecalGo::SaveState(zISerializable* state) {
  if (auto* saved = dynamic_cast<zCDecalGoState*>(state)) saved->m_bVisible = IsVisible();
}

void zCDecalGo::ApplyState(zISerializable* state) {
  if (auto* saved = dynamic_cast<zCDecalGoState*>(state)) SetVisible(saved->m_bVisible);
}

// ---------------------------------------------------------------------------------------------------
// Snap adapter

zBool zCDecalGoSnap3dAdapter::GetSnapPoint(const zCMetaElementRef& e, zCVec3& out) {
  out = zElementValueAs<zCDecalGo>(e).GetPosition();
  return true;
}
