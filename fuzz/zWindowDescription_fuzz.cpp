// Window descriptions: the input as the ini file of a small window tree, applied when the section
// is set and again over the whole tree.
#include "zFuzzSupport.h"

#include "common/files/zMiniIni.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIWidgets.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = zfuzz::ScratchFolder() + "window.ini";
  if (!zfuzz::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
  const zCString file(path.c_str());
  zCharA section[256];
  if (zMiniIniGetSection(file.GetText(), 0, section, sizeof section) == 0) return 0;

  // A stacking parent, so that a size in the description also switches the parent's layout.
  std::unique_ptr<zCUIWindow> parent(zNewUIWindow());
  parent->m_pLayout = &zUIVerticalLayout;
  parent->SetSizeRaw(320, 240);
  zCUIWindow* window = zNewUIWindow();
  zCUIWindow::SetParent(window, parent.get());
  zCUIWindow* label = zNewUILabel();
  zCUIWindow::SetParent(label, window);
  label->SetSectionName(zCStringView::FromSz(section));
  window->SetIniFile(&file);
  window->SetSectionName(zCStringView::FromSz(section));
  parent->m_psIniFile = &file;
  parent->ReapplyIniProperties();
  return 0;
}
