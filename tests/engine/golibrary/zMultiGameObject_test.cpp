#include "engine/golibrary/zMultiGameObject.h"

#include "common/reflection/zValueHolder.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zTestGameObject.h"
#include "engine/game/zGameTestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Notes, when it registers, which prefab instances of its level had registered already.
class zCPrefabOrderGo : public zCGameObject {
 public:
  void Register() override {
    for (zUInt32 i = 0; i < m_pLevel->m_vpGos.GetCount(); ++i) {
      const zCGameObject* other = m_pLevel->m_vpGos[i];
      if (other != this && other->IsRegistered()) seenRegistered.push_back(other->m_sGoName.GetText());
    }
    zCGameObject::Register();
  }
  std::vector<std::string> seenRegistered;
};

}  // namespace

TEST(zMultiGameObject, APrefabInstanceStandingLastInItsLevelRegistersFirst) {
  zPrepareGameClasses<zCMultiGameObject>();
  zSTestWorld world;
  world.scene.RemoveLevel(world.levels[0]);
  zCPrefabOrderGo* first = world.Add<zCPrefabOrderGo>("First", 0);
  zCPrefabOrderGo* second = world.Add<zCPrefabOrderGo>("Second", 0);
  world.Add<zCMultiGameObject>("Prefab", 0);
  world.scene.AddLevel(world.levels[0], false);
  EXPECT_EQ(first->seenRegistered, std::vector<std::string>{"Prefab"});
  EXPECT_EQ(second->seenRegistered, (std::vector<std::string>{"First", "Prefab"}));
}

TEST(zMultiGameObject, ObjectsOfAHiddenInstancesLevelStartHidden) {
  zPrepareGameClasses<zCMultiGameObject, zCTestGameObject>();
  zCMultiGameObject prefab;
  EXPECT_EQ(prefab.m_oInstanceLevel.m_pOwnerGo, &prefab);
  zCTestGameObject inside;
  inside.m_pLevel = &prefab.m_oInstanceLevel;
  struct Case {
    bool prefabVisible;
    bool visibleOnStart;
    bool startsVisible;
  } cases[] = {{false, true, false}, {true, true, true}, {true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.prefabVisible << c.visibleOnStart);
    prefab.SetVisible(c.prefabVisible);
    EXPECT_EQ(prefab.IsVisible(), c.prefabVisible);
    inside.bVisibleOnStart = c.visibleOnStart;
    inside.Start();
    EXPECT_EQ(inside.IsVisible(), c.startsVisible);
    inside.Stop();
  }
}

TEST(zMultiGameObject, ItsFinderSearchesItsEmbeddedLevelOnlyAndNeverFindsTheEmptyName) {
  zPrepareGameClasses<zCMultiGameObject, zCTestGameObject>();
  zSTestWorld world;
  world.Add("Barrel", 0);
  zCMultiGameObject* prefab = world.Add<zCMultiGameObject>("Prefab", 0);
  zCTestGameObject crate, unnamed;
  crate.m_sGoName = zCString("Crate");
  for (zCTestGameObject* inside : {&unnamed, &crate}) {
    inside->m_pLevel = &prefab->m_oInstanceLevel;
    prefab->m_oInstanceLevel.m_vpGos.Append(inside);
  }
  const zCMetaMethod* find = prefab->GetMetaClass()->FindMethodById(0x28935d3, false);
  ASSERT_NE(find, nullptr);
  const struct {
    const char* name;
    zCGameObject* found;
  } cases[] = {{"Crate", &crate}, {"crate", nullptr}, {"", nullptr}, {"Barrel", nullptr}, {"Prefab", nullptr}};
  for (const auto& c : cases) {
    zSz name = c.name;
    zCTArray<zCValueHolder> arguments;
    arguments.Append(zCValueHolder(find->GetParameter(0)->GetType(), &name, false));
    zCValueHolder result;
    ASSERT_TRUE(find->Invoke(prefab, arguments, &result)) << c.name;
    EXPECT_EQ(*static_cast<zCGameObject* const*>(result.GetInstance()), c.found) << c.name;
  }
  // The stack objects are not the embedded level's to destroy.
  prefab->m_oInstanceLevel.m_vpGos.Clear();
}
