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

// The same comment written into a fixed buffer, for the failure handler: after a heap fault the heap
// may be locked or damaged, so nothing here takes memory from it. Text past the buffer is cut; the
// buffer is always zero-terminated (when it has room for anything). Returns the length written.
// Feeds whose titles are literals or whose GetName references their own title add nothing to the
// heap either; what a feed does inside WriteInfo is its own affair.
zUInt32 zBuildCrashComment(zCharA* pBuffer, zUInt32 uSize);

// A report line kept as text.
struct zSInfoPair {
  zCString m_name;
  zCString m_value;
};
Z_DECLARE_RELOCATABLE(zSInfoPair);

// Collects a feed's lines as {name, value} pairs: quoted lines in one array, plain lines in the
// other. Names and values are assigned from the views, so literal texts stay referenced.
class zCInfoPairCollector : public zIInfoFeedWriter {
 public:
  using zSPair = zSInfoPair;

  zCInfoPairCollector() = default;
  ~zCInfoPairCollector() override;
  void WriteQuotedLine(const zCStringView& name, const zCStringView& value, zUInt32 uUnused = 0) override;
  void WriteLine(const zCStringView& name, const zCStringView& value) override;

  zCTArray<zSPair> m_aQuoted;
  zCTArray<zSPair> m_aPlain;
};

// A feed of one plain line "Value" carrying a text.
class zCTextInfoFeed : public zIInfoFeed {
 public:
  zCTextInfoFeed() = default;
  explicit zCTextInfoFeed(const zCStringView& title) : m_title(title) {}
  zCTextInfoFeed(const zCStringView& title, const zCStringView& text) : m_title(title), m_text(text) {}

  // References the feed's own title: nothing is copied, so the failure handler can ask for it.
  zCString GetName() const override;
  void WriteInfo(zIInfoFeedWriter& writer) override;

  zCString m_title;
  zCString m_text;
};

// A stack of up to 8 entries, each a callback that writes a value text for its user data: what the
// program is busy with, asked only when something is reported.
struct zSContextStack {
  static constexpr zUInt32 kMaxEntries = 8;
  using zFnValue = void (*)(zCString& out, zPtr uUserData);

  zUInt32 m_uCount;
  zFnValue m_apfnValue[kMaxEntries];
  zPtr m_auUserData[kMaxEntries];

  // Pushes an entry; false (nothing pushed) when the stack is full.
  bool Push(zFnValue pfnValue, zPtr uUserData);
  // Pops the top entry; nothing on an empty stack.
  void Pop();
  // Lets every entry append its text to the output, in order; the separator follows each entry
  // that made the output longer.
  void Join(zCString& out, const zCStringView& separator) const;
};

// A feed of one plain line per context-stack entry: name the entry's index, value its text.
class zCContextStackInfoFeed : public zIInfoFeed {
 public:
  zCContextStackInfoFeed(const zCStringView& title, zSContextStack* pStack) : m_title(title), m_pStack(pStack) {}

  zCString GetName() const override;
  void WriteInfo(zIInfoFeedWriter& writer) override;

  zCString m_title;
  zSContextStack* m_pStack;
};

// The feed of the main context stack (empty at start), titled "Main context stack".
zCContextStackInfoFeed& zGetMainContextStackInfoFeed();
// Init-term body: lists the main context stack's feed at start-up, takes it out at shut-down.
void zMainContextStackInfoFeedInitTerm(bool bStart);
