#pragma once
// Game variables: small typed values with an initial value, saved with the level, and a current
// value that changes while the game runs. A variable attached to an atom returns to its initial
// value each time that atom starts, so that a level can be run again from the same state. Three
// kinds exist: float, unsigned and a delay measured against the scene time. Only the initial value
// is saved; loading leaves the current value as it was until the next reset.

#include "common/core/zTypes.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "engine/game/zGameAtom.h"
#include "engine/game/zSList.h"

#include <limits>

class zIGameVar : public zISerializable, public zCSListMember {
  Z_REFLECT_OBJECT(zIGameVar, zISerializable, 0x2b678fe, concrete)

 public:
  // Attached to nothing.
  zIGameVar() = default;
  // Attached first in the owner's variables, so that the owner resets it before the older ones.
  explicit zIGameVar(zIGameAtom* owner);
  // Nothing copies a variable, and a copy would claim its original's place in the owner's list.
  zIGameVar(const zIGameVar&) = delete;
  zIGameVar& operator=(const zIGameVar&) = delete;
  // Takes the variable out of its owner's list.
  ~zIGameVar() override;

  // A variable never renames a stored class.
  bool AcceptStoredClass(zSStoredClassInfo* info) override { return false; }
  // Back to the initial state; nothing here.
  virtual void Reset() {}

  zIGameAtom* m_pOwnerAtom = nullptr;
};

// The value part of the three kinds; it answers with the identity of zIGameVar.
template <class T>
class zCTGameVar : public zIGameVar {
 public:
  explicit zCTGameVar(T initial) : m_tInit(initial), m_tValue(initial) {}
  zCTGameVar(zIGameAtom* owner, T initial) : zIGameVar(owner), m_tInit(initial), m_tValue(initial) {}

  void Reset() override { m_tValue = m_tInit; }

  T GetInitialValue() const { return m_tInit; }
  void SetInitialValue(T value) { m_tInit = value; }
  T GetValue() const { return m_tValue; }
  void SetValue(T value) { m_tValue = value; }

  T m_tInit;
  T m_tValue;
};
extern template class zCTGameVar<zFloat>;
extern template class zCTGameVar<zUInt32>;

class zCFloatGameVar : public zCTGameVar<zFloat> {
  Z_REFLECT_OBJECT(zCFloatGameVar, zIGameVar, 0x2b67ce7, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "m_tInit", a float, one level deeper.
  bool Serialize(zISerializer& serializer) override;
  // Label "Float game variable".
  static void StaticConstructor(zCMetaClass* meta);

  explicit zCFloatGameVar(zFloat initial = 0.f) : zCTGameVar(initial) {}
  explicit zCFloatGameVar(zIGameAtom* owner, zFloat initial = 0.f) : zCTGameVar(owner, initial) {}
};

class zCUIntGameVar : public zCTGameVar<zUInt32> {
  Z_REFLECT_OBJECT(zCUIntGameVar, zIGameVar, 0x2b67ce9, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "m_tInit", an unsigned 32-bit value, one level deeper.
  bool Serialize(zISerializer& serializer) override;
  // Files written while the class hung directly under zISerializable store that root where
  // zIGameVar now sits; it stands for zIGameVar, and the root is taken without an entry.
  bool AcceptStoredClass(zSStoredClassInfo* info) override;
  // Label "UInt game variable".
  static void StaticConstructor(zCMetaClass* meta);

  explicit zCUIntGameVar(zUInt32 initial = 0) : zCTGameVar(initial) {}
  explicit zCUIntGameVar(zIGameAtom* owner, zUInt32 initial = 0) : zCTGameVar(owner, initial) {}
};

// A duration measured against the scene time: the current value is its length in seconds, the
// initial value the length it returns to. Every time argument is the scene time in seconds.
class zCDelayGameVar : public zCTGameVar<zFloat> {
  Z_REFLECT_OBJECT(zCDelayGameVar, zIGameVar, 0x2b67912, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "m_tInit", a float, one level deeper.
  bool Serialize(zISerializer& serializer) override;
  // The end time of a delay that was never started or was cleared: it counts as elapsed.
  static constexpr zFloat kNotStarted = std::numeric_limits<zFloat>::lowest();

  // Label "Delay" and the property "GetInitialValue/SetInitialValue", at least 0.
  static void StaticConstructor(zCMetaClass* meta);

  explicit zCDelayGameVar(zFloat length = 1.f) : zCTGameVar(length) {}
  explicit zCDelayGameVar(zIGameAtom* owner, zFloat length = 1.f) : zCTGameVar(owner, length) {}

  // The length back to the initial one, and not started.
  void Reset() override;

  // Runs from the time for the current length.
  void Start(zFloat time) { m_fEndTime = time + m_tValue; }
  void Clear() { m_fEndTime = kNotStarted; }
  bool IsElapsed(zFloat time) const { return time >= m_fEndTime; }
  bool IsRunning(zFloat time) const { return m_fEndTime > time; }
  // Never negative.
  zFloat GetRemaining(zFloat time) const;
  // Lengthens a running delay and moves its end by the amount; nothing when it is not running.
  void Extend(zFloat time, zFloat amount);
  // At or after the end: starts the next period from this time (not from the previous end) and
  // answers true. Before it: false, and nothing changes.
  bool Tick(zFloat time);

  zFloat m_fEndTime = kNotStarted;
};
