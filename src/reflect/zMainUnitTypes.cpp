// The announcement list of the main unit: every reflected type it queues for the first start-up
// phase, in the order the registry builds them (a class whose parent is not built yet builds the
// parent first). The order fixes the classes array, hence the first match of every lookup and the
// order of the static constructors, so it is written out once here instead of being left to the
// order in which static initialisers of different units happen to run. The list itself is in
// zMainUnitTypes.h.
//
// "void", the null class and the basic types come first (zAnnounceBuiltinMetaTypes); the classes
// follow. ROW(T) announces a class. LATER(T) holds the place of a class whose subsystem has not
// built it yet: building it means turning its LATER into ROW and including its header below. The
// other units announce after this list, each from its own list, in a fixed order; a class this
// list does not name goes to its unit's list (zEngineUnitTypes.cpp for the engine's others).

#include "common/files/zLocalSentence.h"
#include "common/files/zLocalText.h"
#include "common/files/zResource.h"
#include "common/files/zResourceImporter.h"
#include "common/math/zBox3.h"
#include "common/math/zEditAccess.h"
#include "common/math/zExtentUnion.h"
#include "common/math/zIntRect.h"
#include "common/math/zMatrix4.h"
#include "common/math/zQuaternion.h"
#include "common/math/zRamp.h"
#include "common/math/zShapes.h"
#include "common/math/zTriangleMesh.h"
#include "common/math/zVec.h"
#include "common/reflection/zAccess.h"
#include "common/reflection/zCollectionAccess.h"
#include "common/reflection/zContainerMetaClass.h"
#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "common/reflection/zSerializableCall.h"
#include "common/reflection/zTriBool.h"
#include "engine/app/zEngine.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/audio/zSound.h"
#include "engine/cine/zCineBloc.h"
#include "engine/cine/zCinematic.h"
#include "engine/components/zGoCpt3dIcon.h"
#include "engine/components/zCinematicGo.h"
#include "engine/components/zGoCptCinematic.h"
#include "engine/components/zGoCptParticle.h"
#include "engine/components/zGoCptGeometry.h"
#include "engine/components/zGoCptSound.h"
#include "engine/app/zGame.h"
#include "engine/game/zGameAtom.h"
#include "engine/game/zGameCall.h"
#include "engine/scene/zGameCalls.h"
#include "engine/game/zGameTest.h"
#include "engine/particles/zParticleEffect.h"
#include "engine/particles/zParticleEffectors.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/particles/zParticlesEmitterLegacy3dObject.h"
#include "engine/particles/zParticleTank.h"
#include "engine/render/zFont.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMaterialOverride.h"
#include "engine/render/zShader.h"
#include "engine/render/zShaderParam.h"
#include "engine/render/zTexture.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zGoGraph.h"
#include "engine/game/zGoComponent.h"
#include "engine/game/zGoDelegate.h"
#include "engine/game/zGoPtr.h"
#include "engine/game/zPosRotGo.h"
#include "engine/golibrary/zMultiGameObject.h"
#include "engine/game/zGameVar.h"
#include "engine/particles/zRsSettings.h"
#include "engine/game/zGameStream.h"
#include "engine/scene/zCollisionMesh.h"
#include "engine/scene/zGameLevelDatabase.h"
#include "engine/scene/zGameProject.h"
#include "engine/scene/zPhysicEmitter.h"
#include "engine/scene/zPhysicEngine.h"
#include "engine/scene/zPhysicInterfaces.h"
#include "engine/scene/zRunLevelGs.h"
#include "engine/scene/zStateSave.h"
#include "engine/scene/zStateStore.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zAnimDictionnary.h"
#include "engine/scene3d/zAnimNode.h"
#include "engine/scene3d/zBoneCtrl.h"
#include "engine/scene3d/zCamera.h"
#include "engine/scene3d/zCameraModifier.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zLight.h"
#include "engine/scene3d/zLocator.h"
#include "engine/scene3d/zSceneGraph.h"
#include "engine/ui/zUIWidgets.h"
#include "engine/ui/zUIWindow.h"
#include "game/flow/zVhGame.h"
#include "game/run/zVhGameScene.h"
#include "game/flow/zVhLoadingScreen.h"
#include "game/records/zVhLocalSettings.h"
#include "game/flow/zVhOptionWindow.h"
#include "game/records/zVhPlayer.h"
#include "game/flow/zVhRootGs.h"
#include "game/flow/zVhRunGs.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhGlobalPositioningNode.h"
#include "game/hud/zVhManualMesh.h"
#include "game/hud/zVhMessageBoxManager.h"
#include "game/hud/zVhPanelBlink.h"
#include "game/hud/zVhToolTip.h"
#include "game/hud/zVhToolTipContents.h"
#include "game/board/zVhWindowRecords.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/run/zVhRunCamera.h"
#include "game/run/zVhLocator.h"
#include "game/run/zVhPattern.h"
#include "game/run/zVhSteeringDef.h"
#include "game/run/zVhBonusManager.h"
#include "game/run/zVhParticlesOnLocator.h"
#include "game/run/zVhProjectileManager.h"
#include "game/run/zVhRunCollision.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhRunTrackZone.h"
#include "game/run/zVhRunWarmup.h"
#include "game/run/zVhTrackKeyGo.h"
#include "game/run/zVhTrackObjectiveGo.h"
#include "game/run/zVhRunEntityGroupGo.h"
#include "game/run/zVhTrackZoneGo.h"
#include "game/run/zVhSpawn.h"
#include "game/run/zVhSpawnData.h"
#include "game/ship/zBasicHexNode.h"
#include "game/ship/zHexShape.h"
#include "game/ship/zVhAbility.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhAIShip.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHexSpecialAbility.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhShipSettings.h"
#include "reflect/zCineUnitTypes.h"
#include "reflect/zMainUnitTypes.h"
#include "reflect/zProgramTypes.h"
#include "reflect/zRendererUnitTypes.h"

// The visual-scripting unit's types. Level files name the calls, tests and probes by class, so
// the loader must find them; the log-level enumeration is the type of a member the log call declares.
// The value holder and the delegate come first: script data names them as the argument and the
// method.
// clang-format off
#define Z_GAME_FRAMEWORK_UNIT_CLASSES(ROW, LATER) \
  ROW(zCValueHolder) ROW(zCGoDelegate) ROW(zCGameProbe) ROW(zIGameTest) ROW(zCBoolGoDelegateGameTest) \
  ROW(zCCombinerGameTest) ROW(zIGameCall) ROW(zCGameCallSignal) ROW(zCLogGameCall) ROW(zCConditionalGameCall) \
  ROW(zCSetMasterLevelGameCall) ROW(zCMultiStateCall) ROW(zSLogLevelMetaType)

// The scene unit's own registrations, in the order its static initialisers queue them: the state
// save and the parts of the stores, the physics engine, the level-running state, the game-object
// graph, the physical objects; then the containers of the fields: the vectors, then their buffers
// (a vector builds its buffer first, so each buffer's row finds it built); then the physical objects
// that draw or emit game objects. It follows the engine's list, which holds the node-graph classes
// the graph derives from.
#define Z_SCENE_UNIT_CLASSES(ROW, LATER) \
  ROW(zCGoStateBuffer) ROW(zCStateApplyTarget) ROW(zCStateApplyState) ROW(zCMultiStateApplyGo) \
  ROW(zCMonoStateSaveEntryItem) ROW(zCMonoStateSaveEntry) ROW(zCMultiStateSaveEntry) ROW(zCStateSave) \
  ROW(zCPhysicEngine) \
  ROW(zCRunLevelGs) ROW(zCGameLevelDatabase) \
  ROW(zCGoGraph) ROW(zCGoGraphNodeObject) \
  ROW(zIPhysicalObject) ROW(zCBloc) ROW(zIDynamicObject) ROW(zCDynamicSphere) ROW(zCGrindBar) ROW(zCPooledSphere) \
  ROW(zCPhysicEmitter) ROW(zCStaticOBox) ROW(zCStaticOCylinder) ROW(zIStaticObject) ROW(zCStaticSphere) ROW(zIGoPtr) \
  ROW(zCTArray<zCMonoStateStoreGoEntry*>) ROW(zCTArray<zCMonoStateSaveEntryItem*>) \
  ROW(zCTArray<zCMultiStateSaveEntry*>) ROW(zCTArray<zCMonoStateSaveEntry*>) \
  ROW(zCTArray<zIGoState*>) ROW(zCTArray<zCResourceUniqueId>) \
  ROW(zCTArray<zCGameProjectLevel*>) ROW(zCGameProjectLevelList) \
  ROW(zTArrayBuffer<zCResourceUniqueId>) ROW(zTArrayBuffer<zCMonoStateStoreGoEntry*>) \
  ROW(zTArrayBuffer<zCMonoStateSaveEntryItem*>) ROW(zTArrayBuffer<zCMultiStateSaveEntry*>) \
  ROW(zTArrayBuffer<zCMonoStateSaveEntry*>) ROW(zTArrayBuffer<zIGoState*>) \
  ROW(zTArrayBuffer<zCGameProjectLevel*>) \
  ROW(zCGraphicDynamicSphere) ROW(zCObjectEmitter)

// The pluggable physics module's interfaces and the collision mesh. They were never among the scene
// unit's queued getters, so no earlier order binds them: they follow that unit's list.
#define Z_PHYSICS_MODULE_CLASSES(ROW, LATER) \
  ROW(zIPhysicObject) ROW(zIRigidObject) ROW(zIDynamicBody) ROW(zIDynamicBox) ROW(zIDynamicSphere) \
  ROW(zIDynamicConvex) ROW(zIPhysicCharacter) ROW(zIStaticSphere) ROW(zIStaticBox) ROW(zIStaticConvex) \
  ROW(zISoftRope) ROW(zIStaticShapeList) ROW(zIStaticSharedShapeList) ROW(zIStaticTriangleMesh) \
  ROW(zIStaticCylinder) ROW(zIPhysicWorld) ROW(zIPhysicSceneContext) ROW(zCCollisionMesh)
// clang-format on

namespace {

constexpr zSMetaTypeAnnouncement kMainUnitClasses[] = Z_META_ANNOUNCEMENTS(Z_MAIN_UNIT_CLASSES);
constexpr zSMetaTypeAnnouncement kGameFrameworkUnitTypes[] = Z_META_ANNOUNCEMENTS(Z_GAME_FRAMEWORK_UNIT_CLASSES);
constexpr zSMetaTypeAnnouncement kSceneUnitTypes[] = Z_META_ANNOUNCEMENTS(Z_SCENE_UNIT_CLASSES);
constexpr zSMetaTypeAnnouncement kPhysicsModuleTypes[] = Z_META_ANNOUNCEMENTS(Z_PHYSICS_MODULE_CLASSES);

}  // namespace

void zAnnounceProgramTypes() {
  zAnnounceBuiltinMetaTypes();
  zAnnounceMetaTypes(kMainUnitClasses);
  zAnnounceMathEditorUnitTypes();
  // The reflection unit's own types follow; the game's units come last.
  zAnnounceContainerMetaTypes();
  zAnnounceAccessMetaTypes();
  zAnnounceMetaTypes(kGameFrameworkUnitTypes);
  zAnnounceEngineUnitTypes();
  zAnnounceMetaTypes(kSceneUnitTypes);
  zAnnounceMetaTypes(kPhysicsModuleTypes);
  zAnnounceUIUnitTypes();
  zAnnounceComponentsUnitTypes();
  zAnnounceLightUnitTypes();
  zAnnounceCineUnitTypes();
  zAnnounceGoLibraryUnitTypes();
  // The renderer's units, the editor's, then the game's: each list after those that were there
  // before it, so that the order before it stays as it was.
  zAnnounceRendererUnitTypes();
  zAnnounceEditorUnitTypes();
  zAnnounceGameUnitTypes();
}

namespace {

// The one static initialiser that announces types: it runs before the program entry, and the
// order inside it is the list's, whatever the order of the units.
const bool g_bProgramTypesAnnounced = (zAnnounceProgramTypes(), true);

}  // namespace
