/*
 * Checks how a stored unit finds the unit it is shown in, how units form families and how values
 * convert within one. Each unit points to its base, and the next link of a base leads to the
 * family's preferred unit, which is the base itself until start-up sets another. Conversion goes
 * through the base.
 */
#include "common/core/zPhysicalUnit.h"

#include "zTestProcess.h"

#include <gtest/gtest.h>

#include <cstring>

// The preferred units stay linked after shut-down, so "before start-up" holds only in a new process.
TEST(zSPhysicalUnit, FamiliesShowTheirValuesInThePreferredUnitOnlyAfterStartUp) {
  zRunInAFreshProcess([] {
    zSPhysicalUnitPair before;
    before.Set(&zUnitMeterPerSecond);
    EXPECT_EQ(before.display, nullptr) << "before start-up every base unit prefers itself";

    zInitTermUnits(true);
    struct Case {
      const zSPhysicalUnit* storage;
      // Null when the storage unit needs no other unit for display: degrees are already the
      // preferred angle. Degrees per second still show as rotations per second.
      const zSPhysicalUnit* display;
    } cases[] = {
        {&zUnitMeterPerSecond, &zUnitKilometerPerHour}, {&zUnitRadian, &zUnitDegree},
        {&zUnitRadianPerSecond, &zUnitRotationPerSecond}, {&zUnitDegreePerSecond, &zUnitRotationPerSecond},
        {&zUnitRadianPerSecond2, &zUnitRotationPerSecond2}, {&zUnitRatio, &zUnitPercent},
        {&zUnitMeter, nullptr}, {&zUnitDegree, nullptr}, {&zUnitSecond, nullptr}, {&zUnitPixel, nullptr},
        {&zUnitKelvin, &zUnitCelsius}, {&zUnitMillisecond, &zUnitSecond},  // families that prefer their base
    };
    for (const Case& c : cases) {
      zSPhysicalUnitPair pair;
      pair.Set(c.storage);
      EXPECT_EQ(pair.storage, c.storage);
      EXPECT_EQ(pair.display, c.display) << c.storage->abbreviation;
    }
    zInitTermUnits(false);
    // The link outlives shut-down, so a second test in this process could not see the earlier
    // state.
    EXPECT_EQ(zUnitRadian.next, &zUnitDegree) << "shut-down leaves the links";
  });
}

TEST(zSPhysicalUnit, EveryUnitBelongsToTheFamilyOfItsBase) {
  EXPECT_EQ(zUnitKelvin.base, &zUnitCelsius);
  EXPECT_EQ(zUnitCelsius.base, &zUnitCelsius);
  // Only a base leads to a preferred unit; a derived one has a null link.
  EXPECT_EQ(zUnitKelvin.next, nullptr);
  EXPECT_EQ(zUnitRotationPerMinute2.base, &zUnitRadianPerSecond2);
  EXPECT_STREQ(zUnitRotationPerSecond2.name, zUnitRadianPerSecond2.name);
  EXPECT_STREQ(zUnitNone.abbreviation, "");
  EXPECT_EQ(zUnitKilometerPerHour.factor, 3.6f);

  zSPhysicalUnit knots;
  knots.SetAsDerived("kn", nullptr, &zUnitMeterPerSecond, 1.943844f, 0.0f);
  EXPECT_STREQ(knots.name, "kn") << "a unit without a name takes its abbreviation";
  zSPhysicalUnit made;
  made.SetAsBase("u", "units");
  EXPECT_EQ(made.base, &made);
  EXPECT_EQ(made.next, &made);
}

TEST(zConvertUnit, ConvertsWithinAFamilyThroughItsBaseInDoublePrecision) {
  EXPECT_EQ(zConvertUnit(zUnitCelsius, zUnitKelvin, 0.0f), 273.15f);
  EXPECT_EQ(zConvertUnit(zUnitKelvin, zUnitCelsius, 273.15f), 0.0f);
  EXPECT_NEAR(zConvertUnit(zUnitDegree, zUnitRadian, 90.0f), 1.5707964f, 1e-6);
  // Neither unit is the base, so the value takes two steps: one rotation per second to about 6.283
  // radians per second, then to 360 degrees.
  EXPECT_NEAR(zConvertUnit(zUnitRotationPerSecond, zUnitDegreePerSecond, 1.0f), 360.0f, 1e-3);
  EXPECT_NEAR(zConvertUnit(zUnitMeterPerSecond, zUnitKilometerPerHour, 1.0f), 3.6f, 1e-6);
  // The value given is in the base unit, 1500 metres; zFromUnit goes the other way and returns the
  // base value.
  EXPECT_NEAR(zToUnit(zUnitKilometer, 1500.0f), 1.5f, 1e-6);
  EXPECT_NEAR(zFromUnit(zUnitKelvin, 300.0f), 26.85f, 1e-4);

  zSPhysicalUnitPair speed{&zUnitMeterPerSecond, &zUnitKilometerPerHour};
  EXPECT_NEAR(zUnitToDisplay(speed, 10.0f), 36.0f, 1e-4);
  EXPECT_NEAR(zUnitToStorage(speed, 36.0f), 10.0f, 1e-5);
  zSPhysicalUnitPair same{&zUnitDegree, &zUnitDegree};
  // Both units are null here, and the value must come back unchanged.
  zSPhysicalUnitPair none{};
  EXPECT_EQ(zUnitToDisplay(same, 0.1f), 0.1f) << "a pair of one unit converts nothing";
  EXPECT_EQ(zUnitToStorage(none, 0.1f), 0.1f);
}
