/*
 * Exercises the zsys file calls on real files: pattern matching, listing, atomic saves, copying
 * and moving, mapping, and the removal of left-over temporary files. Tests that need files build
 * them in their own zTestFolder, act through zsys, then check contents, mode bits or a fresh
 * listing, so that a stray temporary file shows up as well as wrong bytes. Save failures are
 * forced by a hook that runs before the rename or by zCTestSaveFault, either in a child process or
 * in a block that ends before the results are read.
 */
#include "platform/files/zsysFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "zTestFolder.h"
#include "zTestSaveFaults.h"
#include "zTestHook.h"

namespace {

// Masking with 07777 drops the file type and keeps the permission, set-id and sticky bits: a
// regular file's 0100640 becomes 0640.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// Keeps the order of the entries, so comparing the result checks the sorting too. A folder gets a
// trailing slash, which tells "Sub/" from a file "Sub".
std::vector<std::string> Names(const std::vector<zsys::DirEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.name + (e.isDirectory ? "/" : ""));
  return out;
}

}  // namespace

// A pattern must cover the whole name, ignoring case: "*a*b" takes "xaxxb" but not "xaxxbc". "?"
// stands for exactly one character, "*.*" also takes names without a dot, and brackets are plain
// characters, so "[a]" matches "[A]" and not "a".
TEST(zsysFiles, PatternsMatchLikeTheDataWritesThem) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*", "anything", true},      {"*.*", "noext", true},          {"*.ini", "Engine.INI", true},
      {"*.ini", "a.ini.bak", false}, {"a?c", "abc", true},            {"a?c", "ac", false},
      {"*~GAM.xls", "Menu~GAM.xls", true}, {"*a*b", "xaxxb", true},   {"*a*b", "xaxxbc", false},
      {"[a]", "a", false},          {"[a]", "[A]", true},            {"", "", true},
  };
  for (const Case& c : cases) EXPECT_EQ(zsys::MatchPattern(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}

TEST(zsysFiles, ListingIsSortedWhateverTheCreationOrder) {
  zTestFolder dir;
  // Created in an order no sort would produce; letters compare as upper case, so '_' (after 'Z')
  // comes after every letter.
  for (const char* f : {"_last", "b.txt", "A.txt", "a2.txt", "B1.txt"}) zTestFolder::Write(dir / f, "x");
  ASSERT_TRUE(zsys::CreateDirectory((dir / "Sub").c_str()));
  std::vector<zsys::DirEntry> all;
  ASSERT_TRUE(zsys::ListDirectory(dir.Path().c_str(), "*", &all));
  // Upper-cased, "A.TXT" precedes "A2.TXT" because '.' sorts before '2'. "Sub/" stands among the
  // files by its name: folders form no group of their own.
  EXPECT_EQ(Names(all), (std::vector<std::string>{"A.txt", "a2.txt", "b.txt", "B1.txt", "Sub/", "_last"}));

  // The seeded entry shows that a listing appends. It stays first although "KEPT" would sort after
  // "B1.TXT", so only the added entries are sorted.
  std::vector<zsys::DirEntry> txt{{"kept", false}};
  ASSERT_TRUE(zsys::ListDirectory(dir.Path().c_str(), "*.TXT", &txt));
  EXPECT_EQ(Names(txt), (std::vector<std::string>{"kept", "A.txt", "a2.txt", "b.txt", "B1.txt"}));

  std::vector<zsys::DirEntry> none{{"kept", false}};
  EXPECT_FALSE(zsys::ListDirectory((dir / "missing").c_str(), "*", &none));
  EXPECT_EQ(none.size(), 1u);
}

TEST(zsysFiles, ACrashBetweenWritingAndRenamingLeavesTheOldFile) {
  zTestFolder dir;
  const std::string target = dir / "settings.ini";
  zTestFolder::Write(target, "old contents");
  // The statement runs in a child process, so the hook set there does not reach this one. _exit
  // skips destructors and stream flushing, much as a kill would, and code 7 proves that the hook
  // was reached; the parent then reads what was left on disk.
  EXPECT_EXIT(
      {
        zsys::SetBeforeRenameHook([](const char*, const char*) { _exit(7); });
        zsys::WriteFileAtomic(target.c_str(), "new", 3);
      },
      ::testing::ExitedWithCode(7), "");
  EXPECT_EQ(zTestFolder::Read(target), "old contents");
}

TEST(zsysFiles, AFailedRenameReportsFailureAndKeepsTheOldFile) {
  zTestFolder dir;
  const std::string target = dir / "data.bin";
  zTestFolder::Write(target, "old");
  // Taking the temporary file away makes the rename fail.
  {
    const zCTestHook failingRename(&zsys::SetBeforeRenameHook, [](const char* temp, const char*) { unlink(temp); });
    EXPECT_FALSE(zsys::WriteFileAtomic(target.c_str(), "new", 3));
  }
  EXPECT_EQ(zTestFolder::Read(target), "old");

  // A new file under any temporary name would appear here beside data.bin.
  std::vector<zsys::DirEntry> left;
  zsys::ListDirectory(dir.Path().c_str(), "*", &left);
  EXPECT_EQ(Names(left), std::vector<std::string>{"data.bin"});
}

TEST(zsysFiles, EveryWholeFileSaveFailsCleanlyAtAFailedWriteOrRename) {
  const struct {
    const char* name;
    // Lambdas without captures convert to this plain function pointer. The shared signature lets
    // one loop drive all the saves, so those that write from memory ignore the source.
    bool (*save)(const std::string& source, const std::string& target);
  } saves[] = {
      {"WriteFileAtomic", [](const std::string&, const std::string& t) { return zsys::WriteFileAtomic(t.c_str(), "new", 3); }},
      {"WritePrivateFileAtomic",
       [](const std::string&, const std::string& t) { return zsys::WritePrivateFileAtomic(t.c_str(), "new", 3); }},
      {"CopyFile", [](const std::string& s, const std::string& t) { return zsys::CopyFile(s.c_str(), t.c_str(), true); }},
  };
  for (zETestSaveFault fault : kTestSaveFaults) {
    for (const auto& save : saves) {
      // A new folder for each pair of fault and save keeps the leftovers of one failure out of the
      // next check.
      zTestFolder dir;
      zTestFolder::Write(dir / "source", "new");
      zTestFolder::Write(dir / "target", "old");
      {
        zCTestSaveFault failing(fault);
        EXPECT_FALSE(save.save(dir / "source", dir / "target")) << save.name << ", " << zTestSaveFaultName(fault);
      }
      EXPECT_EQ(zTestFolder::Read(dir / "target"), "old") << save.name << ", " << zTestSaveFaultName(fault);
      std::vector<zsys::DirEntry> left;
      zsys::ListDirectory(dir.Path().c_str(), "*", &left);
      EXPECT_EQ(Names(left), (std::vector<std::string>{"source", "target"})) << save.name << ", " << zTestSaveFaultName(fault);
    }
  }
}

TEST(zsysFiles, AClosedWriterReplacesItsTargetOnlyWhenCommitted) {
  zTestFolder dir;
  zTestFolder::Write(dir / "a", "old a");
  zTestFolder::Write(dir / "b", "old b");
  {
    // Close ends the writing but leaves the target alone; only Commit replaces it. Two writers can
    // thus both be finished before either target changes, and destroying a closed writer without
    // Commit drops its new contents and its temporary file.
    zsys::AtomicFileWriter a, b;
    ASSERT_TRUE(a.Open((dir / "a").c_str()) && a.Write("new a", 5) && a.Close());
    ASSERT_TRUE(b.Open((dir / "b").c_str()) && b.Write("new b", 5) && b.Close());
    EXPECT_FALSE(a.Write("late", 4)) << "a closed writer takes no more bytes";
    EXPECT_EQ(zTestFolder::Read(dir / "a"), "old a");
    EXPECT_TRUE(a.Commit());
    EXPECT_EQ(zTestFolder::Read(dir / "a"), "new a");
    // b goes out of scope closed but not committed.
  }
  EXPECT_EQ(zTestFolder::Read(dir / "b"), "old b");
  std::vector<zsys::DirEntry> left;
  zsys::ListDirectory(dir.Path().c_str(), "*", &left);
  EXPECT_EQ(Names(left), (std::vector<std::string>{"a", "b"}));
}

TEST(zsysFiles, AtomicWritesReplaceContentsKeepModeAndRefuseReadOnlyTargets) {
  zTestFolder dir;
  const std::string target = dir / "f.txt";
  zTestFolder::Write(target, "0123456789");
  chmod(target.c_str(), 0640);
  // The new contents are shorter than the old on purpose: overwriting in place without truncating
  // would leave "ab23456789".
  ASSERT_TRUE(zsys::WriteFileAtomic(target.c_str(), "ab", 2));
  EXPECT_EQ(zTestFolder::Read(target), "ab");
  EXPECT_EQ(ModeOf(target), 0640u);

  // Owner write bit clear: refused even for a user (root) whom the system would let write.
  chmod(target.c_str(), 0444);
  EXPECT_TRUE(zsys::IsReadOnly(target.c_str()));
  EXPECT_FALSE(zsys::WriteFileAtomic(target.c_str(), "cd", 2));
  EXPECT_EQ(zTestFolder::Read(target), "ab");
  ASSERT_TRUE(zsys::ClearReadOnly(target.c_str()));
  EXPECT_FALSE(zsys::IsReadOnly(target.c_str()));
  // Only the owner's write bit is added: 0444 | 0200 is 0644.
  EXPECT_EQ(ModeOf(target), 0644u);

  EXPECT_FALSE(zsys::WriteFileAtomic(dir.Path().c_str(), "x", 1)) << "a folder is no file";
  EXPECT_FALSE(zsys::WriteFileAtomic((dir / "missing/f").c_str(), "x", 1));

  // An abandoned writer leaves nothing behind.
  {
    // Neither Close nor Commit is called, so neither "never" nor a temporary file may remain, even
    // with bytes already put into the stream.
    zsys::AtomicFileWriter w;
    ASSERT_TRUE(w.Open((dir / "never").c_str()));
    std::fputs("lost", w.File());
  }
  std::vector<zsys::DirEntry> left;
  zsys::ListDirectory(dir.Path().c_str(), "*", &left);
  EXPECT_EQ(Names(left), std::vector<std::string>{"f.txt"});
}

TEST(zsysFiles, CopyAndMoveNeverReplaceUnlessAsked) {
  zTestFolder dir;
  const std::string a = dir / "a", b = dir / "b", c = dir / "c";
  zTestFolder::Write(a, "A");
  zTestFolder::Write(b, "B");
  chmod(a.c_str(), 0600);

  EXPECT_FALSE(zsys::CopyFile(a.c_str(), b.c_str(), false));
  EXPECT_EQ(zTestFolder::Read(b), "B");
  EXPECT_TRUE(zsys::CopyFile(a.c_str(), b.c_str(), true));
  EXPECT_EQ(zTestFolder::Read(b), "A");
  // The copy takes over the mode of its source, also when it replaces an existing file.
  EXPECT_EQ(ModeOf(b), 0600u);
  EXPECT_FALSE(zsys::CopyFile(dir.Path().c_str(), c.c_str(), true)) << "folders are not copied as files";

  zTestFolder::Write(b, "B");
  // MoveFile has no flag for replacing, so an existing target makes it fail. The source must
  // survive that, as the next move still needs it.
  EXPECT_FALSE(zsys::MoveFile(a.c_str(), b.c_str()));
  EXPECT_EQ(zTestFolder::Read(b), "B");
  EXPECT_TRUE(zsys::MoveFile(a.c_str(), c.c_str()));
  EXPECT_FALSE(zsys::IsFile(a.c_str()));
  EXPECT_EQ(zTestFolder::Read(c), "A");

  EXPECT_FALSE(zsys::DeleteFile(dir.Path().c_str()));
  EXPECT_TRUE(zsys::DeleteFile(c.c_str()));
  EXPECT_FALSE(zsys::DeleteFile(c.c_str()));
}

TEST(zsysFiles, FolderTreesCopyIntoTheTarget) {
  zTestFolder dir;
  ASSERT_TRUE(zsys::CreateDirectory((dir / "from").c_str()));
  ASSERT_TRUE(zsys::CreateDirectory((dir / "from/deep").c_str()));
  EXPECT_FALSE(zsys::CreateDirectory((dir / "from").c_str()));
  zTestFolder::Write(dir / "from/deep/f", "F");
  ASSERT_TRUE(zsys::CreateDirectory((dir / "to").c_str()));
  zTestFolder::Write(dir / "to/deep", "");  // a file where the tree wants a folder
  EXPECT_FALSE(zsys::CopyFolderTree((dir / "from").c_str(), (dir / "to").c_str()));
  // DeleteFile refuses folders, so this also proves that the failed copy did not turn the blocking
  // file into one.
  ASSERT_TRUE(zsys::DeleteFile((dir / "to/deep").c_str()));
  // The contents of "from" land directly in "to", giving "to/deep/f" and not "to/from/deep/f". An
  // existing target folder is no error.
  EXPECT_TRUE(zsys::CopyFolderTree((dir / "from").c_str(), (dir / "to").c_str()));
  EXPECT_EQ(zTestFolder::Read(dir / "to/deep/f"), "F");
  EXPECT_FALSE(zsys::CopyFolderTree((dir / "nothing").c_str(), (dir / "to").c_str()));
}

TEST(zsysFiles, AppDataFolderComesFromTheEnvironment) {
  std::string out = "untouched";
  unsetenv("XDG_DATA_HOME");
  unsetenv("HOME");
  EXPECT_FALSE(zsys::GetAppDataFolder(&out));
  EXPECT_EQ(out, "untouched");

  setenv("HOME", "/home/pilot", 1);
  ASSERT_TRUE(zsys::GetAppDataFolder(&out));
  EXPECT_EQ(out, "/home/pilot/.local/share");

  // HOME is still set here, so this shows that XDG_DATA_HOME wins. It is used without
  // "/.local/share", and its trailing slash is dropped.
  setenv("XDG_DATA_HOME", "/data/pilot/", 1);
  ASSERT_TRUE(zsys::GetAppDataFolder(&out));
  EXPECT_EQ(out, "/data/pilot");
}

TEST(zsysFiles, TemporaryTextFilesLiveInAPrivateFolder) {
  zTestFolder dir;
  setenv("TMPDIR", dir.Path().c_str(), 1);
  std::string path;
  ASSERT_TRUE(zsys::WriteTempTextFile("line 1\nline 2\n", &path));
  EXPECT_EQ(zTestFolder::Read(path), "line 1\nline 2\n");
  std::filesystem::path p(path);
  EXPECT_EQ(p.extension(), ".txt");
  EXPECT_EQ(p.filename().string().rfind("tmp", 0), 0u);
  // Two steps up from the file lies the folder named by TMPDIR. parent_path() yields no trailing
  // slash while dir.Path() ends in one, hence the added "/".
  EXPECT_EQ(p.parent_path().parent_path().string() + "/", dir.Path());
  EXPECT_EQ(ModeOf(p.parent_path().string()), 0700u);
}

TEST(zsysFiles, AMappedFileHoldsTheFileBytesAndNothingElseMapsToNothing) {
  zTestFolder dir;
  zTestFolder::Write(dir / "cooked", "abcdef");
  zTestFolder::Write(dir / "empty", "");
  ASSERT_TRUE(zsys::CreateDirectory((dir / "folder").c_str()));
  {
    const zsys::MappedFile file((dir / "cooked").c_str(), 100);
    ASSERT_NE(file.Data(), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.Data()), file.Size()), "abcdef");
  }
  struct Case {
    const char* name;
    // Largest file size accepted. "cooked" holds 6 bytes, so a limit of 5 refuses it whole instead
    // of mapping its first 5 bytes.
    std::uint64_t maxSize;
  } const cases[] = {{"cooked", 5}, {"empty", 100}, {"folder", 100}, {"missing", 100}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const zsys::MappedFile file((dir / c.name).c_str(), c.maxSize);
    EXPECT_EQ(file.Data(), nullptr);
    EXPECT_EQ(file.Size(), 0u);
  }
}

// Each opened as data, none may hold the open: a FIFO without a writer would wait for ever.
TEST(zsysFiles, OnlyRegularFilesOpenForReading) {
  zTestFolder folder;
  const std::string file = folder / "file";
  const std::string fifo = folder / "fifo";
  zTestFolder::Write(file, "bytes");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directories(folder / "dir");
  const struct {
    std::string path;
    int error;  // 0: opens
  } cases[] = {{file, 0}, {fifo, EINVAL}, {folder / "dir", EISDIR}, {"/dev/null", EINVAL}, {folder / "none", ENOENT}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Cleared so that a value left by an earlier case cannot pass for the error of this one.
    errno = 0;
    const int fd = zsys::OpenRegularFile(c.path.c_str());
    EXPECT_EQ(fd >= 0, c.error == 0);
    if (fd >= 0) close(fd);
    else EXPECT_EQ(errno, c.error);
    std::FILE* stream = zsys::OpenRegularFileStream(c.path.c_str(), "rb");
    EXPECT_EQ(stream != nullptr, c.error == 0);
    if (stream) std::fclose(stream);
    zsys::MappedFile mapped(c.path.c_str(), 1 << 20);
    EXPECT_EQ(mapped.Data() != nullptr, c.error == 0);
    // The two negations together demand that the copy succeeds exactly when the case opens.
    // Replacing is allowed because the first case leaves "copy" behind; without it the later cases
    // would fail for that reason alone.
    EXPECT_FALSE(zsys::CopyFile(c.path.c_str(), (folder / "copy").c_str(), true) != (c.error == 0));
  }
  EXPECT_TRUE(zsys::IsSpecialFile(fifo.c_str()));
  EXPECT_FALSE(zsys::IsSpecialFile(file.c_str()));
  EXPECT_EQ(zsys::OpenRegularFileStream(file.c_str(), "r+"), nullptr) << "read modes only";
}

// A save killed between its write and its rename leaves ".<name>.tmp" and eight letters or digits;
// nothing else in the folder is touched.
TEST(zsysFiles, StaleTemporaryFilesOfKilledSavesAreRemoved) {
  zTestFolder folder;
  const char* stale[] = {".Ann.sav.tmpAbC12345", ".LocalSettings.sav.tmp00000000"};
  // Each name misses the form in one way: no leading dot on the first, no suffix, seven
  // characters, eight with a '!' among them, no leading dot again, and nothing between the dot and
  // ".tmp".
  const char* kept[] = {"Ann.sav", ".Ann.sav.tmp", ".Ann.sav.tmpAbC1234", ".Ann.sav.tmpAbC1234!", "x.tmpAbC12345", ".tmpAbC12345"};
  for (const char* name : stale) zTestFolder::Write(folder / name, "x");
  for (const char* name : kept) zTestFolder::Write(folder / name, "x");
  // "Folder12" has eight letters and digits, so the name fits the form; it is kept for being a
  // folder.
  std::filesystem::create_directories(folder / ".Bob.sav.tmpFolder12");
  EXPECT_EQ(zsys::RemoveStaleTempFiles(folder.Path().c_str()), 2);
  for (const char* name : stale) EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
  for (const char* name : kept) EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
  EXPECT_TRUE(std::filesystem::is_directory(folder / ".Bob.sav.tmpFolder12"));
  EXPECT_EQ(zsys::RemoveStaleTempFiles((folder / "none").c_str()), 0);
}
