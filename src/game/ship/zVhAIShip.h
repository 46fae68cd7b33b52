#pragma once
// A ship the AI flies: pirates, escorts, boarding ships. For now it carries what the run manager
// keeps of it: its links in the run's AI-ship list, its per-step update, its visuals and whether it
// is a boarding ship; the settings, states and steering join it with the AI code.

#include "common/core/zFrameUpdater.h"
#include "common/core/zNodeList.h"
#include "game/ship/zVhShip.h"

class zCVhAIShip : public zCVhShip {
 public:
  zCVhAIShip() : zCVhShip(nullptr) {}
  virtual ~zCVhAIShip() = default;

  // One world step: the state handler, the positioning nodes, the off-screen indicator.
  void Update(const zSTimePair& time) override;
  virtual void CreateVisuals() {}
  // Takes the ship's nodes out of the run's scene.
  virtual void DetachSceneNodes() {}

  bool IsListed() const { return m_pOwner != nullptr; }

  // From its settings: the run lists it among the boarding ships while it is alive.
  bool m_bBoardingShip = false;

 private:
  friend class zCTIntrusiveList<zCVhAIShip>;

  zCVhAIShip* m_pNext = nullptr;
  zCVhAIShip* m_pPrev = nullptr;
  zCTIntrusiveList<zCVhAIShip>* m_pOwner = nullptr;
};
