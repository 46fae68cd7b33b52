/*
 * Reads numbers out of an ini value through a scanf-like format and checks the answer against the
 * targets passed. The fixture writes one small file into a fresh temporary folder, the test asks
 * it for too many, enough or too few numbers, and the teardown removes file and folder.
 */
#include "common/files/zMiniIniValues.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

class zMiniIniValuesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char dir[] = "/tmp/zIniValuesXXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    m_sDir = dir;
    const std::string path = m_sDir + "/a.ini";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    const std::string text = "[Ui]\nTwo=4 5\nThree=1 2 3\nColor=1 0.5 0 1\nLong=" + std::string(126, '7') + "\n";
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    m_oPath = zCStringView::FromSz(path.c_str());
  }
  void TearDown() override {
    std::remove(m_oPath.GetText());
    rmdir(m_sDir.c_str());
  }
  std::string m_sDir;
  zCString m_oPath;
};

TEST_F(zMiniIniValuesTest, TheAnswerIsTrueOnlyWhenEveryGivenTargetConverted) {
  int a = -1, b = -1, c = -1;
  // Two holds "4 5", so the third %d finds nothing: the call fails, yet a and b have already been
  // written.
  EXPECT_FALSE(zMiniIniReadValues(m_oPath, "Ui", "Two", "%d %d %d", &a, &b, &c));
  EXPECT_EQ(a, 4);
  EXPECT_EQ(b, 5);
  EXPECT_EQ(c, -1);
  EXPECT_TRUE(zMiniIniReadValues(m_oPath, "Ui", "Three", "%d %d %d", &a, &b, &c));
  EXPECT_EQ(c, 3);

  int only = 0;
  EXPECT_TRUE(zMiniIniReadValues(m_oPath, "Ui", "Two", "%d", &only));
  EXPECT_EQ(only, 4);

  float r = 0, g = 0, bl = 0, al = 0;
  EXPECT_TRUE(zMiniIniReadValues(m_oPath, "Ui", "Color", "%f %f %f %f", &r, &g, &bl, &al));
  EXPECT_FLOAT_EQ(g, 0.5f);
  // Numbers left over are no failure: three targets take 1, 0.5 and 0 of the four.
  EXPECT_TRUE(zMiniIniReadValues(m_oPath, "Ui", "Color", "%f %f %f", &r, &g, &bl));

  EXPECT_FALSE(zMiniIniReadValues(m_oPath, "Ui", "Missing", "%d", &only));
  EXPECT_FALSE(zMiniIniReadValues(m_oPath, "Ui", "Long", "%d", &only)) << "a value of 126 characters counts as missing";
}

}  // namespace
