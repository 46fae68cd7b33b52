/*
 * Holds a level's track, player ship and look, reads them from files of many versions, and plugs
 * them into the run. Registration binds the library and the named objects; Start then lends the
 * run manager pointers to the embedded track and to this object and spawns the player's ship. Stop
 * takes those pointers back, as does the destructor when Stop has not run. m_pStartedRunManager
 * remembers which manager received them.
 */
#include "game/run/zVhLevelSettingsGo.h"

#include "common/math/zMatrix4.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/components/zCinematicGo.h"
#include "game/run/zVhGameScene.h"
#include "game/kit/zVhMemberRows.h"
#include "game/run/zVhRunCamera.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunWarmup.h"
#include "game/ship/zHexDraw.h"
#include "game/ship/zVhLibraryObjects.h"

namespace {

// The position from 1.18 on, as three named floats.
bool SerializePosition(zISerializer& serializer, zCVec3& p, zSz) {
  // The chain ends at the first float that fails, so the position may then be partly overwritten.
  return zSerializeFloatMember(serializer, p.m_fX, "m_fX") && zSerializeFloatMember(serializer, p.m_fY, "m_fY") &&
         zSerializeFloatMember(serializer, p.m_fZ, "m_fZ");
}

// Versions 1.8 to 1.14 named pirates by index; whatever length a file gave them is read and dropped.
bool DropPirateIndices(zISerializer& serializer, zCVhLevelSettingsGo&) {
  zInt32 dropped[1] = {};
  return zSerializeFixedArrayMember(serializer, dropped, "aiPirateIndex");
}

}  // namespace

// Saved order; the editor lists the hex nuts before the track. The values older files held and
// nothing reads are read from exactly the versions that held them and never written; so is the
// starting spawn, which files stopped holding in 1.15.
Z_MEMBER_LIST(zCVhLevelSettingsGo,
  zSince(18, Z_SAVED_WITH(m_v3Position, SerializePosition)),
  zOnlyBefore(4, Z_DROPPED(zCVhRunTrack, "oRunTrackTemp")),
  zVhBetween(4, 8, Z_DROPPED(zFloat, "fTemp")),
  zVhBetween(4, 8, Z_DROPPED(zFloat, "fTemp")),
  zVhBetween(14, 15, Z_DROPPED(zCVhRunWarmup, "oRunWarmup")),
  zSince(9, zShownAt(1, Z_FIELD(m_oRunTrack, 0, "Run Track"))),
  zVhBetween(5, 9, Z_DROPPED(zFloat, "fTemp")),
  zSince(7, zShownAt(0, Z_FIELD(m_fStartingHexNut, 0, "Starting Hexnut"))),
  zOnlyBefore(6, Z_DROPPED(zCVhRunCamera, "oRunCamera")),
  zOnlyBefore(3, Z_DROPPED(zInt32, "iTemp")),
  zVhBetween(15, 16, Z_DROPPED(zInt32, "")),
  zSince(17, zShownAt(2, Z_FIELD_WITH(m_pPlayerShipSettings, 0, "Player Ship Shape", zVhSaveGoPtr<zCTGoPtr<zCVhPlayerShipGo>>))),
  zSince(19, zShownAt(3, Z_FIELD_WITH(m_pIntroCine, 0, "Intro cine", zVhSaveGoPtr<zCTGoPtr<zCCinematicGo>>))),
  zVhBetween(3, 14, Z_SAVED(m_oStartingSpawn)),
  zVhBetween(8, 14, Z_STEP(DropPirateIndices)),
  zSince(13, zShownAt(4, Z_FIELD(m_iMusicIndex, 0, "Level Music"))),
  zSince(1, zShownAt(5, Z_FIELD(m_fGlowIntensity, 0, "Glow Intensity"))),
  zSince(11, zShownAt(6, Z_FIELD(m_fBkgVelocityFactor, 0, "Bkg Velocity Factor"))),
  zSince(11, zShownAt(7, Z_FIELD(m_fBkgSizeFactor, 0, "Bkg Size Factor"))),
  zSince(12, zShownAt(8, Z_FIELD(m_fFrontVelocityFactor, 0, "Front Velocity Factor"))),
  zSince(12, zShownAt(9, Z_FIELD(m_fFrontSizeFactor, 0, "Front Size Factor"))))
Z_SERIALIZE_MEMBER_LIST_WHOLE_REPORTED(zCVhLevelSettingsGo, "a level's settings are damaged or cut short")

void zCVhLevelSettingsGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Level Settings"_zl);
  meta->SetIcon("@ui\\16-tool-a.png"_zl);
  // The 19 matches the newest zSince in the list, the intro cine, and has to rise with the next
  // addition. The bounds of zVhBetween are inclusive: a 1.14 file still holds the starting spawn,
  // a 1.15 file does not.
  meta->SetVersion(1, 19);
  zDeclareMemberList(meta, GetMemberList());
}

zCVhLevelSettingsGo::zCVhLevelSettingsGo() {
  zCTGoPtr<zCVhPlayerShipGo>::MakeAttached(&m_pPlayerShipSettings, this);
  zCTGoPtr<zCCinematicGo>::MakeAttached(&m_pIntroCine, this);
  m_bNeedsUpdate = true;
}

zCVhLevelSettingsGo::~zCVhLevelSettingsGo() {
  // Only a run this object started is ended here: its run manager is still the one it gave the
  // track and the spawn to.
  if (m_pStartedRunManager) {
    // Stop clears m_pStartedRunManager, so this point is reached only when the object is destroyed
    // while still started. The manager would otherwise keep pointers into freed memory.
    m_oRunTrack.ReleaseZones();
    m_oStartingSpawn.ReleaseFromRun();
    // Compared first because another level's settings may have installed their own track since;
    // that one must stay.
    if (m_pStartedRunManager->m_pTrack == &m_oRunTrack) m_pStartedRunManager->m_pTrack = nullptr;
    if (m_pStartedRunManager->m_pLevelSettings == this) m_pStartedRunManager->m_pLevelSettings = nullptr;
  }
}

zCVhRunManager* zCVhLevelSettingsGo::FindRunManager() const {
  // The cast gives null both for no scene and for a scene of another class, so callers have one
  // case to check.
  auto* scene = dynamic_cast<zCVhGameScene*>(m_pScene);
  return scene ? &scene->GetRunManager() : nullptr;
}

void zCVhLevelSettingsGo::BindLibrary() {
  auto* scene = dynamic_cast<zCVhGameScene*>(m_pScene);
  // Called from Register and again from Start, since the library may register after this object.
  // Once bound, further calls do nothing.
  if (m_bLibraryBound || !scene || !scene->m_pLibrary) return;
  m_oStartingSpawn.m_pLibrary = scene->m_pLibrary;
  m_bLibraryBound = true;
}

void zCVhLevelSettingsGo::BindPointer(zIGoPtr& pointer) {
  // An empty name means the level names no target, and the pointer is left alone. A bound pointer
  // is not activated twice, which lets Start repeat what PostRegister already tried.
  if (!pointer.GetTargetName().IsEmpty() && !pointer.IsBound()) pointer.Activate(zGOPTR_ACTIVATION);
}

void zCVhLevelSettingsGo::Register() {
  zCGameObject::Register();
  BindLibrary();
}

void zCVhLevelSettingsGo::PostRegister() {
  zCGameObject::PostRegister();
  BindPointer(m_pPlayerShipSettings);
  BindPointer(m_pIntroCine);
}

void zCVhLevelSettingsGo::Unregister() {
  if (m_bLibraryBound) {
    m_oStartingSpawn.m_pLibrary = nullptr;
    m_bLibraryBound = false;
  }
  m_pPlayerShipSettings.Deactivate();
  m_pIntroCine.Deactivate();
  zCGameObject::Unregister();
}

void zCVhLevelSettingsGo::Start() {
  zCGameObject::Start();
  zCVhRunManager* manager = FindRunManager();
  // In a scene without a run manager the object starts as a plain game object and lends nothing.
  if (!manager) return;
  // Recorded before anything is lent, so that the early returns below still leave Stop and the
  // destructor able to undo it.
  m_pStartedRunManager = manager;
  manager->m_pTrack = &m_oRunTrack;
  m_oRunTrack.m_pRunManager = manager;
  m_oRunTrack.BindToScene();
  manager->m_pLevelSettings = this;
  BindLibrary();
  // Without a library, or without a player ship further down, only the spawn is skipped: the track
  // and the settings stay with the manager.
  if (!m_bLibraryBound) return;
  BindPointer(m_pPlayerShipSettings);
  zCVhPlayerShipGo* player = m_pPlayerShipSettings.Get();
  if (!player) return;
  // The spawn record must know its manager before it spawns a ship.
  m_oStartingSpawn.LinkToRunManager(*manager);
  m_oStartingSpawn.SpawnShip(player->m_oShipSettings, zCVec3::Zero, nullptr, 1, true);
}

void zCVhLevelSettingsGo::Stop() {
  // Null when Start found no manager or never ran, hence the checks below. The releases run
  // regardless.
  zCVhRunManager* manager = m_pStartedRunManager;
  m_oRunTrack.ReleaseZones();
  m_oRunTrack.m_pRunManager = nullptr;
  if (manager && manager->m_pTrack == &m_oRunTrack) manager->m_pTrack = nullptr;
  // A spawn record that never ran holds no ship: releasing it changes nothing.
  m_oStartingSpawn.ReleaseFromRun();
  if (manager && manager->m_pLevelSettings == this) manager->m_pLevelSettings = nullptr;
  m_pStartedRunManager = nullptr;
  // The base stops last, mirroring Start, where it goes first.
  zCGameObject::Stop();
}

void zCVhLevelSettingsGo::DrawDebug(zIDebugDrawer& drawer) {
  zCGameObject::DrawDebug(drawer);
  // The preview of track and ship is for a level that is not running; once started, only the
  // base's drawing remains.
  if (IsStarted()) return;
  m_oRunTrack.DrawDebug(m_v3Position, drawer);
  const zCVhPlayerShipGo* player = m_pPlayerShipSettings.Get();
  if (!player) return;
  const zCTHexGrid<zCHexCell>& grid = player->m_oShipSettings.m_oShipShape.m_oGrid;
  zCMatrix4 place;
  zCMatrix4::SetFromQuatPos(zCQuaternion::Identity, m_v3Position, place);
  const zCUInt2 size = grid.m_u2Size;
  // Grid indices count from a corner, while the shape is drawn around its centre cell: with the
  // centre at (3, 2), column 0 of row 0 is drawn at (-3, -2) and column 3 of row 2 at (0, 0). The
  // casts to zInt come before the subtraction so that cells left of or above the centre get
  // negative coordinates. An empty grid draws nothing.
  for (zUInt32 row = 0; row < size.m_uY; ++row)
    for (zUInt32 col = 0; col < size.m_uX; ++col)
      zHexDrawShapeCell(place, grid, zInt(col) - grid.m_i2Center.m_iX, zInt(row) - grid.m_i2Center.m_iY, drawer,
                        zCColor(1.0f, 1.0f, 1.0f, 1.0f), 1.0f, false);
}
