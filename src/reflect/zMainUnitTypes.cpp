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
#include "engine/audio/zSound.h"
#include "engine/components/zGoCptGeometry.h"
#include "engine/components/zGoCptSound.h"
#include "engine/app/zGame.h"
#include "engine/game/zGameAtom.h"
#include "engine/game/zGameCall.h"
#include "engine/scene/zGameCalls.h"
#include "engine/game/zGameTest.h"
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
#include "game/flow/zVhLocalSettings.h"
#include "game/flow/zVhPlayer.h"
#include "game/ship/zHexShape.h"
#include "reflect/zMainUnitTypes.h"
#include "reflect/zProgramTypes.h"
#include "reflect/zRendererUnitTypes.h"

namespace {

#define Z_ROW(T) Z_META_ANNOUNCE(T),
#define Z_LATER(T)
const zSMetaTypeAnnouncement kMainUnitClasses[] = {Z_MAIN_UNIT_CLASSES(Z_ROW, Z_LATER)};
#undef Z_ROW
#undef Z_LATER

// The visual-scripting unit's types. Level files name the calls, tests and probes by class, so
// the loader must find them; the log-level enumeration is the type of a member the log call declares.
// The value holder and the delegate come first: script data names them as the argument and the
// method.
const zSMetaTypeAnnouncement kGameFrameworkUnitTypes[] = {
    Z_META_ANNOUNCE(zCValueHolder),         Z_META_ANNOUNCE(zCGoDelegate),
    Z_META_ANNOUNCE(zCGameProbe),           Z_META_ANNOUNCE(zIGameTest),
    Z_META_ANNOUNCE(zCBoolGoDelegateGameTest), Z_META_ANNOUNCE(zCCombinerGameTest),
    Z_META_ANNOUNCE(zIGameCall),            Z_META_ANNOUNCE(zCGameCallSignal),
    Z_META_ANNOUNCE(zCLogGameCall),         Z_META_ANNOUNCE(zCConditionalGameCall),
    Z_META_ANNOUNCE(zCSetMasterLevelGameCall), Z_META_ANNOUNCE(zCMultiStateCall),
    Z_META_ANNOUNCE(zSLogLevel)};

// The scene unit's own registrations, in the order its static initialisers queue them: the state
// save and the parts of the stores, the physics engine, the level-running state, the game-object
// graph, the physical objects; then the physical objects that draw or emit game objects. It follows
// the engine's list, which holds the node-graph classes the graph derives from.
const zSMetaTypeAnnouncement kSceneUnitTypes[] = {
    Z_META_ANNOUNCE(zCGoStateBuffer),  Z_META_ANNOUNCE(zCStateApplyTarget),       Z_META_ANNOUNCE(zCStateApplyState),
    Z_META_ANNOUNCE(zCMultiStateApplyGo), Z_META_ANNOUNCE(zCMonoStateSaveEntryItem), Z_META_ANNOUNCE(zCMonoStateSaveEntry),
    Z_META_ANNOUNCE(zCMultiStateSaveEntry), Z_META_ANNOUNCE(zCStateSave),
    Z_META_ANNOUNCE(zCPhysicEngine),
    Z_META_ANNOUNCE(zCRunLevelGs),    Z_META_ANNOUNCE(zCGameLevelDatabase),
    Z_META_ANNOUNCE(zCGoGraph),       Z_META_ANNOUNCE(zCGoGraphNodeObject),
    Z_META_ANNOUNCE(zIPhysicalObject), Z_META_ANNOUNCE(zCBloc),          Z_META_ANNOUNCE(zIDynamicObject),
    Z_META_ANNOUNCE(zCDynamicSphere),  Z_META_ANNOUNCE(zCGrindBar),      Z_META_ANNOUNCE(zCPooledSphere),
    Z_META_ANNOUNCE(zCPhysicEmitter),  Z_META_ANNOUNCE(zCStaticOBox),    Z_META_ANNOUNCE(zCStaticOCylinder),
    Z_META_ANNOUNCE(zIStaticObject),   Z_META_ANNOUNCE(zCStaticSphere),  Z_META_ANNOUNCE(zIGoPtr),
    // The containers of the fields: the vectors, then their buffers (a vector builds its buffer
    // first, so each buffer's row finds it built).
    zTVectorAnnouncement<zCMonoStateStoreGoEntry*>(), zTVectorAnnouncement<zCMonoStateSaveEntryItem*>(),
    zTVectorAnnouncement<zCMultiStateSaveEntry*>(),   zTVectorAnnouncement<zCMonoStateSaveEntry*>(),
    zTVectorAnnouncement<zIGoState*>(),               zTVectorAnnouncement<zCResourceUniqueId>(),
    zTVectorAnnouncement<zCGameProjectLevel*>(),      zSMetaTypeAnnouncement{&zGetGameProjectLevelListMetaClass, &zTMetaTypeTraits<zCGameProjectLevelList>::s_pMetaClass},
    zTBufferAnnouncement<zCResourceUniqueId>(),       zTBufferAnnouncement<zCMonoStateStoreGoEntry*>(),
    zTBufferAnnouncement<zCMonoStateSaveEntryItem*>(), zTBufferAnnouncement<zCMultiStateSaveEntry*>(),
    zTBufferAnnouncement<zCMonoStateSaveEntry*>(),    zTBufferAnnouncement<zIGoState*>(),
    zTBufferAnnouncement<zCGameProjectLevel*>(),
    Z_META_ANNOUNCE(zCGraphicDynamicSphere), Z_META_ANNOUNCE(zCObjectEmitter)};

// The pluggable physics module's interfaces and the collision mesh. They were never among the scene
// unit's queued getters, so no earlier order binds them: they follow that unit's list.
const zSMetaTypeAnnouncement kPhysicsModuleTypes[] = {
    Z_META_ANNOUNCE(zIPhysicObject),         Z_META_ANNOUNCE(zIRigidObject),        Z_META_ANNOUNCE(zIDynamicBody),
    Z_META_ANNOUNCE(zIDynamicBox),           Z_META_ANNOUNCE(zIDynamicSphere),      Z_META_ANNOUNCE(zIDynamicConvex),
    Z_META_ANNOUNCE(zIPhysicCharacter),      Z_META_ANNOUNCE(zIStaticSphere),       Z_META_ANNOUNCE(zIStaticBox),
    Z_META_ANNOUNCE(zIStaticConvex),         Z_META_ANNOUNCE(zISoftRope),           Z_META_ANNOUNCE(zIStaticShapeList),
    Z_META_ANNOUNCE(zIStaticSharedShapeList), Z_META_ANNOUNCE(zIStaticTriangleMesh), Z_META_ANNOUNCE(zIStaticCylinder),
    Z_META_ANNOUNCE(zIPhysicWorld),          Z_META_ANNOUNCE(zIPhysicSceneContext), Z_META_ANNOUNCE(zCCollisionMesh)};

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
  // The renderer's units: after every other list, so that the order before them stays as it was.
  zAnnounceRendererUnitTypes();
}

namespace {

// The one static initialiser that announces types: it runs before the program entry, and the
// order inside it is the list's, whatever the order of the units.
const bool g_bProgramTypesAnnounced = (zAnnounceProgramTypes(), true);

}  // namespace
