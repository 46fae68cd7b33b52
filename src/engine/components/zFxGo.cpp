#include "engine/components/zFxGo.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaItem.h"

void zCFxGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("FX"_zl);
  meta->SetIcon("@ui\\fx-16.png"_zl);
  meta->SetFlags(zMETA_CALLABLE, 0);
}

zCFxGo::zCFxGo() { m_oSignals.Set({&m_oSignal}); }

void zCFxGo::PlayAt(const zCVec3& position, const zCQuaternion&) {
  SetVisible(true);
  m_bPlaying = true;
  zSGameCallContext context = zSGameCallContext::FromGameObject(this);
  context.m_vSenderPos = position;
  m_oSignal.Fire(context);
}
