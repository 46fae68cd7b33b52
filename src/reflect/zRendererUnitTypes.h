#pragma once
// The renderer's announcement lists, announced after every other list of the program: the renderer
// unit's 27 classes, then the render-layer unit's seven with the fifteen particle and visual-effect
// classes that the same group of initialisers queues, then the particle renderer unit's kinds and
// graph node, then the GL module unit's four. ROW and LATER
// work as in the main unit's list. Only token lists: the glue expands them into announcements, the
// tests into names.

// clang-format off
#define Z_RENDERER_UNIT_CLASSES(ROW, LATER) \
  ROW(zCAdvancedLensRenderQuadParam) ROW(zCBone) ROW(zCSkeleton) ROW(zCAnimLerpNode) ROW(zCAnimAutoLerpNode) \
  ROW(zIRenderModule) ROW(zCFloatShaderParam) ROW(zCFloatArrayShaderParam) ROW(zCIntShaderParam) \
  ROW(zCIntArrayShaderParam) ROW(zCVec2ShaderParam) ROW(zCVec2ArrayShaderParam) ROW(zCVec3ShaderParam) \
  ROW(zCVec3ArrayShaderParam) ROW(zCVec4ShaderParam) ROW(zCVec4ArrayShaderParam) ROW(zCMatrix4ShaderParam) \
  ROW(zCMatrix4ArrayShaderParam) ROW(zCTextureShaderParam) ROW(zCTextureArrayShaderParam) ROW(zCRenderTarget) \
  ROW(zCGfxView) ROW(zCMeshBuffer) ROW(zCMesh) ROW(zCLmSettings) ROW(zI2dRenderModule) ROW(zIRenderLayer)

#define Z_RENDER_LAYER_UNIT_CLASSES(ROW, LATER) \
  ROW(zCDependantRenderLayer) ROW(zCShadowRenderLayer) ROW(zCLensRenderLayer) ROW(zCViewRenderLayer) ROW(zCPostFxRenderLayer) \
  ROW(zCSpriteAnimDef) ROW(zCSpriteSheet) \
  ROW(zCTrailTank) ROW(zITrailGraphic3dObject) ROW(zCTrailGraphic3dObject) ROW(zCRopeTrail3dObject) \
  ROW(zIVisualEffect) ROW(zIVisualEffectSetting) ROW(zCVisualEffectSettings) ROW(zCVisualEffectParticle) \
  ROW(zCVisualEffectParticleSetting) ROW(zC3dParticleEmitterBox) ROW(zC3dParticleEmitterBoxSettings) \
  ROW(zC3dParticleEmitterPoint) ROW(zC3dParticleEmitterPointSettings) ROW(zC3dParticleEmitterSphere) \
  ROW(zC3dParticleEmitterSphereSettings)

#define Z_PARTICLE_RENDERER_UNIT_CLASSES(ROW, LATER) \
  ROW(zC3dTrailParticleRenderer) ROW(zC3dTrailParticleRendererSettings) ROW(zI3dBillboardParticleRenderer) \
  ROW(zI3dBillboardParticleRendererSettings) ROW(zI3dMeshParticleRenderer) ROW(zI3dMeshParticleRendererSettings) \
  ROW(zC3dLightParticleRenderer) ROW(zC3dLightParticleRendererSettings) ROW(zC3dSubParticleRenderer) \
  ROW(zC3dSubParticleRendererSettings) ROW(zCMatrix3dGraphNode)

#define Z_GL_MODULE_UNIT_CLASSES(ROW, LATER) \
  ROW(zCGlRenderModule) ROW(zCCgRenderModule) ROW(zCShaderVariantCache) ROW(zCGl2dRenderModule)
// clang-format on

// The four lists, in that order.
void zAnnounceRendererUnitTypes();
