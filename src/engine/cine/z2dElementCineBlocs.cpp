#include "engine/cine/z2dElementCineBlocs.h"

#include "common/reflection/zReflectMembers.h"
#include "engine/cine/zCineWindows.h"
#include "engine/ui/zUIChildCreators.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"

// ---------------------------------------------------------------------------------------------------
// Element

namespace {

// Files of version 1.0 counted positions from the parent's centre, with the element centred on
// them: the same placement is the centre reference and pivot, half a parent lower.
bool CentreOldPlacement(zISerializer&, zICineBloc2dElement& bloc) {
  bloc.m_fPosX -= 0.5f;
  bloc.m_fPosY -= 0.5f;
  bloc.m_eHReference = bloc.m_eVReference = zICineBloc2dElement::kPlaceCentre;
  bloc.m_eHPivot = bloc.m_eVPivot = zICineBloc2dElement::kPlaceCentre;
  return true;
}

double PlaceFraction(zUInt32 place) {
  if (place == zICineBloc2dElement::kPlaceStart) return 0.0;
  return place == zICineBloc2dElement::kPlaceCentre ? 0.5 : 1.0;
}

}  // namespace

Z_MEMBER_LIST(zICineBloc2dElement,
  Z_SAVED(m_fPosX),
  Z_SAVED(m_fPosY),
  Z_SAVED(m_fDuration),
  Z_SAVED(m_fFadeDuration),
  zOnlyBefore(1, Z_STEP(CentreOldPlacement)),
  zSince(1, Z_SAVED(m_fSizeX)),
  zSince(1, Z_SAVED(m_fSizeY)),
  zSince(1, Z_SAVED(m_eHReference)),
  zSince(1, Z_SAVED(m_eVReference)),
  zSince(1, Z_SAVED(m_eHPivot)),
  zSince(1, Z_SAVED(m_eVPivot)),
  zSince(2, Z_SAVED(m_bMustFitParent)))
Z_SERIALIZE_MEMBER_LIST(zICineBloc2dElement)

void zICineBloc2dElement::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("2d cinematic bloc"_zl);
  meta->SetVersion(1, 2);
}

zICineBloc2dElement::zICineBloc2dElement(const zICineBloc2dElement& other)
    : zICineBloc(other),
      m_fPosX(other.m_fPosX),
      m_fPosY(other.m_fPosY),
      m_fSizeX(other.m_fSizeX),
      m_fSizeY(other.m_fSizeY),
      m_fDuration(other.m_fDuration),
      m_fFadeDuration(other.m_fFadeDuration),
      m_eHReference(other.m_eHReference),
      m_eVReference(other.m_eVReference),
      m_eHPivot(other.m_eHPivot),
      m_eVPivot(other.m_eVPivot),
      m_bMustFitParent(other.m_bMustFitParent) {}

zICineBloc2dElement::~zICineBloc2dElement() { zDestroyCineWindow(m_pWindow); }

bool zICineBloc2dElement::AcceptStoredClass(zSStoredClassInfo* info) {
  if (zICineBloc::AcceptStoredClass(info)) return true;
  if (!info || !info->pStoredVersion) return false;
  if (info->pStoredVersion->m_uMajor != 1 || info->pStoredVersion->m_uMinor != 0) return false;
  return zAcceptFormerClassName(info, "zCCineBloc2dElement"_zl, GetStaticClassInfo());
}

void zICineBloc2dElement::GetCurvePoints(zCTArray<zSCineCurvePoint>& points) const {
  zAppendCineFadeCurve(points, m_fFadeDuration, GetDuration());
}

zFloat zICineBloc2dElement::GetOpacity(zFloat localTime) const {
  const zFloat d = GetDuration();
  const zFloat f = m_fFadeDuration;
  if (f == 0.0f) return 1.0f;
  if (localTime > d - f) return 1.0f - (localTime - (d - f)) / f;
  if (f > localTime) return 1.0f - (f - localTime) / f;
  return 1.0f;
}

void zICineBloc2dElement::Begin(const zSTimePair& time) {
  zICineBloc::Begin(time);
  zDestroyCineWindow(m_pWindow);
  zCUIDesktop* desktop = zCineCurrentDesktop();
  if (!desktop) return;
  m_pWindow = CreateWindow(desktop);
  if (!m_pWindow) return;
  m_pWindow->SetOpacity(1.0f);
  Layout();
}

void zICineBloc2dElement::Update(const zSTimePair& time) {
  if (!m_pWindow) return;
  m_pWindow->SetOpacity(GetOpacity(time.m_fTime));
  Layout();
}

void zICineBloc2dElement::End(const zSTimePair& time) {
  zDestroyCineWindow(m_pWindow);
  zICineBloc::End(time);
}

// Each product is taken in double and truncated on its own, in this order, so that an element
// lands on the same pixel whatever the parent's size:
// 1. the aspect of the window before any change (none for a window of no height or width);
// 2. a width fraction sets the width, and the height from the aspect when no height fraction is
//    given; 3. a height fraction likewise;
// 4. the position: the parent's client size times (position + reference fraction, rounded to
//    float), less the pivot's share of the window;
// 5. an element that must fit its parent and would start left of it takes the parent's client
//    width from x = 0 (its content narrowed to the parent's full width); it is then kept inside the
//    parent without shrinking.
void zICineBloc2dElement::Layout() {
  if (!m_pWindow) return;
  zCUIWindow* parent = m_pWindow->GetParent();
  if (!parent) return;
  const double clientWidth = parent->GetClientWidth();
  const double clientHeight = parent->GetClientHeight();
  zCUIWindow& w = *m_pWindow;
  const bool hasAspect = w.GetHeight() != 0 && w.GetWidth() != 0;
  const zFloat aspect = hasAspect ? zFloat(w.GetWidth()) / zFloat(w.GetHeight()) : 0.0f;

  if (m_fSizeX != 0.0f) {
    w.SetWidth(zCinePixels(clientWidth * double(m_fSizeX)));
    if (m_fSizeY == 0.0f && hasAspect) w.SetHeight(zCinePixels(double(w.GetWidth()) / double(aspect)));
  }
  if (m_fSizeY != 0.0f) {
    w.SetHeight(zCinePixels(clientHeight * double(m_fSizeY)));
    if (m_fSizeX == 0.0f && hasAspect) w.SetWidth(zCinePixels(double(w.GetHeight()) * double(aspect)));
  }

  const zFloat across = m_fPosX + zFloat(PlaceFraction(m_eHReference));
  const zFloat down = m_fPosY + zFloat(PlaceFraction(m_eVReference));
  zInt32 x = zCinePixels(clientWidth * double(across)) - zCinePixels(double(w.GetWidth()) * PlaceFraction(m_eHPivot));
  const zInt32 y = zCinePixels(clientHeight * double(down)) - zCinePixels(double(w.GetHeight()) * PlaceFraction(m_eVPivot));
  if (m_bMustFitParent && x < 0) {
    FitToWidth(parent->GetWidth());
    w.SetWidth(zCinePixels(clientWidth * 1.0));
    x = 0;
  }
  w.SetPosition(x, y);
  if (m_bMustFitParent) w.ClampToParent(false);
}

void zICineBloc2dElement::RebuildWindow() {
  if (!m_pWindow) return;
  const zFloat opacity = m_pWindow->GetAlpha();
  zDestroyCineWindow(m_pWindow);
  zCUIDesktop* desktop = zCineCurrentDesktop();
  if (!desktop) return;
  m_pWindow = CreateWindow(desktop);
  if (!m_pWindow) return;
  m_pWindow->SetOpacity(opacity);
  Layout();
}

void zICineBloc2dElement::SetPosX(zFloat x) {
  m_fPosX = x;
  Layout();
}

void zICineBloc2dElement::SetPosY(zFloat y) {
  m_fPosY = y;
  Layout();
}

void zICineBloc2dElement::SetHReference(zUInt32 place) {
  m_eHReference = place;
  Layout();
}

void zICineBloc2dElement::SetVReference(zUInt32 place) {
  m_eVReference = place;
  Layout();
}

void zICineBloc2dElement::SetHPivot(zUInt32 place) {
  m_eHPivot = place;
  Layout();
}

void zICineBloc2dElement::SetVPivot(zUInt32 place) {
  m_eVPivot = place;
  Layout();
}

void zICineBloc2dElement::SetMustFitParent(bool mustFit) {
  m_bMustFitParent = mustFit;
  Layout();
}

void zICineBloc2dElement::SetSizeX(zFloat x) {
  m_fSizeX = x;
  RebuildWindow();
}

void zICineBloc2dElement::SetSizeY(zFloat y) {
  m_fSizeY = y;
  RebuildWindow();
}

// ---------------------------------------------------------------------------------------------------
// Text

Z_MEMBER_LIST(zCCineBloc2dText,
  Z_SAVED(m_sText),
  Z_SAVED(m_fTextZoom),
  Z_SAVED(m_cColor),
  zSince(1, Z_SAVED(m_rSentences)),
  zSince(1, Z_SAVED(m_uLocalSentenceIndex)),
  zSince(2, Z_SAVED(m_rFont)))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCCineBloc2dText, kDamagedBloc)

void zCCineBloc2dText::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("2d text cinematic bloc"_zl);
  meta->SetIcon("@ui\\16-file-page.png"_zl);
  meta->SetVersion(1, 2);
}

void zCCineBloc2dText::Prepare() {
  zICineBloc2dElement::Prepare();
  zBindCineResource(m_rSentences, zRESOURCE_DEFAULT_FLAGS);
  // The flags windows bind their fonts with: the label and the bloc then hold the same font.
  zBindCineResource(m_rFont, zRESOURCE_DEFAULT_FLAGS);
}

bool zCCineBloc2dText::GetShownText(zCString& out) const {
  if (m_rSentences.IsNull()) {
    out = m_sText;
    return true;
  }
  const zCLocalText* sentences = m_rSentences.Peek();
  if (!sentences) return false;
  out = sentences->GetSentence(m_uLocalSentenceIndex);
  return true;
}

zCUIWindow* zCCineBloc2dText::CreateWindow(zCUIWindow* parent) {
  zCString text;
  if (!GetShownText(text)) return nullptr;
  zCUILabel* label = zNewUILabel();
  zCUIWindow::SetParent(label, parent);
  if (!text.IsEmpty()) label->SetTitle(text);
  // A text over a cinematic never takes the mouse from the windows under it.
  label->SetTakesMouse(false);
  if (m_rFont.IsBound() && label->PeekFont() != m_rFont.Peek()) label->SetFont(m_rFont);
  label->SetTextScale(m_fTextZoom);
  label->SetTextColor(m_cColor);
  label->SetAutoWidth(true);
  label->SetAutoHeight(true);
  label->AutoSize();
  return label;
}

void zCCineBloc2dText::FitToWidth(zInt32 width) {
  auto* label = static_cast<zCUILabel*>(m_pWindow);
  if (!label || label->GetWidth() <= width) return;
  label->SetTextScale(m_fTextZoom * zFloat(width) / zFloat(label->GetWidth()));
}

void zCCineBloc2dText::GetDebugName(zCString& out) const {
  if (!m_rSentences.IsNull() && m_rSentences.IsBound()) GetShownText(out);
  else out = m_sText;
}

// ---------------------------------------------------------------------------------------------------
// Picture

Z_MEMBER_LIST(zCCineBloc2dPicture,
  Z_SAVED(m_rTexture),
  Z_SAVED(m_fZoom),
  Z_PROPERTY(GetTexRef, SetTexRef, 0x25094a1, "Texture"),
  Z_PROPERTY(GetZoom, SetZoom, 0x25094f8, "Zoom"))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCCineBloc2dPicture, kDamagedBloc)

void zCCineBloc2dPicture::StaticConstructor(zCMetaClass* meta) {
  // "text" in a picture's name: files and the editor know it so.
  meta->SetLabel("2d text Cinematic picture"_zl);
  meta->SetIcon("@ui\\texture-16.png"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

void zCCineBloc2dPicture::Prepare() {
  zICineBloc2dElement::Prepare();
  zBindCineResource(m_rTexture, m_uTextureOptions);
}

zCUIWindow* zCCineBloc2dPicture::CreateWindow(zCUIWindow* parent) {
  // A texture let go of by SetTexRef is loaded again here.
  if (!m_rTexture.IsBound() && !zBindCineResource(m_rTexture, m_uTextureOptions)) return nullptr;
  zCUIPicture* picture = zCreateUIPicture(m_rTexture.GetHandle(), parent);
  if (m_fZoom != 1.0f)
    picture->SetSize(zCinePixels(double(picture->GetWidth()) * double(m_fZoom)),
                     zCinePixels(double(picture->GetHeight()) * double(m_fZoom)));
  return picture;
}

void zCCineBloc2dPicture::GetDebugName(zCString& out) const { out = m_rTexture.m_sStream; }

void zCCineBloc2dPicture::SetTexRef(const zCTResourceRef<zCTexture>& texture) {
  m_rTexture.Release();
  static_cast<zCResourceRef&>(m_rTexture) = texture;
  RebuildWindow();
}

void zCCineBloc2dPicture::SetZoom(zFloat zoom) {
  m_fZoom = zoom;
  RebuildWindow();
}
