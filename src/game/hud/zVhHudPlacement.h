#pragma once
// Placing HUD windows over points of the 3D world, and the small text and picto-row helpers of the
// card descriptions and tool tips. Every widget that follows a world point goes through the one
// projection below, so that a point on the camera plane is handled the same way everywhere.

#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "common/math/zMatrix4.h"
#include "common/math/zVec.h"

class zCCamera;
class zCUIPicture;
class zCUIWindow;
class zCVhGameUiManager;
class zCVhToolTip;

// A world point on the screen: x and y in -1..1 across the view (y up), already mirrored through the
// centre when the point lies behind the viewer.
struct zSVhScreenPoint {
  zFloat m_fX = 0.0f;
  zFloat m_fY = 0.0f;
  bool m_bBehind = false;
};

// Clip w below this counts as the camera plane: dividing by it would give infinities or NaN.
inline constexpr zDouble kVhCameraPlaneW = 1e-6;

// The point as a row vector with w = 1 times the view-projection, divided by clip w in double. A
// projected depth above 1 mirrors x and y. A point on the camera plane lies beside the viewer: it
// is taken as behind, far out in the direction of its clip (x, y) (the centre when that is zero),
// so that placements clamp it to the edge and never see a NaN.
zSVhScreenPoint zVhProjectToScreen(const zCVec3& point, const zCMatrix4& viewProjection);
// The camera's view-projection for the window's desktop: the main window's client size in the game.
void zVhViewProjectionFor(const zCUIWindow& window, const zCCamera& camera, zCMatrix4& out);

// The angle of a screen direction: 0 up, pi/2 left, pi down, 3 pi/2 right. A zero direction
// answers pi/2 (it counts as (0, 0): acos of 0).
zFloat zVhDirectionAngle(zFloat fX, zFloat fY);
// The angle of the world point taken as a direction (no translation, no division) through the
// view-projection, its x stretched by the screen's aspect (width over height).
zFloat zVhScreenDirectionAngle(const zCVec3& point, const zCMatrix4& viewProjection, zFloat fAspect);

// The top-left that puts a window's centre (its half size hw, hh) on the screen point (x, y) of a
// screen of half size (HW, HH): (trunc(x HW + HW) - trunc(hw), trunc(HH - y HH) - trunc(hh)).
zCInt2 zVhScreenPosition(zFloat fX, zFloat fY, zFloat fHalfScreenW, zFloat fHalfScreenH, zFloat fHalfW, zFloat fHalfH);

// Centres the window on the point's projection on its desktop; only its position changes.
void zVhPlaceWindowAtWorldPoint(const zCVec3& point, zCUIWindow& window, const zCCamera& camera);

// A card's details and notes: the details title, then "\n- " before each detail, then a blank line
// and the notes title with its note. Details 2 and 3 count only when detail 1 is given.
void zVhFormatInfoBulletList(zCString& out, zCVhGameUiManager& hud, const zCStringView& detail1,
                             const zCStringView& detail2, const zCStringView& detail3, const zCStringView& note);

// Two rows of 80-unit pictos inside a tool tip: the record the run-threat tool tip fills.
struct zSVhPictoRows {
  zCVhGameUiManager* m_pHudManager = nullptr;
  zCVhToolTip* m_pParent = nullptr;
  zCUIWindow* m_pLastPicto = nullptr;
  zUInt32 m_uFirstRowCount = 0;
  zUInt32 m_uSecondRowCount = 0;
};

// The two row offsets, in units: 16 across, and the rows' tops 16 + 56 and 16 + 144 down.
inline constexpr zInt32 kVhPictoRowMargin = 16;
inline constexpr zInt32 kVhPictoSize = 80;
inline constexpr zInt32 kVhPictoPitch = 88;

// A picture of T(80) square showing the texture, at the tool tip's content origin; not attached.
zCUIPicture* zVhNewPictoItem(zSVhPictoRows& rows, const zCResourceHandle& texture);
// The slot of that index in a row (0 first, 1 second), in pixels.
zCInt2 zVhPictoSlot(const zCVhGameUiManager& hud, zUInt32 uRow, zUInt32 uIndex);
// The item attached to the tool tip in the row's next slot (0 first, 1 second); the row's count
// grows by one and the item becomes the last picto.
zCUIPicture* zVhAddItemToRow(zSVhPictoRows& rows, zCUIPicture* pItem, zUInt32 uRow);
// A new picto attached to the tool tip in the row's next slot; the row's count grows by one.
zCUIPicture* zVhAddPictoToFirstRow(zSVhPictoRows& rows, const zCResourceHandle& texture);
zCUIPicture* zVhAddPictoToSecondRow(zSVhPictoRows& rows, const zCResourceHandle& texture);
