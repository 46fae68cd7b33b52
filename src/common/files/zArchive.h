#pragma once
// Archives: the named folders of the data root through which resources are found. Every sub-folder
// of the data root is an archive named after the folder (without a leading '@'); its files are its
// streams, named by their path relative to the folder with '\' between folders, as saved data
// names them. A folder's "Archive.ini" may defer its listing to the first search ([Updates]
// LoadOnDemand) and add further folders ([Include] Include0, Include1 ...). The cooked folder
// "_Cooking" holds cooked copies, whose sources may be gone: they still make streams. The command
// line option "-override@A@B" makes requests for archive B start at archive A.
//
// Host paths use '/' and folders end with '/'. Names compare ignoring letter case; the reserved
// names compare byte for byte. Main thread only.

#include "common/core/zArray.h"
#include "common/core/zNodeList.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/reflection/zSerializable.h"

#include <string>
#include <unordered_map>

class zCArchive;
class zCMetaClass;

// One stream of an archive: the file it comes from (empty for a stream known only from its cooked
// copy) and its name.
struct zSArchiveStream {
  zSArchiveStream* m_pNext = nullptr;
  zSArchiveStream* m_pPrev = nullptr;
  zCTIntrusiveList<zSArchiveStream>* m_pOwner = nullptr;
  zCArchive* m_pArchive = nullptr;
  zCString m_sFilePath;
  zCString m_sName;
};

class zCArchiveStreamList : public zCTIntrusiveList<zSArchiveStream> {};

class zCArchive : public zISerializable {
  Z_REFLECT_OBJECT(zCArchive, zISerializable, 0x1710, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Class version 0.1.
  static void StaticConstructor(zCMetaClass* meta);

  zCArchive();
  // Archives are made by the scans only; a copy would share stream entries that point back at the
  // original, so none is ever made.
  zCArchive(const zCArchive&) = delete;
  zCArchive& operator=(const zCArchive&) = delete;
  ~zCArchive() override;

  // Writes and reads "m_uVersion" and nothing else.
  bool Serialize(zISerializer& serializer) override;

  // Lists a load-on-demand archive first; then the newest entry whose name equals the name, ignoring
  // case ('/' stands for '\'). Null when none does.
  zSArchiveStream* FindStream(const zCStringView& name);
  // The same without listing anything.
  zSArchiveStream* FindListedStream(const zCStringView& name) const;
  // A new entry at the front. A stream added under ">NULL_STREAM" is named by its file path.
  zSArchiveStream* AddStream(const zCStringView& filePath, const zCStringView& name);

  // Stores the folder and the setting, names the archive after the folder and adds the folder.
  bool SetUp(const zCStringView& folder, bool loadOnDemand);
  // Appends the folder unless it is there already; lists it at once unless the archive waits for
  // its first search.
  void AddFolder(const zCStringView& folder);
  // The first search of a load-on-demand archive: lists every folder.
  void ListOnDemand();
  // Destroys every stream entry.
  void DestroyStreams();

  const zCString& GetName() const { return m_sName; }
  const zCString& GetFolder() const { return m_sFolder; }
  const zCTArray<zCString>& GetFolders() const { return m_aFolders; }
  zCArchive* GetNextArchive() const { return m_pNextArchive; }
  const zCArchiveStreamList& GetStreams() const { return m_oStreams; }
  bool IsLoadOnDemand() const { return m_bLoadOnDemand != 0; }
  bool IsListed() const { return m_bListed != 0; }

  // Links into the archive list.
  zCArchive* m_pNext = nullptr;
  zCArchive* m_pPrev = nullptr;
  zCTIntrusiveList<zCArchive>* m_pOwner = nullptr;

  zUInt8 m_bLoadOnDemand = 0;
  zUInt8 m_bListed = 0;
  zCArchiveStreamList m_oStreams;
  zCString m_sName;
  // The "-override@" chain: a search that misses here goes on in the next archive; a redirected
  // request for this archive starts at the previous one.
  zCArchive* m_pNextArchive = nullptr;
  zCArchive* m_pPreviousArchive = nullptr;
  zUInt32 m_uVersion = 0;
  // The folder the archive was set up with, then its include folders.
  zCTArray<zCString> m_aFolders;
  zCString m_sFolder;
  // The streams by name in lower case with '\' between folders, each the newest entry of its
  // name: a search finds it at once where a walk of the list made a scan of n files n² compares.
  std::unordered_map<std::string, zSArchiveStream*> m_oStreamIndex;
};

// One "-override@A@B" pair and the archives found for its two names.
struct zSArchiveOverride {
  zCString m_sArchiveName;  // A: searched first
  zCString m_sFolderName;   // B: the requested archive
  zCArchive* m_pByArchiveName = nullptr;
  zCArchive* m_pByFolderName = nullptr;
};
Z_DECLARE_RELOCATABLE(zSArchiveOverride);

// The archive's include folders (its folders after its own), in the order Archive.ini names them,
// each ending with '/'; out is emptied first. Shader sources look for their includes here.
void zReadArchiveIncludes(const zCArchive& archive, zCTArray<zCString>& out);

// Sets every sub-folder of root (the data root when empty) up as an archive, then, while the scan
// flag is set, the cooked folder's streams. True when an archive was set up or an include folder or
// a cooked stream was added; false for a root that is no folder.
bool zScanArchiveFolders(const zCStringView& root);
// ">DEFRSC" (any letter case) is the default archive; otherwise the newest archive of that name,
// ignoring case, and with redirection the start of its "-override@" chain. Null when none.
zCArchive* zFindArchive(const zCStringView& name, bool followRedirection);
// Over all archives, newest first, listing load-on-demand ones: the first stream whose file path
// equals the text, respectively whose name ends with it, ignoring case.
zSArchiveStream* zFindStreamByFilePath(const zCStringView& filePath);
zSArchiveStream* zFindStreamBySuffix(const zCStringView& suffix);

// Appends an override pair for every argument "-override@A@B" with A and B not empty.
void zParseOverrideOptions(zInt argc, const zCharA* const* argv);
const zCTArray<zSArchiveOverride>& zGetArchiveOverrides();
void zClearArchiveOverrides();

// data root + "_Cooking/" + the archive folder's own name + "/" + the stream, and that path +
// "." + the class name without its two-letter prefix + ".gen".
zCString zCookedFilePath(const zSArchiveStream& stream);
zCString zCookedFileName(const zCStringView& cookedPath, const zCMetaClass& resourceClass);

// The archive list, newest first, and the default archive outside it (made on first use).
const zCTIntrusiveList<zCArchive>& zGetArchives();
zCArchive* zGetDefaultArchive();
// Engine shut-down: every archive of the list destroyed, the default archive's streams destroyed,
// the data root cleared.
void zDestroyAllArchives();

// The data root (ending with '/'; empty before the engine sets it). Setting it also makes the
// default archive and names it ">DEFARCHIVE".
const zCString& zGetDataRoot();
void zSetDataRoot(const zCStringView& root);
// While set, every scan also reads the cooked folder.
bool zGetArchiveScanFlag();
void zSetArchiveScanFlag(bool scanCooked);

// Stream names travel from saved files to paths that are opened and written: a name is usable
// only when it has no ".." part, no leading separator, no drive letter or ':' and no NUL.
bool zIsSafeStreamName(const zCStringView& name);
// The host path of a stream of the folder: folder + the name with '\' turned into '/'.
zCString zJoinStreamPath(const zCStringView& folder, const zCStringView& name);
// True when the path lies under the data root (always true while no data root is set).
bool zIsUnderDataRoot(const zCStringView& path);
// The path after the data root, as a player finds the file; other paths as they are.
zCStringView zPathFromDataRoot(const zCStringView& path);
// A cooked file is stale when it is missing, is a folder, is older (in whole seconds) than the
// source it was made from (an edited or restored source), or when its note ("<copy>.source", the
// size and CRC-32 of the source it was cooked from) names other content than the source holds
// now. The source is read for that only when the system changed it since the note's stamp was
// taken; a source of the same content under a new stamp gives the note that stamp. A source that
// cannot be examined makes no file stale.
bool zIsCookedFileStale(const zCStringView& cookedPath, const zCStringView& sourcePath);
// The note beside a cooked copy and its text for a source ("<size> <crc32 in hex>", then the
// source's stamp: size, modification and change times, file number); false when the source cannot
// be read.
zCString zCookedSourceNotePath(const zCStringView& cookedPath);
bool zDescribeCookedSource(const zCStringView& sourcePath, zCString& out);
