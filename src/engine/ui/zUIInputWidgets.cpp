#include "engine/ui/zUIInputWidgets.h"

#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIManager.h"

// The box and the caption beside it take no mouse events: a click anywhere on the check box
// reaches the check box, and the windows behind it still get theirs.
zCUICheckBox::zCUICheckBox() {
  m_pLayout = &zUIHorizontalLayout;
  m_bInteractive = 0;
  m_pBox = zNewUIPicture();
  if (zSUIDefaults* defaults = zCUIManager::GetCurrentDefaults()) m_pBox->SetTexture(defaults->m_rSkin.GetHandle());
  zCUIWindow::SetParent(m_pBox, this);
  m_pBox->m_iMinWidth = m_pBox->m_iMinHeight = 15;
  m_pBox->SetContentMinSize(15, 15);
  m_pBox->SetSize(15, 15);
  m_pBox->m_bInteractive = 0;
  m_pCaption = zNewUILabel();
  zCUIWindow::SetParent(m_pCaption, this);
  m_pCaption->m_bDrawFrame = 0;
  m_pCaption->m_iVAlign = 1;
  m_pCaption->m_bInteractive = 0;
  UpdateBox();
}

zCUICheckBox* zNewUICheckBox() { return new zCUICheckBox(); }

zCUIPictureButton::zCUIPictureButton() { m_iMarginLeft = m_iMarginRight = m_iMarginTop = m_iMarginBottom = 0; }

zCUIPictureButton* zNewUIPictureButton() { return new zCUIPictureButton(); }

zCUIEdit* zNewUIEdit() { return new zCUIEdit(); }

zCUISpinner* zNewUISpinner() { return new zCUISpinner(); }

zCUISlider* zNewUISlider() { return new zCUISlider(); }
