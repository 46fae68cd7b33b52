#pragma once
// The main unit's fixed order of 265 types: the 19 built-in types (zAnnounceBuiltinMetaTypes), then
// the rows below. ROW(T) is a class the program builds; LATER(T) holds the place of a class whose
// subsystem has not built it yet. Only a token list: the glue expands it into the announcement
// list, the tests into names.

// clang-format off
#define Z_MAIN_UNIT_CLASSES(ROW, LATER) \
  ROW(zISerializable) ROW(zCResourceRef) ROW(zCVec2) ROW(zCVec3) ROW(zCQuaternion) ROW(zCMatrix4) \
  ROW(zIAccess) ROW(zICollectionAccess) ROW(zIGameVar) ROW(zCFloatGameVar) ROW(zCUIntGameVar) \
  ROW(zCDelayGameVar) ROW(zIGameAtom) ROW(zIGameComposite) ROW(zCBox3) ROW(zCCone) ROW(zCOBox3) \
  ROW(zIResourceAction) ROW(zIGameObject) ROW(zCUInt2) ROW(zCVhLocalSettings) ROW(zCFogSettings) \
  ROW(zCClearSettings) ROW(zCCamera) ROW(zIApiObject) ROW(zIResource) ROW(zI3dObject) \
  ROW(zI3dGraphNode) ROW(zC3dRootNode) ROW(zCBasic3dGraphNode) ROW(zC3dLightBase) ROW(zC3dOmniLight) \
  ROW(zC3dSpotLight) ROW(zC3dDirectionalLight) ROW(zCSceneGraph) ROW(zIGame) ROW(zCVhPanelBlink) \
  ROW(zCInt2) ROW(zCIntRect) ROW(zCTypedPtr) ROW(zCTexture) ROW(zCUIWindow) ROW(zCUILayoutWindow) \
  ROW(zCVhButton) ROW(zCVhRunWarmupStartingShipHex) ROW(zCVhRunWarmup) ROW(zCGoComponent) \
  ROW(zCGameObject) ROW(zCLocator) ROW(zCGeometry) ROW(zIShaderParam) ROW(zCShaderParamSet) \
  ROW(zCShaderVariant) ROW(zIMapStorage) ROW(zCShader) ROW(zCTriBool) ROW(zCMaterial) \
  ROW(zCFloatRamp) ROW(zCColorRamp) ROW(zIRsSettings) ROW(zIRsRuntime) ROW(zCExtentUnion) \
  ROW(zI3dParticleEffectorSetting) ROW(zI3dParticleEffector) ROW(zC3dParticleEffectorConstraintZone) \
  ROW(zC3dParticleEffectorConstraintZoneSettings) ROW(zC3dParticleEffectorGravityPoint) \
  ROW(zC3dParticleEffectorGravityPointSettings) ROW(zC3dParticleEffectorCollisionPlane) \
  ROW(zC3dParticleEffectorCollisionPlaneSettings) ROW(zC3dParticleEffectorDamping) \
  ROW(zC3dParticleEffectorDampingSettings) ROW(zC3dParticleEffectorForceField) \
  ROW(zC3dParticleEffectorForceFieldSettings) ROW(zC3dParticleEffectorOrientWithSpeed) \
  ROW(zC3dParticleEffectorOrientWithSpeedSettings) ROW(zC3dParticleEffectorForceOrient) \
  ROW(zC3dParticleEffectorForceOrientSettings) ROW(zC3dParticleEffectorColorRamp) \
  ROW(zC3dParticleEffectorColorRampSettings) ROW(zC3dParticleEffectorSizeRamp) \
  ROW(zC3dParticleEffectorSizeRampSettings) ROW(zC3dParticleEffectorSizeConstant) \
  ROW(zC3dParticleEffectorSizeConstantSettings) ROW(zC3dParticleEffectorSelfRotate) \
  ROW(zC3dParticleEffectorSelfRotateSettings) ROW(zC3dParticleEffectorFadeWithLife) \
  ROW(zC3dParticleEffectorFadeWithLifeSettings) ROW(zC3dParticleEffectorApplyParentColor) \
  ROW(zC3dParticleEffectorApplyParentColorSettings) ROW(zC3dParticleEffectorColorRampOld) \
  ROW(zC3dParticleEffectorSizeRampOld) ROW(zC3dParticleModSizeWithLifeOld) ROW(zSVertex) \
  ROW(zSTriangle) ROW(zSTriangleMesh) ROW(zCParticleTank) ROW(zCPartHolder3dObject) \
  ROW(zI3dParticleRendererSetting) ROW(zI3dParticleRenderer) ROW(zCFloatInterval) \
  ROW(zI3dParticleEmitterSetting) ROW(zI3dParticleEmitter) ROW(zIRsSettingsGroup) \
  ROW(zCParticleEmittersSettings) ROW(zCParticleModifiersSettings) ROW(zCParticleRenderersSettings) \
  ROW(zC3dParticleEffect) ROW(zC3dParticleEffectSetting) ROW(zCParticlesEmitter3dObject) \
  ROW(zCParticlesEmitterLegacy3dObject) ROW(zCGoCptParticle) ROW(zCGoCpt3dIcon) \
  ROW(zCVhRunCollisionManager) ROW(zCVhCollisionSettings) ROW(zCBasicHexNode) \
  ROW(zCVhGlobalPositioningNode) ROW(zCVhManualMesh) ROW(zCSound) ROW(zCGoCptSound) \
  ROW(zCAnimationTrack) ROW(zCAnimation) ROW(zCAnimSetEntry) ROW(zCAnimSet) \
  ROW(zCAnimDictionnaryEntry) ROW(zCAnimDictionnary) ROW(zIGoPtr) ROW(zIBoneCtrl) \
  ROW(zCFixedBoneCtrl) ROW(zCRotateBoneCtrl) ROW(zCBoneCtrlLookAt) ROW(zIAnimNode) \
  ROW(zCAnimEvalNode) ROW(zCAnimBlendNode) ROW(zCMaterialOverride) ROW(zCLocalText) \
  ROW(zCLocalSentence) ROW(zCVhShipHexSpecialAbility) ROW(zCVhShipHexSpecialAbilitySettings) \
  ROW(zCVhShipHexSpecialAbilityRt) ROW(zCVhShipHexSettings) ROW(zCVhShipHex) ROW(zCMusic) \
  ROW(zCGoCptMusic) ROW(zICineBloc) ROW(zCCinematic) ROW(zCGoCptCinematic) ROW(zCCinematicGo) \
  ROW(zIImmaterialGo) ROW(zCFont) ROW(zCVhLibraryGo) ROW(zCVhToolTipRunThreatDesc) \
  ROW(zCVhToolTipTrackDesc) ROW(zCVhToolTipMissionDesc) ROW(zCVhToolTipPictoDesc) \
  ROW(zCVhToolTipReputation) ROW(zCVhToolTipSpaceCredit) ROW(zCVhToolTip) ROW(zCPosRotGo) \
  ROW(zCVhTrackKeyGo) ROW(zCResourceUniqueId) ROW(zCGameLevel) ROW(zCGameStream) \
  ROW(zCMultiGameObject) ROW(zCVhSpawn) ROW(zCVhWaypointUserData) ROW(zCVhWaypoint) \
  ROW(zCVhSpawnWaypoint) ROW(zCVhSpawnData) ROW(zCHexCell) ROW(zCHexShape) ROW(zCVec4) \
  ROW(zCVhShipSettings) ROW(zCVhShip) ROW(zCVhPatternWaypoint) ROW(zCVhPatternData) \
  ROW(zCVhSteeringDef) ROW(zCVhLocator) ROW(zCVhParticlesOnLocator) ROW(zCVhParticlesOnPath) \
  ROW(zCVhAIShipSettings) ROW(zCVhAIShip) ROW(zIPick3dAccess) ROW(zCFuncPick3dAccess) \
  ROW(zCNoPick3dAdapter) ROW(zIDraw3dAccess) ROW(zCFuncDraw3dAccess) ROW(zCNoDraw3dAdapter) \
  ROW(zIVhShipGo) ROW(zCVhAIShipGo) ROW(zCVhRunEntityGroupSettings) ROW(zCVhRunEntityGroup) \
  ROW(zCGoCptGeometry) ROW(zCVhRunEntityGroupGo) ROW(zCVhRunTrackZone) ROW(zCVhTrackZoneGo) \
  ROW(zICameraModifier) ROW(zCNoiseCameraModifier) ROW(zCPositionCameraModifier) \
  ROW(zCDecalCameraModifier) ROW(zCVhRunCamera) ROW(zCVhTrackObjectiveGo) ROW(zCVhRunPlay) \
  ROW(zCVhRunScore) ROW(zIGameMode) ROW(zIGameState) ROW(zCGameLevelLinks) ROW(zCGameLevelIdentifier) \
  ROW(zCGameProjectLevel) ROW(zCGameProject) ROW(zCMultiStateStoreGo) ROW(zIGoState) \
  ROW(zCMonoStateStoreGoEntry) ROW(zCMonoStateStoreGo) ROW(zIGameSceneContext) ROW(zIGameScene) \
  ROW(zCGameScene) ROW(zCVhRunData) ROW(zCVhRunGs) ROW(zCVhProjectileManager) ROW(zCVhBonusManager) \
  ROW(zCVhHelpbook) ROW(zCVhLevelScore) ROW(zCVhShipHexUnlock) ROW(zCVhThreatUnlock) \
  ROW(zCVhControlSettings) ROW(zCVhPlayer) ROW(zCVhGameUiManager) ROW(zCVhMessageBoxManager) \
  ROW(zCVhMessageBox) ROW(zCVhTrackBkgKey) ROW(zCVhRunTrack) ROW(zCVhAbilityLauncher) \
  ROW(zCVhRunManager) ROW(zCVhGameScene) ROW(zCVhGame) ROW(zCVhLoadingScreen) ROW(zCVhRootGs) \
  ROW(zIEngine) ROW(zGlEngine) ROW(zITextSerializationAccess) ROW(zIBinarySerializationAccess) \
  ROW(zICollection) ROW(zCSerializableCallSignal0) ROW(zISerializableCall0) \
  ROW(zITreeSerializationAccess)
// clang-format on
