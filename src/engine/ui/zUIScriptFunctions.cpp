// The "Window" functions through which visual scripting reaches windows.

#include "engine/ui/zUIScriptFunctions.h"

#include "engine/render/zTexture.h"
#include "engine/ui/zUIChildCreators.h"
#include "engine/ui/zUIManager.h"

namespace {

// A parameter's help text and, for numbers, the range the editor offers.
zCMetaMethod* DescribeUIScriptParameter(zCMetaMethod* method, zUInt i, zSz help, zSz minimum = nullptr,
                                        zSz maximum = nullptr) {
  // The index follows the order of the parameter names given at registration and must be below
  // their number.
  zCMetaParameter* parameter = method->GetParameter(i);
  if (help) parameter->SetAttribute(zMETA_ATTR_HELP, zCStringView::FromSz(help));
  // The limits are kept as pointers, so pass string literals or text that lives as long as the
  // meta class.
  parameter->m_pszMin = minimum;
  parameter->m_pszMax = maximum;
  return method;
}

// A script's window goes into the manager's list only when it sits right on a desktop: those are
// the windows a script leaves behind on the screen.
void EnterUIScriptWindow(zCUIWindow* pTarget, zCUIWindow* pWindow) {
  zCUIManager* pManager = zCUIManager::Get();
  // Kinds derived from the desktop count too. A window added to a panel or a label stays out of
  // the list.
  if (pManager && pTarget->GetMetaClass()->IsKindOf(zCUIDesktop::GetStaticMetaClass()))
    pManager->m_apScriptWindows.Append(pWindow);
}

// Typed by the window's run-time class, so a script gets a picture or a label and not just a
// window. The window is asked for that class, so it must not be null.
zCTypedPtr UIScriptObject(zCUIWindow* pWindow) { return zCTypedPtr(pWindow, pWindow->GetMetaClass()); }

// Scripts may hand over no text at all.
zCStringView UIScriptText(zSz psz) { return zCStringView::FromSz(psz ? psz : ""); }

}  // namespace

// Registers each script function with its own id, its script name, the member to call and one name
// per parameter, then attaches help texts. Changing a member's parameter count without changing
// the names here fails to compile, through the check in zCreateUIScriptMethod.
void zCUIWindow::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Window"_zl);
  meta->SetFlags(zMETA_CALLABLE, 0);  // the class offers script functions
  DescribeUIScriptParameter(
      zDescribeMetaMethod(zCreateUIScriptMethod(0x2a13de4, "Sc_AddPicture"_zl, &zCUIWindow::Sc_AddPicture, meta, "TexturePath"),
                          "Add a picture"),
      0, "A texture resource path like 'ui/pic.png'");
  zDescribeMetaMethod(zCreateUIScriptMethod(0x2a19701, "Sc_AddLabel"_zl, &zCUIWindow::Sc_AddLabel, meta, "Text"),
                      "Add a label");
  DescribeUIScriptParameter(
      zDescribeMetaMethod(zCreateUIScriptMethod(0x2a1956d, "Sc_SetFont"_zl, &zCUIWindow::Sc_SetFont, meta, "FontPath"),
                          "Set window font"),
      0, "A font resource path like 'ui/Arial.fnt'");
  DescribeUIScriptParameter(
      zDescribeMetaMethod(zCreateUIScriptMethod(0x2a1956f, "Sc_SetTitle"_zl, &zCUIWindow::Sc_SetTitle, meta, "Title"),
                          "Set window title"),
      0, "New title");
  // Kept in a variable because two parameters are described on the same method.
  zCMetaMethod* position = zDescribeMetaMethod(
      zCreateUIScriptMethod(0x2a19571, "Sc_SetPosition"_zl, &zCUIWindow::Sc_SetPosition, meta, "X", "Y"), "Set position");
  DescribeUIScriptParameter(position, 0, "Horizontal position");
  DescribeUIScriptParameter(position, 1, "Vertical position");
  zDescribeMetaMethod(zCreateUIScriptMethod(0x2a19572, "Sc_SetSize"_zl, &zCUIWindow::Sc_SetSize, meta, "Width", "Height"),
                      "Set size");
  zDescribeMetaMethod(zCreateUIScriptMethod(0x2a24d53, "Sc_GetWidth"_zl, &zCUIWindow::Sc_GetWidth, meta), "Get width");
  zDescribeMetaMethod(zCreateUIScriptMethod(0x2a24d54, "Sc_GetHeight"_zl, &zCUIWindow::Sc_GetHeight, meta), "Get height");
  zDescribeMetaMethod(zCreateUIScriptMethod(0x2a24da6, "Sc_Delete"_zl, &zCUIWindow::Sc_Delete, meta), "Delete this window");
  zCMetaMethod* colour = zDescribeMetaMethod(
      zCreateUIScriptMethod(0x2a195dd, "Sc_SetTextColor"_zl, &zCUIWindow::Sc_SetTextColor, meta, "Red", "Green", "Blue"),
      "Set text color");
  // The range only guides the editor: a script can still pass other numbers, which Sc_SetTextColor
  // reduces itself.
  for (zUInt i = 0; i < 3; ++i) DescribeUIScriptParameter(colour, i, nullptr, "0", "255");
}

// The picture is created on this window, listed with the manager if this window is a desktop, and
// handed back as a typed object. A null path is read as empty text.
zCTypedPtr zCUIWindow::Sc_AddPicture(zSz pszTexturePath) {
  zCUIPicture* pPicture = zCreateUIPictureFromText(this, UIScriptText(pszTexturePath));
  EnterUIScriptWindow(this, pPicture);
  return UIScriptObject(pPicture);
}

// Takes the same steps as Sc_AddPicture: create, list when on a desktop, return typed.
zCTypedPtr zCUIWindow::Sc_AddLabel(zSz pszText) {
  zCUILabel* pLabel = zCreateUILabel(this, UIScriptText(pszText), false);
  EnterUIScriptWindow(this, pLabel);
  return UIScriptObject(pLabel);
}

void zCUIWindow::Sc_SetFont(zSz pszFontPath) { SetFontFromPath(UIScriptText(pszFontPath)); }

void zCUIWindow::Sc_SetTitle(zSz pszTitle) { SetTitle(UIScriptText(pszTitle)); }

// Writes the corner straight into the rectangle, whereas Sc_SetSize goes through SetSize. Both
// clamp the script's numbers first, so an extreme value does not reach the window's coordinates
// unbounded.
void zCUIWindow::Sc_SetPosition(zInt32 iX, zInt32 iY) {
  m_oRect.m_i2TopLeft.m_iX = zUIClampOutsideCoordinate(iX);
  m_oRect.m_i2TopLeft.m_iY = zUIClampOutsideCoordinate(iY);
}

void zCUIWindow::Sc_SetSize(zInt32 iWidth, zInt32 iHeight) {
  SetSize(zUIClampOutsideCoordinate(iWidth), zUIClampOutsideCoordinate(iHeight));
}

zInt32 zCUIWindow::Sc_GetWidth() { return GetWidth(); }

zInt32 zCUIWindow::Sc_GetHeight() { return GetHeight(); }

// Queued rather than deleted on the spot, because the script's call is still running on this
// window. Without a manager nothing happens.
void zCUIWindow::Sc_Delete() {
  if (zCUIManager* pManager = zCUIManager::Get()) pManager->QueueDelete(this);
}

// Each channel is masked and then scaled to 0 to 1: 255 gives 1.0, 300 becomes 44 and gives about
// 0.17, and -1 becomes 255 through the unsigned cast. Alpha is fixed at 1, so a script cannot make
// text transparent here.
void zCUIWindow::Sc_SetTextColor(zInt32 iRed, zInt32 iGreen, zInt32 iBlue) {
  // Only the low byte counts: 256 is 0 again.
  const auto channel = [](zInt32 i) { return zFloat(zUInt32(i) & 0xff) / 255.0f; };
  SetTextColor(zCColor(channel(iRed), channel(iGreen), channel(iBlue), 1.0f));
}
