// The game unit's announcement list (zGameUnitTypes.h), announced after every other list, so that
// the order of the engine's types before it stays as it was. A class of the game lands by giving
// it its identity line in its own header, turning its LATER into ROW (and its composites' LATER_OF
// into ROW_OF) and including its header below.

#include "reflect/zGameUnitTypes.h"

#include "common/files/zResource.h"
#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zReflect.h"
#include "engine/audio/zSound.h"
#include "engine/game/zGoPtr.h"
#include "engine/scene3d/zGeometry.h"
#include "game/flow/zVhBackGroundSwapGo.h"
#include "game/flow/zVhGameCineBlocs.h"
#include "game/flow/zVhCampaignGs.h"
#include "game/records/zVhCommunication.h"
#include "game/flow/zVhDialogStates.h"
#include "game/flow/zVhGlowRenderLayer.h"
#include "game/flow/zVhLogoGs.h"
#include "game/flow/zVhMainMenuGs.h"
#include "game/flow/zVhOptionWindow.h"
#include "game/flow/zVhPauseMenuGs.h"
#include "game/flow/zVhStatsSampleGo.h"
#include "game/hud/zVhBlinkPicture.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhButtonKinds.h"
#include "game/hud/zVhEnergyIndicator.h"
#include "game/hud/zVhFramedToolTips.h"
#include "game/hud/zVhHexMenu.h"
#include "game/hud/zVhOffscreenIcon.h"
#include "game/hud/zVhToolTip.h"
#include "game/hud/zVhPanelAnim.h"
#include "game/hud/zVhPlayerButton.h"
#include "game/hud/zVhScrollPanel.h"
#include "game/hud/zVhWindowLayer.h"
#include "game/board/zVhLogbookListButton.h"
#include "game/board/zVhWindowRecords.h"
#include "game/run/zVhAsteroidEntity.h"
#include "game/run/zVhRunViewGos.h"
#include "game/run/zVhStarfighterEntity.h"
#include "game/run/zVhBonus.h"
#include "game/run/zVhBasicEntity.h"
#include "game/run/zVhDebugDrawSettings.h"
#include "game/run/zVhPattern.h"
#include "game/run/zVhDesignDataGo.h"
#include "game/run/zVhParticleGo.h"
#include "game/run/zVhProjectile.h"
#include "game/run/zVhProjectileSettings.h"
#include "game/run/zVhRunEntity.h"
#include "game/run/zVhLevelSettingsGo.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhTestSpawners.h"
#include "game/run/zVhTrackMessageGo.h"
#include "game/run/zVhTrackObjectGo.h"
#include "game/run/zVhTrailSettings.h"
#include "game/run/zVhWeaponController.h"
#include "game/ship/zShipHexCellAdapters.h"
#include "game/ship/zVhAbility.h"
#include "game/ship/zVhAbilitySettings.h"
#include "game/ship/zVhGunShootSettings.h"
#include "game/ship/zVhHexGridManager.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShipGridPicto.h"
#include "game/ship/zVhShipHexCargo.h"
#include "game/ship/zVhShipHexCommand.h"
#include "game/ship/zVhShipHexEmpty.h"
#include "game/ship/zVhShipHexExt.h"
#include "game/ship/zVhShipHexFactory.h"
#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipHexPowerGen.h"
#include "game/ship/zVhShipHexShield.h"
#include "game/ship/zVhShipHexSentry.h"
#include "game/ship/zVhShipHexStdGun.h"
#include "game/ship/zVhShipHexThruster.h"
#include "game/ship/zVhShipHexWeapon.h"
#include "game/ship/zVhShipHexWeaponSettings.h"
#include "game/ship/zVhShipSettings.h"
#include "game/ship/zVhPlayerShip.h"
#include "game/ship/zVhStationShip.h"
#include "reflect/zProgramTypes.h"

// The three composite kinds, each over pointers to its element class but the typed reference.
#define Z_GAME_ANNOUNCE_Vector(T) zTMetaAnnouncement<zCTArray<T*>>()
#define Z_GAME_ANNOUNCE_Buffer(T) zTMetaAnnouncement<zTArrayBuffer<T*>>()
#define Z_GAME_ANNOUNCE_ResourceRef(T) zTResourceRefAnnouncement<T>()
#define Z_GAME_ANNOUNCE_ROW_OF(KIND, T) Z_GAME_ANNOUNCE_##KIND(T),
#define Z_GAME_ANNOUNCE_LATER_OF(KIND, T)

namespace {

constexpr zSMetaTypeAnnouncement kGameUnitTypes[] = {
    Z_GAME_UNIT_TYPES(Z_META_ANNOUNCE_ROW, Z_META_ANNOUNCE_LATER, Z_GAME_ANNOUNCE_ROW_OF, Z_GAME_ANNOUNCE_LATER_OF)};

}  // namespace

void zAnnounceGameUnitTypes() { zAnnounceMetaTypes(kGameUnitTypes); }
