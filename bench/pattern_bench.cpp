// A spawn's path: BuildPath of a 20-waypoint pattern (lines and arcs) plus 1,000 follower steps
// along it, against the same points appended by a plain loop into a reserved std::vector and walked
// as a plain polyline, in the same run. The counter "buildfollow_over_plain" is pattern time / plain
// time.
#include "game/run/zVhPattern.h"

#include "common/reflection/zMetaClassLister.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr int kSteps = 1000;
constexpr float kStepDistance = 0.5f;

void FillPattern(zCVhPatternData& pattern) {
  for (int i = 0; i < 20; ++i) {
    pattern.UiAddWaypoint();
    zCVhPatternWaypoint& w = *pattern.m_vpWaypoints[pattern.m_vpWaypoints.GetCount() - 1];
    w.m_iWaypointType = i % 3 == 2 ? zCVhPatternWaypoint::kArcToAngle : zCVhPatternWaypoint::kLine;
    w.m_iLineDir = i % 6;
    w.m_fLineDist = 12.0f + float(i);
    w.m_fEndAngle = 0.4f * float(i);
  }
}

// The named alternative: a polyline walker with no waits, states or speeds.
struct zSPlainWalker {
  size_t next = 0;
  float x = 0, y = 0, z = 0;
  void Step(const std::vector<zCVec3>& points, float distance) {
    while (next < points.size()) {
      const zCVec3& t = points[next];
      const float dx = t.m_fX - x, dy = t.m_fY - y, dz = t.m_fZ - z;
      const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
      if (length > distance) {
        const float k = distance / length;
        x += dx * k, y += dy * k, z += dz * k;
        return;
      }
      x = t.m_fX, y = t.m_fY, z = t.m_fZ;
      distance -= length;
      ++next;
    }
  }
};

void BM_PatternBuildAndFollow(benchmark::State& state) {
  zCVhPatternData::GetStaticMetaClass();
  zCVhPatternWaypoint::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
  zCVhPatternData pattern;
  FillPattern(pattern);
  const zCVec3 start(0, 0, 40), direction(0, 0, -1);
  zCVhPath path;
  pattern.BuildPath(start, direction, 5.0f, false, path);
  std::vector<zCVec3> source;
  for (const zCVhWaypoint& point : path) source.push_back(point.m_v3Position);
  double patternTime = 0, plainTime = 0;
  for (auto _ : state) {
    auto begin = std::chrono::steady_clock::now();
    pattern.BuildPath(start, direction, 5.0f, false, path);
    zCVhWaypointUserData follower;
    follower.m_v3Position = start;
    for (int i = 0; i < kSteps; ++i) benchmark::DoNotOptimize(follower.Follow(0.016f, path, kStepDistance, true));
    patternTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

    begin = std::chrono::steady_clock::now();
    std::vector<zCVec3> points;
    points.reserve(source.size());
    for (const zCVec3& p : source) points.push_back(p);
    zSPlainWalker walker{0, start.m_fX, start.m_fY, start.m_fZ};
    for (int i = 0; i < kSteps; ++i) {
      walker.Step(points, kStepDistance);
      benchmark::DoNotOptimize(walker.z);
    }
    plainTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  }
  state.counters["path_points"] = double(path.GetCount());
  state.counters["buildfollow_over_plain"] = patternTime / plainTime;
}
BENCHMARK(BM_PatternBuildAndFollow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
