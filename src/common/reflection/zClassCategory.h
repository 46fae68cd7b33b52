#pragma once
// Editor class categories: the named group, with its icon, under which the editor offers a class.
// A class states its category in its static constructor by appending a category attribute that
// holds a copy of one of the records below; a class without one of its own answers its parent's.
// Nothing saved refers to categories.

#include "common/core/zString.h"
#include "common/reflection/zMetaItem.h"

class zCMetaClass;

struct zSClassCategory {
  zCString m_sName;
  zCString m_sIcon;
};

inline constexpr zUInt32 zMETA_ATTR_CLASS_CATEGORY = 13245;

// The attribute keeps its own copy: the record it was made from may be the game's and go away first.
class zCClassCategoryAttribute : public zCMetaAttribute {
 public:
  explicit zCClassCategoryAttribute(const zSClassCategory& category)
      : zCMetaAttribute(zMETA_ATTR_CLASS_CATEGORY), m_oCategory(category) {}
  // A new attribute from the engine heap holding a copy of the record.
  static zCClassCategoryAttribute* New(const zSClassCategory& category) { return new zCClassCategoryAttribute(category); }

  const zSClassCategory& GetCategory() const { return m_oCategory; }

 private:
  zSClassCategory m_oCategory;
};

inline constexpr zUInt32 zMETA_ATTR_CLASS_GROUP = 13246;

// A hiding group keeps a class out of the editor's class listings while its name is not empty.
// The attribute holds its own copy of the group name, taken when the class declared it.
class zCClassGroupAttribute : public zCMetaAttribute {
 public:
  explicit zCClassGroupAttribute(const zCString& group) : zCMetaAttribute(zMETA_ATTR_CLASS_GROUP), m_sGroup(group) {}
  static zCClassGroupAttribute* New(const zCString& group) { return new zCClassGroupAttribute(group); }

  const zCString& GetGroup() const { return m_sGroup; }

 private:
  zCString m_sGroup;
};

// The predefined records, each built on its first query and the same record ever after.
const zSClassCategory& zGetDefaultCategory();
const zSClassCategory& zGetAudioCategory();
const zSClassCategory& zGetRenderCategory();
const zSClassCategory& zGetScriptAndStructureCategory();
const zSClassCategory& zGetLevelBuildingCategory();
const zSClassCategory& zGetTestCategory();
const zSClassCategory& zGetSampleCategory();

// Appends a category attribute with a copy of the record to the class: the static constructors'
// way of filing a class.
void zSetClassCategory(zCMetaClass* meta, const zSClassCategory& category);
// Appends a hiding-group attribute holding a copy of the group name.
void zSetClassHidingGroup(zCMetaClass* meta, const zCString& group);
// The queries that read these attributes are zCMetaClass::GetCategory, GetHidingGroup and
// IsListable.
