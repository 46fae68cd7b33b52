/*
 * Checks the default drawing parameters, the selection parameters that wrap them, and copying. One
 * helper states the full set of defaults for a given colour, and another compares two records
 * field by field. Together they show that a constructor or WithColour differs from its source in
 * the colour and in nothing else.
 */
#include "common/math/zDrawParams.h"

#include <gtest/gtest.h>

namespace {

const zCColor kWhite(1, 1, 1, 1);
const zCColor kRed(1, 0, 0, 1);

void ExpectDefaultsWith(const zSDrawParams& p, const zCColor& color) {
  EXPECT_EQ(p.m_pTexture, nullptr);
  EXPECT_EQ(p.m_iCullMode, zSDrawParams::CullNone);
  EXPECT_EQ(p.m_bDepthWrite, 1);
  EXPECT_EQ(p.m_bDepthTest, 1);
  EXPECT_EQ(p.m_bAlphaBlend, 0);
  EXPECT_EQ(p.m_bAlphaTest, 0);
  EXPECT_EQ(p.m_bWireframe, 1);
  EXPECT_EQ(p.m_bAdditive, 0);
  EXPECT_EQ(p.m_cColor, color);
  EXPECT_EQ(p.m_fWidth, 1.0f);
  EXPECT_EQ(p.m_m4Transform, zCMatrix4::Identity);
}

// Field by field: the record has padding after its flags.
bool SameParams(const zSDrawParams& a, const zSDrawParams& b) {
  return a.m_pTexture == b.m_pTexture && a.m_iCullMode == b.m_iCullMode && a.m_bDepthWrite == b.m_bDepthWrite &&
         a.m_bDepthTest == b.m_bDepthTest && a.m_bAlphaBlend == b.m_bAlphaBlend && a.m_bAlphaTest == b.m_bAlphaTest &&
         a.m_bWireframe == b.m_bWireframe && a.m_bAdditive == b.m_bAdditive && a.m_cColor == b.m_cColor &&
         a.m_fWidth == b.m_fWidth && a.m_m4Transform == b.m_m4Transform;
}

} // namespace

TEST(zDrawParams, DefaultsDrawAnUntexturedDepthTestedWireframe) {
  ExpectDefaultsWith(zSDrawParams(), kWhite);
  ExpectDefaultsWith(zSDrawParams(kRed), kRed);
  // The shared static default has to match a freshly constructed one.
  ExpectDefaultsWith(zSDrawParams::zSDrawParamsDefault, kWhite);

  const zSGoDrawParams go;
  EXPECT_EQ(go.m_bSelected, 0);
  EXPECT_EQ(go.m_bHovered, 0);
  EXPECT_EQ(go.m_fWidth, 1.0f);
  EXPECT_EQ(go.m_cColor, kWhite);
  EXPECT_EQ(go.m_cSecondColor, kWhite);
  ExpectDefaultsWith(go.m_oDrawParams, kWhite);
}

TEST(zDrawParams, CopiesCarryEveryFieldAndWithColourChangesOnlyTheColour) {
  // Fields of several kinds are moved off their defaults, so one that a copy leaves out would
  // show.
  zSDrawParams source(kRed);
  source.m_iCullMode = zSDrawParams::CullBack;
  source.m_bDepthWrite = 0;
  source.m_bAdditive = 1;
  source.m_bWireframe = 0;
  source.m_fWidth = 3.0f;
  zCMatrix4::SetTranslationMatrix(source.m_m4Transform, {1, 2, 3});

  zSDrawParams copy;
  // The target already exists, so this runs the assignment operator rather than the copy
  // constructor.
  copy = source;
  EXPECT_EQ(copy.m_m4Transform, source.m_m4Transform);
  EXPECT_TRUE(SameParams(copy, source));

  const zSDrawParams blue = zSDrawParams::WithColour(source, {0, 0, 1, 0.5f});
  EXPECT_EQ(blue.m_cColor, zCColor(0, 0, 1, 0.5f));
  // Putting the old colour back has to make the record equal to the source again, which proves
  // that no other field changed.
  zSDrawParams back = blue;
  back.m_cColor = kRed;
  EXPECT_TRUE(SameParams(back, source));
}
