/*
 * Checks how folders below a data root become named archives, and how files are then found in them
 * as streams by name, path or suffix. The fixture writes a small folder tree and sets it as the
 * root; a test may change files or overrides, then scans and searches. Changes to an Archive.ini
 * come before the scan, because that is when it takes effect. Archives, overrides and the data
 * root are global state, so the fixture clears them after each of its tests. The last tests need
 * no scan: they cover the check of stream names and the notes that tell whether a cooked copy is
 * out of date.
 */
#include "common/files/zArchive.h"

#include "common/files/zResource.h"
#include "zTestFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

// A data root with an on-demand archive written with '@', an ignored folder, an old cooking folder,
// an eagerly listed archive whose Archive.ini includes two folders around a gap in the numbering,
// and the two folders it names.
class DataRoot : public ::testing::Test {
 protected:
  void SetUp() override {
    Make("@UI/a.png");
    Make("@UI/sub/b.png");
    Make("@UI/x.svn");
    Make("Skip/_ignore_");
    Make("Skip/c.png");
    Make("_CookingOld/d.png");
    Make("Eager/e.png");
    // Include1 is left out on purpose: reading stops at the gap, so Extra is included and Other is
    // not. One value ends with '\' and the other with '/'.
    zTestFolder::Write(m_root / "Eager/Archive.ini",
                       "[Updates]\nLoadOnDemand=0\n[Include]\nInclude0=Extra\\\nInclude2=Other/\n");
    Make("Extra/f.png");
    Make("Other/g.png");
    // Has to come before any scan, since the scans in these tests search this root.
    zSetDataRoot(zCStringView::FromSz(m_root.Path().c_str()));
  }
  // The archives and the overrides outlive the fixture object, so anything left here would be
  // found by the next test.
  void TearDown() override {
    zDestroyAllArchives();
    zClearArchiveOverrides();
  }

  // Makes the missing parent folders too. The content does not matter, as the searches go by name.
  void Make(const std::string& relative) {
    const std::string path = m_root / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    zTestFolder::Write(path, "x");
  }
  static zCStringView V(const char* text) { return zCStringView::FromSz(text); }

  // Destroyed after TearDown has run, so the archives are gone before the folder object they were
  // scanned from.
  zTestFolder m_root;
};

// Turns a null stream into "(none)", so a failed search shows up as a readable mismatch instead of
// a crash.
std::string NameOf(const zSArchiveStream* stream) { return stream ? stream->m_sName.GetText() : "(none)"; }

TEST_F(DataRoot, TheScanMakesArchivesOfTheFoldersItDoesNotSkip) {
  EXPECT_TRUE(zScanArchiveFolders(zEmptyViewA));

  // With false the search ignores the overrides; the override tests pass true.
  zCArchive* ui = zFindArchive(V("ui"), false);
  ASSERT_NE(ui, nullptr);
  EXPECT_STREQ(ui->GetName().GetText(), "UI") << "a leading '@' is not part of the name";
  EXPECT_EQ(zFindArchive(V("Skip"), false), nullptr) << "a folder holding an _ignore_ file is skipped";
  EXPECT_EQ(zFindArchive(V("_CookingOld"), false), nullptr) << "names starting with _Cooking are skipped";
  // Extra and Other count as archives of their own, although Eager's Archive.ini names them as
  // well.
  EXPECT_EQ(zGetArchives().GetCount(), 4u) << "UI, Eager, Extra and Other";

  // The first search in UI, which is on demand, so this call also lists its files.
  zSArchiveStream* b = ui->FindStream(V("SUB/B.PNG"));
  EXPECT_EQ(NameOf(b), "sub\\b.png") << "'/' stands for '\\' and letter case is ignored";
  ASSERT_NE(b, nullptr);
  // The stream's name uses '\', while its file path keeps '/' and the '@' of the folder.
  EXPECT_EQ(std::string(b->m_sFilePath.GetText()), m_root / "@UI/sub/b.png");
  EXPECT_EQ(b->m_pArchive, ui);
  EXPECT_EQ(ui->FindStream(V("x.svn")), nullptr) << "version-control files are no streams";

  zCArchive* eager = zFindArchive(V("Eager"), false);
  ASSERT_NE(eager, nullptr);
  EXPECT_NE(eager->FindStream(V("e.png")), nullptr);
  EXPECT_NE(eager->FindStream(V("f.png")), nullptr) << "Include0 adds its folder";
  EXPECT_EQ(eager->FindStream(V("g.png")), nullptr) << "the missing Include1 ends the reading";
  // Eager's own folder and Extra.
  EXPECT_EQ(eager->GetFolders().GetCount(), 2u);

  // The default archive answers to ">defrsc" here, while its own name, ">DEFARCHIVE", finds
  // nothing.
  EXPECT_EQ(zFindArchive(V(">defrsc"), false), zGetDefaultArchive());
  EXPECT_EQ(zFindArchive(V(">DEFARCHIVE"), false), nullptr) << "the default archive is not in the list";
  EXPECT_STREQ(zGetDefaultArchive()->GetName().GetText(), ">DEFARCHIVE");
}

// "Include0=../../../../../../" in an Archive.ini, run through the archive fuzz target, made the
// archive list the whole machine (over 2 GB and a minute).
TEST_F(DataRoot, IncludeFoldersOutsideTheRootAreLeftOut) {
  // The numbering has no gap, so all four values are read. Include0 and Include1 climb out
  // directly. Include2 enters Extra, returns to the root with the first ".." and leaves it with
  // the second. Include3 enters Other, returns to the root and ends in Extra, so it stays inside
  // and is kept.
  zTestFolder::Write(m_root / "Eager/Archive.ini",
                     "[Updates]\nLoadOnDemand=0\n[Include]\nInclude0=../../../../../../\nInclude1=..\\\nInclude2=Extra/../../\n"
                     "Include3=Other/../Extra\n");
  ASSERT_TRUE(zScanArchiveFolders(zEmptyViewA));
  zCArchive* eager = zFindArchive(V("Eager"), false);
  ASSERT_NE(eager, nullptr);
  ASSERT_EQ(eager->GetFolders().GetCount(), 2u) << "its own folder and Extra";
  // Entry 0 is the archive's own folder. The include is stored with its ".." already folded and a
  // '/' at the end.
  EXPECT_EQ(std::string(eager->GetFolders()[1].GetText()), m_root / "Extra/");
}

TEST_F(DataRoot, AnArchiveWithoutArchiveIniIsListedAtItsFirstSearch) {
  ASSERT_TRUE(zScanArchiveFolders(zEmptyViewA));
  zCArchive* ui = zFindArchive(V("UI"), false);
  ASSERT_NE(ui, nullptr);
  EXPECT_TRUE(ui->IsLoadOnDemand());
  // The scan made the archive but has not listed its files yet.
  EXPECT_EQ(ui->GetStreams().GetCount(), 0u);
  EXPECT_EQ(zFindArchive(V("Eager"), false)->GetStreams().GetCount(), 3u) << "LoadOnDemand=0 lists at once (e.png, Archive.ini, f.png)";

  // This search does the listing. It finds a.png and sub\b.png, hence the count of 2; x.svn is
  // left out.
  EXPECT_NE(ui->FindStream(V("a.png")), nullptr);
  EXPECT_EQ(ui->GetStreams().GetCount(), 2u);
  EXPECT_TRUE(ui->IsListed());

  // The failed scan comes between two good ones, and the count after it is still 4.
  EXPECT_FALSE(zScanArchiveFolders(V("/no/such/folder/"))) << "a root that is no folder";
  EXPECT_TRUE(zScanArchiveFolders(zEmptyViewA));
  EXPECT_EQ(zGetArchives().GetCount(), 4u) << "a rescan adds no archive twice";
  // The pointer ui was taken before the rescan and is used after it, so both the archive and its
  // streams have to stay where they are.
  EXPECT_EQ(zFindArchive(V("UI"), false)->FindStream(V("a.png")), ui->FindStream(V("a.png")))
      << "a rescan keeps the streams it knows";
}

// A link back to a folder above made the scan list the tree again at every level until the
// system's path limit, a minute before the first frame.
TEST_F(DataRoot, TheScanFollowsNoFolderLinkAndStopsAtASaneDepth) {
  Make("Eager/real/h.png");
  // A relative target is resolved from the folder that holds the link, so this one leads from
  // Eager/real back to Eager. The next leads to the data root, and the third points to a file.
  std::filesystem::create_directory_symlink("..", m_root / "Eager/real/loop");
  std::filesystem::create_directory_symlink(m_root.Path(), m_root / "Eager/root");
  std::filesystem::create_symlink(m_root / "Eager/e.png", m_root / "Eager/linked.png");
  // Forty nested folders, past the limit of 32, while shallow.png sits only two deep and shows
  // that the upper part of the same branch is still listed.
  std::string deep = "Eager";
  for (int i = 0; i < 40; ++i) deep += "/d";
  Make(deep + "/deep.png");
  Make("Eager/d/d/shallow.png");
  ASSERT_TRUE(zScanArchiveFolders(zEmptyViewA));
  zCArchive* eager = zFindArchive(V("Eager"), false);
  ASSERT_NE(eager, nullptr);
  // The streams form a linked list whose end is told by AtEnd, so the loop asks that instead of
  // testing for null.
  for (const zSArchiveStream* s = eager->GetStreams().Begin(); !zCArchiveStreamList::AtEnd(s); s = s->m_pNext) {
    EXPECT_EQ(std::string(s->m_sName.GetText()).find("loop"), std::string::npos) << s->m_sName.GetText();
    // A file listed through the link would be named "root\...", so the separator is part of the
    // text looked for.
    EXPECT_EQ(std::string(s->m_sName.GetText()).find("root\\"), std::string::npos) << s->m_sName.GetText();
  }
  EXPECT_NE(eager->FindStream(V("real/h.png")), nullptr);
  EXPECT_NE(eager->FindStream(V("linked.png")), nullptr) << "a file link is a file";
  EXPECT_NE(eager->FindStream(V("d/d/shallow.png")), nullptr);
  // Stream names are relative to the archive's folder, so the six characters of "Eager/" are cut
  // off.
  std::string deepName = deep.substr(6) + "/deep.png";
  EXPECT_EQ(eager->FindStream(zCStringView::FromSz(deepName.c_str())), nullptr) << "deeper than 32 folders";
}

// The index answers as the walk did: the newest entry of the name, letter case ignored.
TEST_F(DataRoot, AStreamIsFoundByNameIgnoringCaseAsTheNewestEntry) {
  // A plain archive filled by hand: no scan takes part, and AddStream gets the file path first and
  // the name second.
  zCArchive archive;
  zSArchiveStream* first = archive.AddStream(V("/a/One.png"), V("Sub\\One.png"));
  EXPECT_EQ(archive.FindListedStream(V("sub\\ONE.PNG")), first);
  // The same name in other letter case, so from here on the search gives this entry and no longer
  // the first.
  zSArchiveStream* second = archive.AddStream(V("/b/one.png"), V("SUB\\one.png"));
  EXPECT_EQ(archive.FindListedStream(V("Sub\\One.png")), second);
  EXPECT_EQ(archive.FindStream(V("sub/one.png")), second);
  EXPECT_EQ(archive.FindListedStream(V("Sub\\Two.png")), nullptr);
  // The index has to be emptied along with the streams, or the next search would return a pointer
  // to a destroyed one.
  archive.DestroyStreams();
  EXPECT_EQ(archive.FindListedStream(V("Sub\\One.png")), nullptr);
}

TEST_F(DataRoot, FileAndSuffixSearchesWalkEveryArchive) {
  ASSERT_TRUE(zScanArchiveFolders(zEmptyViewA));
  const std::string path = m_root / "@UI/sub/b.png";
  std::string upper = path;
  // The cast matters because toupper is undefined for negative values, which a plain char may
  // hold.
  for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(NameOf(zFindStreamByFilePath(V(upper.c_str()))), "sub\\b.png") << "on-demand archives are listed first";
  EXPECT_EQ(NameOf(zFindStreamBySuffix(V("B.png"))), "sub\\b.png");
  EXPECT_EQ(zFindStreamBySuffix(V("nothing.png")), nullptr);
}

TEST_F(DataRoot, AnOverrideRedirectsRequestsAndFallsBackToTheRequestedArchive) {
  // Only the first option gives a pair. The second has an empty archive name, the third an empty
  // folder name and the fourth no second '@'. The last is dropped for its capital 'O': the option
  // itself is matched with its letter case.
  const char* argv[] = {"voidhaul", "-override@Eager@UI", "-override@@UI", "-override@A@", "-override@A", "-Override@X@Y"};
  zParseOverrideOptions(6, argv);
  ASSERT_EQ(zGetArchiveOverrides().GetCount(), 1u) << "pairs with an empty part or no second '@' are ignored";
  EXPECT_STREQ(zGetArchiveOverrides()[0].m_sArchiveName.GetText(), "Eager");
  EXPECT_STREQ(zGetArchiveOverrides()[0].m_sFolderName.GetText(), "UI");

  ASSERT_TRUE(zScanArchiveFolders(zEmptyViewA));
  zCArchive* ui = zFindArchive(V("UI"), false);
  zCArchive* eager = zFindArchive(V("Eager"), false);
  // The pair Eager, UI reads as "Eager stands in for UI": a request for UI gets Eager, which
  // passes on to UI what it does not hold itself.
  EXPECT_EQ(zFindArchive(V("ui"), true), eager);
  EXPECT_EQ(eager->GetNextArchive(), ui) << "a search that misses in Eager continues in UI";
  EXPECT_EQ(zFindArchive(V("Eager"), true), eager);
}

TEST_F(DataRoot, OverridesThatLinkArchivesInACircleDoNotHoldTheSearch) {
  // Two archives that each stand in for the other, and one that stands in for itself. A search
  // following such links without a stop would hang here rather than fail an expectation.
  const char* argv[] = {"-override@Eager@UI", "-override@UI@Eager", "-override@Other@Other"};
  zParseOverrideOptions(3, argv);
  ASSERT_TRUE(zScanArchiveFolders(zEmptyViewA));
  EXPECT_NE(zFindArchive(V("UI"), true), nullptr);
  EXPECT_NE(zFindArchive(V("Other"), true), nullptr);
}

TEST_F(DataRoot, CookedCopiesWhoseSourceIsGoneStillMakeStreams) {
  // A cooked name is the stream's name, the class and "gen", joined by dots: gone.png.Texture.gen
  // gives the stream gone.png. With noclass.gen nothing is left for a class once "gen" is taken
  // off.
  Make("_Cooking/@UI/gone.png.Texture.gen");
  Make("_Cooking/@UI/deep,dir,h.png.Texture.gen");
  Make("_Cooking/@UI/noclass.gen");
  Make("_Cooking/Only/i.png.Texture.gen");
  zSetArchiveScanFlag(true);
  ASSERT_TRUE(zScanArchiveFolders(zEmptyViewA));

  zCArchive* ui = zFindArchive(V("UI"), false);
  zSArchiveStream* gone = ui->FindStream(V("gone.png"));
  ASSERT_NE(gone, nullptr);
  // An empty file path marks a stream that is known only from its cooked copy.
  EXPECT_TRUE(gone->m_sFilePath.IsEmpty());
  EXPECT_NE(ui->FindStream(V("deep\\dir\\h.png")), nullptr) << "',' in a cooked name stands for a folder";
  EXPECT_EQ(ui->FindStream(V("noclass")), nullptr);
  EXPECT_EQ(ui->FindStream(V("noclass.gen")), nullptr) << "a cooked file without a class part is skipped";
  EXPECT_EQ(ui->FindStream(V("a.png"))->m_sFilePath.IsEmpty(), false) << "streams with sources keep their files";

  zCArchive* only = zFindArchive(V("Only"), false);
  ASSERT_NE(only, nullptr) << "a cooked folder without a source folder still makes an archive";
  EXPECT_NE(only->FindStream(V("i.png")), nullptr);
}

TEST_F(DataRoot, CookedNamesJoinTheArchiveFolderTheStreamAndTheClass) {
  ASSERT_TRUE(zScanArchiveFolders(zEmptyViewA));
  zSArchiveStream* b = zFindArchive(V("UI"), false)->FindStream(V("sub\\b.png"));
  ASSERT_NE(b, nullptr);
  // The first function gives the path without the class, with '\' turned into '/' and the '@' of
  // the folder kept. The second appends the class name and ".gen"; the archive's own class serves
  // as the example.
  const zCString cooked = zCookedFilePath(*b);
  EXPECT_EQ(std::string(cooked.GetText()), m_root / "_Cooking/@UI/sub/b.png");
  EXPECT_EQ(std::string(zCookedFileName(cooked, *zCArchive::GetStaticMetaClass()).GetText()),
           m_root / "_Cooking/@UI/sub/b.png.Archive.gen");
}

TEST_F(DataRoot, AnArchiveGivesItsIncludeFoldersInOrder) {
  zTestFolder::Write(m_root / "Eager/Archive.ini", "[Updates]\nLoadOnDemand=0\n[Include]\nInclude0=Other\nInclude1=Extra\\\n");
  ASSERT_TRUE(zScanArchiveFolders(zEmptyViewA));
  zCTArray<zCString> folders;
  // Put in first to show that the function empties the array instead of adding to it.
  folders.Append(zCString("stale"_zl));
  zReadArchiveIncludes(*zFindArchive(V("Eager"), false), folders);
  ASSERT_EQ(folders.GetCount(), 2u) << "the archive's own folder is not one of its includes";
  EXPECT_EQ(std::string(folders[0].GetText()), m_root / "Other/") << "in the order of Archive.ini, each ending with '/'";
  EXPECT_EQ(std::string(folders[1].GetText()), m_root / "Extra/");

  // The array still holds the two folders from above, so a count of 0 again means it was emptied.
  zReadArchiveIncludes(*zFindArchive(V("UI"), false), folders);
  EXPECT_EQ(folders.GetCount(), 0u) << "an archive without includes gives none";
}

TEST_F(DataRoot, DestroyingTheArchivesForgetsThemAndTheDataRoot) {
  ASSERT_TRUE(zScanArchiveFolders(zEmptyViewA));
  // The default archive is not in the list that the destruction empties, so it gets a stream of
  // its own to lose.
  zGetDefaultArchive()->AddStream(">DEFRSC"_zl, ">NULL_STREAM"_zl);
  EXPECT_STREQ(zGetDefaultArchive()->FindStream(V(">defrsc"))->m_sName.GetText(), ">DEFRSC")
      << "a stream added as >NULL_STREAM is named by its file path";
  zDestroyAllArchives();
  EXPECT_EQ(zGetArchives().GetCount(), 0u);
  EXPECT_EQ(zGetDefaultArchive()->GetStreams().GetCount(), 0u);
  // The data root goes too, so it has to be set again before the next scan.
  EXPECT_TRUE(zGetDataRoot().IsEmpty());
  EXPECT_EQ(zFindArchive(V("UI"), false), nullptr);
}

TEST(zIsSafeStreamName, RefusesNamesThatLeaveTheirFolder) {
  // ".." is refused only as a whole part of the path, so "a..b.png" passes. A leading separator
  // and a ':' are refused, while an empty name is accepted.
  struct Case {
    const char* name;
    bool safe;
  } cases[] = {
      {"a.png", true},         {"sub\\b.png", true},    {"a..b.png", true},     {"..\\..\\etc\\passwd", false},
      {"sub/../../x", false},  {"..", false},           {"/etc/passwd", false}, {"\\x", false},
      {"C:\\x", false},        {"a:b", false},          {"", true},
  };
  for (const Case& c : cases) EXPECT_EQ(zIsSafeStreamName(zCStringView::FromSz(c.name)), c.safe) << c.name;
  // The length is given by hand: a view made from a terminated string would stop at the zero and
  // see only "a".
  const char withNul[] = {'a', '\0', 'b'};
  EXPECT_FALSE(zIsSafeStreamName(zCStringView(withNul, 3)));
}

}  // namespace

// A copy's note names its source's content and how the system last left the source: a source left
// as it was is trusted without being read (a note whose content words are wrong, its stamp right,
// passes), while any change to the source has its content read and compared; the same content
// under a new stamp keeps the copy and the note learns the stamp.
TEST(zIsCookedFileStale, ASourceUntouchedSinceItsNoteIsNotReadAgain) {
  zTestFolder root;
  const std::string source = root / "a.txt", cooked = root / "a.txt.gen";
  zTestFolder::Write(source, "content");
  zTestFolder::Write(cooked, "copy");
  // An explicit time, so that setting it five seconds earlier below is sure to change the stamp.
  const auto past = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  std::filesystem::last_write_time(source, past);
  const zCString notePath = zCookedSourceNotePath(zCStringView::FromSz(cooked.c_str()));
  zCString note;
  ASSERT_TRUE(zDescribeCookedSource(zCStringView::FromSz(source.c_str()), note));
  const std::string described = note.GetText();
  // The stamp starts at the second space of the note. It keeps that space, so it can be put
  // straight behind other content words.
  const std::size_t stampAt = described.find(' ', described.find(' ') + 1);
  // Without a second space the substr below would throw, so the test stops here and shows the
  // note.
  ASSERT_NE(stampAt, std::string::npos) << described;
  const std::string stamp = described.substr(stampAt);

  struct Case {
    const char* what;
    std::string note;
    bool touchSource;
    bool stale;
    bool learns;  // the note is written again with the source's stamp
  } cases[] = {
      {"the note as written", described, false, false, false},
      {"other content words, the same stamp: not read", "1 00000000" + stamp, false, false, false},
      {"other content words, the source touched: read and compared", "1 00000000" + stamp, true, true, false},
      {"the same content, the source touched: kept", described, true, false, true},
      {"a note without a stamp, the same content", described.substr(0, stampAt), false, false, true},
  };
  // The source's time is not put back between cases, so the ones that need it untouched come
  // first. By the last case the source already carries the earlier time.
  for (const Case& c : cases) {
    zTestFolder::Write(notePath.GetText(), c.note);
    if (c.touchSource) std::filesystem::last_write_time(source, past - std::chrono::seconds(5));
    EXPECT_EQ(zIsCookedFileStale(zCStringView::FromSz(cooked.c_str()), zCStringView::FromSz(source.c_str())), c.stale) << c.what;
    // Described again after the call, because touching the source changed its stamp: this is the
    // note a fresh copy would get.
    zCString now;
    ASSERT_TRUE(zDescribeCookedSource(zCStringView::FromSz(source.c_str()), now));
    // The note on disk matches the fresh one in two ways: it was just rewritten, or it was right
    // from the start, as in the first case. In the second and third cases the wrong words have to
    // be still there.
    EXPECT_EQ(zTestFolder::Read(notePath.GetText()) == now.GetText(), c.learns || c.note == now.GetText()) << c.what;
  }
}
