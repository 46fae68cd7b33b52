#pragma once
// Per-class object lists of the logic objects: the objects of one class that are active in a scene
// join one list of that class in the scene's frame-updater list, and the list calls each of them
// once per frame. The walk, the key and the lifetime are the per-class updater's (zCTClassUpdater);
// this adds the way in and out through the object's own scene.

#include "common/core/zTypes.h"
#include "engine/game/zGameScene.h"
#include "engine/particles/zClassUpdater.h"

// Where a class's list sits among a scene's updaters (highest priority first) and the id by which
// it is found there. Saved levels do not hold these; the order of the per-frame work does.
struct zSGoListKey {
  zInt32 iPriority;
  zUInt32 uClassId;
};

// Attached objects follow their bone owner after everything else has moved.
inline constexpr zSGoListKey kBoneAttachGoList{-2147483647, 0x7282682};
inline constexpr zSGoListKey kCameraGoList{0, 0x164e};
// Stagings pick the camera before the camera objects apply theirs.
inline constexpr zSGoListKey kCameraStagingGoList{1, 0x2849207};
inline constexpr zSGoListKey kDetectorGoList{0, 0x201c};
inline constexpr zSGoListKey kBasicSignalGoList{0, 0x1fa4};
inline constexpr zSGoListKey kLocalTransformGoList{0, 0x7282684};
inline constexpr zSGoListKey kFxGoList{0, 0x529928};

// T: the logic class; Key: one of the keys above; pfnStep: what one object does per frame (a member
// function of T or a function taking T& first, then the time pair).
template <class T, zSGoListKey Key, auto pfnStep>
class zCTGoListUpdater : public zCTClassUpdater<T, Key.iPriority, pfnStep, Key.uClassId> {
 public:
  using zTUpdater = zCTClassUpdater<T, Key.iPriority, pfnStep, Key.uClassId>;

  // The class's list in the scene, or null.
  static zTUpdater* Find(const zCGameScene& scene) { return zTUpdater::Find(scene.m_oUpdaters); }

  // Appends the object to the list of its scene, made on the first join; an object that joins
  // twice is listed twice. An object outside any scene joins nothing.
  static void Join(T* object) {
    if (object->m_pScene) zTUpdater::Register(object->m_pScene->m_oUpdaters, object);
  }

  // Removes the object's first entry; the list goes with its last member, at once outside its walk
  // and when the walk ends inside it. The detector states that it leaves from inside its own step;
  // the list already defers in that case, so the flag changes nothing.
  static void Leave(T* object, bool bDeferred = false) {
    if (object->m_pScene) zTUpdater::Unregister(object->m_pScene->m_oUpdaters, object, bDeferred);
  }
};

// Older names used by the effect objects' callers.
template <class TList, class T>
void JoinClassFrameList(T* object) { TList::Join(object); }
template <class TList, class T>
void LeaveClassFrameList(T* object) { TList::Leave(object); }
