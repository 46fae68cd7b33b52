/*
 * Keeps one process-wide list of feed pointers and turns it into crash report text. Both builders
 * walk the list in order, write a title line per feed, then hand the feed a writer that formats
 * its name/value lines, either into a growing string or into a fixed buffer. The list holds bare
 * pointers and owns no feed; the base destructor takes a dying feed out. Context stacks are read
 * only when a report or a join asks for them, by calling each entry's callback. No lock guards the
 * list or the stacks.
 */
#include "common/core/zInfoFeed.h"

#include <cstdio>
#include <cstring>

namespace {

// Never destroyed: feeds that are statics of other units may leave the list during the exit
// sequence, in any order relative to this unit.
union zUInfoFeedList {
  zCTArray<zIInfoFeed*> m_aFeeds;
  constexpr zUInfoFeedList() : m_aFeeds() {}
  ~zUInfoFeedList() {}
};

// Constant initialisation makes the list usable by static initialisers of other units, whichever
// runs first.
constinit zUInfoFeedList g_List;

}  // namespace

// The derived part is already gone here, so the feed is looked up by address alone and none of its
// virtual methods is called.
zIInfoFeed::~zIInfoFeed() { zUnregisterInfoFeed(this); }

const zCTArray<zIInfoFeed*>& zGetInfoFeeds() { return g_List.m_aFeeds; }

zIInfoFeed** zAddInfoFeed(zUInt32 uIndex) {
  // The slot points into the array's storage, so the caller must fill it before the next insertion
  // or removal can move the entries.
  zIInfoFeed** slot = g_List.m_aFeeds.InsertAt(uIndex);
  *slot = nullptr;
  return slot;
}

void zRemoveInfoFeedAt(zUInt32 uIndex) { g_List.m_aFeeds.RemoveAt(uIndex); }

zInt zFindInfoFeed(const zIInfoFeed* pFeed) {
  zUInt uIndex = 0;
  return g_List.m_aFeeds.Find(const_cast<zIInfoFeed*>(pFeed), &uIndex) ? zInt(uIndex) : -1;
}

// Duplicates are not checked: a feed registered twice gets two sections and needs two removals.
void zRegisterInfoFeed(zIInfoFeed* pFeed) { *zAddInfoFeed(g_List.m_aFeeds.GetCount()) = pFeed; }

void zUnregisterInfoFeed(const zIInfoFeed* pFeed) {
  const zInt i = zFindInfoFeed(pFeed);
  if (i >= 0) zRemoveInfoFeedAt(zUInt32(i));
}

void zCCrashCommentWriter::WriteQuotedLine(const zCStringView& name, const zCStringView& value, zUInt32) {
  m_rOut.Append(" * "_zl).Append(name).Append(" : '"_zl).Append(value).Append("'\n"_zl);
}

void zCCrashCommentWriter::WriteLine(const zCStringView& name, const zCStringView& value) {
  m_rOut.Append(" * "_zl).Append(name).Append(" : "_zl).Append(value).AppendChar('\n');
}

void zBuildCrashComment(zCString& out) {
  zCCrashCommentWriter writer(out);
  const zCTArray<zIInfoFeed*>& feeds = g_List.m_aFeeds;
  // By index against the live count: a feed that leaves the list while it writes cannot make the
  // walk read freed storage.
  for (zUInt i = 0; i < feeds.GetCount(); ++i) {
    zIInfoFeed* pFeed = feeds[i];
    out.Append("==== "_zl).Append(pFeed->GetName()).Append(" ====\n"_zl);
    pFeed->WriteInfo(writer);
  }
}

namespace {

// Appends to a fixed buffer, cutting what does not fit and keeping the terminator.
class zCCrashCommentBufferWriter : public zIInfoFeedWriter {
 public:
  zCCrashCommentBufferWriter(zCharA* pBuffer, zUInt32 uSize) : m_pBuffer(pBuffer), m_uSize(uSize) {
    if (m_uSize) m_pBuffer[0] = 0;
  }
  void Put(const zCStringView& text) {
    if (m_uSize == 0) return;
    zUInt32 n = text.GetLength();
    // One byte stays reserved for the terminator. With size 8 and length 5 the room is 2, so a
    // text of 4 is cut to 2 and the terminator lands at index 7. The length never exceeds size -
    // 1, so the subtraction cannot wrap.
    const zUInt32 uRoom = m_uSize - 1 - m_uLength;
    if (n > uRoom) n = uRoom;
    std::memcpy(m_pBuffer + m_uLength, text.GetText(), n);
    m_uLength += n;
    m_pBuffer[m_uLength] = 0;
  }
  void WriteQuotedLine(const zCStringView& name, const zCStringView& value, zUInt32) override {
    Put(" * "_zl);
    Put(name);
    Put(" : '"_zl);
    Put(value);
    Put("'\n"_zl);
  }
  void WriteLine(const zCStringView& name, const zCStringView& value) override {
    Put(" * "_zl);
    Put(name);
    Put(" : "_zl);
    Put(value);
    Put("\n"_zl);
  }
  zUInt32 GetLength() const { return m_uLength; }

 private:
  zCharA* m_pBuffer;
  zUInt32 m_uSize;
  zUInt32 m_uLength = 0;
};

// A string that references the text without owning it.
zCString ReferenceOf(const zCString& s) {
  // The flag travels in the length word of the view. The result shares the characters of the
  // source, which must therefore outlive it.
  return zCString(zCStringView(s.GetText(), s.GetLength() | zSTRING_NOT_OWNED));
}

// Takes the place of a null callback, so the walkers can call every entry without a test.
void ContextValueNothing(zCString&, zPtr) {}

}  // namespace

zUInt32 zBuildCrashComment(zCharA* pBuffer, zUInt32 uSize) {
  zCCrashCommentBufferWriter writer(pBuffer, uSize);
  const zCTArray<zIInfoFeed*>& feeds = g_List.m_aFeeds;
  for (zUInt i = 0; i < feeds.GetCount(); ++i) {
    zIInfoFeed* pFeed = feeds[i];
    writer.Put("==== "_zl);
    {
      // The inner block ends the title's life before the feed writes its lines.
      const zCString title = pFeed->GetName();
      writer.Put(title);
    }
    writer.Put(" ====\n"_zl);
    pFeed->WriteInfo(writer);
  }
  // Counts the characters kept after cutting, without the terminator.
  return writer.GetLength();
}

zCInfoPairCollector::~zCInfoPairCollector() {
  m_aQuoted.Clear();
  m_aPlain.Clear();
}

void zCInfoPairCollector::WriteQuotedLine(const zCStringView& name, const zCStringView& value, zUInt32) {
  zSPair& pair = m_aQuoted.AppendDefault();
  pair.m_name.Assign(name);
  pair.m_value.Assign(value);
}

void zCInfoPairCollector::WriteLine(const zCStringView& name, const zCStringView& value) {
  zSPair& pair = m_aPlain.AppendDefault();
  pair.m_name.Assign(name);
  pair.m_value.Assign(value);
}

zCString zCTextInfoFeed::GetName() const { return ReferenceOf(m_title); }

void zCTextInfoFeed::WriteInfo(zIInfoFeedWriter& writer) { writer.WriteLine("Value"_zl, m_text); }

bool zSContextStack::Push(zFnValue pfnValue, zPtr uUserData) {
  if (m_uCount >= kMaxEntries) return false;
  m_apfnValue[m_uCount] = pfnValue ? pfnValue : &ContextValueNothing;
  m_auUserData[m_uCount] = uUserData;
  ++m_uCount;
  return true;
}

void zSContextStack::Pop() {
  if (m_uCount) --m_uCount;
}

void zSContextStack::Join(zCString& out, const zCStringView& separator) const {
  for (zUInt32 i = 0; i < m_uCount; ++i) {
    // Texts "a", "" and "b" with separator ", " give "a, b, ": the empty one adds no separator,
    // the last one keeps its own.
    const zUInt32 uBefore = out.GetLength();
    m_apfnValue[i](out, m_auUserData[i]);
    if (out.GetLength() > uBefore) out.Append(separator);
  }
}

zCString zCContextStackInfoFeed::GetName() const { return ReferenceOf(m_title); }

void zCContextStackInfoFeed::WriteInfo(zIInfoFeedWriter& writer) {
  if (!m_pStack) return;
  // The count is a public field, so the second test keeps the walk inside the arrays whatever it
  // holds.
  for (zUInt32 i = 0; i < m_pStack->m_uCount && i < zSContextStack::kMaxEntries; ++i) {
    zCharA aszIndex[16];
    const int n = std::snprintf(aszIndex, sizeof aszIndex, "%d", int(i));
    // A fresh string per entry keeps the texts apart; an empty text still gets its line, unlike in
    // Join.
    zCString value;
    m_pStack->m_apfnValue[i](value, m_pStack->m_auUserData[i]);
    writer.WriteLine(zCStringView(aszIndex, zUInt32(n)), value);
  }
}

namespace {
constinit zSContextStack g_MainContextStack{};
}

zCContextStackInfoFeed& zGetMainContextStackInfoFeed() {
  // Built on the first call, so the feed exists whenever it is asked for.
  static zCContextStackInfoFeed s_Feed("Main context stack"_zl, &g_MainContextStack);
  return s_Feed;
}

void zMainContextStackInfoFeedInitTerm(bool bStart) {
  if (bStart)
    zRegisterInfoFeed(&zGetMainContextStackInfoFeed());
  else
    zUnregisterInfoFeed(&zGetMainContextStackInfoFeed());
}
