#pragma once
// The render-module interface: every 3D draw, every GPU object of a render resource and the GL
// states go through the one current render module, an engine module started with the main window.
// The base gives the defaults (create and release answer true, nothing else happens), keeps the
// last view and projection matrices and makes the default resources when it starts. The operations
// are declared in the order of the interface's slots.

#include "common/core/zEngineModule.h"
#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "common/math/zColor.h"
#include "common/math/zMatrix4.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"

class zCGeometry;
class zCGfxView;
class zCMaterial;
class zCMesh;
class zCMeshBuffer;
class zCParticleTank;
class zCRenderTarget;
class zCShader;
class zCShaderParamSet;
class zCShaderVariant;
class zCSkeleton;
class zCTexture;
class zCTrailTank;
class zIDebugDrawer;
class zIRenderLayer;
struct zSRenderItem;
struct zSRenderObjectState;
class zSTriangleMesh;

// The render-state block of ApplyRenderStates.
struct zSRenderStates {
  zUInt8 m_bKeepShader = 0;  // the Cg module leaves its programs bound only when set
  zUInt8 m_bDepthTest = 0;
  zUInt8 m_bDecalOffset = 0;
  zUInt8 m_bDepthWrite = 0;
  zUInt8 m_bTexture2d = 0;
  zUInt32 m_uBlendMode = 0;     // 0 none, 1 alpha, any other value additive
  zInt32 m_aiScissor[4] = {0, 0, 0, 0};  // x, y, width, height; width and height both 0: no scissor
  zFloat m_fDepthBiasFactor = 0.0f;      // factor and units both 0: no bias
  zFloat m_fDepthBiasUnits = 0.0f;
};

// What GetCapabilities writes.
struct zSRenderCapabilities {
  zUInt8 m_bValid = 0;
  zUInt8 m_bAnisotropicFiltering = 0;
  zFloat m_fMaxAnisotropy = 1.0f;
};

class zIRenderModule : public zIEngineModule {
  Z_REFLECT_OBJECT(zIRenderModule, zCNullClass, 0x19e94e1, abstract)

 public:
  // The module under construction becomes the current render module.
  zIRenderModule();
  // Clears the current-module pointer only while it still names this module.
  ~zIRenderModule() override;

  // Makes the default resources, replacing (and releasing) those of an earlier start.
  void Start() override;
  // Drops the default resources.
  void ReleaseResources() override;
  bool IsRenderModule() const override { return true; }

  virtual bool CreateTexture(zCTexture* texture) { return true; }
  virtual bool ReleaseTexture(zCTexture* texture) { return true; }
  virtual bool CreateParticleTank(zCParticleTank* tank) { return true; }
  virtual bool ReleaseParticleTank(zCParticleTank* tank) { return true; }
  virtual bool CreateTrailTank(zCTrailTank* tank) { return true; }
  virtual bool ReleaseTrailTank(zCTrailTank* tank) { return true; }
  virtual bool CreateMeshBuffer(zCMeshBuffer* buffer) { return true; }
  virtual bool ReleaseMeshBuffer(zCMeshBuffer* buffer) { return true; }
  virtual bool CreateMaterial(zCMaterial* material) { return true; }
  virtual bool ReleaseMaterial(zCMaterial* material) { return true; }
  virtual bool CreateRenderTarget(zCRenderTarget* target) { return true; }
  virtual bool ReleaseRenderTarget(zCRenderTarget* target) { return true; }
  virtual bool CreateShader(zCShader* shader) { return true; }
  // The shader's variants let go of the values their parameters hold (textures among them).
  virtual bool ReleaseShader(zCShader* shader);
  virtual bool CreateShaderVariant(zCShaderVariant* variant) { return true; }
  virtual bool ReleaseShaderVariant(zCShaderVariant* variant) { return true; }
  virtual bool CreateMesh(zCMesh* mesh) { return true; }
  virtual bool ReleaseMesh(zCMesh* mesh) { return true; }
  // A pair that no resource calls.
  virtual bool CreateSpare(zIResource* resource) { return true; }
  virtual bool ReleaseSpare(zIResource* resource) { return true; }
  virtual bool CreateGfxView(zCGfxView* view) { return true; }
  virtual bool ReleaseGfxView(zCGfxView* view) { return true; }
  virtual void BeginFrame() {}
  virtual void EndFrame() {}
  virtual void Begin2d(zUInt32 width, zUInt32 height) {}
  virtual void End2d() {}
  virtual zUInt32 GetMaxTextureSize() { return 0; }
  virtual void ApplyShaderParams(zCShaderVariant* variant, zCShaderParamSet* params) {}
  virtual void DrawTriangleMesh(const zSTriangleMesh& mesh, bool withColors, zFloat alpha,
                                const zCTArray<zUInt32>* boneIndices, const zCSkeleton* skeleton,
                                const zCMatrix4* boneMatrices) {}
  virtual void DrawItem(const zSRenderItem& item, zCGfxView* view, zSRenderObjectState& state) {}
  virtual void BindRenderTarget(zCRenderTarget* target) {}
  virtual void BeginMaterial(zCMaterial* material) {}
  virtual void EndMaterial(zCMaterial* material) {}
  virtual void BeginObject(zCMaterial* material, const zSRenderItem& item, zCGfxView* view,
                           zSRenderObjectState& state) {}
  virtual void EndObject(zCMaterial* material, const zSRenderItem& item, zSRenderObjectState& state) {}
  virtual void ApplyRenderStates(const zSRenderStates& states) {}
  virtual void SetViewMatrix(const zCMatrix4& matrix) { m_mView = matrix; }
  virtual void SetProjectionMatrix(const zCMatrix4& matrix) { m_mProjection = matrix; }
  virtual void SetDepthBias(zFloat factor, zFloat units) {}
  virtual bool ReadDepth(zCRenderTarget* target, const zCInt2& pixel, zFloat& depth) { return false; }
  virtual void Clear(bool color, bool depth, bool stencil, const zCColor& clearColor, zFloat clearDepth) {}
  virtual void BeginView(zIRenderLayer* layer, zCGfxView* view) {}
  virtual void BindDefaultFramebuffer() {}
  virtual void BindShaderVariant(zCShaderVariant* variant) {}
  virtual void UnbindShader() {}
  virtual void GetCapabilities(zSRenderCapabilities& out) {}
  virtual void GetShaderFileName(const zCStringView& name, zCString& out) { out.Clear(); }
  virtual zIDebugDrawer* CreateDebugDrawer() { return nullptr; }
  virtual bool ReadTexture(zCTexture* texture, zCTArray<zUInt8>& pixels) { return false; }
  // Makes the smaller levels that the texture's upload left for its first draw
  // (zCTexture::m_bMipmapsPending).
  virtual void MakePendingMipmaps(const zCTexture& texture) {}
  virtual void DrawScreenQuad() {}
  // The source target's colour, pixel for pixel, into the bound target of the same size; false when
  // the module cannot (the caller then draws it).
  virtual bool CopyRenderTargetColor(zCRenderTarget* source) { return false; }
  virtual void DrawTexturedQuad(const zCVec2& p0, const zCVec2& p1, const zCVec2& uv0, const zCVec2& uv1,
                                const zCColor& color) {}
  // Only the Cg module cooks shader variants: it writes the key's preprocessed sources into the
  // cooked file, respectively builds the variant from such a file, giving it the file's key and the
  // shader (or, without one, the default shader).
  virtual bool CookShaderVariant(zUInt64 key, zCShader* shader, const zCString& cookedPath) { return false; }
  virtual bool LoadCookedShaderVariant(zCShaderVariant* variant, const zCString& cookedPath, zCShader* shader) {
    return false;
  }
  // Older names used by the shader's variant table.
  bool WriteCookedVariant(zUInt64 key, zCShader* shader, const zCString& cookedPath) {
    return CookShaderVariant(key, shader, cookedPath);
  }
  bool LoadCookedVariant(zCShaderVariant* variant, const zCString& cookedPath, zCShader* shader) {
    return LoadCookedShaderVariant(variant, cookedPath, shader);
  }
  // A geometry's meshes were prepared for drawing, respectively released.
  virtual void OnGeometryPrepared(zCGeometry* geometry) {}
  virtual void OnGeometryUnprepared(zCGeometry* geometry) {}

  // Render objects that follow the settings file (the shadow layers' map size) register here;
  // every reread of the file runs them after the module's own readers.
  using zFnSettingsReader = void (*)(void* pObject, const zCString* pSettingsFile);
  void AddSettingsReader(void* pObject, zFnSettingsReader pfnReader);
  // Removes the first reader with this object and function.
  void RemoveSettingsReader(void* pObject, zFnSettingsReader pfnReader);
  void ReadSettings(const zCString* pSettingsFile) override;

  // Shader loading through the Cg runtime belongs to the Cg module.
  bool LoadCgProgram() { return false; }
  bool CompileCgProgram() { return false; }

  // The module's one debug drawer, made on first use and owned; null for a module without one.
  zIDebugDrawer* GetDebugDrawer();

  const zCMatrix4& GetViewMatrix() const { return m_mView; }
  const zCMatrix4& GetProjectionMatrix() const { return m_mProjection; }

  // The default resources, each handle counted while the module holds it.
  zCResourceHandle m_hDefaultFont;
  zCResourceHandle m_hDefaultTexture;
  zCResourceHandle m_hWhiteTexture;
  zCResourceHandle m_hBlackTexture;
  zCResourceHandle m_hGreyTexture;
  zCResourceHandle m_hFlatNormalTexture;
  zCResourceHandle m_hDefaultMaterial;
  zCResourceHandle m_hWireframeMaterial;
  zCResourceHandle m_h2dMaterial;
  zCMatrix4 m_mView;
  zCMatrix4 m_mProjection;
  zIDebugDrawer* m_pDebugDrawer = nullptr;
  struct zSSettingsReader {
    void* m_pObject;
    zFnSettingsReader m_pfnReader;
  };
  zCTArray<zSSettingsReader> m_aSettingsReaders;

 private:
  void CreateDefaultResources();
};

// The current render module; null while none exists.
zIRenderModule* zGetRenderModule();
// Makes the module current; null clears.
void zSetRenderModule(zIRenderModule* module);
// Clears the current module only while it is this one: a module going away must not take a newer
// one's place with it.
void zClearRenderModuleIf(const zIRenderModule* module);
bool zIsCurrentRenderModule(const zIRenderModule* module);
void zClearRenderModule();
