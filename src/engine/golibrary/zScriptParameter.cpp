#include "engine/golibrary/zScriptParameter.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaItem.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameObject.h"

// The kinds name the holder's damaged parameter once, whether their own value or the shared part
// failed.
constexpr zSz kDamagedParameter = "a script parameter's data is damaged or cut short";

// The name is saved but only shown through the property, which changes nothing.
Z_MEMBER_LIST(zIScriptParameter,
  Z_SAVED(m_sName),
  Z_FIELD(m_bOverride, 0x40ce964, "Set"),
  Z_PROPERTY(GetName, SetName, 0x40c0aed, "Name"))
Z_SERIALIZE_MEMBER_LIST(zIScriptParameter)

void zIScriptParameter::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Script parameter"_zl);
  meta->SetIcon("@ui\\16-script.png"_zl);
  zDeclareMemberList(meta, GetMemberList());
  if (zCMetaField* field = meta->FindFieldById(0x40ce964, false))
    field->SetAttribute(zMETA_ATTR_HELP, zCStringView::FromSz("Override value"));
}

// The value fields' label is one blank: the editor shows the value beside the name, uncaptioned.
Z_MEMBER_LIST(zCScriptParameterInt, Z_FIELD(m_iValue, 0x40c0b80, " "))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCScriptParameterInt, kDamagedParameter)
void zCScriptParameterInt::StaticConstructor(zCMetaClass* meta) { zDeclareMemberList(meta, GetMemberList()); }

Z_MEMBER_LIST(zCScriptParameterFloat, Z_FIELD(m_fValue, 0x40c0ba2, " "))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCScriptParameterFloat, kDamagedParameter)
void zCScriptParameterFloat::StaticConstructor(zCMetaClass* meta) { zDeclareMemberList(meta, GetMemberList()); }

Z_MEMBER_LIST(zCScriptParameterString, Z_FIELD(m_sValue, 0x40c0baf, " "))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCScriptParameterString, kDamagedParameter)
void zCScriptParameterString::StaticConstructor(zCMetaClass* meta) { zDeclareMemberList(meta, GetMemberList()); }

// The link, then the pointer's own fields at the parameter's level (they go one deeper by
// themselves).
Z_MEMBER_LIST(zCScriptParameterGoPtr, Z_SAVED(m_pGo), Z_SAVED_IN_PLACE(m_oGoPtr))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCScriptParameterGoPtr, kDamagedParameter)

zCScriptParameterGoPtr::zCScriptParameterGoPtr() = default;

zCScriptParameterGoPtr::zCScriptParameterGoPtr(const zCScriptParameterGoPtr& other)
    : zIScriptParameter(other), m_pGo(other.m_pGo) {
  // The target name keeps the copy's meaning: the same object, seen from the same m_pGo.
  m_oGoPtr.AssignFrom(other.m_oGoPtr);
}

zIUniqueNameAccess* zCScriptParameterGoPtr::zCGoScopeAccess::Target() const { return m_rOwner.m_pGo; }

const zCGoArray& zCScriptParameterGoPtr::zCGoScopeAccess::GetScopeObjects(const zCString& scope) {
  zIUniqueNameAccess* target = Target();
  return target ? target->GetScopeObjects(scope) : zEmptyGoArray();
}

zCGameObject* zCScriptParameterGoPtr::zCGoScopeAccess::FindObject(const zCString& name, const zCString& scope) {
  zIUniqueNameAccess* target = Target();
  return target ? target->FindObject(name, scope) : nullptr;
}

void zCScriptParameterGoPtr::zCGoScopeAccess::EnumerateScopes(zIScopeVisitor& visitor) {
  if (zIUniqueNameAccess* target = Target()) target->EnumerateScopes(visitor);
}
