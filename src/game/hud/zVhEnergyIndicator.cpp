/*
 * Shows a hex's current and required energy as text over a lit or unlit picture. Setup makes the
 * label and reads m_pHudManager for its scaled box, so the manager has to be set before Setup, and
 * Setup has to run before SetEnergy can show text. The two figures stored by SetEnergy also choose
 * the picture in Draw.
 */
#include "game/hud/zVhEnergyIndicator.h"

#include "common/reflection/zMetaClass.h"
#include "engine/ui/zUIChildCreators.h"
#include "engine/ui/zUIWidgets.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHudPicture.h"
#include "game/hud/zVhHudPlacement.h"

zCVhEnergyIndicator::zCVhEnergyIndicator() { zVhFixedWidgetFrame(*this); }

zCVhEnergyIndicator::~zCVhEnergyIndicator() {
  m_rLitPicture.Release();
  m_rUnlitPicture.Release();
}

void zCVhEnergyIndicator::Setup(const zCTResourceRef<zCFont>& font, zInt32 iWidth, zInt32 iHeight) {
  SetSizeRaw(iWidth, iHeight);
  m_pLabel = zCreateUILabel(this, zCStringView(), false);
  m_pLabel->SetFont(font);
  m_pLabel->UpdateContentSize();
  // The box stays as given whatever the text measures: the text is centred in it.
  m_pLabel->SetAutoWidth(false);
  m_pLabel->SetAutoHeight(false);
  if (m_pHudManager) {
    m_pLabel->SetPosition(m_pHudManager->ScaleRounded(zFloat(kLabelX)), m_pHudManager->ScaleRounded(zFloat(kLabelY)));
    // At a scale of 1.5 the label stands at (12, 54) and measures 60 x 24.
    const zCInt2 size = m_pHudManager->ScaleSizeTruncated(zCInt2(kLabelWidth, kLabelHeight));
    m_pLabel->SetSizeRaw(size.m_iX, size.m_iY);
  }
  m_pLabel->SetHAlign(1);
  m_pLabel->SetVAlign(1);
  m_pLabel->SetClipping(false);
}

void zCVhEnergyIndicator::SetEnergy(zInt32 iCurrent, zInt32 iRequired) {
  m_iCurrentEnergy = iCurrent;
  m_iRequiredEnergy = iRequired;
  // Before Setup the figures are still kept, so Draw picks its picture from them, but Setup does
  // not write the missing text afterwards.
  if (!m_pLabel) return;
  zCString text;
  // Unsigned on purpose: a required energy of -1 reads as a requirement and shows "c/-1".
  if (zUInt32(iRequired) > 0)
    text.Format("%d/%d", iCurrent, iRequired);
  else
    text.Format("%d", iCurrent);
  m_pLabel->SetTitle(text);
  m_pLabel->SetTextColor(zCColor(1.0f, 1.0f, 1.0f, GetEffectiveOpacity()));
}

void zCVhEnergyIndicator::PlaceAtWorldPoint(const zCVec3& point, const zCCamera& camera) {
  zVhPlaceWindowAtWorldPoint(point, *this, camera);
}

void zCVhEnergyIndicator::Draw(zSUIRenderContext* pContext) {
  zCVec2 topLeft, bottomRight;
  zVhClientCorners(*this, *pContext, topLeft, bottomRight);
  // Equal energy is enough: 3 of 3 is lit. The signed comparison makes a requirement of -1 lit at
  // an energy of 0.
  zCTResourceRef<zCTexture>& picture = m_iCurrentEnergy >= m_iRequiredEnergy ? m_rLitPicture : m_rUnlitPicture;
  zVhDrawPicture(*pContext, picture, topLeft, bottomRight, zCColor(1.0f, 1.0f, 1.0f, GetEffectiveOpacity()));
}

void zCVhCardDesc::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Card Desc"_zl); }
