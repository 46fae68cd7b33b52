#pragma once
// The common part of the item records of the menus and tree views; each widget adds its own fields
// behind it.

#include "common/core/zString.h"
#include "common/files/zResource.h"
#include "common/math/zColor.h"

struct zSUIItem {
  // Drawn behind the row only when its alpha is not 0.
  zCColor m_cBackground{1.0f, 1.0f, 1.0f, 0.0f};
  zCColor m_cTextColor{0.0f, 0.0f, 0.0f, 0.0f};
  zUInt8 m_bDisabled = 0;
  zUInt8 m_bTitle = 0;
  zCResourceHandle m_hIcon;
  zUInt32 m_uUserValue = 0;
  zCString m_sText;
  zCString m_sToolTip;

  // The texture at the resource path the text names becomes the icon; an empty text leaves the item
  // without one. The item holds its own count on the icon either way.
  void SetIconFromPath(const zCStringView& text);
};
