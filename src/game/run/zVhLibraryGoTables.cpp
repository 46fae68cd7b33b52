#include "game/ship/zVhLibraryGo.h"

#include "common/reflection/zLoadReport.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/components/zCinematicGo.h"
#include "engine/components/zFxGo.h"
#include "engine/components/zGoCptGeometry.h"
#include "game/kit/zVhMemberRows.h"
#include "game/records/zVhCommunication.h"
#include "game/records/zVhGameCategory.h"
#include "game/run/zVhDesignDataGo.h"
#include "game/run/zVhGameScene.h"
#include "game/run/zVhParticleGo.h"
#include "game/ship/zVhShipHexGo.h"

#include <algorithm>

// The content library's construction, saved form and registration, and the look-ups of its run
// tables. Its pointer tables name the run's design-data objects, whose classes the construction and
// the meta class need, and it becomes the game scene's library: so they are built with the run, while
// the look-ups the ships and the HUD make stay with the ship (ship/zVhLibraryGo.cpp).

namespace {

constexpr zSz kGlobalGroup = "- Global Value -";

// Files from before the ships, missions and entity groups left the library kept a one-element
// pointer array for each, which nothing reads any more.
bool DropPointerArray(zISerializer& serializer, zSz name) {
  zCTGoPtr<zCGameObject> dropped[1];
  return zSerializeFixedArrayMember(serializer, dropped, name);
}
bool DropMissionDatas(zISerializer& serializer, zCVhLibraryGo&) { return DropPointerArray(serializer, "apMissionDatas"); }
bool DropPlayerShips(zISerializer& serializer, zCVhLibraryGo&) { return DropPointerArray(serializer, "apPlayerShips"); }
bool DropAiShips(zISerializer& serializer, zCVhLibraryGo&) { return DropPointerArray(serializer, "apAiShips"); }
bool DropRunEntityGroups(zISerializer& serializer, zCVhLibraryGo&) { return DropPointerArray(serializer, "apRunEntityGroups"); }

// Version 1.55 held the take-off and landing cinematics as two single pointers.
bool ReadTwoCinematics(zISerializer& serializer, zCVhLibraryGo& library) {
  return zSerializeRecordMember(serializer, static_cast<zIGoPtr&>(library.m_apCinematic[0])) &&
         zSerializeRecordMember(serializer, static_cast<zIGoPtr&>(library.m_apCinematic[1]));
}

// The editor lists the tuning first, then the tables in an order of its own (place).
zSMemberRow Tuning(zUInt16 since, zUInt16 place, zSMemberRow row) { return zSince(since, zVhShownIn(kGlobalGroup, place, row)); }
zSMemberRow Table(zUInt16 since, zSz group, zUInt16 place, zSMemberRow row) { return zSince(since, zVhShownIn(group, place, row)); }

// Sounds that loop in the game, and those that play at a place in the world.
constexpr zInt32 kLoopingSounds[] = {1, 2, 3, 4, 22};
constexpr zInt32 kPlacedSounds[] = {0, 1, 3, 4, 5, 6};

// Display materials drawn in shader mode 0 (shield radius, hexagon, radar circle, boarding chain,
// red arrow); the other display materials take mode 1.
constexpr zInt32 kModeZeroMaterials[] = {2, 15, 16, 17, 21};

template <class T, zSize N>
bool Holds(const T (&list)[N], T value) {
  return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

template <class T, zSize N>
T* BoundAt(const zCTGoPtr<T> (&table)[N], zInt32 index) {
  return index >= 0 && zSize(index) < N ? table[index].Get() : nullptr;
}

// Marks the pointer as having been through resolution and binds it by name unless it is bound.
void BindEntry(zIGoPtr& pointer) { pointer.Activate(zGOPTR_ACTIVATION); }

template <class T, zSize N>
void BindTable(zCTGoPtr<T> (&table)[N]) {
  for (zCTGoPtr<T>& pointer : table) BindEntry(pointer);
}

// Binds the table and writes each bound object's index into its settings.
template <class T, zSize N, class FSettings>
void BindIndexedTable(zCTGoPtr<T> (&table)[N], FSettings settingsOf) {
  for (zInt32 i = 0; i < zInt32(N); ++i) {
    BindEntry(table[i]);
    T* object = table[i].Get();
    if (auto* settings = object ? settingsOf(*object) : nullptr) settings->m_iLibraryIndex = i;
  }
}

template <class T, zSize N>
void ReleaseTable(zCTResourceRef<T> (&table)[N]) {
  for (zCTResourceRef<T>& ref : table) ref.Release();
}

template <class T, zSize N>
void LoadNamed(zCTResourceRef<T> (&table)[N], zUInt32 flags = zRESOURCE_DEFAULT_FLAGS) {
  for (zCTResourceRef<T>& ref : table)
    if (!ref.IsNull() && !ref.IsBound()) ref.Bind(flags);
}

} // namespace

Z_MEMBER_LIST(zCVhLibraryGo,
  Tuning(51, 0, Z_FIELD(m_fRadarRange, 0, "Radar Range")),
  Tuning(51, 1, Z_FIELD(m_fZeroThrustSpeed, 0, "Zero Thrust Speed")),
  Tuning(51, 2, Z_FIELD(m_fTwiceSpeedThrust, 0, "Twice Speed Thrust")),
  Tuning(52, 3, Z_FIELD(m_fStartingDist, 0, "Warmup Starting Dist")),
  Tuning(52, 4, Z_FIELD(m_fEndingDist, 0, "Arrival BrakingDist")),
  Tuning(53, 5, Z_FIXED_ARRAY(m_afSpeedCreditRatio, 0, "Sc Fast Ratio")),
  Tuning(53, 6, Z_FIELD(m_fPriceFactor, 0, "Price Factor")),
  Tuning(54, 7, Z_FIELD(m_fManualCameraMoveSpeed, 0, "Manual Camera Speed")),
  Tuning(59, 8, Z_FIELD(m_fManualCameraPixelBorder, 0, "Manual Camera Border")),
  Tuning(57, 9, Z_FIELD(m_fBkgSizeFactor, 0, "BkgSizeFactor")),
  Tuning(57, 10, Z_FIELD(m_fBkgVelocityFactor, 0, "BkgVelocityFactor")),
  Tuning(57, 11, Z_FIELD(m_fFrontSizeFactor, 0, "FrontSizeFactor")),
  Tuning(57, 12, Z_FIELD(m_fFrontVelocityFactor, 0, "FrontVelocityFactor")),
  Tuning(58, 13, Z_FIELD(m_fObjectSpawnTrackDist, 0, "ObjectSpawnTrackDist")),
  Tuning(58, 14, Z_FIELD(m_fObjectSpawnDist, 0, "ObjectSpawnDist")),
  Tuning(61, 15, Z_FIELD(m_fSpeechInDelay, 0, "Speech In Delay")),
  Tuning(61, 16, Z_FIELD(m_fSpeechOutDelay, 0, "Speech Out Delay")),
  Tuning(62, 17, Z_FIELD(m_fAcknowsDelay, 0, "Acknows Delay")),
  Tuning(63, 18, Z_FIELD(m_fHexDestroyedAcknowssDelay, 0, "Hex Destroyed Acknows Delay")),
  Tuning(63, 19, Z_FIELD(m_fPirateDestroyedAcknowssDelay, 0, "Pirate Destroyed Acknows Delay")),
  Tuning(65, 20, Z_FIELD(m_fDestroyAcknowsWait, 0, "Destroyed Acknows wait time")),
  Tuning(64, 21, Z_FIELD(m_f3dHoverToolTipDelay, 0, "3d Hover ToolTip Delay")),
  zVhBetween(55, 55, Z_STEP(ReadTwoCinematics)),
  zVhBetween(45, 49, Z_STEP(DropMissionDatas)),
  Table(38, "- Hex Library -", 23, Z_FIXED_ARRAY(m_apShipHexes, 0, "Ship Hexes")),
  zVhBetween(38, 48, Z_STEP(DropPlayerShips)),
  zVhBetween(38, 48, Z_STEP(DropAiShips)),
  Table(47, "- Run Entity Library -", 24, Z_FIXED_ARRAY(m_apRunEntities, 0, "Run Entities")),
  zVhBetween(38, 48, Z_STEP(DropRunEntityGroups)),
  Table(38, "- Bonus Library -", 25, Z_FIXED_ARRAY(m_apBonuses, 0, "Bonuses")),
  Table(38, "- Projectile Library -", 26, Z_FIXED_ARRAY(m_apProjectiles, 0, "Projectiles")),
  Table(40, "- Sound Library -", 27, Z_FIXED_ARRAY(m_aoSoundCpts, 0, "Sounds")),
  Table(44, "- Music Library -", 28, Z_FIXED_ARRAY(m_aoMusicCpts, 0, "Musics")),
  Table(43, "- Geometriy Library -", 33, Z_FIXED_ARRAY(m_arGeometries, 0, "Geometries")),
  Table(38, "- Material Library -", 34, Z_FIXED_ARRAY(m_arMaterials, 0, "Materials")),
  Table(41, "- Particle Library -", 29, Z_FIXED_ARRAY(m_apParticles, 0, "Particles")),
  Table(42, "- Fx Library -", 30, Z_FIXED_ARRAY(m_apFx, 0, "Fx")),
  Table(56, "- Cinematic Library -", 31, Z_FIXED_ARRAY(m_apCinematic, 0, "Cinematic")),
  Table(60, "- Communication Library -", 32, Z_FIXED_ARRAY(m_apCommunication, 0, "Communication")),
  Table(38, "- Font Library -", 35, Z_FIXED_ARRAY(m_arFont, 0, "Fonts")),
  Table(38, "- Ui Texture Library -", 22, Z_FIXED_ARRAY(m_arUiTextures, 0, "Ui Textures")))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhLibraryGo, "the content library is damaged or cut short")

void zCVhLibraryGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Library"_zl);
  meta->SetIcon("@ui\\16-file-archive.png"_zl);
  meta->SetVersion(1, 65);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}

zCVhLibraryGo::zCVhLibraryGo() {
  for (zInt32 i = 0; i < kSoundCount; ++i) AddComponent(zCStringView::FromSz(zVhGetSoundIdName(i)), &m_aoSoundCpts[i]);
  for (zInt32 i = 0; i < kMusicCount; ++i) AddComponent(zCStringView::FromSz(zVhGetMusicIdName(i)), &m_aoMusicCpts[i]);
  for (auto& pointer : m_apShipHexes) zCTGoPtr<zIVhShipHexGo>::MakeAttached(&pointer, this);
  for (auto& pointer : m_apRunEntities) zCTGoPtr<zIVhRunEntityGo>::MakeAttached(&pointer, this);
  for (auto& pointer : m_apBonuses) zCTGoPtr<zCVhBonusGo>::MakeAttached(&pointer, this);
  for (auto& pointer : m_apProjectiles) zCTGoPtr<zIVhProjectileGo>::MakeAttached(&pointer, this);
  for (auto& pointer : m_apParticles) zCTGoPtr<zCVhParticleGo>::MakeAttached(&pointer, this);
  for (auto& pointer : m_apFx) zCTGoPtr<zCFxGo>::MakeAttached(&pointer, this);
  for (auto& pointer : m_apCinematic) zCTGoPtr<zCCinematicGo>::MakeAttached(&pointer, this);
  for (auto& pointer : m_apCommunication) zCTGoPtr<zCVhCommunicationGo>::MakeAttached(&pointer, this);
}

void zCVhLibraryGo::Register() {
  zIImmaterialGo::Register();
  // Null without the game's pipeline (no window): the override then stays unbound.
  m_aoMaterialOverrides[0].m_pForcedPass = zFindForcedRenderPass("Radar"_zl);
  LoadNamed(m_arGeometries);
  for (zInt32 i = 0; i < kMaterialCount; ++i) {
    zCTResourceRef<zCMaterial>& ref = m_arMaterials[i];
    if (ref.IsNull()) continue;
    if (!ref.IsBound()) ref.Bind();
    // A material that did not load leaves its handle empty: it was told then and is skipped now.
    zCMaterial* material = i >= 2 && ref.IsBound() ? ref.Get() : nullptr;
    if (!material) continue;
    material->m_bSelfIllum = 1;
    material->m_bCastsShadows.UiSetIsFalse(true);
    material->SetShaderMode(Holds(kModeZeroMaterials, i) ? 0 : 1);
  }
  LoadNamed(m_arFont);
  LoadNamed(m_arUiTextures, zTEXTURE_UI_FLAGS);
  for (zInt32 id : kLoopingSounds) m_aoSoundCpts[id].SetCanLoop(true);
  for (zInt32 id = 0; id < kSoundCount; ++id)
    m_aoSoundCpts[id].Set2d(!Holds(kPlacedSounds, id));
  if (auto* scene = dynamic_cast<zCVhGameScene*>(m_pScene); scene && !scene->m_pLibrary) scene->m_pLibrary = this;
}

void zCVhLibraryGo::PostRegister() {
  zIImmaterialGo::PostRegister();
  BindIndexedTable(m_apShipHexes, [](zIVhShipHexGo& hex) { return hex.GetShipHexSettings(); });
  BindIndexedTable(m_apRunEntities, [](zIVhRunEntityGo& entity) { return entity.GetSettings(); });
  BindTable(m_apBonuses);
  BindTable(m_apParticles);
  BindTable(m_apFx);
  BindTable(m_apCinematic);
  BindTable(m_apCommunication);
  BindTable(m_apProjectiles);
}

void zCVhLibraryGo::Unregister() {
  zIImmaterialGo::Unregister();
  if (auto* scene = dynamic_cast<zCVhGameScene*>(m_pScene); scene && scene->m_pLibrary == this) scene->m_pLibrary = nullptr;
  ReleaseTable(m_arFont);
  ReleaseTable(m_arUiTextures);
  ReleaseTable(m_arGeometries);
  ReleaseTable(m_arMaterials);
  // The pipeline may go before the library registers again.
  m_aoMaterialOverrides[0].m_pForcedPass = nullptr;
}

zCVhProjectileSettings* zCVhLibraryGo::GetProjectileSettings(zInt32 iIndex) const {
  zIVhProjectileGo* projectile = BoundAt(m_apProjectiles, iIndex);
  return projectile ? projectile->GetSettings() : nullptr;
}

zCVhBonusSettings* zCVhLibraryGo::GetBonusSettings(zInt32 iIndex) const {
  zCVhBonusGo* bonus = BoundAt(m_apBonuses, iIndex);
  return bonus ? bonus->GetBonusSettings() : nullptr;
}

zCVhRunEntitySettings* zCVhLibraryGo::GetRunEntitySettings(zInt32 iIndex) const {
  zIVhRunEntityGo* entity = BoundAt(m_apRunEntities, iIndex);
  return entity ? entity->GetSettings() : nullptr;
}
