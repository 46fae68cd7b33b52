#include "game/kit/zVhKindOf.h"

#include "common/reflection/zSerializable.h"

#include <gtest/gtest.h>

namespace {

// The chain P <- C <- G, and a class of another branch.
class zCVhKindP : public zISerializable {
  Z_REFLECT_OBJECT(zCVhKindP, zISerializable, 0x7E57C101, concrete)
};
class zCVhKindC : public zCVhKindP {
  Z_REFLECT_OBJECT(zCVhKindC, zCVhKindP, 0x7E57C102, concrete)
};
class zCVhKindG : public zCVhKindC {
  Z_REFLECT_OBJECT(zCVhKindG, zCVhKindC, 0x7E57C103, concrete)
};
class zCVhKindOther : public zISerializable {
  Z_REFLECT_OBJECT(zCVhKindOther, zISerializable, 0x7E57C104, concrete)
};

Z_VH_KIND_TEST(KindC)
Z_VH_KIND_TEST(KindG)

}  // namespace

TEST(zVhKindOf, AnObjectIsOfItsOwnClassAndItsAncestorsOnly) {
  const zCVhKindG g;
  const zCVhKindC c;
  const zCVhKindOther other;
  // Through a base pointer, so that the answer comes from the object's own class.
  const zISerializable* pG = &g;
  const zISerializable* pC = &c;
  EXPECT_TRUE(zVhIsKindC(pG));
  EXPECT_TRUE(zVhIsKindG(pG));
  EXPECT_TRUE(zVhIsKindOf<zCVhKindP>(pG));
  EXPECT_TRUE(zVhIsKindC(pC));
  EXPECT_FALSE(zVhIsKindG(pC)) << "a parent is not of its child's kind";
  EXPECT_FALSE(zVhIsKindC(&other));
  EXPECT_FALSE(zVhIsKindOf<zCVhKindOther>(pG));
  EXPECT_FALSE(zVhIsKindG(static_cast<const zISerializable*>(nullptr)));
}
