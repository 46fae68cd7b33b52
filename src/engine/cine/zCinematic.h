#pragma once
// The cinematic: the saved, edited timeline of cine blocs, with its duration and the player that
// plays it. It is not a game object but a member of the objects that play cinematics (the
// cinematic component, the cinematic object, every animatic), which give it the scene and level
// in which it plays. The cinematic owns its blocs: it destroys them, and a copy clones them.

#include "common/core/zArray.h"
#include "common/core/zTypes.h"
#include "common/math/zMatrix4.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "engine/cine/zCinematicPlayer.h"

class zCGameLevel;
class zCGameScene;
class zCValidationReport;
class zICineBloc;

class zCCinematic : public zISerializable {
  Z_REFLECT_OBJECT(zCCinematic, zISerializable, 0x1391c54, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Cinematic", its icon, version 1.2.
  static void StaticConstructor(zCMetaClass* meta);

  zCCinematic();
  // Blocs cloned as CopyFrom clones them; duration, time code, context, transform and sibling view
  // copied. The copy's player plays the copy, stopped, and the copy is not prepared.
  zCCinematic(const zCCinematic& other);
  // CopyFrom: what an embedded cinematic member assigned through reflection gets.
  zCCinematic& operator=(const zCCinematic& other);
  ~zCCinematic() override;

  // The blocs as owned links (any bloc class), then "m_fDuration" from 1.1 and
  // "m_bDisplayTimeCode" from 1.2. Loaded blocs are owned by this cinematic.
  bool Serialize(zISerializer& serializer) override;

  // Replaces the blocs by clones of the source's (through the binary form, so that what a bloc
  // owns is copied too) owned by this cinematic, and takes its duration and time-code flag. The
  // player, the context and the prepared flag stay.
  void CopyFrom(const zCCinematic& source);
  // Prepare on every bloc, once until ReleaseBlocs.
  void PrepareBlocs();
  void RefreshBlocReferences();
  // Release on every bloc, only after PrepareBlocs.
  void ReleaseBlocs();
  // For every bloc, enabled or not: an error when it ends before 0, then its own checks.
  virtual void Validate(zInt32 context, zCValidationReport* report);

  void SetContext(zCGameScene* scene, zCGameLevel* level) {
    m_pContextScene = scene;
    m_pContextLevel = level;
  }
  // No scene or level, the identity transform, no sibling view.
  void ResetContext();

  // The largest row of the blocs; 0 without blocs.
  zUInt32 GetMaxLine() const;
  // By ascending row; blocs of one row may change their order (an unstable sort).
  void SortBlocsByLine();
  void MoveBlocDown(zICineBloc* bloc);
  // Nothing at row 0.
  void MoveBlocUp(zICineBloc* bloc);
  // Ends an active bloc with the zero pair, releases it and takes it out: the caller owns it.
  void RemoveBloc(zICineBloc* bloc);
  bool HasBlocOfClass(zUInt32 classId) const;

  zCTArray<zICineBloc*> m_vpBlocs;
  // 0 (or below, from a damaged file): open-ended, the player never stops or loops by itself.
  zFloat m_fDuration = 0.0f;
  bool m_bDisplayTimeCode = false;
  zCCinematicPlayer m_oPlayer;
  zCGameScene* m_pContextScene = nullptr;
  zCGameLevel* m_pContextLevel = nullptr;
  // Set by animatics and copied with the cinematic.
  zCMatrix4 m_mReferenceTransform;
  // The cinematics of an animatics set, which hands each of its cinematics a view of them all.
  zCCinematic* const* m_ppSiblings = nullptr;
  zUInt32 m_uSiblingCount = 0;
  bool m_bBlocsPrepared = false;

 private:
  void DestroyBlocs();
};
