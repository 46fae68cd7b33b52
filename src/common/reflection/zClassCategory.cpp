/*
 * Keeps a class's category and hiding group as attributes on its meta class. The two setters
 * attach them; the getters look them up by key and fall back to a shared static value when none is
 * found. The listing test builds on the group getter.
 */
#include "common/reflection/zClassCategory.h"

#include "common/reflection/zMetaClass.h"

// Function-local records: a static constructor may ask before this file's initialisers have run.
#define Z_CATEGORY_QUERY(FUNCTION, NAME, ICON)                                                          \
  const zSClassCategory& FUNCTION() {                                                                   \
    static const zSClassCategory s_oRecord{zCString(zCStringView::FromSz(NAME)), zCString(zCStringView::FromSz(ICON))}; \
    return s_oRecord;                                                                                   \
  }

// The doubled backslash matters: a single one before 16 would be read as an octal escape.
Z_CATEGORY_QUERY(zGetDefaultCategory, "Default", "@ui\\16-character.png")
Z_CATEGORY_QUERY(zGetAudioCategory, "Audio", "@ui\\speaker-yellow.png")
Z_CATEGORY_QUERY(zGetRenderCategory, "Render", "@ui\\16-character.png")
Z_CATEGORY_QUERY(zGetScriptAndStructureCategory, "Script & structure", "@ui\\16-script.png")
Z_CATEGORY_QUERY(zGetLevelBuildingCategory, "Level building", "@ui\\icon_level_16.png")
Z_CATEGORY_QUERY(zGetTestCategory, "Test", "@ui\\icon_test_24.png")
Z_CATEGORY_QUERY(zGetSampleCategory, "Sample", "@ui\\icon_help_16.png")

#undef Z_CATEGORY_QUERY

void zSetClassCategory(zCMetaClass* meta, const zSClassCategory& category) {
  // meta is dereferenced unchecked, so it must not be null.
  meta->AddAttribute(zCClassCategoryAttribute::New(category));
}

void zSetClassHidingGroup(zCMetaClass* meta, const zCString& group) { meta->AddAttribute(zCClassGroupAttribute::New(group)); }

const zSClassCategory& zCMetaClass::GetCategory() const {
  // Only this file makes attributes under the key, so the cast holds.
  if (const zCMetaAttribute* attribute = FindAttribute(zMETA_ATTR_CLASS_CATEGORY))
    return static_cast<const zCClassCategoryAttribute*>(attribute)->GetCategory();
  return zGetDefaultCategory();
}

const zCString& zCMetaClass::GetHidingGroup() const {
  if (const zCMetaAttribute* attribute = FindAttribute(zMETA_ATTR_CLASS_GROUP))
    return static_cast<const zCClassGroupAttribute*>(attribute)->GetGroup();
  // Static because the caller gets a reference, which must outlive this call.
  static const zCString s_sNoGroup;
  return s_sNoGroup;
}

bool zCMetaClass::IsListable() const {
  // Either bit alone rules the class out: flags 0x41 leave 0x40 under the mask, while 0x01 leaves
  // 0 and goes on to the group test.
  if (m_uFlags & (0x40 | 0x80)) return false;
  // A group set to an empty string doesn't hide the class.
  return GetHidingGroup().IsEmpty();
}
