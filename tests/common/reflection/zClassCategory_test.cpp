#include "common/reflection/zClassCategory.h"

#include "common/reflection/zMetaClass.h"

#include <gtest/gtest.h>

#include <string>

namespace {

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
  const auto* attribute = dynamic_cast<const zCClassCategoryAttribute*>(found);
  ASSERT_NE(attribute, nullptr);
  EXPECT_EQ(attribute->m_uKey, 13245u);
  EXPECT_EQ(CategoryText(attribute->GetCategory().m_sName), "Render");
  EXPECT_NE(&attribute->GetCategory(), &zGetRenderCategory()) << "a copy, not the record";
  parent.Clear();
}
