#include "engine/components/zEffectCineBlocs.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/components/zLightGo.h"
#include "engine/game/zGameScene.h"

// ---------------------------------------------------------------------------------------------------
// Light override

Z_MEMBER_LIST(zCLightOverrideCineBloc)
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCLightOverrideCineBloc, kDamagedBloc)

void zCLightOverrideCineBloc::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Override light settings"_zl);
  meta->SetIcon("@ui\\icon_spot.png"_zl);
  meta->SetVersion(1, 0);
}

void zCLightOverrideCineBloc::Begin(const zSTimePair& time) {
  zIDurationCineBloc::Begin(time);
  zCGameScene* scene = GetContextScene();
  if (!scene) return;
  const zCMetaClass* lightClass = zCBaseLightGo::GetStaticMetaClass();
  for (zCGameObject* object : scene->GetObjects()) {
    if (!object || !object->GetMetaClass()->IsKindOf(lightClass) || !object->IsVisible()) continue;
    m_vpSwitchedOff.Append(static_cast<zCBaseLightGo*>(object));
    object->SetVisible(false);
  }
}

void zCLightOverrideCineBloc::End(const zSTimePair& time) {
  for (zCBaseLightGo* light : m_vpSwitchedOff) light->SetVisible(true);
  m_vpSwitchedOff.Clear();
  zIDurationCineBloc::End(time);
}
