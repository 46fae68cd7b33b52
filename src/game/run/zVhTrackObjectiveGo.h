#pragma once
// An objective key: when the run reaches it, it becomes the run track's current objective and holds
// the run (the track loops the stretch after it) until the player has done what its kind asks:
// collected hex nuts, fitted cannons and thrust, destroyed what a zone spawned, listened to a
// dialogue, or gone through a tutorial (camera, building, the hex menu, the ship). It runs a small
// state machine of its own operations, shows its stage messages, plays the objective sounds and
// keeps the progress lines and tool tips the HUD's objective panel reads.

#include "common/core/zFrameUpdater.h"
#include "common/core/zString.h"
#include "common/files/zLocalSentence.h"
#include "engine/game/zGoPtr.h"
#include "engine/game/zMemberCallback.h"
#include "game/run/zVhTrackKeyGo.h"

class zCCinematicGo;
class zCVhRunManager;
class zCVhBlinkPicture;
class zCVhShip;
class zCVhTrackMessageScreenGo;
class zCVhTrackZoneGo;

class zCVhTrackObjectiveGo : public zCVhTrackKeyGo {
  Z_REFLECT_OBJECT(zCVhTrackObjectiveGo, zCVhTrackKeyGo, 0x2935a05, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The kinds (m_iObjectiveId); -1 none. Dialog and Ship Tuto are silent.
  enum : zInt32 {
    kNone = -1,
    kHexNut = 0,
    kThrust = 1,
    kDestroy = 2,
    kDialog = 3,
    kCameraTuto = 4,
    kBuildTuto = 5,
    kHexMenuTuto = 6,
    kShipTuto = 7,
  };
  static constexpr zInt32 kNoStage = 3;
  static constexpr zFloat kDoneDuration = 2.0f;

  using zFnState = void (zCVhTrackObjectiveGo::*)(zInt32 event, const zSTimePair* time);

  // "Track Objective", version 1.12, the game's category, the members under their headings.
  static void StaticConstructor(zCMetaClass* meta);

  // Every pointer resolves through this object.
  zCVhTrackObjectiveGo();
  zCVhTrackObjectiveGo(const zCVhTrackObjectiveGo&) = delete;
  zCVhTrackObjectiveGo& operator=(const zCVhTrackObjectiveGo&) = delete;

  // The key, then every layout from 1.0 on; what older files held and nothing reads is dropped.
  bool Serialize(zISerializer& serializer) override;
  // The key's registration, then the title's and tool tips' tables.
  void Register() override;
  // Every named pointer not bound yet binds.
  void PostRegister() override;
  // The texts let go, the pointers unbound; then the base.
  void Unregister() override;
  // Across the track at the key, along x 5 to the loop's end and back across.
  void DrawOnTrack(const zCVhRunTrack& track, zIDebugDrawer& drawer) override;

  // The run track reached the key: stage 0, begun, and the kind's first state. A kind the game does
  // not know goes to the done state, told once.
  void BeginObjective(zCVhRunManager& run);
  // Leaves the state, drops the hex calls still pending for it, stage 3, no run manager.
  void EndObjective();
  // The state's update with the time pair; whether the objective has finished.
  bool UpdateState(const zSTimePair& time);
  // The stage and its messages, with the kind's stage sound.
  void SetStage(zInt32 iStage);
  // Leaves the current state and enters the new one; the current state again changes nothing.
  void ChangeState(zFnState state, const zSTimePair* time = nullptr);
  zFnState GetState() const { return m_pfnState; }

  // The HUD objective panel's queries, by line 0, 1 or 2.
  bool IsLineActive(zInt32 iLine) const;
  bool IsLineDone(zInt32 iLine) const;
  // The current stage's tool tip, or the menu's done text at stage 3.
  const zCString& GetToolTip();

  // The states, in their fixed order, then the events they arm.
  virtual void StateDone(zInt32 event, const zSTimePair* time);
  virtual void StateHexNut(zInt32 event, const zSTimePair* time);
  virtual void StateFinalCheck(zInt32 event, const zSTimePair* time);
  virtual void StateDestroy(zInt32 event, const zSTimePair* time);
  virtual void StateDialog(zInt32 event, const zSTimePair* time);
  virtual void StateShipTutoFirst(zInt32 event, const zSTimePair* time);
  virtual void StateShipTutoSecond(zInt32 event, const zSTimePair* time);
  virtual void StateCameraSlide(zInt32 event, const zSTimePair* time);
  virtual void StateCameraCenter(zInt32 event, const zSTimePair* time);
  virtual void StateBuildOpenCategory(zInt32 event, const zSTimePair* time);
  virtual void StateBuildSelectHex(zInt32 event, const zSTimePair* time);
  virtual void StateBuildPlaceHex(zInt32 event, const zSTimePair* time);
  virtual void OnBuildAbandoned(const void* pArgument);
  virtual void OnHexBuilt(const void* pHex);
  virtual void StateRepair(zInt32 event, const zSTimePair* time);
  virtual void StateRecycle(zInt32 event, const zSTimePair* time);
  virtual void OnHexRepaired(const void* pHex);
  virtual void OnHexRecycled(const void* pHex);

  // The number of directions (0 to 6) in which an active cannon of the ship faces.
  static zUInt32 CountCannonDirections(const zCVhShip& ship);

  // Saved.
  zCLocalSentence m_lsObjTitle;
  zCLocalSentence m_alsObjToolTip[3];
  zFloat m_fObjectiveLoopLength = 50.0f;
  zInt32 m_iObjectiveId = kNone;
  zFloat m_fHexNutObj = 100.0f;
  zFloat m_fThrustObj = 3.0f;
  zUInt32 m_uCanonObj = 3;
  zCTGoPtr<zCVhTrackZoneGo> m_pDestroyObj;
  zCTGoPtr<zCVhTrackMessageScreenGo> m_pDialogObj;
  zCTGoPtr<zCCinematicGo> m_pCinematicLoop;
  bool m_bDialogCineMode = false;
  zFloat m_fCameraScrollDist = 5.0f;
  zInt32 m_iBuildTutoHexIndex = -1;
  zCTGoPtr<zCVhTrackMessageScreenGo> m_apObjState1Message[4];
  zCTGoPtr<zCVhTrackMessageScreenGo> m_apObjState2Message[4];
  zCTGoPtr<zCVhTrackMessageScreenGo> m_apObjState3Message[4];

  // Run-time state. The hexes and the build ability post to the four receivers (an unarmed one
  // takes the call and does nothing); each takes the hex (an object pointer) or nothing.
  zCMemberCallback m_oBuildAbandonedCall;
  zCMemberCallback m_oHexBuiltCall;
  zCMemberCallback m_oHexRepairedCall;
  zCMemberCallback m_oHexRecycledCall;
  zCVhRunManager* m_pRunManager = nullptr;
  bool m_bBegun = false;
  bool m_bFinished = false;
  zFloat m_fDoneTimer = 0.0f;
  zInt32 m_iStage = kNoStage;
  zCString m_asLines[3];
  zFloat m_fCurrentThrust = 0.0f;
  zUInt32 m_uCannonDirections = 0;
  bool m_bDestroyWaiting = false;
  // The camera tutorial's blinking arrows: up, down, left, right; each goes once its slide is done.
  zCVhBlinkPicture* m_apArrows[4] = {};

 private:
  // The four arrows of the camera tutorial in the HUD's back layer, blinking; and their end.
  void CreateCameraArrows();
  void DestroyCameraArrows();
  // The stage's message pointers: stage 0, 1 or 2.
  zCTGoPtr<zCVhTrackMessageScreenGo>* StageMessages(zInt32 iStage);
  // Every pointer, for binding and unbinding.
  template <class F>
  void ForEachPointer(F&& visit);
  // The library's sound of that entry, without a position; none without a run or a library.
  void PlayObjectiveSound(zInt32 iSound);
  // Stage 3 with the done sound (not for the silent kinds) when the stage was not 3 already.
  void FinishStage();
  // The menu text of the key, or the empty string.
  const zCString& MenuText(const zCStringView& key) const;
  zCVhShip* PlayerShip() const;

  zFnState m_pfnState = nullptr;
};
