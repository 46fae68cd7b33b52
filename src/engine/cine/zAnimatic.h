#pragma once
// Animatics: an animation clip with what happens along it (an event track, and a cinematic whose
// blocs run in step with the clip), organised for playback: a set holds groups, a group holds
// weighted alternatives, and the animatics player draws one alternative of a group each time the
// group plays. Groups own their alternatives and sets their internal groups; copies clone them.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/files/zResource.h"
#include "common/math/zMatrix4.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "engine/cine/zCinematic.h"
#include "engine/scene3d/zAnimation.h"
#include "engine/scene3d/zEventTrack.h"

class zCAnimaticsGroup;
class zCAnimaticsGroupProbabilities;
class zCGameLevel;
class zCGameScene;

class zCAnimatic : public zISerializable {
  Z_REFLECT_OBJECT(zCAnimatic, zISerializable, 0x681af8a, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Animatic", its icon, version 1.2, the cinematic member.
  static void StaticConstructor(zCMetaClass* meta);

  // The clip's path, the event track, then the cinematic from 1.1.
  bool Serialize(zISerializer& serializer) override;
  // Older files stored this class as "zCAnimRefWithEvents".
  bool AcceptStoredClass(zSStoredClassInfo* info) override;
  // The clip's stream name.
  void GetDebugName(zCString& out) const override;
  // Appends the clip's stream name.
  virtual void WriteLabel(zCString& out) const;

  // Prepares the event keys and the cinematic's blocs and asks the animation manager for the clip;
  // false when the animatic names no clip.
  bool Prepare(zUInt32 loadFlags);
  // Lets the clip go and releases the event keys and the cinematic's blocs.
  void Release();
  // The source's clip path (the handle is let go, to be bound again) and clones of its cinematic's
  // blocs; the event track stays as it is.
  void CopyFrom(const zCAnimatic& source);
  // The clip's length in seconds; 0 without a bound clip.
  zFloat GetAnimationLength() const;
  zCAnimation* GetAnimation() const { return m_rAnimation.Peek(); }

  zCTResourceRef<zCAnimation> m_rAnimation;
  zCEventTrack m_oEvents;
  zCCinematic m_oCinematic;
};

class zCAlternateAnimatic : public zCAnimatic {
  Z_REFLECT_OBJECT(zCAlternateAnimatic, zCAnimatic, 0x681af8b, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Animatic", its icon, version 1.0, the "Probability" property (minimum 0).
  static void StaticConstructor(zCMetaClass* meta);

  // The animatic, then "m_fInitProbability"; a load copies it into the second weight.
  bool Serialize(zISerializer& serializer) override;
  // "<group name>:<clip>", or the clip alone without a group.
  void WriteLabel(zCString& out) const override;

  // The group's weight at this alternative's place; without a group, or outside its list, the
  // initial probability.
  zFloat Ui_GetDefaultProbability() const;
  void Ui_SetDefaultProbability(zFloat probability);

  zFloat m_fInitProbability = 1.0f;
  zFloat m_fSecondWeight = 1.0f;
  zCAnimaticsGroup* m_pGroup = nullptr;

 private:
  zFloat* GroupWeight() const;
};

// The draw that stands for the C library's rand(): 0 to 32767.
using zFnAnimaticsDraw = zInt (*)();

class zCAnimaticsGroup : public zISerializable {
  Z_REFLECT_OBJECT(zCAnimaticsGroup, zISerializable, 0x681af8c, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Animatic group", its icon, version 1.1, the blend time and the alternatives.
  static void StaticConstructor(zCMetaClass* meta);

  zCAnimaticsGroup() = default;
  // Clones of the alternatives, owned by the copy; the weights copied; not prepared, nothing
  // attached, in no set.
  zCAnimaticsGroup(const zCAnimaticsGroup& other);
  zCAnimaticsGroup& operator=(const zCAnimaticsGroup& other);
  ~zCAnimaticsGroup() override;

  // Not the member list alone: a load reads into a fresh group, replaces this one's contents only
  // when it works, and mends the three lists after; one that fails leaves the group as it was.
  bool Serialize(zISerializer& serializer) override;

  zCAlternateAnimatic* AddAlternate();
  // A copy of the alternative at the index, inserted after it with its weights; null outside.
  zCAlternateAnimatic* DuplicateAlternate(zUInt index);
  // Nothing for the last alternative, or outside the list.
  void RemoveAlternate(zUInt index);
  // Copies of the animatics, each with weight 1.
  void SetAlternates(const zCTArray<zCAnimatic*>& animatics, zUInt32 loadFlags);
  void Clear();
  void Prepare(zUInt32 loadFlags);
  void Release();
  void SetContext(zCGameScene* scene, zCGameLevel* level);
  void ResetCurrentWeights() { m_vfCurrentWeights = m_vfWeights; }
  void SetCurrentWeights(const zCTArray<zFloat>& weights) { m_vfCurrentWeights = weights; }

  // The weighted draw over the current weights; -1 for a group without alternatives.
  zInt32 PickAlternateIndex() const;
  zCAlternateAnimatic* PickAlternate() const;
  // -1 when the alternative is not this group's.
  zInt32 IndexOf(const zCAlternateAnimatic* alternate) const;

  // Gives every alternative this group and one weight, taking the alternative's initial
  // probability where the weight is missing; the current weights follow the weights.
  void MendLists();
  // The meta field's write: the copies become this group's.
  static void AdoptAlternates(void* group);

  zCString m_sName;
  zFloat m_fBlendInDuration = 0.5f;
  zCTArray<zCAlternateAnimatic*> m_vpAlternates;
  zCTArray<zFloat> m_vfWeights;
  zCTArray<zFloat> m_vfCurrentWeights;
  zCTArray<zCAnimaticsGroupProbabilities*> m_vpProbabilities;
  bool m_bPrepared = false;
  // The id the group has in the set that lists it as an external group; -1 in none.
  zInt32 m_iSetId = -1;
  zFnAnimaticsDraw m_pfnDraw = nullptr;

 private:
  void DestroyAlternates();
  void DetachProbabilities();
};

class zCAnimaticsGroupProbabilities : public zISerializable {
  Z_REFLECT_OBJECT(zCAnimaticsGroupProbabilities, zISerializable, 0x7883d1a, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Version 1.0, the "Probabilities" field (minimum 0).
  static void StaticConstructor(zCMetaClass* meta);

  zCAnimaticsGroupProbabilities() = default;
  // The values only: a copy is attached to nothing.
  zCAnimaticsGroupProbabilities(const zCAnimaticsGroupProbabilities& other);
  zCAnimaticsGroupProbabilities& operator=(const zCAnimaticsGroupProbabilities& other);
  ~zCAnimaticsGroupProbabilities() override { Detach(); }

  // "m_vfValues", then a vector of texts written empty and dropped on reading.
  bool Serialize(zISerializer& serializer) override;

  void Attach(zCAnimaticsGroup* group);
  void AttachAndCopy(zCAnimaticsGroup* group);
  void Detach();
  // The group's current weights become these values.
  void Apply();
  // The value over the sum of all; 1 / count when the sum is below 1e-7; 0 without values or
  // outside them.
  zFloat GetNormalized(zUInt index) const;

  zCAnimaticsGroup* m_pGroup = nullptr;
  zCTArray<zFloat> m_vfValues;
};

class zCAnimaticsSet : public zISerializable {
  Z_REFLECT_OBJECT(zCAnimaticsSet, zISerializable, 0x681af8d, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Animatic set", its icon, version 1.0, the internal groups.
  static void StaticConstructor(zCMetaClass* meta);

  zCAnimaticsSet() = default;
  // Clones of the internal groups and the context. External groups belong to their owners, who
  // add them to the set they use: a copy lists none, and is not prepared.
  zCAnimaticsSet(const zCAnimaticsSet& other);
  zCAnimaticsSet& operator=(const zCAnimaticsSet& other);
  ~zCAnimaticsSet() override;

  // Not the member list alone: a load reads the groups aside and empties the set only when it
  // works; one that fails leaves the set as it was.
  bool Serialize(zISerializer& serializer) override;

  void SetGroupCount(zUInt count);
  // The group's id (-2, -3, ...); its cinematics join the list.
  zInt32 AddExternalGroup(zCAnimaticsGroup* group);
  void RemoveExternalGroup(zCAnimaticsGroup* group);
  void RebuildCinematics();
  void RefreshContexts();
  void SetContext(zCGameScene* scene, zCGameLevel* level);
  void ClearContext() { SetContext(nullptr, nullptr); }
  void SetTransform(const zCMatrix4& transform);
  void Prepare(zUInt32 loadFlags);
  void Release();

  // Group indices: 0 and above the internal groups, -2 and below external ids, -1 none.
  zCAnimaticsGroup* GetGroup(zInt32 index) const;
  zInt32 GetGroupIndex(const zCAnimaticsGroup* group) const;
  // The group holding the alternative (internal groups first), with its index or id.
  zCAnimaticsGroup* FindGroupOf(const zCAlternateAnimatic* alternate, zInt32* index) const;
  zCAlternateAnimatic* FindAlternateOfCinematic(const zCCinematic* cinematic) const;
  zCAlternateAnimatic* FindAlternateByPath(const zCResourceRef& path) const;

  zCTArray<zCAnimaticsGroup*> m_vpInternalGroups;
  zCTArray<zCAnimaticsGroup*> m_vpExternalGroups;
  zCTArray<zInt32> m_viExternalIds;
  zInt32 m_iNextExternalId = -2;
  bool m_bPrepared = false;
  zCTArray<zCCinematic*> m_vpCinematics;
  zCGameScene* m_pScene = nullptr;
  zCGameLevel* m_pLevel = nullptr;

 private:
  void DestroyInternalGroups();
};
