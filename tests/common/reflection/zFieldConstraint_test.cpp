/*
 * Checks the constraints that keep a member's value within bounds, first alone and then as
 * zSetMemberValue uses them. Applied and Described turn a constraint's effect and its text into
 * plain values, so that tables of inputs and results can drive the first test. The second builds
 * fields for Gauge by hand and shows that the caller's value stays as it was while the member
 * receives the corrected one.
 */
#include "common/reflection/zFieldConstraint.h"

#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zSerializationTestClasses.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ztest;

namespace {

// The holder points at the parameter, so Apply changes this function's own copy in place and the
// result can be returned without touching the caller's variable.
template <class T>
T Applied(const zIFieldConstraint& constraint, T value) {
  constraint.Apply(zCValueHolder(zTMetaTypeOf<T>(), &value, false));
  return value;
}

// The string starts with "<" so that the result shows whether Describe appends to the text or
// replaces it.
std::string Described(const zIFieldConstraint& constraint) {
  zCString text("<"_zl);
  constraint.Describe(text);
  return Std(text);
}

struct Gauge {
  zFloat m_fLevel = 0.5f;
  zUInt32 m_uCount = 0;
};

}  // namespace

TEST(zIFieldConstraint, BoundsMoveValuesOntoThemAndDescribeThemselves) {
  std::unique_ptr<zCValueMinimum<zFloat>> minimum(zNewValueMinimum(0.5));
  std::unique_ptr<zCValueRange<zFloat>> range(zNewValueRange(0, 1));
  std::unique_ptr<zCValueMaximum<zUInt>> umax(zNewValueMaximum<zUInt>(10));
  std::unique_ptr<zCValueMinimum<zUInt>> umin(zNewValueMinimum<zUInt>(5));
  zCValueMaximum<zFloat> fmax(1.0f);
  zCValueRange<zUInt> urange(2, 4);

  struct FloatCase {
    const zIFieldConstraint* constraint;
    zFloat in, out;
  };
  // Each bound is tried from both sides. The range 0 to 1 turns -1 into 0 and 2 into 1, and leaves
  // 0.25 and the bound 0 itself as they are.
  const FloatCase floats[] = {{minimum.get(), 0.2f, 0.5f}, {minimum.get(), 0.7f, 0.7f}, {range.get(), -1, 0},
                              {range.get(), 2, 1},         {range.get(), 0.25f, 0.25f}, {range.get(), 0, 0},
                              {&fmax, 1.5f, 1.0f},         {&fmax, 0.25f, 0.25f}};
  for (const FloatCase& c : floats) EXPECT_EQ(Applied(*c.constraint, c.in), c.out) << Described(*c.constraint) << " " << c.in;
  struct UIntCase {
    const zIFieldConstraint* constraint;
    zUInt in, out;
  };
  const UIntCase uints[] = {{umax.get(), 12, 10}, {umax.get(), 10, 10}, {umin.get(), 3, 5},
                            {umin.get(), 7, 7},   {&urange, 1, 2},      {&urange, 9, 4}};
  for (const UIntCase& c : uints) EXPECT_EQ(Applied(*c.constraint, c.in), c.out) << Described(*c.constraint) << " " << c.in;

  EXPECT_EQ(Described(*minimum), "<minimum 0.5");
  EXPECT_EQ(Described(*range), "<clamp to range [0..1]");
  EXPECT_EQ(Described(*umax), "<maximum 10");
  EXPECT_EQ(Described(urange), "<clamp to range [2..4]");
  EXPECT_TRUE(minimum->IsActive());
  // Were the four bytes of this zUInt taken for a float, 0 would be raised to 0.5, whose bits read
  // 1056964608 as an integer.
  EXPECT_EQ(Applied(*minimum, zUInt(0)), 0u) << "a value of another type is left alone";
}

TEST(zSetMemberValue, ConstraintsApplyToACopyThatIsStoredWhileTheCallersHolderKeepsItsValue) {
  BuildTestRegistry();
  zCMetaClass meta;
  zCMetaField* level = zNewMetaField<zFloat>(&meta, 0, "m_fLevel"_zl, zUInt32(offsetof(Gauge, m_fLevel)));
  level->AddHandler(zNewValueRange(0, 1));
  zCMetaField* count = zNewMetaField<zUInt32>(&meta, 0, "m_uCount"_zl, zUInt32(offsetof(Gauge, m_uCount)));

  Gauge gauge;
  zFloat two = 2.0f;
  zCValueHolder holder(zTMetaTypeOf<zFloat>(), &two, false);
  ASSERT_TRUE(zSetMemberValue(*level, &gauge, holder, -1));
  EXPECT_EQ(gauge.m_fLevel, 1.0f);
  EXPECT_EQ(two, 2.0f);
  // The holder still points at the caller's variable: the limited copy was not swapped into it.
  EXPECT_EQ(holder.GetInstance(), &two);

  zUInt32 twelve = 12;
  ASSERT_TRUE(zSetMemberValue(*count, &gauge, zCValueHolder(zTMetaTypeOf<zUInt32>(), &twelve, false), -1));
  EXPECT_EQ(gauge.m_uCount, 12u) << "a member without constraints stores the value as it is";
  // A zUInt32 is refused by a zFloat member, and the 1.0 stored earlier stays.
  EXPECT_FALSE(zSetMemberValue(*level, &gauge, zCValueHolder(zTMetaTypeOf<zUInt32>(), &twelve, false), -1));
  EXPECT_EQ(gauge.m_fLevel, 1.0f);
}
