/*
 * Letterboxes the scene's desktop while a bloc plays. Begin creates two transparent pictures on
 * the desktop, Update sizes, places and fades them on each call, and End or the destructor deletes
 * them. The two bar pointers are the state these calls share: they are null outside Begin and End
 * and after a Begin that found no desktop, and Update then does nothing. GetBarHeight and
 * GetOpacity compute from the saved fields alone, so the layout follows the desktop's size from
 * call to call.
 */
#include "engine/cine/zBlackBarsCineBloc.h"

#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/cine/zCineWindows.h"
#include "engine/render/zRenderModule.h"
#include "engine/ui/zUIChildCreators.h"
#include "engine/ui/zUIManager.h"

namespace {

// Shared by the member list and the lookup in StaticConstructor; if the two differed, the fade
// would silently lose its minimum.
constexpr zUInt32 kFadeFieldId = 0x72d7ac2;

}  // namespace

Z_MEMBER_LIST(zCCineBlocBlackBars,
  Z_SAVED(m_fDuration),
  Z_FIELD(m_fFadeDuration, kFadeFieldId, nullptr),
  Z_SAVED(m_fAspectRatio),
  zSince(1, Z_FIELD(m_bBehindAllWindows, 0x72e9fe3, nullptr)))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCCineBlocBlackBars, kDamagedBloc)

void zCCineBlocBlackBars::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Black bars"_zl);
  meta->SetIcon("@ui\\icon-blackbars.png"_zl);
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
  // The lookup can only succeed once the list above is declared.
  if (auto* fade = static_cast<zCMetaMember*>(meta->FindMember(kFadeFieldId, false)))
    fade->AddHandler(zNewValueMinimum(0.0f));
}

zCCineBlocBlackBars::~zCCineBlocBlackBars() { DestroyBars(); }

void zCCineBlocBlackBars::DestroyBars() {
  // The helper also nulls the pointer, so Begin, End and the destructor can each call this
  // whatever ran before.
  zDestroyCineWindow(m_pTopBar);
  zDestroyCineWindow(m_pBottomBar);
}

void zCCineBlocBlackBars::GetCurvePoints(zCTArray<zSCineCurvePoint>& points) const {
  zAppendCineFadeCurve(points, m_fFadeDuration, m_fDuration);
}

void zCCineBlocBlackBars::Begin(const zSTimePair& time) {
  // Runs before the early return below, so the bloc counts as active even without a desktop and
  // still gets its End.
  zICineBloc::Begin(time);
  // A second Begin without an End between would otherwise overwrite the pointers and leak the old
  // bars.
  DestroyBars();
  zCUIDesktop* desktop = zCineSceneDesktop(*this);
  if (!desktop) return;
  // The default texture fills the bars; without a render module they hold none and draw nothing.
  const zIRenderModule* module = zGetRenderModule();
  const zCResourceHandle fill = module ? module->m_hDefaultTexture : zCResourceHandle();
  m_pTopBar = zCreateUIPicture(fill, desktop);
  m_pBottomBar = zCreateUIPicture(fill, desktop);
  // The bars have no layout until the first Update, so they stay invisible until then.
  m_pTopBar->SetOpacity(0.0f);
  m_pBottomBar->SetOpacity(0.0f);
}

void zCCineBlocBlackBars::End(const zSTimePair& time) {
  DestroyBars();
  zICineBloc::End(time);
}

zInt32 zCCineBlocBlackBars::GetBarHeight(zInt32 height, zFloat aspect) const {
  // Written as a negated comparison so that a NaN on either side also gives 0.
  if (!(m_fAspectRatio > aspect)) return 0;
  // On a 1920 x 1080 desktop with ratio 2.35, 1080 * 1.7778 / 2.35 is about 817 rows of picture,
  // and (1080 - 817) / 2 gives bars of 131; the odd row stays with the picture.
  const zInt32 shown = zCinePixels(double(zFloat(zFloat(height) * aspect) / m_fAspectRatio));
  return (height - shown) / 2;
}

zFloat zCCineBlocBlackBars::GetOpacity(zFloat localTime) const {
  const zFloat f = m_fFadeDuration;
  // Keeps the divisions below away from a zero or negative fade.
  if (!(f > 1.0e-7f)) return 1.0f;
  // With a fade of 1 and a duration of 5, time 0.25 gives 0.25 here and time 4.5 gives 0.5 on the
  // next line.
  if (f > localTime) return localTime / f;
  if (localTime > m_fDuration - f) return (m_fDuration - localTime) / f;
  return 1.0f;
}

void zCCineBlocBlackBars::Update(const zSTimePair& time) {
  if (!m_pTopBar || !m_pBottomBar) return;
  // The bars' parent is the scene's desktop, whose size the window engine keeps up to date.
  const auto* desktop = static_cast<const zCUIDesktop*>(m_pTopBar->GetParent());
  if (!desktop) return;
  const zInt32 h = GetBarHeight(desktop->GetHeight(), desktop->m_fAspect);
  m_pTopBar->FitToParent();
  m_pTopBar->SetHeight(h);
  m_pBottomBar->FitToParent();
  m_pBottomBar->SetHeight(h);
  // Comes after SetHeight, since where the bar must start depends on its height.
  m_pBottomBar->AlignBottom();
  // The first child is drawn first, behind its siblings.
  if (m_bBehindAllWindows) {
    // Repeated on every update, so the bars return to the back if another window was put there
    // since.
    m_pTopBar->SendToBack();
    m_pBottomBar->SendToBack();
  }
  const zFloat opacity = GetOpacity(time.m_fTime);
  m_pTopBar->SetOpacity(opacity);
  m_pBottomBar->SetOpacity(opacity);
}
