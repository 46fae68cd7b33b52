/*
 * Checks how meta classes answer for their category and hiding group. The query functions are
 * compared by address and text first; after that, zSetClassCategory and zSetClassHidingGroup
 * attach attributes to locally built meta classes, which are read back through FindAttribute,
 * GetCategory, GetHidingGroup and IsListable. A lookup goes from a class up through its parents,
 * so the chain is linked before anything is read from it. Classes that were given attributes are
 * cleared before they go out of scope.
 */
#include "common/reflection/zClassCategory.h"

#include "common/reflection/zMetaClass.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Takes the length the string reports instead of stopping at a terminator, so a wrong length fails
// the comparison too.
std::string CategoryText(const zCString& text) { return std::string(text.GetText(), text.GetLength()); }

}  // namespace

TEST(zClassCategory, EachQueryAnswersItsOneRecordEveryTime) {
  const struct {
    const zSClassCategory& (*query)();
    const char* name;
    const char* icon;
  } cases[] = {
      {&zGetDefaultCategory, "Default", "@ui\\16-character.png"},
      {&zGetAudioCategory, "Audio", "@ui\\speaker-yellow.png"},
      {&zGetRenderCategory, "Render", "@ui\\16-character.png"},
      {&zGetScriptAndStructureCategory, "Script & structure", "@ui\\16-script.png"},
      {&zGetLevelBuildingCategory, "Level building", "@ui\\icon_level_16.png"},
      {&zGetTestCategory, "Test", "@ui\\icon_test_24.png"},
      {&zGetSampleCategory, "Sample", "@ui\\icon_help_16.png"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const zSClassCategory& record = c.query();
    // Calls the query a second time and compares addresses: a record built anew for each call
    // would have the right text and still fail here.
    EXPECT_EQ(&c.query(), &record);
    EXPECT_EQ(CategoryText(record.m_sName), c.name);
    EXPECT_EQ(CategoryText(record.m_sIcon), c.icon);
  }
}

TEST(zClassCategory, AClassFiledUnderACategoryHoldsACopyOfItsRecordUnderItsKey) {
  zCMetaClass parent;
  zCMetaClass child;
  child.LinkUnder(&parent);
  zSetClassCategory(&parent, zGetRenderCategory());

  const zCMetaAttribute* found = child.FindAttribute(13245);
  ASSERT_NE(found, nullptr) << "a class without a category of its own answers its parent's";
  // FindAttribute returns the base type, and the category is reachable only through the derived
  // one; the cast also shows which kind of attribute is stored under the key.
  const auto* attribute = dynamic_cast<const zCClassCategoryAttribute*>(found);
  ASSERT_NE(attribute, nullptr);
  EXPECT_EQ(attribute->m_uKey, 13245u);
  EXPECT_EQ(CategoryText(attribute->GetCategory().m_sName), "Render");
  EXPECT_NE(&attribute->GetCategory(), &zGetRenderCategory()) << "a copy, not the record";
  parent.Clear();
}

TEST(zClassCategory, QueriesFallBackToDefaultAndFindTheNearestDeclaration) {
  zCMetaClass root;
  zCMetaClass parent;
  zCMetaClass child;
  parent.LinkUnder(&root);
  child.LinkUnder(&parent);

  // With nothing attached along the chain the answer is the shared default record itself, so
  // addresses can be compared. Once a category is attached the class holds a copy, and the later
  // checks compare text.
  EXPECT_EQ(&child.GetCategory(), &zGetDefaultCategory());
  EXPECT_EQ(CategoryText(child.GetCategory().m_sIcon), "@ui\\16-character.png");
  EXPECT_TRUE(child.GetHidingGroup().IsEmpty());

  zSetClassCategory(&parent, zGetRenderCategory());
  EXPECT_EQ(CategoryText(child.GetCategory().m_sName), "Render");
  // The class's own attributes come first, in array order: a later one does not displace it.
  zSetClassCategory(&child, zGetAudioCategory());
  zSetClassCategory(&child, zGetSampleCategory());
  EXPECT_EQ(CategoryText(child.GetCategory().m_sName), "Audio");

  // The root is two links above the child. The parent in between has a category but no hiding
  // group, so the search for the group has to go on past it.
  zSetClassHidingGroup(&root, zCString(zCStringView::FromSz("Internal")));
  EXPECT_EQ(CategoryText(child.GetHidingGroup()), "Internal");
  const auto* group = dynamic_cast<const zCClassGroupAttribute*>(child.FindAttribute(13246));
  ASSERT_NE(group, nullptr);
  root.Clear();
  parent.Clear();
  child.Clear();
}

// An attribute with empty text counts as no hiding group, which is why null and "" are separate
// rows. The 0x10 | 0x20 row shows that those two bits do not affect the result.
TEST(zClassCategory, ListableNeedsNoHidingGroupAndNeitherFlag0x40Nor0x80) {
  const struct {
    zUInt32 flags;
    const char* group;  // null: no attribute
    bool listable;
  } cases[] = {
      {0, nullptr, true}, {0, "", true}, {0, "Internal", false}, {0x40, nullptr, false},
      {0x80, nullptr, false}, {0x80, "", false}, {0x10 | 0x20, nullptr, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "flags " << c.flags << " group " << (c.group ? c.group : "(none)"));
    zCMetaClass parent;
    zCMetaClass meta;
    meta.LinkUnder(&parent);
    meta.m_uFlags = c.flags;
    // Declared on the parent: a hiding group is inherited like a category.
    if (c.group) zSetClassHidingGroup(&parent, zCString(zCStringView::FromSz(c.group)));
    EXPECT_EQ(meta.IsListable(), c.listable);
    parent.Clear();
    meta.Clear();
  }
}
