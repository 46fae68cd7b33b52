#include "engine/golibrary/zGoDelegateCall.h"

#include "common/core/zFormatBraces.h"
#include "common/core/zString.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zSerializer.h"
#include "common/core/zValidation.h"

// ---------------------------------------------------------------------------------------------------
// Invoke-method call

Z_MEMBER_LIST(zCGoDelegateCall, Z_FIELD_WITH(m_oDelegate, 0, nullptr, zSerializeDelegateMember))

// Loads into a copy first: a damaged call keeps the switch, delay, method and target it had.
bool zCGoDelegateCall::Serialize(zISerializer& serializer) {
  if (serializer.IsSaving()) return zTSerializeMembers<false, zCGoDelegateCall>(serializer, *this, nullptr);
  zCGoDelegateCall read(*this);
  if (!zTSerializeMembers<false, zCGoDelegateCall>(serializer, read, nullptr)) {
    // A damaged level names the call.
    zReportDamagedInput(serializer, "an invoke-method call's data is damaged or cut short");
    return false;
  }
  m_bEnable = read.m_bEnable;
  m_fDelay = read.m_fDelay;
  m_oDelegate.CopyUnbound(read.m_oDelegate);
  return true;
}

void zCGoDelegateCall::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Invoke GO method"_zl);
  meta->SetIcon("@ui\\16-script.png"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

zCGoDelegateCall::zCGoDelegateCall() { m_oDelegate.SetOwner(this); }

zCGoDelegateCall::zCGoDelegateCall(const zCGoDelegateCall& other) : zIGameCall(other) {
  m_oDelegate.SetOwner(this);
  m_oDelegate.CopyUnbound(other.m_oDelegate);
}

// The base leaves the signal after this; the bound target must not keep a pointer to the call.
zCGoDelegateCall::~zCGoDelegateCall() { m_oDelegate.Release(); }

void zCGoDelegateCall::GetDebugName(zCString& out) const {
  zCString description;
  m_oDelegate.Describe(description);
  out.Append(description);
}

void zCGoDelegateCall::Execute() {
  zCGameObject* target = m_oDelegate.GetBoundTarget();
  const zCMetaMethod* method = m_oDelegate.GetBoundMethod();
  if (!target || !method) return;
  method->Invoke(target, zEmptyArguments(), nullptr);
}

void zCGoDelegateCall::AttachToSignal(zCSerializableCallSignal0* signal) {
  zIGameCall::AttachToSignal(signal);
  if (zCGameCallSignal* attached = GetSignal(); attached && attached == signal) {
    // A signal without an owner leaves the lookups to the call, which finds nothing through it.
    m_oDelegate.SetOwner(attached->GetOwner() ? attached->GetOwner() : static_cast<zIUniqueNameAccess*>(this));
  }
}

zCGameCallSignal* zCGoDelegateCall::DetachFromSignal() {
  if (GetSignal()) {
    m_oDelegate.Unbind();
    // The owner was the signal's: the name stays, its lookups come back to the call.
    m_oDelegate.SetOwner(this);
  }
  return zIGameCall::DetachFromSignal();
}

void zCGoDelegateCall::Validate(zInt32 mode, zCValidationReport* report) {
  if (mode != 0 || !report || m_oDelegate.IsValid()) return;
  zCString description;
  GetDebugName(description);
  zCString text;
  zFormatBraces("Error on GameSignal {0}", text, description);
  report->Add(1, text, this);
}


// ---------------------------------------------------------------------------------------------------
// Argument

namespace {

// One value as the serializer carries it; the 16-bit kinds go as 32-bit values.
bool SerializeValue(zISerializer& s, zUInt8& v, zSz name) { return s.UChar(v, name); }
bool SerializeValue(zISerializer& s, zUInt32& v, zSz name) { return s.UInt32(v, name); }
bool SerializeValue(zISerializer& s, zInt32& v, zSz name) { return s.Int32(v, name); }
bool SerializeValue(zISerializer& s, bool& v, zSz name) { return s.Bool(v, name); }
bool SerializeValue(zISerializer& s, zFloat& v, zSz name) { return s.Float(v, name); }
template <class TNarrow, class TWide>
bool SerializeWidened(zISerializer& s, TNarrow& v, zSz name) {
  TWide wide = v;
  if (!SerializeValue(s, wide, name)) return false;
  v = TNarrow(wide);
  return true;
}
bool SerializeValue(zISerializer& s, zUInt16& v, zSz name) { return SerializeWidened<zUInt16, zUInt32>(s, v, name); }
bool SerializeValue(zISerializer& s, zInt16& v, zSz name) { return SerializeWidened<zInt16, zInt32>(s, v, name); }

// Saves the held value, or loads one into a new owned value that replaces the held one only once
// the read succeeded.
template <class T>
bool SerializeHeld(zISerializer& serializer, zCValueHolder& holder, zSz name) {
  T value{};
  if (serializer.IsSaving()) value = *static_cast<const T*>(zHolderValueAddress(holder));
  if (!SerializeValue(serializer, value, name)) return false;
  return serializer.IsSaving() || holder.SetCopy(zTMetaTypeOf<T>(), &value);
}

struct zSArgumentKind {
  zUInt32 uClassId;
  zSz pszName;
  bool (*pfnSerialize)(zISerializer&, zCValueHolder&, zSz);
};

// The kinds an argument holds. A stored id outside them would have the loader make an object of
// whatever class the id names.
constexpr zSArgumentKind kArgumentKinds[] = {
    {3, "m_vValue.GrabValue<zUInt8>()", &SerializeHeld<zUInt8>},
    {5, "m_vValue.GrabValue<zUInt16>()", &SerializeHeld<zUInt16>},
    {6, "m_vValue.GrabValue<zInt16>()", &SerializeHeld<zInt16>},
    {7, "m_vValue.GrabValue<zUInt>()", &SerializeHeld<zUInt>},
    {8, "m_vValue.GrabValue<zInt>()", &SerializeHeld<zInt>},
    {9, "m_vValue.GrabValue<zBool>()", &SerializeHeld<zBool>},
    {15, "m_vValue.GrabValue<zFloat>()", &SerializeHeld<zFloat>},
};

const zSArgumentKind* FindArgumentKind(zUInt32 classId) {
  for (const zSArgumentKind& kind : kArgumentKinds)
    if (kind.uClassId == classId) return &kind;
  return nullptr;
}

}  // namespace

// Written by hand: the value's class id, saved first, chooses how the value itself is written.
bool zCGoDelegateCallArgument::Serialize(zISerializer& serializer) {
  const bool saving = serializer.IsSaving();
  zUInt32 classId = 0;
  if (saving && m_vValue.GetType() && zHolderValueAddress(m_vValue)) classId = m_vValue.GetType()->GetId();
  const zSArgumentKind* kind = FindArgumentKind(classId);
  // An empty argument saves as id 0 and nothing more; a value of another kind cannot be saved.
  if (saving && classId != 0 && !kind) return false;

  serializer.AddIndent(1);
  bool ok = serializer.UInt32(classId, "uClassId");
  if (ok && !saving) kind = FindArgumentKind(classId);
  if (ok && classId != 0) {
    if (!kind) {
      serializer.AddIndent(-1);
      zReportDamagedInput(serializer, "an invoke-method argument names a type it cannot hold");
      return false;
    }
    ok = kind->pfnSerialize(serializer, m_vValue, kind->pszName);
  } else if (ok && !saving) {
    m_vValue.Clear();
  }
  serializer.AddIndent(-1);
  if (!ok && !saving) zReportDamagedInput(serializer, "an invoke-method argument's data is damaged or cut short");
  return ok;
}
