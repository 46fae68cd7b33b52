#pragma once
// The cine bloc: one piece of a cinematic's timeline. A bloc lies on the timeline from its start
// time for a duration that its kind defines; the cinematic player begins it when the play time
// enters that window, updates it every frame inside and ends it when the time leaves. Every bloc
// kind (here and in the units above: camera, object, sound and game blocs) derives from
// zICineBloc and keeps its contract: an override of Begin sets the active flag, one of End clears
// it, since the player reads the flag to decide what to call next.

#include "common/core/zArray.h"
#include "common/core/zFrameUpdater.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "engine/game/zUniqueNameAccess.h"

class zCCinematic;
class zCGameScene;
class zCValidationReport;
class zIDebugDrawer;
struct zSGoDrawParams;

// What a concrete bloc kind reports when its record in a file is damaged or cut short (only the
// concrete kind reports, so that a failure gives one line).
inline constexpr zSz kDamagedBloc = "a cinematic bloc's data is damaged or cut short";

// One point of the curve that the timeline editor draws inside a bloc.
struct zSCineCurvePoint {
  zFloat m_fTime;
  zFloat m_fValue;
};

class zICineBloc : public zISerializable, public zIUniqueNameAccess {
  Z_REFLECT_OBJECT(zICineBloc, zISerializable, 0x1391cfc, abstract)
  Z_REFLECT_MEMBERS

 public:
  // Label "Cinematic bloc", its icon, version 1.3; the name, the start time, the duration (at
  // least 0.01 s) and the enabled flag, in that order.
  static void StaticConstructor(zCMetaClass* meta);

  zICineBloc() = default;
  // Every field, the runtime flags and the owner included: a copy stands where its source stood.
  zICineBloc(const zICineBloc&) = default;
  zICineBloc& operator=(const zICineBloc&) = delete;
  ~zICineBloc() override = default;

  // "m_fStartTime"; "m_bEnabled" from 1.1; "m_sBlocName" from 1.2, never in a cooked stream;
  // "m_uLine" from 1.3.
  bool Serialize(zISerializer& serializer) override;
  // Files written before the interface was split from its first concrete class name it
  // "zCCineBloc" at 1.0.
  bool AcceptStoredClass(zSStoredClassInfo* info) override;

  // The icon of the bloc's class.
  virtual const zCString& GetIcon() const;
  // Adds the points of the curve the editor draws inside the bloc; none by default.
  virtual void GetCurvePoints(zCTArray<zSCineCurvePoint>& points) const {}
  // The editor draws the selected bloc in its scene through its drawer, in the selection's draw
  // parameters; nothing by default.
  virtual void DrawDebug(zIDebugDrawer& drawer, const zSGoDrawParams& selection) {}
  // True in every kind whose duration is a field the user edits.
  virtual bool HasDuration() const { return false; }
  virtual void SetDuration(zFloat duration) {}
  virtual zFloat GetDuration() const = 0;
  // Editor queries and operations that only the animation blocs of the components override.
  virtual bool CanSplit() const { return false; }
  // Adds the bloc's own messages; the cinematic checks the window before it asks.
  virtual void Validate(zInt32 context, zCValidationReport* report) {}
  virtual bool CanRecord() const { return false; }
  // The editor cut the bloc in two at the other bloc's start; the other is the second half.
  virtual bool ApplySplit(zICineBloc* other) { return false; }
  virtual void ClearRecording() {}
  virtual void RecordKey(zFloat time) {}

  // The cinematic prepares its blocs once before playing (resources are asked for then) and
  // releases them once after.
  virtual void Prepare() { m_bPrepared = true; }
  // Kinds that hold game-object pointers or delegates resolve them again.
  virtual void RefreshReferences() {}
  virtual void Release() { m_bPrepared = false; }
  // The pair is {dt inside the window, local time}.
  virtual void Begin(const zSTimePair& time) { m_bActive = true; }
  virtual void End(const zSTimePair& time) { m_bActive = false; }
  virtual void Update(const zSTimePair& time) {}

  // Names resolve in the owner cinematic's scene and level: "level" is the context level,
  // "scene" the scene, "sib" nothing, any other word the scene's level of that short id. A bloc
  // without an owner, or whose owner has no context, answers the empty array and null.
  const zCGoArray& GetScopeObjects(const zCString& scope) override;
  zCGameObject* FindObject(const zCString& name, const zCString& scope) override;
  void EnumerateScopes(zIScopeVisitor& visitor) override;

  // The scene the owner cinematic plays in; null without an owner or a scene.
  zCGameScene* GetContextScene() const;
  // The start plus the duration, in single precision.
  zFloat GetEndTime() const { return m_fStartTime + GetDuration(); }
  // The name, or the debug name when the name is empty: the text replaces what the text held.
  void WriteLabel(zCString& text) const;
  // Appends "<class> '<name>'".
  void WriteTypedLabel(zCString& text) const;

  zUInt32 m_uLine = 0;
  zFloat m_fStartTime = 0.0f;
  zCString m_sBlocName;
  bool m_bEnabled = true;
  bool m_bPrepared = false;
  bool m_bActive = false;
  zCCinematic* m_pOwnerCinematic = nullptr;
};
