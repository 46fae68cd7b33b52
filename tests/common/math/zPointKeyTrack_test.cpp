/*
 * Tests a track of timed points that keeps a bounding box of its key points. The box is derived
 * data: it is brought up to date as keys are added, on request when a key point is changed, and
 * after loading. It is not part of the saved stream.
 */
#include "common/math/zPointKeyTrack.h"

#include "common/reflection/zRecordingSerializer.h"

#include <gtest/gtest.h>

TEST(zPointKeyTrack, TheBoxFollowsTheKeysAndIsZeroWithoutOne) {
  zCPointKeyTrack track;
  track.UpdateBox();
  EXPECT_EQ(track.GetBox(), zCBox3()); // zeros, so an empty track contains the origin

  // Plants a stale box to show that the first key replaces it instead of growing it.
  track.m_b3Box = zCBox3(-9, -9, -9, 9, 9, 9);
  track.AddKey({1, 2, 3}, 0.5f);
  EXPECT_EQ(track.GetBox(), zCBox3(1, 2, 3, 1, 2, 3));
  track.AddKey({-1, 5, 3}, 1.0f);
  EXPECT_EQ(track.GetBox(), zCBox3(-1, 2, 3, 1, 5, 3));

  // With false the point changes but the box keeps its old extent until an update; the key's time
  // is untouched either way.
  track.SetKeyPoint(1, {0, 0, 0}, false);
  EXPECT_EQ(track.GetBox(), zCBox3(-1, 2, 3, 1, 5, 3));
  EXPECT_EQ(track.GetKey(1).m_fTime, 1.0f);
  // The box shrinks from x -1 and y 5, which merging alone could not do, so it is rebuilt from
  // both keys.
  track.SetKeyPoint(1, {0, 0, 0}, true);
  EXPECT_EQ(track.GetBox(), zCBox3(0, 0, 0, 1, 2, 3));
}

TEST(zPointKeyTrack, KeysSaveAsPointThenTimeAndALoadRebuildsTheBox) {
  zCPointKeyTrack track;
  track.AddKey({1, 2, 3}, 0.5f);
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(track.Serialize(saver));
  const std::vector<std::string> expected = {
      "\tuint Vector.Length=1", "\t\t\tfloat m_fX=1", "\t\t\tfloat m_fY=2", "\t\t\tfloat m_fZ=3",
      "\t\tfloat m_fTime=0.5",
  };
  EXPECT_EQ(saver.Lines(), expected);

  zCPointKeyTrack loaded;
  zCRecordingSerializer loader(false);
  // A count of 2, then x, y, z and time for each key. The second point (-4, 0, 8) widens the box
  // on all three axes.
  loader.Feed({"2", "1", "2", "3", "0.5", "-4", "0", "8", "2"});
  ASSERT_TRUE(loaded.Serialize(loader));
  ASSERT_EQ(loaded.m_aKeys.GetCount(), 2u);
  EXPECT_EQ(loaded.GetKey(1).m_fTime, 2.0f);
  EXPECT_EQ(loaded.GetBox(), zCBox3(-4, 0, 3, 1, 2, 8));

  zCRecordingSerializer truncated(false);
  // The input ends inside the first key's point, and the load has to report that.
  truncated.Feed({"2", "1", "2"});
  EXPECT_FALSE(loaded.Serialize(truncated));
}
