// The announcement list of the engine's classes that the main unit's list does not name: the
// archive, text-stream and sentence-set classes of the files unit, the drawable 3D object, the 2D
// graph with its typed plugs, the user profiles, the audio modules with the event system's types,
// the name access, the game leaf and the camera scene context, in the order of the floors that
// define them (a parent before its children). It is announced after the visual-scripting unit's
// types, so the main unit's fixed order stays as it is; the renderer's units announce their own
// lists (zRendererUnitTypes.h). ROW and LATER work as in the main unit's list.

#include "common/files/zArchive.h"
#include "common/files/zLocalSentence.h"
#include "common/files/zResourceImporter.h"
#include "common/files/zTextStream.h"
#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zReflect.h"
#include "engine/app/zUserProfiles.h"
#include "engine/audio/zAudioModule.h"
#include "engine/audio/zFModCategories.h"
#include "engine/audio/zFModEvents.h"
#include "engine/audio/zFModModule.h"
#include "engine/components/zAnimTesterGo.h"
#include "engine/components/zFxGo.h"
#include "engine/components/zSimpleVisualGo.h"
#include "engine/components/zStaticMeshGo.h"
#include "engine/game/zGameAtom.h"
#include "engine/game/zUniqueNameAccess.h"
#include "engine/golibrary/zCameraSceneContext.h"
#include "engine/particles/zAnimGraphic3dObject.h"
#include "engine/particles/zLensFlare.h"
#include "engine/particles/zSpriteSheet.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/shadergraph/z2dGraph.h"
#include "engine/shadergraph/zFileGraphNode.h"
#include "engine/shadergraph/zFxGraph.h"
#include "engine/shadergraph/zShaderGraphNodes.h"
#include "reflect/zProgramTypes.h"

// clang-format off
#define Z_ENGINE_UNIT_CLASSES(ROW, LATER) \
  ROW(zIResourceImporter) ROW(zIResourceAccess) ROW(zCArchive) ROW(zCTextStream) \
  ROW(zCLocalSentencesSetItem) ROW(zCLocalSentencesSet) \
  ROW(zCGraphic3dObject) \
  ROW(zI2dGraphPlug) ROW(zC2dGraphPlugBool) ROW(zC2dGraphPlugColor) ROW(zC2dGraphPlugFloat) \
  ROW(zC2dGraphPlugFloat2) ROW(zC2dGraphPlugFloat3) ROW(zCShaderGraphPlugTexture) ROW(zI2dGraphNode) \
  ROW(zI2dShaderGraphNode) ROW(zC2dGraphConnector) ROW(zC2dGraph) \
  ROW(zCPostFxGraph) ROW(zCPixelShaderFxGraph) ROW(zCVertexShaderFxGraph) \
  ROW(zCShaderGraphNodeFloatOp) ROW(zCShaderGraphNodeFloatOp2) ROW(zCShaderGraphNodeFloat2Op) \
  ROW(zCShaderGraphNodeFloat2Op2) ROW(zCShaderGraphNodeColorOp) ROW(zCShaderGraphNodeColorOp2) \
  ROW(zCShaderGraphNodeFloatConstant) ROW(zCShaderGraphNodeFloatClamp) ROW(zCShaderGraphNodeFloatZBuff) \
  ROW(zCShaderGraphNodeSinFloat) ROW(zCShaderGraphNodeIfFloatLower) ROW(zCShaderGraphNodeMultiplyFloat) \
  ROW(zCShaderGraphNodeAddFloat) ROW(zCShaderGraphNodeSubFloat) ROW(zCShaderGraphNodeRotateFloat2) \
  ROW(zCShaderGraphNodeZoomFloat2) ROW(zCShaderGraphNodeMultiplyFloat2) ROW(zCShaderGraphNodeAddFloat2) \
  ROW(zCShaderGraphNodeContrast) ROW(zCShaderGraphNodeBlackWhite) ROW(zCShaderGraphNodeColorClamp) \
  ROW(zCShaderGraphNodeDesaturate) ROW(zCShaderGraphNodePaletize) ROW(zCShaderGraphNodeMultiplyColor) \
  ROW(zCShaderGraphNodeMixColor) ROW(zCShaderGraphNodeAddColor) ROW(zCShaderGraphNodeSphericalUv) \
  ROW(zCShaderGraphNodeTexPixel) ROW(zCShaderGraphNodeZTexPixel) ROW(zCShaderGraphNodeDOF) ROW(zCShaderGraphNodeSSAO) \
  ROW(zCShaderGraphNodeToonBorder) ROW(zCShaderGraphNodeTexHiQBlur) ROW(zCShaderGraphNodeTexMatrix) \
  ROW(zCShaderGraphNodeTexEmboss) ROW(zCShaderGraphNodeTexOutline) ROW(zCShaderGraphNodeTexBlur) \
  ROW(zCShaderGraphNodeFloat2_XY) ROW(zCShaderGraphNodeXY_Float2) ROW(zCShaderGraphNodeFloat3_XYZ) \
  ROW(zCShaderGraphNodeXYZ_Float3) ROW(zCShaderGraphNodeColor_RGBA) ROW(zCShaderGraphNodeRGBA_Color) \
  ROW(zCShaderGraphNodeExtBase) ROW(zCShaderGraphNodeSunRay) ROW(zCShaderGraphNodeSSAOExt) \
  ROW(zIFile2dGraphNode) ROW(zCFile2dGraphNode) ROW(zCShaderGraphNodeInverse) \
  ROW(zCUserProfile) ROW(zCLocalGameInfo) \
  ROW(zIAudioModule) ROW(zCNullAudioModule) ROW(zCFModModule) \
  ROW(zCFModEventProject) ROW(zCFModEvent) ROW(zCFModDataDrivenEventParameter) ROW(zCFModDataDrivenEvent) \
  ROW(zCFModCodeDrivenEventParameter) ROW(zCFModCodeDrivenEvent) ROW(zCFModEventReverbPreset) ROW(zCFModCue) \
  ROW(zCFModEventCategory) ROW(zCFModEventCategorySetup) \
  ROW(zIUniqueNameAccess) ROW(zIGameLeaf) ROW(zCCameraSceneContext) \
  ROW(zCAnimGraphic3dObject) \
  ROW(zILensFlareRsSettings) ROW(zCAdvancedLensFlareSettings) ROW(zCHaloLensFlareSettings) \
  ROW(zILensFlareRsRuntime) ROW(zCAdvancedLensFlareRuntime) ROW(zCHaloLensFlareRuntime) \
  ROW(zCGoStateStaticMesh) ROW(zCStaticMeshGO) ROW(zCFxGo) ROW(zCGoCptSoundDelay) ROW(zCGoCptParticleDelay) \
  ROW(zCGoCptParticleEffectDelay) ROW(zCFxGoState) ROW(zCLightmapGO) ROW(zCPosRotSolidGO) ROW(zCDummyGo) ROW(zC3dTextGo) \
  ROW(zCAnimTesterGO) \
  ROW(zEGfxAlign)
// clang-format on

namespace {

constexpr zSMetaTypeAnnouncement kEngineUnitClasses[] = Z_META_ANNOUNCEMENTS(Z_ENGINE_UNIT_CLASSES);

}  // namespace

void zAnnounceEngineUnitTypes() { zAnnounceMetaTypes(kEngineUnitClasses); }
