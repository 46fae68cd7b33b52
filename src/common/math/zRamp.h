#pragma once
// Ramps: a value over time (normally 0..1), linear between keys sorted by time. A ramp is its key
// map: the keys live in a pooled node list and the map's storage part is what the serializer sees
// as the member "m_oData". Owners keep a key at 0 and one at 1, and GetValue of a two-key ramp rests
// on that: it blends the two values by t directly, ignoring their times and not clamping t.

#include "common/math/zColor.h"
#include "common/math/zMathMeta.h"
#include "common/reflection/zMapStorage.h"

#include <cstddef>

template <class V>
class zCTRamp : public zCTMapStorage<zFloat, V> {
  using Map = zCTMapStorage<zFloat, V>;

 public:
  using Pair = typename Map::Pair;
  using Node = typename Map::Node;

  // The key at exactly t (-0 matches 0); null when none. The first of equal times wins.
  V* FindKey(zFloat t) {
    Node* node = FindNode(t);
    return node ? &Map::Payload(node)->m_Value : nullptr;
  }
  const V* FindKey(zFloat t) const { return const_cast<zCTRamp*>(this)->FindKey(t); }
  bool HasKey(zFloat t) const { return FindKey(t) != nullptr; }

  // A fresh key at t, after every key whose time is not above t; returns its value.
  V& AddKey(zFloat t) {
    Node* position = this->Begin();
    while (!Map::AtEnd(position) && !(Map::Payload(position)->m_Key > t)) position = position->m_pNext;
    zFloat& time = InsertKeyBefore(position);
    time = t;
    return ValueOfKey(time);
  }
  // The value of the key at t, made when there is none.
  void SetKey(zFloat t, const V& value) {
    V* slot = FindKey(t);
    if (!slot) slot = &AddKey(t);
    *slot = value;
  }
  // Removes the first key at exactly t; nothing happens when there is none.
  void RemoveKey(zFloat t) {
    if (Node* node = FindNode(t)) Release(node);
  }
  // The first key in list order whose time lies in [t - tolerance, t + tolerance] (both ends as
  // floats); its time goes to *pTime when that is given.
  bool FindKeyNear(zFloat t, zFloat tolerance, zFloat* pTime) const {
    const zFloat lo = t - tolerance;
    const zFloat hi = t + tolerance;
    for (Node* node = this->Begin(); !Map::AtEnd(node); node = node->m_pNext) {
      const zFloat time = Map::Payload(node)->m_Key;
      if (lo <= time && time <= hi) {
        if (pTime) *pTime = time;
        return true;
      }
    }
    return false;
  }

  // A fresh key linked before the node (the end marker appends); the caller sets the returned time.
  zFloat& InsertKeyBefore(Node* position) {
    Node* node = this->NewNode();
    this->InsertBefore(node, position);
    return Map::Payload(node)->m_Key;
  }
  // Removes the key whose value this is.
  void RemoveKeyNode(V& value) { Release(Map::NodeOf(PairOfValue(&value))); }

  static zFloat& TimeOf(Node* node) { return Map::Payload(node)->m_Key; }
  static V& ValueOf(Node* node) { return Map::Payload(node)->m_Value; }

 protected:
  // Walks the keys for t: an exact key, the pair of keys around t, or the end key before the first
  // or after the last.
  struct zSSpan {
    const V* pExact = nullptr;
    const Pair* pPair0 = nullptr;
    const Pair* pPair1 = nullptr;
  };
  zSSpan Locate(zFloat t) const {
    zSSpan span;
    const Node* prev = nullptr;
    for (const Node* node = this->Begin(); !Map::AtEnd(node); node = node->m_pNext) {
      const Pair* pair = Map::Payload(node);
      if (pair->m_Key == t) {
        span.pExact = &pair->m_Value;
        return span;
      }
      if (pair->m_Key > t) {
        if (!prev) {
          span.pExact = &pair->m_Value;
          return span;
        }
        span.pPair0 = Map::Payload(prev);
        span.pPair1 = pair;
        return span;
      }
      prev = node;
    }
    span.pExact = &Map::Payload(this->GetLast())->m_Value;
    return span;
  }
  // Where t lies between the times t0 and t1, as a float.
  static zFloat SpanFraction(zFloat t, zFloat t0, zFloat t1) {
    const zDouble d0 = t0;
    return static_cast<zFloat>((static_cast<zDouble>(t) - d0) / (static_cast<zDouble>(t1) - d0));
  }

 private:
  // A ramp is a value: the registry takes an object registered as a ramp for a ramp. Only its
  // storage part, asked as a zIMapStorage, answers the storage's class, as the savers expect; these
  // declarations keep the ramp itself from answering through that part.
  using zIMapStorage::GetMetaClass;
  using zIMapStorage::GetClassId;

  static Pair* PairOfValue(V* value) {
    return reinterpret_cast<Pair*>(reinterpret_cast<unsigned char*>(value) - offsetof(Pair, m_Value));
  }
  static V& ValueOfKey(zFloat& time) { return reinterpret_cast<Pair*>(&time)->m_Value; }
  Node* FindNode(zFloat t) const {
    for (Node* node = this->Begin(); !Map::AtEnd(node); node = node->m_pNext)
      if (Map::Payload(node)->m_Key == t) return node;
    return nullptr;
  }
  void Release(Node* node) {
    Map::Unlink(node);
    this->ReleaseNode(node);
  }
};

class zCFloatRamp : public zCTRamp<zFloat> {
  Z_REFLECT(zCFloatRamp, zCNullClass, 0x022BBFBE, concrete)
  Z_REFLECT_MEMBERS
  static void StaticConstructor(zCMetaClass* meta);

  // 0 without keys; two keys blend by t unclamped; otherwise linear between the keys around t.
  // Written here so that a caller that looks up many ramps in a loop has the walk inline.
  zFloat GetValue(zFloat t) const {
    if (GetCount() == 2) return Blend(Payload(Begin())->m_Value, Payload(GetLast())->m_Value, t);
    if (IsEmpty()) return 0.0f;
    const zSSpan span = Locate(t);
    if (span.pExact) return *span.pExact;
    return Blend(span.pPair0->m_Value, span.pPair1->m_Value, SpanFraction(t, span.pPair0->m_Key, span.pPair1->m_Key));
  }

  // GetValue(t) in two steps, for a caller that looks up many ramps: the walk over the keys, then
  // the arithmetic, which it can do for all of its look-ups together. The walk gives the value
  // itself in v0 (true) or the times and values of the keys that BlendKeys blends; a two-key
  // ramp's keys are given the times 0 and 1, between which t stands as it is.
  bool FindKeys(zFloat t, zFloat& t0, zFloat& t1, zFloat& v0, zFloat& v1) const {
    t0 = 0.0f;
    t1 = 1.0f;
    v1 = 0.0f;
    if (GetCount() == 2) {
      v0 = Payload(Begin())->m_Value;
      v1 = Payload(GetLast())->m_Value;
      return false;
    }
    if (IsEmpty()) {
      v0 = 0.0f;
      return true;
    }
    const zSSpan span = Locate(t);
    if (span.pExact) {
      v0 = *span.pExact;
      return true;
    }
    t0 = span.pPair0->m_Key;
    t1 = span.pPair1->m_Key;
    v0 = span.pPair0->m_Value;
    v1 = span.pPair1->m_Value;
    return false;
  }
  // Hints for a caller about to walk many ramps (FindKeys), whose walks otherwise wait on the key
  // list's head, then on the first key, then on the second, one line after the other: first the
  // lines of the head, then, once the head is there, those of the first key and of the pool item
  // after it, where the second key of keys made one after the other lies. Nothing is read but the
  // head, and a hint never faults.
  void PrefetchHead() const {
    __builtin_prefetch(&this->m_uCount);
    __builtin_prefetch(&this->m_pFirst);
  }
  void PrefetchFirstKeys() const {
    const zPtr first = reinterpret_cast<zPtr>(this->m_pFirst);
    __builtin_prefetch(reinterpret_cast<const void*>(first));
    __builtin_prefetch(reinterpret_cast<const void*>(first + sizeof(Node)));
  }
  // The value at t between the keys that FindKeys gave.
  static zFloat BlendKeys(zFloat t, zFloat t0, zFloat t1, zFloat v0, zFloat v1) {
    return Blend(v0, v1, SpanFraction(t, t0, t1));
  }

 private:
  static zFloat Blend(zFloat v0, zFloat v1, zFloat t) {
    return static_cast<zFloat>((1.0 - static_cast<zDouble>(t)) * v0 + static_cast<zDouble>(t) * v1);
  }
};

class zCColorRamp : public zCTRamp<zCColor> {
  Z_REFLECT(zCColorRamp, zCNullClass, 0x020D83B2, concrete)
  Z_REFLECT_MEMBERS
  static void StaticConstructor(zCMetaClass* meta);

  // White without keys; blends are clamped to 0..1, a key's own colour comes back as stored.
  zCColor GetValue(zFloat t) const;
};

// The member visitors of a ramp's owner: the storage part as the nested object "m_oData" (a null
// object when there is no ramp), one indentation level deeper, or at the caller's level.
template <class V>
bool zSerializeRampDataNoIndent(zISerializer& serializer, zCTRamp<V>* ramp) {
  return serializer.Object(ramp ? static_cast<zIMapStorage*>(ramp) : nullptr, "m_oData");
}
template <class V>
bool zSerializeRampData(zISerializer& serializer, zCTRamp<V>* ramp) {
  serializer.AddIndent(1);
  const bool ok = zSerializeRampDataNoIndent(serializer, ramp);
  serializer.AddIndent(-1);
  return ok;
}

// Where the storage part sits in a ramp: after the map, at the storage part's alignment. The
// declared member "m_oData" is bound to this place.
template <class V>
constexpr zUInt32 zRampStorageOffset() {
  constexpr zSize a = alignof(zIMapStorage);
  return static_cast<zUInt32>((sizeof(zCTMap<zFloat, V>) + a - 1) / a * a);
}
