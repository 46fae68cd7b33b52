/*
 * Checks the 2D triangle overlap test and the point-in-triangle test. Overlap is checked first on
 * hand-made cases, then on random grid triangles against an independent separating-axis reference.
 * The two functions treat borders differently: triangles that merely touch overlap, while a point
 * on an edge from the first vertex is outside.
 */
#include "common/math/zTriangle2d.h"

#include <gtest/gtest.h>

#include <random>

namespace {

struct Tri {
  zCVec2 a, b, c;
};

bool Overlaps(const Tri& t, const Tri& u) { return zCTriangle2d::Overlaps(t.a, t.b, t.c, u.a, u.b, u.c); }

// Reference for closed, non-degenerate triangles: they are disjoint exactly when one edge normal of
// either triangle strictly separates their projections. Exact on small integer coordinates.
bool SeparatingAxisOverlap(const Tri& t, const Tri& u) {
  const zCVec2 pts[2][3] = {{t.a, t.b, t.c}, {u.a, u.b, u.c}};
  for (int k = 0; k < 2; ++k) {
    for (int e = 0; e < 3; ++e) {
      const zCVec2& p = pts[k][e];
      const zCVec2& q = pts[k][(e + 1) % 3];
      // This is the edge turned by 90 degrees. Its length and sign do not matter, since both
      // triangles are projected onto the same axis.
      const double nx = -(double(q.m_fY) - p.m_fY), ny = double(q.m_fX) - p.m_fX;
      double lo[2] = {1e30, 1e30}, hi[2] = {-1e30, -1e30};
      for (int s = 0; s < 2; ++s) {
        for (const zCVec2& v : pts[s]) {
          const double d = nx * v.m_fX + ny * v.m_fY;
          lo[s] = std::min(lo[s], d);
          hi[s] = std::max(hi[s], d);
        }
      }
      // The comparison is strict, so projections that share just an end point do not separate the
      // triangles and touching counts as overlap.
      if (hi[0] < lo[1] || hi[1] < lo[0]) return false;
    }
  }
  return true;
}

// Twice the signed area, positive for counter-clockwise corners and 0 when the three points are
// collinear.
double Area2(const Tri& t) {
  return (double(t.b.m_fX) - t.a.m_fX) * (double(t.c.m_fY) - t.a.m_fY) -
         (double(t.b.m_fY) - t.a.m_fY) * (double(t.c.m_fX) - t.a.m_fX);
}

} // namespace

TEST(zTriangle2d, TouchingTrianglesOverlapAndSeparatedOnesDoNot) {
  // The long edge of this triangle lies on x + y = 4. That puts (2, 2) on it, while the "small
  // gap" case starts at x + y = 4.02, about 0.014 away.
  const Tri base{{0, 0}, {4, 0}, {0, 4}};
  struct Case {
    const char* what;
    Tri first, second;
    bool overlap;
  } const cases[] = {
      {"sharing an edge", base, {{4, 0}, {0, 4}, {4, 4}}, true},
      {"sharing one vertex", base, {{4, 0}, {8, 0}, {8, 4}}, true},
      {"a vertex on an edge", base, {{2, 2}, {5, 5}, {6, 2}}, true},
      {"across a small gap", base, {{4.01f, 0.01f}, {0.01f, 4.01f}, {4, 4}}, false},
      {"far away", base, {{10, 10}, {12, 10}, {10, 12}}, false},
      {"inside", base, {{1, 1}, {2, 1}, {1, 2}}, true},
      {"enclosing", base, {{-10, -10}, {20, -10}, {-10, 20}}, true},
      {"clockwise and crossing", base, {{2, -1}, {-1, 2}, {3, 3}}, true},
      // A six-pointed star: edges cross, no vertex lies in the other triangle.
      {"star", {{0, 0}, {6, 0}, {3, 6}}, {{0, 4}, {6, 4}, {3, -2}}, true},
      {"collinear edges apart", base, {{5, 0}, {9, 0}, {5, 4}}, false},
  };
  for (const Case& c : cases) {
    const Tri& t = c.first;
    const Tri& u = c.second;
    // The answer must not depend on argument order, winding or which corner comes first, so the
    // same pair is asked in four forms.
    EXPECT_EQ(Overlaps(t, u), c.overlap) << c.what;
    EXPECT_EQ(Overlaps(u, t), c.overlap) << c.what << " (swapped)";
    EXPECT_EQ(Overlaps({t.a, t.c, t.b}, {u.c, u.b, u.a}), c.overlap) << c.what << " (other winding)";
    EXPECT_EQ(Overlaps({t.b, t.c, t.a}, {u.c, u.a, u.b}), c.overlap) << c.what << " (other first vertex)";
  }
}

TEST(zTriangle2d, AgreesWithTheSeparatingAxisTestOnGridTriangles) {
  std::mt19937 rng(1234);
  std::uniform_int_distribution<int> coord(-4, 4);
  auto point = [&] { return zCVec2(zFloat(coord(rng)), zFloat(coord(rng))); };
  int checked = 0, overlapping = 0;
  while (checked < 20000) {
    const Tri t{point(), point(), point()}, u{point(), point(), point()};
    // The reference holds only for triangles with an area, so degenerate pairs are drawn again and
    // do not count towards the 20000.
    if (Area2(t) == 0.0 || Area2(u) == 0.0) continue;
    const bool expected = SeparatingAxisOverlap(t, u);
    ASSERT_EQ(Overlaps(t, u), expected) << "(" << t.a.m_fX << "," << t.a.m_fY << ") (" << t.b.m_fX << ","
                                        << t.b.m_fY << ") (" << t.c.m_fX << "," << t.c.m_fY << ") vs (" << u.a.m_fX
                                        << "," << u.a.m_fY << ") (" << u.b.m_fX << "," << u.b.m_fY << ") ("
                                        << u.c.m_fX << "," << u.c.m_fY << ")";
    ++checked;
    overlapping += expected;
  }
  // Both answers occur often enough for the comparison to mean something.
  EXPECT_GT(overlapping, 2000);
  EXPECT_LT(overlapping, 18000);
}

TEST(zTriangle2d, ContainsPointNeedsStrictlyPositiveWeights) {
  // With these corners the weights of v1 and v2 are x / 4 and y / 4: (1, 1) gives 0.25 and 0.25,
  // while (3, 3) gives a sum of 1.5 and is outside.
  const zCVec2 v0(0, 0), v1(4, 0), v2(0, 4);
  struct Case {
    zCVec2 p;
    bool inside;
  } const cases[] = {
      {{1, 1}, true}, {{2, 2}, true},  // on the edge facing v0: the weights sum to 1
      {{2, 0}, false},                 // on an edge from v0: one weight is 0
      {{0, 0}, false}, {{3, 3}, false}, {{-1, 1}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zCTriangle2d::ContainsPoint(c.p, v0, v1, v2), c.inside) << c.p.m_fX << " " << c.p.m_fY;
  }
  // A degenerate triangle contains nothing.
  EXPECT_FALSE(zCTriangle2d::ContainsPoint({1, 1}, {0, 0}, {2, 2}, {4, 4}));
}
