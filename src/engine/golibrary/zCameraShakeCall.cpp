/*
 * Runs one noise modifier on the scene's camera context between Start and Stop. Start looks the
 * context up, Execute loads the modifier's time and lists it, and Stop withdraws it. They share
 * m_pContext: while it is null, Execute and Stop return at once, so a second Stop does nothing.
 */
#include "engine/golibrary/zCameraShakeCall.h"

#include "common/core/zPhysicalUnit.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/golibrary/zCameraSceneContext.h"

// The noise's intensity is the modifier's weight; files know it by the older name.
Z_MEMBER_LIST(zCCameraShakeCall,
  zShownAs(nullptr, nullptr, &zUnitSecond, Z_FIELD(m_fLifeTime, 0, nullptr)),
  zNamed("m_oNoise.m_fIntensity", Z_RECORD_FIELD(m_oNoise, m_fWeight, 0, nullptr)),
  Z_RECORD_FIELD(m_oNoise, m_v3MoveAmount, 0, nullptr),
  Z_RECORD_FIELD(m_oNoise, m_v3MoveFrequency, 0, nullptr),
  Z_RECORD_FIELD(m_oNoise, m_v3RollAmount, 0, nullptr),
  Z_RECORD_FIELD(m_oNoise, m_v3RollFrequency, 0, nullptr))
// A damaged level names the call.
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCCameraShakeCall, "a camera shake's data is damaged or cut short")

void zCCameraShakeCall::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Camera shake"_zl);
  meta->SetIcon("@ui\\camera-go.png"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

void zCCameraShakeCall::Execute() {
  if (!m_pContext) return;
  // The life runs down in the modifier, so each run loads it again and m_fLifeTime keeps the
  // designed value.
  m_oNoise.m_fRemainingTime = m_fLifeTime;
  m_pContext->AddModifier(&m_oNoise);
}

void zCCameraShakeCall::Start() {
  zCGameCallSignal* signal = GetSignal();
  m_pContext = signal ? zFindCameraSceneContext(signal->GetScene()) : nullptr;
}

void zCCameraShakeCall::Stop() {
  if (!m_pContext) return;
  m_pContext->RemoveModifier(&m_oNoise);
  m_pContext = nullptr;
}
