#pragma once
// The animatics player: plays the groups of its own animatics set on one animation blend node. It
// draws an alternative of a group by weight, cross-fades the node to its clip, keeps the
// alternative's cinematic on the clip's time, chains to another alternative shortly before the
// clip ends, and can carry the root bone's horizontal offset and heading into the next clip. Its
// holder advances the node each frame and then calls SyncEvents.

#include "common/math/zQuaternion.h"
#include "common/math/zVec.h"
#include "engine/cine/zAnimatic.h"
#include "engine/scene3d/zAnimNode.h"

#include <cfloat>

// What a playing operation asks; the player keeps the last one as its play parameters.
struct zSAnimaticsRequest {
  bool m_bLoop = true;
  // 1: carry the root bone's x/z offset and heading over into the next clip.
  zInt32 m_iRootMode = 0;
  zFloat m_fStartTime = 0.0f;
  zFloat m_fSpeed = 1.0f;
  zFloat m_fEventTime = -FLT_MAX;
};

// (context, offset taken off the root, rotation taken off the root).
using zFnRootCorrection = void (*)(void* context, const zCVec3& offset, const zCQuaternion& rotation);

class zCAnimaticsPlayer : public zISerializable {
  Z_REFLECT_OBJECT(zCAnimaticsPlayer, zISerializable, 0x72509ca, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The blend time that stands for the group's own.
  static constexpr zFloat kDefaultBlend = FLT_MAX;

  // Version 1.0, the set member.
  static void StaticConstructor(zCMetaClass* meta);

  zCAnimaticsPlayer();
  // The set (as sets copy) and the play parameters; the copy's node is idle and plays nothing.
  zCAnimaticsPlayer(const zCAnimaticsPlayer& other);
  zCAnimaticsPlayer& operator=(const zCAnimaticsPlayer&) = delete;
  // Every external group leaves the set first.
  ~zCAnimaticsPlayer() override;

  // "m_oAnimaticSet" as a nested object; a load stops the player first.
  bool Serialize(zISerializer& serializer) override;

  bool PlayGroupIndex(zInt32 index, zFloat blend, const zSAnimaticsRequest& request);
  // The group as an external group of the set, by its id.
  bool PlayGroup(zCAnimaticsGroup* group, const zSAnimaticsRequest& request);
  bool PlayExternalGroup(zInt32 id, const zSAnimaticsRequest& request);
  bool PlayAlternate(zCAlternateAnimatic* alternate, const zSAnimaticsRequest& request);
  // False, changing nothing, when no alternative plays a clip at that path.
  bool PlayAnimation(const zCResourceRef& path, const zSAnimaticsRequest& request);
  bool PlayAlternateNow(zCAlternateAnimatic* alternate, const zSAnimaticsRequest& request);
  // Keeps the request and the current group index.
  bool PlayRandomOfGroup(zCAnimaticsGroup* group, zFloat blend);
  bool SeekAlternate(zCAlternateAnimatic* alternate, const zSAnimaticsRequest& request);
  void Stop();

  zInt32 AddExternalGroup(zCAnimaticsGroup* group);
  void RemoveExternalGroup(zCAnimaticsGroup* group);
  zCAnimaticsGroup* GetCurrentGroup() const { return m_oAnimaticSet.GetGroup(m_iCurrentGroup); }
  void SetContext(zCGameScene* scene, zCGameLevel* level) { m_oAnimaticSet.SetContext(scene, level); }
  void SetCurrentTransform(const zCMatrix4& transform);

  // Takes the request; a request that turns the root carry-over on takes the root's offset and
  // heading from the pose shown now.
  void SetRequest(const zSAnimaticsRequest& request);
  // Starts the alternative over the blend (the group's own for kDefaultBlend), carrying a pending
  // root offset and heading over once.
  void StartAlternate(zCAlternateAnimatic* alternate, zFloat blend);
  // Nothing when the alternative is current already.
  void SwitchTo(zCAlternateAnimatic* alternate, zFloat blend);
  // Fades from the frozen pose shown now, even to the current alternative; answers that pose.
  zSBonePosePair& SwitchBlended(zCAlternateAnimatic* alternate, zFloat blend);
  void SwitchKeepingCinematic(zCAlternateAnimatic* alternate);
  void SwitchNow(zCAlternateAnimatic* alternate);
  // The node reached the event time: chain to a new alternative of the group when looping.
  void OnClipNearEnd();
  // Brings the current alternative's cinematic to the node's time of its clip.
  void SyncEvents();

  // 0 without a current alternative or clip.
  zFloat GetCurrentLength() const;
  // The node's time of the current clip; -1 when it plays another.
  zFloat GetCurrentTime() const;
  bool HasCurrentEnded() const { return GetCurrentTime() >= GetCurrentLength(); }

  zCAnimaticsSet m_oAnimaticSet;
  zCAlternateAnimatic* m_pPrevious = nullptr;
  zCAlternateAnimatic* m_pCurrent = nullptr;
  zCAnimBlendNode m_oNode;
  zInt32 m_iCurrentGroup = -1;
  zSAnimaticsRequest m_oParams;
  zCVec3 m_v3PendingRootOffset;
  zCQuaternion m_qPendingRootRotation = zCQuaternion::Identity;
  void* m_pRootContext = nullptr;
  zFnRootCorrection m_pfnRootCorrection = nullptr;

 private:
  void StopChannel();
  // Makes the alternative current (the previous one kept), its cinematic's player stopped first.
  void MakeCurrent(zCAlternateAnimatic* alternate);
  zSAnimPlayParams ClipRecord(zCAlternateAnimatic* alternate) const;
  // Stops the alternative's cinematic when it plays and starts it at the time.
  void RestartCinematic(zCAlternateAnimatic* alternate, zFloat time);
};
