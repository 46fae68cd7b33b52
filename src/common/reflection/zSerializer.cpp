#include "common/reflection/zSerializer.h"

#include "common/core/zLog.h"
#include "common/core/zPathText.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zTextLoader.h"

#include <cstdio>
#include <string>

namespace {

void RemoveFirst(zCTArray<zISerializable*>& list, zISerializable* object) {
  zUInt32 index = 0;
  if (list.Find(object, &index)) list.RemoveAt(index);
}

}  // namespace

void zISerializer::ForgetObject(zISerializable* object) {
  RemoveFirst(m_aObjectTable, object);
  RemoveFirst(m_aPostLoad, object);
}

bool zISerializer::ClaimLinkedObject(zISerializable* object) {
  if (!object) return true;
  if (object == m_pRoot || m_oLinkOwners.count(object)) return false;
  for (const zISerializable* owner = m_pClaimant; owner; owner = GetLinkOwner(owner))
    if (owner == object) return false;
  m_oLinkOwners.emplace(object, m_pClaimant);
  return true;
}

zISerializable* zISerializer::GetLinkOwner(const zISerializable* object) const {
  const auto found = m_oLinkOwners.find(object);
  return found == m_oLinkOwners.end() ? nullptr : found->second;
}

bool zISerializer::DestroysWithTable(const zISerializable* object) const {
  const zISerializable* owner = GetLinkOwner(object);
  return !owner || owner == m_pRoot;
}

// ---------------------------------------------------------------------------------------------------
// Stored class versions

// One entry serves the look-up by id and the one by name: the two are always recorded together.
void zISerializer::RecordStoredClassVersion(zUInt32 classId, const zCStringView& className, zSStoredVersion version) {
  if (m_uScopeCount > 0) m_aScopes[m_uScopeCount - 1].Append(zSStoredClassEntry{classId, className, version});
}

zSStoredVersion zISerializer::GetStoredClassVersion(zUInt32 classId) {
  if (IsSaving()) {
    const zCMetaClass* meta = zCMetaClassLister::Get().FindById(classId);
    if (!meta) return zSStoredVersion();
    const zSVersionPair current = meta->GetVersion();
    return zSStoredVersion{current.m_u16Major, current.m_u16Minor};
  }
  if (m_uScopeCount > 0) {
    const zCTArray<zSStoredClassEntry>& record = m_aScopes[m_uScopeCount - 1];
    for (zUInt32 i = record.GetCount(); i-- > 0;) {
      if (record[i].m_uClassId == classId) return record[i].m_oVersion;
    }
  }
  MarkFailed();
  return zSStoredVersion();
}

zSStoredVersion zISerializer::GetStoredClassVersionByName(const zCStringView& className, bool* found) const {
  if (found) *found = false;
  if (m_uScopeCount == 0) return zSStoredVersion();
  const zCTArray<zSStoredClassEntry>& record = m_aScopes[m_uScopeCount - 1];
  for (zUInt32 i = record.GetCount(); i-- > 0;) {
    if (record[i].m_sName.Equals(className)) {
      if (found) *found = true;
      return record[i].m_oVersion;
    }
  }
  return zSStoredVersion();
}

void zISerializer::NotifyLoaded() {
  if (m_pRoot && m_pRoot->NeedsOnLoaded()) m_pRoot->OnLoaded(this);
  // OnLoaded may forget objects, which shrinks the lists under the walk: indexes are rechecked.
  for (zUInt32 i = 0; i < m_aPostLoad.GetCount(); ++i) m_aPostLoad[i]->OnLoaded(this);
  for (zUInt32 i = 0; i < m_aObjectTable.GetCount(); ++i) {
    zISerializable* object = m_aObjectTable[i];
    if (object->NeedsOnLoaded()) object->OnLoaded(this);
  }
  m_aPostLoad.Clear();
}

// ---------------------------------------------------------------------------------------------------
// Member routines

using zVectorDetail::OneLevelDeeper;

bool zSerializeUInt16(zISerializer& serializer, zUInt16& value, zSz name) {
  zUInt32 wide = value;
  if (!OneLevelDeeper(serializer, [&] { return serializer.UInt32(wide, name); })) return false;
  value = zUInt16(wide);
  return true;
}

bool zSerializeVersionPair(zISerializer& serializer, zSVersionPair& value) {
  return zSerializeUInt16(serializer, value.m_u16Major, "m_u16Major") &&
         zSerializeUInt16(serializer, value.m_u16Minor, "m_u16Minor");
}

bool zSerialize(zISerializer& serializer, zCUniqueId& value) {
  return zSerializeUIntMember(serializer, value.m_u32Val1, "m_u32Val1") &&
         zSerializeUIntMember(serializer, value.m_u32Val2, "m_u32Val2") &&
         zSerializeUIntMember(serializer, value.m_u32Val3, "m_u32Val3") &&
         zSerializeUIntMember(serializer, value.m_u32Val4, "m_u32Val4");
}

bool zSerializeIntMember(zISerializer& serializer, zInt32& value, zSz name) {
  zAddIndent(serializer, 1);
  const bool ok = serializer.Int32(value, name);
  zAddIndent(serializer, -1);
  return ok;
}

bool zSerialize(zISerializer& serializer, zInt32& value, zSz name) { return zSerializeIntMember(serializer, value, name); }

bool zSerializeRawFloatArray(zISerializer& serializer, zCTArray<zFloat>& array) {
  zAddIndent(serializer, 1);
  zUInt32 count = array.GetCount();
  bool ok = OneLevelDeeper(serializer, [&] { return serializer.UInt32(count, "uLength"); });
  // Four bytes per float, counted in 64 bits: the length comes from the input and must fit what
  // is left of it before the array is sized for it.
  const zUInt64 size = zUInt64(count) * sizeof(zFloat);
  ok = ok && size <= 0xFFFFFFFFull && size <= serializer.GetRemainingInput();
  if (ok) {
    array.Resize(count);
    ok = serializer.Bytes(array.GetItems(), zUInt32(size), "Bytes");
  }
  zAddIndent(serializer, -1);
  return ok;
}

namespace {

// The loader whose input was last reported as unreadable: a refusal deep inside nested objects is
// told once, not again by every owner it fails. Loaders forget it when they open a new input.
const zISerializer* g_pReportedLoader = nullptr;
zUInt32 g_uLoadReportMutes = 0;
// The loader whose reports a zCLoadReportHold keeps back, and the first report it kept.
const zISerializer* g_pHoldingLoader = nullptr;

// The innermost mute, which keeps the first report it silences.
zCLoadReportsMuted* g_pInnermostMute = nullptr;

std::string& HeldReport() {
  static std::string s_sHeld;
  return s_sHeld;
}

void PrintLoadReport(const zISerializer& loader, const std::string& what) {
  const zCString& file = loader.GetFileName();
  zLogF(zSLogLevel::Error, "%s%s%s", zShownPath(file).GetText(), file.IsEmpty() ? "" : ": ", what.c_str());
}

void EmitLoadReport(const zISerializer& loader, const std::string& what) {
  g_pReportedLoader = &loader;
  if (g_pHoldingLoader != &loader) {
    PrintLoadReport(loader, what);
    return;
  }
  if (HeldReport().empty()) HeldReport() = what;
}

}  // namespace

zCLoadReportsMuted::zCLoadReportsMuted() : m_pOuter(g_pInnermostMute) {
  g_pInnermostMute = this;
  ++g_uLoadReportMutes;
}
zCLoadReportsMuted::~zCLoadReportsMuted() {
  g_pInnermostMute = m_pOuter;
  --g_uLoadReportMutes;
}

void zKeepMutedReport(zSz what) {
  zCLoadReportsMuted* mute = g_pInnermostMute;
  if (mute && mute->m_sFirst.IsEmpty() && what) mute->m_sFirst = zCStringView::FromSz(what);
}

void zReportUnreadableStoredVersion(const zISerializer& loader, const zCMetaClass& meta, const zSStoredVersion& stored) {
  const zSVersionPair current = meta.GetVersion();
  std::string what = "the class \"";
  what.append(meta.GetName().GetText(), meta.GetName().GetLength());
  what += "\" was stored at version " + std::to_string(stored.m_uMajor) + "." + std::to_string(stored.m_uMinor) +
          "; this program reads " + std::to_string(current.m_u16Major) + ".0 to " + std::to_string(current.m_u16Major) + "." +
          std::to_string(current.m_u16Minor);
  if (g_uLoadReportMutes > 0) {
    zKeepMutedReport(what.c_str());
    return;
  }
  EmitLoadReport(loader, what);
}

void zBeginLoadReports(const zISerializer& loader) {
  if (g_pReportedLoader == &loader) g_pReportedLoader = nullptr;
  loader.ForgetFailedMember();
}

void zReportDamagedInput(const zISerializer& loader, zSz what) {
  // A muted report leaves the last reported loader as it was: a loader muted inside another's load
  // (a snapshot given back) must not make the other tell its damage again.
  if (g_pReportedLoader == &loader) return;
  if (g_uLoadReportMutes > 0) {
    zKeepMutedReport(what);
    return;
  }
  std::string line = what ? what : "";
  // The member at which the load stopped, with the class whose list holds it: where to look. A
  // routine without a list stopped at the value it read last, in the record being read (only the
  // text form names its values).
  zSz member = loader.GetFailedMember();
  const zCMetaClass* meta = nullptr;
  if (member && *member) {
    meta = zCMetaClassLister::Get().FindById(loader.GetFailedMemberClass());
  } else if (const auto* text = dynamic_cast<const zCTextLoader*>(&loader)) {
    member = text->GetLastValueName();
    meta = text->GetLastValueClass();
  }
  if (member && *member) {
    line += std::string(" (at the member \"") + member + "\"";
    if (meta) line += std::string(" of \"") + std::string(meta->GetName().GetText(), meta->GetName().GetLength()) + "\"";
    line += ")";
  }
  EmitLoadReport(loader, line);
}

void zReportDamagedLine(const zCStringView& file, zUInt32 line, zSz what) {
  const std::string text = (line ? "line " + std::to_string(line) + ": " : std::string()) + (what ? what : "");
  if (g_uLoadReportMutes > 0) {
    zKeepMutedReport(text.c_str());
    return;
  }
  zLogF(zSLogLevel::Error, "%s: %s", zShownPath(file).GetText(), text.c_str());
}

zCLoadReportHold::zCLoadReportHold(const zISerializer& loader) : m_rLoader(loader) {
  HeldReport().clear();
  g_pHoldingLoader = &loader;
  // The record may report although something before it did.
  zBeginLoadReports(loader);
}

zCLoadReportHold::~zCLoadReportHold() {
  g_pHoldingLoader = nullptr;
  if (!m_bReported && !HeldReport().empty()) PrintLoadReport(m_rLoader, HeldReport());
  HeldReport().clear();
}

void zCLoadReportHold::Report(zSz what, bool again) {
  std::string line = what ? what : "";
  if (!HeldReport().empty()) line += ": " + HeldReport();
  PrintLoadReport(m_rLoader, line);
  m_bReported = true;
  HeldReport().clear();
  g_pReportedLoader = again ? nullptr : &m_rLoader;
}
