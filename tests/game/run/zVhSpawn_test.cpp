#include "game/run/zVhSpawn.h"

#include "common/reflection/zMetaClassLister.h"
#include "game/run/zVhRunEntity.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunManager.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <string>

namespace zvhspawn_test {

// The record saves nothing; files up to 1.8 hold two, three or four numbers it reads and drops.
TEST(zVhSpawn, SavesNothingAndReadsPastTheNumbersOfOlderFiles) {
  zCVhSpawn::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
  EXPECT_TRUE(zCVhSpawn::GetStaticMetaClass()->HasFlag(2)) << "class flag 4";
  zCVhSpawn source;
  const std::string saved = zTestSaveText(source);
  const size_t at = saved.find("(1.9)");
  ASSERT_NE(at, std::string::npos) << saved;
  const size_t open = saved.find("{\n", at) + 2;
  const struct {
    int version, numbers;
  } cases[] = {{5, 3}, {6, 4}, {7, 4}, {8, 5}};
  for (const auto& c : cases) {
    std::string text = saved;
    std::string numbers;
    for (int i = 0; i < c.numbers; ++i) numbers += "\tint|=" + std::to_string(i + 1) + "\n";
    text.insert(open, numbers);
    text.replace(at, 5, "(1." + std::to_string(c.version) + ")");
    SCOPED_TRACE(text);
    zCVhSpawn loaded;
    EXPECT_TRUE(zTestLoadText(loaded, text));
    // One number too few is a cut record.
    text.erase(open, text.find('\n', open) + 1 - open);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zTestLoadText(loaded, text));
    testing::internal::GetCapturedStderr();
  }
}

class zCSpawnedGroup : public zCVhRunEntityGroup {
 public:
  // Each group built counts itself; each freed counts down, so that the test sees none leak.
  explicit zCSpawnedGroup(int& live) : m_rLive(live) { ++m_rLive; }
  ~zCSpawnedGroup() override { --m_rLive; }
  int& m_rLive;
};

// The record owns the groups spawned through it: it counts their entities, destroys the queued ones
// at its flush and the others when it leaves the run, taking each out of the run's group list.
TEST(zVhSpawn, GroupsAreCountedFlushedAndReleasedWithTheRecord) {
  zCVhRunEntity::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
  zCVhRunEntitySettings settings;
  zCVhRunManager manager;
  zCVhSpawn spawn;
  spawn.LinkToRunManager(manager);
  int live = 0;
  zCSpawnedGroup* groups[3] = {new zCSpawnedGroup(live), new zCSpawnedGroup(live), new zCSpawnedGroup(live)};
  for (int i = 0; i < 3; ++i) {
    for (int e = 0; e <= i; ++e) groups[i]->AddEntity(new zCVhRunEntity(&settings));
    manager.AddEntityGroup(groups[i]);
    spawn.m_apGroups.InsertFront(groups[i]);  // as spawning lists a group
  }
  ASSERT_EQ(spawn.m_apGroups.GetCount(), 3u);
  EXPECT_EQ(spawn.m_apGroups[0], groups[2]) << "the latest first";
  EXPECT_EQ(spawn.CountGroupEntities(), 6u);

  spawn.QueueGroupToDestroy(groups[1]);
  spawn.QueueGroupToDestroy(groups[1]);
  EXPECT_EQ(live, 3) << "nothing goes before the flush";
  spawn.FlushGroupsToDestroy();
  EXPECT_EQ(live, 2);
  EXPECT_TRUE(spawn.m_apGroupsToDestroy.IsEmpty());
  EXPECT_EQ(spawn.CountGroupEntities(), 4u);
  EXPECT_EQ(manager.m_oGroups.GetCount(), 2u);

  spawn.ReleaseFromRun();
  EXPECT_EQ(live, 0);
  EXPECT_TRUE(spawn.m_apGroups.IsEmpty());
  EXPECT_TRUE(manager.m_oGroups.IsEmpty());
  EXPECT_TRUE(manager.m_oSpawns.IsEmpty());
}

}  // namespace zvhspawn_test
