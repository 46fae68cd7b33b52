/*
 * Shows a picture on the scene's desktop for the length of a bloc and fades it by the local time.
 * Prepare binds the texture and creates a hidden window, Begin shows it, the fades' Update sets
 * its opacity, End hides it and Release destroys it. The window can be missing, when the texture
 * does not bind or there is no desktop; the bloc then runs through its calls without showing
 * anything. SetPicture may come at any point of this and brings the window in line with the bloc's
 * state.
 */
#include "engine/cine/zPictureCineBlocs.h"

#include "common/reflection/zReflectMembers.h"
#include "engine/cine/zCineWindows.h"
#include "engine/ui/zUIChildCreators.h"
#include "engine/ui/zUIManager.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------------------
// Picture for a duration

Z_MEMBER_LIST(zIPictureDurationCineBloc,
  Z_SAVED(m_rPicture),
  Z_PROPERTY(Ui_GetTexture, Ui_SetTexture, 0x69d8b40, "Picture"))
// The fades save nothing of their own: the picture's record is the one that reports.
Z_SERIALIZE_MEMBER_LIST_REPORTED(zIPictureDurationCineBloc, kDamagedBloc)

void zIPictureDurationCineBloc::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Picture duration cinematic bloc"_zl);
  meta->SetIcon("@ui\\texture-16.png"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

zIPictureDurationCineBloc::~zIPictureDurationCineBloc() { zDestroyCineWindow(m_pWindow); }

void zIPictureDurationCineBloc::CreateWindow() {
  zCUIDesktop* desktop = zCineSceneDesktop(*this);
  // Without a desktop m_pWindow stays null, which the later calls test for.
  if (!desktop) return;
  m_pWindow = zCreateUIPicture(m_rPicture.GetHandle(), desktop);
  // Prepare runs ahead of the bloc's window on the timeline, so the picture stays hidden until
  // Begin.
  m_pWindow->SetVisible(false);
}

void zIPictureDurationCineBloc::Prepare() {
  zIDurationCineBloc::Prepare();
  // An existing window is kept, so preparing again does not create a second one.
  if (zBindCineResource(m_rPicture, m_uTextureOptions) && !m_pWindow) CreateWindow();
}

void zIPictureDurationCineBloc::Release() {
  // The window goes before the texture it draws. Its pointer has to be null afterwards, or the
  // next Prepare would not create a window.
  zDestroyCineWindow(m_pWindow);
  m_rPicture.Release();
  zIDurationCineBloc::Release();
}

void zIPictureDurationCineBloc::Begin(const zSTimePair& time) {
  zIDurationCineBloc::Begin(time);
  if (m_pWindow) m_pWindow->SetVisible(true);
}

void zIPictureDurationCineBloc::End(const zSTimePair& time) {
  if (m_pWindow) m_pWindow->SetVisible(false);
  zIDurationCineBloc::End(time);
}

void zIPictureDurationCineBloc::SetPicture(const zCResourceRef& picture) {
  m_rPicture.Release();
  // The assignment below replaces the whole reference, its resource class included. The class is
  // put back so that the member goes on asking for a texture whatever the given reference names.
  zCMetaClass* textureClass = m_rPicture.m_pResourceClass;
  static_cast<zCResourceRef&>(m_rPicture) = picture;
  m_rPicture.m_pResourceClass = textureClass;
  // Before Prepare the reference is only stored; Prepare then binds it and creates the window.
  if (!m_bPrepared) return;
  if (!zBindCineResource(m_rPicture, m_uTextureOptions)) {
    // A picture that does not bind takes the window down, so the old one does not stay on screen.
    zDestroyCineWindow(m_pWindow);
    return;
  }
  if (m_pWindow) m_pWindow->SetTexture(m_rPicture.GetHandle());
  else CreateWindow();
  // CreateWindow leaves a new window hidden, so a change in the middle of an active bloc has to
  // show it here.
  if (m_pWindow) m_pWindow->SetVisible(m_bActive);
}

void zIPictureDurationCineBloc::StretchWindow() {
  if (m_pWindow) m_pWindow->FitToParent();
}

void zIPictureDurationCineBloc::SetWindowOpacity(zFloat opacity) {
  if (m_pWindow) m_pWindow->SetOpacity(opacity);
}

void zIPictureDurationCineBloc::ShowStretched(zFloat opacity) {
  StretchWindow();
  SetWindowOpacity(opacity);
}

// ---------------------------------------------------------------------------------------------------
// Fades

namespace {

// The share of the bloc behind the local time; a bloc of no duration is over at once.
zFloat FadeProgress(zFloat localTime, zFloat duration) {
  // Written as a negation so that a NaN duration counts as over too, like 0 or a negative one, and
  // never reaches the division.
  if (!(duration > 0.0f)) return 1.0f;
  return std::clamp(localTime / duration, 0.0f, 1.0f);
}

}  // namespace

void zCPictureCineBlocFadeIn::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Picture fade in"_zl);
  meta->SetVersion(1, 0);
}

void zCPictureCineBlocFadeIn::GetCurvePoints(zCTArray<zSCineCurvePoint>& points) const {
  // The curve shows the progress of the fade, 0 to 1, while the picture's opacity runs the other
  // way.
  points.Append(zSCineCurvePoint{0.0f, 0.0f});
  points.Append(zSCineCurvePoint{GetDuration(), 1.0f});
}

// The picture starts opaque and clears away: 0.5 s into a 2 s bloc the progress is 0.25 and the
// opacity 0.75.
zFloat zCPictureCineBlocFadeIn::GetOpacity(zFloat localTime) const { return 1.0f - FadeProgress(localTime, GetDuration()); }

void zCPictureCineBlocFadeIn::Begin(const zSTimePair& time) {
  zIPictureDurationCineBloc::Begin(time);
  // The window keeps the opacity of its last run, which ended near 0, so a replay has to set it
  // back to opaque.
  ShowStretched(1.0f);
}

void zCPictureCineBlocFadeIn::Update(const zSTimePair& time) { SetWindowOpacity(GetOpacity(time.m_fTime)); }

void zCPictureCineBlocFadeIn::SetPicture(const zCResourceRef& picture) {
  zIPictureDurationCineBloc::SetPicture(picture);
  // The base may have created a new window, which has not been stretched yet. Its opacity follows
  // at the next Update.
  StretchWindow();
}

void zCPictureCineBlocFadeOut::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Picture fade out"_zl);
  meta->SetVersion(1, 0);
}

void zCPictureCineBlocFadeOut::GetCurvePoints(zCTArray<zSCineCurvePoint>& points) const {
  points.Append(zSCineCurvePoint{0.0f, 1.0f});
  points.Append(zSCineCurvePoint{GetDuration(), 0.0f});
}

// The picture covers the screen gradually: 0.5 s into a 2 s bloc gives 0.25. The player caps the
// local time at the duration, so the picture is opaque at the end, until End hides it.
zFloat zCPictureCineBlocFadeOut::GetOpacity(zFloat localTime) const { return FadeProgress(localTime, GetDuration()); }

void zCPictureCineBlocFadeOut::Begin(const zSTimePair& time) {
  zIPictureDurationCineBloc::Begin(time);
  // Starts from transparent, since after an earlier run the window would still be opaque.
  ShowStretched(0.0f);
}

void zCPictureCineBlocFadeOut::Update(const zSTimePair& time) { SetWindowOpacity(GetOpacity(time.m_fTime)); }

void zCPictureCineBlocFadeOut::SetPicture(const zCResourceRef& picture) {
  zIPictureDurationCineBloc::SetPicture(picture);
  // Needed for the same reason as in the fade-in: a window created during the change starts
  // unstretched.
  StretchWindow();
}
