/*
 * Implements the track keys that tell the story: one hands a message to the HUD's message boxes,
 * the other plays a cinematic. A message key binds its picture, texts and speech in Register and
 * lets them go in Unregister, so ShowMessage belongs between the two. ShowMessage marks the key
 * shown and leaves a callback in the box, through which OnClosed later marks it closed. The
 * cinematic key binds its pointer in PostRegister, and PlayOnce plays whatever that pointer finds.
 */
#include "game/run/zVhTrackMessageGo.h"

#include "common/math/zDebugDrawer.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/app/zGame.h"
#include "engine/components/zCinematicGo.h"
#include "engine/game/zGameScene.h"
#include "game/records/zVhCommunication.h"
#include "game/records/zVhGameCategory.h"
#include "game/hud/zVhMessageBoxManager.h"
#include "game/kit/zVhMemberRows.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTrack.h"

#include <cstdio>

namespace {

constexpr zSz kMessageGroup = "Message";
constexpr zSz kTipGroup = "Message Tip";

// The marker of a key: a small cross at (x, 0, z) and a line across the track there.
void DrawKeyMarker(zIDebugDrawer& drawer, zFloat x, zFloat z, zFloat size, zFloat halfWidth, const zCColor& colour) {
  // Only the cross follows x; the line stays centred on the track. With x -2, size 0.2 and half
  // width 1, the cross spans -2.2 to -1.8 and the line -1 to 1.
  const zSDrawParams& params = zSDrawParams::zSDrawParamsDefault;
  drawer.DrawLineColoured(zCVec3(x - size, 0.0f, z), zCVec3(x + size, 0.0f, z), 0.1f, colour, params);
  drawer.DrawLineColoured(zCVec3(x, 0.0f, z - size), zCVec3(x, 0.0f, z + size), 0.1f, colour, params);
  drawer.DrawLineColoured(zCVec3(-halfWidth, 0.0f, z), zCVec3(halfWidth, 0.0f, z), 0.1f, colour, params);
}

}  // namespace

// Every version's values in the order files hold them; the editor lists them in its own order.
Z_MEMBER_LIST(zCVhTrackMessageScreenGo,
  zVhBetween(4, 4, Z_DROPPED(bool, "")),
  zSince(4, zVhShownIn(kMessageGroup, 2, Z_FIELD(m_fMsgDelay, 1552419, "Delay"))),
  zSince(3, zVhShownIn(kMessageGroup, 0, Z_FIELD(m_iMessageId, 34782540, "Message Id"))),
  zSince(5, zVhShownIn(kMessageGroup, 1, Z_FIELD(m_iMessagePlace, 34782220, "Message Place"))),
  zSince(3, zVhShownIn(kTipGroup, 11, Z_FIELD(m_i2TipPos, 1400249, "Custom pos"))),
  zSince(1, zVhShownIn(kMessageGroup, 3, Z_FIELD(m_bImmediate, 1552419, "Cut previous message"))),
  zSince(2, zVhShownIn(kMessageGroup, 4, Z_FIELD(m_fMsgTimer, 1551149, "Duration"))),
  zSince(8, zVhShownIn(kMessageGroup, 5, Z_FIELD(m_bSilent, 1551149, "Silent"))),
  zVhShownIn(kMessageGroup, 6, Z_FIELD(m_rMessagePic, 1482419, "Message picture")),
  zOnlyBefore(7, Z_DROPPED(zCString, "")),
  zSince(7, zVhShownIn(kMessageGroup, 7, Z_FIELD(m_lsSpeaker, 1400249, "Speaker"))),
  zSince(7, zVhShownIn(kMessageGroup, 8, Z_FIELD(m_lsMessage, 1468749, "Message"))),
  zSince(9, zVhShownIn(kMessageGroup, 9, Z_FIELD(m_oSpeechRef, 1488749, "Speech"))),
  zSince(10, zVhShownIn(kTipGroup, 10, Z_FIELD(m_bSpecificPos, 1482419, "Use Custom pos"))),
  zSince(10, zVhShownIn(kTipGroup, 12, Z_FIELD(m_bMoreButton, 1468749, "More Button"))),
  zSince(10, zVhShownIn(kTipGroup, 13, Z_FIELD(m_iHelpIndex, 1488749, "Help Index"))))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhTrackMessageScreenGo, "a track message is damaged or cut short")

void zCVhTrackMessageScreenGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Track Message"_zl);
  meta->SetIcon("@ui\\24-em-down.png"_zl);
  // The minor version equals the highest zSince in the member list, 10. A member added to the list
  // needs a new number in both places, or files already saved as 1.10 would be read as if they
  // held it.
  meta->SetVersion(1, 10);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}

void zCVhTrackMessageScreenGo::Register() {
  zCVhTrackKeyGo::Register();
  // A message without a picture or a speech is normal, so empty references are skipped here and
  // below.
  if (!m_rMessagePic.IsNull()) zVhBindUnlessBound(m_rMessagePic);
  zVhAttachText(m_lsSpeaker);
  zVhAttachText(m_lsMessage);
  if (!m_oSpeechRef.IsNull()) zVhBindUnlessBound(m_oSpeechRef);
}

void zCVhTrackMessageScreenGo::Unregister() {
  // What Register bound is let go before the base unregisters the object.
  m_lsSpeaker.Detach();
  m_lsMessage.Detach();
  m_rMessagePic.Release();
  m_oSpeechRef.Release();
  zCGameObject::Unregister();
}

void zCVhTrackMessageScreenGo::DrawOnTrack(const zCVhRunTrack&, zIDebugDrawer& drawer) {
  // Messages shown by the run track line up at x -2, beside the track; those shown by the warm-up
  // or an objective are marked at the object's own initial x.
  const zFloat x = m_iMessagePlace == kPlaceRunTrack ? -2.0f : m_v3InitPos.m_fX;
  const zCColor colour = m_iMessageId == kTip ? zCColor(0.0f, 0.0f, 1.0f, 1.0f) : zCColor(0.0f, 1.0f, 0.0f, 1.0f);
  DrawKeyMarker(drawer, x, m_fTrackPos, 0.2f, 1.0f, colour);
  if (m_fMsgDelay <= 0.0f) return;
  // The designer sees the whole seconds a delayed message waits.
  char seconds[16];
  // The cast drops the fraction: a delay of 2.9 reads 2, and one of 0.5 reads 0. Sixteen
  // characters hold any 32-bit number with its sign and terminator.
  std::snprintf(seconds, sizeof seconds, "%d", zInt32(m_fMsgDelay));
  zSDebugText text;
  text.m_sText = seconds;
  text.m_v3Position = zCVec3(x + 0.5f, 0.0f, m_fTrackPos);
  text.m_cColor = zCColor(1.0f, 1.0f, 1.0f, 1.0f);
  drawer.DrawTextRef(text, zCTResourceRef<zCFont>());
}

void zCVhTrackMessageScreenGo::ShowMessage(zCVhRunManager& run) {
  zCVhMessageBoxManager& boxes = run.m_oMessageBoxManager;
  const zCString& text = m_lsMessage.GetText();
  // Stays null for an unknown message kind, which then skips the voice and the callback below.
  zCVhMessageBox* box = nullptr;
  switch (m_iMessageId) {
    case kCommunication:
      // Only this kind passes the speaker on; a tip takes the picture and the text, a subtitle the
      // text alone.
      box = boxes.AddInGameMessage(m_rMessagePic, m_lsSpeaker.GetText(), text, m_fMsgTimer, m_fMsgDelay, m_bImmediate,
                                   m_bSilent);
      break;
    case kTip:
      box = boxes.AddFloatingMessage(m_rMessagePic, text, m_bMoreButton, m_fMsgTimer, m_fMsgDelay, m_bImmediate, m_bSilent);
      // The help book opens over the run only: elsewhere the button leads nowhere.
      if (m_bMoreButton && m_iHelpIndex >= 0) zVhLeadToHelpPage(*box, run, m_iHelpIndex);
      break;
    case kSubtitle: box = boxes.AddStoryMessage(text, m_fMsgTimer, m_fMsgDelay, m_bImmediate, m_bSilent); break;
    default: break;
  }
  if (box) {
    // The voice and the callback are the same for the three kinds, so they are set on the box once
    // it exists. The callback is bound to this key, which therefore has to outlive the box's use
    // of it.
    box->m_rVoice = m_oSpeechRef;
    box->m_oOnClosed = zCMemberCallback::Make<zCVhTrackMessageScreenGo, &zCVhTrackMessageScreenGo::OnClosed>(this);
    box->m_pClosedArgument = this;
  }
  // Set even when no box was made. Such a key has no callback to mark it closed, so code waiting
  // for IsClosed would go on waiting.
  m_bShown = true;
}

// The argument is not needed, as the callback is already bound to the key. The mark stays until
// ResetShown.
void zCVhTrackMessageScreenGo::OnClosed(const void*) { m_bClosed = true; }

Z_MEMBER_LIST(zCVhTrackCinematicGo,
  zShownAs("Track Cinematic", nullptr, nullptr,
           Z_FIELD_WITH(m_pCinematic, 3412240, "Cinematic", zVhSaveGoPtr<zCTGoPtr<zCCinematicGo>>)))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhTrackCinematicGo, "a track cinematic is damaged or cut short")

void zCVhTrackCinematicGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Track Cinematic"_zl);
  meta->SetIcon("@ui\\24-em-down.png"_zl);
  meta->SetVersion(1, 0);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}

zCVhTrackCinematicGo::zCVhTrackCinematicGo() { zCTGoPtr<zCCinematicGo>::MakeAttached(&m_pCinematic, this); }

void zCVhTrackCinematicGo::PostRegister() {
  zCGameObject::PostRegister();
  // An empty name means that no cinematic was chosen. A pointer that is already bound is left
  // alone, so it is not activated twice.
  if (!m_pCinematic.GetTargetName().IsEmpty() && !m_pCinematic.IsBound()) m_pCinematic.Activate(zGOPTR_ACTIVATION);
}

void zCVhTrackCinematicGo::Unregister() {
  // The pointer is deactivated while this object, through which it resolves, is still registered.
  m_pCinematic.Deactivate();
  zCGameObject::Unregister();
}

void zCVhTrackCinematicGo::DrawOnTrack(const zCVhRunTrack&, zIDebugDrawer& drawer) {
  // With size and half width both 1 at x 0, the line across the track coincides with one arm of
  // the cross.
  DrawKeyMarker(drawer, 0.0f, m_fTrackPos, 1.0f, 1.0f, zCColor(0.75f, 0.75f, 0.75f, 1.0f));
}

void zCVhTrackCinematicGo::PlayOnce() {
  // Marked before the pointer is tried, so a key whose cinematic is not found counts as played
  // too.
  m_bPlayed = true;
  if (zCCinematicGo* cinematic = m_pCinematic.Get()) cinematic->PlayOnce();
}
