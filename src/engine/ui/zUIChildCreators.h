#pragma once
// One call creates a widget as the last child of a window: the widget kind's defaults, the
// arguments given, and a title when the text is not empty. Each answers the new widget.

#include "engine/ui/zUIInputWidgets.h"
#include "engine/ui/zUIWidgets.h"

class zIUILayout;

zCUIWindow* zCreateUIWindow(zCUIWindow* pParent);
zCUILabel* zCreateUILabel(zCUIWindow* pParent, const zCStringView& text, bool bFramed);
zCUIButton* zCreateUIButton(zCUIWindow* pParent, const zCStringView& text);
zCUIEdit* zCreateUIEdit(zCUIWindow* pParent, const zCStringView& text);
// Unticked.
zCUICheckBox* zCreateUICheckBox(zCUIWindow* pParent, const zCStringView& text);
zCUISpinner* zCreateUISpinner(zCUIWindow* pParent);
// Starts at the minimum, sized to its minimum size.
zCUISlider* zCreateUISlider(zCUIWindow* pParent, zFloat fMinimum, zFloat fMaximum);
zCUILayoutWindow* zCreateUILayoutWindow(zCUIWindow* pParent, zIUILayout* pLayout);
// A layout window that stacks its children horizontally.
zCUILayoutWindow* zCreateUIRow(zCUIWindow* pParent);

// The picture holds the texture; one already loaded gives it its size and minimum size.
zCUIPicture* zCreateUIPicture(const zCResourceHandle& texture, zCUIWindow* pParent);
// The texture at the path; an empty handle when the path names nothing.
zCUIPicture* zCreateUIPictureFromPath(const zCResourceRef& path, zCUIWindow* pParent);
// The text read as a resource path first.
zCUIPicture* zCreateUIPictureFromText(zCUIWindow* pParent, const zCStringView& text);

// The picture button, the same way.
zCUIPictureButton* zCreateUIPictureButton(const zCResourceHandle& texture, zCUIWindow* pParent);
// The texture at the path; an empty handle when the path names nothing.
zCUIPictureButton* zCreateUIPictureButtonFromPath(const zCResourceRef& path, zCUIWindow* pParent);

// The texture a resource path text names, for widgets and items that show pictures. The text is
// only ever read as a path inside the archives: a text that parses to nothing gives the empty
// handle.
zCResourceHandle zUITextureFromText(const zCStringView& text);
zCResourceHandle zUITextureAt(const zCResourceRef& path);

// The picture holds the texture; one already loaded gives it its size and minimum size.
zCUIPicture* zCreateUIPicture(const zCResourceHandle& texture, zCUIWindow* pParent);
// The texture at the path; an empty handle when the path names nothing.
zCUIPicture* zCreateUIPictureFromPath(const zCResourceRef& path, zCUIWindow* pParent);
