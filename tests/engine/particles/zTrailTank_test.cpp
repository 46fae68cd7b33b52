// The trail tank: its saved form, loads from damaged input, and the resource hooks through which the
// render module keeps its data for the tank.

#include "engine/particles/zTrailTank.h"

#include "common/core/zLogCapture.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zRecordingSerializer.h"
#include "engine/render/zNullRenderModule.h"
#include "zTestRegistry.h"
#include "zTestResources.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

void BuildTrailRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef),
                                                 Z_META_ANNOUNCE(zIResource), Z_META_ANNOUNCE(zCTrailTank)};
  zBuildTestRegistry(kRows);
}

zSTrailPoint TrailPoint(zFloat x, zFloat time) {
  zSTrailPoint p;
  p.m_v3Position = zCVec3(x, 2.0f * x, -x);
  p.m_v3Side = zCVec3(0.0f, 0.5f + x, 0.25f);
  p.m_v3Velocity = zCVec3(7.0f, 8.0f, 9.0f);
  p.m_cColor = zCColor(0.25f * x, 0.5f, 1.0f, 0.75f);
  p.m_fTime = time;
  return p;
}

// Bounds (1, 2, 3) to (4, 5, 6); a trail of three points and an empty one.
void FillTank(zCTrailTank& tank) {
  tank.m_oBounds = zCBox3(1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f);
  zSTrail& trail = tank.AddTrail();
  trail.m_fInitialLife = 3.0f;
  trail.m_fDamping = 0.5f;
  trail.m_oBounds = zCBox3(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f);
  for (int i = 0; i < 3; ++i) trail.m_aPoints.Append(TrailPoint(zFloat(i + 1), 1.5f - zFloat(i)));
  tank.AddTrail();
}

// The tanks of every call of the kind, in order.
std::vector<const void*> Tanks(const zCNullRenderModule& module, zERenderCall call) {
  std::vector<const void*> tanks;
  for (const zSRenderCall* c : module.Calls(call)) tanks.push_back(c->m_pObject);
  return tanks;
}

}  // namespace

TEST(zCTrailTank, ANewTrailAndPointHoldTheirDefaults) {
  zCTrailTank tank;
  EXPECT_EQ(tank.GetClassId(), 0x1653u);
  EXPECT_EQ(tank.m_uChangeCounter, 0u);
  zSTrail& trail = tank.AddTrail();
  ASSERT_EQ(tank.GetTrails().GetCount(), 1u);
  EXPECT_EQ(tank.GetTrails()[0], &trail);
  EXPECT_TRUE(trail.m_aPoints.IsEmpty());
  EXPECT_TRUE(trail.m_oBounds.IsZero());
  EXPECT_EQ(trail.m_fInitialLife, 1.0f);
  EXPECT_EQ(trail.m_fDamping, 1.0f);
  const zSTrailPoint p;
  EXPECT_EQ(p.m_v3Position, zCVec3(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(p.m_v3Side, zCVec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(p.m_v3Velocity, zCVec3(0.0f, 0.0f, 0.0f));
  EXPECT_EQ(p.m_cColor, zCColor(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(p.m_fTime, 1.0f);
}

TEST(zCTrailTank, TheSavedFormIsTheBoundsTheCountAndEachTrailsPoints) {
  zCTrailTank tank;
  tank.m_oBounds = zCBox3(1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f);
  tank.AddTrail().m_aPoints.Append(TrailPoint(1.0f, 0.5f));
  tank.AddTrail();
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(tank.Serialize(saver));
  const std::vector<std::string> expected = {
      // The box, nested, with its two vectors nested below it.
      "\t\t\tfloat m_fX=1", "\t\t\tfloat m_fY=2", "\t\t\tfloat m_fZ=3", "\t\t\tfloat m_fX=4", "\t\t\tfloat m_fY=5",
      "\t\t\tfloat m_fZ=6", "\tuint uTrailsCount=2",
      // The first trail: its array one level below the tank, the length and each point one below that.
      "\t\tuint Vector.Length=1", "\t\t\t\tfloat m_fX=1", "\t\t\t\tfloat m_fY=2", "\t\t\t\tfloat m_fZ=-1",
      "\t\t\t\tfloat m_fX=0", "\t\t\t\tfloat m_fY=1.5", "\t\t\t\tfloat m_fZ=0.25", "\t\t\t\tfloat fR=0.25",
      "\t\t\t\tfloat fG=0.5", "\t\t\t\tfloat fB=1", "\t\t\t\tfloat fA=0.75", "\t\t\tfloat m_fTime=0.5",
      // An empty trail writes only its length.
      "\t\tuint Vector.Length=0"};
  EXPECT_EQ(saver.Lines(), expected);
  EXPECT_EQ(tank.m_uChangeCounter, 0u) << "saving is no change";
}

TEST(zCTrailTank, AReloadedTankHasTheSamePointsAtRestAndEachLoadCountsAsAChange) {
  BuildTrailRegistry();
  for (const zSTestFormat& f : kTestFormats) {
    SCOPED_TRACE(f.pszName);
    zCTrailTank saved;
    FillTank(saved);
    const std::string data = f.pfnSave(saved);
    zCTrailTank loaded;
    ASSERT_TRUE(f.pfnLoad(loaded, data));
    EXPECT_EQ(loaded.m_uChangeCounter, 1u);
    EXPECT_EQ(loaded.m_oBounds, saved.m_oBounds);
    ASSERT_EQ(loaded.GetTrails().GetCount(), 2u);
    const zSTrail& trail = *loaded.GetTrails()[0];
    EXPECT_EQ(trail.m_fInitialLife, 1.0f) << "only the points are saved";
    EXPECT_EQ(trail.m_fDamping, 1.0f);
    EXPECT_TRUE(trail.m_oBounds.IsZero());
    ASSERT_EQ(trail.m_aPoints.GetCount(), 3u);
    for (zUInt i = 0; i < 3; ++i) {
      const zSTrailPoint& a = trail.m_aPoints[i];
      const zSTrailPoint& b = saved.GetTrails()[0]->m_aPoints[i];
      EXPECT_EQ(a.m_v3Position, b.m_v3Position) << i;
      EXPECT_EQ(a.m_v3Side, b.m_v3Side) << i;
      EXPECT_EQ(a.m_cColor, b.m_cColor) << i;
      EXPECT_EQ(a.m_fTime, b.m_fTime) << i;
      EXPECT_EQ(a.m_v3Velocity, zCVec3(0.0f, 0.0f, 0.0f)) << i;
    }
    const zCTArray<zSTrailPoint>& empty = loaded.GetTrails()[1]->m_aPoints;
    EXPECT_EQ(empty.GetCount(), 0u);
    EXPECT_EQ(empty.GetCapacity(), 0u) << "an empty trail holds no storage";

    // A second load into the same tank replaces its trails and counts once more.
    ASSERT_TRUE(f.pfnLoad(loaded, data));
    EXPECT_EQ(loaded.GetTrails().GetCount(), 2u);
    EXPECT_EQ(loaded.m_uChangeCounter, 2u);
  }
}

TEST(zCTrailTank, PointsOfTheOldestBinaryLayoutReadItsHeaderThenTheCountThePointsAndAnEndWord) {
  zCTrailTank tank;
  zCRecordingSerializer loader(false);
  loader.Feed({"1", "2", "3", "4", "5", "6", "1",
               // The old collection record: its class and one parent, then the real count.
               "2864386321", "zCTrailPointArray", "1", "0", "zISerializable", "1", "0", "2",
               "10", "11", "12", "0", "0", "1", "0.25", "0.5", "0.75", "1", "2",
               "13", "14", "15", "0", "1", "0", "1", "1", "1", "1", "3",
               // The end word, read and dropped.
               "99"});
  ASSERT_TRUE(tank.Serialize(loader)) << testing::PrintToString(loader.Lines());
  EXPECT_EQ(loader.nextInput, loader.input.size()) << "every value was read";
  ASSERT_EQ(tank.GetTrails().GetCount(), 1u);
  ASSERT_EQ(tank.GetTrails()[0]->m_aPoints.GetCount(), 2u);
  const zSTrailPoint& p = tank.GetTrails()[0]->m_aPoints[0];
  EXPECT_EQ(p.m_v3Position, zCVec3(10.0f, 11.0f, 12.0f));
  EXPECT_EQ(p.m_v3Side, zCVec3(0.0f, 0.0f, 1.0f));
  EXPECT_EQ(p.m_cColor, zCColor(0.25f, 0.5f, 0.75f, 1.0f));
  EXPECT_EQ(p.m_fTime, 2.0f);
}

TEST(zCTrailTank, DamagedInputFailsTheLoadWithOneErrorLine) {
  BuildTrailRegistry();
  zCTrailTank saved;
  FillTank(saved);
  const std::string binary = zTestSaveBinary(saved);
  const std::string text = zTestSaveText(saved);
  // Every cut of both forms fails without a crash; the whole file loads.
  for (const std::string* data : {&binary, &text}) {
    for (std::size_t length = 0; length < data->size(); ++length) {
      zCTrailTank loaded;
      zCLogCapture log;
      const bool ok = data == &binary ? zTestLoadBinary(loaded, data->substr(0, length))
                                      : zTestLoadText(loaded, data->substr(0, length));
      const std::string errors = log.Written();
      // A cut text may still be a whole file: one that ends inside its closing lines.
      if (ok) {
        EXPECT_NE(data, &binary) << "a cut binary file loaded at " << length;
        continue;
      }
      EXPECT_LE(std::count(errors.begin(), errors.end(), '\n'), 1) << length << ": " << errors;
    }
  }

  // A point count or trail count beyond the input is refused before anything is made for it; a
  // damaged tank is told once.
  struct Case {
    const char* what;
    std::vector<std::string> input;
  } const cases[] = {
      {"a trail count beyond the input", {"0", "0", "0", "0", "0", "0", "4000000000"}},
      {"a point count beyond the input", {"0", "0", "0", "0", "0", "0", "1", "4000000000"}},
      {"a point cut short", {"0", "0", "0", "0", "0", "0", "1", "2", "1", "1", "1"}},
      {"a bad box", {"0", "x"}},
      {"no length, twice", {"0", "0", "0", "0", "0", "0", "1", "x", "y"}},
      // The trail code reads the point before the last: a trail holds none or at least two.
      {"a trail of one point",
       {"0", "0", "0", "0", "0", "0", "1", "1", "1", "2", "3", "0", "1", "0", "1", "1", "1", "1", "0.5"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCTrailTank tank;
    zCScriptedLoader loader(c.input);
    zBeginLoadReports(loader);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(tank.Serialize(loader));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find("trail tank"), std::string::npos) << errors;
    EXPECT_EQ(tank.m_uChangeCounter, 0u);
  }
}

TEST(zCTrailTank, TheRenderModuleMakesAndFreesTheTanksDataThroughItsHooks) {
  zCTrailTank* tank = static_cast<zCTrailTank*>(zTestResourceManager<zCTrailTank>().CreateResource());
  EXPECT_FALSE(tank->StartWatching()) << "no render module, no render data";
  EXPECT_TRUE(tank->StopWatching());
  {
    zCNullRenderModule module;
    tank->EnsureDeviceObject();
    EXPECT_TRUE(tank->HasDeviceObject());
    EXPECT_TRUE(tank->LoadFromSource()) << "a tank is always ready";
    tank->MakeDefault();
    EXPECT_EQ(tank->m_uChangeCounter, 1u);
    tank->m_uLoaded = 1;
    tank->Unload();
    EXPECT_FALSE(tank->IsLoaded());
    EXPECT_FALSE(tank->IsWatching());
    tank->m_uWatching = 1;
    zTestResourceManager<zCTrailTank>().DestroyOne(tank);
    EXPECT_EQ(Tanks(module, zRENDER_CALL_CREATE_TRAIL_TANK), std::vector<const void*>{tank});
    EXPECT_EQ(Tanks(module, zRENDER_CALL_RELEASE_TRAIL_TANK), std::vector<const void*>{tank}) << "every create has its release";
  }
}
