/*
 * Checks how level files are written, read, converted to cooked buffers and attached to a scene. A
 * small fixture builds an identifier, links and a level with two objects, and helpers turn them
 * into bytes and back, where a null pointer leaves a part out. The tests change the bytes, the
 * text, the path or the flags between writing and reading, then look at what was loaded and at
 * what a failure left untouched. Game streams take their source from an archive entry, so another
 * fixture pairs the two. Tests that set the data root, which belongs to the whole process, put it
 * back.
 */
#include "engine/game/zLevelStream.h"

#include "common/core/zLoadingProgress.h"
#include "common/core/zLogCapture.h"
#include "common/files/zArchive.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/streams/zMemoryStream.h"
#include "engine/app/zEngine.h"
#include "engine/app/zGame.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zGoGraph.h"
#include "engine/game/zTestGameObject.h"
#include "engine/game/zGameStream.h"
#include "platform/files/zsysFiles.h"
#include "zTestFolder.h"
#include "zTestHook.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// A game object whose writer gives up, as a full disk would make it.
class zCUnsavableGameObject : public zCTestGameObject {
  Z_REFLECT_OBJECT(zCUnsavableGameObject, zCTestGameObject, 0x7e57612, concrete)

 public:
  // While saving, the first operand is false, so the base writer is not called and the failure
  // goes back to the caller. While loading, the class behaves like its base.
  bool Serialize(zISerializer& serializer) override { return !serializer.IsSaving() && zCTestGameObject::Serialize(serializer); }
};

namespace {

void BuildStreamRegistry() {
  // The unsavable object has a row too, because one test creates it through its meta class.
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),    Z_META_ANNOUNCE(zCResourceRef),         Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCGameStream),      Z_META_ANNOUNCE(zCResourceUniqueId),    Z_META_ANNOUNCE(zCGameLevelIdentifier),
      Z_META_ANNOUNCE(zCGameLevelLinks),  Z_META_ANNOUNCE(zCGameLevel),           Z_META_ANNOUNCE(zCTestGameObject),
      Z_META_ANNOUNCE(zI2dGraphPlug),     Z_META_ANNOUNCE(zI2dGraphNode),         Z_META_ANNOUNCE(zC2dGraphConnector),
      Z_META_ANNOUNCE(zC2dGraph),         Z_META_ANNOUNCE(zCGoGraph),             Z_META_ANNOUNCE(zCGoGraphNodeObject),
      Z_META_ANNOUNCE(zCUnsavableGameObject), Z_META_ANNOUNCE(zI2dShaderGraphNode), Z_META_ANNOUNCE(zC2dGraphPlugFloat),
  };
  zBuildTestRegistry(kRows);
}

// Fills only the first word of the unique id, which is enough to make it differ from zero. An id
// of zero names no level and is refused when an identifier is read by reference.
zCResourceUniqueId LevelRef(const char* stream, zUInt32 id) {
  zCResourceUniqueId ref;
  ref.m_oRef.Set("Levels"_zl, zCStringView::FromSz(stream));
  ref.m_oId.m_u32Val1 = id;
  return ref;
}

// The three objects of one level file: "Door", and "Hidden", which prefabs leave out.
struct zSLevelFile {
  // The dependencies stay empty for tests to add their own. "Door" is object 0 and "Hidden" is
  // object 1, and several tests rely on those positions.
  zSLevelFile() {
    id.m_oIdentifier = LevelRef("a.level.zt", 0x1234);
    id.m_sLevelShortId = "A"_zl;
    links.m_vSiblings.Append(LevelRef("sib.level.zt", 1));
    links.m_vPrefabs.Append(LevelRef("pre.level.zt", 2));
    Add("Door");
    Add("Hidden")->bExcludedFromPrefab = true;
  }
  // Appends the object without setting its level pointer. A test below can therefore tell that the
  // readers set that pointer in the objects they load.
  zCTestGameObject* Add(const char* name) {
    auto* object = static_cast<zCTestGameObject*>(zNewInstance(*zCTestGameObject::GetStaticMetaClass()));
    object->m_sGoName = zCString(name);
    level.m_vpGos.Append(object);
    return object;
  }
  zCGameLevelIdentifier id;
  zCGameLevelLinks links;
  zCGameLevel level;
};

// Null for a part writes its flag as false and leaves its data out. The bytes are copied into the
// string because the stream and its memory end with this function.
std::string BufferOf(zCGameLevelIdentifier* id, zCGameLevelLinks* links, zCGameLevel* level) {
  zCMemoryStream stream;
  EXPECT_TRUE(zWriteLevelStreamToBuffer(stream, true, id, links, level));
  return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

// Null for a part means that the caller does not ask for it, which is different from the part
// being absent in the bytes.
bool ReadBuffer(const std::string& bytes, zCGameLevelIdentifier* id, zCGameLevelLinks* links, zCGameLevel* level) {
  zCMemoryReader reader(bytes.data(), zUInt32(bytes.size()));
  return zReadLevelStreamFromBuffer(reader, id, links, level);
}

// Keeps the order of the level's vector, so one comparison checks which objects are there and how
// they are arranged.
std::vector<std::string> NamesOf(const zCGameLevel& level) {
  std::vector<std::string> names;
  for (const zCGameObject* object : level.m_vpGos) names.emplace_back(object->m_sGoName.GetText());
  return names;
}

// An engine whose first game records the levels it is handed while level files are converted.
class zCConvertingGame : public zIGame {
 public:
  // Copies the names out, so nothing here depends on the level after the call.
  void OnLevelConverted(zCGameLevel* level) override {
    ++m_iCalls;
    m_vNames = NamesOf(*level);
    // One object with another game turns the flag false for good. A level with no objects would
    // leave it true, so the test compares the names as well.
    for (const zCGameObject* object : level->m_vpGos) m_bObjectsHadTheGame = m_bObjectsHadTheGame && object->m_pGame == this;
  }
  int m_iCalls = 0;
  bool m_bObjectsHadTheGame = true;
  std::vector<std::string> m_vNames;
};

class zCLevelTestEngine : public zIEngine {
 public:
  // The tests need an engine only for its list of games, so it makes no window.
  zIEngineWindow* CreateWindow(zIUIDesktop*, const zInt32*, bool, const zCString*, bool) override { return nullptr; }
  void DestroyWindow(zIEngineWindow*) override {}
};

// A game stream of the resource layer whose stream entry names the file.
struct zSStreamOfFile {
  // Path and name are separate arguments, so a test can pair a readable file with a name that must
  // be refused. The default flags let a cooked copy be made.
  explicit zSStreamOfFile(const std::string& path, const char* name = "Levels\\a.level.zt", zUInt32 flags = 1) {
    entry.m_sFilePath = zCStringView::FromSz(path.c_str());
    entry.m_sName = zCStringView::FromSz(name);
    stream = static_cast<zCGameStream*>(zGetGameStreamManager().CreateResource());
    // Points into this very object, so the fixture must stay where it was built: a copy's stream
    // would still refer to the entry of the first one.
    stream->m_pStream = &entry;
    stream->m_uLoadFlags = flags;
  }
  ~zSStreamOfFile() {
    // The entry is a member here and not part of an archive, so the stream lets go of it before
    // the manager destroys the stream.
    stream->m_pStream = nullptr;
    zGetGameStreamManager().DestroyResource(stream);
  }
  zSArchiveStream entry;
  zCGameStream* stream;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Links

TEST(zGameLevelLinks, TheThreeArraysRoundTripAndTheirElementsCarryNoItemName) {
  BuildStreamRegistry();
  zSLevelFile file;
  file.links.m_vDependencies.Append(LevelRef("dep.level.zt", 3));
  file.links.m_vDependencies.Append(LevelRef("dep2.level.zt", 4));
  const std::string text = zTestSaveText(file.links);
  EXPECT_EQ(text.find("Vector.Item["), std::string::npos) << text;
  // The length line is followed directly by the first field of the element, one tab deeper, with
  // no line naming the item in between.
  EXPECT_NE(text.find("\t\tuint|Vector.Length=1\n\t\t\tuint|uVersion=1\n"), std::string::npos) << text;
  for (bool binary : {false, true}) {
    zCGameLevelLinks loaded;
    // An entry already in the target must be replaced and not added to: the count afterwards has
    // to be 1, not 2.
    loaded.m_vPrefabs.Append(LevelRef("stale.level.zt", 9));
    ASSERT_TRUE(binary ? zTestLoadBinary(loaded, zTestSaveBinary(file.links)) : zTestLoadText(loaded, text));
    ASSERT_EQ(loaded.m_vSiblings.GetCount(), 1u);
    ASSERT_EQ(loaded.m_vDependencies.GetCount(), 2u);
    ASSERT_EQ(loaded.m_vPrefabs.GetCount(), 1u);
    EXPECT_TRUE(loaded.m_vDependencies[1].m_oRef == file.links.m_vDependencies[1].m_oRef);
    EXPECT_TRUE(loaded.m_vDependencies[1].m_oId == file.links.m_vDependencies[1].m_oId);
    EXPECT_TRUE(loaded.m_vPrefabs[0].m_oRef == file.links.m_vPrefabs[0].m_oRef);
  }
}

// ---------------------------------------------------------------------------------------------------
// Level streams

TEST(zLevelStream, TheCookedBufferBeginsWithTheVersionTheFlagsAndTheHeader) {
  BuildStreamRegistry();
  zSLevelFile file;
  const std::string bytes = BufferOf(&file.id, &file.links, &file.level);
  // Numbers are little-endian words, and each string follows its length: 6 before "Cooked", 1
  // before "1". The last three ones are the flags for identifier, links and level. The length is
  // passed explicitly because the bytes contain zeros, and the literal is split before the digit
  // because a zero escape followed by 1 would read as one octal escape.
  const std::string expected("\x07\0\0\0\x01\0\0\0\x06\0\0\0" "Cooked" "\x01\0\0\0" "1" "\x01\0\0\0" "\x01\x01\x01", 31);
  ASSERT_GE(bytes.size(), expected.size());
  EXPECT_EQ(bytes.substr(0, expected.size()), expected);

  zCGameLevelIdentifier id;
  zCGameLevelLinks links;
  zCGameLevel level;
  ASSERT_TRUE(ReadBuffer(bytes, &id, &links, &level));
  EXPECT_STREQ(id.m_sLevelShortId.GetText(), "A");
  EXPECT_EQ(links.m_vPrefabs.GetCount(), 1u);
  EXPECT_EQ(NamesOf(level), (std::vector<std::string>{"Door", "Hidden"}));
  EXPECT_EQ(level.m_vpGos[0]->m_pLevel, &level) << "the readers let the loaded objects finish";
}

TEST(zLevelStream, ABufferLoadedIntoASceneAttachesOnlyWhenWhole) {
  BuildStreamRegistry();
  zSLevelFile file;
  const std::string bytes = BufferOf(&file.id, &file.links, &file.level);
  // The whole buffer, one byte less, just the first word, and nothing at all. One byte less is the
  // telling case: nearly everything has been read by then, and still no object may reach the
  // scene.
  for (const zSize length : {bytes.size(), bytes.size() - 1, zSize(4), zSize(0)}) {
    SCOPED_TRACE(length);
    zCGameScene scene;
    zCGameLevel level;
    zCMemoryReader reader(bytes.data(), zUInt32(length));
    const bool whole = length == bytes.size();
    EXPECT_EQ(zLoadLevelBufferIntoScene(reader, &scene, nullptr, &level, true, nullptr, nullptr), whole);
    EXPECT_EQ(scene.m_vpObjects.GetCount(), whole ? 2u : 0u);
    EXPECT_EQ(level.m_bInScene, whole);
  }
}

TEST(zLevelStream, AReaderGetsTheSubsetItAsksForAndNothingThatIsMissing) {
  BuildStreamRegistry();
  zSLevelFile file;
  const std::string full = BufferOf(&file.id, &file.links, &file.level);
  // The identifier is written the same whatever follows it: a full file cut right after it.
  const std::string idOnly = BufferOf(&file.id, nullptr, nullptr);
  // Writing the identifier alone changes the values of the later flags but not their size, so that
  // length is also where the identifier ends in the full buffer. The cut bytes still carry flags
  // that promise links and a level.
  const std::string cut = full.substr(0, idOnly.size());
  const std::string noLinks = BufferOf(&file.id, nullptr, &file.level);
  const std::string noId = BufferOf(nullptr, &file.links, &file.level);

  zCGameLevelIdentifier id;
  zCGameLevelLinks links;
  // A part that is asked for but flagged absent fails the read, and so does a part that is flagged
  // but cut off. A part that is present but not asked for does no harm.
  struct Case {
    const std::string* bytes;
    zCGameLevelIdentifier* id;
    zCGameLevelLinks* links;
    bool withLevel;
    bool ok;
  } cases[] = {
      {&cut, &id, nullptr, false, true},       // identifier only: stops before the links
      {&cut, &id, &links, false, false},       // the links are cut off
      {&noLinks, &id, &links, true, false},    // links asked for, flag false
      {&noLinks, &id, nullptr, true, true},    // the same without links
      {&noLinks, nullptr, nullptr, true, true},  // the identifier read into a throw-away object
      {&noId, &id, &links, true, false},       // identifier asked for, flag false
      {&noId, nullptr, &links, true, true},
      {&idOnly, &id, nullptr, true, false},    // a level asked for, flag false
      {&full, nullptr, nullptr, false, true},  // nothing asked for
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    // New for each case because its objects are counted. The identifier and the links are reused,
    // since only the result of reading them matters here.
    zCGameLevel level;
    EXPECT_EQ(ReadBuffer(*c.bytes, c.id, c.links, c.withLevel ? &level : nullptr), c.ok);
    if (c.ok && c.withLevel) {
      EXPECT_EQ(level.m_vpGos.GetCount(), 2u);
    }
  }
}

TEST(zLevelStream, TextFilesCarryTheHeaderOneTabDeepAndFormat3FilesHoldTheLevelAlone) {
  BuildStreamRegistry();
  zSLevelFile file;
  zTestFolder folder;
  const std::string path = folder / "a.level.zt";
  ASSERT_TRUE(zSaveLevelStreamText(path.c_str(), false, &file.id, &file.links, &file.level));
  const std::string text = zTestFolder::Read(path);
  // Each pattern includes the line ends on both sides, so it matches a whole line that starts with
  // exactly one tab.
  for (const char* line : {"\r\n\tuint|uCGameLevelStreamVersion=1\r\n", "\r\n\tbool|bHasLevelId=1\r\n", "\r\n\tbool|bHasLevelLinks=1\r\n",
                           "\r\n\tbool|bHasLevelData=1\r\n"}) {
    EXPECT_NE(text.find(line), std::string::npos) << line;
  }
  zCGameLevelIdentifier id;
  zCGameLevelLinks links;
  zCGameLevel level;
  ASSERT_TRUE(zReadLevelStreamFromText(path.c_str(), &id, &links, &level));
  EXPECT_EQ(NamesOf(level), (std::vector<std::string>{"Door", "Hidden"}));
  EXPECT_EQ(links.m_vSiblings.GetCount(), 1u);

  // The oldest layout: a level graph alone, in a file of format 1.3.
  zCString graph;
  ASSERT_TRUE(zSaveGraphToText(&file.level, graph));
  const std::string old = folder / "old.level.zt";
  // The graph text has no stream header. With the format mark changed from 1.7 to 1.3, the reader
  // takes the file as a bare level graph.
  zTestFolder::Write(old, zTestReplace(graph.GetText(), "//V1.7", "//V1.3"));
  zCGameLevelIdentifier untouched;
  untouched.m_sLevelShortId = "Kept"_zl;
  zCGameLevel oldLevel;
  ASSERT_TRUE(zReadLevelStreamFromText(old.c_str(), &untouched, &links, &oldLevel));
  // Such a file holds no identifier, so the caller's object keeps its value even though it was
  // asked for and the read succeeds.
  EXPECT_STREQ(untouched.m_sLevelShortId.GetText(), "Kept");
  EXPECT_EQ(NamesOf(oldLevel), (std::vector<std::string>{"Door", "Hidden"}));
  EXPECT_TRUE(zReadLevelStreamFromText(old.c_str(), &untouched, nullptr, nullptr)) << "an identifier-only read reads nothing";
}

TEST(zLevelStream, ASaveThatFailsLeavesThePreviousFileAsItWas) {
  BuildStreamRegistry();
  zSLevelFile file;
  zTestFolder folder;
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    const std::string path = folder / (binary ? "b.level" : "t.level.zt");
    // One call for both formats, so the failures below are checked the same way for each writer.
    auto save = [&](zCGameLevel* level) {
      return binary ? zSaveLevelStreamBinary(path.c_str(), false, &file.id, &file.links, level)
                    : zSaveLevelStreamText(path.c_str(), false, &file.id, &file.links, level);
    };
    ASSERT_TRUE(save(&file.level));
    const std::string before = zTestFolder::Read(path);

    // Halfway through the level: an object that cannot be written.
    zCUnsavableGameObject* unsavable = static_cast<zCUnsavableGameObject*>(zNewInstance(*zCUnsavableGameObject::GetStaticMetaClass()));
    // Appended after "Door" and "Hidden", so the writer has two good objects to deal with before
    // it fails.
    file.level.m_vpGos.Append(unsavable);
    EXPECT_FALSE(save(&file.level));
    EXPECT_EQ(zTestFolder::Read(path), before);
    // Taken out before it is deleted, so the level holds no dangling pointer and the later saves
    // can succeed.
    file.level.m_vpGos.RemoveLast();
    zDeleteInstance(*unsavable->GetMetaClass(), unsavable);

    // Written whole, but the rename fails.
    {
      // Runs with the temporary file's name just before the rename. Deleting that file leaves the
      // rename without a source. The block ends the hook, because the second pass needs saves that
      // work again.
      const zCTestHook failingRename(&zsys::SetBeforeRenameHook, [](const char* temp, const char*) { unlink(temp); });
      // Makes the new content differ from the saved file. Without it, an overwritten file could
      // hold the same bytes and go unnoticed. The object stays for the binary pass, which reads
      // its own starting content.
      file.Add("Later");
      EXPECT_FALSE(save(&file.level));
    }
    EXPECT_EQ(zTestFolder::Read(path), before);
  }
}

// ---------------------------------------------------------------------------------------------------
// Game streams

TEST(zGameStream, AConvertedStreamLeavesOutWhatPrefabsExcludeAndTheFirstGameSeesTheLevelOnce) {
  BuildStreamRegistry();
  zSLevelFile file;
  zTestFolder folder;
  const std::string path = folder / "a.level.zt";
  ASSERT_TRUE(zSaveLevelStreamText(path.c_str(), false, &file.id, &file.links, &file.level));

  // Neither the engine nor the game is passed to the stream: the conversion has to find the first
  // game by itself.
  zCLevelTestEngine engine;
  zCConvertingGame game;
  engine.m_apGames.Append(&game);
  zSStreamOfFile source(path);
  ASSERT_TRUE(source.stream->LoadFromSource());
  EXPECT_STREQ(source.stream->m_sFilePath.GetText(), path.c_str());
  ASSERT_FALSE(source.stream->m_aBuffer.IsEmpty());
  EXPECT_EQ(game.m_iCalls, 1);
  // "Hidden" is already gone when the game is called, so the game sees the level as it will be
  // stored.
  EXPECT_EQ(game.m_vNames, (std::vector<std::string>{"Door"}));
  EXPECT_TRUE(game.m_bObjectsHadTheGame);
  // The game is declared after the engine and so destroyed first. Emptying the list keeps the
  // engine from holding a pointer to it.
  engine.m_apGames.Clear();

  // Two reads, because the buffer has to give the same level each time: a read must neither use it
  // up nor start where the last one stopped.
  for (int read = 0; read < 2; ++read) {
    zCGameLevelIdentifier id;
    zCGameLevelLinks links;
    zCGameLevel level;
    ASSERT_TRUE(zReadGameStreamLevel(*source.stream, &id, &links, &level));
    EXPECT_EQ(NamesOf(level), (std::vector<std::string>{"Door"}));
    EXPECT_STREQ(id.m_sLevelShortId.GetText(), "A");
  }
  zCGameLevel direct;
  // Reading the file directly still gives both objects. Leaving out is done by the conversion, and
  // the source file keeps everything.
  ASSERT_TRUE(zReadLevelStreamFromText(path.c_str(), nullptr, nullptr, &direct));
  EXPECT_EQ(NamesOf(direct), (std::vector<std::string>{"Door", "Hidden"}));
  // Still one call, after three more reads: the game is told about conversions and not about
  // reads.
  EXPECT_EQ(game.m_iCalls, 1);
}

TEST(zGameStream, AGameStreamFetchedByItsLevelPathReadsThatLevel) {
  BuildStreamRegistry();
  zSLevelFile file;
  zTestFolder root;
  std::filesystem::create_directories(root / "Levels");
  zTestFolder::Write(root / "Levels/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
  ASSERT_TRUE(zSaveLevelStreamText((root / "Levels/a.level.zt").c_str(), false, &file.id, &file.links, &file.level));
  // Taken before the root changes, so the value restored at the end is the earlier one.
  const zCString previousRoot = zGetDataRoot();
  const std::string rootPath = root.Path();
  zSetDataRoot(zCStringView::FromSz(rootPath.c_str()));
  zScanArchiveFolders(zEmptyViewA);
  {
    // Lives in an inner block, so the handle is gone before the manager destroys its streams.
    zCResourceHandle handle;
    zGetGameStream(handle, zCResourceRef("Levels"_zl, "a.level.zt"_zl, zCGameStream::GetStaticMetaClass()));
    ASSERT_FALSE(handle.IsEmpty());
    auto* stream = static_cast<zCGameStream*>(handle.Get());
    ASSERT_TRUE(stream->GetMetaClass()->IsKindOf(zCGameStream::GetStaticMetaClass()));
    zCGameLevel level;
    ASSERT_TRUE(zReadGameStreamLevel(*stream, nullptr, nullptr, &level));
    EXPECT_EQ(NamesOf(level), (std::vector<std::string>{"Door"})) << "read from the converted stream";
  }
  // Streams point to entries of the archives, so they go first. The root is restored last, because
  // destroying the archives also forgets it.
  zGetGameStreamManager().DestroyAll();
  zDestroyAllArchives();
  zSetDataRoot(previousRoot);
}

TEST(zGameStream, WithoutCookedCopiesTheBufferStaysEmptyAndEveryReadGoesToTheFile) {
  BuildStreamRegistry();
  zSLevelFile file;
  zTestFolder folder;
  const std::string path = folder / "a.level.zt";
  ASSERT_TRUE(zSaveLevelStreamText(path.c_str(), false, &file.id, &file.links, &file.level));
  // Adds the flag to the usual value, so this stream differs from the default one only in not
  // keeping a cooked copy.
  zSStreamOfFile source(path, "Levels\\a.level.zt", 1 | zRESOURCE_NO_COOKED_COPY);
  ASSERT_TRUE(source.stream->LoadFromSource());
  EXPECT_TRUE(source.stream->m_aBuffer.IsEmpty());
  EXPECT_STREQ(source.stream->m_sFilePath.GetText(), path.c_str());

  zCGameLevel first;
  ASSERT_TRUE(zReadGameStreamLevel(*source.stream, nullptr, nullptr, &first));
  // "Hidden" is present because the level comes straight from the file, and no conversion has left
  // it out.
  EXPECT_EQ(NamesOf(first), (std::vector<std::string>{"Door", "Hidden"}));
  // Saving the file again with a third object shows that the stream kept nothing from the first
  // read: the same stream now gives three names.
  file.Add("Added");
  ASSERT_TRUE(zSaveLevelStreamText(path.c_str(), false, &file.id, &file.links, &file.level));
  zCGameLevel second;
  ASSERT_TRUE(zReadGameStreamLevel(*source.stream, nullptr, nullptr, &second));
  EXPECT_EQ(NamesOf(second), (std::vector<std::string>{"Door", "Hidden", "Added"}));

  zCGameStream* empty = static_cast<zCGameStream*>(zGetGameStreamManager().CreateResource());
  zCGameLevel untouched;
  EXPECT_TRUE(zReadGameStreamLevel(*empty, nullptr, nullptr, &untouched)) << "neither buffer nor file: nothing to read";
  EXPECT_TRUE(untouched.m_vpGos.IsEmpty());
  zGetGameStreamManager().DestroyResource(empty);
}

TEST(zGameStream, AFailedConversionOrAHostileNameChangesNothing) {
  BuildStreamRegistry();
  zSLevelFile file;
  zTestFolder folder;
  const std::string good = folder / "good.level.zt";
  ASSERT_TRUE(zSaveLevelStreamText(good.c_str(), false, &file.id, &file.links, &file.level));
  const std::string text = zTestFolder::Read(good);
  const std::string cut = folder / "cut.level.zt";
  zTestFolder::Write(cut, text.substr(0, text.size() / 2));

  // The first case has a harmless name and half a file. The other two point to a file that is
  // complete and readable, so the name alone causes the refusal. "Levels\..\.." goes down one
  // folder and up two, which ends one above the root.
  struct Case {
    const std::string* path;
    const char* name;
  } cases[] = {{&cut, "Levels\\cut.level.zt"}, {&good, "..\\good.level.zt"}, {&good, "Levels\\..\\..\\good.level.zt"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zSStreamOfFile source(*c.path, c.name);
    // Known values in both fields beforehand, so the checks can tell unchanged from merely empty.
    source.stream->m_sFilePath = "before.level.zt"_zl;
    source.stream->m_aBuffer.Append(42);
    EXPECT_FALSE(source.stream->LoadFromSource());
    EXPECT_STREQ(source.stream->m_sFilePath.GetText(), "before.level.zt");
    ASSERT_EQ(source.stream->m_aBuffer.GetCount(), 1u);
    EXPECT_EQ(source.stream->m_aBuffer[0], 42);
  }

  // References from data open nothing outside the data root either.
  zCResourceRef outside;
  // The same kind of climb inside a resource reference: two steps up from "Levels" leave the data
  // root, so neither the links nor the identifier may be read.
  outside.Set("Levels"_zl, "..\\..\\good.level.zt"_zl);
  zCGameLevelLinks links;
  zCGameLevelIdentifier id;
  EXPECT_FALSE(zReadLevelLinks(outside, &links));
  EXPECT_FALSE(zReadLevelIdentifier(outside, &id));
}

TEST(zLevelStream, ALevelFileIsReadAsTextOnlyWhenItsPathEndsInZt) {
  BuildStreamRegistry();
  zSLevelFile file;
  zTestFolder folder;
  // The ending is compared with its case and its dot. "a.level.ZT" and plain "zt" are read as
  // binary, so they load when written that way, while "b.level.ZT" holds text and fails.
  struct Case {
    const char* name;
    bool writtenAsText;
    bool ok;
  } cases[] = {{"a.level.zt", true, true}, {"a.level", false, true}, {"a.level.ZT", false, true},
               {"b.level.ZT", true, false}, {"zt", false, true}, {"missing.zt", true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder / c.name;
    // The missing file is the one case that is not written, so its load fails at opening.
    if (std::string(c.name) != "missing.zt") {
      ASSERT_TRUE(c.writtenAsText ? zSaveLevelStreamText(path.c_str(), false, &file.id, &file.links, &file.level)
                                  : zSaveLevelStreamBinary(path.c_str(), false, &file.id, &file.links, &file.level));
    }
    zIGame* game = reinterpret_cast<zIGame*>(&folder);  // only stored, never called
    zCGameScene scene;
    scene.m_pGame = game;
    zCGameLevel level;
    zCGameLevelIdentifier id;
    // The loading display is told the start and the end, with no amount, whatever the outcome.
    static std::vector<std::pair<zUInt32, zFloat>> s_progress;
    s_progress.clear();
    const zFnLoadingProgress previous = zLoadingProgressCallback;
    zLoadingProgressCallback = [](zUInt32 kind, zFloat value) { s_progress.emplace_back(kind, value); };
    const bool ok = zLoadLevelFileIntoScene(path.c_str(), &scene, game, &level, false, &id, nullptr);
    // Restored before the first check, since a failed assertion leaves the test at once and would
    // keep this callback installed.
    zLoadingProgressCallback = previous;
    ASSERT_EQ(ok, c.ok);
    // Two reports are expected, kind 0 and then kind 2, also when the file is missing. The amount
    // in both is the lowest finite float, which stands for no amount.
    EXPECT_EQ(s_progress, (std::vector<std::pair<zUInt32, zFloat>>{{0u, -3.4028235e38f}, {2u, -3.4028235e38f}}));
    if (!c.ok) {
      EXPECT_EQ(scene.m_vpObjects.GetCount(), 0u);
      continue;
    }
    EXPECT_EQ(level.m_pGame, game);
    ASSERT_EQ(level.m_vpGos.GetCount(), 2u);
    EXPECT_EQ(level.m_vpGos[1]->m_pGame, game);
    // Attached: the objects joined the scene and registered.
    EXPECT_TRUE(level.m_bInScene);
    ASSERT_EQ(scene.m_vpObjects.GetCount(), 2u);
    // The scene holds the very objects of the level, in the same order, and not copies of them.
    EXPECT_EQ(scene.m_vpObjects[1], level.m_vpGos[1]);
    EXPECT_EQ(level.m_vpGos[1]->m_pScene, &scene);
    EXPECT_TRUE(level.m_vpGos[1]->IsRegistered());
    EXPECT_STREQ(id.m_sLevelShortId.GetText(), "A");
  }
}


TEST(zLevelStream, ReferencesReadTheLinksAndTheIdentifierOfFilesUnderTheDataRoot) {
  BuildStreamRegistry();
  zTestFolder root;
  // The data root is the process's: it comes back as it was, whatever the test's end.
  struct zSRootScope {
    // The initializer reads the old root before the body sets the new one. Swapping the two would
    // save the new root as the one to restore.
    explicit zSRootScope(const std::string& path) : previous(zGetDataRoot()) { zSetDataRoot(zCStringView::FromSz(path.c_str())); }
    ~zSRootScope() { zSetDataRoot(previous); }
    zCString previous;
  } scope(root.Path());
  std::filesystem::create_directories(root / "Levels");
  zSLevelFile file;
  ASSERT_TRUE(zSaveLevelStreamText((root / "Levels/a.level.zt").c_str(), false, &file.id, &file.links, &file.level));
  // Clears the id and leaves the rest, so the second file is well formed and can be refused only
  // for its id.
  file.id.m_oIdentifier.m_oId = zCUniqueId();
  ASSERT_TRUE(zSaveLevelStreamText((root / "Levels/zero.level.zt").c_str(), false, &file.id, &file.links, &file.level));

  zCResourceRef ref;
  ref.Set("Levels"_zl, "a.level.zt"_zl);
  zCGameLevelLinks links;
  ASSERT_TRUE(zReadLevelLinks(ref, &links));
  EXPECT_EQ(links.m_vSiblings.GetCount(), 1u);
  zCGameLevelIdentifier id;
  EXPECT_TRUE(zReadLevelIdentifier(ref, &id));
  EXPECT_STREQ(id.m_sLevelShortId.GetText(), "A");

  // "..\Levels\a.level.zt" leads back to the good file and is refused all the same: a step upwards
  // is enough, wherever the path ends. The last case puts the step into the archive name instead.
  struct Case {
    const char* archive;
    const char* stream;
  } refused[] = {{"Levels", "zero.level.zt"},  // a unique id of zero names no level
                 {"Levels", "missing.level.zt"}, {"Levels", "..\\Levels\\a.level.zt"}, {"..", "Levels\\a.level.zt"}};
  for (const Case& c : refused) {
    SCOPED_TRACE(c.stream);
    ref.Set(zCStringView::FromSz(c.archive), zCStringView::FromSz(c.stream));
    EXPECT_FALSE(zReadLevelIdentifier(ref, &id));
  }
  // A null reference names no file, so both readers return false.
  ref.SetNull();
  EXPECT_FALSE(zReadLevelIdentifier(ref, &id));
  EXPECT_FALSE(zReadLevelLinks(ref, &links));

  // A game stream whose file lies outside the data root reads nothing.
  zTestFolder elsewhere;
  const std::string outside = elsewhere / "a.level.zt";
  ASSERT_TRUE(zSaveLevelStreamText(outside.c_str(), false, &file.id, &file.links, &file.level));
  {
    // The entry keeps its ordinary name, so it is the file's place outside the root that stops the
    // load. The path of the stream stays empty as well.
    zSStreamOfFile source(outside);
    EXPECT_FALSE(source.stream->LoadFromSource());
    EXPECT_TRUE(source.stream->m_sFilePath.IsEmpty());
  }
}

TEST(zLevelStream, ALevelWhoseGraphNamesAnObjectTheLevelDoesNotOwnIsRefused) {
  BuildStreamRegistry();
  zSLevelFile file;
  auto* node = static_cast<zCGoGraphNodeObject*>(zNewInstance(*zCGoGraphNodeObject::GetStaticMetaClass()));
  // Points to "Hidden", the second object, which is the one the edit below takes out of the level.
  node->m_pGo = file.level.m_vpGos[1];
  file.level.m_pGoGraph->AddNode(node);
  const std::string good = BufferOf(&file.id, &file.links, &file.level);
  // The level record's object vector (2, then the links 0 and 1) loses its second object, which
  // the node still names.
  const std::string vector = std::string("\x02\0\0\0\0\0\0\0\x01\0\0\0", 12);
  // Takes the last match, since the same twelve bytes could also turn up earlier in the buffer.
  const size_t at = good.rfind(vector);
  ASSERT_NE(at, std::string::npos);
  std::string orphan = good;
  // Writes a count of 1 and the link 0, which is four bytes shorter. The second object is still
  // stored and still named by the node, but the level no longer owns it.
  orphan.replace(at, 12, std::string("\x01\0\0\0\0\0\0\0", 8));
  zCGameLevel level;
  // The unedited buffer has to load first. That ties the refusal afterwards to the edit and not to
  // the graph itself.
  ASSERT_TRUE(ReadBuffer(good, nullptr, nullptr, &level));
  zCGameLevel damaged;
  EXPECT_FALSE(ReadBuffer(orphan, nullptr, nullptr, &damaged));
  EXPECT_TRUE(damaged.m_vpGos.IsEmpty());
}

TEST(zLevelStream, ALevelGraphSavedBeforeTheShaderNodeLayerLoadsAndIsSavedWithIt) {
  BuildStreamRegistry();
  zSLevelFile file;
  zTestFolder folder;
  auto* node = static_cast<zCGoGraphNodeObject*>(zNewInstance(*zCGoGraphNodeObject::GetStaticMetaClass()));
  node->m_pGo = file.level.m_vpGos[0];
  node->AddInput(zNewGraphPlug<zC2dGraphPlugFloat>(0.5f), "open"_zl);
  file.level.m_pGoGraph->AddNode(node);
  file.level.m_pGoGraph->AddOutput(zNewGraphPlug<zC2dGraphPlugFloat>(), "state"_zl);
  // The first plug is the source and the second the target: the node's input feeds the graph's
  // output.
  file.level.m_pGoGraph->AddConnector(node->GetInput(0), file.level.m_pGoGraph->GetOutput(0));
  const std::string path = folder / "a.level.zt";
  ASSERT_TRUE(zSaveLevelStreamText(path.c_str(), false, &file.id, &file.links, &file.level));
  const std::string chain = "zCGoGraph[5778](1.0)|zC2dGraph[5800](1.1)|zI2dShaderGraphNode[103222704](1.0)|zI2dGraphNode[6046](1.1)|";
  std::string text = zTestFolder::Read(path);
  ASSERT_NE(text.find(chain), std::string::npos);
  // Drops only the shader node entry from the class chain, which gives the text that a save
  // without that layer would have.
  text = zTestReplace(text, chain, "zCGoGraph[5778](1.0)|zC2dGraph[5800](1.1)|zI2dGraphNode[6046](1.1)|");
  const std::string old = folder / "old.level.zt";
  zTestFolder::Write(old, text);

  zCGameLevel level;
  ASSERT_TRUE(zReadLevelStreamFromText(old.c_str(), nullptr, nullptr, &level));
  ASSERT_NE(level.m_pGoGraph, nullptr);
  ASSERT_EQ(level.m_pGoGraph->GetNodeCount(), 1u);
  // The wire has to join the plugs of the loaded graph. Comparing pointers proves that, where
  // comparing values would not.
  EXPECT_EQ(level.m_pGoGraph->FindSource(level.m_pGoGraph->GetOutput(0)), level.m_pGoGraph->GetNode(0)->GetInput(0));
  const std::string again = folder / "again.level.zt";
  ASSERT_TRUE(zSaveLevelStreamText(again.c_str(), false, &file.id, &file.links, &level));
  // The save writes the present chain, so loading an old file and saving it brings the file up to
  // date.
  EXPECT_NE(zTestFolder::Read(again).find(chain), std::string::npos);
}

TEST(zLevelStream, ALevelGraphWireToAPlugOfNoNodeIsLeftOutAndTheLevelLoads) {
  BuildStreamRegistry();
  zSLevelFile file;
  zTestFolder folder;
  auto* node = static_cast<zCGoGraphNodeObject*>(zNewInstance(*zCGoGraphNodeObject::GetStaticMetaClass()));
  node->AddInput(zNewGraphPlug<zC2dGraphPlugFloat>(), "open"_zl);
  file.level.m_pGoGraph->AddNode(node);
  // Belongs to neither a node nor the graph, so the saved wire starts at a plug that no loaded
  // node will own.
  auto* stray = zNewGraphPlug<zC2dGraphPlugFloat>(2.0f);
  file.level.m_pGoGraph->AddConnector(stray, node->GetInput(0));
  const std::string path = folder / "a.level.zt";
  ASSERT_TRUE(zSaveLevelStreamText(path.c_str(), false, &file.id, &file.links, &file.level));
  // Nothing owns this plug, so the test deletes it, and only after the save that still had to
  // write it.
  zDeleteInstance(*stray->GetMetaClass(), stray);

  // Starts after the save, so the captured text comes from the load alone.
  zCLogCapture log;
  zCGameLevel level;
  ASSERT_TRUE(zReadLevelStreamFromText(path.c_str(), nullptr, nullptr, &level));
  EXPECT_EQ(NamesOf(level), (std::vector<std::string>{"Door", "Hidden"}));
  ASSERT_EQ(level.m_pGoGraph->GetNodeCount(), 1u);
  // The node stays and the wire goes: one bad connection costs only itself and not the level.
  EXPECT_EQ(level.m_pGoGraph->GetConnectorCount(), 0u);
  const std::string written = log.Written();
  // A single line end means a single message, and it has to name the file so that the level can be
  // found.
  EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1) << written;
  EXPECT_NE(written.find("a.level.zt"), std::string::npos) << written;
}
