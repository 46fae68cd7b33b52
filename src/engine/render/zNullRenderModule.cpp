/*
 * Stores calls made on the null 3D and 2D modules as entries in each module's own log, and lets a
 * reader search that log by call kind. A method appends an entry through Record, then fills the
 * fields its call kind uses. In the 3D module, creates and releases then pass the entry to the
 * optional answer routine, whose result becomes the return value. In the 2D module, a composite
 * shape is logged first and then run through the interface's body unless its kind was marked to
 * stay whole. That order puts the composite ahead of the primitives it is made of.
 */
#include "engine/render/zNullRenderModule.h"

#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderItem.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zShader.h"
#include "engine/render/zShaderParam.h"

// ---------------------------------------------------------------------------------------------------
// The record

zSRenderCall& zCRenderCallLog::Record(zERenderCall call, const void* object) {
  // The returned reference points into m_aCalls, and a later append may move the storage. Callers
  // must finish filling the entry before anything else is recorded.
  zSRenderCall& record = m_aCalls.AppendDefault();
  record.m_eCall = call;
  record.m_pObject = object;
  return record;
}

zUInt32 zCRenderCallLog::Count(zERenderCall call) const {
  zUInt32 count = 0;
  for (const zSRenderCall& record : m_aCalls) count += record.m_eCall == call ? 1 : 0;
  return count;
}

// The pointers refer to entries inside m_aCalls, so use the result before the log grows or is
// cleared.
zCTArray<const zSRenderCall*> zCRenderCallLog::Calls(zERenderCall call) const {
  zCTArray<const zSRenderCall*> calls;
  for (const zSRenderCall& record : m_aCalls)
    if (record.m_eCall == call) calls.Append(&record);
  return calls;
}

const zSRenderCall* zCRenderCallLog::Last(zERenderCall call) const {
  // The unsigned index runs one above the entry it tests, which avoids wrapping below zero: with
  // three entries i is 3, 2, 1 and the entries tested are 2, 1, 0. An empty log skips the loop.
  for (zUInt32 i = m_aCalls.GetCount(); i > 0; --i)
    if (m_aCalls[i - 1].m_eCall == call) return &m_aCalls[i - 1];
  return nullptr;
}

// ---------------------------------------------------------------------------------------------------
// The 3D module

bool zCNullRenderModule::Answer(zERenderCall call, const void* object) {
  // The entry is already in the log when the routine runs, so a Count made from the routine
  // includes the current call.
  const zSRenderCall& record = Record(call, object);
  return !m_pfnAnswer || m_pfnAnswer(record, m_pAnswerData);
}

bool zCNullRenderModule::CreateMeshBuffer(zCMeshBuffer* buffer) {
  // Does not go through Answer, because the value has to be in the entry before the answer routine
  // reads it.
  zSRenderCall& record = Record(zRENDER_CALL_CREATE_MESH_BUFFER, buffer);
  // Taken at the moment of the call, from the buffer's current counts and dirty mask. With
  // unchanged counts, a device object held, a full stream mask and dirty mask 0x01 the value is
  // 0x01. If a vertex was added it is the whole stream mask, less 0x80 when there are no bone
  // names.
  if (buffer) record.m_uValue = buffer->GetStreamsToBuild(buffer->HasDeviceObject());
  return !m_pfnAnswer || m_pfnAnswer(record, m_pAnswerData);
}

bool zCNullRenderModule::CreateShaderVariant(zCShaderVariant* variant) {
  zSRenderCall& record = Record(zRENDER_CALL_CREATE_SHADER_VARIANT, variant);
  // Filled before the answer routine runs, so the routine can accept or refuse by key. A null
  // variant leaves the value 0.
  if (variant) record.m_uValue = variant->m_oKey.GetBits();
  return !m_pfnAnswer || m_pfnAnswer(record, m_pAnswerData);
}

void zCNullRenderModule::Begin2d(zUInt32 width, zUInt32 height) {
  Record(zRENDER_CALL_BEGIN_2D).m_av2Points[0] = zCVec2(zFloat(width), zFloat(height));
}

void zCNullRenderModule::ApplyShaderParams(zCShaderVariant* variant, zCShaderParamSet* params) {
  zSRenderCall& record = Record(zRENDER_CALL_APPLY_SHADER_PARAMS, variant);
  record.m_pOther = params;
  // A null set is still logged, with an empty text.
  if (!params) return;
  // The names as they are now: a set may gain parameters after the call.
  for (const zIShaderParam* param : params->m_apParams) {
    // The separator goes in front of a name once the text holds something, so the names A and B
    // give "A B" with no trailing space.
    if (!record.m_sText.IsEmpty()) record.m_sText.Append(" "_zl);
    record.m_sText.Append(param->m_oName.m_sName);
  }
}

void zCNullRenderModule::DrawTriangleMesh(const zSTriangleMesh& mesh, bool withColors, zFloat alpha,
                                          const zCTArray<zUInt32>*, const zCSkeleton*, const zCMatrix4*) {
  zSRenderCall& record = Record(zRENDER_CALL_DRAW_TRIANGLE_MESH, &mesh);
  record.m_uValue = mesh.GetNbTriangles();
  record.m_bFlag = withColors ? 1 : 0;
  record.m_afValues[0] = alpha;
  // The entry holds just the address of the caller's mesh, which may not outlive the call, so the
  // geometry is copied here. The next draw overwrites the copy. The bone arguments are ignored, so
  // the mesh is kept as passed, unskinned.
  m_oLastMesh = mesh;
}

void zCNullRenderModule::DrawItem(const zSRenderItem& item, zCGfxView* view, zSRenderObjectState&) {
  zSRenderCall& record = Record(zRENDER_CALL_DRAW_ITEM, item.m_pMaterial);
  record.m_pOther = view;
  record.m_oBox = item.m_oBox;
  // Copied by value, so a later change to the view does not alter what this entry shows.
  if (view) record.m_mMatrix = view->m_oDrawContext.m_mViewProjection;
}

void zCNullRenderModule::BeginObject(zCMaterial* material, const zSRenderItem&, zCGfxView*,
                                     zSRenderObjectState& state) {
  zSRenderCall& record = Record(zRENDER_CALL_BEGIN_OBJECT, material);
  // The conversion keeps 32 bits: a variant of -1 would read back as 4294967295, not as a 64-bit
  // pattern of ones.
  record.m_uValue = zUInt32(state.m_iRenderVariant);
  record.m_bFlag = state.m_bRenderVariantFlag;
}

void zCNullRenderModule::ApplyRenderStates(const zSRenderStates& states) {
  zSRenderCall& record = Record(zRENDER_CALL_APPLY_RENDER_STATES);
  record.m_uValue = states.m_uBlendMode;
  record.m_bFlag = states.m_bTexture2d;
}

void zCNullRenderModule::SetViewMatrix(const zCMatrix4& matrix) {
  Record(zRENDER_CALL_SET_VIEW_MATRIX).m_mMatrix = matrix;
  // The interface's own body still receives the matrix, so logging adds to the base behaviour
  // instead of replacing it.
  zIRenderModule::SetViewMatrix(matrix);
}

void zCNullRenderModule::SetProjectionMatrix(const zCMatrix4& matrix) {
  Record(zRENDER_CALL_SET_PROJECTION_MATRIX).m_mMatrix = matrix;
  zIRenderModule::SetProjectionMatrix(matrix);
}

void zCNullRenderModule::SetDepthBias(zFloat factor, zFloat units) {
  zSRenderCall& record = Record(zRENDER_CALL_SET_DEPTH_BIAS);
  record.m_afValues[0] = factor;
  record.m_afValues[1] = units;
}

void zCNullRenderModule::Clear(bool color, bool depth, bool stencil, const zCColor& clearColor, zFloat clearDepth) {
  zSRenderCall& record = Record(zRENDER_CALL_CLEAR);
  // Colour and depth without stencil give 3, all three give 7. The clear colour and depth below
  // are stored even when their bits are off.
  record.m_uValue = (color ? 1u : 0u) | (depth ? 2u : 0u) | (stencil ? 4u : 0u);
  record.m_acColours[0] = clearColor;
  record.m_afValues[0] = clearDepth;
}

void zCNullRenderModule::GetShaderFileName(const zCStringView& name, zCString& out) {
  // This query leaves no entry in the log. With an ending set, out becomes the name followed
  // directly by it, so the ending must bring its own dot.
  if (m_sShaderEnding.IsEmpty()) zIRenderModule::GetShaderFileName(name, out);
  else out.AssignJoin({name, m_sShaderEnding});
}

void zCNullRenderModule::DrawTexturedQuad(const zCVec2& p0, const zCVec2& p1, const zCVec2&, const zCVec2&,
                                          const zCColor& color) {
  zSRenderCall& record = Record(zRENDER_CALL_DRAW_TEXTURED_QUAD);
  record.m_av2Points[0] = p0;
  record.m_av2Points[1] = p1;
  record.m_acColours[0] = color;
}

// ---------------------------------------------------------------------------------------------------
// The 2D module

void zCNull2dRenderModule::KeepWhole(std::initializer_list<zERenderCall> calls) {
  // Marks only accumulate: no method here removes one. The kind indexes the array, so it must be
  // below zRENDER_CALL_COUNT. A mark matters only for kinds whose method asks Composes; marking a
  // primitive such as DrawLine changes nothing.
  for (const zERenderCall call : calls) m_abKeptWhole[call] = 1;
}

zSRenderCall& zCNull2dRenderModule::RecordShape(zERenderCall call, const zCVec2& a, const zCVec2& b, zFloat width,
                                                const zCColor& colour) {
  zSRenderCall& record = Record(call);
  record.m_av2Points[0] = a;
  record.m_av2Points[1] = b;
  record.m_afValues[0] = width;
  record.m_acColours[0] = colour;
  return record;
}

void zCNull2dRenderModule::DrawTexturedQuads(zCTexture* texture, const zS2dQuad* quads, zUInt count, bool blend) {
  zSRenderCall& record = Record(zRENDER_CALL_DRAW_TEXTURED_QUADS, texture);
  record.m_bFlag = blend ? 1 : 0;
  // The quads are copied into the entry, so the caller's array may go away afterwards. A count of
  // 0 reads nothing and leaves the list empty.
  for (zUInt i = 0; i < count; ++i) record.m_aQuads.Append(quads[i]);
}

void zCNull2dRenderModule::DrawLine(const zCVec2& p0, const zCVec2& p1, zFloat width, const zCColor& colour) {
  RecordShape(zRENDER_CALL_DRAW_LINE, p0, p1, width, colour);
}

void zCNull2dRenderModule::FillRectGradient(const zCVec2& position, const zCVec2& size, const zCColor (&colours)[4]) {
  zSRenderCall& record = RecordShape(zRENDER_CALL_FILL_RECT_GRADIENT, position, size, 0.0f, colours[0]);
  // Starts at 1 because RecordShape has already stored corner 0.
  for (int k = 1; k < 4; ++k) record.m_acColours[k] = colours[k];
}

void zCNull2dRenderModule::SetClip(zCRenderTarget* target, zInt32 x, zInt32 y, zInt32 w, zInt32 h) {
  zSRenderCall& record = Record(zRENDER_CALL_SET_CLIP, target);
  const zInt32 rect[4] = {x, y, w, h};
  for (int k = 0; k < 4; ++k) record.m_aiRect[k] = rect[k];
}

void zCNull2dRenderModule::SetTransform(const zS2dTransform& transform) {
  Record(zRENDER_CALL_SET_TRANSFORM).m_oTransform = transform;
}

void zCNull2dRenderModule::FillRect(const zCVec2& position, const zCVec2& size, const zCColor& colour) {
  RecordShape(zRENDER_CALL_FILL_RECT, position, size, 0.0f, colour);
  // Must come after the recording, so that the primitives drawn by the base body follow their
  // composite in the log.
  if (Composes(zRENDER_CALL_FILL_RECT)) zI2dRenderModule::FillRect(position, size, colour);
}

void zCNull2dRenderModule::DrawRect(const zCVec2& position, const zCVec2& size, zFloat width, const zCColor& colour) {
  RecordShape(zRENDER_CALL_DRAW_RECT, position, size, width, colour);
  if (Composes(zRENDER_CALL_DRAW_RECT)) zI2dRenderModule::DrawRect(position, size, width, colour);
}

void zCNull2dRenderModule::DrawPolylineScaled(const zCVec2* points, zUInt count, zFloat width, const zCColor& colour,
                                              const zCVec2& scale, const zCVec2& offset) {
  zSRenderCall& record = RecordShape(zRENDER_CALL_DRAW_POLYLINE_SCALED, scale, offset, width, colour);
  for (zUInt i = 0; i < count; ++i) record.m_av2Polyline.Append(points[i]);
  // The entry has to be complete by now: the base body can append further entries, after which the
  // reference above may no longer be valid.
  if (Composes(zRENDER_CALL_DRAW_POLYLINE_SCALED))
    zI2dRenderModule::DrawPolylineScaled(points, count, width, colour, scale, offset);
}

void zCNull2dRenderModule::DrawPolyline(const zCVec2* points, zUInt count, zFloat width, const zCColor& colour) {
  // A plain polyline has no scale or offset, so default vectors fill the two point slots.
  zSRenderCall& record = RecordShape(zRENDER_CALL_DRAW_POLYLINE, zCVec2(), zCVec2(), width, colour);
  for (zUInt i = 0; i < count; ++i) record.m_av2Polyline.Append(points[i]);
  if (Composes(zRENDER_CALL_DRAW_POLYLINE)) zI2dRenderModule::DrawPolyline(points, count, width, colour);
}

void zCNull2dRenderModule::DrawArrow(const zCVec2& from, const zCVec2& to, zFloat headSize, zFloat width,
                                     const zCColor& colour) {
  // The head size goes to the second value because RecordShape puts the line width in the first,
  // the reverse of the parameter order.
  RecordShape(zRENDER_CALL_DRAW_ARROW, from, to, width, colour).m_afValues[1] = headSize;
  if (Composes(zRENDER_CALL_DRAW_ARROW)) zI2dRenderModule::DrawArrow(from, to, headSize, width, colour);
}

void zCNull2dRenderModule::DrawFrame(zCTexture* texture, const zCVec2& position, const zCVec2& size,
                                     const zCColor& colour) {
  RecordShape(zRENDER_CALL_DRAW_FRAME, position, size, 0.0f, colour).m_pObject = texture;
  if (Composes(zRENDER_CALL_DRAW_FRAME)) zI2dRenderModule::DrawFrame(texture, position, size, colour);
}

void zCNull2dRenderModule::DrawFrameEx(zCTexture* texture, const zCVec2& position, const zCVec2& size, zFloat border,
                                       const zCColor& colour) {
  RecordShape(zRENDER_CALL_DRAW_FRAME_EX, position, size, border, colour).m_pObject = texture;
  if (Composes(zRENDER_CALL_DRAW_FRAME_EX)) zI2dRenderModule::DrawFrameEx(texture, position, size, border, colour);
}

void zCNull2dRenderModule::DrawText(const zCFont* font, const zCStringView& text, const zCVec2& position,
                                    const zCColor& colour, zFloat scale) {
  // The text has no second point, so the position fills both slots, and the scale takes the slot
  // that holds the width for other shapes.
  zSRenderCall& record = RecordShape(zRENDER_CALL_DRAW_TEXT, position, position, scale, colour);
  record.m_pObject = font;
  record.m_sText = text;
  if (Composes(zRENDER_CALL_DRAW_TEXT)) zI2dRenderModule::DrawText(font, text, position, colour, scale);
}

void zCNull2dRenderModule::DrawTextBox(const zCFont* font, const zCStringView& text, const zCVec2& min,
                                       const zCVec2& max, const zCColor& colour, zFloat scale, zUInt32 hAlign,
                                       zUInt32 vAlign, bool wrap) {
  zSRenderCall& record = RecordShape(zRENDER_CALL_DRAW_TEXT_BOX, min, max, scale, colour);
  record.m_pObject = font;
  record.m_sText = text;
  // Horizontal 1 and vertical 2 give 1 | 512 = 513. The low byte gives back the horizontal part
  // only while hAlign is below 256. Widening before the shift keeps the top bits of vAlign.
  record.m_uValue = hAlign | (zUInt64(vAlign) << 8);
  record.m_bFlag = wrap ? 1 : 0;
  if (Composes(zRENDER_CALL_DRAW_TEXT_BOX))
    zI2dRenderModule::DrawTextBox(font, text, min, max, colour, scale, hAlign, vAlign, wrap);
}
