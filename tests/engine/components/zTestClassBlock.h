#pragma once
// What the registry holds of a game-object class's block: found by its id as the class itself, under
// its parent, at its version, with its label and icon.

#include "common/reflection/zMetaClass.h"

#include <gtest/gtest.h>

inline zCMetaClass* zExpectClassBlock(zUInt32 id, const zCMetaClass* self, const char* parent, zUInt16 major, zUInt16 minor,
                                      const char* label, const char* icon) {
  zCMetaClass* meta = zCMetaClassLister::Get().FindById(id);
  EXPECT_NE(meta, nullptr) << std::hex << id;
  if (!meta) return nullptr;
  EXPECT_EQ(meta, self);
  EXPECT_STREQ(meta->GetParent()->GetName().GetText(), parent);
  EXPECT_EQ(meta->GetVersion().m_u16Major, major);
  EXPECT_EQ(meta->GetVersion().m_u16Minor, minor);
  EXPECT_STREQ(meta->GetLabel().GetText(), label);
  EXPECT_STREQ(meta->GetIcon().GetText(), icon);
  return meta;
}
