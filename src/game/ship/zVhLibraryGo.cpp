/*
 * Turns the indices and names by which design data refer to one another into the library's
 * objects. Index look-ups go through two templates: BoundAt reads a table of pointers and gives
 * the object bound there, ElementAt gives the address of an element held in the library itself,
 * which is valid only while the library lives. Sounds can also be found by name, by a walk over
 * the component list.
 */
#include "game/ship/zVhLibraryGo.h"

#include "engine/components/zCinematicGo.h"
#include "engine/components/zFxGo.h"
#include "game/records/zVhCommunication.h"
#include "game/run/zVhParticleGo.h"
#include "game/ship/zVhShipHexGo.h"

// The library's construction, saved form, registration and its run tables' look-ups are built with
// the run (run/zVhLibraryGoTables.cpp): they name the run's design-data objects. What the ships and
// the HUD look up stays here.

namespace {

constexpr zUInt32 kCommunicationReputation[zCVhLibraryGo::kCommunicationCount] = {0, 1, 6, 12, 21, 30, 39, 48, 57, 75, 84, 10000};

template <class T, zSize N>
T* BoundAt(const zCTGoPtr<T> (&table)[N], zInt32 index) {
  // The sign is tested before the cast, since -1 as an unsigned size would be a huge number. N
  // comes from the table's own declaration, so a changed count moves the limit with it.
  return index >= 0 && zSize(index) < N ? table[index].Get() : nullptr;
}

template <class T, zSize N>
T* ElementAt(T (&table)[N], zInt32 index) {
  return index >= 0 && zSize(index) < N ? &table[index] : nullptr;
}

} // namespace

void zCVhLibraryGo::PlaySoundComponent(const zCStringView& name) {
  if (zCGoCptSound* sound = FindSoundComponent(name)) sound->Play();
}

zCGoCptSound* zCVhLibraryGo::FindSoundComponent(const zCStringView& name) const {
  for (zCGoComponent* component : m_vpComponents) {
    // The kind is tested before the name: the cast below relies on it, and a component of another
    // kind with the same name does not end the search.
    if (component && component->GetMetaClass()->IsKindOf(zCGoCptSound::GetStaticMetaClass()) &&
        component->m_sComponentName == name) {
      return static_cast<zCGoCptSound*>(component);
    }
  }
  return nullptr;
}

zCGoCptSound* zCVhLibraryGo::GetSoundCpt(zInt32 iId) { return ElementAt(m_aoSoundCpts, iId); }
zCGoCptMusic* zCVhLibraryGo::GetMusicCpt(zInt32 iId) { return ElementAt(m_aoMusicCpts, iId); }
zCTResourceRef<zCMaterial>* zCVhLibraryGo::GetMaterial(zInt32 iIndex) { return ElementAt(m_arMaterials, iIndex); }
zCTResourceRef<zCFont>* zCVhLibraryGo::GetFont(zInt32 iIndex) { return ElementAt(m_arFont, iIndex); }
zCTResourceRef<zCTexture>* zCVhLibraryGo::GetUiTexture(zInt32 iIndex) { return ElementAt(m_arUiTextures, iIndex); }

zCMaterialOverride* zCVhLibraryGo::GetMaterialOverride(zInt32 iIndex) { return ElementAt(m_aoMaterialOverrides, iIndex); }

zCVhShipHexSettings* zCVhLibraryGo::GetShipHexSettings(zInt32 iIndex) const {
  // Null covers both an index outside the table and a slot with no hex bound.
  zIVhShipHexGo* hex = BoundAt(m_apShipHexes, iIndex);
  return hex ? hex->GetShipHexSettings() : nullptr;
}

zCVhParticleGo* zCVhLibraryGo::GetParticleGo(zInt32 iIndex) const { return BoundAt(m_apParticles, iIndex); }
zCFxGo* zCVhLibraryGo::GetFxGo(zInt32 iIndex) const { return BoundAt(m_apFx, iIndex); }
zCCinematicGo* zCVhLibraryGo::GetCinematicGo(zInt32 iIndex) const { return BoundAt(m_apCinematic, iIndex); }
zCVhCommunicationGo* zCVhLibraryGo::GetCommunicationGo(zInt32 iIndex) const { return BoundAt(m_apCommunication, iIndex); }

// Index 3 gives 12, while -1 and 12 give 0. Index 0 gives 0 as well, so the result alone does not
// tell a bad index from the first communication.
zUInt32 zCVhLibraryGo::GetCommunicationReputation(zInt32 iIndex) {
  return iIndex >= 0 && iIndex < kCommunicationCount ? kCommunicationReputation[iIndex] : 0;
}
