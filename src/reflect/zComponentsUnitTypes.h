#pragma once
// The components unit's announcement list: its basic game objects, components, light and lens-flare
// game objects and 3D cine blocs, in the unit's fixed order. ROW(T) is a class the program builds;
// LATER(T) holds the place of a class not built yet. A class that an earlier list already announces
// keeps its ROW here too: the first list builds it, so the place here changes nothing. The components
// that the main unit's list names (geometry, particle, sound, music, cinematic, 3D icon) are announced
// there. Only a token list: the glue expands it into announcements, the tests into names.

// clang-format off
#define Z_COMPONENTS_UNIT_CLASSES(ROW, LATER) \
  ROW(zCPosRotGo) ROW(zCDynPosRotGo) ROW(zCLocalTransformGo) ROW(zCMatrixGo) ROW(zCDynMatrixGo) ROW(zCExtentGo) \
  ROW(zCBasicSoundGo) ROW(zCCineBlocCamAnim) ROW(zCCamAnimPointsCineBloc) ROW(zCCineBlocCamNoise) \
  ROW(zCCineBlocDummyAnim) ROW(zCShowHideCineBloc) ROW(zCCineBlocDelegate) ROW(zCCineBlocGameCall) \
  ROW(zCCineBlocObjectValueSet) ROW(zCGoCptShadow) ROW(zCGoCptGeometryAnim) ROW(zCGoCptAnimTrack) \
  ROW(zCGoCptAnimDic) ROW(zCGoCptParticleEffect) ROW(zCGoCpt3dText) ROW(zCGoCptLightBase) \
  ROW(zCGoCptSpotLight) ROW(zCGoCptOmniLight) ROW(zCGoCptDirectionnalLight) ROW(zCGoCptLensFlare) \
  ROW(zCGoCptLensFlareRuntime) ROW(zCLensFlareSettingsGo) ROW(zCLightLensFlareGo) ROW(zCBaseLightGo) \
  ROW(zCLightOverrideCineBloc) ROW(zCCameraGameObject) ROW(zCCameraSceneContext) \
  ROW(zCEmitedProjectile) ROW(zCProjectileEmitter) ROW(zCGoCptProjectile) ROW(zCGoCptDetect) \
  ROW(zCGoCptFollowPath) ROW(zCGoCptVirtualStick) ROW(zCGoBoneFollow) ROW(zCGoBoneAttach)
// clang-format on
