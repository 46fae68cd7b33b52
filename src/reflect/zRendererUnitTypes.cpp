// The renderer's units queue their classes in a fixed order of their own (zRendererUnitTypes.h):
// a class of these units hangs under its base as the base's last child, so the order decides the
// order of the children and of the static constructors.

#include "reflect/zRendererUnitTypes.h"

#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zReflect.h"
#include "engine/particles/zSpriteSheet.h"
#include "engine/glrender/zCgRenderModule.h"
#include "engine/glrender/zGl2dRenderModule.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/z2dRenderModule.h"
#include "engine/render/zLensQuadParam.h"
#include "engine/particles/zLensRenderLayer.h"
#include "engine/particles/zMeshParticleRenderer.h"
#include "engine/particles/zParticleEmitterKinds.h"
#include "engine/particles/zParticleRenderers.h"
#include "engine/render/zLmSettings.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zPostFxRenderLayer.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderModule.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zShaderParam.h"
#include "engine/render/zShaderVariantCache.h"
#include "engine/render/zShadowRenderLayer.h"
#include "engine/particles/zRopeTrail3dObject.h"
#include "engine/particles/zTrailGraphic3dObject.h"
#include "engine/particles/zTrailTank.h"
#include "engine/particles/zVisualEffect.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zAnimNode.h"
#include "engine/scene3d/zSkeleton.h"

namespace {

constexpr zSMetaTypeAnnouncement kRendererUnitClasses[] = Z_META_ANNOUNCEMENTS(Z_RENDERER_UNIT_CLASSES);
constexpr zSMetaTypeAnnouncement kRenderLayerUnitClasses[] = Z_META_ANNOUNCEMENTS(Z_RENDER_LAYER_UNIT_CLASSES);
constexpr zSMetaTypeAnnouncement kParticleRendererUnitClasses[] = Z_META_ANNOUNCEMENTS(Z_PARTICLE_RENDERER_UNIT_CLASSES);
constexpr zSMetaTypeAnnouncement kGlModuleUnitClasses[] = Z_META_ANNOUNCEMENTS(Z_GL_MODULE_UNIT_CLASSES);

}  // namespace

void zAnnounceRendererUnitTypes() {
  zAnnounceMetaTypes(kRendererUnitClasses);
  zAnnounceMetaTypes(kRenderLayerUnitClasses);
  zAnnounceMetaTypes(kParticleRendererUnitClasses);
  zAnnounceMetaTypes(kGlModuleUnitClasses);
}
