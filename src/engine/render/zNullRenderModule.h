#pragma once
// The null render modules: a 3D and a 2D module that draw nothing and record, in order, every call
// they are asked (as a renderer keeps a no-op back-end beside its real ones). Tests and tools
// without a window put them in place of the GL modules and read the record.
//
// The 2D module supplies only the primitives of its interface, as a real one does: a composite
// shape (a filled or outlined rectangle, a polyline, an arrow, a frame, text) is recorded and then
// drawn through the interface's own bodies, so that its primitives are recorded after it. A call
// kind marked "kept whole" is recorded and not composed.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/math/zBox3.h"
#include "common/math/zColor.h"
#include "common/math/zMatrix4.h"
#include "common/math/zTriangleMesh.h"
#include "common/math/zVec.h"
#include "engine/render/z2dQuad.h"
#include "engine/render/z2dRenderModule.h"
#include "engine/render/zRenderModule.h"

#include <initializer_list>

enum zERenderCall : zUInt32 {
  // The 3D module, in the order of its interface's slots. The object is the resource, view, layer,
  // variant or material the call names.
  zRENDER_CALL_CREATE_TEXTURE,
  zRENDER_CALL_RELEASE_TEXTURE,
  zRENDER_CALL_CREATE_PARTICLE_TANK,
  zRENDER_CALL_RELEASE_PARTICLE_TANK,
  zRENDER_CALL_CREATE_TRAIL_TANK,
  zRENDER_CALL_RELEASE_TRAIL_TANK,
  zRENDER_CALL_CREATE_MESH_BUFFER,  // value: the streams a GPU copy would build
  zRENDER_CALL_RELEASE_MESH_BUFFER,
  zRENDER_CALL_CREATE_MATERIAL,
  zRENDER_CALL_RELEASE_MATERIAL,
  zRENDER_CALL_CREATE_RENDER_TARGET,
  zRENDER_CALL_RELEASE_RENDER_TARGET,
  zRENDER_CALL_CREATE_SHADER,
  zRENDER_CALL_RELEASE_SHADER,
  zRENDER_CALL_CREATE_SHADER_VARIANT,  // value: the variant's key bits
  zRENDER_CALL_RELEASE_SHADER_VARIANT,
  zRENDER_CALL_CREATE_MESH,
  zRENDER_CALL_RELEASE_MESH,
  zRENDER_CALL_CREATE_SPARE,
  zRENDER_CALL_RELEASE_SPARE,
  zRENDER_CALL_CREATE_GFX_VIEW,
  zRENDER_CALL_RELEASE_GFX_VIEW,
  zRENDER_CALL_BEGIN_FRAME,
  zRENDER_CALL_END_FRAME,
  zRENDER_CALL_BEGIN_2D,  // points[0]: width and height
  zRENDER_CALL_END_2D,
  zRENDER_CALL_APPLY_SHADER_PARAMS,  // object: the variant; other: the set; text: its names as they were,
                                     // space-separated
  zRENDER_CALL_DRAW_TRIANGLE_MESH,   // value: the triangle count; flag: with colours; values[0]: alpha
  zRENDER_CALL_DRAW_ITEM,  // object: the item's material; other: the view; box: the item's; matrix: the view's
                           // view-projection (identity without a view)
  zRENDER_CALL_BIND_RENDER_TARGET,
  zRENDER_CALL_BEGIN_MATERIAL,
  zRENDER_CALL_END_MATERIAL,
  zRENDER_CALL_BEGIN_OBJECT,  // object: the material; value: the state's render variant; flag: its variant flag
  zRENDER_CALL_END_OBJECT,    // object: the material
  zRENDER_CALL_APPLY_RENDER_STATES,  // value: the blend mode; flag: 2D texturing
  zRENDER_CALL_SET_VIEW_MATRIX,        // matrix
  zRENDER_CALL_SET_PROJECTION_MATRIX,  // matrix
  zRENDER_CALL_SET_DEPTH_BIAS,  // values: factor and units
  zRENDER_CALL_CLEAR,  // value: colour | depth << 1 | stencil << 2; colours[0]: the clear colour; values[0]: the depth
  zRENDER_CALL_BEGIN_VIEW,  // object: the layer; other: the view
  zRENDER_CALL_BIND_DEFAULT_FRAMEBUFFER,
  zRENDER_CALL_BIND_SHADER_VARIANT,
  zRENDER_CALL_UNBIND_SHADER,
  zRENDER_CALL_DRAW_SCREEN_QUAD,
  zRENDER_CALL_DRAW_TEXTURED_QUAD,  // points: the corners; colours[0]
  zRENDER_CALL_GEOMETRY_PREPARED,
  zRENDER_CALL_GEOMETRY_UNPREPARED,
  // The 2D module. The object is the texture or the font; points[0] and [1] are the position and
  // size, the two ends, or the box's corners; values[0] the line width, the text scale or the frame
  // border, values[1] the arrow head; colours[0] the colour, or the four corners of a gradient.
  zRENDER_CALL_DRAW_TEXTURED_QUADS,  // quads; flag: blended
  zRENDER_CALL_DRAW_LINE,
  zRENDER_CALL_FILL_RECT_GRADIENT,
  zRENDER_CALL_SET_CLIP,  // object: the target; rect: x, y, width, height
  zRENDER_CALL_CLEAR_CLIP,
  zRENDER_CALL_SET_TRANSFORM,  // transform
  zRENDER_CALL_FILL_RECT,
  zRENDER_CALL_DRAW_RECT,
  zRENDER_CALL_DRAW_POLYLINE_SCALED,  // polyline as given; points: scale and offset
  zRENDER_CALL_DRAW_POLYLINE,         // polyline
  zRENDER_CALL_DRAW_ARROW,
  zRENDER_CALL_DRAW_FRAME,
  zRENDER_CALL_DRAW_FRAME_EX,
  zRENDER_CALL_DRAW_TEXT,      // text at points[0]
  zRENDER_CALL_DRAW_TEXT_BOX,  // text in the box; value: horizontal | vertical alignment << 8; flag: wrap
  zRENDER_CALL_COUNT
};

// One recorded call; the fields a call does not name keep their defaults.
struct zSRenderCall {
  zERenderCall m_eCall = zRENDER_CALL_COUNT;
  const void* m_pObject = nullptr;
  const void* m_pOther = nullptr;
  zUInt64 m_uValue = 0;
  zUInt8 m_bFlag = 0;
  zCVec2 m_av2Points[2];
  zFloat m_afValues[2] = {0.0f, 0.0f};
  zCColor m_acColours[4];
  zInt32 m_aiRect[4] = {0, 0, 0, 0};
  zS2dTransform m_oTransform;
  zCBox3 m_oBox;
  zCMatrix4 m_mMatrix;
  zCString m_sText;
  zCTArray<zCVec2> m_av2Polyline;
  zCTArray<zS2dQuad> m_aQuads;
};
Z_DECLARE_RELOCATABLE(zSRenderCall);

// A module's record of calls.
class zCRenderCallLog {
 public:
  // Appends a record of the call and returns it for the caller to fill.
  zSRenderCall& Record(zERenderCall call, const void* object = nullptr);
  zUInt32 Count(zERenderCall call) const;
  // The records of the call, oldest first.
  zCTArray<const zSRenderCall*> Calls(zERenderCall call) const;
  // The newest record of the call; null when there is none.
  const zSRenderCall* Last(zERenderCall call) const;

  zCTArray<zSRenderCall> m_aCalls;
};

// The 3D module: creates answer true unless the answer routine says otherwise; the shader file name
// is the name with the ending (none: the base's empty name); everything else only is recorded.
class zCNullRenderModule : public zIRenderModule, public zCRenderCallLog {
 public:
  zCString GetName() const override { return zCString("Null render module"_zl); }

  bool CreateTexture(zCTexture* texture) override { return Answer(zRENDER_CALL_CREATE_TEXTURE, texture); }
  bool ReleaseTexture(zCTexture* texture) override { return Answer(zRENDER_CALL_RELEASE_TEXTURE, texture); }
  bool CreateParticleTank(zCParticleTank* tank) override { return Answer(zRENDER_CALL_CREATE_PARTICLE_TANK, tank); }
  bool ReleaseParticleTank(zCParticleTank* tank) override { return Answer(zRENDER_CALL_RELEASE_PARTICLE_TANK, tank); }
  bool CreateTrailTank(zCTrailTank* tank) override { return Answer(zRENDER_CALL_CREATE_TRAIL_TANK, tank); }
  bool ReleaseTrailTank(zCTrailTank* tank) override { return Answer(zRENDER_CALL_RELEASE_TRAIL_TANK, tank); }
  bool CreateMeshBuffer(zCMeshBuffer* buffer) override;
  bool ReleaseMeshBuffer(zCMeshBuffer* buffer) override { return Answer(zRENDER_CALL_RELEASE_MESH_BUFFER, buffer); }
  bool CreateMaterial(zCMaterial* material) override { return Answer(zRENDER_CALL_CREATE_MATERIAL, material); }
  bool ReleaseMaterial(zCMaterial* material) override { return Answer(zRENDER_CALL_RELEASE_MATERIAL, material); }
  bool CreateRenderTarget(zCRenderTarget* target) override { return Answer(zRENDER_CALL_CREATE_RENDER_TARGET, target); }
  bool ReleaseRenderTarget(zCRenderTarget* target) override {
    return Answer(zRENDER_CALL_RELEASE_RENDER_TARGET, target);
  }
  bool CreateShader(zCShader* shader) override { return Answer(zRENDER_CALL_CREATE_SHADER, shader); }
  bool ReleaseShader(zCShader* shader) override {
    zIRenderModule::ReleaseShader(shader);
    return Answer(zRENDER_CALL_RELEASE_SHADER, shader);
  }
  bool CreateShaderVariant(zCShaderVariant* variant) override;
  bool ReleaseShaderVariant(zCShaderVariant* variant) override {
    return Answer(zRENDER_CALL_RELEASE_SHADER_VARIANT, variant);
  }
  bool CreateMesh(zCMesh* mesh) override { return Answer(zRENDER_CALL_CREATE_MESH, mesh); }
  bool ReleaseMesh(zCMesh* mesh) override { return Answer(zRENDER_CALL_RELEASE_MESH, mesh); }
  bool CreateSpare(zIResource* resource) override { return Answer(zRENDER_CALL_CREATE_SPARE, resource); }
  bool ReleaseSpare(zIResource* resource) override { return Answer(zRENDER_CALL_RELEASE_SPARE, resource); }
  bool CreateGfxView(zCGfxView* view) override { return Answer(zRENDER_CALL_CREATE_GFX_VIEW, view); }
  bool ReleaseGfxView(zCGfxView* view) override { return Answer(zRENDER_CALL_RELEASE_GFX_VIEW, view); }
  void BeginFrame() override { Record(zRENDER_CALL_BEGIN_FRAME); }
  void EndFrame() override { Record(zRENDER_CALL_END_FRAME); }
  void Begin2d(zUInt32 width, zUInt32 height) override;
  void End2d() override { Record(zRENDER_CALL_END_2D); }
  zUInt32 GetMaxTextureSize() override { return m_uMaxTextureSize; }
  void ApplyShaderParams(zCShaderVariant* variant, zCShaderParamSet* params) override;
  // The copy of the mesh is kept as the last mesh drawn.
  void DrawTriangleMesh(const zSTriangleMesh& mesh, bool withColors, zFloat alpha, const zCTArray<zUInt32>* boneIndices,
                        const zCSkeleton* skeleton, const zCMatrix4* boneMatrices) override;
  void DrawItem(const zSRenderItem& item, zCGfxView* view, zSRenderObjectState& state) override;
  void BindRenderTarget(zCRenderTarget* target) override { Record(zRENDER_CALL_BIND_RENDER_TARGET, target); }
  void BeginMaterial(zCMaterial* material) override { Record(zRENDER_CALL_BEGIN_MATERIAL, material); }
  void EndMaterial(zCMaterial* material) override { Record(zRENDER_CALL_END_MATERIAL, material); }
  void BeginObject(zCMaterial* material, const zSRenderItem& item, zCGfxView* view,
                   zSRenderObjectState& state) override;
  void EndObject(zCMaterial* material, const zSRenderItem& item, zSRenderObjectState& state) override {
    Record(zRENDER_CALL_END_OBJECT, material);
  }
  void ApplyRenderStates(const zSRenderStates& states) override;
  void SetViewMatrix(const zCMatrix4& matrix) override;
  void SetProjectionMatrix(const zCMatrix4& matrix) override;
  void SetDepthBias(zFloat factor, zFloat units) override;
  void Clear(bool color, bool depth, bool stencil, const zCColor& clearColor, zFloat clearDepth) override;
  void BeginView(zIRenderLayer* layer, zCGfxView* view) override { Record(zRENDER_CALL_BEGIN_VIEW, layer).m_pOther = view; }
  void BindDefaultFramebuffer() override { Record(zRENDER_CALL_BIND_DEFAULT_FRAMEBUFFER); }
  void BindShaderVariant(zCShaderVariant* variant) override { Record(zRENDER_CALL_BIND_SHADER_VARIANT, variant); }
  void UnbindShader() override { Record(zRENDER_CALL_UNBIND_SHADER); }
  void GetShaderFileName(const zCStringView& name, zCString& out) override;
  zIDebugDrawer* CreateDebugDrawer() override { return m_pfnMakeDebugDrawer ? m_pfnMakeDebugDrawer() : nullptr; }
  void DrawScreenQuad() override { Record(zRENDER_CALL_DRAW_SCREEN_QUAD); }
  void DrawTexturedQuad(const zCVec2& p0, const zCVec2& p1, const zCVec2& uv0, const zCVec2& uv1,
                        const zCColor& color) override;
  void OnGeometryPrepared(zCGeometry* geometry) override { Record(zRENDER_CALL_GEOMETRY_PREPARED, geometry); }
  void OnGeometryUnprepared(zCGeometry* geometry) override { Record(zRENDER_CALL_GEOMETRY_UNPREPARED, geometry); }

  // The creates' and releases' answer (the shader variant's build included): true without one.
  using zFnAnswer = bool (*)(const zSRenderCall& call, void* pData);
  zFnAnswer m_pfnAnswer = nullptr;
  void* m_pAnswerData = nullptr;
  zCStringView m_sShaderEnding;
  zUInt32 m_uMaxTextureSize = 0;
  // Makes the module's debug drawer, which the module then owns; none without it.
  zIDebugDrawer* (*m_pfnMakeDebugDrawer)() = nullptr;
  zSTriangleMesh m_oLastMesh;

 private:
  bool Answer(zERenderCall call, const void* object);
};

// The 2D module.
class zCNull2dRenderModule : public zI2dRenderModule, public zCRenderCallLog {
 public:
  zCString GetName() const override { return zCString("Null 2D render module"_zl); }

  void DrawTexturedQuads(zCTexture* texture, const zS2dQuad* quads, zUInt count, bool blend) override;
  void DrawLine(const zCVec2& p0, const zCVec2& p1, zFloat width, const zCColor& colour) override;
  void FillRectGradient(const zCVec2& position, const zCVec2& size, const zCColor (&colours)[4]) override;
  void SetClip(zCRenderTarget* target, zInt32 x, zInt32 y, zInt32 w, zInt32 h) override;
  void ClearClip() override { Record(zRENDER_CALL_CLEAR_CLIP); }
  void SetTransform(const zS2dTransform& transform) override;
  void FillRect(const zCVec2& position, const zCVec2& size, const zCColor& colour) override;
  void DrawRect(const zCVec2& position, const zCVec2& size, zFloat width, const zCColor& colour) override;
  void DrawPolylineScaled(const zCVec2* points, zUInt count, zFloat width, const zCColor& colour, const zCVec2& scale,
                          const zCVec2& offset) override;
  void DrawPolyline(const zCVec2* points, zUInt count, zFloat width, const zCColor& colour) override;
  void DrawArrow(const zCVec2& from, const zCVec2& to, zFloat headSize, zFloat width, const zCColor& colour) override;
  void DrawFrame(zCTexture* texture, const zCVec2& position, const zCVec2& size, const zCColor& colour) override;
  void DrawFrameEx(zCTexture* texture, const zCVec2& position, const zCVec2& size, zFloat border,
                   const zCColor& colour) override;
  void DrawText(const zCFont* font, const zCStringView& text, const zCVec2& position, const zCColor& colour,
                zFloat scale) override;
  void DrawTextBox(const zCFont* font, const zCStringView& text, const zCVec2& min, const zCVec2& max,
                   const zCColor& colour, zFloat scale, zUInt32 hAlign, zUInt32 vAlign, bool wrap) override;
  using zI2dRenderModule::DrawFrame;
  using zI2dRenderModule::DrawFrameEx;

  // The composite calls recorded without being composed.
  void KeepWhole(std::initializer_list<zERenderCall> calls);

 private:
  // Records a shape: positions, width and colour.
  zSRenderCall& RecordShape(zERenderCall call, const zCVec2& a, const zCVec2& b, zFloat width, const zCColor& colour);
  bool Composes(zERenderCall call) const { return !m_abKeptWhole[call]; }

  zUInt8 m_abKeptWhole[zRENDER_CALL_COUNT] = {};
};
