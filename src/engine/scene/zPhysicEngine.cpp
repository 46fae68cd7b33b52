#include "engine/scene/zPhysicEngine.h"

#include "common/reflection/zMetaClass.h"

// ---------------------------------------------------------------------------------------------------
// zIPhysicalObject

void zIPhysicalObject::CopyFrom(const zIPhysicalObject& other) {
  m_oSurface = other.m_oSurface;
  m_pGroup = other.m_pGroup;
  m_bEnabled = other.m_bEnabled;
  m_cImColor = other.m_cImColor;
  m_uFlags = other.m_uFlags;
}

void zIPhysicalObject::OnContact(const zSPhysicContact&) { m_bHasContact = true; }

void zIPhysicalObject::SetEnabled(bool enabled) {
  if (enabled != m_bEnabled && m_pProxy) {
    if (enabled) {
      m_pProxy->Enable();
    } else {
      m_pProxy->Disable();
    }
  }
  m_bEnabled = enabled;
}

// ---------------------------------------------------------------------------------------------------
// zIDynamicObject

void zIDynamicObject::SetEnabled(bool enabled) {
  zIPhysicalObject::SetEnabled(enabled);
  if (enabled) Unfreeze();
}

// ---------------------------------------------------------------------------------------------------
// zCDynamicSphere

void zCDynamicSphere::UpdateProxy() {
  if (m_pProxy) m_pProxy->SetSphere(m_v3Position, m_fRadius);
}

void zCDynamicSphere::OnContact(const zSPhysicContact& contact) {
  zIPhysicalObject::OnContact(contact);
  m_bIsFlying = false;
  PushOut(contact, 1.0f);
}

void zCDynamicSphere::SetPosition(const zCVec3& position) {
  m_v3Position = position;
  UpdateProxy();
}

void zCDynamicSphere::PushOut(const zSPhysicContact& contact, zFloat factor) {
  const zFloat distance = zCVec3::Distance(GetPosition(), contact.m_v3Point);
  if (m_fRadius > distance) SetPosition(GetPosition() + contact.m_v3Normal * ((m_fRadius - distance) * factor));
}

// ---------------------------------------------------------------------------------------------------
// zCPhysicEngine

void zCPhysicEngine::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Physic Engine"_zl); }

void zCPhysicEngine::AddDynamicObject(zIDynamicObject* object) {
  object->m_pEngine = this;
  if (m_pPartition) {
    zIPhysicProxy* proxy = m_pPartition->CreateProxy(object->m_eType, 0);
    proxy->m_pOwner = object;
    object->m_pProxy = proxy;
    object->UpdateProxy();
    if (object->m_bEnabled) proxy->Enable();
  }
  object->m_fFreezeTimeLeft = object->m_fFreezeTimeLimit;
  m_vpDynamicObjects.Append(object);
}

void zCPhysicEngine::RemoveDynamicObject(zIDynamicObject* object) {
  zUInt index = 0;
  if (m_vpDynamicObjects.Find(object, &index)) m_vpDynamicObjects.RemoveAt(index);
  if (m_pPartition && object->m_pProxy) {
    m_pPartition->DestroyProxy(object->m_pProxy);
    object->m_pProxy = nullptr;
  }
  object->m_pEngine = nullptr;
}

void zCPhysicEngine::ReportContact(const zSTimePair& time, const zCVec3& normal, zIPhysicalObject* other,
                                   const zCVec3& point, zIPhysicalObject* body, zFloat value) {
  const zSPhysicContact toBody{normal, normal * -value, point, time, body, other};
  body->OnContact(toBody);
  const zSPhysicContact toOther{-normal, normal * value, point, time, other, body};
  other->OnContact(toOther);
}
