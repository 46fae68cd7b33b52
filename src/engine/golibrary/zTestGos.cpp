/*
 * Game objects that each try out one engine feature in a level: the audio listener, localized
 * text, a 3D line, pad input and a cone against a sphere. They are independent of one another and
 * plug into the usual object calls, acquiring in Start or Register, releasing in Unregister and
 * showing results in the draw methods. The input test has two separate paths: its Update polls
 * four keys and fires their signals, while the window it creates in Register reads the pad state
 * by itself whenever it draws.
 */
#include "engine/golibrary/zTestGos.h"

#include "common/math/zDebugDrawer.h"
#include "common/math/zFrustum.h"
#include "common/math/zGeomQueries.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/audio/zAudioModule.h"
#include "engine/input/zInputModule.h"
#include "engine/input/zPadState.h"
#include "engine/render/z2dRenderModule.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"

#include <cmath>

// ---------------------------------------------------------------------------------------------------
// Audio listener test

void zCAudioListenerTestGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Audio listener test"_zl);
  meta->SetIcon("@ui\\speaker-yellow.png"_zl);
}

// Turns the local +z axis by the object's rotation, so an unrotated object faces (0, 0, 1). Start
// and DrawSelection share it, which keeps the drawn arrow equal to the direction the listener
// receives.
zCVec3 zCAudioListenerTestGo::GetForward() const {
  zCVec3 forward;
  zCQuaternion::Rotate(forward, zCVec3(0.0f, 0.0f, 1.0f), GetRotation());
  return forward;
}

void zCAudioListenerTestGo::Start() {
  zCPosRotGo::Start();
  // Without an audio module there is nothing to set. The third vector is the world's y axis, not
  // the object's own, so a roll about the forward axis changes nothing for the listener.
  if (zIAudioModule* audio = zGetAudioModule())
    audio->SetListener(GetPosition(), GetForward(), zCVec3(0.0f, 1.0f, 0.0f), zCVec3::Zero);
}

void zCAudioListenerTestGo::DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) {
  zCPosRotGo::DrawSelection(drawer, params);
  const zCVec3 position = GetPosition();
  drawer.DrawObjectIcon(*GetMetaClass(), position, 1.0f, 0);
  // The arrow is three units long: from (1, 0, 0) without rotation it ends at (1, 0, 3).
  drawer.DrawArrow(position, zCVec3::AddScaled(position, GetForward(), 3.0f), zCColor(1.0f, 1.0f, 1.0f, 1.0f), 0.3f,
                   1.0f, zSDrawParams::zSDrawParamsDefault);
}

// ---------------------------------------------------------------------------------------------------
// Localization test

Z_MEMBER_LIST(zCLocalTestGo,
  Z_FIELD(m_oSentence, 0x51709d2, nullptr),
  Z_SAVED(m_bUtf8),
  Z_PROPERTY(GetUtf8, SetUtf8, 0x51709d3, nullptr))

Z_SERIALIZE_MEMBER_LIST_REPORTED(zCLocalTestGo, "a localization test's data is damaged or cut short")

void zCLocalTestGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Localization test"_zl);
  // The flag has two entries in the list: the saved one reaches m_bUtf8 itself, the property goes
  // through SetUtf8, which also renews the attachment.
  zDeclareMemberList(meta, GetMemberList());
}

// Worked out from m_bUtf8 at each call, so Register and SetUtf8 attach with the same flags for the
// same setting.
zUInt32 zCLocalTestGo::GetSentenceLoadFlags() const {
  return zRESOURCE_FOLLOW_FILE | (m_bUtf8 ? zLOCAL_TEXT_CONVERTED : 0u);
}

void zCLocalTestGo::Register() {
  zCPosRotGo::Register();
  // Attaching also finds the sentence's index again.
  m_oSentence.Attach(GetSentenceLoadFlags());
}

void zCLocalTestGo::Unregister() {
  // Released before the base unregisters, the reverse of the order in Register.
  m_oSentence.Detach();
  zCPosRotGo::Unregister();
}

// The flag takes effect only when the sentence is attached. A registered object therefore detaches
// and attaches again; an unregistered one just stores the flag, and Register uses it later. An
// unchanged value returns early and spares the reload.
void zCLocalTestGo::SetUtf8(bool utf8) {
  if (utf8 == m_bUtf8) return;
  m_bUtf8 = utf8;
  if (!IsRegistered()) return;
  m_oSentence.Detach();
  // Attaching also finds the sentence's index again.
  m_oSentence.Attach(GetSentenceLoadFlags());
}

void zCLocalTestGo::DrawDebug(zIDebugDrawer& drawer) {
  zCPosRotGo::DrawDebug(drawer);
  // An index of -1 means that no sentence was found, so there is no text to draw.
  if (m_oSentence.m_iSentenceIndex == -1) return;
  zSDebugText text;
  text.m_sText = m_oSentence.GetText();
  // One unit above the object along y.
  text.m_v3Position = GetPos() + zCVec3(0.0f, 1.0f, 0.0f);
  text.m_fSize = 1.0f;
  text.m_cColor = zCColor(1.0f, 1.0f, 1.0f, 1.0f);
  drawer.DrawTextRef(text, zCTResourceRef<zCFont>());
}

// ---------------------------------------------------------------------------------------------------
// 3D line test

Z_MEMBER_LIST(zCLine3dTestGo,
  Z_FIELD(m_oWorldLine, 0x3b9, nullptr))

Z_SERIALIZE_MEMBER_LIST_REPORTED(zCLine3dTestGo, "a 3D line test's data is damaged or cut short")

void zCLine3dTestGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("3D line test"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

zCLine3dTestGo::zCLine3dTestGo() {
  constexpr int kPoints = 10;
  // Ten points on the unit circle in the xz plane, 36 degrees apart: k = 0 gives (1, 0, 0) and k =
  // 5 about (-1, 0, 0). The loop ends before k = 10, which would repeat the first point.
  for (int k = 0; k < kPoints; ++k) {
    const double angle = 2.0 * 3.14159265358979323846 * k / kPoints;
    m_oWorldLine.AddPoint(zCVec3(zFloat(std::cos(angle)), 0.0f, zFloat(std::sin(angle))));
  }
}

// ---------------------------------------------------------------------------------------------------
// Input test

namespace {

// The face buttons' key ids, in the order of the four signals.
constexpr zInt32 kInputTestKeys[4] = {zKEY_PAD_FIRST, zKEY_PAD_FIRST + 1, zKEY_PAD_FIRST + 2, zKEY_PAD_FIRST + 3};

// Without its picture the window keeps this side and shows only the markers.
constexpr zInt32 kInputTestSide = 256;

// The pad drawn over the picture "input_pad_x360.jpg" of the archive "ui": both sticks, the
// triggers, the twelve buttons and the d-pad, each where it sits on the picture.
class zCInputTestWindow : public zCUILayoutWindow {
 public:
  explicit zCInputTestWindow(zCInputTestGo* owner) : m_pOwner(owner) {
    m_rPicture.Set("ui"_zl, "input_pad_x360.jpg"_zl);
    // Bound here and not at the first draw, because the window takes its size from the picture. A
    // picture that is absent or has no size yet leads to the fixed square.
    if (m_rPicture.FindStream()) m_rPicture.Bind();
    const zCTexture* picture = m_rPicture.Peek();
    if (picture && picture->HasSize())
      SetSize(zInt32(picture->GetWidth()), zInt32(picture->GetHeight()));
    else
      SetSize(kInputTestSide, kInputTestSide);
  }

  void Draw(zSUIRenderContext* context) override {
    const zS2dDrawContext& draw = context->m_oDraw;
    const zCVec2 origin(zFloat(context->m_i2ContentOrigin.m_iX), zFloat(context->m_i2ContentOrigin.m_iY));
    const zFloat w = zFloat(GetClientWidth()), h = zFloat(GetClientHeight());
    // Places are fractions of the client area, so the markers stay on the picture at any window
    // size: with origin (10, 20) and a client area of 400 x 200, at(0.25, 0.35) is (110, 90).
    const auto at = [&](zFloat fx, zFloat fy) { return zCVec2(origin.m_fX + fx * w, origin.m_fY + fy * h); };
    // The source rectangle is the whole picture in its own pixels, stretched over the client area;
    // the window's opacity goes into the alpha of the white tint.
    if (m_rPicture.Peek())
      zDraw2dTextureQuad(draw, zCColor(1.0f, 1.0f, 1.0f, GetEffectiveOpacity()), origin, at(1.0f, 1.0f), zCInt2(0, 0),
                         zCInt2(zInt32(m_rPicture.Peek()->GetWidth()), zInt32(m_rPicture.Peek()->GetHeight())),
                         m_rPicture.GetHandle());
    const zSPadState& pad = zGetPadState();
    DrawStick(draw, at(0.25f, 0.35f), pad.m_oLeftStick.m_fX, pad.m_oLeftStick.m_fY);
    DrawStick(draw, at(0.62f, 0.6f), pad.m_oRightStick.m_fX, pad.m_oRightStick.m_fY);

    // The triggers and the third analogue value as bars growing down from the top.
    const zFloat bars[3] = {pad.m_oTriggers.m_fX < 0.0f ? -pad.m_oTriggers.m_fX : 0.0f,
                            pad.m_oTriggers.m_fX > 0.0f ? pad.m_oTriggers.m_fX : 0.0f, pad.m_aAxes[2].m_fValue};
    // The two triggers share one signed axis: a value of -0.5 fills the first bar by half and
    // leaves the second empty, +0.5 does the opposite.
    for (int i = 0; i < 3; ++i) {
      const zCVec2 corner = at(0.2f + 0.3f * zFloat(i), 0.02f);
      zDraw2dRectF(draw, corner, zCVec2(0.06f * w, 0.1f * h), 1.0f, m_cNormal);
      // The first two values are never negative; fabs serves the third, where -0.5 fills half the
      // bar just as 0.5 does.
      zFill2dRectF(draw, corner, zCVec2(0.06f * w, 0.1f * h * std::fabs(bars[i])), m_cHighlight);
    }

    // Both tables are indexed by bit number in m_uButtons, so their entries must keep the same
    // order. The second fraction counts from the top.
    static constexpr zFloat kButtonPlaces[12][2] = {
        {0.75f, 0.45f}, {0.85f, 0.35f}, {0.65f, 0.35f}, {0.75f, 0.25f}, {0.2f, 0.15f},  {0.8f, 0.15f},
        {0.1f, 0.05f},  {0.9f, 0.05f},  {0.4f, 0.35f},  {0.6f, 0.35f},  {0.25f, 0.5f}, {0.62f, 0.75f}};
    static constexpr zSz kButtonNames[12] = {"ButtonQuadDown", "ButtonQuadRight", "ButtonQuadLeft", "ButtonQuadUp",
                                             "ShoulderLeft",   "ShoulderRight",   "TriggerLeft",    "TriggerRight",
                                             "Back",           "Start",           "LeftStickThumb", "RightStickThumb"};
    for (int bit = 0; bit < 12; ++bit) {
      // Bits 0 to 11 are the buttons, bits 12 to 15 the d-pad handled below. A mask of 0x5 lights
      // entries 0 and 2, ButtonQuadDown and ButtonQuadLeft.
      const bool down = ((pad.m_uButtons >> bit) & 1u) != 0;
      const zCVec2 centre = at(kButtonPlaces[bit][0], kButtonPlaces[bit][1]);
      // The circle is given screen coordinates, so its centre goes through ToScreen and its radius
      // is scaled here; the rectangle, text and arrow calls get the unconverted point.
      zDraw2dCircle(draw, draw.ToScreen(centre), 20.0f * draw.m_fScale, down ? 2.0f : 1.0f, down ? m_cHighlight : m_cNormal);
      const zCTResourceRef<zCFont>* font = GetFont();
      // The switch is read from the owner at each draw, so a change shows at once; a missing font
      // drops only the names.
      if (m_pOwner && m_pOwner->m_bDrawLabels && font && font->Peek())
        zDraw2dTextAtF(draw, font->Peek(), zCStringView::FromSz(kButtonNames[bit]), centre, m_cNormal, 1.0f);
    }

    // The d-pad as a stick: up and left set -1, down and right add 1.
    zFloat x = 0.0f, y = 0.0f;
    // Each axis assigns first and adds second, so the order matters: up and down together give -1
    // + 1 = 0.
    if (pad.m_uButtons & (1u << 12)) y = -1.0f;
    if (pad.m_uButtons & (1u << 13)) y += 1.0f;
    if (pad.m_uButtons & (1u << 14)) x = -1.0f;
    if (pad.m_uButtons & (1u << 15)) x += 1.0f;
    zSPadStick dpad;
    // Set before the call, which fills in the m_fX and m_fY drawn below.
    dpad.m_fDeadZone = 0.05f;
    zApplyStickDeadZone(dpad, x, y);
    DrawStick(draw, at(0.38f, 0.6f), dpad.m_fX, dpad.m_fY);
  }

  // The two drawing colours: a pressed button, a deflected stick and a bar's fill; everything else.
  zCColor m_cHighlight{1.0f, 0.8f, 0.0f, 1.0f};
  zCColor m_cNormal{0.6f, 0.6f, 0.6f, 1.0f};

 private:
  // Takes a deflection per axis; positive y points down, as in the d-pad values above.
  void DrawStick(const zS2dDrawContext& draw, const zCVec2& centre, zFloat x, zFloat y) const {
    constexpr zFloat kRadius = 35.0f;
    zDraw2dCircle(draw, draw.ToScreen(centre), kRadius * draw.m_fScale, 1.0f, m_cNormal);
    // A stick at rest shows its circle alone. The exact comparison relies on values that have
    // already been through a dead zone.
    if (x == 0.0f && y == 0.0f) return;
    // A full deflection along one axis, such as x = 1, is 35 long and so reaches the circle.
    zDraw2dArrow(draw, centre, zCVec2(centre.m_fX + kRadius * x, centre.m_fY + kRadius * y), 5.0f, 2.0f, m_cHighlight);
  }

  // Not owned: the owner creates this window and deletes it in DestroyWindow.
  zCInputTestGo* m_pOwner;
  zCTResourceRef<zCTexture> m_rPicture;
};

}  // namespace

// The signals follow the order of kInputTestKeys and of the first four button names in the window.
Z_MEMBER_LIST(zCInputTestGo,
  Z_FIELD(m_bDrawLabels, 0x5a9, nullptr),
  zShownAs("Key strikes", nullptr, nullptr, Z_FIELD_WITH(m_oButton0Signal, 0x5aa, "ButtonQuadDown", zSerializeGoSignal)),
  zShownAs("Key strikes", nullptr, nullptr, Z_FIELD_WITH(m_oButton1Signal, 0x5ab, "ButtonQuadRight", zSerializeGoSignal)),
  zShownAs("Key strikes", nullptr, nullptr, Z_FIELD_WITH(m_oButton2Signal, 0x5ac, "ButtonQuadLeft", zSerializeGoSignal)),
  zShownAs("Key strikes", nullptr, nullptr, Z_FIELD_WITH(m_oButton3Signal, 0x5ad, "ButtonQuadUp", zSerializeGoSignal)))

Z_SERIALIZE_MEMBER_LIST_REPORTED(zCInputTestGo, "an input test's data is damaged or cut short")

void zCInputTestGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Input test"_zl);
  meta->SetIcon("@ui\\16-pad.png"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

zCInputTestGo::zCInputTestGo() {
  // The keys are polled in Update, so the object has to ask for updates.
  m_bNeedsUpdate = true;
  m_oSignals.Set({&m_oButton0Signal, &m_oButton1Signal, &m_oButton2Signal, &m_oButton3Signal});
}

void zCInputTestGo::Register() {
  zIImmaterialGo::Register();
  zCUIManager* manager = zCUIManager::Get();
  zCUIWindow* parent = manager ? manager->FirstDesktop() : nullptr;
  // Without a manager or desktop the object works on with its signals alone. The test of m_pWindow
  // keeps a repeated call from making a second window.
  if (parent && !m_pWindow) {
    m_pWindow = new zCInputTestWindow(this);
    zCUIWindow::SetParent(m_pWindow, parent);
    // Puts the window at the parent's lower left. With a parent height of 1080, a window height of
    // 256, no bottom margin and a bottom anchor of 10, y is 1080 - 256 - 10 = 814.
    m_pWindow->SetPosition(parent->GetLeftMargin() + m_pWindow->m_iAnchorLeft,
                           parent->GetHeight() - m_pWindow->GetHeight() - parent->m_iMarginBottom -
                               m_pWindow->m_iAnchorBottom);
    m_pWindow->SetAttachFlags(6);
  }
  m_oSignals.Register(m_pScene);
}

void zCInputTestGo::Unregister() {
  // The reverse of Register: signals, then window, then base.
  m_oSignals.Unregister();
  DestroyWindow();
  zIImmaterialGo::Unregister();
}

void zCInputTestGo::DestroyWindow() {
  delete m_pWindow;
  // Cleared so that a later Register builds a new window; deleting null, when none was made, does
  // nothing.
  m_pWindow = nullptr;
}

void zCInputTestGo::Update(const zSTimePair* time) {
  zIImmaterialGo::Update(time);
  const zCInputModule* input = zGetInputModule();
  if (!input) return;
  // signals[i] belongs to kInputTestKeys[i], so the two arrays must stay in step.
  zCGameCallSignal* signals[4] = {&m_oButton0Signal, &m_oButton1Signal, &m_oButton2Signal, &m_oButton3Signal};
  for (int i = 0; i < 4; ++i)
    if (input->GetKey(kInputTestKeys[i]).m_bWentDown) zFireGoSignal(*signals[i], this);
}

// ---------------------------------------------------------------------------------------------------
// Geometry intersections test

Z_MEMBER_LIST(zCGeomtryIntersectTestGo,
  Z_FIELD(m_oCone1, 0x3ae, nullptr),
  Z_FIELD(m_oSphere2, 0x3af, nullptr),
  Z_FIELD(m_bDisplayBoundingSphere1, 0x3b0, "Display bounding sphere"),
  zSince(1, Z_FIELD(m_bDisplayBoundingAABox1, 0x3b1, "Display bounding box")),
  Z_FIELD(m_bDisplayBoundingSphere2, 0x3b2, "Display bounding sphere"))

Z_SERIALIZE_MEMBER_LIST_REPORTED(zCGeomtryIntersectTestGo, "a geometry intersections test's data is damaged or cut short")

void zCGeomtryIntersectTestGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Geometry intersections test"_zl);
  // Goes with the zSince(1, ...) entry in the list: data of version 1.0 holds no
  // m_bDisplayBoundingAABox1.
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
}

bool zCGeomtryIntersectTestGo::Intersects() const {
  // The sphere's centre and radius stand between the cone's axis and its height and half angle;
  // the last three are all floats, so a swapped pair would still compile.
  return zSphereOverlapsCone(m_oCone1.m_v3Apex, m_oCone1.m_v3Axis, m_oSphere2.m_v3Center, m_oSphere2.m_fRadius,
                             m_oCone1.m_fHeight, m_oCone1.m_fHalfAngle);
}

void zCGeomtryIntersectTestGo::DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) {
  zCGameObject::DrawSelection(drawer, params);
  const bool touching = Intersects();
  // Both shapes brighten together from half to full colour while they overlap, the cone in green
  // and the sphere in blue.
  const zFloat shade = touching ? 1.0f : 0.5f;
  drawer.DrawCone(m_oCone1, zSDrawParams(zCColor(0.0f, shade, 0.0f, 1.0f)));
  drawer.DrawSphereAt(m_oSphere2.m_v3Center, m_oSphere2.m_fRadius, zSDrawParams(zCColor(0.0f, 0.0f, shade, 1.0f)));
  const zSDrawParams& white = zSDrawParams::zSDrawParamsDefault;
  if (m_bDisplayBoundingSphere1) {
    zCVec3 centre;
    zFloat radius = 0.0f;
    zGetConeBoundingSphere(m_oCone1.m_v3Apex, m_oCone1.m_v3Axis, m_oCone1.m_fHeight, m_oCone1.m_fHalfAngle, centre,
                           radius);
    drawer.DrawSphereAt(centre, radius, white);
  }
  if (m_bDisplayBoundingAABox1) {
    // The apex and the base disc: along each world axis the disc reaches r x sqrt(1 - axis^2).
    const zCVec3 base = m_oCone1.GetBaseCenter();
    const zFloat r = m_oCone1.GetBaseRadius();
    const zFloat a[3] = {m_oCone1.m_v3Axis.m_fX, m_oCone1.m_v3Axis.m_fY, m_oCone1.m_v3Axis.m_fZ};
    zFloat reach[3];
    // Expects an axis of unit length; fmax keeps a component that rounding pushed just past 1 from
    // giving the root of a negative number. With axis (0, 1, 0) and r = 2 the reach is (2, 0, 2),
    // as the disc is flat along y.
    for (int i = 0; i < 3; ++i) reach[i] = r * std::sqrt(std::fmax(0.0f, 1.0f - a[i] * a[i]));
    const zCVec3 lo(base.m_fX - reach[0], base.m_fY - reach[1], base.m_fZ - reach[2]);
    const zCVec3 hi(base.m_fX + reach[0], base.m_fY + reach[1], base.m_fZ + reach[2]);
    zCBox3 box(lo, hi);
    // The box so far holds only the disc. A cone is the hull of its disc and apex, so adding the
    // apex encloses it all: a base at y = 3 and an apex at y = 0 give a box from 0 to 3.
    box.AddPoint(m_oCone1.m_v3Apex);
    drawer.DrawBox(box, zCColor(1.0f, 1.0f, 1.0f, 1.0f), white);
  }
  // A sphere is its own bounding sphere, so the same one is drawn again in white.
  if (m_bDisplayBoundingSphere2) drawer.DrawSphereAt(m_oSphere2.m_v3Center, m_oSphere2.m_fRadius, white);
}
