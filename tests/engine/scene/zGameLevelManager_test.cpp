/*
 * Checks how the level manager loads, counts and releases streamed levels. Each record has three
 * counts, which Counts returns in the order master, sibling, dependency; a load raises them along
 * the links named in the level files, and an unload lowers them and drops what nothing holds any
 * more. Most cases write small levels from specs, drive the manager or the scene's Update, and
 * compare the loaded records, the counts, the scene's objects and the listener log. Take returns
 * that log and empties it, so a later Take shows just what happened in between. The last cases
 * cover lookups by short id and the recovery of a damaged cooked copy.
 */
#include "engine/game/zGameLevelManager.h"

#include "zLevelFiles.h"

#include <algorithm>

using namespace zlevelfiles;

TEST(LevelStreaming, TwoLevelsNamingEachOtherAsDependenciesLoadOnceAndReleaseTogether) {
  zSStreamingFixture f;
  // A spec gives the name, then the siblings, then the dependencies. Here A depends on B and B on
  // A, so loading has to notice that A is already under way instead of recursing forever.
  f.Write({{"A", {}, {"B"}}, {"B", {}, {"A"}}});
  ASSERT_NE(f.manager.LoadMaster(LevelPath("A"), false), nullptr);
  EXPECT_EQ(f.Loaded(), (Log{"A", "B"}));
  // A is held once as master and once as B's dependency; B is held once as A's dependency.
  EXPECT_EQ(f.Counts("A"), (std::vector<zUInt32>{1, 0, 1}));
  EXPECT_EQ(f.Counts("B"), (std::vector<zUInt32>{0, 0, 1}));
  EXPECT_EQ(f.scene.m_vpObjects.GetCount(), 2u);

  // Once the master reference is gone, A and B still hold one dependency count on each other.
  // Waiting for the counts to reach zero would keep both for good, so the release must see that
  // nothing outside the cycle needs them.
  f.manager.UnloadMaster(LevelPath("A"), false);
  EXPECT_EQ(f.manager.GetCount(), 0u);
  EXPECT_EQ(f.scene.m_vpObjects.GetCount(), 0u);
  EXPECT_TRUE(f.manager.m_vMasterRefs.IsEmpty());
}

TEST(LevelStreaming, ASiblingThatBecomesAMasterOutlivesTheFirstMaster) {
  zSStreamingFixture f;
  f.Write({{"A", {"B"}, {}}, {"B"}});
  ASSERT_NE(f.manager.LoadMaster(LevelPath("A"), false), nullptr);
  ASSERT_NE(f.manager.LoadMaster(LevelPath("B"), false), nullptr);
  // B is now held twice, as a master and as A's sibling. Unloading A takes back the sibling count
  // alone, from {1, 1, 0} to {1, 0, 0}, and B stays active.
  EXPECT_EQ(f.Counts("B"), (std::vector<zUInt32>{1, 1, 0}));

  f.manager.UnloadMaster(LevelPath("A"), false);
  EXPECT_EQ(f.Loaded(), Log{"B"});
  EXPECT_EQ(f.Counts("B"), (std::vector<zUInt32>{1, 0, 0}));
  EXPECT_TRUE(f.Record("B")->m_oLevel.m_bActive);
  EXPECT_TRUE(f.Record("B")->m_oLevel.m_bInScene);
}

TEST(LevelStreaming, AMasterStillNeededAsADependencyStaysLoadedButInactive) {
  zSStreamingFixture f;
  f.Write({{"A", {}, {"C"}}, {"C"}});
  ASSERT_NE(f.manager.LoadMaster(LevelPath("A"), false), nullptr);
  zCStreamedLevel* c = f.manager.LoadMaster(LevelPath("C"), false);
  ASSERT_NE(c, nullptr);
  EXPECT_TRUE(c->m_oLevel.m_bActive);
  std::vector<bool> told;
  // The listener is added after both loads, so it hears just the change made by the unload. It
  // captures nothing and gets the vector through its context pointer.
  c->m_oLevel.AddActiveListener(&told, [](void* out, bool active) { static_cast<std::vector<bool>*>(out)->push_back(active); });

  f.manager.UnloadMaster(LevelPath("C"), false);
  // The same address shows that the record was kept and not loaded anew. With no master count left
  // but one dependency count, the level turns inactive while its objects stay in the scene.
  EXPECT_EQ(f.Record("C"), c);
  EXPECT_FALSE(c->m_oLevel.m_bActive);
  EXPECT_TRUE(c->m_oLevel.m_bInScene);
  EXPECT_EQ(told, std::vector<bool>{false});
  EXPECT_EQ(f.Counts("C"), (std::vector<zUInt32>{0, 0, 1}));
  // Unloading it again is not the caller's to do: it is no master any more.
  f.manager.UnloadMaster(LevelPath("C"), false);
  // The master count is unsigned and already 0, so a repeated unload must change nothing: taking
  // one more away would wrap it round.
  EXPECT_EQ(f.Counts("C"), (std::vector<zUInt32>{0, 0, 1}));
}

TEST(LevelStreaming, TheMasterRequestSwitchesOnlyFromOneOtherMasterAndIsAlwaysCleared) {
  zSStreamingFixture f;
  f.Write({{"A"}, {"B"}, {"C"}});
  ASSERT_NE(f.manager.LoadMaster(LevelPath("A"), false), nullptr);
  const zSTimePair frame{0.0f, 0.0f};
  // The rows run in order on one fixture. The first finds A as the only master; the second loads C
  // beside it, and C is listed before A because newer masters stand in front.
  struct Case {
    const char* request;
    bool loadSecondMaster;
    Log expected;
  } cases[] = {
      {"A", false, Log{"A"}},       // the current single master: nothing changes
      {"B", true, Log{"C", "A"}},   // two masters: the request is dropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.request);
    if (c.loadSecondMaster) {
      ASSERT_NE(f.manager.LoadMaster(LevelPath("C"), false), nullptr);
    }
    // Empties the log, which holds the loads made so far, so the empty log after Update proves
    // that the request loaded and unloaded nothing.
    f.Take();
    f.scene.m_oMasterRequest = LevelPath(c.request);
    // The request is acted on inside Update and has to be null afterwards, whether it led to a
    // switch or was dropped.
    f.scene.Update(&frame);
    EXPECT_TRUE(f.scene.m_oMasterRequest.IsNull());
    EXPECT_EQ(f.Loaded(), c.expected);
    EXPECT_EQ(f.Take(), Log{});
  }
  // C is left over from the second row. Unloading it leaves A as the one other master that a
  // switch requires.
  f.manager.UnloadMaster(LevelPath("C"), false);
  // With one other master the request switches, also while paused.
  f.scene.SetPaused(true);
  f.scene.m_oMasterRequest = LevelPath("B");
  f.scene.Update(&frame);
  EXPECT_TRUE(f.scene.m_oMasterRequest.IsNull());
  EXPECT_EQ(f.Loaded(), Log{"B"});
  // The switch replaces the reference as well: B is the single master and A has left the list.
  ASSERT_EQ(f.manager.m_vMasterRefs.GetCount(), 1u);
  EXPECT_TRUE(f.manager.m_vMasterRefs[0] == LevelPath("B"));
}

TEST(LevelStreaming, AFailedLoadLeavesTheRecordsAndCountsAsTheyWere) {
  zSStreamingFixture f;
  // E stays loaded throughout, with its dependency C and C's sibling S, which makes three records
  // and three objects. The failing loads of A also touch C, so a count that was raised and not
  // taken back would show there.
  f.Write({{"E", {}, {"C"}}, {"C", {"S"}, {}}, {"S"}, {"Half"}, {"A"}, {"B"}, {"D", {}, {"A", "C"}}});
  const std::string halfPath = f.root / "Levels/Half.level.zt";
  const std::string whole = zTestFolder::Read(halfPath);
  // Half the bytes are kept, so this level is found but cannot be read to its end, unlike
  // "Missing", which has no file.
  zTestFolder::Write(halfPath, whole.substr(0, whole.size() / 2));
  ASSERT_NE(f.manager.LoadMaster(LevelPath("E"), false), nullptr);
  const Log before = f.Loaded();
  f.Take();

  // Each row rewrites A so that something loads before the failure. In the last row A needs D, D
  // needs A and C, and only then does "Missing" fail, so the undo has to cope with a cycle leading
  // back to the unfinished master.
  struct Case {
    const char* what;
    zSLevelSpec master;
  } cases[] = {
      {"a missing dependency", {"A", {"B"}, {"C", "Missing"}}},
      {"a dependency cut in half", {"A", {"B"}, {"C", "Half"}}},
      {"a missing sibling after a loaded one", {"A", {"B", "Missing"}, {"C"}}},
      {"a cycle back to the master before the failure", {"A", {}, {"D", "Missing"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    f.WriteOne(c.master);
    // A's file has just been rewritten, so streams held from the previous row are destroyed before
    // the next load.
    zGetGameStreamManager().DestroyAll();
    EXPECT_EQ(f.manager.LoadMaster(LevelPath("A"), false), nullptr);
    EXPECT_EQ(f.Loaded(), before);
    EXPECT_EQ(f.Counts("E"), (std::vector<zUInt32>{1, 0, 0}));
    EXPECT_EQ(f.Counts("C"), (std::vector<zUInt32>{0, 0, 1}));
    EXPECT_EQ(f.Counts("S"), (std::vector<zUInt32>{0, 1, 0}));
    EXPECT_EQ(f.manager.m_vMasterRefs.GetCount(), 1u);
    EXPECT_EQ(f.scene.m_vpObjects.GetCount(), 3u);
    // Levels read and attached during the failed call left again; the others heard nothing.
    int balance = 0;
    // Entries read "loaded X" or "unloading X". C, E and S were in before, and A never finishes,
    // so B and D are the names that may appear. One "loaded B" and one "unloading B" give 1 - 1 =
    // 0.
    for (const std::string& heard : f.Take()) {
      EXPECT_TRUE(heard.ends_with(" B") || heard.ends_with(" D")) << heard;
      balance += heard.starts_with("loaded") ? 1 : -1;
    }
    EXPECT_EQ(balance, 0);
  }
}

TEST(LevelStreaming, ListenersHearLoadsDepthFirstAndUnloadsMasterFirst) {
  zSStreamingFixture f;
  // A has sibling B and dependency C, B depends on D, and C has sibling E. Siblings are followed
  // before dependencies, and a level is announced after those it names: D then B, E then C, and A
  // last. Unloading gives exactly the reverse.
  f.Write({{"A", {"B"}, {"C"}}, {"B", {}, {"D"}}, {"C", {"E"}, {}}, {"D"}, {"E"}});
  ASSERT_NE(f.manager.LoadMaster(LevelPath("A"), false), nullptr);
  EXPECT_EQ(f.Take(), (Log{"loaded D", "loaded B", "loaded E", "loaded C", "loaded A"}));
  f.manager.UnloadMaster(LevelPath("A"), false);
  EXPECT_EQ(f.Take(), (Log{"unloading A", "unloading C", "unloading E", "unloading B", "unloading D"}));
  EXPECT_EQ(f.manager.GetCount(), 0u);
}

TEST(LevelStreaming, TheReportListsEveryMasterReferenceAndEveryRecord) {
  zSStreamingFixture f;
  f.Write({{"A", {"S"}, {}}, {"B"}, {"S"}});
  // Loading A twice adds a second master reference but no second record. The report therefore
  // shows three references, A, B and A, and three records, B, A and S.
  for (const char* name : {"A", "B", "A"}) ASSERT_NE(f.manager.LoadMaster(LevelPath(name), false), nullptr);
  zCString comment;
  zBuildCrashComment(comment);
  const std::string text = comment.GetText();
  // If the heading is absent, find returns npos and substr throws, which fails the test here.
  const std::string section = text.substr(text.find("==== zCGameScene ====\n"));
  zCString aPath, bPath, sPath;
  LevelPath("A").GetFilePath(aPath);
  LevelPath("B").GetFilePath(bPath);
  LevelPath("S").GetFilePath(sPath);
  const std::vector<std::string> lines = {"Master levels count", "3",
                                          "Mater level 0",       aPath.GetText(),
                                          "Mater level 1",       bPath.GetText(),
                                          "Mater level 2",       aPath.GetText(),
                                          "Streamed levels count", "3",
                                          "Streamed level 0",    bPath.GetText(),
                                          "Streamed level 1",    aPath.GetText(),
                                          "Streamed level 2",    sPath.GetText()};
  size_t at = 0;
  for (const std::string& piece : lines) {
    // Each search starts where the previous match ended, so the pieces must appear in this order
    // and not merely somewhere in the section.
    at = section.find(piece, at);
    ASSERT_NE(at, std::string::npos) << piece << " in\n" << section;
    at += piece.size();
  }
  EXPECT_EQ(section.find("Mater level 3"), std::string::npos);
}

TEST(LevelStreaming, AMasterFromABufferLoadsItsLinksAndPostRegisters) {
  zSStreamingFixture f;
  f.Write({{"S"}});
  // No file is written for M, so its contents can come from the buffer alone. Its two objects and
  // the one of S make the three counted below.
  const std::string bytes = LevelBuffer({"M", {"S"}, {}, 2});
  {
    zCMemoryReader reader(bytes.data(), zUInt32(bytes.size()));
    zCStreamedLevel* record = f.manager.LoadMasterFromStream(LevelPath("M"), reader);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(f.Loaded(), (Log{"M", "S"}));
    EXPECT_EQ(f.Counts("M"), (std::vector<zUInt32>{1, 0, 0}));
    EXPECT_EQ(f.Counts("S"), (std::vector<zUInt32>{0, 1, 0}));
    EXPECT_TRUE(record->m_oLevel.m_bActive);
    EXPECT_EQ(f.scene.m_vpObjects.GetCount(), 3u);
    EXPECT_EQ(f.Take(), (Log{"loaded S", "loaded M"}));
  }
  f.manager.UnloadMaster(LevelPath("M"), false);
  EXPECT_EQ(f.manager.GetCount(), 0u);
  EXPECT_EQ(f.Take(), (Log{"unloading M", "unloading S"}));

  // A buffer cut short, and one whose sibling is missing: nothing stays.
  const std::string orphan = LevelBuffer({"M", {"Missing"}, {}});
  // The first buffer fails while M itself is read, the second when M's sibling is looked for. The
  // manager is empty beforehand, so any record or reference left by a failed call would show.
  for (const std::string& bad : {bytes.substr(0, bytes.size() / 2), orphan}) {
    zCMemoryReader reader(bad.data(), zUInt32(bad.size()));
    EXPECT_EQ(f.manager.LoadMasterFromStream(LevelPath("M"), reader), nullptr);
    EXPECT_EQ(f.manager.GetCount(), 0u);
    EXPECT_TRUE(f.manager.m_vMasterRefs.IsEmpty());
  }
  EXPECT_EQ(f.Take(), Log{});
}

TEST(LevelStreaming, ANewMasterLevelIsEmptyActiveAndUnannounced) {
  zSStreamingFixture f;
  zCStreamedLevel* record = f.manager.NewMasterLevel();
  EXPECT_EQ(f.manager.GetFirst(), record);
  EXPECT_TRUE(record->m_oPath.IsNull());
  EXPECT_TRUE(record->m_oLevel.m_vpGos.IsEmpty());
  EXPECT_TRUE(record->m_oLevel.m_bActive);
  EXPECT_TRUE(record->m_oLevel.m_bInScene);
  EXPECT_EQ(record->m_uMasterRefs, 1u);
  ASSERT_EQ(f.manager.m_vMasterRefs.GetCount(), 1u);
  // A new level has no path yet, so its entry among the master references is a null reference, and
  // it still counts as one holder.
  EXPECT_TRUE(f.manager.m_vMasterRefs[0].IsNull());
  EXPECT_EQ(f.Take(), Log{});
  // Still held: the record stays attached.
  EXPECT_FALSE(f.manager.ReleaseIfUnused(record));
  EXPECT_TRUE(record->m_oLevel.m_bInScene);
}

TEST(LevelStreaming, ShortIdsNameTheLevelsOfTheScene) {
  zSStreamingFixture f;
  // The fourth value of a spec is the number of objects and the fifth the short id. L2 has two
  // objects, which is the count its scope returns below.
  f.Write({{"M", {"L2", "Anon"}, {}, 1, "lvl1"}, {"L2", {}, {}, 2, "lvl2"}, {"Anon", {}, {}, 1, "-"}});
  ASSERT_NE(f.manager.LoadMaster(LevelPath("M"), false), nullptr);
  zCGameObject* asker = f.Record("M")->m_oLevel.m_vpGos[0];
  zCGameObject* door2 = f.Record("L2")->m_oLevel.m_vpGos[0];
  // The asker belongs to M, yet the door found is L2's own first object: the second argument
  // decides which level is searched.
  EXPECT_EQ(asker->FindObject("Door"_zl, "lvl2"_zl), door2);
  EXPECT_EQ(asker->GetScopeObjects("lvl2"_zl).GetCount(), 2u);
  EXPECT_EQ(asker->FindObject("Door"_zl, "nowhere"_zl), nullptr);
  // Addresses are compared because the result is a reference: an unknown scope yields the one
  // shared empty array.
  EXPECT_EQ(&asker->GetScopeObjects("nowhere"_zl), &zEmptyGoArray());
  EXPECT_STREQ(zGameLevelShortIdOf(&f.scene, &f.Record("L2")->m_oLevel).GetText(), "lvl2");
  EXPECT_STREQ(zGameLevelShortIdOf(&f.scene, nullptr).GetText(), "");

  struct zCScopes : zIScopeVisitor {
    void Visit(const zCString& scope) override { seen.emplace_back(scope.GetText()); }
    Log seen;
  } scopes;
  asker->EnumerateScopes(scopes);
  // M and L2 each add a scope; Anon, given "-", adds none.
  EXPECT_EQ(scopes.seen, (Log{"lvl1", "lvl2"}));
}

// A cooked level holds its records as bytes that are read only after the copy loaded: damage in
// their middle is found then, and the copy is set aside and cooked again from the level file, so
// that the level loads in the same start.
TEST(LevelStreaming, ALevelWhoseCookedRecordsAreDamagedIsCookedAgainAndLoadsInTheSameStart) {
  zSStreamingFixture f;
  f.Write({{"A", {}, {}, 3}});
  ASSERT_NE(f.manager.LoadMaster(LevelPath("A"), false), nullptr);
  f.manager.UnloadMaster(LevelPath("A"), false);
  // The first load left a cooked copy on disk. The level and the streams in memory both have to
  // go, or the second load would not need to read that copy.
  zGetGameStreamManager().DestroyAll();
  const std::string cooked = f.root / "_Cooking/Levels/A.level.zt.GameStream.gen";
  std::string bytes = zTestFolder::Read(cooked);
  ASSERT_GT(bytes.size(), 200u);
  // Overwrites 64 bytes from the middle on and keeps the length. For 1000 bytes that is 500 to
  // 563; the check for more than 200 bytes ensures that the range fits in the file.
  for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 64; ++i) bytes[i] = '\xff';
  zTestFolder::Write(cooked, bytes);

  testing::internal::CaptureStderr();
  ASSERT_NE(f.manager.LoadMaster(LevelPath("A"), false), nullptr);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(f.scene.m_vpObjects.GetCount(), 3u);
  // Position 0 means the output begins with this message, and the single line end counted below
  // means that nothing else was printed.
  EXPECT_EQ(said.find("Error: _Cooking/Levels/A.level.zt.GameStream.gen: "), 0u) << said;
  EXPECT_NE(said.find("; set aside as _Cooking/Levels/A.level.zt.GameStream.gen.damaged and cooked again from "
                      "Levels/A.level.zt\n"),
            std::string::npos)
      << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  // The damaged copy is kept byte for byte under its new name, while the cooked path holds a
  // different, newly made file.
  EXPECT_EQ(zTestFolder::Read(cooked + ".damaged"), bytes);
  EXPECT_NE(zTestFolder::Read(cooked), bytes);
}
