// The "Game" functions that visual scripting calls on the game: input directions, the mouse, the
// desktop, key states, a message box and a log line.

#include "engine/app/zGame.h"

#include "common/reflection/zMetaTypedMembers.h"
#include "common/core/zLog.h"
#include "common/core/zMessageBox.h"
#include "engine/app/zEngine.h"
#include "engine/app/zEngineWindow.h"
#include "engine/input/zInputModule.h"
#include "engine/input/zPadState.h"

#include <cmath>

namespace {

// Two or more arrow keys together are normalised from this squared length on; one key alone and
// keys that cancel each other are not.
constexpr zDouble kNormalizeAbove = 3.000000106112566e-6;
// Smaller stick deflections are noise.
constexpr zFloat kStickThreshold = 0.1f;

bool IsKeyDown(const zCInputModule* pInput, zInt32 iKey) { return pInput && pInput->m_aKeys[iKey].m_bDown; }

zFloat StickValue(zInt32 iAxis) {
  const zFloat f = zGetPadState().m_aAxes[iAxis].m_fValue;
  return f < kStickThreshold ? 0.0f : f;
}

// Up adds the forward axis, Down takes it away, Left adds the side axis, Right takes it away; the
// left stick's deflections are added after the keys' sum is normalised, neither normalised nor
// clamped.
zCVec3 InputsDirection(const zCVec3& forward, const zCVec3& side) {
  const zCInputModule* pInput = zGetInputModule();
  zCVec3 v(0.0f, 0.0f, 0.0f);
  zInt32 iCount = 0;
  const struct {
    zInt32 iKey;
    const zCVec3& axis;
    zFloat fSign;
  } kKeys[] = {{zKEY_UP, forward, 1.0f}, {zKEY_DOWN, forward, -1.0f}, {zKEY_LEFT, side, 1.0f}, {zKEY_RIGHT, side, -1.0f}};
  for (const auto& k : kKeys) {
    if (!IsKeyDown(pInput, k.iKey)) continue;
    v += k.axis * k.fSign;
    ++iCount;
  }
  if (iCount >= 2 && zDouble(v.GetSquaredNorm()) > kNormalizeAbove) v.Normalize();
  v += forward * (StickValue(zPAD_AXIS_LEFT_STICK_UP) - StickValue(zPAD_AXIS_LEFT_STICK_DOWN));
  v += side * (StickValue(zPAD_AXIS_LEFT_STICK_LEFT) - StickValue(zPAD_AXIS_LEFT_STICK_RIGHT));
  return v;
}

// The record of the named key, null for a text that names no key.
const zSInputKey* NamedKey(zSz pszKeyName) {
  zCInputModule* pInput = zGetInputModule();
  if (!pInput || !pszKeyName) return nullptr;
  const zInt32 iKey = zCInputModule::FindKeyByName(zCStringView::FromSz(pszKeyName));
  return iKey ? &pInput->GetKey(iKey) : nullptr;
}

}  // namespace

void zIGame::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Game"_zl);
  meta->SetFlags(zMETA_CALLABLE, 0);  // the class offers script methods
  // The group the editor shows these functions under.
  zCurrentMemberGroup() = "Localization"_zl;
  zDescribeMetaMethod(Z_META_METHOD(meta, zIGame, Sc_GetInputsCameraDirection, 0x16c7ccc),
                      "Return pad/key direction translated into to 3d camera");
  zDescribeMetaMethod(Z_META_METHOD(meta, zIGame, Sc_GetInputsDirection, 0x170a2a9),
                      "Return pad/key inputs directly (on X,Z)");
  zDescribeMetaMethod(Z_META_METHOD(meta, zIGame, Sc_GetMouseLastMove, 0x170a33d), "Return mouse last 2D move (on X,Y)",
                      nullptr, "Mouse last 2D move");
  zDescribeMetaMethod(Z_META_METHOD(meta, zIGame, Sc_GetMousePosOnPlane, 0x2a12fbb, "PlaneHeight"),
                      "Returns mouse ray intersection with an horizontal plane at given height",
                      "Get mouse position on horizontal plane", "Mouse 3D position");
  zDescribeMetaMethod(Z_META_METHOD(meta, zIGame, Sc_GetDesktop, 0x2a13850), "Returns 2D desktop");
  zDescribeMetaMethod(Z_META_METHOD(meta, zIGame, Sc_IsKeyDown, 0x25db9ac, "KeyName"),
                      "Get whether the key is currently down");
  zDescribeMetaMethod(Z_META_METHOD(meta, zIGame, Sc_IsKeyJustStroke, 0x25db9b0, "KeyName"),
                      "Get whether the key was stroke this frame");
  zDescribeMetaMethod(Z_META_METHOD(meta, zIGame, Sc_IsKeyJustReleased, 0x25db9ae, "KeyName"),
                      "Get whether the key was released this frame");
  zDescribeMetaMethod(Z_META_METHOD(meta, zIGame, Sc_Log, 0x27c1236, "TextMessage"), nullptr, "Log a message");
  zDescribeMetaMethod(Z_META_METHOD(meta, zIGame, Sc_MessageBox, 0x27c1245, "TextMessage"), nullptr,
                      "Display a message-box");
}

const zCVec3& zIGame::Sc_GetInputsDirection() {
  static zCVec3 s_v3Result;
  s_v3Result = InputsDirection(zCVec3(0.0f, 0.0f, 1.0f), zCVec3(1.0f, 0.0f, 0.0f));
  return s_v3Result;
}

const zCVec3& zIGame::Sc_GetInputsCameraDirection() {
  static zCVec3 s_v3Result;
  s_v3Result = InputsDirection(m_oCamera.GetHorizontalForward(), m_oCamera.GetHorizontalSide());
  return s_v3Result;
}

const zCVec3& zIGame::Sc_GetMouseLastMove() {
  static zCVec3 s_v3Result;
  const zCInputModule* pInput = zGetInputModule();
  s_v3Result = pInput ? zCVec3(pInput->m_fMoveX, pInput->m_fMoveY, 0.0f) : zCVec3(0.0f, 0.0f, 0.0f);
  return s_v3Result;
}

const zCVec3& zIGame::Sc_GetMousePosOnPlane(zFloat fPlaneHeight) {
  static zCVec3 s_v3Result;
  s_v3Result = zCVec3(0.0f, 0.0f, 0.0f);
  const zIEngine* pEngine = zGetEngine();
  const zIEngineWindow* pWindow = pEngine ? pEngine->m_pMainWindow : nullptr;
  const zCInputModule* pInput = zGetInputModule();
  // Without a window of some size there is no ray to follow (its size divides the cursor position).
  if (!pWindow || !pInput || pWindow->m_iClientWidth <= 0 || pWindow->m_iClientHeight <= 0) return s_v3Result;

  zCVec3 nearPoint, farPoint;
  m_oCamera.ScreenToRay(zCVec2(pInput->m_fCursorX, pInput->m_fCursorY), zUInt32(pWindow->m_iClientWidth),
                        zUInt32(pWindow->m_iClientHeight), nearPoint, farPoint);
  // The plane's normal is Y: the heights of the two points tell where the ray crosses it.
  const zFloat fNear = nearPoint.m_fY;
  const zFloat fDenominator = farPoint.m_fY - fNear;
  if (std::fabs(fDenominator) < 1e-6f) return s_v3Result;
  const zFloat t = (fPlaneHeight - fNear) / fDenominator;
  s_v3Result = nearPoint * (1.0f - t) + farPoint * t;
  return s_v3Result;
}

zCTypedPtr zIGame::Sc_GetDesktop() {
  const zIEngine* pEngine = zGetEngine();
  const zIEngineWindow* pWindow = pEngine ? pEngine->m_pMainWindow : nullptr;
  void* pRoot = pWindow ? pWindow->GetUiRootWindow() : nullptr;
  if (!pRoot) return zCTypedPtr();
  return zCTypedPtr(pRoot, pWindow->GetUiRootWindowClass());
}

bool zIGame::Sc_IsKeyDown(zSz pszKeyName) {
  const zSInputKey* pKey = NamedKey(pszKeyName);
  return pKey && pKey->m_bDown;
}

bool zIGame::Sc_IsKeyJustStroke(zSz pszKeyName) {
  const zSInputKey* pKey = NamedKey(pszKeyName);
  return pKey && pKey->m_bWentDown;
}

bool zIGame::Sc_IsKeyJustReleased(zSz pszKeyName) {
  const zSInputKey* pKey = NamedKey(pszKeyName);
  return pKey && pKey->m_bWentUp;
}

// The message gets no level from the script: it is news, not a fault.
void zIGame::Sc_Log(zSz pszTextMessage) { zLog(zSLogLevel::Info, pszTextMessage); }

void zIGame::Sc_MessageBox(zSz pszTextMessage) { zShowMessageBox(pszTextMessage ? pszTextMessage : "", "Message"); }
