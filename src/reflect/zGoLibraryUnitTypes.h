#pragma once
// The logic-object library's announcement list: window descriptions, decals, particle objects,
// material definitions, bone attach, light, camera staging, script values and parameters, counter,
// timer, detector, signals, conditions, toggles, music and the states they save, then the test
// objects, in the unit's fixed order. ROW(T) is a class the program builds; LATER(T) holds the place of a class not built
// yet. A class that an earlier list already announces keeps its ROW here too: the first list builds
// it, so the place here changes nothing. Only a token list: the glue expands it into announcements,
// the tests into names.

// clang-format off
#define Z_GO_LIBRARY_UNIT_CLASSES(ROW, LATER) \
  ROW(zCCameraShakeCall) \
  ROW(zC2dWindowDescWindow) ROW(zC2dWindowDescGo) ROW(zCDecalGo) ROW(zCDecalGoSnap3dAdapter) \
  ROW(zCDecalGoState) ROW(zCBasicParticleGo) ROW(zCBasicParticleHolderGo) ROW(zCMaterialDefParam) \
  ROW(zCMaterialDefParamFloat) ROW(zCMaterialDefParamFloat2) ROW(zCMaterialDefParamTexture) \
  ROW(zCMaterialDefParamColor) ROW(zCMaterialDef) ROW(zCMaterialEditionListEntry) \
  ROW(zCMaterialEditionListGo) ROW(zCBoneAttachGo) ROW(zCLightGo) ROW(zCCameraStagingGO) \
  ROW(zCCameraStagingGoState) ROW(zCCameraSceneContextDebugObject) ROW(zIScriptValueGO) \
  ROW(zCBoolScriptValueGO) ROW(zCIntScriptValueGO) ROW(zCFloatScriptValueGO) ROW(zCCounterGo) \
  ROW(zCCounterGoState) ROW(zIScriptParameter) ROW(zCScriptParameterInt) ROW(zCScriptParameterFloat) \
  ROW(zCScriptParameterString) ROW(zCScriptParameterGoPtr) ROW(zCTimerGo) ROW(zCDetectorGo) \
  ROW(zCGoStateDetectorGo) ROW(zCBasicSignalGo) ROW(zCConditionGo) ROW(zCMultiToggleGo) \
  ROW(zCMultiToggleGoState) ROW(zCToggleGo) ROW(zCToggleGoState) ROW(zCCinematicGoState) ROW(zCBasicMusicGo) \
  ROW(zCAudioListenerTestGo) ROW(zCLocalTestGo) ROW(zCLine3dTestGo) ROW(zCInputTestGo) ROW(zCGeomtryIntersectTestGo)

// The effect library's calls that the logic objects' signals run, announced after the unit above so
// that its fixed order stays: the invoke-method call and the argument record it is saved beside.
#define Z_GO_LIBRARY_CALL_CLASSES(ROW, LATER) ROW(zCGoDelegateCall) ROW(zCGoDelegateCallArgument)
// The effect library's saved states, after the calls: the prefab's, which state saves make by id.
#define Z_GO_LIBRARY_STATE_CLASSES(ROW, LATER) ROW(zCMultiGameObjectState)
// clang-format on
