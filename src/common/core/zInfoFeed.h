#pragma once
// Report info feeds: objects that know something worth reporting when the program fails (the
// platform, the engine, the game's states, the levels of a scene, the resource being fetched) and
// stay in one global list while they live. The crash comment is made of their sections, each a
// title line followed by the feed's name/value lines.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"

// Receives a feed's lines.
class zIInfoFeedWriter {
 public:
  // A line whose value is shown between single quotes (paths, names with blanks). The third value
  // is not read by the writers.
  virtual void WriteQuotedLine(const zCStringView& name, const zCStringView& value, zUInt32 uUnused = 0) = 0;
  virtual void WriteLine(const zCStringView& name, const zCStringView& value) = 0;
  virtual ~zIInfoFeedWriter() = default;

  // Older names used by the core's own feeds.
  void WriteQuoted(const zCStringView& name, const zCStringView& value, zUInt32 uUnused = 0) {
    WriteQuotedLine(name, value, uUnused);
  }
  void Write(const zCStringView& name, const zCStringView& value) { WriteLine(name, value); }
};

// Older name used by the core's own feeds.
using zIInfoWriter = zIInfoFeedWriter;

// A feed joins the list when its owner registers it (a copy is a new, unlisted feed).
class zIInfoFeed {
 public:
  // The section title.
  virtual zCString GetName() const = 0;
  virtual void WriteInfo(zIInfoFeedWriter& writer) = 0;
  // Leaves the feed list (its first entry for this feed); a feed that is not listed is left alone.
  virtual ~zIInfoFeed();
};

// The feed list, in registration order. Growth and shrink follow the growable array's rules: room
// for 8, doubled as needed; storage cut to max(count, 8) once at most half of it is used; freed
// with the last entry.
const zCTArray<zIInfoFeed*>& zGetInfoFeeds();
// Opens a slot at the index (entries from there move up) and returns it; the caller stores the
// feed in it. Callers pass the current count, so feeds append.
zIInfoFeed** zAddInfoFeed(zUInt32 uIndex);
// Removes the entry at the index; later entries move down.
void zRemoveInfoFeedAt(zUInt32 uIndex);
// Index of the first entry equal to the feed, or -1.
zInt zFindInfoFeed(const zIInfoFeed* pFeed);
// Appends the feed.
void zRegisterInfoFeed(zIInfoFeed* pFeed);
// Removes the feed's first entry; nothing when it is not listed.
void zUnregisterInfoFeed(const zIInfoFeed* pFeed);

// Appends " * name : value" lines (value in single quotes for quoted lines) to a string.
class zCCrashCommentWriter : public zIInfoFeedWriter {
 public:
  explicit zCCrashCommentWriter(zCString& out) : m_rOut(out) {}
  void WriteQuotedLine(const zCStringView& name, const zCStringView& value, zUInt32 uUnused = 0) override;
  void WriteLine(const zCStringView& name, const zCStringView& value) override;

 private:
  zCString& m_rOut;
};

// Appends the crash comment: for every feed in list order "==== " title " ====\n", then its lines,
// each ended by "\n". Nothing when no feed is listed.
void zBuildCrashComment(zCString& out);
