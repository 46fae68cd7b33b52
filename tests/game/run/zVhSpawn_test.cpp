#include "game/run/zVhSpawn.h"

#include "common/reflection/zMetaClassLister.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <string>

namespace zvhspawn_test {

// The record saves nothing; files up to 1.8 hold two, three or four numbers it reads and drops.
TEST(zVhSpawn, SavesNothingAndReadsPastTheNumbersOfOlderFiles) {
  zCVhSpawn::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
  EXPECT_TRUE(zCVhSpawn::GetStaticMetaClass()->HasFlag(2)) << "class flag 4";
  zCVhSpawn source;
  const std::string saved = zTestSaveText(source);
  const size_t at = saved.find("(1.9)");
  ASSERT_NE(at, std::string::npos) << saved;
  const size_t open = saved.find("{\n", at) + 2;
  const struct {
    int version, numbers;
  } cases[] = {{5, 3}, {6, 4}, {7, 4}, {8, 5}};
  for (const auto& c : cases) {
    std::string text = saved;
    std::string numbers;
    for (int i = 0; i < c.numbers; ++i) numbers += "\tint|=" + std::to_string(i + 1) + "\n";
    text.insert(open, numbers);
    text.replace(at, 5, "(1." + std::to_string(c.version) + ")");
    SCOPED_TRACE(text);
    zCVhSpawn loaded;
    EXPECT_TRUE(zTestLoadText(loaded, text));
    // One number too few is a cut record.
    text.erase(open, text.find('\n', open) + 1 - open);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zTestLoadText(loaded, text));
    testing::internal::GetCapturedStderr();
  }
}

}  // namespace zvhspawn_test
