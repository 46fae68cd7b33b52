#pragma once
// The game unit's fixed order of 176 queue entries: its 153 classes, the pointer base zIGoPtr
// queued again each time one of the game's fields needs it (it is built once, by the main unit's
// list, and every later entry finds it), the vectors and buffers of pointers the game's fields
// hold, and its two typed resource references, each entry where the unit queues it.
//
// ROW(T) is a class the program builds; LATER(T) holds the place of a class whose subsystem has not
// built it yet. ROW_OF(Kind, T) and LATER_OF(Kind, T) are the same pair for a composite type over
// the element class T, Kind being Vector (zCTArray<T*>), Buffer (its element storage) or
// ResourceRef (zCTResourceRef<T>); a composite is landed only when its element class is, since it
// reads the element's meta class. A vector stands before its buffer: it builds the buffer first,
// and the buffer's own entry finds it built. Only a token list: the glue expands it into the
// announcement list, the tests into names.

// clang-format off
#define Z_GAME_UNIT_TYPES(ROW, LATER, ROW_OF, LATER_OF) \
  ROW(zCVhHexGridManager) ROW(zCVhPlayerShipSettings) ROW(zCVhPlayerShip) ROW(zCVhLevelSettingsGo) \
  ROW(zCVhPlayerShipGo) ROW(zCVhDialogLine) ROW(zCVhCommunicationGo) ROW(zCVhMissionStartingAbility) \
  ROW(zCVhMissionDataGo) ROW(zCVhTrackObjectGo) ROW(zCVhTrackMessageScreenGo) ROW(zCVhTrackCinematicGo) \
  ROW(zCVhShipHexCargoSettings) ROW(zCVhShipHexCargo) ROW(zCVhWindowLayer) ROW(zCVhPanelAnim) \
  ROW(zCVhBoard) ROW(zIVhAbilitySettings) ROW(zIVhAbility) ROW(zCVhBuildHexAbilitySettings) \
  ROW(zCVhBuildHexAbility) ROW(zCVhScrollPanel) ROW(zCVhHexToolTip) ROW(zCVhToolTipZone) \
  ROW(zCVhCardDesc) ROW(zCVhProgressBoard) ROW(zCVhBuildButton) ROW(zCVhShipToolTip) ROW(zCVhHexMenu) \
  ROW(zCVhBlinkPicture) ROW(zCVhRunEntitySettings) ROW(zCVhRunEntity) ROW(zCVhBasicEntitySettings) \
  ROW(zCVhBasicEntity) ROW(zCVhSteeringEntitySettings) ROW(zCVhSteeringEntity) ROW(zCVhBonusSettings) \
  ROW(zCVhBonus) ROW(zCVhOption) ROW(zCVhScrollBar) ROW(zCVhLogbook) ROW(zCVhCampaignGs) \
  ROW(zCVhShipHexPowerGenSettings) ROW(zCVhShipHexPowerGen) ROW(zCVhLogbookListButton) \
  ROW(zIVhRunEntityGo) ROW(zCVhProjectileSettings) ROW(zCVhProjectile) ROW(zCVhDebugDrawSettings) \
  ROW(zCVhZoneStrikeAbility) ROW(zCVhActionIndicator) ROW(zCVhGroupToolTip) ROW(zCVhOffscreenIcon) \
  ROW(zCVhTrailSettings) ROW(zCVhStarfighterEntitySettings) ROW(zCVhStarfighterEntity) \
  ROW(zCVhParticleGo) ROW(zCVhProjectileMissileSettings) ROW(zCVhProjectileMissile) \
  ROW(zCVhAsteroidEntitySettings) ROW(zCVhAsteroidEntity) ROW(zCVhOffscreenIndicator) ROW(zCVh2dHandle) \
  ROW_OF(Vector, zCVhTrackBkgKey) ROW(zIGoPtr) ROW_OF(Vector, zCVhMissionStartingAbility) \
  ROW_OF(ResourceRef, zCGeometry) ROW(zIGoPtr) ROW(zIGoPtr) ROW(zIGoPtr) ROW(zIGoPtr) \
  ROW_OF(Buffer, zCVhTrackBkgKey) ROW_OF(Buffer, zCVhMissionStartingAbility) ROW(zCVhGlowRenderLayer) \
  ROW(zCVhRunLightGo) ROW(zCVhMessageCineBloc) ROW(zCVhTargetShipCineBloc) ROW(zCVhSlideCineBloc) \
  ROW(zCVhSlidePicture) ROW(zIVhProjectileGo) ROW(zCVhProjectileLaserSettings) ROW(zCVhProjectileLaser) \
  ROW(zCVhProjectileTorpedoSettings) ROW(zCVhProjectileTorpedo) ROW(zCVhStationShipSettings) \
  ROW(zCVhStationShip) ROW(zCVhShipHexExt) ROW(zCVhShipHexWeaponSettings) ROW(zCVhShipHexWeapon) \
  ROW(zCVhWeaponControllerSettings) ROW(zCVhWeaponController) ROW(zCVhGunShootSettings) \
  ROW(zCVhShipHexStdGunSettings) ROW(zCVhShipHexStdGun) ROW(zCVhShipHexCommandSettings) \
  ROW(zCVhShipHexCommand) ROW(zCVhShipHexThrusterSettings) ROW(zCVhShipHexThruster) \
  ROW(zCVhShipGridPicto) ROW(zCVhReorientHexAbility) ROW(zCVhEnergyIndicator) ROW(zCVhHexButton) \
  ROW(zIVhShipHexGo) ROW(zCVhRepairAbilitySettings) ROW(zCVhRepairAbility) ROW(zCVhDirSelectAbility) \
  ROW(zCVhPlanetGo) ROW(zCVhCameraGo) ROW(zCVhStationShipGo) ROW(zCVhBonusGo) \
  ROW(zCVhCameraSettingsGo) ROW(zIGoPtr) ROW(zIGoPtr) ROW(zIGoPtr) ROW(zIGoPtr) ROW(zIGoPtr) ROW(zIGoPtr) \
  ROW_OF(Vector, zCVhPatternWaypoint) ROW_OF(Buffer, zCVhPatternWaypoint) ROW(zCVhButtonOnBoard) \
  ROW(zCVhInfoButton) ROW(zCVhBuyButton) ROW(zCVhMissionButton) ROW(zCVhStretchPicture) \
  ROW(zCVhPlayerButton) ROW(zCVhGetPlayerNameGs) ROW(zCVhMainMenuGs) ROW(zCVhMessageGs) \
  ROW(zCVhCreditsGs) ROW(zCVhHexActionToolTip) ROW(zCVhShipHexSentrySettings) ROW(zCVhShipHexSentry) \
  ROW(zCVhShipHexEmptySettings) ROW(zCVhShipHexEmpty) ROW(zCVhShipHexFactorySettings) \
  ROW(zCVhShipHexFactory) ROW(zCVhShipHexShieldSettings) ROW(zCVhShipHexShield) ROW(zCVhShipHexCargoGo) \
  ROW(zCVhStatsSampleGo) ROW(zCVhBackGroundSwapGo) ROW(zCVhLogoGs) ROW(zCVhPauseMenuGs) \
  ROW(zCVhStartMenuBoard) ROW(zIGoPtr) ROW_OF(ResourceRef, zCMusic) ROW(zCVhShipHexCommandGo) \
  ROW(zCVhShipHexPowerGenGo) ROW(zCVhShipHexFactoryGo) ROW(zCVhShipHexThrusterGo) \
  ROW(zCVhShipHexShieldGo) ROW(zCVhShipHexStdGunGo) ROW(zCVhShipHexEmptyGo) ROW(zCVhShipHexSentryGo) \
  ROW(zCVhShipHexGo) ROW(zCShipHexCellPick3dAdapter) ROW(zCShipHexCellDraw3dAdapter) \
  ROW(zCVhStarfighterEntityGo) ROW(zCVhAsteroidEntityGo) ROW(zCVhSpawnFakeGpnGo) \
  ROW(zCVhSpawnFakeBonusGo) ROW(zCVhSpawnFakeShipHexGo) ROW(zCVhSpawnFakePlayerShipGo) \
  ROW(zCVhSpawnFakeCollisionGo) ROW(zCVhSpawnFakeRaycastGo) ROW(zCVhSpawnFakeEntityGo) \
  ROW(zCVhProjectileLaserGo) ROW(zCVhProjectileTorpedoGo) ROW(zCVhProjectileMissileGo) ROW(zIGoPtr) \
  ROW(zIGoPtr) ROW(zIGoPtr) ROW(zCVhOffscreenIndicatorArrow) ROW(zCVhTimerBoard) ROW(zCVhHexNutBoard) \
  ROW(zCVhCargoBoard)
// clang-format on
