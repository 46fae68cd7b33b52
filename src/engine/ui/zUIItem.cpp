#include "engine/ui/zUIItem.h"

#include "engine/ui/zUIChildCreators.h"

void zSUIItem::SetIconFromPath(const zCStringView& text) {
  if (text.IsEmpty()) {
    m_hIcon.Release();
    return;
  }
  // Taken before the old one goes: a path naming the icon already held keeps its count.
  m_hIcon = zUITextureFromText(text);
}
