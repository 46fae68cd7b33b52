#include "engine/components/zBoneAttachGo.h"

#include "common/math/zDrawParams.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectMembers.h"

// Files of version 1.0 end after the start flag: their objects leave the visibility alone.
Z_MEMBER_LIST(zCBoneAttachGo,
  Z_FIELD(m_oBoneAttach, 0x7283fc2, nullptr),
  Z_FIELD(m_bAttachedOnStart, 0x7283ff7, nullptr),
  zSince(1, Z_FIELD(m_bSyncVisibility, 0x79d36ab, nullptr)))

void zCBoneAttachGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Bone attach"_zl);
  meta->SetIcon("@ui\\bone-follow-16.png"_zl);
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
  if (zCMetaField* field = meta->FindFieldById(0x79d36ab, false))
    field->SetAttribute(zMETA_ATTR_HELP, zCStringView::FromSz("Apply bone owner GO visibility to attached GO"));

  Z_META_METHOD(meta, zCBoneAttachGo, Sc_IsAttached, 0x7283fc3);
  Z_META_METHOD(meta, zCBoneAttachGo, Sc_ToggleAttachement, 0x7283fc4);
  Z_META_METHOD(meta, zCBoneAttachGo, Sc_SetAttached, 0x7283fc5, "Attached");
  Z_META_METHOD(meta, zCBoneAttachGo, Sc_Attach, 0x7283fc6);
  Z_META_METHOD(meta, zCBoneAttachGo, Sc_Detach, 0x7283fc7);
}

Z_SERIALIZE_MEMBER_LIST_REPORTED(zCBoneAttachGo, "a bone attach object's data is damaged or cut short")

void zCBoneAttachGo::Attach() {
  if (!m_oBoneAttach.IsBoneFound()) return;
  zCBoneAttachGoList::Join(this);
  m_bAttached = true;
}

void zCBoneAttachGo::Detach() {
  m_bAttached = false;
  zCBoneAttachGoList::Leave(this);
}

void zCBoneAttachGo::Sc_ToggleAttachement() {
  if (m_bAttached)
    Detach();
  else
    Attach();
}

void zCBoneAttachGo::Sc_SetAttached(zBool attached) {
  if (attached == m_bAttached) return;
  if (attached)
    Attach();
  else
    Detach();
}

void zCBoneAttachGo::Sc_Attach() {
  if (!m_bAttached) Attach();
}

void zCBoneAttachGo::Sc_Detach() {
  if (m_bAttached) Detach();
}

void zCBoneAttachGo::Register() {
  zIImmaterialGo::Register();
  m_oBoneAttach.BindPointers();
}

void zCBoneAttachGo::PostRegister() {
  zIImmaterialGo::PostRegister();
  m_oBoneAttach.RefreshAll();
}

void zCBoneAttachGo::Unregister() {
  // Unregistered without a stop: the list must not keep an object whose pointers are gone.
  if (m_bAttached) Detach();
  m_oBoneAttach.Unbind();
  zIImmaterialGo::Unregister();
}

void zCBoneAttachGo::Start() {
  zIImmaterialGo::Start();
  if (m_bAttachedOnStart) Attach();
}

void zCBoneAttachGo::Stop() {
  if (m_bAttached) Detach();
  zIImmaterialGo::Stop();
}

void zCBoneAttachGo::Step(const zSTimePair*) {
  m_oBoneAttach.Apply();
  if (!m_bSyncVisibility) return;
  zCGameObject* owner = m_oBoneAttach.m_pTarget.GetBoundTarget();
  zCGameObject* attached = m_oBoneAttach.m_pAttached.GetBoundTarget();
  if (owner && attached) attached->SetVisible(owner->IsVisible());
}

void zCBoneAttachGo::DrawDebug(zIDebugDrawer& drawer) { m_oBoneAttach.DrawDebug(drawer, zCColor(1.0f, 1.0f, 1.0f, 1.0f)); }

void zCBoneAttachGo::DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) {
  m_oBoneAttach.DrawDebug(drawer, params.m_cColor);
}
