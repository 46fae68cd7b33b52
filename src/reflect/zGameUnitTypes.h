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
  ROW(zCVhMissionDataGo) LATER(zCVhTrackObjectGo) ROW(zCVhTrackMessageScreenGo) ROW(zCVhTrackCinematicGo) \
  ROW(zCVhShipHexCargoSettings) ROW(zCVhShipHexCargo) ROW(zCVhWindowLayer) ROW(zCVhPanelAnim) \
  ROW(zCVhBoard) ROW(zIVhAbilitySettings) ROW(zIVhAbility) ROW(zCVhBuildHexAbilitySettings) \
  ROW(zCVhBuildHexAbility) ROW(zCVhScrollPanel) LATER(zCVhHexToolTip) ROW(zCVhToolTipZone) \
  ROW(zCVhCardDesc) ROW(zCVhProgressBoard) LATER(zCVhBuildButton) LATER(zCVhShipToolTip) ROW(zCVhHexMenu) \
  ROW(zCVhBlinkPicture) ROW(zCVhRunEntitySettings) ROW(zCVhRunEntity) ROW(zCVhBasicEntitySettings) \
  ROW(zCVhBasicEntity) ROW(zCVhSteeringEntitySettings) ROW(zCVhSteeringEntity) ROW(zCVhBonusSettings) \
  ROW(zCVhBonus) ROW(zCVhOption) ROW(zCVhScrollBar) ROW(zCVhLogbook) ROW(zCVhCampaignGs) \
  LATER(zCVhShipHexPowerGenSettings) LATER(zCVhShipHexPowerGen) ROW(zCVhLogbookListButton) \
  ROW(zIVhRunEntityGo) ROW(zCVhProjectileSettings) ROW(zCVhProjectile) ROW(zCVhDebugDrawSettings) \
  ROW(zCVhZoneStrikeAbility) ROW(zCVhActionIndicator) LATER(zCVhGroupToolTip) ROW(zCVhOffscreenIcon) \
  ROW(zCVhTrailSettings) LATER(zCVhStarfighterEntitySettings) LATER(zCVhStarfighterEntity) \
  ROW(zCVhParticleGo) ROW(zCVhProjectileMissileSettings) ROW(zCVhProjectileMissile) \
  ROW(zCVhAsteroidEntitySettings) ROW(zCVhAsteroidEntity) ROW(zCVhOffscreenIndicator) ROW(zCVh2dHandle) \
  ROW_OF(Vector, zCVhTrackBkgKey) ROW(zIGoPtr) ROW_OF(Vector, zCVhMissionStartingAbility) \
  ROW_OF(ResourceRef, zCGeometry) ROW(zIGoPtr) ROW(zIGoPtr) ROW(zIGoPtr) ROW(zIGoPtr) \
  ROW_OF(Buffer, zCVhTrackBkgKey) ROW_OF(Buffer, zCVhMissionStartingAbility) ROW(zCVhGlowRenderLayer) \
  LATER(zCVhRunLightGo) ROW(zCVhMessageCineBloc) ROW(zCVhTargetShipCineBloc) ROW(zCVhSlideCineBloc) \
  ROW(zCVhSlidePicture) ROW(zIVhProjectileGo) ROW(zCVhProjectileLaserSettings) ROW(zCVhProjectileLaser) \
  ROW(zCVhProjectileTorpedoSettings) ROW(zCVhProjectileTorpedo) ROW(zCVhStationShipSettings) \
  ROW(zCVhStationShip) ROW(zCVhShipHexExt) ROW(zCVhShipHexWeaponSettings) ROW(zCVhShipHexWeapon) \
  ROW(zCVhWeaponControllerSettings) ROW(zCVhWeaponController) ROW(zCVhGunShootSettings) \
  ROW(zCVhShipHexStdGunSettings) ROW(zCVhShipHexStdGun) ROW(zCVhShipHexCommandSettings) \
  ROW(zCVhShipHexCommand) LATER(zCVhShipHexThrusterSettings) LATER(zCVhShipHexThruster) \
  ROW(zCVhShipGridPicto) ROW(zCVhReorientHexAbility) ROW(zCVhEnergyIndicator) ROW(zCVhHexButton) \
  ROW(zIVhShipHexGo) ROW(zCVhRepairAbilitySettings) ROW(zCVhRepairAbility) ROW(zCVhDirSelectAbility) \
  LATER(zCVhPlanetGo) LATER(zCVhCameraGo) ROW(zCVhStationShipGo) ROW(zCVhBonusGo) \
  LATER(zCVhCameraSettingsGo) ROW(zIGoPtr) ROW(zIGoPtr) ROW(zIGoPtr) ROW(zIGoPtr) ROW(zIGoPtr) ROW(zIGoPtr) \
  ROW_OF(Vector, zCVhPatternWaypoint) ROW_OF(Buffer, zCVhPatternWaypoint) LATER(zCVhButtonOnBoard) \
  LATER(zCVhInfoButton) LATER(zCVhBuyButton) LATER(zCVhMissionButton) ROW(zCVhStretchPicture) \
  ROW(zCVhPlayerButton) ROW(zCVhGetPlayerNameGs) ROW(zCVhMainMenuGs) ROW(zCVhMessageGs) \
  ROW(zCVhCreditsGs) LATER(zCVhHexActionToolTip) LATER(zCVhShipHexSentrySettings) LATER(zCVhShipHexSentry) \
  ROW(zCVhShipHexEmptySettings) ROW(zCVhShipHexEmpty) ROW(zCVhShipHexFactorySettings) \
  ROW(zCVhShipHexFactory) LATER(zCVhShipHexShieldSettings) LATER(zCVhShipHexShield) ROW(zCVhShipHexCargoGo) \
  ROW(zCVhStatsSampleGo) ROW(zCVhBackGroundSwapGo) ROW(zCVhLogoGs) ROW(zCVhPauseMenuGs) \
  ROW(zCVhStartMenuBoard) ROW(zIGoPtr) ROW_OF(ResourceRef, zCMusic) ROW(zCVhShipHexCommandGo) \
  LATER(zCVhShipHexPowerGenGo) ROW(zCVhShipHexFactoryGo) LATER(zCVhShipHexThrusterGo) \
  LATER(zCVhShipHexShieldGo) ROW(zCVhShipHexStdGunGo) ROW(zCVhShipHexEmptyGo) LATER(zCVhShipHexSentryGo) \
  ROW(zCVhShipHexGo) ROW(zCShipHexCellPick3dAdapter) ROW(zCShipHexCellDraw3dAdapter) \
  LATER(zCVhStarfighterEntityGo) ROW(zCVhAsteroidEntityGo) LATER(zCVhSpawnFakeGpnGo) \
  LATER(zCVhSpawnFakeBonusGo) LATER(zCVhSpawnFakeShipHexGo) LATER(zCVhSpawnFakePlayerShipGo) \
  LATER(zCVhSpawnFakeCollisionGo) LATER(zCVhSpawnFakeRaycastGo) LATER(zCVhSpawnFakeEntityGo) \
  ROW(zCVhProjectileLaserGo) ROW(zCVhProjectileTorpedoGo) ROW(zCVhProjectileMissileGo) ROW(zIGoPtr) \
  ROW(zIGoPtr) ROW(zIGoPtr) ROW(zCVhOffscreenIndicatorArrow) ROW(zCVhTimerBoard) ROW(zCVhHexNutBoard) \
  ROW(zCVhCargoBoard)
// clang-format on
