#pragma once
// Files and folders as the engine sees them. Paths are host paths with '/' between folders;
// a folder that paths are built from ends with '/'. Every operation reports failure by its
// result (false, 0 or an empty string); nothing is thrown or logged here.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"

#include <cstdio>

// One entry of a folder listing: its name and, when asked for, its path (folder + name, with
// a trailing '/' for a folder).
struct zSDirEntry {
  zCString m_sName;
  zCString m_sPath;
};
Z_DECLARE_RELOCATABLE(zSDirEntry);

// --- Tests and single files
bool zIsDirectory(const zCStringView& path);
bool zIsFile(const zCStringView& path);
// Read-only is the owner's write permission missing.
bool zIsReadOnly(const zCStringView& path);
bool zClearReadOnly(const zCStringView& path);
// Fails when `to` exists and overwrite is false.
bool zCopyFile(const zCStringView& from, const zCStringView& to, bool overwrite);
// Moves or renames a file or folder; never replaces an existing `to`.
bool zMoveFile(const zCStringView& from, const zCStringView& to);
bool zDeleteFile(const zCStringView& path);
// Removes an empty folder.
bool zRemoveDirectory(const zCStringView& path);
// Modification time in seconds, 0 when the path cannot be examined.
zTimeT zGetFileModifyTime(const zCStringView& path);
// Appends path to the array when it names an existing file.
bool zAppendIfFile(zCTArray<zCString>& paths, const zCStringView& path);
// Assigns path to out when it names an existing file; out is left alone otherwise.
bool zAssignIfFile(zCString& out, const zCStringView& path);

// What the C run time's stat tells of a path (links followed).
struct zSFileStat {
  zUInt64 m_u64Size = 0;
  zTimeT m_iModifyTime = 0;
  bool m_bDirectory = false;
  bool m_bReadOnly = false;
};
// False, leaving out alone, when the path cannot be examined.
bool zStatFile(const zCStringView& path, zSFileStat& out);
// The calendar time in seconds since 1970, also stored through pTime when it is given.
zTimeT zGetTime(zTimeT* pTime);
// Opens a C file; 0 with the handle in *ppFile, else the error number with *ppFile null.
zInt32 zOpenCFile(std::FILE** ppFile, zSz path, zSz mode);
// Always false: the file layer's do-nothing predicate, for tables that need one.
bool zFilesAnswerFalse();

// --- Folders
// With createParents: zCreateDirectoryPath(path, false). Otherwise true when the folder exists,
// else the result of creating it.
bool zCreateDirectory(const zCStringView& path, bool createParents);
// Creates the folder (its path ending with '/') and every missing parent. With force the folder
// itself must be new: an existing one answers false.
bool zCreateDirectoryPath(const zCStringView& path, bool force);
// Empties the folder (ending with '/'), depth first; the first failure answers false. The folder
// itself stays unless removeSelf is set. Links are removed, never followed.
bool zRemoveDirectoryTree(const zCStringView& folder, bool removeSelf = false);
// Copies everything below `from` into `to`, creating it, overwriting files.
bool zCopyFolderTree(const zCStringView& from, const zCStringView& to);

// Appends the files (or, with folders, the sub-folders) of `folder` (ending with '/') whose names
// match `pattern` ("*", "*.ini"; letter case ignored), in name order. Answers whether the folder
// could be read; `out` is left as it was when nothing matches.
bool zListDirectory(const zCStringView& folder, zCTArray<zSDirEntry>& out, const zCStringView& pattern,
                    bool folders, bool withPaths);
// The folder's own files first, then every sub-folder's, depth first in listing order.
// Recursive listings follow no folder link and go at most 32 folders deep.
bool zListFilesRecursive(const zCStringView& folder, zCTArray<zSDirEntry>& out, const zCStringView& pattern,
                         bool withPaths);
// True when the folder holds an entry of the kind asked for; every readable folder holds
// folders ("." and "..").
bool zHasDirectoryEntry(const zCStringView& folder, bool folders);
bool zIsDirectoryListable(const zCStringView& folder);

// Folds "." and ".." parts in place: a/b/../c/./d gives a/c/d, a/../../b gives ../b; a leading
// "." or "..", and a trailing '/', stay. Both '/' and '\' separate; the result is written with '/'.
void zNormalizePath(zCString& path);

// --- Whole files
// The file's bytes into out (a terminating zero after them); an empty file clears out.
bool zReadWholeFile(const zCStringView& path, zCString& out);
// Deletes the temporary files of saves killed before their rename (zsys::RemoveStaleTempFiles).
zInt32 zRemoveStaleTempFiles(const zCStringView& folder);
// Why a read failed, for a line: "it is no regular file" for what the reads refuse to open (a FIFO,
// a device, a socket, a folder), else the system's text for the error.
zSz zDescribeReadError(int error);
// Replaces the file with the bytes, through a new file renamed over it. An empty array leaves an
// empty file and answers false.
bool zWriteWholeFile(const zCStringView& path, const zCTArray<zUInt8>& bytes);
// Replaces the text between the first start marker and the following end marker with block, or
// inserts start marker, block and end marker before the first anchor (at the end when there is
// no anchor, or it does not occur). Unchanged contents are not written again. A read-only file
// fails unless force clears its read-only state first.
bool zWriteFileBlock(const zCStringView& path, const zCStringView& startMarker, const zCStringView& endMarker,
                     const zCStringView& block, const zCStringView& anchor, bool force);
// The same with the markers prefix + "Start\r\n" and prefix + "End\r\n".
bool zWriteFileBlockStartEnd(const zCStringView& path, const zCStringView& prefix, const zCStringView& block,
                             const zCStringView& anchor, bool force);

// --- The user's environment
// The user's data folder ($XDG_DATA_HOME, else $HOME/.local/share); out untouched when the
// environment names none.
bool zGetAppDataFolder(zCString& out);
// The same with '/' appended, or empty when there is none (never the root folder).
zCString zGetAppDataFolder();

// Runs the program with the arguments, a command-line text split by its quotes (the program sees
// "a b" as one argument), and waits for it; the program starts in its own folder. No shell is
// involved, so no character of the arguments has a meaning beyond quoting. True when it ran and
// exited with 0.
bool zRunProgram(const zCStringView& programPath, const zCStringView& arguments);
// File dialogs are not offered: always the empty string.
zCString zFileDialog(bool open, const zCStringView& filter, const zCStringView& defaultName,
                     const zCStringView& initialFolder, const zCStringView& title);
// Writes the text to a new private temporary file ("tmp…" ending ".txt") and opens it with the
// user's program for it, or with the program ZENGINE_TEXT_VIEWER names.
bool zShowTextInEditor(const zCStringView& text);

// --- The engine settings file poll
// Sets the watched file and forgets the times of the last test and of the last change.
void zSetWatchedSettingsFile(const zCStringView& path);
// At most once per second (more than one whole second after the previous test): true when the
// file's modification time differs from the one seen last and the file exists. The first test
// after zSetWatchedSettingsFile therefore reports the file; a deleted file is never reported.
bool zSettingsFileChanged();
// The same test at a given calendar time (seconds).
bool zSettingsFileChangedAt(zTimeT now);
