/*
 * Implements the ownership and value access of members and callables. A field turns an instance
 * and an index into an address; reading lends that address to a holder, while writing first checks
 * the holder's type and then passes both addresses to the virtual assignment. Members own their
 * handlers and keep adapters as attributes, and callables own their parameter records. Parameters
 * have to exist before they can be named, and a member needs its type before adapters are added.
 */
#include "common/reflection/zMetaMember.h"

#include "common/core/zLog.h"
#include "common/reflection/zContainerMetaClass.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zPointerMetaType.h"
#include "common/reflection/zValueHolder.h"

// ---------------------------------------------------------------------------------------------------
// Members

zCMetaMember::zCMetaMember() {
  // The icon is stored as an attribute, so Clear removes it along with the others and does not set
  // it again.
  SetFlags(0, zMETA_CONST | zMETA_NATIVE);
  SetIcon(zMETA_DEFAULT_MEMBER_ICON);
}

zCMetaMember::~zCMetaMember() { DeleteHandlers(); }

void zCMetaMember::Clear() {
  zCMetaAttachable::Clear();
  DeleteHandlers();
}

void zCMetaMember::DeleteHandlers() {
  for (zIMetaMemberHandler* handler : m_aHandlers) delete handler;
  // Emptying the list keeps the destructor from deleting the same handlers again after a Clear.
  m_aHandlers.Clear();
}

bool zCMetaMember::GetValue(void* instance, zCValueHolder& holder, zInt index) const {
  holder.Clear();
  return false;
}

bool zCMetaMember::SetValue(void* instance, const zCValueHolder& holder, zInt index) const { return false; }

// Setting null runs the same release as a replacement.
zCMetaAdapterAttribute::~zCMetaAdapterAttribute() { SetAdapter(nullptr); }

void zCMetaAdapterAttribute::SetAdapter(zCMetaAdapter* adapter) {
  // Setting the adapter already held must not release it, or the attribute would keep a dead
  // pointer. A static adapter is cleared as well, but not deleted.
  if (m_pAdapter && m_pAdapter != adapter) {
    m_pAdapter->Clear();
    if (!m_pAdapter->HasFlags(zMETA_STATIC)) delete m_pAdapter;
  }
  m_pAdapter = adapter;
}

zCMetaAdapter* zCMetaMember::AddAdapter(zCMetaAdapter* adapter) {
  const zCMetaClass* interfaceClass = adapter->GetInterfaceMetaClass();
  // Adapters without an interface class share key 0, so a later one replaces an earlier one.
  const zUInt32 key = interfaceClass ? interfaceClass->GetId() : 0;
  // The aspect is read from the type now; a later SetType does not update it.
  adapter->m_pAspect = m_pType ? m_pType->GetRootAspect() : nullptr;
  // The cast makes sure the attribute under this key really is an adapter record, since other
  // kinds share the same list.
  if (auto* kept = dynamic_cast<zCMetaAdapterAttribute*>(FindOwnAttribute(key))) {
    kept->SetAdapter(adapter);
  } else {
    AddAttribute(new zCMetaAdapterAttribute(key, adapter));
  }
  return adapter;
}

zCMetaAdapter* zCMetaMember::FindAdapter(zUInt32 interfaceClassId) const {
  auto* kept = dynamic_cast<zCMetaAdapterAttribute*>(FindOwnAttribute(interfaceClassId));
  return kept ? kept->m_pAdapter : nullptr;
}

// ---------------------------------------------------------------------------------------------------
// Fields

void* zCMetaField::GetAddress(void* instance, zInt index) const {
  if (!instance || !m_pType) return nullptr;
  zUInt8* at = static_cast<zUInt8*>(instance) + m_uOffset;
  // Answered before the count is asked, because a single value reports -1 elements and would fail
  // the range test below.
  if (index == -1 || index == 0) return at;
  // A single value has only itself; an array only its own elements: an index from an editor or a
  // file never addresses memory past the field.
  const zInt count = GetElementCount(instance);
  if (index < 0 || index >= count) return nullptr;
  // For offset 16, four elements of 12 bytes and index 2 this gives 16 + 24 = 40; index 4 was
  // refused above.
  return at + zSize(index) * m_pType->GetSizeAlign().m_uSize;
}

bool zCMetaField::GetValue(void* instance, zCValueHolder& holder, zInt index) const {
  holder.Clear();
  void* address = GetAddress(instance, index);
  if (!address) return false;
  // The holder points into the instance, so it must not be used after the instance is gone.
  holder.Borrow(m_pType, address);
  return true;
}

bool zCMetaField::SetValue(void* instance, const zCValueHolder& holder, zInt index) const {
  void* address = GetAddress(instance, index);
  if (!address) return false;
  // The holder's value is copied over a value of the field's type: anything else would write a
  // value of another size and layout into the instance.
  if (!zHolderHoldsValueOf(holder, m_pType)) return false;
  const void* value = zHolderValueAddress(holder);
  if (!value) return false;
  // Happens when a holder borrowed from this same field is written back. The base assignment
  // destroys the old value before copying, so it would otherwise copy from a destroyed object.
  if (value == address) return true;
  return AssignValue(address, value);
}

bool zCMetaField::AssignValue(void* address, const void* value) const { return zReplaceValue(*m_pType, address, value); }

bool zCMetaField::RefuseAssignment() const {
  // A name without text would hand a null pointer to "%s"; the empty text takes its place.
  const auto text = [](const zCString& name) { return name.GetText() ? name.GetText() : ""; };
  zLogF(zSLogLevel::Error, "SetValue refused for the field \"%s\" of \"%s\": a value of \"%s\" cannot be assigned",
        text(GetName()), m_pOwner ? text(m_pOwner->GetName()) : "", m_pType ? text(m_pType->GetName()) : "");
  // The constant result lets an override of AssignValue return this call directly.
  return false;
}

// ---------------------------------------------------------------------------------------------------
// Parameters and callables

zCMetaParameter::zCMetaParameter() {
  SetFlags(zMETA_TYPE | zMETA_CALLABLE, 0);
  // Every record made takes an id, the "return" record inside each callable included: a method
  // with two parameters uses three. Creating more or fewer of them therefore shifts the ids taken
  // afterwards.
  m_uId = zUInt32(zTakeMetaMemberId());
}

zCMetaCallable::zCMetaCallable() {
  SetFlags(zMETA_CALLABLE, 0);
  // The return record is a member and not part of the parameter list, so Clear and
  // SetParameterCount leave it alone.
  m_oReturn.SetName("return"_zl);
}

zCMetaCallable::~zCMetaCallable() { DeleteParameters(); }

void zCMetaCallable::Clear() {
  zCMetaAttachable::Clear();
  DeleteParameters();
  m_sStrippedName.Clear();
}

void zCMetaCallable::DeleteParameters() {
  for (zCMetaParameter* parameter : m_aParameters) delete parameter;
  m_aParameters.Clear();
}

const zCString& zCMetaCallable::SetName(const zCStringView& name) {
  // The stripped name is derived only here, so a rename has to go through SetName to keep the two
  // in step.
  m_sStrippedName = zStripMemberPrefix(name);
  return zCMetaAttachable::SetName(name);
}

void zCMetaCallable::SetParameterCount(zUInt count) {
  // Trimming from the end leaves the first records with their names and types.
  while (m_aParameters.GetCount() > count) {
    delete m_aParameters.GetLast();
    m_aParameters.RemoveLast();
  }
  while (m_aParameters.GetCount() < count) m_aParameters.Append(new zCMetaParameter());
}

void zCMetaCallable::SetNames(zUInt32 id, const zCStringView& name, const zCharA* p0, const zCharA* p1, const zCharA* p2,
                              const zCharA* p3) {
  SetId(id);
  SetName(name);
  const zCharA* names[] = {p0, p1, p2, p3};
  // Names only records that already exist, at most four, so SetParameterCount has to come first;
  // names beyond the count are dropped.
  for (zUInt i = 0; i < 4 && i < m_aParameters.GetCount(); ++i) {
    if (names[i] && names[i][0]) m_aParameters[i]->SetName(zCStringView::FromSz(names[i]));
  }
}

const zCTArray<zCValueHolder>& zEmptyArguments() {
  // Never destroyed: calls may run from static objects' destructors.
  static const zCTArray<zCValueHolder>* s_pEmpty = new zCTArray<zCValueHolder>();
  return *s_pEmpty;
}

bool zMakeDefaultArguments(const zCMetaCallable& callable, zCTArray<zCValueHolder>& arguments) {
  arguments.Clear();
  for (const zCMetaParameter* parameter : callable.GetParameters()) {
    zCMetaType* type = parameter->GetType();
    // A parameter taken by reference takes a value of the referred type.
    if (type && type->GetKind() == zMETA_KIND_REFERENCE) type = static_cast<const zCReferenceMetaType*>(type)->GetTarget();
    void* value = type ? zNewInstance(*type) : nullptr;
    // All or nothing: one type that cannot make a value empties the list, so the caller never gets
    // fewer holders than parameters.
    if (!value) {
      arguments.Clear();
      return false;
    }
    // A text parameter is read as a text: the empty one, not a null pointer.
    if (type == zGetBasicMetaClass<zEBasicTypeId::zSz>()) *static_cast<zSz*>(value) = "";
    if (type == zGetBasicMetaClass<zEBasicTypeId::zSzW>()) *static_cast<zSzW*>(value) = u"";
    // The last argument makes the holder the owner of the new value, unlike the borrowed view a
    // field gives.
    arguments.Append(zCValueHolder(type, value, true));
  }
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Member paths

namespace {

// One body serves the narrow and the wide string, so both paths keep the same form.
template <class S>
void zTAppendMemberPath(S& out, const zCMetaItem* const* enclosing, zUInt count, const zCMetaItem& member) {
  out.AppendChar('{');
  for (zUInt i = 0; i < count; ++i) {
    // A null entry is skipped together with its dot: "Body", null and member "X" give "{Body.X}".
    if (!enclosing[i]) continue;
    out.Append(zCStringView(enclosing[i]->GetDisplayName()));
    out.AppendChar('.');
  }
  out.Append(zCStringView(member.GetDisplayName()));
  out.AppendChar('}');
}

}  // namespace

void zAppendMemberPath(zCString& out, const zCMetaItem* const* enclosing, zUInt count, const zCMetaItem& member) {
  zTAppendMemberPath(out, enclosing, count, member);
}

void zAppendMemberPath(zCStringW& out, const zCMetaItem* const* enclosing, zUInt count, const zCMetaItem& member) {
  zTAppendMemberPath(out, enclosing, count, member);
}
