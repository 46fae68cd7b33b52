#pragma once
// A key map that saves itself with its owner: the pairs of a zCTMap, written and read through the
// zIMapStorage part as a count followed by "Key" and "Value" per pair, in list order. Loading
// appends pairs in the stored order, each made fresh (a default value) before it is read.

#include "common/core/zNodeList.h"
#include "common/reflection/zSerializable.h"
#include "common/reflection/zSerializer.h"

// One key or value of a stored map: colour records as their four channels (no name of their own),
// every other kind as a vector item of that kind.
template <class T>
bool zSerializeMapItem(zISerializer& serializer, T& item, zSz name) {
  if constexpr (zColorRecord<T>) return zSerialize(serializer, item);
  else return zTVectorItem<T>::Serialize(serializer, item, name);
}

template <class K, class V>
class zCTMapStorage : public zCTMap<K, V>, public zIMapStorage {
  using Map = zCTMap<K, V>;

 public:
  using Pair = typename Map::Pair;
  using Node = typename Map::Node;

  zCTMapStorage() = default;
  // The copy's nodes come from its own pool, in the source's order.
  zCTMapStorage(const zCTMapStorage&) = default;
  zCTMapStorage& operator=(const zCTMapStorage&) = default;
  // The storage part goes first, then the list gives its nodes back.
  ~zCTMapStorage() override = default;

 protected:
  zUInt32 GetPairCount() const override { return this->GetCount(); }
  void ClearPairs() override { this->UnlinkAll(); }
  void* GetFirstPair() override { return this->IsEmpty() ? nullptr : Map::Payload(this->Begin()); }
  void* GetNextPair(void* pair) override {
    Node* next = Map::NodeOf(static_cast<Pair*>(pair))->m_pNext;
    return Map::AtEnd(next) ? nullptr : Map::Payload(next);
  }
  void* AppendPair() override { return this->PushBack(); }
  bool SerializeKey(zISerializer& serializer, void* pair, zSz name) override {
    return zSerializeMapItem(serializer, static_cast<Pair*>(pair)->m_Key, name);
  }
  bool SerializeValue(zISerializer& serializer, void* pair, zSz name) override {
    return zSerializeMapItem(serializer, static_cast<Pair*>(pair)->m_Value, name);
  }
};
