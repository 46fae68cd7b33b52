#include "game/run/zVhSpawnData.h"

#include "common/reflection/zMetaClassLister.h"
#include "zTestSerialize.h"
#include "zVhRunTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace zvhspawndata_test {

void PrepareSpawnDataClasses() {
  zCVhSpawnData::GetStaticMetaClass();
  zCVhPatternData::GetStaticMetaClass();
  zCVhPatternWaypoint::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
}

TEST(zVhSpawnData, SpawnPointLiesBackAlongTheHeadingAndAsideByTheDecal) {
  const struct {
    zInt32 index;
    zFloat dist, decal;
    zCVec3 point, dir;
  } cases[] = {
      {1, 50.0f, 5.0f, zCVec3(-45.8013f, 0, -20.6699f), zCVec3(0.866025f, 0, 0.5f)},
      {3, 100.0f, 0.0f, zCVec3(0, 0, 100), zCVec3(0, 0, -1)},
      {0, 100.0f, 10.0f, zCVec3(-10, 0, -100), zCVec3(0, 0, 1)},
      // An index a file holds outside the table turns as its value mod 6.
      {9, 100.0f, 0.0f, zCVec3(0, 0, 100), zCVec3(0, 0, -1)},
      {-3, 100.0f, 0.0f, zCVec3(0, 0, 100), zCVec3(0, 0, -1)},
      {-1, 10.0f, 0.0f, zCVec3(8.66025f, 0, -5), zCVec3(-0.866025f, 0, 0.5f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    zCVhSpawnData data;
    data.m_iSpawnDirIndex = c.index;
    data.m_fSpawnDist = c.dist;
    data.m_fSpawnDecal = c.decal;
    data.BuildPath();
    zExpectRunVec(data.m_v3SpawnPoint, c.point);
    zExpectRunVec(data.m_v3SpawnDir, c.dir);
    zExpectRunVec(data.ComputeSpawnPoint(2.0f), c.point * 2.0f);
  }
}

TEST(zVhSpawnData, APatternRebuildsThePathFromTheSpawnPointWithoutOneThePathStays) {
  PrepareSpawnDataClasses();
  zCVhSpawnData data;
  data.m_aPath.AppendDefault().m_iState = 7;
  data.BuildPath();
  ASSERT_EQ(data.m_aPath.GetCount(), 1u);
  EXPECT_EQ(data.m_aPath[0].m_iState, 7);

  zCVhPatternData pattern;
  pattern.UiAddWaypoint();
  pattern.m_vpWaypoints[0]->m_fLineDist = 10.0f;
  data.m_pPattern = &pattern;
  data.BuildPath();
  // Heading π: the spawn comes from +z and flies towards -z in steps of 5.
  ASSERT_EQ(data.m_aPath.GetCount(), 2u);
  zExpectRunVec(data.m_aPath[0].m_v3Position, zCVec3(0, 0, 95));
  zExpectRunVec(data.m_aPath[1].m_v3Position, zCVec3(0, 0, 90));
}

zCVhSpawnData& Filled(zCVhSpawnData& data) {
  data.m_iSpawnDirIndex = 5;
  data.m_fSpawnDecal = -12.5f;
  data.m_fSpawnDist = 250.0f;
  data.m_bMirror = true;
  data.m_bHideIndicator = true;
  return data;
}

TEST(zVhSpawnData, RoundTripsItsFourSavedFields) {
  PrepareSpawnDataClasses();
  zCVhSpawnData source;
  Filled(source);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    const std::string saved = format.pfnSave(source);
    zCVhSpawnData loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, saved));
    EXPECT_EQ(loaded.m_iSpawnDirIndex, 5);
    EXPECT_EQ(loaded.m_fSpawnDecal, -12.5f);
    EXPECT_EQ(loaded.m_fSpawnDist, 250.0f);
    EXPECT_TRUE(loaded.m_bMirror);
    EXPECT_TRUE(loaded.m_bHideIndicator);
    EXPECT_EQ(format.pfnSave(loaded), saved);
  }
}

// The saved text as a file of an older minor version holds it.
std::string AsVersion(std::string text, int v) {
  const size_t at = text.find("(1.4)");
  EXPECT_NE(at, std::string::npos) << text;
  text.replace(at, 5, "(1." + std::to_string(v) + ")");
  const auto erase = [&text](const char* key) {
    const size_t found = text.find(key);
    const size_t start = text.rfind('\n', found) + 1;
    text.erase(start, text.find('\n', found) + 1 - start);
  };
  if (v < 4) erase("m_bHideIndicator");
  if (v < 3) erase("m_bMirror");
  if (v == 0) {
    const size_t dist = text.find('\n', text.find("m_fSpawnDist")) + 1;
    text.insert(dist, "\tVector.Length=0\n");
  }
  return text;
}

TEST(zVhSpawnData, OlderVersionsLeaveTheLaterFlagsAtTheirDefaults) {
  PrepareSpawnDataClasses();
  zCVhSpawnData source;
  const std::string saved = zTestSaveText(Filled(source));
  for (int v : {0, 1, 2, 3, 4}) {
    const std::string text = AsVersion(saved, v);
    SCOPED_TRACE(text);
    zCVhSpawnData loaded;
    ASSERT_TRUE(zTestLoadText(loaded, text));
    EXPECT_EQ(loaded.m_iSpawnDirIndex, 5);
    EXPECT_EQ(loaded.m_fSpawnDist, 250.0f);
    EXPECT_EQ(loaded.m_bMirror, v >= 3);
    EXPECT_EQ(loaded.m_bHideIndicator, v >= 4);
  }
}

void ExpectUntouched(zISerializable& refused) {
  const auto& data = static_cast<zCVhSpawnData&>(refused);
  EXPECT_EQ(data.m_iSpawnDirIndex, 3);
  EXPECT_EQ(data.m_fSpawnDist, 100.0f);
}

TEST(zVhSpawnData, EveryCutFailsWithOneErrorAndLeavesTheRecordAsItWas) {
  PrepareSpawnDataClasses();
  zCVhSpawnData source;
  zExpectEveryCutFailsWithOneErrorLine(Filled(source), 1, &ExpectUntouched);
}

}  // namespace zvhspawndata_test
