/*
 * Refers to rows of a localized text table by index and finds the index again from the row's
 * identifier. Attach binds a zCLocalSentence and registers it as a listener, so a reload of the
 * table reaches OnTextChanged; Detach undoes both. A zCLocalSentencesSet shares one table among
 * its items and has no listener, so its indices move when RefreshIndices is called. Without a
 * bound table or with index -1 the getters answer a placeholder.
 */
#include "common/files/zLocalSentence.h"

#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zSerializer.h"

namespace {

const zCString& IndexInvalid() {
  static const zCString s_text("<local sentence index invalid>"_zl);
  return s_text;
}

const zCString& NotLoaded() {
  static const zCString s_text("<local sentence text not loaded>"_zl);
  return s_text;
}

constexpr zCStringView kIcon = "@ui\\16-file-page.png"_zl;

// The table reference is read into a copy: the names change only when the read succeeds, and a
// loaded reference is unbound.
bool SerializeTable(zISerializer& serializer, zCTResourceRef<zCLocalText>& table, zSz name) {
  if (serializer.IsSaving()) return zSerialize(serializer, static_cast<zCResourceRef&>(table), name);
  zCResourceRef read(table);
  if (!zSerialize(serializer, read, name)) return false;
  // Release comes before Set so that the old table is not left bound under the new names; Attach
  // or RefreshIndex binds the new one later.
  table.Release();
  table.Set(read.m_sArchive, read.m_sStream);
  return true;
}

// The index is saved unsigned, -1 as 0xFFFFFFFF.
bool SerializeIndex(zISerializer& serializer, zInt32& index, zSz name) {
  zUInt32 value = zUInt32(index);
  if (!zSerializeUIntMember(serializer, value, name)) return false;
  index = zInt32(value);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// zCLocalSentence

void zCLocalSentence::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Local sentence"_zl);
  meta->SetIcon(kIcon);
}

zCLocalSentence::zCLocalSentence(const zCLocalSentence& other)
    : m_oTable(other.m_oTable),
      m_uLoadFlags(other.m_uLoadFlags),
      m_iSentenceIndex(other.m_iSentenceIndex),
      m_sSentenceId(other.m_sSentenceId) {}

zCLocalSentence& zCLocalSentence::operator=(const zCLocalSentence& other) {
  if (this == &other) return *this;
  // The listener goes while the old table can still be reached. Once the handle is replaced, the
  // destructor would look in the new table, and the old one would keep a pointer to this object.
  if (m_oTable.IsBound()) m_oTable.Get()->RemoveListener(&OnTextChanged, this);
  static_cast<zCResourceRef&>(m_oTable) = other.m_oTable;
  // No listener is added here, so the assigned sentence can read texts at once but follows reloads
  // only after Attach.
  m_oTable.GetHandle() = other.m_oTable.IsBound() ? const_cast<zCLocalSentence&>(other).m_oTable.Get() : nullptr;
  m_uLoadFlags = other.m_uLoadFlags;
  m_iSentenceIndex = other.m_iSentenceIndex;
  m_sSentenceId = other.m_sSentenceId;
  return *this;
}

zCLocalSentence::~zCLocalSentence() {
  if (m_oTable.IsBound()) m_oTable.Get()->RemoveListener(&OnTextChanged, this);
}

const zCString& zCLocalSentence::GetText() {
  // Tested before the cast below, which would turn -1 into row 0xFFFFFFFF.
  if (m_iSentenceIndex == -1) return IndexInvalid();
  if (!m_oTable.IsBound()) return NotLoaded();
  return m_oTable.Get()->GetSentence(zUInt32(m_iSentenceIndex));
}

const zCString& zCLocalSentence::GetRaw() {
  if (m_iSentenceIndex == -1) return IndexInvalid();
  if (!m_oTable.IsBound()) return NotLoaded();
  return m_oTable.Get()->GetRaw(zUInt32(m_iSentenceIndex));
}

void zCLocalSentence::GetShortText(zCString& out) {
  out = GetText();
  // A text of 20 characters stays whole; one of 21 becomes its first 20 plus three dots. The cut
  // is built apart because out is also its source.
  if (out.GetLength() > 20) {
    zCString cut;
    cut.AppendRange(out, 0, 20);
    cut.Append("..."_zl);
    out = cut;
  }
}

void zCLocalSentence::RefreshIndex() {
  if (m_sSentenceId.IsEmpty() || m_oTable.IsNull()) return;
  // A table bound just for this lookup is released below, so an unattached sentence ends unbound;
  // one that was bound already stays bound.
  const bool boundHere = !m_oTable.IsBound();
  if (boundHere) m_oTable.Bind(m_uLoadFlags);
  if (m_oTable.IsBound()) {
    const zInt32 found = m_oTable.Get()->FindSentenceIndex(m_sSentenceId);
    if (found != -1 && found != m_iSentenceIndex) m_iSentenceIndex = found;
  }
  if (boundHere) m_oTable.Release();
}

// Binding comes first because the listener needs a bound table. RefreshIndex runs last, finds the
// table bound and so does not release it.
void zCLocalSentence::Attach(zUInt32 flags) {
  m_uLoadFlags = flags;
  if (!m_oTable.IsNull()) m_oTable.Bind(flags);
  if (m_oTable.IsBound()) m_oTable.Get()->AddListener(&OnTextChanged, this);
  RefreshIndex();
}

void zCLocalSentence::Detach() {
  if (m_oTable.IsBound()) {
    m_oTable.Get()->RemoveListener(&OnTextChanged, this);
    m_oTable.Release();
  }
  m_uLoadFlags = zRESOURCE_DEFAULT_FLAGS;
}

void zCLocalSentence::OnTextChanged(void* user, const zSResourceEvent& event) {
  auto* sentence = static_cast<zCLocalSentence*>(user);
  if (event.m_uEvent != zRESOURCE_EVENT_AFTER_RELOAD || sentence->m_sSentenceId.IsEmpty()) return;
  // Unlike in RefreshIndex, an identifier gone from the reloaded table gives -1 here, and GetText
  // then answers the invalid-index placeholder.
  sentence->m_iSentenceIndex = static_cast<zCLocalText*>(event.m_pResource)->FindSentenceIndex(sentence->m_sSentenceId);
}

namespace {

// A cooked save stores the index the identifier has in the table now.
bool RefreshIndexWhenCooked(zISerializer& serializer, zCLocalSentence& sentence) {
  if (serializer.IsSaving() && serializer.m_bCooked) sentence.RefreshIndex();
  return true;
}

}  // namespace

// The refresh step stands before the index so that a cooked save writes the index just found.
Z_MEMBER_LIST(zCLocalSentence,
  Z_VERSION_WORD(zUInt32, "uVersion", 1),
  Z_SAVED_WITH(m_oTable, SerializeTable),
  Z_STEP(RefreshIndexWhenCooked),
  zNamed("m_uSentenceIndex", Z_SAVED_WITH(m_iSentenceIndex, SerializeIndex)),
  zSince(1, Z_SAVED(m_sSentenceId)))
Z_SERIALIZE_MEMBER_LIST(zCLocalSentence)

// ---------------------------------------------------------------------------------------------------
// zCLocalSentencesSet

Z_MEMBER_LIST(zCLocalSentencesSetItem,
  Z_VERSION_WORD(zUInt32, "uVersion", 1),
  zNamed("m_uSentenceIndex", Z_SAVED_WITH(m_iSentenceIndex, SerializeIndex)),
  Z_SAVED(m_sSentenceId))
Z_SERIALIZE_MEMBER_LIST(zCLocalSentencesSetItem)

void zCLocalSentencesSet::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Local sentence"_zl);
  meta->SetIcon(kIcon);
}

zCLocalSentencesSet::zCLocalSentencesSet(const zCLocalSentencesSet& other)
    : m_oTable(other.m_oTable), m_uLoadFlags(other.m_uLoadFlags), m_aItems(other.m_aItems) {
  // The copied items still name the other set as their owner.
  for (zCLocalSentencesSetItem& item : m_aItems) item.m_pOwner = this;
}

zCLocalSentencesSet& zCLocalSentencesSet::operator=(const zCLocalSentencesSet& other) {
  if (this == &other) return *this;
  m_oTable = other.m_oTable;
  m_uLoadFlags = other.m_uLoadFlags;
  m_aItems = other.m_aItems;
  for (zCLocalSentencesSetItem& item : m_aItems) item.m_pOwner = this;
  return *this;
}

// Checks shared by the three getters. The count is tested first because the second test indexes
// the array; read is called only with a bound table.
template <class F>
const zCString& zCLocalSentencesSet::Answer(zUInt32 item, F read) {
  if (item >= m_aItems.GetCount() || m_aItems[item].m_iSentenceIndex == -1) return IndexInvalid();
  if (!m_oTable.IsBound()) return NotLoaded();
  return read(*m_oTable.Get(), zUInt32(m_aItems[item].m_iSentenceIndex));
}

const zCString& zCLocalSentencesSet::GetText(zUInt32 item) {
  // The explicit reference return type is needed: a deduced one would return a copy, and Answer
  // would hand out a reference to a dead temporary.
  return Answer(item, [](zCLocalText& t, zUInt32 i) -> const zCString& { return t.GetSentence(i); });
}

const zCString& zCLocalSentencesSet::GetRaw(zUInt32 item) {
  return Answer(item, [](zCLocalText& t, zUInt32 i) -> const zCString& { return t.GetRaw(i); });
}

const zCString& zCLocalSentencesSet::GetId(zUInt32 item) {
  return Answer(item, [](zCLocalText& t, zUInt32 i) -> const zCString& { return t.GetId(i); });
}

// The table stays bound afterwards, unlike in zCLocalSentence::RefreshIndex. Items without an
// identifier, or whose identifier is not found, keep their index.
void zCLocalSentencesSet::RefreshIndices() {
  if (!m_oTable.IsNull()) m_oTable.Bind(zRESOURCE_DEFAULT_FLAGS);
  if (!m_oTable.IsBound()) return;
  zCLocalText* table = m_oTable.Get();
  for (zCLocalSentencesSetItem& item : m_aItems) {
    if (item.m_sSentenceId.IsEmpty()) continue;
    const zInt32 found = table->FindSentenceIndex(item.m_sSentenceId);
    if (found != -1 && found != item.m_iSentenceIndex) item.m_iSentenceIndex = found;
  }
}

namespace {

// Items read, all or some, belong to the set that read them.
bool AdoptItems(zISerializer&, zCLocalSentencesSet& set) {
  for (zCLocalSentencesSetItem& item : set.m_aItems) item.m_pOwner = &set;
  return true;
}

}  // namespace

// Adoption is the last step, when the items are there; the ELSE handler repeats it for items left
// by a read that failed.
Z_MEMBER_LIST(zCLocalSentencesSet,
  Z_VERSION_WORD(zUInt32, "uVersion", 1),
  Z_SAVED_WITH(m_oTable, SerializeTable),
  Z_SAVED(m_aItems),
  Z_STEP(AdoptItems))
Z_SERIALIZE_MEMBER_LIST_ELSE(zCLocalSentencesSet,
                             [](zISerializer& loader, zCLocalSentencesSet& set) { AdoptItems(loader, set); })
