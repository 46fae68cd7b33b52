/*
 * Runs the player's ship as two nested state machines: the base ship's states, and inside flying a
 * second one for normal flight, waiting with the power cut, and braking at the run's end. Outside
 * code posts calls to three receivers, and each state arms those it accepts on entry and clears
 * them on leaving. Dying reuses the rebuild receiver to bring the ship back. The sounds start and
 * stop with flying and standby.
 */
#include "game/ship/zVhPlayerShip.h"

#include "engine/components/zGoCptSound.h"
#include "game/ship/zVhLibraryGo.h"

namespace {

// The library's sounds of the flying ship, by id.
constexpr zInt32 kAmbianceSound = 2;
constexpr zInt32 kShipCloseSound = 3;
// Below a tenth of the ending distance left the ship stops braking and coasts.
constexpr zFloat kCoastRatio = 0.1f;

}  // namespace

zCVhPlayerShip::~zCVhPlayerShip() { StopSounds(); }

void zCVhPlayerShip::Release() {
  // The receivers are members of this ship, so calls still waiting for them are dropped before the
  // base lets go. Outside a scene there is no list to clear.
  if (zCTNodeList<zCDeferredCall>* calls = GetCallList()) {
    for (zUInt r : {kPlayerRebuildCall, kResumeFlightCall, kEndRunCall}) zDropMemberCalls(*calls, m_aoPlayerReceivers[r]);
  }
  zCVhShip::Release();
}

void zCVhPlayerShip::ResetThrust() {
  zCVhShip::ResetThrust();
  m_fDisplaySpeed = 0.0f;
}

void zCVhPlayerShip::UpdateSpeedRatio() {
  zCVhShip::UpdateSpeedRatio();
  m_fDisplaySpeed = m_fSpeedRatio;
}

void zCVhPlayerShip::ArmPlayerReceiver(zUInt uReceiver) {
  zCMemberCallback& r = m_aoPlayerReceivers[uReceiver];
  switch (uReceiver) {
    case kResumeFlightCall: r = zCMemberCallback::Make<zCVhPlayerShip, &zCVhPlayerShip::ToPlayerNormal>(this); break;
    case kPlayerRebuildCall: r = zCMemberCallback::Make<zCVhPlayerShip, &zCVhPlayerShip::ToPlayerRebuild>(this); break;
    case kEndRunCall: r = zCMemberCallback::Make<zCVhPlayerShip, &zCVhPlayerShip::ToPlayerEnding>(this); break;
    default: break;
  }
}

void zCVhPlayerShip::PostPlayerCall(zUInt uReceiver) {
  if (zCTNodeList<zCDeferredCall>* calls = GetCallList())
    zPostMemberCall(*calls, m_aoPlayerReceivers[uReceiver], static_cast<void*>(nullptr));
}

void zCVhPlayerShip::ToPlayerNormal(const void*) { SwitchPlayerState(&zCVhPlayerShip::StatePlayerNormal); }
void zCVhPlayerShip::ToPlayerRebuild(const void*) { SwitchPlayerState(&zCVhPlayerShip::StatePlayerRebuild); }
void zCVhPlayerShip::ToPlayerEnding(const void*) { SwitchPlayerState(&zCVhPlayerShip::StatePlayerEnding); }

void zCVhPlayerShip::SwitchPlayerState(zFnPlayerState state) {
  if (m_oPlayerState == state) return;
  const zSTimePair* time = GetSceneTime();
  // The old state leaves while it is still the stored one; the new one is stored before it enters.
  if (m_oPlayerState) (this->*m_oPlayerState)(kLeave, time);
  m_oPlayerState = state;
  if (m_oPlayerState) (this->*m_oPlayerState)(kEnter, time);
}

void zCVhPlayerShip::StartSounds() {
  if (!m_pLibrary) return;
  if (zCGoCptSound* ambiance = m_pLibrary->GetSoundCpt(kAmbianceSound)) ambiance->Play(&m_oAmbianceSound, -1);
  if (zCGoCptSound* close = m_pLibrary->GetSoundCpt(kShipCloseSound)) close->PlayAt(&m_oShipSound, m_v3Position, -1);
}

void zCVhPlayerShip::StopSounds() {
  m_oAmbianceSound.Stop();
  m_oShipSound.Stop();
}

void zCVhPlayerShip::FollowWithSound() {
  if (m_oShipSound.IsPlaying()) m_oShipSound.SetPosition(m_v3Position);
}

void zCVhPlayerShip::StateFlying(zInt32 event, const zSTimePair* time) {
  zCVhShip::StateFlying(event, time);
  if (event == kEnter) {
    StartSounds();
    // A plain store, so no leave is sent and the switch below cannot return early on a leftover
    // normal state.
    m_oPlayerState = nullptr;
    SwitchPlayerState(&zCVhPlayerShip::StatePlayerNormal);
  } else if (event == kUpdate) {
    if (m_oPlayerState) (this->*m_oPlayerState)(kUpdate, time);
    FollowWithSound();
  } else {
    // Sends the current player state its leave, which clears its receivers and, after a rebuild,
    // restores the power.
    SwitchPlayerState(nullptr);
    StopSounds();
  }
}

void zCVhPlayerShip::StateStandby(zInt32 event, const zSTimePair* time) {
  zCVhShip::StateStandby(event, time);
  if (event == kEnter) StartSounds();
  else if (event == kUpdate) FollowWithSound();
  else StopSounds();
}

void zCVhPlayerShip::StateDying(zInt32 event, const zSTimePair*) {
  if (event == kEnter) {
    m_bDying = true;
    // The call that leads to the rebuild state in flight runs OnRebuild while the ship is dying.
    m_aoPlayerReceivers[kPlayerRebuildCall] = zCMemberCallback::Make<zCVhPlayerShip, &zCVhPlayerShip::OnRebuild>(this);
  } else if (event == kLeave) {
    m_bDying = false;
    m_aoPlayerReceivers[kPlayerRebuildCall].Clear();
  }
}

void zCVhPlayerShip::OnRebuild(const void*) {
  RebuildHexes();
  // Must precede the post: leaving the dying state clears the rebuild receiver, and entering
  // normal flight arms it again with ToPlayerRebuild.
  SwitchState(&zCVhShip::StateFlying);
  // The call runs in the flush that runs this one: the new normal state passes on to the rebuild.
  PostPlayerCall(kPlayerRebuildCall);
}

void zCVhPlayerShip::StatePlayerNormal(zInt32 event, const zSTimePair*) {
  if (event == kEnter) {
    ArmPlayerReceiver(kPlayerRebuildCall);
    ArmPlayerReceiver(kEndRunCall);
    m_fThrustFactor = 1.0f;
    m_fPrevThrust = 0.0f;
  } else if (event == kUpdate) {
    m_fDisplaySpeed = m_fSpeedRatio;
    zIVhShipRun* run = GetShipRun();
    // Only a crossing counts: 9 then 10 completes it, 12 then 13 does not.
    if (run && run->GetHudPlayer() && m_fPrevThrust < kAchievementThrust && m_fLastThrust >= kAchievementThrust)
      run->CompleteAchievement(kThrustAchievement);
    m_fPrevThrust = m_fLastThrust;
  } else {
    m_aoPlayerReceivers[kPlayerRebuildCall].Clear();
    m_aoPlayerReceivers[kEndRunCall].Clear();
  }
}

void zCVhPlayerShip::StatePlayerRebuild(zInt32 event, const zSTimePair*) {
  if (event == kEnter) {
    ArmPlayerReceiver(kResumeFlightCall);
    ResetThrust();
    m_fThrustFactor = 0.0f;
    // The flag changes before the notice here and on leaving, so whoever reacts can read the new
    // value.
    m_bPowerCut = true;
    NotifyPowerChanged();
    RebuildHexes();
    m_fDisplaySpeed = 0.0f;
  } else if (event == kLeave) {
    m_bPowerCut = false;
    NotifyPowerChanged();
    m_aoPlayerReceivers[kResumeFlightCall].Clear();
  }
}

void zCVhPlayerShip::StatePlayerEnding(zInt32 event, const zSTimePair* time) {
  if (event == kEnter) {
    ArmPlayerReceiver(kPlayerRebuildCall);
    m_fEndCovered = 0.0f;
    m_fThrustFactor = -1.0f;
  } else if (event == kUpdate) {
    // A library without an ending distance leaves nothing to brake over: the ship coasts at once.
    const zFloat ending = m_pLibrary ? m_pLibrary->m_fEndingDist : 0.0f;
    // The share of the ending distance still ahead. Over 200 units with 150 covered it is 0.25, so
    // a quarter of the speed ratio is shown; at 185 it is 0.075 and the braking thrust stops.
    const zFloat left = ending > 0.0f ? (ending - m_fEndCovered) / ending : 0.0f;
    m_fThrustFactor = left < kCoastRatio ? 0.0f : -1.0f;
    m_fDisplaySpeed = m_fSpeedRatio * left;
    // Progress uses the reduced speed, so the distance is covered ever more slowly as the share
    // shrinks.
    m_fEndCovered += m_fDisplaySpeed * time->m_fDt;
  } else {
    m_aoPlayerReceivers[kPlayerRebuildCall].Clear();
  }
}
