/*
 * Turns names and settings held in data into calls on the event system. A reverb name is parsed
 * afresh on each Apply, while a category name is looked up by Bind and kept as a handle. While a
 * category is bound, SetName and the project callbacks look the name up again. A setup works on
 * the handle that Bind left in the category, so it has no effect on a category that holds none.
 */
#include "engine/audio/zFModCategories.h"

#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/audio/zFModEvents.h"
#include "engine/audio/zFModModule.h"

#include <cstdio>
#include <cstring>

// ---------------------------------------------------------------------------------------------------
// Reverb presets

namespace {

constexpr char kPresetPrefix[] = "<preset> ";
// sizeof counts the terminating zero as well, hence the subtraction: 9 characters, the trailing
// space included.
constexpr zUInt32 kPresetPrefixLength = sizeof kPresetPrefix - 1;

}  // namespace

// The number in each name equals its index here and has to stay so. Apply converts that number and
// ignores the words after it, so "<preset> 08 Cave" selects preset 8 whatever the label says.
const zCString zCFModEventReverbPreset::s_asStandardNames[zsnd::kStandardReverbCount] = {
    "<preset> 00 Generic"_zl,        "<preset> 01 Padded cell"_zl,    "<preset> 02 Room"_zl,
    "<preset> 03 Bath room"_zl,      "<preset> 04 Living room"_zl,    "<preset> 05 Stone room"_zl,
    "<preset> 06 Auditorium"_zl,     "<preset> 07 Concert hall"_zl,   "<preset> 08 Cave"_zl,
    "<preset> 09 Arena"_zl,          "<preset> 10 Hangar"_zl,         "<preset> 11 Carpetted Hallway"_zl,
    "<preset> 12 Hallway"_zl,        "<preset> 13 Stone corridor"_zl, "<preset> 14 Alley"_zl,
    "<preset> 15 Forest"_zl,         "<preset> 16 City"_zl,           "<preset> 17 Mountains"_zl,
    "<preset> 18 Quarry"_zl,         "<preset> 19 Plain"_zl,          "<preset> 20 Parking lot"_zl,
    "<preset> 21 Sewer pipe"_zl,     "<preset> 22 Under water"_zl,
};

Z_MEMBER_LIST(zCFModEventReverbPreset, Z_FIELD(m_sName, 0, nullptr))
Z_SERIALIZE_MEMBER_LIST(zCFModEventReverbPreset)

void zCFModEventReverbPreset::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Reverb preset"_zl);
  meta->SetIcon("@ui\\icon_fmod_32.png"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

// The prefix is tested before the project look-up, so a project reverb whose name starts with
// "<preset> " is never looked up. Each early return after the empty-name case leaves the current
// reverb as it was.
void zCFModEventReverbPreset::Apply() {
  zCFModModule* pModule = zGetCurrentFModModule();
  if (m_sName.IsEmpty()) {
    if (pModule) pModule->ResetReverb();
    return;
  }
  zsnd::EventSystem* pEventSystem = zGetEventSystem();
  if (!pEventSystem) return;
  const char* pszName = m_sName.GetText();
  if (std::strncmp(pszName, kPresetPrefix, kPresetPrefixLength) == 0) {
    const char* pszNumber = pszName + kPresetPrefixLength;
    // sscanf accepts a minus sign for %lu and converts the value to unsigned, so a large negative
    // number could wrap round into the valid range and pass the test below.
    if (*pszNumber == '-') return;
    unsigned long uPreset = 0;
    // The conversion is decimal and stops at the first character that is not a digit: "08 Cave"
    // gives 8, and the leading zero does not make it octal.
    if (std::sscanf(pszNumber, "%lu", &uPreset) != 1) return;
    // The table has 23 presets: a larger number would read past its end.
    if (uPreset >= static_cast<unsigned long>(zsnd::kStandardReverbCount)) return;
    pEventSystem->setReverbProperties(zsnd::StandardReverbProperties(int(uPreset)));
    return;
  }
  zsnd::ReverbProperties oProperties;
  oProperties.environment = 0;
  if (pEventSystem->getReverbPreset(pszName, &oProperties, nullptr) == zsnd::OK)
    pEventSystem->setReverbProperties(oProperties);
}

// ---------------------------------------------------------------------------------------------------
// Cues

void zCFModCue::StaticConstructor(zCMetaClass*) {}

Z_MEMBER_LIST(zCFModCue, Z_VERSION_WORD(zUInt32, "uVersion", 0))
Z_SERIALIZE_MEMBER_LIST(zCFModCue)

// ---------------------------------------------------------------------------------------------------
// Categories

Z_MEMBER_LIST(zCFModEventCategory, Z_SHOWN(m_sName, 0x2301, nullptr))

void zCFModEventCategory::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("FMod event category"_zl);
  meta->SetIcon("@ui\\icon_fmod_cat_32.png"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

// Assignment goes through SetName so that a bound target looks up the new name. The source's
// handle and bound state are not taken over.
zCFModEventCategory& zCFModEventCategory::operator=(const zCFModEventCategory& other) {
  if (this != &other) SetName(other.m_sName);
  return *this;
}

zCFModEventCategory::~zCFModEventCategory() {
  if (m_bBound) Unbind();
}

// The empty test must come first, because the next line reads the character at length - 1. "music"
// passes; "music/" and "master/music" do not. Plain "master" passes too, since the comparison
// includes the slash.
bool zCFModEventCategory::IsUsableName(const zCString& sName) {
  if (sName.IsEmpty()) return false;
  if (sName.GetText()[sName.GetLength() - 1] == '/') return false;
  return std::strncmp(sName.GetText(), "master/", 7) != 0;
}

zsnd::EventCategory* zCFModEventCategory::Find() const {
  if (!IsUsableName(m_sName)) return nullptr;
  zCFModModule* pModule = zGetCurrentFModModule();
  return pModule ? pModule->FindCategory(m_sName) : nullptr;
}

// On failure the category stays unbound with no callbacks registered, so a project loaded later
// does not complete it: Bind has to be called again.
bool zCFModEventCategory::Bind() {
  if (m_bBound) Unbind();
  zsnd::EventCategory* pCategory = Find();
  if (!pCategory) return false;
  m_pCategory = pCategory;
  // The entries hold this object's address, so a bound category must stay where it is in memory
  // until Unbind removes the same two pairs.
  zCFModEventProject::GetLoadedCallbacks().Add({this, &zCFModEventCategory::OnProjectLoaded});
  zCFModEventProject::GetUnloadedCallbacks().Add({this, &zCFModEventCategory::OnProjectUnloaded});
  m_bBound = true;
  return true;
}

void zCFModEventCategory::Unbind() {
  zCFModEventProject::GetLoadedCallbacks().Remove({this, &zCFModEventCategory::OnProjectLoaded});
  zCFModEventProject::GetUnloadedCallbacks().Remove({this, &zCFModEventCategory::OnProjectUnloaded});
  m_pCategory = nullptr;
  m_bBound = false;
}

// A bound category stays bound when the new name is not found. Its handle is then null, and
// OnProjectLoaded tries again after the next load.
void zCFModEventCategory::SetName(const zCString& sName) {
  m_sName = sName;
  if (m_bBound) m_pCategory = Find();
}

// Only a null handle is looked up, so one already found is kept when further projects load.
void zCFModEventCategory::OnProjectLoaded(void* pUserData, zCFModEventProject*) {
  zCFModEventCategory* pCategory = static_cast<zCFModEventCategory*>(pUserData);
  if (pCategory->m_bBound && !pCategory->m_pCategory && IsUsableName(pCategory->m_sName))
    pCategory->m_pCategory = pCategory->Find();
}

void zCFModEventCategory::OnProjectUnloaded(void* pUserData, zCFModEventProject*) {
  zCFModEventCategory* pCategory = static_cast<zCFModEventCategory*>(pUserData);
  if (pCategory->m_bBound && pCategory->m_pCategory) pCategory->m_pCategory = pCategory->Find();
}

// ---------------------------------------------------------------------------------------------------
// Category setups

// The file holds the switches ahead of their values; the editor shows each value under its switch.
Z_MEMBER_LIST(zCFModEventCategorySetup,
  Z_VERSION_WORD(zUInt32, "uVersion", 0),
  zShownAt(0, Z_FIELD(m_bStopAllEvents, 0x22f9, nullptr)),
  zShownAt(1, Z_FIELD(m_bApplyMute, 0x22fe, "Use mute")),
  zShownAt(3, Z_FIELD(m_bApplyPause, 0x22ff, "Use pause")),
  zShownAt(5, Z_FIELD(m_bApplyPitch, 0x22f5, "Use pitch")),
  zShownAt(7, Z_FIELD(m_bApplyVolume, 0x22f4, "Use volume")),
  zShownAt(2, Z_FIELD(m_bMute, 0x22fa, nullptr)),
  zShownAt(4, Z_FIELD(m_bPause, 0x22fb, nullptr)),
  zShownAt(6, Z_FIELD(m_fPitch, 0x22fc, nullptr)),
  zShownAt(8, Z_FIELD(m_fVolume, 0x22fd, nullptr)))
Z_SERIALIZE_MEMBER_LIST(zCFModEventCategorySetup)

void zCFModEventCategorySetup::StaticConstructor(zCMetaClass* meta) {
  // The members must be declared before the look-ups below, which find them by the ids given in
  // the list: 0x22fa is m_bMute, 0x22fd is m_fVolume.
  zDeclareMemberList(meta, GetMemberList());
  struct {
    zUInt32 uId;
    zCStringView sHelp;
  } const kHelp[] = {
      {0x22fa, "Mute all events"_zl}, {0x22fb, "Pause all events"_zl}, {0x22fc, "Expressed in 'tones' unit"_zl}};
  for (const auto& help : kHelp)
    if (auto* member = static_cast<zCMetaMember*>(meta->FindMember(help.uId, false)))
      member->SetAttribute(zMETA_ATTR_HELP, help.sHelp);
  if (auto* member = static_cast<zCMetaMember*>(meta->FindMember(0x22fd, false)))
    member->AddHandler(zNewValueRange<zFloat>(0.0f, 1.0f));
}

// Each switch decides whether its value is sent at all, so m_bApplyMute with m_bMute false
// unmutes, while m_bApplyMute false leaves the mute state alone. With the default members only the
// volume is sent, as 1.
void zCFModEventCategorySetup::Apply(zCFModEventCategory& category) const {
  zsnd::EventCategory* pCategory = category.m_pCategory;
  if (!pCategory) return;
  if (m_bStopAllEvents) pCategory->stopAllEvents();
  if (m_bApplyMute) pCategory->setMute(m_bMute);
  if (m_bApplyPause) pCategory->setPaused(m_bPause);
  if (m_bApplyPitch) pCategory->setPitch(m_fPitch, zsnd::PITCHUNITS_TONES);
  if (m_bApplyVolume) pCategory->setVolume(m_fVolume);
}
