/*
 * Checks what a stop point inherits when it overrides nothing but Activate and Execute: no owner,
 * a false IsStopPoint, and the shared empty text as name, with capacity 0.
 */
#include "engine/app/core/zStopPoint.h"

#include <gtest/gtest.h>

namespace {

class zCTestPoint : public zIStopPoint {
public:
  bool Activate() override { return true; }
  void Execute() override {}
};

TEST(zStopPoint, TheBaseIsNamelessAndNoStopPoint) {
  static_assert(sizeof(zIStopPoint) == 2 * sizeof(void*), "{table, owner}");
  zIStopPoint* p = new zCTestPoint;
  EXPECT_EQ(p->GetOwner(), nullptr);
  EXPECT_FALSE(p->IsStopPoint());
  const zCString name = p->GetName();
  EXPECT_EQ(name.GetText(), zEmptyTextA);
  EXPECT_EQ(name.GetCapacity(), 0u);
  delete p;
}

}  // namespace
