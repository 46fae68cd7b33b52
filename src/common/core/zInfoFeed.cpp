#include "common/core/zInfoFeed.h"

namespace {

// Never destroyed: feeds that are statics of other units may leave the list during the exit
// sequence, in any order relative to this unit.
union zUInfoFeedList {
  zCTArray<zIInfoFeed*> m_aFeeds;
  constexpr zUInfoFeedList() : m_aFeeds() {}
  ~zUInfoFeedList() {}
};

constinit zUInfoFeedList g_List;

}  // namespace

zIInfoFeed::~zIInfoFeed() { zUnregisterInfoFeed(this); }

const zCTArray<zIInfoFeed*>& zGetInfoFeeds() { return g_List.m_aFeeds; }

zIInfoFeed** zAddInfoFeed(zUInt32 uIndex) {
  zIInfoFeed** slot = g_List.m_aFeeds.InsertAt(uIndex);
  *slot = nullptr;
  return slot;
}

void zRemoveInfoFeedAt(zUInt32 uIndex) { g_List.m_aFeeds.RemoveAt(uIndex); }

zInt zFindInfoFeed(const zIInfoFeed* pFeed) {
  zUInt uIndex = 0;
  return g_List.m_aFeeds.Find(const_cast<zIInfoFeed*>(pFeed), &uIndex) ? zInt(uIndex) : -1;
}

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
