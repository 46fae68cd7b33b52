#pragma once
// References to sentences of localized text tables, the values that objects showing text hold.
// The index gives fast access; the identifier survives edits of the table, so the index is found
// again when rows move.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/files/zLocalText.h"
#include "common/files/zResource.h"

class zCLocalSentence {
  Z_REFLECT(zCLocalSentence, zCNullClass, 875, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Local sentence" and its icon.
  static void StaticConstructor(zCMetaClass* meta);

  zCLocalSentence() = default;
  // The copy shares the binding but is no listener of the table.
  zCLocalSentence(const zCLocalSentence& other);
  zCLocalSentence& operator=(const zCLocalSentence& other);
  // A sentence destroyed while attached leaves its table's listeners first: a later reload would
  // otherwise call into freed memory.
  ~zCLocalSentence();

  // Placeholders for index -1 and for an unbound table.
  const zCString& GetText();
  const zCString& GetRaw();
  // The text, cut to 20 characters and "..." when longer.
  void GetShortText(zCString& out);
  // Finds the index again from the identifier (binding the table for the call when needed); an
  // identifier no longer in the table keeps the index.
  void RefreshIndex();
  // Binds the table with the flags and follows its reloads.
  void Attach(zUInt32 flags);
  void Detach();
  static void OnTextChanged(void* sentence, const zSResourceEvent& event);
  // "uVersion" (1), the table reference, "m_uSentenceIndex", "m_sSentenceId" (absent in version 0).
  bool Serialize(zISerializer& serializer);
  const zCString& GetSentenceId() const { return m_sSentenceId; }

  zCTResourceRef<zCLocalText> m_oTable;
  zUInt32 m_uLoadFlags = zRESOURCE_DEFAULT_FLAGS;
  zInt32 m_iSentenceIndex = -1;
  zCString m_sSentenceId;
};

class zCLocalSentencesSet;

class zCLocalSentencesSetItem {
  Z_REFLECT(zCLocalSentencesSetItem, zCNullClass, 877, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta) {}
  // "uVersion" (1), "m_uSentenceIndex", "m_sSentenceId".
  bool Serialize(zISerializer& serializer);

  zCLocalSentencesSet* m_pOwner = nullptr;
  zInt32 m_iSentenceIndex = -1;
  zCString m_sSentenceId;
};
Z_DECLARE_RELOCATABLE(zCLocalSentencesSetItem);

class zCLocalSentencesSet {
  Z_REFLECT(zCLocalSentencesSet, zCNullClass, 876, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);

  zCLocalSentencesSet() = default;
  zCLocalSentencesSet(const zCLocalSentencesSet& other);
  zCLocalSentencesSet& operator=(const zCLocalSentencesSet& other);

  // The item's sentence, raw text or identifier; placeholders for index -1 and an unbound table.
  const zCString& GetText(zUInt32 item);
  const zCString& GetRaw(zUInt32 item);
  const zCString& GetId(zUInt32 item);
  // Binds the table and finds every item's index again from its identifier.
  void RefreshIndices();
  // "uVersion" (1), the table reference, the items; loading makes the set their owner.
  bool Serialize(zISerializer& serializer);

  zCTResourceRef<zCLocalText> m_oTable;
  zUInt32 m_uLoadFlags = zRESOURCE_DEFAULT_FLAGS;
  zCTArray<zCLocalSentencesSetItem> m_aItems;

 private:
  template <class F>
  const zCString& Answer(zUInt32 item, F read);
};
