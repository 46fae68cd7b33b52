/*
 * Plays three kinds of cinematic step on the running game: a picture sliding in the HUD, a message
 * of the run and a camera aim. Prepare binds resources or keeps the scene's run manager, Begin
 * starts the effect, and Release lets go of what Prepare took. The slide and the camera aim are
 * then driven by Update and stopped by End, while a message is handed to the run's message boxes
 * with its duration and needs neither. Outside a game scene the blocs still run but show and aim
 * at nothing.
 */
#include "game/flow/zVhGameCineBlocs.h"

#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/cine/zCinematic.h"
#include "engine/game/zGameScene.h"
#include "game/records/zVhCommunication.h"
#include "game/run/zVhGameScene.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhMessageBoxManager.h"
#include "game/run/zVhRunCamera.h"
#include "game/run/zVhRunManager.h"
#include "game/ship/zVhAIShip.h"
#include "game/ship/zVhShipGridPicto.h"

#include <cmath>

namespace {

constexpr zSz kDamagedSlide = "a slide cine bloc is damaged or cut short";
constexpr zSz kDamagedMessage = "a message cine bloc is damaged or cut short";
constexpr zSz kDamagedTargetShip = "a target-ship cine bloc is damaged or cut short";

// A reference a bloc may leave empty.
template <class T>
void BindNamed(zCTResourceRef<T>& ref) {
  if (!ref.IsNull()) zVhBindUnlessBound(ref);
}

}  // namespace

// The cast gives null both for no scene and for a scene of another class, so callers need a single
// null check.
zCVhGameScene* zVhCineGameScene(const zICineBloc& bloc) { return dynamic_cast<zCVhGameScene*>(bloc.GetContextScene()); }

// ---------------------------------------------------------------------------------------------------
// Slide

Z_MEMBER_LIST(zCVhSlideCineBloc,
  Z_SAVED(m_fDuration),
  Z_FIELD(m_rPicture, 0, "Picture"),
  Z_FIELD(m_i2Position, 0, "Position"),
  Z_FIELD(m_i2Size, 0, "Size"),
  Z_FIELD(m_v2Slide, 0, "Slide"),
  Z_FIELD(m_fSlideSpeed, 0, "Slide speed"),
  zSince(1, Z_FIELD(m_fSoftShowHideTime, 0, "Soft show/hide time")))

void zCVhSlideCineBloc::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Vh Slide Cine Bloc"_zl);
  meta->SetIcon("@ui\\16-file-page.png"_zl);
  // The minor version goes with the highest zSince of the member list, here 1; a member added
  // later needs both raised together.
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
}

// The picture window and the two state flags keep their defaults: the window has one owner, and a
// copied pointer would be deleted twice.
zCVhSlideCineBloc::zCVhSlideCineBloc(const zCVhSlideCineBloc& other)
    : zICineBloc(other),
      m_fDuration(other.m_fDuration),
      m_i2Position(other.m_i2Position),
      m_i2Size(other.m_i2Size),
      m_v2Slide(other.m_v2Slide),
      m_fSlideSpeed(other.m_fSlideSpeed),
      m_fSoftShowHideTime(other.m_fSoftShowHideTime) {
  // Assigned, not copy-made: a reference's assignment takes the path and lets the resource go.
  m_rPicture = other.m_rPicture;
}

// Covers a bloc destroyed between Begin and End; after End the pointer is null and the delete does
// nothing.
zCVhSlideCineBloc::~zCVhSlideCineBloc() { delete m_pPicture; }

// A failed load puts the base's and the bloc's saved fields back: the base holds its place in the
// cinematic, so the bloc is read in place rather than through an assigned copy.
Z_SERIALIZE_MEMBER_LIST_WHOLE_REPORTED(zCVhSlideCineBloc, kDamagedSlide)

void zCVhSlideCineBloc::GetDebugName(zCString& out) const { out = m_rPicture.m_sStream; }

void zCVhSlideCineBloc::Prepare() {
  zICineBloc::Prepare();
  BindNamed(m_rPicture);
}

void zCVhSlideCineBloc::Release() {
  zICineBloc::Release();
  m_rPicture.Release();
}

// The cast truncates toward zero, so the correction follows the sign: 7 at 0.8 is 5.6 and gives 6,
// -7 gives -6. An exact half stays at the truncated value: 5 at 0.5 gives 2.
zInt32 zCVhSlideCineBloc::ScaleRounded(zFloat fValue, zFloat fScale) {
  const zFloat fScaled = fValue * fScale;
  const zInt32 iWhole = zInt32(fScaled);
  return std::fabs(fScaled - zFloat(iWhole)) > 0.5f ? iWhole + (fScaled < 0.0f ? -1 : 1) : iWhole;
}

// Offsets are scaled from the centre, so a picture at the reference centre stays centred whatever
// the layer's shape. Position (1480, 620) in a 1920 x 1080 layer at 0.75 gives 960 + 150 = 1110
// and 540 - 75 = 465.
zCInt2 zCVhSlideCineBloc::PlaceInLayer(const zCInt2& layerSize, zFloat fScale) const {
  return zCInt2(layerSize.m_iX / 2 + ScaleRounded(zFloat(m_i2Position.m_iX - kReferenceWidth / 2), fScale),
                layerSize.m_iY / 2 + ScaleRounded(zFloat(m_i2Position.m_iY - kReferenceHeight / 2), fScale));
}

void zCVhSlideCineBloc::Begin(const zSTimePair& time) {
  zICineBloc::Begin(time);
  // Both flags must be set before the Update call below, which returns at once for a bloc that is
  // not started or already hiding.
  m_bHiding = false;
  m_bStarted = true;
  zCVhGameScene* pScene = zVhCineGameScene(*this);
  zCVhGameUiManager* pHud = pScene ? &pScene->GetRunManager().m_oHudManager : nullptr;
  zCUIWindow* pLayer = pHud ? pHud->GetLayer("BackLayer"_zl) : nullptr;
  if (pLayer) ShowPicture(*pHud, *pLayer);
  // A bloc shorter than its fade starts hiding at once.
  Update(time);
}

void zCVhSlideCineBloc::ShowPicture(zCVhGameUiManager& hud, zCUIWindow& layer) {
  zCVhGameUiManager* pHud = &hud;
  zCUIWindow* pLayer = &layer;
  const zFloat fScale = pHud->GetUIScale();
  // A second Begin without an End between them replaces the earlier window instead of leaking it.
  delete m_pPicture;
  m_pPicture = zCVhSlidePicture::New();
  m_pPicture->m_pHudManager = pHud;
  m_pPicture->m_rPicture = m_rPicture;
  // The assignment above carries only the path, so the texture bound in Prepare is handed over
  // separately.
  m_pPicture->m_rPicture.GetHandle() = static_cast<zIResource*>(m_rPicture.Peek());
  zCUIWindow::SetParent(m_pPicture, pLayer);
  // Sizes are truncated, unlike positions: 101 at 0.75 is 75.75 and gives 75, where ScaleRounded
  // would give 76.
  m_pPicture->SetSize(zInt32(zFloat(m_i2Size.m_iX) * fScale), zInt32(zFloat(m_i2Size.m_iY) * fScale));
  const zCInt2 at = PlaceInLayer(zCInt2(pLayer->GetWidth(), pLayer->GetHeight()), fScale);
  m_pPicture->SetPosition(at.m_iX, at.m_iY);
  m_pPicture->StartSlide(m_fSlideSpeed, m_v2Slide.m_fX * fScale, m_v2Slide.m_fY * fScale);
  m_pPicture->m_fProgress = 0.0f;
  m_pPicture->m_bSliding = true;
  m_pPicture->SetFadeDuration(m_fSoftShowHideTime);
  // Hidden at once first, so that the fade in starts from an invisible picture; the fade's
  // duration is already set by then.
  m_pPicture->SetVisibleNow(false);
  m_pPicture->SetVisibleFaded(true);
}

void zCVhSlideCineBloc::Update(const zSTimePair& time) {
  if (!m_bStarted || m_bHiding) return;
  // With 5 s and a fade of 0.5 s the hiding starts at 4.5 s. With 0.3 s the limit is -0.2 s, so
  // the call from Begin already passes it. m_bHiding then keeps the fade out from being asked for
  // again.
  if (time.m_fTime < m_fDuration - m_fSoftShowHideTime) return;
  m_bHiding = true;
  if (m_pPicture) m_pPicture->SetVisibleFaded(false);
}

void zCVhSlideCineBloc::End(const zSTimePair& time) {
  zICineBloc::End(time);
  // The window goes now, whether or not its fade has finished. Clearing the pointer keeps the
  // destructor and the next Begin from deleting it again.
  delete m_pPicture;
  m_pPicture = nullptr;
  m_bStarted = false;
  m_bHiding = false;
}

// ---------------------------------------------------------------------------------------------------
// Message

// A 1.0 bloc stored no duration.
Z_MEMBER_LIST(zCVhMessageCineBloc,
  zSince(1, Z_SAVED(m_fDuration)),
  zSince(2, Z_FIELD(m_bSubtitle, 0, "Subtitle")),
  Z_FIELD(m_rPicture, 0, "Picture"),
  Z_FIELD(m_lsTitle, 0, "Title"),
  Z_FIELD(m_lsText, 0, "Text"),
  zSince(3, Z_FIELD(m_rVoice, 0, "Voice")))

void zCVhMessageCineBloc::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Vh Message Cine Bloc"_zl);
  meta->SetIcon("@ui\\16-file-page.png"_zl);
  // Minor 3 matches the newest member of the list, the voice.
  meta->SetVersion(1, 3);
  zDeclareMemberList(meta, GetMemberList());
}

// The shown count and the run manager are not copied: the copy starts at zero and finds its run in
// its own Prepare or Begin.
zCVhMessageCineBloc::zCVhMessageCineBloc(const zCVhMessageCineBloc& other)
    : zICineBloc(other),
      m_fDuration(other.m_fDuration), m_bSubtitle(other.m_bSubtitle), m_lsTitle(other.m_lsTitle), m_lsText(other.m_lsText) {
  m_rPicture = other.m_rPicture;
  m_rVoice = other.m_rVoice;
}

Z_SERIALIZE_MEMBER_LIST_WHOLE_REPORTED(zCVhMessageCineBloc, kDamagedMessage)

void zCVhMessageCineBloc::GetDebugName(zCString& out) const { out = m_lsText.GetSentenceId(); }

void zCVhMessageCineBloc::Prepare() {
  zICineBloc::Prepare();
  zCVhGameScene* pScene = zVhCineGameScene(*this);
  m_pRunManager = pScene ? &pScene->GetRunManager() : nullptr;
  BindNamed(m_rPicture);
  // Attached here because Begin reads the sentences with GetText; Release detaches them.
  zVhAttachText(m_lsTitle);
  zVhAttachText(m_lsText);
  BindNamed(m_rVoice);
}

void zCVhMessageCineBloc::Release() {
  zICineBloc::Release();
  m_pRunManager = nullptr;
  m_lsTitle.Detach();
  m_lsText.Detach();
  m_rPicture.Release();
  m_rVoice.Release();
}

void zCVhMessageCineBloc::Begin(const zSTimePair& time) {
  zICineBloc::Begin(time);
  zCVhRunManager* pRun = m_pRunManager;
  // A bloc begun without a run manager from Prepare looks it up for this call only and leaves the
  // member null.
  if (!pRun) {
    zCVhGameScene* pScene = zVhCineGameScene(*this);
    pRun = pScene ? &pScene->GetRunManager() : nullptr;
  }
  // The run's boxes exist only while its run manager is initialised.
  if (!pRun || !pRun->m_pScene) return;
  zCVhMessageBoxManager& boxes = pRun->m_oMessageBoxManager;
  // The cinematic times its lines itself: shown at once, beside what the run already shows.
  zCVhMessageBox* pBox =
      m_bSubtitle ? boxes.AddStoryMessage(m_lsText.GetText(), m_fDuration, 0.0f, false, false)
                  : boxes.AddInGameMessage(m_rPicture, m_lsTitle.GetText(), m_lsText.GetText(), m_fDuration, 0.0f, false, false);
  if (!pBox) return;
  // The box holds its own use of the voice: it may outlive the bloc's release.
  pBox->m_rVoice = m_rVoice;
  // The assignment above brings only the voice's path; a voice that is loaded is shared through
  // the handle, otherwise the box's handle is left alone.
  if (m_rVoice.Peek()) pBox->m_rVoice.GetHandle() = static_cast<zIResource*>(m_rVoice.Peek());
  ++m_uShownCount;
}

// ---------------------------------------------------------------------------------------------------
// Target ship

Z_MEMBER_LIST(zCVhTargetShipCineBloc, Z_SAVED(m_fDuration), Z_FIELD(m_bDontFollow, 0, "Don't follow"))

void zCVhTargetShipCineBloc::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Vh Camera Target Ship"_zl);
  meta->SetIcon("ui\\camera-go.png"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

// The aim, the start position and the run manager are left at their defaults, so a copy aims at
// nothing until its own Prepare and Begin.
zCVhTargetShipCineBloc::zCVhTargetShipCineBloc(const zCVhTargetShipCineBloc& other)
    : zICineBloc(other),
      m_fDuration(other.m_fDuration), m_bDontFollow(other.m_bDontFollow) {}

Z_SERIALIZE_MEMBER_LIST_WHOLE_REPORTED(zCVhTargetShipCineBloc, kDamagedTargetShip)

void zCVhTargetShipCineBloc::Prepare() {
  zICineBloc::Prepare();
  zCVhGameScene* pScene = zVhCineGameScene(*this);
  m_pRunManager = pScene ? &pScene->GetRunManager() : nullptr;
}

void zCVhTargetShipCineBloc::Release() {
  zICineBloc::Release();
  m_pRunManager = nullptr;
}

// The ship is read through the run manager on each call rather than kept, so a changed or cleared
// target is noticed at the next Update. When it returns false, out is untouched.
bool zCVhTargetShipCineBloc::ShipPosition(zCVec3& out) const {
  const zCVhAIShip* pShip = m_pRunManager ? m_pRunManager->m_pTargetShip : nullptr;
  if (!pShip) return false;
  out = pShip->m_v3Position;
  return true;
}

void zCVhTargetShipCineBloc::Aim() {
  zCVhRunCamera* pCamera = m_pRunManager ? m_pRunManager->m_pCamera : nullptr;
  if (pCamera) pCamera->SetAimPoint(m_v3Target);
}

void zCVhTargetShipCineBloc::Begin(const zSTimePair& time) {
  zICineBloc::Begin(time);
  // Set even when there is no ship yet, so that a following bloc can pick one up in a later
  // Update.
  m_bAiming = true;
  // The start position is kept apart from the target because Update overwrites the target, and
  // "Don't follow" needs the original point.
  if (ShipPosition(m_v3StartPosition)) {
    m_v3Target = m_v3StartPosition;
    Aim();
  }
}

void zCVhTargetShipCineBloc::Update(const zSTimePair&) {
  zCVec3 position;
  if (!m_bAiming || !ShipPosition(position)) return;
  // For a ship that began at x = 100 and is now at x = 140, the aim is 140, or 100 with "Don't
  // follow". The fixed point is also sent again on each Update, but only while the run has a
  // target ship.
  m_v3Target = m_bDontFollow ? m_v3StartPosition : position;
  Aim();
}

void zCVhTargetShipCineBloc::End(const zSTimePair& time) {
  zICineBloc::End(time);
  // Only stops later Updates from aiming; the camera's last aim point is not reset here.
  m_bAiming = false;
}
