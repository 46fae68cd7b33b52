#pragma once
// What the blocs that show UI windows share: the two desktops they put their windows on, the
// binding of the resources they show, and the fade at both ends of a bloc.

#include "common/core/zArray.h"
#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "engine/cine/zCineBloc.h"

class zCUIDesktop;
class zCUIWindow;

// The desktop the bloc's owner cinematic plays on: the first desktop of the UI manager of the
// context scene's game. Null when the bloc has no owner, the owner no scene, the scene no game or
// the game no UI manager.
zCUIDesktop* zCineSceneDesktop(const zICineBloc& bloc);
// The current UI desktop: the current UI manager's first desktop, or null.
zCUIDesktop* zCineCurrentDesktop();

// Destroys the window the bloc owns (it leaves its parent's list) and forgets it.
template <class TWindow>
void zDestroyCineWindow(TWindow*& window) {
  delete window;
  window = nullptr;
}

// Binds a reference that names a resource. A reference that yields nothing, or only the stand-in
// content of a file that is missing or unreadable, is reported once (FailUnresolved) and let go of:
// the bloc then shows nothing for it. True when the reference holds a resource.
template <class T>
bool zBindCineResource(zCTResourceRef<T>& ref, zUInt32 options) {
  if (ref.IsNull()) {
    ref.Release();
    return false;
  }
  ref.Bind(options);
  const T* resource = ref.Peek();
  if (resource && !resource->HoldsDefaultContent()) return true;
  ref.FailUnresolved();
  ref.Release();
  return false;
}

// The curve of a bloc faded in and out over its ends: none without a fade, else (0, 0), (fade, 1),
// (duration - fade, 1), (duration, 0).
void zAppendCineFadeCurve(zCTArray<zSCineCurvePoint>& points, zFloat fade, zFloat duration);

// A window coordinate from a product computed in double, truncated toward zero. Sizes and positions
// come from files: out-of-range and undefined products are kept within +-2^20 pixels (NaN gives 0),
// so that the conversion is defined and the window geometry cannot overflow.
zInt32 zCinePixels(double value);
