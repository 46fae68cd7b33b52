/*
 * Chooses, frame by frame, which camera object drives the scene camera, and writes the resulting
 * view. Camera requests gather in one slot: PreUpdate empties it, callers or the winning staging
 * fill it, and PostUpdate compares it with the current camera, switches if they differ, applies or
 * blends the view, then runs the modifiers. Stagings enter and leave a list linked through the
 * stagings themselves, and the winner is worked out again only when one enters or when the winner
 * leaves. The cameras and stagings are held as plain pointers, so a camera has to be forgotten and
 * a staging has to leave before it is destroyed.
 */
#include "engine/golibrary/zCameraSceneContext.h"

#include "common/math/zDebugDrawer.h"
#include "common/math/zDrawParams.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/golibrary/zCameraGameObject.h"
#include "engine/golibrary/zCameraStagingGo.h"

#include <algorithm>
#include <cmath>

namespace {

zCVec3 BlendCameraVectors(const zCVec3& a, const zCVec3& b, zFloat e) { return a * (1.0f - e) + b * e; }
// Linear mix where e = 0 gives a and e = 1 gives b: 10 and 20 at e = 0.25 give 7.5 + 5 = 12.5.
zFloat BlendCameraValues(zFloat a, zFloat b, zFloat e) { return a * (1.0f - e) + b * e; }

// How far up a staging's parents the search for an ancestor goes: the parent and 20 more. Parents
// are named in the level, so a chain may close on itself; the bound ends the walk.
constexpr int kStagingAncestorSearch = 21;

bool IsAncestorOf(const zCCameraStagingGO* ancestor, const zCCameraStagingGO* staging) {
  const zCCameraStagingGO* parent = staging->m_oParentPtr.Get();
  for (int i = 0; i < kStagingAncestorSearch && parent; ++i, parent = parent->m_oParentPtr.Get())
    if (parent == ancestor) return true;
  return false;
}

// Whether the challenger takes the win from the current choice.
bool Outranks(const zCCameraStagingGO* challenger, const zCCameraStagingGO* choice) {
  // The ancestor test comes before priority: a parent of priority 9 does not displace its nested
  // staging of priority 3. The strict comparison makes a tie, such as 5 against 5, keep the
  // current choice.
  return !IsAncestorOf(challenger, choice) && choice->m_iPriority < challenger->m_iPriority;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Debug object

// Both properties share one member id.
Z_MEMBER_LIST(zCCameraSceneContextDebugObject,
  Z_READ_ONLY(Ui_GetCamera, 0x8095826, "Current camera"),
  Z_READ_ONLY(Ui_GetStaging, 0x8095826, "Current staging"))

void zCCameraSceneContextDebugObject::StaticConstructor(zCMetaClass* meta) {
  meta->SetIcon("@ui\\camera-go.png"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

const zCString& zCCameraSceneContextDebugObject::Ui_GetCamera() const {
  // Static because the method returns a reference, which must outlive the call.
  static const zCString s_sNoCamera("<no camera>");
  const zCCameraGameObject* camera = m_pContext ? m_pContext->m_pCurrentCamera : nullptr;
  return camera ? camera->m_sGoName : s_sNoCamera;
}

const zCString& zCCameraSceneContextDebugObject::Ui_GetStaging() const {
  static const zCString s_sNoStaging("<no staging>");
  const zCCameraStagingGO* staging = m_pContext ? m_pContext->m_pWinningStaging : nullptr;
  return staging ? staging->m_sGoName : s_sNoStaging;
}

// ---------------------------------------------------------------------------------------------------
// Context

zCCameraSceneContext* zFindCameraSceneContext(zCGameScene* scene) {
  zCCameraSceneContext* found = nullptr;
  if (scene) {
    scene->ForEachContext([&found](zIGameSceneContext* context) {
      // The visit covers the contexts one by one, so the check on found keeps the first match; the
      // cast gives null for contexts of other classes.
      if (!found) found = dynamic_cast<zCCameraSceneContext*>(context);
    });
  }
  return found;
}

// Stagings still linked would point at a list that is gone.
zCCameraSceneContext::~zCCameraSceneContext() {
  while (!m_lContainingStagings.IsEmpty()) m_lContainingStagings.PopFront();
}

void zCCameraSceneContext::OnAddedToScene(zIGameScene* scene) {
  zIGameSceneContext::OnAddedToScene(scene);
  m_pDebugObject = std::make_unique<zCCameraSceneContextDebugObject>(this);
}

void zCCameraSceneContext::OnRemovedFromScene(zIGameScene* scene) {
  m_pDebugObject.reset();
  zIGameSceneContext::OnRemovedFromScene(scene);
}

void zCCameraSceneContext::EnterStaging(zCCameraStagingGO* staging) {
  // A staging carries its own list link, so it can be in the list only once; a repeated entry is
  // ignored.
  if (!staging || staging->IsInContextList()) return;
  if (!m_pWinningStaging || Outranks(staging, m_pWinningStaging)) m_pWinningStaging = staging;
  m_lContainingStagings.LinkBack(staging);
}

void zCCameraSceneContext::LeaveStaging(zCCameraStagingGO* staging) {
  if (!staging) return;
  // Unlinked before the search below, so the staging that leaves cannot be chosen again.
  if (staging->IsInContextList()) zCContainingStagings::Unlink(staging);
  if (m_pWinningStaging != staging) return;
  // Stays null when the list is empty, and then no staging asks for a camera.
  zCCameraStagingGO* choice = nullptr;
  for (zCCameraStagingGO* other = m_lContainingStagings.Begin(); !zCContainingStagings::AtEnd(other);
       other = zCContainingStagings::Next(other))
    if (!choice || Outranks(other, choice)) choice = other;
  m_pWinningStaging = choice;
}

void zCCameraSceneContext::DebugDraw(zIDebugDrawer* drawer) {
  if (!drawer || !m_pWinningStaging) return;
  zCOBox3 zone = m_pWinningStaging->m_oActivationBox;
  const zCVec3 grow(0.1f, 0.1f, 0.1f);
  zone.m_b3Box = zCBox3(zone.m_b3Box.m_v3Min - grow, zone.m_b3Box.m_v3Max + grow);
  drawer->DrawOBox(zone, zSDrawParams::zSDrawParamsDefault);
}

void zCCameraSceneContext::RemoveModifier(zICameraModifier* modifier) {
  zUInt index = 0;
  if (m_vpModifiers.Find(modifier, &index)) m_vpModifiers.RemoveAt(index);
}

// Only stores the request; a later call in the same frame replaces both the camera and the time.
void zCCameraSceneContext::RequestCamera(zCCameraGameObject* camera, zFloat fTransitionTime) {
  m_pRequestedCamera = camera;
  m_fRequestedTransitionTime = fTransitionTime;
}

void zCCameraSceneContext::ForgetCamera(const zCCameraGameObject* camera) {
  if (!camera) return;
  if (m_pCurrentCamera == camera) m_pCurrentCamera = nullptr;
  // A running transition goes on without its source: ApplyCurrent then blends from the remembered
  // view.
  if (m_pBlendSourceCamera == camera) m_pBlendSourceCamera = nullptr;
  if (m_pRequestedCamera == camera) m_pRequestedCamera = nullptr;
}

void zCCameraSceneContext::OnSceneStart() {
  m_fTransitionDuration = 0.0f;
  m_fTransitionElapsed = 0.0f;
  m_bFirstSwitch = true;
  m_pCurrentCamera = m_pBlendSourceCamera = m_pRequestedCamera = nullptr;
  m_pWinningStaging = nullptr;
}

void zCCameraSceneContext::PreUpdate(const zSTimePair*) {
  m_pCurrentCamera = m_pRequestedCamera;
  // The request must be renewed each frame. If nobody asks before PostUpdate switches, the null
  // slot differs from the current camera and that camera is let go.
  m_pRequestedCamera = nullptr;
}

void zCCameraSceneContext::PostUpdate(const zSTimePair* time) {
  if (m_pWinningStaging) {
    // This replaces a request made earlier in the frame, but a staging whose camera pointer is
    // null leaves that request standing.
    if (zCCameraGameObject* camera = m_pWinningStaging->m_oCameraPtr.Get()) RequestCamera(camera, m_pWinningStaging->m_fTransitionTime);
  }
  SwitchToRequested();
  ApplyCurrent(time);
  // Runs after ApplyCurrent has copied the view to the remembered camera, so modifier changes
  // never enter the start of a later blend.
  zApplyCameraModifiers(m_vpModifiers, time, &m_oCamera);
}

void zCCameraSceneContext::SwitchToRequested() {
  if (m_pRequestedCamera == m_pCurrentCamera) return;
  // Listeners hear of the switch while the camera let go is still current.
  m_lCameraListeners.Invoke(m_pRequestedCamera);
  zCCameraGameObject* previous = m_pCurrentCamera;
  if (previous) previous->SetCurrent(false);
  if (m_pRequestedCamera) {
    m_pRequestedCamera->SetCurrent(true);
    // The first switch leaves the duration at the 0 set by OnSceneStart, so it cuts even when a
    // transition time of 2 s was asked for.
    if (!m_bFirstSwitch) {
      // Read before it is overwritten: ApplyCurrent zeroes the duration when a blend ends, so a
      // value above 0 means one was still running.
      const zFloat previousDuration = m_fTransitionDuration;
      m_fTransitionDuration = m_fRequestedTransitionTime;
      if (m_fTransitionDuration > 0.0f) {
        m_fTransitionElapsed = 0.0f;
        // A transition cut short has no camera to blend from but the view it had reached.
        m_pBlendSourceCamera = previousDuration > 0.0f ? nullptr : previous;
      } else {
        m_pBlendSourceCamera = nullptr;
      }
    }
  } else if (previous) {
    // With no camera to take over, the view of the one let go is kept as the start for the next
    // transition.
    previous->Apply(m_oRememberedCamera);
  }
  // The switch takes effect in this frame: the transition's first step already moves the view.
  m_pCurrentCamera = m_pRequestedCamera;
  m_bFirstSwitch = false;
}

void zCCameraSceneContext::ApplyCurrent(const zSTimePair* time) {
  if (!m_pCurrentCamera) return;
  if (m_fTransitionDuration > 0.0f) {
    m_fTransitionElapsed += time->m_fDt;
    const zFloat t = std::clamp(m_fTransitionElapsed / m_fTransitionDuration, 0.0f, 1.0f);
    // Eases in and out along a cosine: 0.5 s into a 2 s transition, t = 0.25 and e is about 0.146,
    // while t = 0.5 gives exactly half.
    const zFloat e = (1.0f - std::cos(3.14159265f * t)) * 0.5f;
    zCCamera from;
    if (m_pBlendSourceCamera) m_pBlendSourceCamera->Apply(from);
    else from = m_oRememberedCamera;
    zCCamera to;
    m_pCurrentCamera->Apply(to);
    m_oCamera.SetEye(BlendCameraVectors(from.m_v3Position, to.m_v3Position, e));
    m_oCamera.SetUp(BlendCameraVectors(from.m_v3Up, to.m_v3Up, e));
    m_oCamera.m_fDistance = BlendCameraValues(from.m_fDistance, to.m_fDistance, e);
    m_oCamera.m_fFov = BlendCameraValues(from.m_fFov, to.m_fFov, e);
    m_oCamera.m_fNear = BlendCameraValues(from.m_fNear, to.m_fNear, e);
    m_oCamera.m_fFar = BlendCameraValues(from.m_fFar, to.m_fFar, e);
    m_oCamera.SetTarget(BlendCameraVectors(from.m_v3Target, to.m_v3Target, e), false);
    // At t = 1 the mix already equals the new camera's view, so dropping to the direct path next
    // frame causes no jump.
    if (t >= 1.0f) {
      m_pBlendSourceCamera = nullptr;
      m_fTransitionDuration = 0.0f;
    }
  } else {
    m_pCurrentCamera->Apply(m_oCamera);
  }
  // Updated every frame, also during a blend, so a transition cut short resumes from the view last
  // reached.
  m_oRememberedCamera = m_oCamera;
}
