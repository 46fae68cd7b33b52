/*
 * Checks the file helpers against the real file system: paths, folders, listings, whole files,
 * marked blocks inside a text file, copies of trees, polling for changes and starting programs.
 * Tests that touch files work in a temporary folder of their own and compare the outcome as plain
 * strings. Where a write must be proven or ruled out, the file's time is first set far back, so
 * that any write shows. Timing is mostly driven by values passed in or by blocking reads, so no
 * test has to sleep. A few tests change environment variables, which belong to the whole process.
 */
#include "common/files/zFiles.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/files/zFolderWatch.h"
#include "platform/files/zsysFiles.h"
#include "zTestFolder.h"

namespace {

zCString Str(const std::string& s) { return zCString(s.c_str()); }

// Sets the access and modification times to 1000 seconds after the epoch, a value no fresh write
// can produce.
void Age(const std::string& path) {
  struct timespec times[2] = {{1000, 0}, {1000, 0}};
  utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// Whole seconds are enough to tell the 1000 set by Age from the time of a new write.
std::int64_t MTime(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mtim.tv_sec;
}

// Joins name and path as "name|path", so one comparison covers both as well as the order. An entry
// without a path reads "name|".
std::vector<std::string> Pairs(const zCTArray<zSDirEntry>& entries) {
  std::vector<std::string> out;
  for (const zSDirEntry& e : entries) out.push_back(std::string(e.m_sName.GetText()) + "|" + e.m_sPath.GetText());
  return out;
}

// Takes the size from the string, so zero bytes inside it are copied too.
zCTArray<zUInt8> Bytes(const std::string& s) {
  zCTArray<zUInt8> a;
  a.InsertCopies(0, reinterpret_cast<const zUInt8*>(s.data()), zUInt(s.size()));
  return a;
}

}  // namespace

TEST(zFiles, NormalizingFoldsDotsWhicheverSeparatorIsUsed) {
  // In "a/../../b" the first ".." takes away a, and the second finds nothing left and stays:
  // "../b". Below "/" there is nothing to climb to, so "/../a" gives "/a". A leading "./" and a
  // double separator are left as they are.
  struct Case {
    const char* path;
    const char* normal;
  } cases[] = {
      {"a/b/../c/./d", "a/c/d"}, {"a\\b\\..\\c\\.\\d", "a/c/d"}, {"a/./b", "a/b"},   {"a/../../b", "../b"},
      {"a\\..\\..\\b", "../b"},  {"./a", "./a"},                  {"a/b/", "a/b/"},   {"../x", "../x"},
      {"./../x", "./../x"},      {"/a/../b", "/b"},               {"/../a", "/a"},    {"/..", "/"},
      {"a/b/../../..", ".."},    {"", ""},                        {"a//b", "a//b"},
  };
  for (const Case& c : cases) {
    zCString path(c.path);
    // The path is changed in place.
    zNormalizePath(path);
    EXPECT_STREQ(path.GetText(), c.normal) << c.path;
  }
}

TEST(zFiles, FolderPathsAreCreatedWithAllTheirParents) {
  zTestFolder dir;
  const zCString deep = Str(dir / "a/b/c/");
  // Three levels are missing here, and one call makes them all.
  EXPECT_TRUE(zCreateDirectoryPath(deep, false));
  EXPECT_TRUE(zIsDirectory(deep));
  EXPECT_TRUE(zCreateDirectoryPath(deep, false)) << "an existing folder is fine without force";
  EXPECT_FALSE(zCreateDirectoryPath(deep, true)) << "with force the folder itself must be new";
  EXPECT_TRUE(zCreateDirectoryPath(Str(dir / "a/b/d/"), true)) << "one missing level under existing parents";

  zTestFolder::Write(dir / "file", "x");
  EXPECT_FALSE(zCreateDirectoryPath(Str(dir / "file/sub/"), false)) << "a file is no parent";
  // Here the flag asks for the missing parents. With it x and y are both made; without it p is
  // missing and the call fails. The last call succeeds because x exists by then.
  EXPECT_TRUE(zCreateDirectory(Str(dir / "x/y/"), true));
  EXPECT_FALSE(zCreateDirectory(Str(dir / "p/q/"), false));
  EXPECT_TRUE(zCreateDirectory(Str(dir / "x/"), false));
}

TEST(zFiles, ListingsGiveNamesAndPathsInNameOrder) {
  zTestFolder dir;
  const zCString folder = Str(dir.Path());
  std::filesystem::create_directories(dir / "x");
  std::filesystem::create_directories(dir / "B/deep");
  // The names mix upper and lower case on purpose: by plain character codes Z.ini would come
  // before a.ini, but the listings ignore case.
  for (const char* f : {"y", "Z.ini", "a.ini", "x/in.ini", "B/b.ini", "B/deep/d.ini"}) zTestFolder::Write(dir / f, "");

  zCTArray<zSDirEntry> folders;
  // The first flag chooses folders or files, the second whether paths are filled in. Folder paths
  // end with '/'.
  ASSERT_TRUE(zListDirectory(folder, folders, "*"_zl, true, true));
  EXPECT_EQ(Pairs(folders), (std::vector<std::string>{"B|" + dir.Path() + "B/", "x|" + dir.Path() + "x/"}));

  zCTArray<zSDirEntry> files;
  ASSERT_TRUE(zListDirectory(folder, files, "*"_zl, false, true));
  EXPECT_EQ(Pairs(files), (std::vector<std::string>{"a.ini|" + dir / "a.ini", "y|" + dir / "y", "Z.ini|" + dir / "Z.ini"}));

  zCTArray<zSDirEntry> names;
  // The pattern ignores letter case too, and without paths each entry carries only its name.
  ASSERT_TRUE(zListDirectory(folder, names, "*.INI"_zl, false, false));
  EXPECT_EQ(Pairs(names), (std::vector<std::string>{"a.ini|", "Z.ini|"}));

  zCTArray<zSDirEntry> all;
  ASSERT_TRUE(zListFilesRecursive(folder, all, "*.ini"_zl, true));
  // A folder's own files come before those of its subfolders, and the subfolders follow in name
  // order: the top, B, B/deep, then x.
  EXPECT_EQ(Pairs(all), (std::vector<std::string>{"a.ini|" + dir / "a.ini", "Z.ini|" + dir / "Z.ini",
                                                  "b.ini|" + dir / "B/b.ini", "d.ini|" + dir / "B/deep/d.ini",
                                                  "in.ini|" + dir / "x/in.ini"}));

  zCTArray<zSDirEntry> none;
  EXPECT_FALSE(zListDirectory(Str(dir / "missing/"), none, "*"_zl, false, true));
  EXPECT_EQ(none.GetCount(), 0u);

  EXPECT_TRUE(zHasDirectoryEntry(Str(dir / "x/"), false));
  // A folder that does not exist has no entry; the question is answered with false.
  EXPECT_FALSE(zHasDirectoryEntry(Str(dir / "B/deep/deeper/"), true));
  EXPECT_TRUE(zIsDirectoryListable(Str(dir / "B/")));
  EXPECT_FALSE(zIsDirectoryListable(Str(dir / "missing/")));
}

TEST(zFiles, RemovingATreeEmptiesItWithoutFollowingLinks) {
  zTestFolder dir;
  std::filesystem::create_directories(dir / "tree/a/b");
  std::filesystem::create_directories(dir / "outside");
  zTestFolder::Write(dir / "tree/a/b/f", "1");
  zTestFolder::Write(dir / "tree/top", "2");
  zTestFolder::Write(dir / "outside/keep", "3");
  // A link inside the tree to a folder outside it. Following it would delete outside/keep.
  std::filesystem::create_directory_symlink(dir / "outside", dir / "tree/a/link");

  // Without the second argument the folder itself stays and only its content goes; with true,
  // further down, the folder goes as well.
  ASSERT_TRUE(zRemoveDirectoryTree(Str(dir / "tree/")));
  EXPECT_TRUE(zIsDirectory(Str(dir / "tree/")));
  EXPECT_TRUE(std::filesystem::is_empty(dir / "tree"));
  EXPECT_EQ(zTestFolder::Read(dir / "outside/keep"), "3") << "the link went, what it pointed at stayed";

  EXPECT_TRUE(zRemoveDirectoryTree(Str(dir / "tree/"), true));
  EXPECT_FALSE(zIsDirectory(Str(dir / "tree/")));
}

TEST(zFiles, WholeFilesReadAsTheyAreAndWriteThroughARename) {
  zTestFolder dir;
  const std::string path = dir / "bin";
  // The length is given because the zero byte would otherwise end the string after "a". The "\r\n"
  // would show any conversion of line ends.
  const std::string bytes("a\0b\r\nc", 6);
  ASSERT_TRUE(zWriteWholeFile(Str(path), Bytes(bytes)));
  // Filled beforehand, so the read has to replace the text and not add to it.
  zCString read("old");
  ASSERT_TRUE(zReadWholeFile(Str(path), read));
  EXPECT_EQ(std::string(read.GetText(), read.GetLength()), bytes);
  EXPECT_EQ(read.GetText()[read.GetLength()], 0) << "terminated after the bytes";

  // The result is false, yet the file is still replaced: the next lines find it there with length
  // 0. A caller writing empty content cannot take false as proof that nothing changed.
  EXPECT_FALSE(zWriteWholeFile(Str(path), zCTArray<zUInt8>())) << "no bytes is reported as failure";
  EXPECT_TRUE(zIsFile(Str(path)));
  EXPECT_TRUE(zReadWholeFile(Str(path), read));
  EXPECT_EQ(read.GetLength(), 0u);

  EXPECT_FALSE(zReadWholeFile(Str(dir / "missing"), read));
  EXPECT_FALSE(zReadWholeFile(Str(dir.Path()), read));

  zTestFolder::Write(path, "old");
  // The block runs in a child process, so the hook is never set in this one. It aborts just before
  // the rename, when the new bytes have gone to another file; the target must therefore still read
  // "old". Writing into the target directly would leave it cut short or already changed.
  EXPECT_EXIT(
      {
        zsys::SetBeforeRenameHook([](const char*, const char*) { std::abort(); });
        zWriteWholeFile(Str(path), Bytes("new"));
      },
      ::testing::KilledBySignal(SIGABRT), "");
  EXPECT_EQ(zTestFolder::Read(path), "old");
}

TEST(zFiles, FileBlocksReplaceInsertOrAppendAndSkipUnchangedWrites) {
  // "//S" and "//E" are the start and end markers. If the end marker is missing, everything from
  // the start marker to the end of the file counts as the old block, so "old" goes and the marker
  // is added. A file without a block gets one before the anchor, or at its end if the anchor is
  // empty or not found.
  struct Case {
    const char* what;
    std::string before;
    const char* anchor;
    std::string after;
  } cases[] = {
      {"replaced", "x\r\n//S\r\nold\r\n//E\r\ny\r\n", "", "x\r\n//S\r\nnew\r\n//E\r\ny\r\n"},
      {"no end marker", "x\r\n//S\r\nold\r\n", "", "x\r\n//S\r\nnew\r\n//E\r\n"},
      {"before the anchor", "x\r\n#end\r\n", "#end", "x\r\n//S\r\nnew\r\n//E\r\n#end\r\n"},
      {"anchor missing", "x\r\n", "#end", "x\r\n//S\r\nnew\r\n//E\r\n"},
      {"appended", "x\r\n", "", "x\r\n//S\r\nnew\r\n//E\r\n"},
  };
  for (const Case& c : cases) {
    zTestFolder dir;
    const std::string path = dir / "f.h";
    zTestFolder::Write(path, c.before);
    EXPECT_TRUE(zWriteFileBlock(Str(path), "//S\r\n"_zl, "//E\r\n"_zl, "new\r\n"_zl, zCString(c.anchor), false)) << c.what;
    EXPECT_EQ(zTestFolder::Read(path), c.after) << c.what;
  }

  zTestFolder dir;
  const std::string path = dir / "f.h";
  zTestFolder::Write(path, "head\r\n");
  // This variant builds the markers from the prefix: "//" gives "//Start" and "//End", each on a
  // line of its own.
  ASSERT_TRUE(zWriteFileBlockStartEnd(Str(path), "//"_zl, "v1\r\n"_zl, "head"_zl, false));
  EXPECT_EQ(zTestFolder::Read(path), "//Start\r\nv1\r\n//End\r\nhead\r\n");
  // Any write from here on would move the time away from 1000.
  Age(path);
  ASSERT_TRUE(zWriteFileBlockStartEnd(Str(path), "//"_zl, "v1\r\n"_zl, "head"_zl, false));
  EXPECT_EQ(MTime(path), 1000) << "the same block again is not written";

  // Read-only now: with false as the last argument the write is refused and the text stays. With
  // true it goes through, and the file is left writable afterwards.
  chmod(path.c_str(), 0444);
  EXPECT_FALSE(zWriteFileBlockStartEnd(Str(path), "//"_zl, "v2\r\n"_zl, "head"_zl, false));
  EXPECT_EQ(zTestFolder::Read(path), "//Start\r\nv1\r\n//End\r\nhead\r\n");
  EXPECT_TRUE(zWriteFileBlockStartEnd(Str(path), "//"_zl, "v2\r\n"_zl, "head"_zl, true));
  EXPECT_EQ(zTestFolder::Read(path), "//Start\r\nv2\r\n//End\r\nhead\r\n");
  EXPECT_FALSE(zIsReadOnly(Str(path)));
  // Even with the flag set, a missing file is not created.
  EXPECT_FALSE(zWriteFileBlock(Str(dir / "missing"), "a"_zl, "b"_zl, "c"_zl, ""_zl, true));
}

TEST(zFiles, TheSettingsPollReportsChangesAtMostOncePerSecond) {
  zTestFolder dir;
  const std::string path = dir / "EngineSettings.ini";
  zTestFolder::Write(path, "[Render]\r\n");
  // The old time makes sure that the write further down changes the file's time, even if both
  // happen within one second.
  Age(path);
  zSetWatchedSettingsFile(Str(path));
  // The time is passed in, so the seconds below are only numbers. The file is looked at only if
  // more than one second has passed since the last look: at 5000, not at 5001, again at 5003.
  const zTimeT t = 5000;
  EXPECT_TRUE(zSettingsFileChangedAt(t)) << "the first test after setting the path reports the file";
  EXPECT_FALSE(zSettingsFileChangedAt(t)) << "within the same second";
  EXPECT_FALSE(zSettingsFileChangedAt(t + 1)) << "one second later is not more than the interval";
  EXPECT_FALSE(zSettingsFileChangedAt(t + 3)) << "unchanged";

  zTestFolder::Write(path, "[Render]\r\nMaxFps=30\r\n");
  // The look at 5003 is only one second back, so this call does not see the change. It is not
  // lost: 5005 is two seconds on and reports it.
  EXPECT_FALSE(zSettingsFileChangedAt(t + 4)) << "tested a second ago";
  EXPECT_TRUE(zSettingsFileChangedAt(t + 5));

  ASSERT_EQ(unlink(path.c_str()), 0);
  EXPECT_FALSE(zSettingsFileChangedAt(t + 7)) << "a deleted file is never reported";
  EXPECT_FALSE(zSettingsFileChangedAt(t + 9));
  // The file is back with its first content, and its return after the deletion counts as a change.
  zTestFolder::Write(path, "[Render]\r\n");
  EXPECT_TRUE(zSettingsFileChangedAt(t + 11));
  // This variant takes the real time, which lies far beyond 5011, so the file really is looked at
  // again.
  EXPECT_FALSE(zSettingsFileChanged()) << "the calendar clock tests too: the file is unchanged";
}

TEST(zFiles, ProgramsRunInTheirFolderWithTheirArgumentsWhole) {
  zTestFolder dir;
  // A copy of `test` in the test's folder: that folder becomes the program's working folder.
  const std::string program = dir / "check";
  // The copy has to keep the right to be executed, or none of the runs below could succeed.
  ASSERT_TRUE(zCopyFile("/usr/bin/test"_zl, Str(program), false));
  // The result is whether the program ended with success. The quotes keep "a; touch x" together as
  // one argument; split at the spaces, `test` would get too many arguments and fail.
  EXPECT_TRUE(zRunProgram(Str(program), "\"a; touch x\" = \"a; touch x\""_zl));
  EXPECT_FALSE(zRunProgram(Str(program), "\"a; touch x\" = a"_zl));
  // A shell would have run "touch x" in the program's folder and left this file there.
  EXPECT_FALSE(zsys::IsFile((dir / "x").c_str())) << "no shell ran the text after ';'";
  // The name is relative, so the file is found only if the working folder is the one the program
  // lies in.
  EXPECT_TRUE(zRunProgram(Str(program), "-f check"_zl)) << "the program starts in its own folder";
  EXPECT_FALSE(zRunProgram(Str(dir / "missing"), ""_zl));
}

TEST(zFiles, TheAppDataFolderEndsWithASeparatorOrIsEmpty) {
  // This variable takes precedence over HOME in the desktop standard, so it has to be gone for
  // HOME to decide.
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/pilot", 1);
  EXPECT_STREQ(zGetAppDataFolder().GetText(), "/home/pilot/.local/share/");
  unsetenv("HOME");
  EXPECT_STREQ(zGetAppDataFolder().GetText(), "");
  // On failure the form with an output argument returns false and leaves the caller's text alone.
  zCString out("untouched");
  EXPECT_FALSE(zGetAppDataFolder(out));
  EXPECT_STREQ(out.GetText(), "untouched");
  EXPECT_TRUE(zFileDialog(true, "All/*.*//"_zl, ""_zl, ""_zl, "Open"_zl).IsEmpty());
}

TEST(zFiles, TheDoNothingPredicateAnswersFalse) { EXPECT_FALSE(zFilesAnswerFalse()); }

TEST(zFiles, TheFolderWatchSeesAWriteInASubFolderOnce) {
  zTestFolder dir;
  std::filesystem::create_directories(dir / "sub");
  zCFolderWatch watch;
  ASSERT_TRUE(watch.Arm(Str(dir.Path())));
  EXPECT_STREQ(watch.GetPath().GetText(), dir.Path().c_str());
  // Arming is not itself a change, so the first poll has nothing to report.
  EXPECT_FALSE(watch.Poll());
  zTestFolder::Write(dir / "sub/f.txt", "x");
  // One write can raise several system events. A single poll has to take them all, or the next one
  // would answer true again.
  EXPECT_TRUE(watch.Poll());
  EXPECT_FALSE(watch.Poll());
  watch.Close();
  EXPECT_FALSE(watch.IsArmed());
  // IsArmed tells that Arm was called, not that it worked. Whoever needs to know that has to look
  // at Arm's result, since Poll just keeps answering false.
  EXPECT_FALSE(watch.Arm(Str(dir / "missing/")));
  EXPECT_TRUE(watch.IsArmed()) << "armed, though the system refused";
  EXPECT_FALSE(watch.Poll());
}

TEST(zFiles, TheCFileHelpersStatOpenAndAssignOnlyWhatExists) {
  zTestFolder dir;
  const std::string path = dir / "five";
  zTestFolder::Write(path, "12345");
  Age(path);

  zSFileStat st;
  ASSERT_TRUE(zStatFile(Str(path), st));
  EXPECT_EQ(st.m_u64Size, 5u);
  EXPECT_EQ(st.m_iModifyTime, 1000);
  EXPECT_FALSE(st.m_bDirectory);
  zSFileStat untouched;
  // A marker value, to show that a failed call does not write to the result.
  untouched.m_u64Size = 77;
  EXPECT_FALSE(zStatFile(Str(dir / "missing"), untouched));
  EXPECT_EQ(untouched.m_u64Size, 77u);
  ASSERT_TRUE(zStatFile(Str(dir.Path()), st));
  EXPECT_TRUE(st.m_bDirectory);

  // A pointer that is neither null nor usable: after the failed open it has to be null, so the
  // function must have set it. It is never read through.
  std::FILE* f = reinterpret_cast<std::FILE*>(1);
  EXPECT_NE(zOpenCFile(&f, (dir / "missing").c_str(), "rb"), 0);
  EXPECT_EQ(f, nullptr);
  ASSERT_EQ(zOpenCFile(&f, path.c_str(), "rb"), 0);
  ASSERT_NE(f, nullptr);
  std::fclose(f);

  zCString out("before");
  EXPECT_FALSE(zAssignIfFile(out, Str(dir.Path())));  // a folder is not a file
  EXPECT_STREQ(out.GetText(), "before");
  EXPECT_TRUE(zAssignIfFile(out, Str(path)));
  EXPECT_STREQ(out.GetText(), path.c_str());

  zTimeT stored = 0;
  const zTimeT now = zGetTime(&stored);
  EXPECT_EQ(stored, now);
  // The clock is read again after zGetTime, and a new second may have begun in between, hence the
  // one second of leeway.
  EXPECT_GE(now, zTimeT(std::time(nullptr)) - 1);
}

TEST(zFiles, OnlyAnExistingFileIsAppendedToAList) {
  zTestFolder dir;
  zTestFolder::Write(dir / "there.ini", "");
  std::filesystem::create_directories(dir / "folder");
  // Paths are added without a look at what the list already holds, so the same file twice gives
  // two entries.
  zCTArray<zCString> paths;
  EXPECT_TRUE(zAppendIfFile(paths, Str(dir / "there.ini")));
  EXPECT_FALSE(zAppendIfFile(paths, Str(dir / "missing.ini")));
  EXPECT_FALSE(zAppendIfFile(paths, Str(dir / "folder"))) << "a folder is no file";
  EXPECT_TRUE(zAppendIfFile(paths, Str(dir / "there.ini"))) << "a path already listed is listed again";
  ASSERT_EQ(paths.GetCount(), 2u);
  EXPECT_EQ(paths[0], Str(dir / "there.ini"));
}

TEST(zFiles, CopyingATreeMakesTheTargetAndOverwritesWhatIsThere) {
  zTestFolder dir;
  for (const char* folder : {"from/a/b", "to"}) std::filesystem::create_directories(dir / folder);
  zTestFolder::Write(dir / "from/top", "new top");
  zTestFolder::Write(dir / "from/a/b/deep", "deep");
  // "top" exists on both sides and has to be overwritten, while "kept" exists only in the target
  // and has to survive.
  zTestFolder::Write(dir / "to/top", "old top");
  zTestFolder::Write(dir / "to/kept", "kept");
  EXPECT_TRUE(zCopyFolderTree(Str(dir / "from"), Str(dir / "to")));
  EXPECT_EQ(zTestFolder::Read(dir / "to/top"), "new top");
  EXPECT_EQ(zTestFolder::Read(dir / "to/a/b/deep"), "deep");
  EXPECT_EQ(zTestFolder::Read(dir / "to/kept"), "kept") << "a copy adds, it does not mirror";
  EXPECT_TRUE(zCopyFolderTree(Str(dir / "from"), Str(dir / "fresh")));
  EXPECT_EQ(zTestFolder::Read(dir / "fresh/a/b/deep"), "deep");
  // Neither new nor new/parent exists yet, so three levels have to be made before the first file
  // is copied.
  EXPECT_TRUE(zCopyFolderTree(Str(dir / "from"), Str(dir / "new/parent/copy"))) << "its missing parents are made";
  EXPECT_EQ(zTestFolder::Read(dir / "new/parent/copy/a/b/deep"), "deep");
  EXPECT_FALSE(zCopyFolderTree(Str(dir / "nowhere"), Str(dir / "to")));
}

// The viewer is a script that reports, through a pipe the test reads, how many arguments it got
// and the file's name and text; the temporary folder's path holds a space and a ';'.
TEST(zFiles, TextShownInTheEditorReachesTheViewerAsOneTemporaryFile) {
  zTestFolder dir;
  const std::string report = dir / "report";
  // Opening a named pipe waits until the other end is opened too, so the viewer and the test meet
  // there without any fixed delay.
  ASSERT_EQ(mkfifo(report.c_str(), 0600), 0);
  const std::string viewer = dir / "viewer";
  // The braces send the output of all three commands into the pipe as one stream: the argument
  // count, the file's name, then its text.
  zTestFolder::Write(viewer, "#!/bin/sh\n{ echo \"$#\"; basename \"$1\"; cat \"$1\"; } > '" + report + "'\n");
  ASSERT_EQ(chmod(viewer.c_str(), 0700), 0);
  const std::string temp = dir / "temp; x y";
  std::filesystem::create_directories(temp);
  const char* oldTemp = std::getenv("TMPDIR");
  // Copied, because the setenv below may invalidate the text getenv returned. Afterwards the
  // pointer is only tested for null.
  const std::string savedTemp = oldTemp ? oldTemp : "";
  setenv("TMPDIR", temp.c_str(), 1);
  setenv("ZENGINE_TEXT_VIEWER", viewer.c_str(), 1);
  const bool started = zShowTextInEditor("line one\nline two"_zl);
  unsetenv("ZENGINE_TEXT_VIEWER");
  if (oldTemp) setenv("TMPDIR", savedTemp.c_str(), 1); else unsetenv("TMPDIR");
  // Checked only after the environment is restored, since a failed ASSERT leaves the test at once.
  // It also has to come before the pipe is opened: with no viewer started, that open would wait
  // forever.
  ASSERT_TRUE(started);

  std::ifstream in(report);  // blocks until the viewer writes
  std::string count, name, first, second;
  // The lines come in the order in which the script writes them.
  std::getline(in, count);
  std::getline(in, name);
  std::getline(in, first);
  std::getline(in, second);
  // Passed through a shell unquoted, the path would fall apart at its space and its ';', and the
  // count or the name would differ.
  EXPECT_EQ(count, "1");
  EXPECT_EQ(name.rfind("tmp", 0), 0u) << name;
  EXPECT_TRUE(name.ends_with(".txt")) << name;
  EXPECT_EQ(first, "line one");
  EXPECT_EQ(second, "line two");
}
