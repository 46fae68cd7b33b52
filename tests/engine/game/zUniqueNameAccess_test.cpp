/*
 * Tests how a scoped name such as "level:Door" is split into scope and object, and what a
 * forwarder answers when it has no parent. The splitter writes both parts through output
 * references and returns whether an object is named.
 */
#include "engine/game/zUniqueNameAccess.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {


// A name without a colon belongs to the scope "scene". An empty scope, as in ":Door", still names
// an object; only an empty object part gives false.
TEST(zSplitScopedName, SplitsAtTheFirstColonAndAnEmptyObjectPartNamesNothing) {
  const struct {
    const char* name;
    const char* scope;
    const char* object;
    bool names;
  } cases[] = {
      {"Door", "scene", "Door", true},      {"level:Door", "level", "Door", true}, {"a:b:c", "a", "b:c", true},
      {"scene:", "scene", "", false},       {"", "scene", "", false},              {":Door", "", "Door", true},
      {"Level:door", "Level", "door", true},
  };
  for (const auto& c : cases) {
    // Both outputs start with "old", which shows that they are overwritten even when the answer is
    // false.
    zCString scope("old"_zl), object("old"_zl);
    EXPECT_EQ(zSplitScopedName(zCStringView::FromSz(c.name), scope, object), c.names) << c.name;
    EXPECT_EQ(zTestStr(scope), c.scope) << c.name;
    EXPECT_EQ(zTestStr(object), c.object) << c.name;
  }
}

// Storing "lvl" into the name before the object part "a:b" has been taken from it would destroy
// the input.
TEST(zSplitScopedName, TheNameMayBeOneOfTheOutputs) {
  zCString name("lvl:a:b"_zl), object;
  EXPECT_TRUE(zSplitScopedName(name, name, object));
  EXPECT_EQ(zTestStr(name), "lvl");
  EXPECT_EQ(zTestStr(object), "a:b");
  zCString whole("Door"_zl), scope;
  EXPECT_TRUE(zSplitScopedName(whole, scope, whole));
  EXPECT_EQ(zTestStr(scope), "scene");
  EXPECT_EQ(zTestStr(whole), "Door");
}

TEST(zUniqueNameAccessForwarder, WithoutAParentItAnswersTheEmptyArrayNullAndNothing) {
  class zCCountingVisitor : public zIScopeVisitor {
   public:
    void Visit(const zCString&) override { ++visits; }
    int visits = 0;
  } visitor;
  zCUniqueNameAccessForwarder forwarder;
  // Compares addresses: the result must be the one shared empty array, not merely an array without
  // entries.
  EXPECT_EQ(&forwarder.GetScopeObjects(zCString("level"_zl)), &zEmptyGoArray());
  EXPECT_EQ(zEmptyGoArray().GetCount(), 0u);
  EXPECT_EQ(forwarder.FindObject(zCString("Door"_zl), zCString("scene"_zl)), nullptr);
  forwarder.EnumerateScopes(visitor);
  EXPECT_EQ(visitor.visits, 0);
}

}  // namespace
