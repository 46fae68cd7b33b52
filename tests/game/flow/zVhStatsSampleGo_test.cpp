/*
 * Invokes a sample object's method through the reflection registry and checks that it returns true
 * and leaves the object's saved text unchanged.
 */
#include "game/flow/zVhStatsSampleGo.h"

#include "common/reflection/zMetaMember.h"
#include "common/reflection/zValueHolder.h"
#include "common/reflection/zMetaTypeOf.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

TEST(zVhStatsSampleGo, DoChangesNothingAndAnswersTrue) {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zIGameAtom),   Z_META_ANNOUNCE(zIGameComposite),
      Z_META_ANNOUNCE(zIGameObject),   Z_META_ANNOUNCE(zCGameObject), Z_META_ANNOUNCE(zCVhStatsSampleGo),
  };
  zBuildTestRegistry(kRows);
  zCVhStatsSampleGo sample;
  // Taken before the call for the comparison at the end, which sees only what the object
  // serializes.
  const std::string before = zTestSaveText(sample);
  const zCMetaMethod* method = sample.GetMetaClass()->FindMethodById(0x2998f9c, false);
  ASSERT_NE(method, nullptr);
  // The lookup went by number alone, so this ties the id to the method's name.
  EXPECT_TRUE(method->GetName().Equals("Ui_Do"_zl));
  zCTArray<zCValueHolder> none;
  zCValueHolder result;
  ASSERT_TRUE(method->Invoke(&sample, none, &result));
  // Stops the test on null, since the next line reads through this pointer.
  ASSERT_NE(result.GetInstance(), nullptr);
  EXPECT_TRUE(*static_cast<const bool*>(result.GetInstance()));
  EXPECT_EQ(zTestSaveText(sample), before);
}
