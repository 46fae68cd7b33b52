/*
 * Turns view, material and object draws into compatibility-context OpenGL calls, with or without
 * GLSL programs. Start fills the parameter sets and keeps pointers into them; Stop drops both. For
 * one object, BeginObject picks a shader variant, fills those sets and hands them to
 * ApplyShaderParams, DrawItem issues the geometry, and EndObject undoes the path BeginObject took.
 * Without a usable program the world matrix goes onto the model-view stack, so the view matrix
 * must be loaded there first. The state cache and m_uCurrentProgram mirror GL: code that changes
 * GL directly must keep them true or restore what it changed.
 */
#include "engine/glrender/zGlRenderModule.h"

#include "engine/glrender/zGlDebugDrawer.h"

#include "engine/glrender/zGlStates.h"

#include "engine/glrender/zGlCaps.h"
#include "engine/glrender/zGlStateCache.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMaterialOverride.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderItem.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zShader.h"
#include "engine/render/zTexture.h"

#include <GL/glew.h>

namespace {

// Decals are drawn filled on both faces, pulled towards the eye.
void SetDecalOffset(bool on) {
  // The cached flag lets a run of draws with the same decal setting skip GL. With no cache, or one
  // that is not valid, the real state is unknown and the calls are made.
  zSGlStateCache* cache = zGetCurrentGlStateCache();
  if (cache && cache->m_bValid && (cache->m_bDecalOffset != 0) == on) return;
  if (on) {
    // GL_POLYGON_OFFSET_FILL acts on filled polygons only, so a line mode left by a wireframe draw
    // would lose the offset.
    zglstate::SetPolygonMode(0);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-0.1f, 1.0f);
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  if (cache) cache->m_bDecalOffset = on ? 1 : 0;
}

// The null test matters: a null material must not match a wireframe handle that itself resolves to
// null.
bool IsWireframe(const zIRenderModule& module, const zCMaterial* material) {
  return g_oRenderSettings.m_bWireframe || (material && material == zMaterialOf(module.m_hWireframeMaterial));
}

void AttachIfChanged(zCResourceHandle& attached, const zCResourceHandle& wanted, GLenum attachment) {
  // Each target remembers what is attached, so binding it again with the same textures makes no
  // attach call. Attaching acts on the framebuffer bound at that moment, so the target's own must
  // be bound first.
  if (attached.Peek() == wanted.Peek()) return;
  zGlAttachTexture(attachment, zTextureOf(wanted));
  attached = wanted.Peek();
}

}  // namespace

// Both names are GLEW function pointers, null until GLEW has loaded them, so the answer means
// something only after GLEW is initialised on a current context.
bool zGlHasFramebufferObjects() { return glGenFramebuffers && glDeleteFramebuffers; }

namespace {

// The names of the module's own parameters, made once per process.
struct zSStandardParamNames {
  // The strings must match the uniform names in the shader sources exactly: ApplyShaderParams
  // passes this text to glGetUniformLocation, and a name that is not declared is skipped silently.
  zSShaderParamName m_oWorld = zMakeShaderParamName("world"_zl);
  zSShaderParamName m_oModelViewProj = zMakeShaderParamName("modelViewProj"_zl);
  zSShaderParamName m_oViewPos = zMakeShaderParamName("viewPos"_zl);
  zSShaderParamName m_oViewMatrix = zMakeShaderParamName("viewMatrix"_zl);
  zSShaderParamName m_oFogNear = zMakeShaderParamName("fFogNear"_zl);
  zSShaderParamName m_oFogFar = zMakeShaderParamName("fFogFar"_zl);
  zSShaderParamName m_oFogColor = zMakeShaderParamName("f4FogColor"_zl);
  zSShaderParamName m_oTexture0 = zMakeShaderParamName("Texture0"_zl);
  zSShaderParamName m_oSpecularTexture = zMakeShaderParamName("specularTexture"_zl);
  zSShaderParamName m_oNormalTexture = zMakeShaderParamName("normalTexture"_zl);
};

const zSStandardParamNames& StandardParamNames() {
  // Built at the first call and reused by later starts, so the names are not made during static
  // initialisation.
  static const zSStandardParamNames names;
  return names;
}

}  // namespace

void zCGlRenderModule::Start() {
  g_oRenderSettings.m_bShadowsEnabled = zGlHasFramebufferObjects() ? 1 : 0;
  m_oCapabilities.m_bValid = 1;
  m_oCapabilities.m_bAnisotropicFiltering = zGlHasAnisotropicFiltering() ? 1 : 0;
  // A maximum of 1 means no anisotropy; it stands when the capability is missing, because the
  // query below is then not made.
  m_oCapabilities.m_fMaxAnisotropy = 1.0f;
  if (m_oCapabilities.m_bAnisotropicFiltering) glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &m_oCapabilities.m_fMaxAnisotropy);
  zIRenderModule::Start();
  m_uCurrentProgram = 0;

  // Emptying the sets first keeps a second Start from adding every parameter twice. The pointers
  // stored below lead into these sets and hold only until they are next cleared.
  m_oDrawParams.Clear();
  m_oViewParams.Clear();
  m_oLightingParams.Clear();
  const zSStandardParamNames& names = StandardParamNames();
  m_oParams.m_pWorld = m_oDrawParams.AddMatrix4Param(names.m_oWorld);
  m_oParams.m_pModelViewProj = m_oDrawParams.AddMatrix4Param(names.m_oModelViewProj);
  m_oParams.m_pViewPos = m_oViewParams.AddVec3Param(names.m_oViewPos);
  m_oParams.m_pViewMatrix = m_oViewParams.AddMatrix4Param(names.m_oViewMatrix);
  m_oParams.m_pFogNear = m_oViewParams.AddFloatParam(names.m_oFogNear);
  m_oParams.m_pFogFar = m_oViewParams.AddFloatParam(names.m_oFogFar);
  m_oParams.m_pFogColor = m_oViewParams.AddVec4Param(names.m_oFogColor);
  m_oParams.m_pTexture0 = m_oViewParams.AddTextureParam(names.m_oTexture0);
  m_oParams.m_pSpecularTexture = m_oViewParams.AddTextureParam(names.m_oSpecularTexture);
  m_oParams.m_pNormalTexture = m_oViewParams.AddTextureParam(names.m_oNormalTexture);
  zAddLightingParams(m_oLightingParams, m_oLighting);
}

void zCGlRenderModule::Stop() {
  m_oDrawThrottle.Forget();
  m_uCurrentProgram = 0;
  m_oDrawParams.Clear();
  m_oViewParams.Clear();
  m_oLightingParams.Clear();
  // The stored pointers led into the sets just emptied; fresh structs turn them all back to null.
  m_oParams = zSStandardParams();
  m_oLighting = zSLightingParams();
}

zCString zCGlRenderModule::GetName() const { return zCString("GL render module"_zl); }

void zCGlRenderModule::Begin2d(zUInt32 width, zUInt32 height) {
  SetDepthBias(0.0f, 0.0f);
  // Begun before the states below because it sets some of them too: with wireframe on it selects
  // line mode, which SetPolygonMode(0) at the end turns back to fill.
  BeginMaterial(zMaterialOf(m_h2dMaterial));
  glViewport(0, 0, GLsizei(width), GLsizei(height));
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // Bottom is height and top is 0, so y runs downwards. At 800 by 600, pixel (0, 0) lands on clip
  // (-1, 1) and (800, 600) on (1, -1); z = 0 lies on the near plane.
  glOrtho(0.0, double(width), double(height), 0.0, 0.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  zglstate::SetDepthTest(false);
  zglstate::SetDepthWrite(false);
  zglstate::SetBlend(1);
  zglstate::SetAlphaTest(false);
  zglstate::SetPolygonMode(0);
}

void zCGlRenderModule::End2d() {
  // Pops what Begin2d pushed, so the two calls must pair. Depth test, depth writing, blending and
  // alpha test stay as Begin2d left them until someone sets them again.
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  EndMaterial(zMaterialOf(m_h2dMaterial));
}

zUInt32 zCGlRenderModule::GetMaxTextureSize() {
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  return zUInt32(size);
}

void zCGlRenderModule::BindRenderTarget(zCRenderTarget* target) {
  // Framebuffer 0 is the window's. With neither a target nor a main view the size stays 0 by 0,
  // and the viewport then shows nothing.
  GLuint framebuffer = 0;
  zUInt32 width = 0, height = 0;
  if (target) {
    framebuffer = target->m_uFramebuffer;
    width = target->m_uWidth;
    height = target->m_uHeight;
  } else if (const zCGfxView* view = zGetMainGfxView()) {
    width = view->m_uWidth;
    height = view->m_uHeight;
  }
  const bool framebuffers = zGlHasFramebufferObjects();
  if (framebuffers) glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  if (target && framebuffers) {
    AttachIfChanged(target->m_hAttachedColor, target->m_hColorTexture, GL_COLOR_ATTACHMENT0);
    AttachIfChanged(target->m_hAttachedDepth, target->m_hDepthTexture, GL_DEPTH_ATTACHMENT);
    // A depth-only target, such as a shadow map, has no colour attachment to draw into; naming one
    // could leave the framebuffer incomplete. The draw buffer is kept per framebuffer, so the
    // window's is not touched.
    glDrawBuffer(target->m_hColorTexture.IsEmpty() ? GL_NONE : GL_COLOR_ATTACHMENT0);
  }
  glViewport(0, 0, GLsizei(width), GLsizei(height));
  zglstate::SetScissor(false);
  // The read buffer needs the same care as the draw buffer: it must not name a colour attachment
  // that does not exist.
  if (target && framebuffers && target->m_hColorTexture.IsEmpty()) glReadBuffer(GL_NONE);
}

void zCGlRenderModule::BeginMaterial(zCMaterial* material) {
  // EndMaterial repeats this test, so the wireframe setting must not change between the two calls,
  // or line mode would outlive the material.
  if (IsWireframe(*this, material)) {
    glLineWidth(1.0f);
    zglstate::SetPolygonMode(1);
    zglstate::SetTexture2d(false);
    return;
  }
  zglstate::SetPolygonMode(0);
  // Every draw starts from its material's own texture on unit 0: a material without one (a
  // material whose file failed among them) draws with white, not with what the draw before it
  // left bound.
  const zCTexture* white = zTextureOf(m_hWhiteTexture);
  if (!material) {
    zGlBindTexture(white);
    zglstate::SetCullMode(0);
    zglstate::SetAlphaTest(false);
    return;
  }
  const zCTexture* diffuse = zDrawableTextureOf(material->m_ahTextures[zMATERIAL_SLOT_DIFFUSE], nullptr);
  zGlBindTexture(diffuse ? diffuse : white);
  // Culling values above 2 fall back to 0, the same mode a null material gets.
  zglstate::SetCullMode(material->m_eFaceCulling <= 2 ? material->m_eFaceCulling : 0);
  bool alphaTest = material->m_eAlphaMode == zMATERIAL_ALPHA_BINARY;
  if (material->m_eAlphaMode == zMATERIAL_ALPHA_TEXTURE)
    alphaTest = diffuse && diffuse->m_eAlphaMode == zTEXTURE_ALPHA_BINARY;
  zglstate::SetAlphaTest(alphaTest);
}

void zCGlRenderModule::EndMaterial(zCMaterial* material) {
  if (IsWireframe(*this, material)) zglstate::SetPolygonMode(0);
  zglstate::SetCullMode(0);
}

void zCGlRenderModule::ApplyRenderStates(const zSRenderStates& states) {
  zglstate::SetDepthTest(states.m_bDepthTest != 0);
  SetDecalOffset(states.m_bDecalOffset != 0);
  zglstate::SetDepthWrite(states.m_bDepthWrite != 0);
  zglstate::SetTexture2d(states.m_bTexture2d != 0);
  const zInt32* scissor = states.m_aiScissor;
  // Either extent switches the scissor on: {0, 0, 0, 0} means no scissor, while {10, 10, 0, 5} is
  // a real, empty rectangle that clips everything.
  const bool scissorOn = scissor[2] != 0 || scissor[3] != 0;
  if (scissorOn) glScissor(scissor[0], scissor[1], scissor[2], scissor[3]);
  zglstate::SetScissor(scissorOn);
  // A zero bias must not switch off the polygon offset that a decal has just turned on.
  if (states.m_fDepthBiasFactor != 0.0f || states.m_fDepthBiasUnits != 0.0f || !states.m_bDecalOffset)
    SetDepthBias(states.m_fDepthBiasFactor, states.m_fDepthBiasUnits);
  zglstate::SetBlend(states.m_uBlendMode);
}

void zCGlRenderModule::SetViewMatrix(const zCMatrix4& matrix) {
  // The base call comes first, and the drawer below reads m_mProjection, so SetProjectionMatrix
  // must run before this for each view.
  zIRenderModule::SetViewMatrix(matrix);
  // Every view of the frame passes here after its projection: the drawer culls and turns its
  // billboards by it.
  if (m_pDebugDrawer) static_cast<zCGlDebugDrawer*>(m_pDebugDrawer)->SetView(matrix, m_mProjection);
  // Row vectors with the translation in 12 to 14 are GL's column-major layout as they stand.
  glMatrixMode(GL_MODELVIEW);
  // Loading replaces the top of the stack, so this must not run between BeginObject and EndObject,
  // where the top also holds an object's world matrix.
  glLoadMatrixf(matrix.value);
}

void zCGlRenderModule::SetProjectionMatrix(const zCMatrix4& matrix) {
  zIRenderModule::SetProjectionMatrix(matrix);
  glMatrixMode(GL_PROJECTION);
  glLoadMatrixf(matrix.value);
  // Model-view must be current again, because BeginObject pushes and multiplies without choosing a
  // matrix mode.
  glMatrixMode(GL_MODELVIEW);
}

void zCGlRenderModule::SetDepthBias(zFloat factor, zFloat units) {
  const bool on = factor != 0.0f || units != 0.0f;
  zSGlStateCache* cache = zGetCurrentGlStateCache();
  // Only the off case can be skipped: the cache holds a flag, not the factor and units, so a
  // nonzero bias is sent every time.
  if (!on && cache && cache->m_bValid && !cache->m_bDepthBias) return;
  if (on) {
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(factor, units);
  } else {
    glDisable(GL_POLYGON_OFFSET_FILL);
  }
  if (cache) cache->m_bDepthBias = on ? 1 : 0;
}

void zCGlRenderModule::Clear(bool color, bool depth, bool stencil, const zCColor& clearColor, zFloat clearDepth) {
  // glClear honours the scissor rectangle, so a leftover one would clear only part of the buffers.
  // The scissor stays off afterwards, and after a depth clear depth writing stays on.
  zglstate::SetScissor(false);
  GLbitfield bits = 0;
  if (color) {
    glClearColor(clearColor.m_fR, clearColor.m_fG, clearColor.m_fB, clearColor.m_fA);
    bits |= GL_COLOR_BUFFER_BIT;
  }
  if (depth) {
    // A depth clear with writing off clears nothing.
    zglstate::SetDepthWrite(true);
    glClearDepth(clearDepth);
    bits |= GL_DEPTH_BUFFER_BIT;
  }
  if (bits) glClear(bits);
}

void zCGlRenderModule::BeginView(zIRenderLayer* layer, zCGfxView* view) {
  // This viewport lasts only where framebuffer objects are absent; otherwise BindRenderTarget sets
  // its own from the target's or the main view's size.
  if (view) glViewport(0, 0, GLsizei(view->m_uWidth), GLsizei(view->m_uHeight));
  if (zGlHasFramebufferObjects()) BindRenderTarget(layer ? zRenderTargetOf(layer->m_hRenderTarget) : nullptr);
}

void zCGlRenderModule::BindDefaultFramebuffer() {
  if (zGlHasFramebufferObjects()) glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void zCGlRenderModule::UnbindShader() {
  if (!m_uCurrentProgram) return;
  glUseProgram(0);
  m_uCurrentProgram = 0;
}

namespace {

// The shader of a material drawn with its programs; null for the fixed-function path.
zCShader* ShaderToDrawWith(const zIRenderModule& module, zCMaterial* material) {
  // BeginObject and EndObject both ask this, so their matrix push and pop match only if the
  // wireframe setting and the material's shader stay the same in between.
  if (!material || IsWireframe(module, material)) return nullptr;
  return zShaderOf(material->m_oShader.GetHandle());
}

void ClearChangedMarks(zCShaderParamSet& set) {
  // ApplyShaderParams uploads marked parameters only. After this, one that is not set for the
  // object, such as fog without the fog bit, is left out.
  for (zIShaderParam* p : set.m_apParams) p->m_bChanged = 0;
}

const zSRenderViewContext& DrawContextOf(const zCGfxView* view) {
  static const zSRenderViewContext s_oNone;
  return view ? view->m_oDrawContext : s_oNone;
}

}  // namespace

bool zCGlRenderModule::IsVariantBound(const zCShaderVariant& variant) const {
  // A program name is 0 until linked and m_uCurrentProgram is 0 when none is bound; without the
  // nonzero test, 0 == 0 would pass an unlinked variant as bound.
  return variant.m_pGlProgram && variant.m_pGlProgram->m_uProgram && m_uCurrentProgram == variant.m_pGlProgram->m_uProgram;
}

void zCGlRenderModule::UseFixedFunction() { UnbindShader(); }

void zCGlRenderModule::BeginPlainFallback(const zSRenderItem& item, zSRenderObjectState& state) {
  // A bound program would override the fixed-function lighting set up below.
  UseFixedFunction();
  state.m_bPlainFallback = 1;
  // The attributes come back whole at EndObject, behind the state cache's back as they left it.
  glPushAttrib(GL_LIGHTING_BIT | GL_ENABLE_BIT);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_LIGHT1);
  // A world matrix with scale would stretch the normals and change the brightness; GL renormalises
  // them after the transform.
  glEnable(GL_NORMALIZE);
  glEnable(GL_COLOR_MATERIAL);
  // The vertex colour becomes the ambient and diffuse material, so the object keeps its colours
  // under the lights.
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
  // A second light from behind: a face whose normals point away from the eye is lit all the same.
  const GLfloat fromEye[4] = {0.0f, 0.0f, 1.0f, 0.0f}, fromBehind[4] = {0.0f, 0.0f, -1.0f, 0.0f};
  const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // Only the first light carries ambient, so faces edge-on to both lights still get 0.25 and it is
  // not added twice.
  const GLfloat ambient[4] = {0.25f, 0.25f, 0.25f, 1.0f};
  const GLfloat black[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  glLightfv(GL_LIGHT0, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_SPECULAR, black);
  glLightfv(GL_LIGHT1, GL_DIFFUSE, white);
  glLightfv(GL_LIGHT1, GL_AMBIENT, black);
  glLightfv(GL_LIGHT1, GL_SPECULAR, black);
  // The light's direction is taken in eye space: set it under an identity model-view.
  glPushMatrix();
  glLoadIdentity();
  // The fourth component is 0, which makes this a direction and not a place: (0, 0, 1) points from
  // the scene towards the eye.
  glLightfv(GL_LIGHT0, GL_POSITION, fromEye);
  glLightfv(GL_LIGHT1, GL_POSITION, fromBehind);
  glPopMatrix();
  // This push stays open while the object draws; EndObject pops it together with the attributes.
  glPushMatrix();
  glMultMatrixf(item.m_mWorld.value);
}

void zCGlRenderModule::BeginObject(zCMaterial* material, const zSRenderItem& item, zCGfxView* view,
                                   zSRenderObjectState& state) {
  zCShader* shader = ShaderToDrawWith(*this, material);
  if (!shader) {
    glPushMatrix();
    // GL applies the newest matrix first, so a vertex goes through the world matrix and then the
    // view matrix already on the stack.
    glMultMatrixf(item.m_mWorld.value);
    return;
  }
  const zSRenderViewContext& context = DrawContextOf(view);
  const zSObjectKeyInputs in = zObjectKeyInputsOf(*material, item, context, state);
  zSSelectedLights lights;
  // One call yields both the key and the lights it counted, so the light slots filled below agree
  // with the variant's key.
  const zUInt64 key = zBuildObjectVariantKey(in, &lights);
  const bool lit = zObjectIsLit(in);

  zCShaderVariant* variant = zShaderVariantOf(shader->GetVariant(key));
  state.m_uVariantKey = key;
  state.m_pVariant = variant;
  BindShaderVariant(variant);
  // A null variant or one whose program did not bind lands here, before any parameter is touched.
  if (!variant || !IsVariantBound(*variant)) {
    BeginPlainFallback(item, state);
    return;
  }

  // Only what changes for this object is uploaded.
  ClearChangedMarks(m_oDrawParams);
  ClearChangedMarks(m_oViewParams);
  zCMatrix4 modelViewProj;
  // Row-vector order: world on the left, view-projection on the right. Swapping them would move
  // the object in the wrong space.
  zCMatrix4::MultiplyFull(item.m_mWorld, context.m_mViewProjection, modelViewProj);
  m_oParams.m_pWorld->Set(item.m_mWorld);
  m_oParams.m_pModelViewProj->Set(modelViewProj);
  if (lit) {
    // The lighting set holds this object's lights only.
    ClearChangedMarks(m_oLightingParams);
    zSetLightingParams(m_oLighting, lights, key);
    if (!m_oLightingParams.m_apParams.IsEmpty()) ApplyShaderParams(variant, &m_oLightingParams);
  }

  m_oParams.m_pViewPos->Set(context.m_v3CameraPos);
  m_oParams.m_pViewMatrix->Set(context.m_mView);
  if (zSShaderVariantKey(key).HasBit(11)) {  // fog
    m_oParams.m_pFogNear->Set(context.m_fFogNear);
    m_oParams.m_pFogFar->Set(context.m_fFogFar);
    const zCColor& c = context.m_cFogColor;
    m_oParams.m_pFogColor->Set(zCVec4(c.m_fR, c.m_fG, c.m_fB, c.m_fA));
  }

  const zCResourceHandle& diffuse = material->m_ahTextures[zMATERIAL_SLOT_DIFFUSE];
  // Set even when the material has no diffuse texture; ApplyShaderParams then supplies the default
  // texture. Specular and normal maps are set only when the material names one.
  m_oParams.m_pTexture0->Set(g_oRenderSettings.m_bTextureOverride ? m_hWhiteTexture : diffuse);
  const zCResourceHandle& specular = material->m_ahTextures[zMATERIAL_SLOT_SPECULAR];
  if (!specular.IsEmpty())
    m_oParams.m_pSpecularTexture->Set(g_oRenderSettings.m_bSpecularOverride ? m_hWhiteTexture : specular);
  const zCResourceHandle& normal = material->m_ahTextures[zMATERIAL_SLOT_NORMAL];
  if (!normal.IsEmpty())
    m_oParams.m_pNormalTexture->Set(g_oRenderSettings.m_bNormalMapOverride ? m_hFlatNormalTexture : normal);

  // Later sets win where they name the same parameter.
  if (!m_oDrawParams.m_apParams.IsEmpty()) ApplyShaderParams(variant, &m_oDrawParams);
  if (!m_oViewParams.m_apParams.IsEmpty()) ApplyShaderParams(variant, &m_oViewParams);
  zCShaderParamSet& global = zGetGlobalShaderParams();
  // Each upload overwrites the uniform, so order is priority: if the view set gives f4FogColor and
  // the material's overrides give it too, the material's value is drawn. The context's flags
  // switch the last three sets separately.
  if (context.m_bGlobalParams && !global.m_apParams.IsEmpty()) ApplyShaderParams(variant, &global);
  if (context.m_bMaterialParams && !material->m_oShaderParamOverrides.m_apParams.IsEmpty())
    ApplyShaderParams(variant, &material->m_oShaderParamOverrides);
  if (context.m_bOverrideParams) zApplyMaterialOverride(*this, variant, item.m_pMaterialOverride);
}

void zCGlRenderModule::EndObject(zCMaterial* material, const zSRenderItem& item, zSRenderObjectState& state) {
  // The three exits mirror BeginObject's three paths. This one is tested first because a fallback
  // object does have a shader and would otherwise take the last exit, leaving a matrix and the
  // attributes pushed.
  if (state.m_bPlainFallback) {
    glPopMatrix();
    glPopAttrib();
    state.m_bPlainFallback = 0;
    state.m_pVariant = nullptr;
    return;
  }
  if (!ShaderToDrawWith(*this, material)) {
    glPopMatrix();
    return;
  }
  UnbindShader();
  // The state's variant is its mark of a bound variant.
  state.m_pVariant = nullptr;
}

void zCGlRenderModule::DrawItem(const zSRenderItem& item, zCGfxView* view, zSRenderObjectState& state) {
  // An item with both a mesh buffer and a tank draws the mesh only. An empty bone array is passed
  // on as null, so nothing reads a first element that is not there.
  if (item.m_pMeshBuffer) {
    const zCTArray<zCMatrix4>* bones = item.m_pBoneMatrices;
    DrawMeshBuffer(*item.m_pMeshBuffer, item.m_pBoneIndices, item.m_pSkeleton,
                   bones && !bones->IsEmpty() ? bones->begin() : nullptr);
  } else if (item.m_pParticleTank) {
    DrawParticles(item, DrawContextOf(view));
  }
}

namespace {

// The texture unit of a declared sampler: its place among the declared samplers, so that two
// samplers of one program never share a unit. -1 when the program declares no sampler of the id.
GLint GlSamplerUnit(const zCShaderParamSet& declared, zUInt32 id) {
  // Only samplers advance the count: with fFogNear, Texture0 and normalTexture declared in that
  // order, Texture0 gets unit 0 and normalTexture unit 1.
  GLint unit = 0;
  for (const zIShaderParam* q : declared.m_apParams) {
    if (q->GetClassId() != zCTextureShaderParam::kClassId) continue;
    if (q->m_oName.m_uId == id) return unit;
    ++unit;
  }
  return -1;
}

}  // namespace

void zCGlRenderModule::ApplyShaderParams(zCShaderVariant* variant, zCShaderParamSet* params) {
  // glUniform writes to the program in use, while the names are checked against the variant's
  // declarations, so the variant must be the one bound.
  if (!m_uCurrentProgram || !variant || !params) return;
  zCShaderParamSet& declared = variant->m_oParams;
  const zCTexture* defaultTexture = zTextureOf(m_hDefaultTexture);
  bool unitChanged = false;
  for (const zIShaderParam* p : params->m_apParams) {
    // The marks are read but not cleared here; a caller that wants a parameter left out next time
    // must clear its mark itself.
    if (!p->m_bChanged || !declared.FindParam(p->m_oName.m_uId)) continue;
    // A declared name the linker dropped gives location -1, which glUniform calls ignore without
    // an error.
    const GLint location = glGetUniformLocation(GLuint(m_uCurrentProgram), p->m_oName.m_sName.GetText());
    switch (p->GetClassId()) {
      case zCFloatShaderParam::kClassId:
        glUniform1f(location, static_cast<const zCFloatShaderParam*>(p)->m_tValue);
        break;
      // Materials carry integer and vector values too (a tint, a scroll speed), which their
      // definitions edit.
      case zCIntShaderParam::kClassId:
        glUniform1i(location, static_cast<const zCIntShaderParam*>(p)->m_tValue);
        break;
      case zCVec2ShaderParam::kClassId: {
        const zCVec2& v = static_cast<const zCVec2ShaderParam*>(p)->m_tValue;
        glUniform2f(location, v.m_fX, v.m_fY);
        break;
      }
      case zCVec3ShaderParam::kClassId: {
        const zCVec3& v = static_cast<const zCVec3ShaderParam*>(p)->m_tValue;
        glUniform3f(location, v.m_fX, v.m_fY, v.m_fZ);
        break;
      }
      case zCVec4ShaderParam::kClassId: {
        const zCVec4& v = static_cast<const zCVec4ShaderParam*>(p)->m_tValue;
        glUniform4f(location, v.m_fX, v.m_fY, v.m_fZ, v.m_fW);
        break;
      }
      case zCMatrix4ShaderParam::kClassId:
        // No transpose is asked for: the row-vector matrices already have the memory layout GL
        // expects, as in SetViewMatrix.
        glUniformMatrix4fv(location, 1, GL_FALSE, static_cast<const zCMatrix4ShaderParam*>(p)->m_tValue.value);
        break;
      case zCTextureShaderParam::kClassId: {
        const GLint unit = GlSamplerUnit(declared, p->m_oName.m_uId);
        if (unit < 0) break;
        const zCTexture* texture = zDrawableTextureOf(static_cast<const zCTextureShaderParam*>(p)->m_tValue, defaultTexture);
        // The unit must be made active before the bind, which acts on the active unit; the sampler
        // uniform then gets the plain index, not the GL_TEXTURE0 enum.
        glActiveTexture(GLenum(GL_TEXTURE0 + unit));
        zGlBindTexture(texture);
        glUniform1i(location, unit);
        unitChanged = true;
        break;
      }
      default: break;
    }
  }
  // The fixed-function paths bind their textures on unit 0.
  if (unitChanged) glActiveTexture(GL_TEXTURE0);
}

void zCGlRenderModule::GetCapabilities(zSRenderCapabilities& out) { out = m_oCapabilities; }

void zCGlRenderModule::GetShaderFileName(const zCStringView& name, zCString& out) {
  out.AssignJoin({name, ".gl.px"_zl});
}

void zCGlRenderModule::DrawScreenQuad() {
  // Under identity matrices the corners -1 to 1 are clip space and fill the viewport. The old
  // matrices are not saved, so the next view must load its own, and the caller binds the texture
  // to show.
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  zglstate::SetDepthTest(false);
  zglstate::SetDepthWrite(false);
  zglstate::SetBlend(0);
  zglstate::SetAlphaTest(false);
  zglstate::SetCullMode(0);
  zglstate::SetTexture2d(true);
  zglstate::SetPolygonMode(0);
  zglstate::SetScissor(false);
  DrawTexturedQuad(zCVec2(-1.0f, -1.0f), zCVec2(1.0f, 1.0f), zCVec2(0.0f, 0.0f), zCVec2(1.0f, 1.0f),
                   zCColor(1.0f, 1.0f, 1.0f, 1.0f));
}

bool zCGlRenderModule::CopyRenderTargetColor(zCRenderTarget* source) {
  // False means nothing was copied, so the caller can draw the colour another way.
  if (!source || !source->m_uFramebuffer || source->m_hColorTexture.IsEmpty() || !zGlHasFramebufferObjects()) return false;
  // Pixel for pixel only: a target of another size than the viewport would be scaled by a quad.
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  const GLint width = GLint(source->m_uWidth), height = GLint(source->m_uHeight);
  // A 1024 by 512 source copies only under the viewport (0, 0, 1024, 512); any offset or other
  // size returns false.
  if (viewport[0] != 0 || viewport[1] != 0 || viewport[2] != width || viewport[3] != height) return false;
  // The blit writes to the draw framebuffer bound by the caller; only the read binding changes,
  // and it is put back afterwards.
  GLint read = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(source->m_uFramebuffer));
  // Named explicitly, since BindRenderTarget sets this framebuffer's read buffer to none while it
  // has no colour texture.
  glReadBuffer(GL_COLOR_ATTACHMENT0);
  // A blit is clipped by the scissor too, so a leftover rectangle would copy only part of the
  // image.
  zglstate::SetScissor(false);
  glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
  return true;
}

zIDebugDrawer* zCGlRenderModule::CreateDebugDrawer() {
  // A drawer made in the middle of a frame starts with the view being drawn.
  zCGlDebugDrawer* drawer = new zCGlDebugDrawer(this);
  drawer->SetView(m_mView, m_mProjection);
  return drawer;
}
