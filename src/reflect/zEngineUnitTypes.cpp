// The announcement list of the engine's classes that the main unit's list does not name: the
// archive, text-stream and sentence-set classes of the files unit, the render modules, render
// targets and graphics views, the shader parameter kinds (the array kinds are made only with a
// length, at run time, and never by class id), mesh buffers and meshes, the drawable 3D object, the 2D graph with its typed plugs, the user
// profiles, the audio modules with the event system's types, the name access, the game leaf, the camera scene context, the bones and skeletons and the lerp animation nodes, in the order of the floors that define them (a parent before its children). It is
// announced after the visual-scripting unit's types, so the main unit's fixed order stays as it is.
// ROW works as in the main unit's list.

#include "common/files/zArchive.h"
#include "common/files/zLocalSentence.h"
#include "common/files/zResourceImporter.h"
#include "common/files/zTextStream.h"
#include "common/reflection/zReflect.h"
#include "engine/app/zUserProfiles.h"
#include "engine/audio/zAudioModule.h"
#include "engine/audio/zFModCategories.h"
#include "engine/audio/zFModEvents.h"
#include "engine/audio/zFModModule.h"
#include "engine/game/zGameAtom.h"
#include "engine/game/zUniqueNameAccess.h"
#include "engine/golibrary/zCameraSceneContext.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/render/glengine/zCgRenderModule.h"
#include "engine/scene3d/zAnimNode.h"
#include "engine/scene3d/zLight.h"
#include "engine/scene3d/zSkeleton.h"
#include "engine/render/glengine/zGlRenderModule.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zShaderParam.h"
#include "engine/render/zShaderVariantCache.h"
#include "engine/shadergraph/z2dGraph.h"
#include "reflect/zProgramTypes.h"

// clang-format off
#define Z_ENGINE_UNIT_CLASSES(ROW) \
  ROW(zIResourceImporter) ROW(zIResourceAccess) ROW(zCArchive) ROW(zCTextStream) \
  ROW(zCLocalSentencesSetItem) ROW(zCLocalSentencesSet) \
  ROW(zIRenderModule) ROW(zCRenderTarget) ROW(zCGfxView) ROW(zCGlRenderModule) \
  ROW(zCFloatShaderParam) ROW(zCIntShaderParam) ROW(zCVec2ShaderParam) ROW(zCVec3ShaderParam) \
  ROW(zCVec4ShaderParam) ROW(zCMatrix4ShaderParam) ROW(zCTextureShaderParam) ROW(zCMeshBuffer) ROW(zCMesh) \
  ROW(zCGraphic3dObject) \
  ROW(zI2dGraphPlug) ROW(zC2dGraphPlugBool) ROW(zC2dGraphPlugColor) ROW(zC2dGraphPlugFloat) \
  ROW(zC2dGraphPlugFloat2) ROW(zC2dGraphPlugFloat3) ROW(zI2dGraphNode) ROW(zC2dGraphConnector) ROW(zC2dGraph) \
  ROW(zCUserProfile) ROW(zCLocalGameInfo) \
  ROW(zIAudioModule) ROW(zCNullAudioModule) ROW(zCFModModule) \
  ROW(zCFModEventProject) ROW(zCFModEvent) ROW(zCFModDataDrivenEventParameter) ROW(zCFModDataDrivenEvent) \
  ROW(zCFModCodeDrivenEventParameter) ROW(zCFModCodeDrivenEvent) ROW(zCFModEventReverbPreset) ROW(zCFModCue) \
  ROW(zCFModEventCategory) ROW(zCFModEventCategorySetup) \
  ROW(zIUniqueNameAccess) ROW(zIGameLeaf) ROW(zCCameraSceneContext) \
  ROW(zCCgRenderModule) ROW(zCLmSettings) \
  ROW(zCShaderVariantCache) ROW(zCBone) ROW(zCSkeleton) \
  ROW(zCAnimLerpNode) ROW(zCAnimAutoLerpNode)
// clang-format on

namespace {

#define Z_ROW(T) Z_META_ANNOUNCE(T),
const zSMetaTypeAnnouncement kEngineUnitClasses[] = {Z_ENGINE_UNIT_CLASSES(Z_ROW)};
#undef Z_ROW

}  // namespace

void zAnnounceEngineUnitTypes() { zAnnounceMetaTypes(kEngineUnitClasses); }
