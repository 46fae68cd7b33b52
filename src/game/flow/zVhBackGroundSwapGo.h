#pragma once
// The background swapper: a level object that shows a repeating backdrop of prefab pieces along the
// run's travel direction. It registers itself with the state on top of the game's stack when its
// level starts; that state moves it (Advance), the swapper itself does nothing on its own.

#include "engine/game/zGameObject.h"
#include "engine/game/zGoPtr.h"

class zCVhBackGroundSwapGo;

// What a game state offers the swappers of its levels; the run and main-menu states give the slots.
class zIVhSwapperSlots {
 public:
  virtual ~zIVhSwapperSlots() = default;
  // A run keeps a front and a back swapper; the main menu only its background.
  virtual bool IsRunState() const = 0;
  virtual void SetSwapper(zCVhBackGroundSwapGo* pSwapper, bool bFront) = 0;
};

class zCVhBackGroundSwapGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCVhBackGroundSwapGo, zCGameObject, 0x520fe6, concrete)
  Z_REFLECT_MEMBERS

 public:
  static constexpr zInt32 kListSize = 8;

  // Label "Background Swapper", its icon, version 1.2 and the members.
  static void StaticConstructor(zCMetaClass* meta);

  // Updated every frame (the state moves it then); its pointers resolve through it.
  zCVhBackGroundSwapGo();
  zCVhBackGroundSwapGo(const zCVhBackGroundSwapGo&) = delete;
  zCVhBackGroundSwapGo& operator=(const zCVhBackGroundSwapGo&) = delete;

  // Files older than 1.1 have no far prefab nor front flag and hold a first "m_apNextPrefab" array
  // before the second, which wins.
  bool Serialize(zISerializer& serializer) override;

  // Binds every named pointer not bound yet to the object of that name in the scene.
  void PostRegister() override;
  // Every piece hidden, the indices back to 0, the far prefab shown, the first pieces placed; then
  // registered with the state on top of the game's stack.
  void Start() override;
  void Update(const zSTimePair*) override {}

  void HideAll();
  // One step along: the far prefab back by one step, the current piece of list 1 at the origin and
  // the next piece of list 2 one step ahead; the current index becomes the next.
  void Advance();

  zInt32 m_iCurrentIndex = 0;
  zInt32 m_iNextIndex = 0;
  zCTGoPtr<zCGameObject> m_pFarPrefab;
  zCTGoPtr<zCGameObject> m_apPrefab[kListSize];
  zCTGoPtr<zCGameObject> m_apNextPrefab[kListSize];
  zFloat m_fPrefabStep = 1000.0f;
  bool m_bIsFrontSwapper = false;

 private:
  // The entries at the indices, shown: list 1's at the origin, list 2's one step ahead.
  void PlaceCurrentPieces();
  template <class F>
  void ForEachPointer(F f);
};

// The backdrop's turn: the spin about the vertical, under a fixed tilt about z of fTilt − π/2 (a
// tilt of π/2 leaves the pure spin).
zCQuaternion zVhBackdropRotation(zFloat fSpin, zFloat fTilt);
// Turns the swapper's far prefab by zVhBackdropRotation; nothing without a bound far prefab.
void zVhSetBackdropRotation(zCVhBackGroundSwapGo& swapper, zFloat fSpin, zFloat fTilt);
