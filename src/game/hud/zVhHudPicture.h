#pragma once
// What the HUD widgets of the indicators and handles share about their pictures: whether one can be
// drawn, and drawing it over a rectangle of the client area.

#include "common/files/zResource.h"
#include "common/math/zColor.h"
#include "common/math/zVec.h"
#include "engine/render/zTexture.h"

struct zSUIRenderContext;
class zCUILabel;
class zCUIWindow;
class zCFont;

// True when the picture can be drawn. An empty handle is a picture left out and is skipped quietly;
// one that names a picture that did not load is reported (once per file) and skipped.
bool zVhPictureReady(zCTResourceRef<zCTexture>& picture);
// The picture's size in pixels, or (0, 0) when it cannot be drawn (reported as above).
zCInt2 zVhPictureSize(zCTResourceRef<zCTexture>& picture);
// The window's client rectangle in the drawing context's coordinates: top-left and bottom-right.
void zVhClientCorners(const zCUIWindow& window, const zSUIRenderContext& context, zCVec2& topLeft,
                      zCVec2& bottomRight);
// The whole picture stretched over the rectangle, when it can be drawn.
void zVhDrawPicture(const zSUIRenderContext& context, zCTResourceRef<zCTexture>& picture, const zCVec2& topLeft,
                    const zCVec2& bottomRight, const zCColor& colour);
// Switches a drawable picture to clamped coordinates, so that a turned or split picture never
// samples its opposite edge.
void zVhClampPicture(zCTResourceRef<zCTexture>& picture);
// The picture takes the reference's names and a counted use of what it holds (the reference's own
// assignment lets the held texture go).
void zVhTakePicture(zCTResourceRef<zCTexture>& picture, const zCTResourceRef<zCTexture>& from);
// The same from one of the HUD's static pictures: its names and its held handle, owned by the picture.
void zVhTakeStaticPicture(zCTResourceRef<zCTexture>& picture, const zCTStaticResourceRef<zCTexture>& from);
// A label child without frame: at the position, of the size, font and colour, its text aligned by
// the codes (zCUIWindow's).
zCUILabel* zVhAddHudLabel(zCUIWindow* pParent, const zCInt2& position, const zCInt2& size, const zCTResourceRef<zCFont>& font,
                          const zCColor& colour, zInt32 iHAlign, zInt32 iVAlign);
// A HUD widget's frame: no margins, and a size only its owner or its own steps set (no sizing to
// its children or contents when it is shown or gains a child).
void zVhFixedWidgetFrame(zCUIWindow& window);
