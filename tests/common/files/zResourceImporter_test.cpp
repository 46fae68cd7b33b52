/*
 * Loads resources of a small test class through their cooked copies and checks three things: the
 * content that arrives, how often the source was read, and the exact lines printed on stderr. The
 * fixture writes a data root into a test folder and scans it; a test then changes files or their
 * dates on disk and fetches again. Each fetch empties the shared manager first, so the files
 * decide the result and not a resource still in memory. Counters and switches are static in the
 * test classes and outlive a test, which is why SetUp resets them. The last tests use the same
 * data root for importers, text streams and opening a file in an external editor.
 */
#include "common/files/zResourceImporter.h"

#include "common/files/zArchive.h"
#include "common/files/zCookedOnly.h"
#include "common/files/zFiles.h"
#include "common/files/zResource.h"
#include "common/files/zTextStream.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zSerializer.h"
#include "zTestFolder.h"
#include "zTestRegistry.h"
#include "zTestResources.h"
#include "common/reflection/zLoadReport.h"
#include "platform/files/zsysFiles.h"
#include "zTestHook.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

namespace {

// A resource kept as a cooked copy: its content is its file's bytes, and it counts source reads. An
// empty file or one starting with '!' is damaged: its read fails; one starting with '?' reads with
// a record left out, told as damage.
class CookedResource : public zIResource {
  Z_REFLECT_OBJECT(CookedResource, zIResource, 0x7E57201, concrete)

 public:
  bool Serialize(zISerializer& serializer) override { return zSerialize(serializer, m_sContent, "m_sContent"); }
  // Counts before it reads, so a failed read counts too. The && chain looks at the content only
  // after the file was read, so without a stream it returns false and leaves m_sContent alone. For
  // "!damaged" it returns false although m_sContent already holds those bytes; the caller has to
  // put the default content in afterwards.
  bool LoadFromSource() override {
    ++s_iSourceReads;
    const bool read = m_pStream && zReadWholeFile(m_pStream->m_sFilePath, m_sContent) && !m_sContent.IsEmpty() &&
                      !m_sContent.StartsWithChar('!');
    // The result stays true here: the damage travels only through the report. A loader that looked
    // at the return value alone would cook "?partial" like any good source.
    if (read && m_sContent.StartsWithChar('?')) zReportDamagedLine(m_pStream->m_sFilePath, 3, "a record is left out");
    return read;
  }
  void MakeDefault() override {
    zIResource::MakeDefault();
    // A text that no test writes into a file, so a test can tell default content from content that
    // was read.
    m_sContent = "default"_zl;
  }
  // Reads a static switch, so a test can turn copies off for the class before any resource exists.
  bool UsesCookedCopy() const override { return s_bUsesCookedCopy; }

  zCString m_sContent;
  // Static, because each Fetch destroys the resource of the one before; a count kept in the object
  // would go with it.
  static inline int s_iSourceReads = 0;
  static inline bool s_bUsesCookedCopy = true;
};

// Another class, so that its cooked files are of the wrong class for CookedResource.
class OtherResource : public zIResource {
  Z_REFLECT_OBJECT(OtherResource, zIResource, 0x7E57202, concrete)

 public:
  bool Serialize(zISerializer& serializer) override { return zSerialize(serializer, m_sContent, "m_sContent"); }
  // Loading is never needed: the tests only fill an object by hand and save it, to get a
  // well-formed file of the wrong class.
  bool LoadFromSource() override { return false; }
  zCString m_sContent;
};

// Accepts every file; records what it was asked.
class TestImporter : public zIResourceImporter {
  Z_REFLECT_OBJECT(TestImporter, zIResourceImporter, 0x7E57203, concrete)

 public:
  bool CanImport(const zCResourceRef&, const zCMetaClass*) override { return true; }
  bool Import(const zCResourceRef& ref, const zCMetaClass*, zIResource* target) override {
    ++s_iImports;
    // The cast is unchecked, so the target has to be a CookedResource. The fixed text, unlike the
    // file's bytes, proves that the content came through the importer.
    static_cast<CookedResource*>(target)->m_sContent = "imported"_zl;
    return true;
  }
  void GetFilePatterns(const zCMetaClass*, zCString& out) override { out = "*.fbx"_zl; }
  static inline int s_iImports = 0;
};

// Refuses every file and offers an empty pattern. With it in the registry, collecting the patterns
// must still give "*.fbx" alone, with no separator left over from the empty answer.
class SilentImporter : public zIResourceImporter {
  Z_REFLECT_OBJECT(SilentImporter, zIResourceImporter, 0x7E57204, concrete)

 public:
  bool CanImport(const zCResourceRef&, const zCMetaClass*) override { return false; }
  bool Import(const zCResourceRef&, const zCMetaClass*, zIResource*) override { return false; }
  void GetFilePatterns(const zCMetaClass*, zCString& out) override { out.Clear(); }
};

// Shared by all tests of this file, so a loaded resource would be found again by a later fetch
// unless it is destroyed first.
zCTResourceManager<CookedResource> g_oManager;

// SetUp calls this before every test, but the managers are attached only on a call where
// zBuildTestRegistry returns true. The attributes sit on meta classes, so the registry has to be
// built before them.
void BuildRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),     Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(CookedResource),     Z_META_ANNOUNCE(OtherResource), Z_META_ANNOUNCE(zIResourceImporter),
      Z_META_ANNOUNCE(SilentImporter),     Z_META_ANNOUNCE(TestImporter),  Z_META_ANNOUNCE(zCTextStream),
      Z_META_ANNOUNCE(zCArchive),
  };
  if (!zBuildTestRegistry(kRows)) return;
  zAddResourceManagerAttribute(g_oManager);
  // The text streams' manager is a static of its unit: found as the engine finds it, in the list.
  const zCTIntrusiveList<zIResourceManager>& managers = zGetResourceManagers();
  for (zIResourceManager* pManager = managers.Begin(); !managers.AtEnd(pManager); pManager = pManager->m_pNext)
    if (pManager->GetResourceClass() == zCTextStream::GetStaticMetaClass()) zAddResourceManagerAttribute(*pManager);
}

// Goes through the C string, so a text with a zero inside would end there. The string has to
// outlive the view; a temporary is good only within the same full expression.
zCStringView V(const std::string& text) { return zCStringView::FromSz(text.c_str()); }

// Every test starts with one archive, Art, whose a.txt holds "source", and with no _Cooking
// folder.
class CookedCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildRegistry();
    CookedResource::s_iSourceReads = 0;
    CookedResource::s_bUsesCookedCopy = true;
    // This setting belongs to the class and not to a resource, so one test turning it on would
    // make the others fail to read their sources.
    zSetReadOnlyFromCookedCopies(*CookedResource::GetStaticMetaClass(), false);
    TestImporter::s_iImports = 0;
    Make("Art/a.txt", "source");
    // Both files have to exist before the scan below, which lists the archive's streams. A test
    // that adds a file under a new name scans again; one that rewrites a.txt need not.
    Make("Art/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    zSetDataRoot(V(m_root.Path()));
    zScanArchiveFolders(zEmptyViewA);
  }
  void TearDown() override { zTestResetResources(); }
  void Make(const std::string& relative, const std::string& bytes) {
    const std::string path = m_root / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    zTestFolder::Write(path, bytes);
  }
  // The copy mirrors the source's path under _Cooking and adds the class name without its first
  // two characters: Art/a.txt of CookedResource becomes _Cooking/Art/a.txt.okedResource.gen.
  std::string Cooked() const { return m_root / "_Cooking/Art/a.txt.okedResource.gen"; }
  // Dates the cooked copy an hour back and the source the given seconds after it, so that a copy
  // written now is newer than both.
  void AgeSource(int seconds) {
    // AgeSource(-10) puts the copy at 3600 seconds ago and the source at 3610, so the copy is the
    // newer one; AgeSource(10) puts the source at 3590. Both files have to exist, since
    // last_write_time throws for a missing one.
    const auto copy = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(Cooked(), copy);
    std::filesystem::last_write_time(m_root / "Art/a.txt", copy + std::chrono::seconds(seconds));
  }
  // The content fetched and the lines the fetch printed.
  std::string FetchTelling(std::string& told) {
    // gtest allows one stderr capture at a time, so it is ended before returning. The caller's
    // text is replaced, not added to, and one string can serve several fetches.
    testing::internal::CaptureStderr();
    const std::string content = Fetch();
    told = testing::internal::GetCapturedStderr();
    return content;
  }
  // A fresh resource each time: the earlier one is destroyed first.
  std::string Fetch(zUInt32 flags = 0, const zCStringView& stream = "a.txt"_zl) {
    // Without this the fetch would be answered by the resource already loaded under the same name
    // and flags, and no file would be looked at.
    g_oManager.DestroyAll();
    zCResourceHandle handle;
    zGetResource(zCResourceRef("Art"_zl, stream, CookedResource::GetStaticMetaClass()), g_oManager, flags, handle);
    // The characters are copied into the returned string while the handle still holds the
    // resource.
    return static_cast<CookedResource*>(handle.Get())->m_sContent.GetText();
  }

  zTestFolder m_root;
};

}  // namespace

TEST_F(CookedCopies, TheFirstLoadSavesTheCopyAndTheNextReadsItWithoutTheSource) {
  EXPECT_EQ(Fetch(), "source");
  EXPECT_EQ(CookedResource::s_iSourceReads, 1);
  ASSERT_TRUE(std::filesystem::is_regular_file(Cooked()));
  // Kept for the end of the test, where a copy saved from a loaded copy has to match it byte for
  // byte.
  const std::string first = zTestFolder::Read(Cooked());

  AgeSource(-10);
  EXPECT_EQ(Fetch(), "source") << "a copy newer than its source is used as it is";
  EXPECT_EQ(CookedResource::s_iSourceReads, 1);
  // "edited" is as long as "source", and the source is dated older than the copy again. Neither
  // size nor date gives the change away, so the content itself has to be compared.
  zTestFolder::Write(m_root / "Art/a.txt", "edited");
  AgeSource(-10);
  EXPECT_EQ(Fetch(), "edited") << "a source of other content is cooked again, even put back under an older time";
  EXPECT_EQ(CookedResource::s_iSourceReads, 2);
  EXPECT_EQ(Fetch(), "edited");
  EXPECT_EQ(CookedResource::s_iSourceReads, 2);
  // The reverse case: the content is the same as in the copy, and the newer date alone causes the
  // third source read.
  AgeSource(10);
  EXPECT_EQ(Fetch(), "edited") << "a source newer than its copy is cooked again";
  EXPECT_EQ(CookedResource::s_iSourceReads, 3);

  std::filesystem::remove(Cooked());
  EXPECT_EQ(Fetch(), "edited") << "a deleted copy is built again";
  EXPECT_EQ(CookedResource::s_iSourceReads, 4);

  // Written, loaded and written again: the same bytes.
  zTestFolder::Write(m_root / "Art/a.txt", "source");
  std::filesystem::remove(Cooked());
  Fetch();
  // Destroying the resource makes the next fetch load from the copy just written. The bytes
  // compared below have then been through saving, loading and saving again.
  g_oManager.DestroyAll();
  zCResourceHandle handle;
  zGetResource(zCResourceRef("Art"_zl, "a.txt"_zl, CookedResource::GetStaticMetaClass()), g_oManager, 0, handle);
  zIResource* loaded = handle.Get();
  // Removed so that the file read below can only be the one SaveCookedCopy writes, not one left
  // from before.
  std::filesystem::remove(Cooked());
  loaded->SaveCookedCopy(loaded->GetStream(), zCString(V(Cooked())));
  EXPECT_EQ(zTestFolder::Read(Cooked()), first);
}

// Copies can be refused for one fetch by its flag or for a whole class by UsesCookedCopy, and
// either alone must be enough: the second fetch passes no flag. A refusal covers writing as well
// as reading, hence the check for the folder.
TEST_F(CookedCopies, FlagEightOrAClassWithoutCopiesNeverTouchesTheCookedFolder) {
  EXPECT_EQ(Fetch(zRESOURCE_NO_COOKED_COPY), "source");
  EXPECT_FALSE(std::filesystem::exists(m_root / "_Cooking"));
  CookedResource::s_bUsesCookedCopy = false;
  EXPECT_EQ(Fetch(), "source");
  EXPECT_FALSE(std::filesystem::exists(m_root / "_Cooking"));
}

TEST_F(CookedCopies, DamagedCopiesAreRebuiltFromTheSource) {
  Fetch();
  const std::string good = zTestFolder::Read(Cooked());
  // Truncated copies, and a copy of another class.
  std::string otherClass;
  {
    OtherResource other;
    other.m_sContent = "other"_zl;
    const std::string path = m_root / "other.gen";
    // Saved with no source stream and outside _Cooking, only to get the bytes of an intact file
    // that names another class.
    other.SaveCookedCopy(nullptr, zCString(V(path)));
    otherClass = zTestFolder::Read(path);
  }
  std::string middle = good;
  // Overwrites eight bytes from a third of the way in; of 90 bytes, those at 30 to 37. The length
  // stays the same, so this damage is not seen as a short file, unlike the two truncated cases.
  for (size_t i = good.size() / 3; i < good.size() / 3 + 8; ++i) middle[i] = char(0xA5);
  for (const std::string& bytes : {good.substr(0, good.size() / 2), good.substr(0, 3), otherClass, middle}) {
    zTestFolder::Write(Cooked(), bytes);
    // The copy has to be newer than its source here. Otherwise it could be replaced for its age,
    // and the test would not show that the damage was noticed.
    AgeSource(-10);
    const int reads = CookedResource::s_iSourceReads;
    std::string told;
    EXPECT_EQ(FetchTelling(told), "source") << "the rebuilt copy is used in the same load";
    EXPECT_EQ(CookedResource::s_iSourceReads, reads + 1);
    EXPECT_EQ(zTestFolder::Read(Cooked()), good);
    EXPECT_EQ(zTestFolder::Read(Cooked() + ".damaged"), bytes) << "set aside, not deleted";
    // Position 0 means the output begins with this text. Together with the newline count below it
    // proves a single line, which a plain search would not.
    EXPECT_EQ(told.find("Error: _Cooking/Art/a.txt.okedResource.gen: "), 0u) << told;
    EXPECT_NE(told.find("; set aside as _Cooking/Art/a.txt.okedResource.gen.damaged and cooked again from Art/a.txt\n"),
              std::string::npos)
        << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    EXPECT_EQ(Fetch(), "source");
    EXPECT_EQ(CookedResource::s_iSourceReads, reads + 1) << "the next load reads the new copy";
  }
}

TEST_F(CookedCopies, ADamagedSourceIsNeverCookedAndItsRepairIsCookedAgain) {
  // No copy yet: the damaged source leaves none.
  zTestFolder::Write(m_root / "Art/a.txt", "!damaged");
  std::string told;
  EXPECT_EQ(FetchTelling(told), "default");
  EXPECT_FALSE(std::filesystem::exists(m_root / "_Cooking/Art")) << "no copy, and no empty folder for it";
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;

  // The repaired source is cooked, and damage put into it later leaves the good copy standing in.
  zTestFolder::Write(m_root / "Art/a.txt", "source");
  EXPECT_EQ(Fetch(), "source");
  const std::string good = zTestFolder::Read(Cooked());
  zTestFolder::Write(m_root / "Art/a.txt", "!damaged");
  // The source is now the newer file, so it is tried first and fails; the content "source" can
  // then only come from the older copy.
  AgeSource(10);
  EXPECT_EQ(FetchTelling(told), "source");
  EXPECT_EQ(told,
            "Error: Art/a.txt: cannot be read; the older cooked copy _Cooking/Art/a.txt.okedResource.gen stands in\n");
  EXPECT_EQ(zTestFolder::Read(Cooked()), good);

  // The restored original, newer than the copy, is what the next load gives.
  zTestFolder::Write(m_root / "Art/a.txt", "restored");
  AgeSource(20);
  EXPECT_EQ(Fetch(), "restored");
  EXPECT_EQ(Fetch(), "restored");
}

// A source read with a record left out would keep the damage in its copy for every later start.
TEST_F(CookedCopies, ASourceReadWithRecordsLeftOutIsNeverCooked) {
  zTestFolder::Write(m_root / "Art/a.txt", "?partial");
  std::string told;
  EXPECT_EQ(FetchTelling(told), "?partial");
  EXPECT_FALSE(std::filesystem::exists(Cooked()));
  EXPECT_EQ(told,
            "Error: Art/a.txt: line 3: a record is left out; read without what is damaged, and not cooked, so it is read "
            "from its source again at the next start\n");
  EXPECT_EQ(Fetch(), "?partial");
  // Two fetches, two source reads: with no copy saved, the second one has nothing else to read.
  EXPECT_EQ(CookedResource::s_iSourceReads, 2);

  // Put right, it is cooked at once.
  zTestFolder::Write(m_root / "Art/a.txt", "source");
  EXPECT_EQ(Fetch(), "source");
  EXPECT_TRUE(std::filesystem::exists(Cooked()));
}

// A copy that cannot be written is said so: the line never says "cooked again" when it was not.
TEST_F(CookedCopies, ACopyThatCannotBeWrittenIsToldTrulyAndTheSourceStillServes) {
  // Makes the folder and a good copy first, so that the next line replaces an existing file.
  Fetch();
  zTestFolder::Write(Cooked(), "damaged copy");
  AgeSource(-10);
  std::string told;
  {
    // The hook deletes the temporary file just before it would be renamed into place, so the
    // rename fails with "No such file or directory", the reason the messages quote. The block ends
    // its effect before the later fetches.
    const zCTestHook failingRename(&zsys::SetBeforeRenameHook, [](const char* temp, const char*) { unlink(temp); });
    EXPECT_EQ(FetchTelling(told), "source");
  }
  EXPECT_EQ(told.find("cooked again"), std::string::npos) << told;
  EXPECT_NE(told.find("; set aside as _Cooking/Art/a.txt.okedResource.gen.damaged; read from Art/a.txt, but its cooked "
                      "copy _Cooking/Art/a.txt.okedResource.gen cannot be written (No such file or directory)\n"),
            std::string::npos)
      << told;
  EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;

  // With no copy at all, each load reads the source and says once why it is not cooked.
  {
    // The damaged copy was set aside above and its replacement never arrived, so this fetch starts
    // without a copy. That is why its line speaks of no file set aside.
    const zCTestHook failingRename(&zsys::SetBeforeRenameHook, [](const char* temp, const char*) { unlink(temp); });
    EXPECT_EQ(FetchTelling(told), "source");
  }
  EXPECT_EQ(told, "Error: Art/a.txt: its cooked copy _Cooking/Art/a.txt.okedResource.gen cannot be written (No such file "
                  "or directory), so it is read from its source again at the next start\n");
  EXPECT_EQ(Fetch(), "source");
  EXPECT_TRUE(std::filesystem::exists(Cooked())) << "written once it can be";
}

TEST_F(CookedCopies, ACookingFileInPlaceOfTheFolderIsToldOnceAndTheSourcesServe) {
  // A regular file takes the name the folder would need, so no copy can be read or written.
  Make("_Cooking", "x");
  std::string told;
  EXPECT_EQ(FetchTelling(told), "source");
  EXPECT_EQ(told, "Error: _Cooking: is no folder; nothing is cooked, and every resource is read from its source\n");
  EXPECT_EQ(FetchTelling(told), "source");
  // The resource was destroyed between the two fetches, so what has been told is remembered
  // outside it.
  EXPECT_EQ(told, "");
  EXPECT_EQ(CookedResource::s_iSourceReads, 2);
  EXPECT_EQ(zTestFolder::Read(m_root / "_Cooking"), "x");
}

// Pictures load from cooked copies alone: without the folder, every one of them fails alike, and
// one line says so for them all.
TEST_F(CookedCopies, ResourcesReadOnlyFromCopiesFailAsOneWithoutACookingFolder) {
  // SetUp takes this back before the next test.
  zSetReadOnlyFromCookedCopies(*CookedResource::GetStaticMetaClass());
  Make("Art/b.txt", "source b");
  // b.txt was added after SetUp's scan, so the archive has to be listed again.
  zScanArchiveFolders(zEmptyViewA);
  Make("_Cooking", "x");
  testing::internal::CaptureStderr();
  EXPECT_EQ(Fetch(), "default");
  EXPECT_EQ(Fetch(0, "b.txt"_zl), "default");
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Error: _Cooking: is no folder; nothing is cooked, and every resource is read from its source\n"
            "Error: _Cooking: is no folder, and a CookedResource is read only from its cooked copy (the data generator "
            "writes them); the default content stands in for each\n");
  // Both sources exist and are readable, yet neither is tried: for such a class default content is
  // preferred to an uncooked source.
  EXPECT_EQ(CookedResource::s_iSourceReads, 0);
}

// A FIFO in place of a source would have held the load for ever; it is refused unread.
TEST_F(CookedCopies, AFifoInPlaceOfASourceIsRefusedWithoutWaiting) {
  // mkfifo fails on a name that exists, so the regular file goes first. The archive is not scanned
  // again and still lists a.txt from SetUp.
  std::filesystem::remove(m_root / "Art/a.txt");
  ASSERT_EQ(mkfifo((m_root / "Art/a.txt").c_str(), 0600), 0);
  std::string told;
  EXPECT_EQ(FetchTelling(told), "default");
  EXPECT_EQ(told, "Error: Art/a.txt: is no regular file; the default content stands in (running the data generator again "
                  "restores it)\n");
}

// One line per failed load: the file from the data root, what was wrong, and what stands in.
TEST_F(CookedCopies, EachFailedLoadTellsOneLineNamingTheFileTheFaultAndTheStandIn) {
  struct Case {
    const char* what;
    const char* source;  // null: no source file
    const char* cooked;  // null: no copy
    const char* line;
  } cases[] = {
      {"an empty source", "", nullptr,
       "Error: Art/a.txt: is empty; the default content stands in (running the data generator again restores it)\n"},
      {"an empty copy whose source is gone", nullptr, "",
       "Error: _Cooking/Art/a.txt.okedResource.gen: is empty; set aside as "
       "_Cooking/Art/a.txt.okedResource.gen.damaged, and its source Art/a.txt is missing, so the default content "
       "stands in (running the data generator again restores it)\n"},
      {"a damaged copy and a damaged source", "!damaged", "\x07",
       "Error: _Cooking/Art/a.txt.okedResource.gen: cannot be read; set aside as "
       "_Cooking/Art/a.txt.okedResource.gen.damaged, and its source Art/a.txt cannot be read, so the default content "
       "stands in (running the data generator again restores it)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Takes away the copies of the round before and its ".damaged" files too, so each case starts
    // from its own files alone.
    std::filesystem::remove_all(m_root / "_Cooking");
    std::filesystem::remove(m_root / "Art/a.txt");
    // An empty text still makes a file, of no bytes; only null leaves the file out. That separates
    // "is empty" from "is missing" in the expected lines.
    if (c.source) Make("Art/a.txt", c.source);
    if (c.cooked) Make("_Cooking/Art/a.txt.okedResource.gen", c.cooked);
    // Dating needs both files. In the case that has both, the copy is made the newer one, so it is
    // tried and set aside before the source is read.
    if (c.source && c.cooked) AgeSource(-10);
    zScanArchiveFolders(zEmptyViewA);
    std::string told;
    EXPECT_EQ(FetchTelling(told), "default");
    EXPECT_EQ(told, c.line);
    EXPECT_FALSE(std::filesystem::exists(Cooked())) << "nothing damaged is kept as a copy";
  }
}

TEST_F(CookedCopies, WithNeitherSourceNorCopyTheResourceHasDefaultContent) {
  std::filesystem::remove(m_root / "Art/a.txt");
  std::string told;
  EXPECT_EQ(FetchTelling(told), "default");
  EXPECT_EQ(told, "Error: Art/a.txt: is missing; the default content stands in\n");
  EXPECT_EQ(FetchTelling(told), "default");
  // Fetched twice, with the resource destroyed in between, and still told only once.
  EXPECT_EQ(told, "") << "once per file";
  EXPECT_FALSE(std::filesystem::exists(Cooked()));
}

TEST_F(CookedCopies, CacheStreamsAreReadAsObjectFilesAndOthersGoToTheImporters) {
  CookedResource written;
  written.m_sContent = "cached"_zl;
  const std::string cache = m_root / "Art/m.zgeo";
  // Saved in the archive folder under a cache name, so the file has the same object format as a
  // cooked copy.
  written.SaveCookedCopy(nullptr, zCString(V(cache)));
  zScanArchiveFolders(zEmptyViewA);

  CookedResource target;
  const zCMetaClass* meta = CookedResource::GetStaticMetaClass();
  EXPECT_TRUE(zLoadResourceCache(zCResourceRef("Art"_zl, "m.zgeo"_zl, nullptr), meta, &target));
  EXPECT_STREQ(target.m_sContent.GetText(), "cached");
  // TestImporter accepts any file, so a count of zero shows that the stream's name was decided on
  // before an importer was asked.
  EXPECT_EQ(TestImporter::s_iImports, 0) << "an importer that would accept it is not asked";

  Make("Art/m.fbx", "mesh");
  EXPECT_TRUE(zLoadResourceCache(zCResourceRef("Art"_zl, "m.fbx"_zl, nullptr), meta, &target));
  EXPECT_STREQ(target.m_sContent.GetText(), "imported");
  EXPECT_EQ(TestImporter::s_iImports, 1);

  // A damaged cache file makes the call return false, even though the target still holds content
  // from the loads before.
  zTestFolder::Write(cache, "\x07");
  EXPECT_FALSE(zLoadResourceCache(zCResourceRef("Art"_zl, "m.zgeo"_zl, nullptr), meta, &target));

  // Starts with a text of its own to show that the patterns replace it and are not added to it.
  zCString patterns("old"_zl);
  zCollectImporterFilePatterns(patterns, meta);
  EXPECT_STREQ(patterns.GetText(), "*.fbx");
}

TEST_F(CookedCopies, ATextStreamHoldsItsFilePathOrNothingForAMissingFile) {
  Make("Art/story.gm", "text");
  zScanArchiveFolders(zEmptyViewA);
  // Found through the attribute that BuildRegistry puts on zCTextStream's class; without it this
  // is null and the fetches below have no manager.
  zIResourceManager* streams = zGetResourceLoader(zCTextStream::GetStaticMetaClass());
  ASSERT_NE(streams, nullptr);
  zCResourceHandle handle;
  zGetResource(zCResourceRef("Art"_zl, "story.gm"_zl, zCTextStream::GetStaticMetaClass()), *streams, 0, handle);
  auto* text = static_cast<zCTextStream*>(handle.Get());
  // The stream's text is the path of the file, not the "text" written into it.
  EXPECT_EQ(std::string(text->GetText().GetText()), m_root / "Art/story.gm");
  EXPECT_FALSE(text->HoldsDefaultContent());

  zCResourceHandle missing;
  zGetResource(zCResourceRef("Art"_zl, "gone.gm"_zl, zCTextStream::GetStaticMetaClass()), *streams, 0, missing);
  auto* empty = static_cast<zCTextStream*>(missing.Get());
  EXPECT_TRUE(empty->GetText().IsEmpty());
  EXPECT_TRUE(empty->HoldsDefaultContent());
}

// The editor stand-in writes how many arguments it got and the first one, and exits with the code
// the test leaves in a file: the quoted path reaches it whole, spaces and ';' included.
TEST_F(CookedCopies, OpeningAReferenceInTheEditorPassesItsFilePathAsOneArgument) {
  Make("Art/my level; x.txt", "level");
  zScanArchiveFolders(zEmptyViewA);
  const std::string editor = m_root / "editor";
  const std::string report = m_root / "report";
  const std::string code = m_root / "code";
  // The script puts the argument count on the first line and the first argument on the second,
  // then exits with the number in the code file. A path split at its spaces would change the
  // count.
  zTestFolder::Write(editor, "#!/bin/sh\n{ echo \"$#\"; echo \"$1\"; } > '" + report + "'\nexit $(cat '" + code + "')\n");
  ASSERT_EQ(chmod(editor.c_str(), 0700), 0);
  const zCResourceRef ref("Art"_zl, "my level; x.txt"_zl, nullptr);
  zCString path;
  ref.GetFilePath(path);
  ASSERT_EQ(std::string(path.GetText()), m_root / "Art/my level; x.txt");

  // The variable belongs to the whole process. Results are kept in locals and checked after
  // unsetenv, so no check stands between setting and removing it.
  setenv("ZENGINE_EDITOR_PROGRAM", editor.c_str(), 1);
  zTestFolder::Write(code, "0");
  const bool opened = zOpenInEditor(ref);
  // Read before the second run, which writes the report anew. It relies on zOpenInEditor returning
  // only once the program has ended, as the exit code does too.
  const std::string told = zTestFolder::Read(report);
  zTestFolder::Write(code, "3");
  const bool failed = zOpenInEditor(ref);
  unsetenv("ZENGINE_EDITOR_PROGRAM");

  EXPECT_TRUE(opened);
  // The path arrives behind "-ed=" as part of the one argument, which is why the count is 1.
  EXPECT_EQ(told, "1\n-ed=" + std::string(path.GetText()) + "\n");
  EXPECT_FALSE(failed) << "an editor that exits with an error is reported";
}
