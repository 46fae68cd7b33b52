#include "engine/ui/zUIInputWidgets.h"

#include "engine/ui/zUILayout.h"

zCUICheckBox::zCUICheckBox() { m_pLayout = &zUIHorizontalLayout; }

// The form here has no box yet to show the value in.
void zCUICheckBox::Refresh() {}

zCUICheckBox* zNewUICheckBox() { return new zCUICheckBox(); }

zCUIPictureButton::zCUIPictureButton() { m_iMarginLeft = m_iMarginRight = m_iMarginTop = m_iMarginBottom = 0; }

zCUIPictureButton* zNewUIPictureButton() { return new zCUIPictureButton(); }

zCUIEdit* zNewUIEdit() { return new zCUIEdit(); }

zCUISpinner* zNewUISpinner() { return new zCUISpinner(); }

zCUISlider* zNewUISlider() { return new zCUISlider(); }
