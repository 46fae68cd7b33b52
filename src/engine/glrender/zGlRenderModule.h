#pragma once
// The GL render module: the render-module interface on the fixed-function and framebuffer-object
// calls of a compatibility context. Every state operation writes GL and the current window's state
// cache together, and skips the GL call when the valid cache already holds the state.

#include "common/math/zTriangleMesh.h"
#include "engine/glrender/zGlDrawThrottle.h"
#include "engine/render/zParticle.h"
#include "engine/render/zRenderItem.h"
#include "engine/render/zRenderModule.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zShaderParam.h"
#include "engine/render/zShaderVariantKey.h"
#include "engine/render/zTrail.h"

// One particle to draw with its squared distance to the camera.
struct zSSelectedLights;

struct zSParticleListEntry {
  const zSParticle* m_pParticle;
  zFloat m_fDistance2;
};

class zCGlRenderModule : public zIRenderModule {
  // A module takes over the current-module slot when it is made: the meta class never makes one.
  Z_REFLECT_OBJECT(zCGlRenderModule, zIRenderModule, 0x19ebc50, abstract)

 public:
  zCGlRenderModule() = default;
  ~zCGlRenderModule() override = default;

  // Framebuffer objects decide the shadows switch; the anisotropy capability is read; then the
  // default resources are made and the module's parameter sets filled.
  void Start() override;
  // No program stays current; the module's parameter sets are emptied.
  void Stop() override;
  zCString GetName() const override;

  // Device objects. A texture's GL name and mipmapped flag live on the texture itself.
  bool CreateTexture(zCTexture* texture) override;
  bool ReleaseTexture(zCTexture* texture) override;
  // A tank's object holds its particle streams; the GL calls come with the first upload.
  bool CreateParticleTank(zCParticleTank* tank) override;
  bool ReleaseParticleTank(zCParticleTank* tank) override;
  // A trail tank's object holds its ribbon streams; the GL calls come with the first draw.
  bool CreateTrailTank(zCTrailTank* tank) override;
  bool ReleaseTrailTank(zCTrailTank* tank) override;
  bool CreateMeshBuffer(zCMeshBuffer* buffer) override;
  bool ReleaseMeshBuffer(zCMeshBuffer* buffer) override;
  bool CreateRenderTarget(zCRenderTarget* target) override;
  bool ReleaseRenderTarget(zCRenderTarget* target) override;
  // A view's record holds one framebuffer, made only where framebuffer objects exist.
  bool CreateGfxView(zCGfxView* view) override;
  bool ReleaseGfxView(zCGfxView* view) override;
  bool ReadDepth(zCRenderTarget* target, const zCInt2& pixel, zFloat& depth) override;
  // The texture's level 0 as RGBA8 rows.
  bool ReadTexture(zCTexture* texture, zCTArray<zUInt8>& pixels) override;
  void MakePendingMipmaps(const zCTexture& texture) override;
  // One quad over the corners in the current states.
  void DrawTexturedQuad(const zCVec2& p0, const zCVec2& p1, const zCVec2& uv0, const zCVec2& uv1,
                        const zCColor& color) override;

  // Orthographic pixel space, top-left origin, over the view: alpha blending on, depth off, the
  // 2D material begun. End2d restores both matrices and ends the material.
  void Begin2d(zUInt32 width, zUInt32 height) override;
  void End2d() override;
  zUInt32 GetMaxTextureSize() override;
  // The target's framebuffer and size, or the window's framebuffer and the main view's size.
  void BindRenderTarget(zCRenderTarget* target) override;
  void BeginMaterial(zCMaterial* material) override;
  void EndMaterial(zCMaterial* material) override;
  void ApplyRenderStates(const zSRenderStates& states) override;
  void SetViewMatrix(const zCMatrix4& matrix) override;
  void SetProjectionMatrix(const zCMatrix4& matrix) override;
  void SetDepthBias(zFloat factor, zFloat units) override;
  // Issues no glClear when neither buffer is named; a depth clear turns depth writing on first.
  void Clear(bool color, bool depth, bool stencil, const zCColor& clearColor, zFloat clearDepth) override;
  void BeginView(zIRenderLayer* layer, zCGfxView* view) override;
  void BindDefaultFramebuffer() override;
  // Uploads the changed float, matrix and texture parameters that the variant declares into the
  // current program; each declared sampler has a texture unit of its own, named by its uniform.
  void ApplyShaderParams(zCShaderVariant* variant, zCShaderParamSet* params) override;
  // The variant's GLSL pair from the files beside its shader, compiled now and linked at the first
  // bind; a failed link is tried again at the next bind.
  bool CreateShaderVariant(zCShaderVariant* variant) override;
  bool ReleaseShaderVariant(zCShaderVariant* variant) override;
  void BindShaderVariant(zCShaderVariant* variant) override;
  void UnbindShader() override;
  void GetCapabilities(zSRenderCapabilities& out) override;
  // With a shader (and no wireframe): the variant of the object's key is bound, the module's sets
  // filled and the parameter sets applied in their order; otherwise the world matrix is pushed. A
  // variant without programs draws the object at its place, untextured and lit by one light from
  // the eye, so that a broken shader shows where its objects are.
  void BeginObject(zCMaterial* material, const zSRenderItem& item, zCGfxView* view,
                   zSRenderObjectState& state) override;
  void EndObject(zCMaterial* material, const zSRenderItem& item, zSRenderObjectState& state) override;
  // The mesh buffer, else the living particles of the tank.
  void DrawItem(const zSRenderItem& item, zCGfxView* view, zSRenderObjectState& state) override;
  // Immediate triangles, skinned on the processor when the skeleton, the bone-index list and the
  // bone matrices are all given and the list names no missing bone.
  void DrawTriangleMesh(const zSTriangleMesh& mesh, bool withColors, zFloat alpha, const zCTArray<zUInt32>* boneIndices,
                        const zCSkeleton* skeleton, const zCMatrix4* boneMatrices) override;
  // The buffers of the mesh buffer through the current GLSL program; without a program (or without
  // buffers) its triangle mesh as immediate triangles. Only vPosition and vNormal are fed: the
  // program runs on the Cg module, whose drawing feeds every stream.
  void DrawMeshBuffer(zCMeshBuffer& buffer, const zCTArray<zUInt32>* boneIndices, const zCSkeleton* skeleton,
                      const zCMatrix4* boneMatrices);
  // The living particles of the item's tank as quads turned by their orientation modes, farthest
  // first unless the material's alpha needs no order.
  void DrawParticles(const zSRenderItem& item, const zSRenderViewContext& view);
  // The whole view in one quad, in identity matrices, textured, without depth, blending or culling.
  void DrawScreenQuad() override;
  // A framebuffer blit; false without framebuffer objects or a source framebuffer.
  bool CopyRenderTargetColor(zCRenderTarget* source) override;
  // name + ".gl.px".
  void GetShaderFileName(const zCStringView& name, zCString& out) override;
  // A new debug drawer on this module, the caller's to delete.
  zIDebugDrawer* CreateDebugDrawer() override;
  // Whether the variant's programs draw now, after BindShaderVariant.
  virtual bool IsVariantBound(const zCShaderVariant& variant) const;
  // Nothing but fixed function draws.
  virtual void UseFixedFunction();
  // The plain draw of an object whose shader has no programs: EndObject undoes it.
  void BeginPlainFallback(const zSRenderItem& item, zSRenderObjectState& state);

  zSRenderCapabilities m_oCapabilities;
  // Every mesh draw counts its triangles here, so that the driver never queues much more than a
  // slice of them.
  zCGlDrawThrottle m_oDrawThrottle;
  zUInt32 m_uCurrentProgram = 0;  // the bound GLSL program; 0 for none
  // The module's own parameters: per draw, per view, and the lighting of the object drawn.
  zCShaderParamSet m_oDrawParams;
  zCShaderParamSet m_oViewParams;
  zCShaderParamSet m_oLightingParams;
  struct zSLightingParams {
    zCMatrix4ShaderParam* m_pColors = nullptr;
    zCMatrix4ShaderParam* m_pPositions = nullptr;
    zCMatrix4ShaderParam* m_pDirections = nullptr;
    zCMatrix4ShaderParam* m_pRanges = nullptr;
    zCMatrix4ShaderParam* m_pIntensities = nullptr;
    zCMatrix4ShaderParam* m_apShadowMatrix[4] = {nullptr, nullptr, nullptr, nullptr};
    zCTextureShaderParam* m_apShadowMap[4] = {nullptr, nullptr, nullptr, nullptr};
    zCMatrix4ShaderParam* m_pShadowSizes = nullptr;
  } m_oLighting;
  struct zSStandardParams {
    zCMatrix4ShaderParam* m_pWorld = nullptr;
    zCMatrix4ShaderParam* m_pModelViewProj = nullptr;
    zCVec3ShaderParam* m_pViewPos = nullptr;
    zCMatrix4ShaderParam* m_pViewMatrix = nullptr;
    zCFloatShaderParam* m_pFogNear = nullptr;
    zCFloatShaderParam* m_pFogFar = nullptr;
    zCVec4ShaderParam* m_pFogColor = nullptr;
    zCTextureShaderParam* m_pTexture0 = nullptr;
    zCTextureShaderParam* m_pSpecularTexture = nullptr;
    zCTextureShaderParam* m_pNormalTexture = nullptr;
  } m_oParams;
  // The particles of the last DrawParticles, kept so that the array only grows.
  zCTArray<zSParticleListEntry> m_aParticleList;
};

// What both modules' particle drawing shares: which particles, in which order, on which quads.
// The living particles of the tank, in its order, into list (emptied first).
void zGatherLivingParticles(const zSParticleTankView& tank, zCTArray<zSParticleListEntry>& list);
// Farthest first from the camera, unless the material's alpha needs no order (opaque, binary,
// additive), when the tank's order stays.
void zSortParticlesForMaterial(const zCMaterial* material, const zCVec3& camera, zCTArray<zSParticleListEntry>& list);
// One particle's quad: the corners turned by its orientation mode, pivot and rotation, their
// texture coordinates (mirrored for a negative frame) and the frame.
struct zSParticleQuad {
  zCVec3 m_av3Corners[4];
  const zFloat (*m_pafUv)[2] = nullptr;
  zFloat m_fFrame = 0.0f;
};
void zBuildParticleQuad(const zSParticle& p, const zSRenderViewContext& view, zSParticleQuad& out);

// Framebuffer objects are usable: both entry points are loaded.
bool zGlHasFramebufferObjects();

// The GLSL device object of a shader variant.
struct zSGlslProgram {
  zUInt32 m_uFragmentShader = 0;
  zUInt32 m_uVertexShader = 0;
  zUInt32 m_uProgram = 0;  // 0 until linked
};

// The shader graph's preprocessed text of the file with the defines of the key, appended to output;
// a failure (of the file, an include or a directive) is told with the file name.
bool zPreprocessShaderSource(const zCStringView& path, const zSShaderVariantKey& key, zCString& output,
                             zCTArray<zUInt32>* lineMap = nullptr);
// Tells once per start what failed of the shader file ("does not compile", "does not link"): its
// path from the data root, the compiler's listing on one line with its lines in the file's numbers
// when the preprocessor's line map is given, and the plain drawing that stands in.
void zTellShaderFailure(const zCStringView& path, zSz what, const zCStringView& listing, const zCTArray<zUInt32>* lineMap);
// How many shader files the GL modules preprocessed in this process: a variant built from its
// cooked copy reads none.
zUInt32 zGetPreprocessedShaderSourceCount();
// A vertex source path that names no file becomes the default of that name in the archive "shaders".
void zUseDefaultVertexSourceIfMissing(zCString& vertex, const zCStringView& defaultName);

// The GLSL sources of a shader file path: ".cg." turned into ".gl.", every ".vx" and then every
// ".px" cut; the fragment source is that + ".px", the vertex source that + ".vx" unless no such file
// exists, when the archive "shaders" gives "_default_vx.gl.vx".
void zGetGlslSourcePaths(const zCStringView& shaderPath, zCString& vertex, zCString& fragment);
// Compiles the pair into the variant's device object; false (with nothing kept) when either fails.
// A compile failure is told with the file name and the compiler's listing.
bool zCompileGlslVariant(zCShaderVariant& variant, const zCStringView& vertexPath, const zCStringView& fragmentPath);

// The inverse bind matrix of a bone (its skin offset); null without a skeleton or such a bone.
const zCMatrix4* zSkeletonInverseBind(const zCSkeleton* skeleton, zUInt32 bone);

// Processor skinning works on at most this many bones.
inline constexpr zUInt32 zGL_SKIN_MATRICES = 48;
// Skin matrix i = inverse bind of bone b x bone matrix b for entry i (= b) of the list, identity
// past the list. False, leaving the mesh unskinned, when an input is missing or an entry is -1.
bool zBuildSkinMatrices(const zCTArray<zUInt32>* boneIndices, const zCSkeleton* skeleton, const zCMatrix4* boneMatrices,
                        zCMatrix4 (&out)[zGL_SKIN_MATRICES]);
// The weighted sum of the vertex's position and normal through its bones' skin matrices, in order,
// up to the first zero weight (so a first weight of 0 gives zero vectors, as the vertex programs do).
void zSkinVertex(const zSVertex& vertex, const zCMatrix4 (&skin)[zGL_SKIN_MATRICES], zCVec3& position, zCVec3& normal);

// What the shader-variant key of one object draw depends on, as BeginObject gathers it from the
// draw item, the view and the draw state (zObjectKeyInputsOf).
struct zSObjectKeyInputs {
  const zCMaterial* m_pMaterial = nullptr;
  const zSRenderItem* m_pItem = nullptr;  // its light lists, box and all-lights flag select its lights
  zUInt8 m_bParticles = 0;             // the item draws a particle tank
  zUInt8 m_bSelfIlluminated = 0;
  zUInt8 m_bViewUnlit = 0;             // the view disables lighting
  zUInt8 m_bSkinned = 0;               // the item has skinning inputs
  zUInt8 m_bViewFog = 0;               // the view has fog settings with fog enabled
  zUInt32 m_uUserFlags = 0;            // the draw state's user-flag value
  zUInt32 m_uOverrideUserFlags = 0;   // the user-flags word of the item's material override
  zFloat m_fLightFactor = 1.0f;        // the draw state's: scales the lights taken
};

// The key of one object draw. The steps run in a fixed order because later ones overwrite bit fields
// that earlier ones wrote. A lit object's light count and light kinds come from the render layers'
// light selection (zSelectObjectLights), which also hands the lights it took to pSelected when given
// (none for an unlit object); a light with a shadow sets its shadow bit, and the settings' shadow
// quality, when the object receives shadows and shadows are on.
zUInt64 zBuildObjectVariantKey(const zSObjectKeyInputs& in, zSSelectedLights* pSelected = nullptr);

// The lighting set of one object draw. The GL path uploads only floats, 4x4 matrices and 2D
// samplers, so the lights travel as columns of 4x4 matrices, column i for light slot i of the key
// (slots past the lights taken stay zero):
//   "lightColors"       colour r, g, b, a
//   "lightPositions"    position x, y, z, and the light's kind
//   "lightDirections"   unit axis x, y, z, and the cosine of a spot light's half angle
//   "lightRanges"       range start, range end (raised to start + 0.01 when not beyond it), 0, 0
//   "lightIntensities"  ambient, diffuse, specular, 0
// and for each slot whose shadow bit the key has: "shadowMatrix<i>" (world to map texture space),
// "shadowMap<i>" (the map's depth texture) and column i of "shadowSizes" (the map's width, height
// and their inverses). Add makes the parameters once; Set writes one object's lights into them.
void zAddLightingParams(zCShaderParamSet& set, zCGlRenderModule::zSLightingParams& out);
void zSetLightingParams(const zCGlRenderModule::zSLightingParams& params, const zSSelectedLights& lights, zUInt64 key);
// Lighting applies to an item without particles, not self-illuminated, in a view that does not
// disable it, with light lists.
bool zObjectIsLit(const zSObjectKeyInputs& in);
// The inputs of the key of one object draw.
zSObjectKeyInputs zObjectKeyInputsOf(const zCMaterial& material, const zSRenderItem& item,
                                     const zSRenderViewContext& view, const zSRenderObjectState& state);
