#pragma once
// A ship the AI flies: pirates, escorts, boarding ships. It follows the path its spawn data built,
// steering toward the point it heads for and away from its neighbours; a boarding design throws a
// chain at the player's ship while it attacks. The run lets one ship cinematic play at a time: the
// arrival, destruction and end-of-boarding cinematics its zone gave it wait for that slot. Its
// destruction counts in the player's statistics and achievements, and the first meeting of a design
// is announced.

#include "common/core/zFrameUpdater.h"
#include "common/core/zNodeList.h"
#include "engine/audio/zAudioModule.h"
#include "game/hud/zVhManualMesh.h"
#include "game/run/zVhParticlesOnLocator.h"
#include "game/ship/zVhShip.h"

class zCVhAIShipSettings;

class zCVhAIShip : public zCVhShip {
  Z_REFLECT_OBJECT(zCVhAIShip, zCVhShip, 0x477ab93, concrete)

 public:
  using zFnAiState = void (zCVhAIShip::*)(zInt32 event, const zSTimePair* time);

  // The alert's and the path preview's time after an arrival or an alert.
  static constexpr zFloat kAlertTime = 4.0f;
  // The chain's ribbon.
  static constexpr zFloat kChainWidth = 1.0f;
  static constexpr zFloat kChainSag = 20.0f;
  static constexpr zFloat kChainTautSag = 16.666666f;
  static constexpr zFloat kChainTextureLength = 4.0f;
  static constexpr zFloat kChainStep = 0.05f;
  static constexpr zFloat kChainTensionRate = 5.0f;

  // Made by its AI design only: the registry neither constructs nor copies a ship.
  explicit zCVhAIShip(const zCVhShipSettings* pSettings) : zCVhShip(pSettings) {}
  ~zCVhAIShip() override;

  // The base, then the chain's mesh under the library scene's root.
  void Build() override;
  // The chain's mesh goes; the ship leaves every run list that holds it; then the base.
  void Release() override;
  // The base; a ship with a path shows it with particles.
  void EnterRun() override;
  // The path's particles go, the ship leaves the run's lists; then the base.
  void LeaveRun() override;
  // The base, then the hover and the path preview.
  void Update(const zSTimePair& time) override;
  // Runs the behaviour before the base moves the ship.
  void PreMove(const zSTimePair& time) override;
  // The pointer rests on the ship: after the library's delay its picture shows at the point.
  void OnTargeted(const zCVec3& cursorPoint, const zCVec2& screenPoint) override;
  void OnUntargeted() override;
  void DrawDebug(zIDebugDrawer& drawer, const zCVhDebugDrawSettings& settings) override;
  void StateWaiting(zInt32 event, const zSTimePair* time) override;
  // The arrival cinematic first, one at a time across the run.
  void Arrive() override;
  void StateFlying(zInt32 event, const zSTimePair* time) override;
  void StateDying(zInt32 event, const zSTimePair* time) override;
  // The alert receiver's handler: the bool that travels in the call.
  void SetAlert(const void* argument) override;
  void SetAlert(bool bAlert);

  // The one behaviour: fly the path, board when it attacks.
  void StateFollowPath(zInt32 event, const zSTimePair* time);
  // The navigation input that turns the force into thrust on the two axes, against the drag.
  void ApplySteering(const zCVec3& force);
  // The chain's extension and tension, and its ribbon from the ship to the player's ship.
  void UpdateChain(zFloat fDt);

  const zCVhAIShipSettings* GetAISettings() const;
  bool IsBoardingDesign() const;
  // The spawn data hides what it spawned.
  bool PathHidesShip() const;
  // Whether this ship's cinematic is still playing.
  bool IsCinematicPlaying() const;

  // Kept for the run manager's own AI-ship list.
  virtual void CreateVisuals() {}
  virtual void DetachSceneNodes() {}
  bool IsListed() const { return m_pOwner != nullptr; }

  zFnAiState m_oAiState = nullptr;
  bool m_bCinematicPending = false;
  zCCinematicGo* m_pPlayingCinematic = nullptr;
  bool m_bHoverShown = false;
  zFloat m_fHoverTime = 0.0f;
  bool m_bAlert = false;
  zFloat m_fAlertTimer = 0.0f;
  bool m_bBoardingWanted = false;
  bool m_bBoarding = false;
  zFloat m_fChainExtension = 0.0f;
  zFloat m_fChainTension = 0.0f;
  zSSound3dHandle m_oShipSound;
  zCVhParticlesOnPath m_oPathFx;
  zCVhManualMesh m_oChainMesh;
  zFloat m_fAliveTime = 0.0f;
  zCVec3 m_v3TargetForce;
  zCVec3 m_v3SeparationForce;
  zCVec3 m_v3SteeringTotal;

 private:
  friend class zCTIntrusiveList<zCVhAIShip>;

  // The run's one cinematic slot.
  bool IsSlotTaken() const;
  void TakeSlot(zCCinematicGo* pCinematic);
  void FreeSlot();
  void StopCinematic();
  // The ship joins the engaged ships (the fight music starts), then the base arrival.
  void ArriveEngaged();
  // The chain follows the attack: thrown while attacking, held once extended, let go after.
  void UpdateBoarding(bool bAttacking);
  // The chain detaches from the player's ship.
  void EndBoarding();
  void LeaveRunLists();
  void PlayChainLoop();
  void PlaySoundAt(zInt32 iSound);
  void AnnounceDiscovery();
  void CountDestruction();
  void UpdateAlert(const zSTimePair& time);

  zCVhAIShip* m_pNext = nullptr;
  zCVhAIShip* m_pPrev = nullptr;
  zCTIntrusiveList<zCVhAIShip>* m_pOwner = nullptr;
};
