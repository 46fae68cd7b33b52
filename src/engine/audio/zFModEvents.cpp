/*
 * Loads event projects into the event system as resources and resolves event names to info-only
 * handles inside them. A project tells its listeners about loads and unloads through two static
 * lists shared by all projects. Resolving an event binds its project first and then looks the name
 * up; a data-driven event goes on to match its saved parameters to those the event really has.
 * ApplyParameters later sends the values to an instance it is given. The handles belong to the
 * project, so after it is released an event must be resolved again before they are used.
 */
#include "engine/audio/zFModEvents.h"

#include "common/files/zArchive.h"
#include "common/files/zTextStream.h"
#include "common/math/zDebugDrawer.h"
#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/audio/zFModModule.h"

namespace {

zCTResourceManager<zCFModEventProject> g_oEventProjects;

// The result is a reference, so a resource without a stream gets a static empty string that
// outlives the call.
const zCString& ProjectFilePath(const zIResource& resource) {
  static const zCString kNone;
  return resource.GetStream() ? resource.GetStream()->m_sFilePath : kNone;
}

// The path the event system loads: the file path less as many leading characters as the data root
// has (its media path is the data root).
zCString ProjectMediaName(const zCString& path) {
  const zUInt32 rootLength = zGetDataRoot().GetLength();
  zCString name;
  // Only the length of the root counts; its text is not compared. With the root "/data/" (6
  // characters), "/data/audio/a.fev" becomes "audio/a.fev". A path no longer than the root gives
  // an empty name.
  if (path.GetLength() > rootLength) name.AppendRange(path, rootLength, path.GetLength() - rootLength);
  return name;
}

// Collects the distinct wave banks of the group's events, then of its sub-groups' (depth first).
void CollectGroupBanks(zsnd::EventGroup* group, zCTArray<zCString>& banks) {
  // The recursion comes before the loop over this group's own events, so the banks of sub-groups
  // stand ahead of the group's own in the array.
  int groups = 0;
  group->getNumGroups(&groups);
  for (int i = 0; i < groups; ++i) {
    zsnd::EventGroup* child = nullptr;
    if (group->getGroupByIndex(i, false, &child) == zsnd::OK && child) CollectGroupBanks(child, banks);
  }
  int events = 0;
  group->getNumEvents(&events);
  for (int i = 0; i < events; ++i) {
    zsnd::Event* event = nullptr;
    if (group->getEventByIndex(i, zsnd::EVENT_INFOONLY, &event) != zsnd::OK || !event) continue;
    zsnd::EventWaveBankInfo records[zsnd::kMaxEventWaveBanks];
    zsnd::EventInfo info;
    // The field goes in as the room in records and is read after the call as the number of entries
    // to take, so it must be set again for each event.
    info.maxWaveBanks = zsnd::kMaxEventWaveBanks;
    info.waveBankInfo = records;
    if (event->getInfo(nullptr, nullptr, &info) != zsnd::OK) continue;
    for (int b = 0; b < info.maxWaveBanks; ++b) {
      const zCString name(zCStringView::FromSz(records[b].name));
      zUInt index;
      if (!banks.Find(name, &index)) banks.Append(name);
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Projects

void zReloadEventProjects() { g_oEventProjects.ReloadAll(); }

// The walk reads m_pNext after Unload, so unloading has to leave the resource linked in its list.
// Projects without a handle are passed over, and their unloaded callbacks do not run here.
void zReleaseEventProjects() {
  for (zCResourceList* pList : {&g_oEventProjects.GetNamed(), &g_oEventProjects.GetDynamic()}) {
    for (zIResource* r = pList->Begin(); !zCResourceList::AtEnd(r); r = r->m_pNext) {
      zCFModEventProject* pProject = static_cast<zCFModEventProject*>(r);
      if (pProject->m_pProject) pProject->Unload();
    }
  }
}

// A list that is local to the function is built on the first call, so code that registers during
// static initialization finds it ready whatever the order of the source files.
zCFModProjectCallbackList& zCFModEventProject::GetLoadedCallbacks() {
  static zCFModProjectCallbackList s_oList;
  return s_oList;
}

zCFModProjectCallbackList& zCFModEventProject::GetUnloadedCallbacks() {
  static zCFModProjectCallbackList s_oList;
  return s_oList;
}

void zCFModEventProject::StaticConstructor(zCMetaClass* meta) {
  zRegisterResourceFilePattern("*.fev"_zl, meta);
  zRefuseResourceCopies<zCFModEventProject>(meta);
}

// A project that already has its handle is not loaded a second time, but the callbacks still run
// and the result is true.
bool zCFModEventProject::LoadFromSource() {
  zsnd::EventSystem* pEventSystem = zGetEventSystem();
  if (pEventSystem && !m_pProject) {
    const zCString sName = ProjectMediaName(ProjectFilePath(*this));
    zsnd::EventProject* pProject = nullptr;
    if (pEventSystem->load(sName.GetText(), nullptr, &pProject) == zsnd::OK) m_pProject = pProject;
  }
  // This has to come after m_pProject is set, so that a callback can already use the project it is
  // handed.
  GetLoadedCallbacks().Invoke(this);
  return m_pProject != nullptr;
}

// Callbacks run first because they may still need the project's contents. Clearing the pointer
// after the release keeps a second Unload from releasing it again.
void zCFModEventProject::Unload() {
  GetUnloadedCallbacks().Invoke(this);
  if (m_pProject) {
    m_pProject->release();
    m_pProject = nullptr;
  }
  zIResource::Unload();
}

// When the project can't be loaded, nothing is appended, not even the project file's own path. A
// project loaded just for the walk is not stored in m_pProject, and the callbacks are not run for
// it.
void zCFModEventProject::AppendLoadPath(zCTArray<zCString>& paths) const {
  zsnd::EventProject* pProject = m_pProject;
  zsnd::EventProject* pWalkOnly = nullptr;
  const zCString& sPath = ProjectFilePath(*this);
  if (!pProject) {
    zsnd::EventSystem* pEventSystem = zGetEventSystem();
    if (!pEventSystem) return;
    if (pEventSystem->load(ProjectMediaName(sPath).GetText(), nullptr, &pWalkOnly) != zsnd::OK || !pWalkOnly) return;
    pProject = pWalkOnly;
  }
  paths.Append(sPath);

  zCString sFolder;
  // Finds the end of the folder part, with either kind of slash: "audio/music/a.fev" gives 12, so
  // the folder is "audio/music/" and a bank "x" becomes "audio/music/x.fsb". A path without a
  // slash gives 0 and an empty folder.
  zUInt32 uFolder = 0;
  for (zUInt32 i = 0; i < sPath.GetLength(); ++i)
    if (sPath.GetText()[i] == '/' || sPath.GetText()[i] == '\\') uFolder = i + 1;
  sFolder.AppendRange(sPath, 0, uFolder);

  zCTArray<zCString> aBanks;
  int iGroups = 0;
  pProject->getNumGroups(&iGroups);
  for (int i = 0; i < iGroups; ++i) {
    zsnd::EventGroup* pGroup = nullptr;
    if (pProject->getGroupByIndex(i, false, &pGroup) == zsnd::OK && pGroup) CollectGroupBanks(pGroup, aBanks);
  }
  for (zUInt i = 0; i < aBanks.GetCount(); ++i) paths.Append(sFolder + aBanks[i] + ".fsb");

  // Only a project loaded above is released, and only after the walk, because the groups visited
  // belong to it. One held in m_pProject stays loaded.
  if (pWalkOnly) pWalkOnly->release();
}

// ---------------------------------------------------------------------------------------------------
// Events

void zCFModEvent::StaticConstructor(zCMetaClass*) {}

// The order here is the order in the file. A version 0 file holds just the project reference and
// the event name; version 1 adds m_bBreakOnPlay and version 2 the overrides. Fields that a file
// lacks are not read from it.
Z_MEMBER_LIST(zCFModEvent,
  Z_VERSION_WORD(zUInt32, "uVersion", 3),
  Z_SAVED(m_rrProject),
  Z_SAVED(m_sEventFullName),
  zSince(1, Z_SAVED(m_bBreakOnPlay)),
  zSince(2, Z_SAVED(m_bOverridePitch)),
  zSince(2, Z_SAVED(m_bOverrideRadius)),
  zSince(2, Z_SAVED(m_oPitchOverride)),
  zSince(2, Z_SAVED(m_oRadiusOverride)),
  // A position that was never used: written as zeros, read past.
  zSince(3, Z_DROPPED(zCVec3, "vUnused")))
Z_SERIALIZE_MEMBER_LIST(zCFModEvent)

void zCFModEvent::Resolve() {
  // This records that Resolve has run, not that an event was found. It is set ahead of the early
  // returns so that Check can tell an event never resolved from one without a handle.
  m_bResolved = true;
  if (m_rrProject.IsNull()) return;
  m_rrProject.Bind();
  if (m_sEventFullName.IsEmpty() || !m_rrProject.IsBound()) return;
  m_pEvent = nullptr;
  zsnd::EventProject* pProject = m_rrProject.Get()->m_pProject;
  // If the project has no handle yet, m_pEvent stays null, and a later load does not fill it in:
  // Resolve has to run again.
  if (pProject) pProject->getEvent(m_sEventFullName.GetText(), zsnd::EVENT_INFOONLY, &m_pEvent);
}

void zCFModEvent::Release() {
  m_rrProject.Release();
  m_pEvent = nullptr;
  m_bResolved = false;
}

void zCFModEvent::DebugDraw(const zCVec3& vPosition, zIDebugDrawer& drawer, const zSDrawParams& params) {
  if (!m_pEvent) return;
  int iMode = 0;
  // A 2D event has no distances worth drawing, and an event whose mode can't be read is left out
  // as well.
  if (m_pEvent->getPropertyByIndex(zsnd::EVENTPROPERTY_MODE, &iMode) != zsnd::OK || iMode == int(zsnd::MODE_2D)) return;
  zFloat fMin = 0.0f, fMax = 0.0f;
  m_pEvent->getPropertyByIndex(zsnd::EVENTPROPERTY_3D_MINDISTANCE, &fMin);
  m_pEvent->getPropertyByIndex(zsnd::EVENTPROPERTY_3D_MAXDISTANCE, &fMax);
  const zSDrawParams oParams = params;
  drawer.DrawAxisCircles(vPosition, fMin, oParams);
  drawer.DrawAxisCircles(vPosition, fMax, oParams);
}

// ---------------------------------------------------------------------------------------------------
// Data-driven events

namespace {

// Files of minor version 0 and 1 kept the pitch override here, before the parameters.
bool ReadLegacyPitchOverride(zISerializer& serializer, zCFModDataDrivenEvent& event) {
  // Both values are read into copies and stored together only when both reads succeed, so a failed
  // read leaves the event's override unchanged.
  zSFloatRange oRange = event.m_oPitchOverride;
  bool bOverride = event.m_bOverridePitch;
  if (!zSerializeRecordMember(serializer, oRange) || !zSerialize(serializer, bOverride, "bPitchOverride")) return false;
  event.m_oPitchOverride = oRange;
  event.m_bOverridePitch = bOverride;
  return true;
}

// Files of minor version 1 kept the radius override after the parameters.
bool ReadLegacyRadiusOverride(zISerializer& serializer, zCFModDataDrivenEvent& event) {
  zSFloatRange oRange = event.m_oRadiusOverride;
  bool bOverride = event.m_bOverrideRadius;
  if (!zSerializeRecordMember(serializer, oRange) || !zSerialize(serializer, bOverride, "bRadiusOverride")) return false;
  event.m_oRadiusOverride = oRange;
  event.m_bOverrideRadius = bOverride;
  return true;
}

}  // namespace

Z_MEMBER_LIST(zCFModDataDrivenEventParameter,
  Z_VERSION_WORD(zUInt32, "uVersion", 0),  // nothing has changed since version 0
  Z_FIELD(m_sName, 0, nullptr),
  Z_FIELD(m_fVal, 0, nullptr))
Z_SERIALIZE_MEMBER_LIST(zCFModDataDrivenEventParameter)

void zCFModDataDrivenEventParameter::StaticConstructor(zCMetaClass* meta) {
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

// Minor version 0 holds volume, pitch override and parameters; version 1 adds the radius override
// at the end; version 2 holds volume and parameters alone, as the overrides are now in the base
// class's list. The steps must keep these places, or older files would be read out of step.
Z_MEMBER_LIST(zCFModDataDrivenEvent,
  Z_FIELD(m_fVolume, 0x22a8, nullptr),
  zOnlyBefore(2, Z_STEP(ReadLegacyPitchOverride)),
  Z_FIELD(m_vParameters, 0x22a7, nullptr),
  zSince(1, zOnlyBefore(2, Z_STEP(ReadLegacyRadiusOverride))))
Z_SERIALIZE_MEMBER_LIST(zCFModDataDrivenEvent)

void zCFModDataDrivenEvent::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("FMod data driven event"_zl);
  meta->SetIcon("@ui\\icon_fmod_32.png"_zl);
  // The minor version, 2, goes with the limits in the member list above, so a new layout needs a
  // higher number here and matching limits there.
  meta->SetVersion(1, 2);
  zDeclareMemberList(meta, GetMemberList());
  if (auto* member = static_cast<zCMetaMember*>(meta->FindMember(0x22a8, false)))
    member->AddHandler(zNewValueRange<zFloat>(0.0f, 1.0f));
}

// Without a handle the saved parameters are left alone, so an unloaded project does not cost the
// data its values. The order matters: binding comes last to cover added entries too. With "speed"
// and "old" saved and an event that has "speed" and "load", "old" is removed, "load" is added, and
// both remaining entries are bound.
void zCFModDataDrivenEvent::Resolve() {
  zCFModEvent::Resolve();
  if (!m_pEvent) return;
  RemoveStaleParameters();
  AddMissingParameters();
  BindParameters();
}

// The parameter handles come from the project's event, so they are cleared before the base class
// lets the project go. Names and values stay for the next Resolve.
void zCFModDataDrivenEvent::Release() {
  for (zUInt i = 0; i < m_vParameters.GetCount(); ++i) m_vParameters[i].m_pParameter = nullptr;
  zCFModEvent::Release();
}

void zCFModDataDrivenEvent::RemoveStaleParameters() {
  int iCount = 0;
  m_pEvent->getNumParameters(&iCount);
  // Walking backwards keeps RemoveAt from shifting entries not yet visited. The decrement inside
  // the test suits the unsigned index and an empty array.
  for (zUInt i = m_vParameters.GetCount(); i-- > 0;) {
    zsnd::EventParameter* pParameter = nullptr;
    if (iCount == 0 || m_pEvent->getParameter(m_vParameters[i].m_sName.GetText(), &pParameter) != zsnd::OK)
      m_vParameters.RemoveAt(i);
  }
}

void zCFModDataDrivenEvent::AddMissingParameters() {
  int iCount = 0;
  m_pEvent->getNumParameters(&iCount);
  for (int p = 0; p < iCount; ++p) {
    zsnd::EventParameter* pParameter = nullptr;
    const char* pszName = nullptr;
    if (m_pEvent->getParameterByIndex(p, &pParameter) != zsnd::OK || !pParameter) continue;
    pParameter->getInfo(nullptr, &pszName);
    const zCStringView sName = zCStringView::FromSz(pszName);
    bool bFound = false;
    for (zUInt i = 0; i < m_vParameters.GetCount() && !bFound; ++i) bFound = m_vParameters[i].m_sName.Equals(sName);
    // An entry already present keeps the value set in data; only a new one gets the default below.
    if (bFound) continue;
    zFloat fMin = 0.0f, fMax = 0.0f;
    pParameter->getRange(&fMin, &fMax);
    // The reference points into the array, and a later Append may move the elements, so it is used
    // only within this pass.
    zCFModDataDrivenEventParameter& oAdded = m_vParameters.Append(zCFModDataDrivenEventParameter());
    oAdded.m_pParameter = pParameter;
    oAdded.m_sName = sName;
    // A new parameter starts in the middle of its range: 0 to 10 gives 5, and -1 to 1 gives 0.
    oAdded.m_fVal = (fMin + fMax) * 0.5f;
  }
}

// Each handle is overwritten even when the look-up finds nothing, so no handle from an earlier
// Resolve remains.
void zCFModDataDrivenEvent::BindParameters() {
  for (zUInt i = m_vParameters.GetCount(); i-- > 0;) {
    zsnd::EventParameter* pParameter = nullptr;
    m_pEvent->getParameter(m_vParameters[i].m_sName.GetText(), &pParameter);
    m_vParameters[i].m_pParameter = pParameter;
  }
}

// Parameters are looked up by name on the instance because the stored m_pParameter handles belong
// to the info-only event; setting those would not address this instance.
void zCFModDataDrivenEvent::ApplyParameters(zsnd::Event* pInstance) {
  if (!pInstance) return;
  pInstance->setVolume(m_fVolume);
  for (zUInt i = 0; i < m_vParameters.GetCount(); ++i) {
    zsnd::EventParameter* pParameter = nullptr;
    if (pInstance->getParameter(m_vParameters[i].m_sName.GetText(), &pParameter) == zsnd::OK && pParameter)
      pParameter->setValue(m_vParameters[i].m_fVal);
  }
}

// ---------------------------------------------------------------------------------------------------
// Code-driven events

Z_MEMBER_LIST(zCFModCodeDrivenEventParameter,
  Z_FIELD(m_sName, 0x229b, nullptr),
  // The range has no reflected type of its own yet: it is saved, and shown once it has one.
  Z_SAVED(m_oRange))
Z_SERIALIZE_MEMBER_LIST(zCFModCodeDrivenEventParameter)

void zCFModCodeDrivenEventParameter::StaticConstructor(zCMetaClass* meta) {
  // The list above has no version word, unlike that of the data-driven parameter, so this class
  // version is the only one this code gives the record.
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

void zCFModCodeDrivenEvent::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("FMod code driven event"_zl);
  meta->SetIcon("@ui\\icon_fmod_32.png"_zl);
  meta->SetVersion(1, 0);
}
