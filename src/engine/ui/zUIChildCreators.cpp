/*
 * Builds widgets ready for use in one call. A creator takes a new widget, gives it the state and
 * size it needs, and leaves the attaching to one shared template, which also sets the title.
 * Pictures named by path or text are first turned into a texture handle, so that the creators
 * taking a handle do the real work.
 */
#include "engine/ui/zUIChildCreators.h"

#include "engine/render/zTexture.h"
#include "engine/ui/zUILayout.h"

namespace {

// Returns the widget's own type, so callers need no cast. An empty text skips SetTitle, and the
// widget keeps the title it was made with.
template <class TWindow>
TWindow* AttachUIChild(TWindow* pWindow, zCUIWindow* pParent, const zCStringView& text) {
  zCUIWindow::SetParent(pWindow, pParent);
  if (!text.IsEmpty()) pWindow->SetTitle(text);
  return pWindow;
}

}  // namespace

zCResourceHandle zUITextureAt(const zCResourceRef& path) {
  zCResourceHandle handle;
  if (!path.IsNull()) zGetTexture(handle, path, zRESOURCE_DEFAULT_FLAGS);
  return handle;
}

zCResourceHandle zUITextureFromText(const zCStringView& text) {
  zCResourceRef path;
  // The class is set before parsing, so that the text is read as the path of a texture. A text
  // that fails to parse gives an empty handle.
  path.m_pResourceClass = zCTexture::GetStaticMetaClass();
  if (!path.FromText(text)) return zCResourceHandle();
  return zUITextureAt(path);
}

zCUIWindow* zCreateUIWindow(zCUIWindow* pParent) { return AttachUIChild(zNewUIWindow(), pParent, zEmptyViewA); }

zCUILabel* zCreateUILabel(zCUIWindow* pParent, const zCStringView& text, bool bFramed) {
  zCUILabel* pLabel = zNewUILabel();
  pLabel->m_bDrawFrame = bFramed ? 1 : 0;
  return AttachUIChild(pLabel, pParent, text);
}

zCUIButton* zCreateUIButton(zCUIWindow* pParent, const zCStringView& text) {
  return AttachUIChild(zNewUIButton(), pParent, text);
}

zCUIEdit* zCreateUIEdit(zCUIWindow* pParent, const zCStringView& text) { return AttachUIChild(zNewUIEdit(), pParent, text); }

zCUICheckBox* zCreateUICheckBox(zCUIWindow* pParent, const zCStringView& text) {
  zCUICheckBox* pBox = zNewUICheckBox();
  pBox->SetValue(0);
  pBox->Refresh();
  return AttachUIChild(pBox, pParent, text);
}

zCUISpinner* zCreateUISpinner(zCUIWindow* pParent) { return AttachUIChild(zNewUISpinner(), pParent, zEmptyViewA); }

zCUISlider* zCreateUISlider(zCUIWindow* pParent, zFloat fMinimum, zFloat fMaximum) {
  zCUISlider* pSlider = zNewUISlider();
  pSlider->SetValue(fMinimum);
  pSlider->SetMaximum(fMaximum);
  // Measured only after the value and the maximum are set, and applied before the slider joins its
  // parent.
  const zCInt2 size = pSlider->GetMinimumSize();
  pSlider->SetSize(size.m_iX, size.m_iY);
  return AttachUIChild(pSlider, pParent, zEmptyViewA);
}

zCUILayoutWindow* zCreateUILayoutWindow(zCUIWindow* pParent, zIUILayout* pLayout) {
  zCUILayoutWindow* pWindow = zNewUILayoutWindow();
  // Only the pointer is stored, so the layout must outlive the window; rows all point to the one
  // shared horizontal layout.
  pWindow->m_pLayout = pLayout;
  return AttachUIChild(pWindow, pParent, zEmptyViewA);
}

zCUILayoutWindow* zCreateUIRow(zCUIWindow* pParent) { return zCreateUILayoutWindow(pParent, &zUIHorizontalLayout); }

zCUIPicture* zCreateUIPicture(const zCResourceHandle& texture, zCUIWindow* pParent) {
  zCUIPicture* pPicture = zNewUIPicture();
  pPicture->SetTexture(texture);
  pPicture->SizeToTexture();
  return AttachUIChild(pPicture, pParent, zEmptyViewA);
}

zCUIPicture* zCreateUIPictureFromPath(const zCResourceRef& path, zCUIWindow* pParent) {
  return zCreateUIPicture(zUITextureAt(path), pParent);
}

zCUIPicture* zCreateUIPictureFromText(zCUIWindow* pParent, const zCStringView& text) {
  return zCreateUIPicture(zUITextureFromText(text), pParent);
}

zCUIPictureButton* zCreateUIPictureButton(const zCResourceHandle& texture, zCUIWindow* pParent) {
  zCUIPictureButton* pButton = zNewUIPictureButton();
  // The hover picture isn't set here; while it is empty, the button draws this picture in its
  // highlighted state as well.
  pButton->m_hPicture = texture;
  zUISizeToTexture(pButton, texture);
  return AttachUIChild(pButton, pParent, zEmptyViewA);
}

zCUIPictureButton* zCreateUIPictureButtonFromPath(const zCResourceRef& path, zCUIWindow* pParent) {
  return zCreateUIPictureButton(zUITextureAt(path), pParent);
}
