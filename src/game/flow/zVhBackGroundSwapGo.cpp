/*
 * Shows a backdrop made of one far prefab and two lists of pieces, with at most one piece of each
 * list visible at a time. PostRegister binds the named pointers, Start then shows the first pieces
 * and hands the object to the top game state, and Advance moves the backdrop by one step. The two
 * indices choose the visible pieces, and a pointer without a bound target is skipped throughout.
 */
#include "game/flow/zVhBackGroundSwapGo.h"

#include "common/reflection/zReflectMembers.h"
#include "engine/app/zGame.h"
#include "engine/game/zGameScene.h"
#include "game/records/zVhGameCategory.h"

#include <cmath>

// The list as the editor shows it: the flag, the step and the far prefab first, then the two lists.
Z_MEMBER_LIST(zCVhBackGroundSwapGo,
  zShownAt(2, zSince(1, Z_FIELD(m_pFarPrefab, 0, "Far Prefab"))),
  zShownAt(3, zShownAs("Prefab list 1", nullptr, nullptr, Z_FIELD(m_apPrefab, 0, "Prefab list 1"))),
  zOnlyBefore(2, Z_SAVED(m_apNextPrefab)),
  zShownAt(4, zShownAs("Prefab list 2", nullptr, nullptr, Z_FIELD(m_apNextPrefab, 0, "Prefab list 2"))),
  zShownAt(1, Z_FIELD(m_fPrefabStep, 0, "Prefab step")),
  zShownAt(0, zSince(1, Z_FIELD(m_bIsFrontSwapper, 0, "Front Swapper"))))

Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhBackGroundSwapGo, "a background swapper is damaged or cut short")

void zCVhBackGroundSwapGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Background Swapper"_zl);
  meta->SetIcon("@ui\\camera-go.png"_zl);
  meta->SetVersion(1, 2);
  zSetClassCategory(meta, zGetVhGameCategory());
  zDeclareMemberList(meta, GetMemberList());
}

zCVhBackGroundSwapGo::zCVhBackGroundSwapGo() {
  zCTGoPtr<zCGameObject>::MakeAttached(&m_pFarPrefab, this);
  for (zInt32 i = 0; i < kListSize; ++i) {
    zCTGoPtr<zCGameObject>::MakeAttached(&m_apPrefab[i], this);
    zCTGoPtr<zCGameObject>::MakeAttached(&m_apNextPrefab[i], this);
  }
  m_bNeedsUpdate = true;
}

template <class F>
void zCVhBackGroundSwapGo::ForEachPointer(F f) {
  f(m_pFarPrefab);
  for (zCTGoPtr<zCGameObject>& p : m_apPrefab) f(p);
  for (zCTGoPtr<zCGameObject>& p : m_apNextPrefab) f(p);
}

void zCVhBackGroundSwapGo::PostRegister() {
  zCGameObject::PostRegister();
  ForEachPointer([](zIGoPtr& p) {
    zCGameObject* target = nullptr;
    // A name that doesn't resolve leaves its pointer unbound, which later shows as a missing piece
    // and not as an error.
    if (!p.IsBound() && !p.GetTargetName().IsEmpty() && p.Resolve(target)) p.Bind(target, zGOPTR_REFRESHED);
  });
}

void zCVhBackGroundSwapGo::HideAll() {
  for (zInt32 i = 0; i < kListSize; ++i) {
    if (zCGameObject* p = m_apPrefab[i].GetBoundTarget()) p->SetVisible(false);
    if (zCGameObject* p = m_apNextPrefab[i].GetBoundTarget()) p->SetVisible(false);
  }
}

void zCVhBackGroundSwapGo::PlaceCurrentPieces() {
  auto place = [](zCTGoPtr<zCGameObject>* list, zInt32 i, zFloat fZ) {
    // An index outside 0 to 7 places nothing, so that list stays hidden after HideAll.
    if (i < 0 || i >= kListSize) return;
    if (zCGameObject* piece = list[i].GetBoundTarget()) {
      piece->SetPosition(zCVec3(0.0f, 0.0f, fZ));
      piece->SetVisible(true);
    }
  };
  place(m_apPrefab, m_iCurrentIndex, 0.0f);
  place(m_apNextPrefab, m_iNextIndex, m_fPrefabStep);
}

void zCVhBackGroundSwapGo::Start() {
  zCGameObject::Start();
  HideAll();
  m_iCurrentIndex = 0;
  m_iNextIndex = 0;
  if (zCGameObject* far = m_pFarPrefab.GetBoundTarget()) far->SetVisible(true);
  PlaceCurrentPieces();
  zIGame* game = m_pScene ? m_pScene->m_pGame : nullptr;
  // The cast gives null when the top state takes no swappers; the pieces are then already placed
  // but no state is told of them.
  auto* slots = game ? dynamic_cast<zIVhSwapperSlots*>(game->GetTopState()) : nullptr;
  if (!slots) return;
  if (slots->IsRunState()) {
    slots->SetSwapper(this, m_bIsFrontSwapper);
  } else if (!m_bIsFrontSwapper) {
    // Outside a run only the background has a slot, so a front swapper stays unregistered there.
    slots->SetSwapper(this, false);
  }
}

void zCVhBackGroundSwapGo::Advance() {
  HideAll();
  if (zCGameObject* far = m_pFarPrefab.GetBoundTarget()) {
    zCVec3 position = far->GetPosition();
    position.m_fZ -= m_fPrefabStep;
    far->SetPosition(position);
  }
  PlaceCurrentPieces();
  // Changed only after the placing. With current 2, next 5 and a step of 1000, this call shows
  // list 1's entry 2 at z 0 and list 2's entry 5 at z 1000; the following call then shows list 1's
  // entry 5 at z 0.
  m_iCurrentIndex = m_iNextIndex;
}

zCQuaternion zVhBackdropRotation(zFloat fSpin, zFloat fTilt) {
  constexpr zFloat kHalfPi = 1.5707964f;
  const zFloat fHalfSpin = fSpin / 2.0f;
  // Quaternions take half angles. A tilt of π/2 makes this 0, so sc is 0, cc is 1 and the result
  // is (0, sa, 0, ca).
  const zFloat fHalfTilt = (fTilt - kHalfPi) / 2.0f;
  const zFloat sa = std::sin(fHalfSpin), ca = std::cos(fHalfSpin);
  const zFloat sc = std::sin(fHalfTilt), cc = std::cos(fHalfTilt);
  // The tilt about z times the spin about y, written out.
  return zCQuaternion(-sc * sa, cc * sa, sc * ca, cc * ca);
}

void zVhSetBackdropRotation(zCVhBackGroundSwapGo& swapper, zFloat fSpin, zFloat fTilt) {
  if (zCGameObject* far = swapper.m_pFarPrefab.GetBoundTarget()) far->SetRotation(zVhBackdropRotation(fSpin, fTilt));
}
