/*
 * Holds the table of unit records and the arithmetic that converts values between them. Each
 * record links to its family's base, and the base's next link names the unit to display.
 * zInitTermUnits redirects some of those links, and zSPhysicalUnitPair::Set reads them when a
 * value gets its unit, so pairs set earlier do not pick up the change. The display and storage
 * conversions then work from the pair alone.
 */
#include "common/core/zPhysicalUnit.h"

// The records are constant-initialised: static constructors of any unit may read them, and the
// links between them hold before any dynamic initialiser runs.
#define Z_BASE_UNIT(VAR, ABBR, NAME) constinit zSPhysicalUnit VAR{ABBR, NAME, &VAR, &VAR, 1.0f, 0.0f}
// The factor says how many of this unit make one base unit, so smaller units have larger factors:
// 2 s times 1000 is 2000 ms.
#define Z_UNIT(VAR, ABBR, NAME, BASE, FACTOR, OFFSET) constinit zSPhysicalUnit VAR{ABBR, NAME, &BASE, nullptr, FACTOR, OFFSET}

Z_BASE_UNIT(zUnitSecond, "s", "seconds");
Z_UNIT(zUnitMillisecond, "ms", "milli-seconds", zUnitSecond, 1000.0f, 0.0f);

Z_BASE_UNIT(zUnitMeter, "m", "meters");
Z_UNIT(zUnitKilometer, "km", "kilometers", zUnitMeter, 0.001f, 0.0f);
Z_UNIT(zUnitCentimeter, "cm", "centimeters", zUnitMeter, 100.0f, 0.0f);

Z_BASE_UNIT(zUnitMeterPerSecond, "m/s", "meters per second (speed)");
// 3600 seconds per hour over 1000 meters per kilometer: 10 m/s is 36 km/h.
Z_UNIT(zUnitKilometerPerHour, "km/h", "kilometers per hour (speed)", zUnitMeterPerSecond, 3.6f, 0.0f);

Z_BASE_UNIT(zUnitMeterPerSecond2, "m/s2", "meters per square seconds (acceleration)");
Z_UNIT(zUnitEarthGravity, "G", "earth gravity units (acceleration)", zUnitMeterPerSecond2, 0.10193679f, 0.0f);  // 1 / 9.81

Z_BASE_UNIT(zUnitRadian, "rad", "radians (angle)");
Z_UNIT(zUnitDegree, "deg", "degrees (angle)", zUnitRadian, 57.29578f, 0.0f);  // 180 / pi

Z_BASE_UNIT(zUnitRadianPerSecond, "rad/s", "radians per second (rotation speed)");
Z_UNIT(zUnitDegreePerSecond, "deg/s", "degrees per second (rotation speed)", zUnitRadianPerSecond, 57.29578f, 0.0f);
Z_UNIT(zUnitRotationPerSecond, "r/s", "rotations per second (rotation speed)", zUnitRadianPerSecond, 0.15915494f, 0.0f);  // 1 / (2 pi)
Z_UNIT(zUnitRotationPerMinute, "r/m", "rotations per minute (rotation speed)", zUnitRadianPerSecond, 9.549296f, 0.0f);   // 60 / (2 pi)

Z_BASE_UNIT(zUnitRadianPerSecond2, "rad/s2", "rotation per square seconds (axial acceleration)");
Z_UNIT(zUnitDegreePerSecond2, "deg/s2", "degree per square seconds (axial acceleration)", zUnitRadianPerSecond2, 57.29578f, 0.0f);
// Carries the same name as "rad/s2".
Z_UNIT(zUnitRotationPerSecond2, "r/s2", "rotation per square seconds (axial acceleration)", zUnitRadianPerSecond2, 0.15915494f, 0.0f);
Z_UNIT(zUnitRotationPerMinute2, "r/m2", "rotation per square minutes (axial acceleration)", zUnitRadianPerSecond2, 572.9578f, 0.0f);  // 3600 / (2 pi)

Z_BASE_UNIT(zUnitCelsius, "degC", "Celsius degrees (temperature)");
// The one unit here with a non-zero offset: 20 degC is 20 * 1 + 273.15 = 293.15 K.
Z_UNIT(zUnitKelvin, "K", "Kelvins (temperature)", zUnitCelsius, 1.0f, 273.15f);

Z_BASE_UNIT(zUnitPerSecond, "/s", "per second (frequency)");
Z_UNIT(zUnitFramesPerSecond, "fps", "frames per second (frequency)", zUnitPerSecond, 1.0f, 0.0f);
Z_UNIT(zUnitHertz, "Hz", "Hertz (frequency)", zUnitPerSecond, 1.0f, 0.0f);

Z_BASE_UNIT(zUnitRatio, "x", "ratio");
Z_UNIT(zUnitPercent, "%", "percents", zUnitRatio, 100.0f, 0.0f);

Z_BASE_UNIT(zUnitKilogram, "Kg", "Kilogram (Weight)");

Z_BASE_UNIT(zUnitPixel, "px", "pixels");

Z_BASE_UNIT(zUnitNone, "", "None");

#undef Z_BASE_UNIT
#undef Z_UNIT

void zSPhysicalUnit::SetAsBase(const zCharA* abbr, const zCharA* text) {
  abbreviation = abbr;
  name = text ? text : abbr;
  base = this;
  next = this;
  factor = 1.0f;
  offset = 0.0f;
}

// The factor must not be zero, since converting out of this unit divides by it. The base is stored
// as a pointer and has to outlive this record.
void zSPhysicalUnit::SetAsDerived(const zCharA* abbr, const zCharA* text, zSPhysicalUnit* familyBase, zFloat unitFactor,
                                  zFloat unitOffset) {
  abbreviation = abbr;
  name = text ? text : abbr;
  base = familyBase;
  next = nullptr;
  factor = unitFactor;
  offset = unitOffset;
}

void zSPhysicalUnitPair::Set(const zSPhysicalUnit* unit) {
  storage = unit;
  // A null unit clears only the storage side; the display unit keeps its earlier value.
  if (!unit || !unit->base) return;
  const zSPhysicalUnit* preferred = unit->base->next;
  // The preferred unit may be the base itself: a centimeter value is displayed in meters. A degree
  // value already has its preferred unit once the links are set, so display is left alone.
  if (preferred && preferred != unit) display = preferred;
}

zFloat zToUnit(const zSPhysicalUnit& unit, zFloat baseValue) {
  return zFloat(double(baseValue) * double(unit.factor) + double(unit.offset));
}

zFloat zFromUnit(const zSPhysicalUnit& unit, zFloat value) {
  return zFloat((double(value) - double(unit.offset)) / double(unit.factor));
}

zFloat zConvertUnit(const zSPhysicalUnit& from, const zSPhysicalUnit& to, zFloat value) {
  // Goes through the base without rounding to float in between: 36 km/h to m/s is (36 - 0) * 1 /
  // 3.6 + 0 = 10. Nothing checks that both units share a base, so the caller must ensure it.
  return zFloat((double(value) - double(from.offset)) * double(to.factor) / double(from.factor) + double(to.offset));
}

zFloat zUnitToDisplay(const zSPhysicalUnitPair& pair, zFloat value) {
  // Returning early hands back the exact stored bits when there is nothing to convert.
  // zUnitToStorage uses the same test, so both directions agree on when a value is left unchanged.
  if (!pair.storage || !pair.display || pair.storage == pair.display) return value;
  return zConvertUnit(*pair.storage, *pair.display, value);
}

zFloat zUnitToStorage(const zSPhysicalUnitPair& pair, zFloat value) {
  if (!pair.storage || !pair.display || pair.storage == pair.display) return value;
  return zConvertUnit(*pair.display, *pair.storage, value);
}

void zInitTermUnits(bool start) {
  // Shutdown has nothing to undo, as the records are static and own no memory.
  if (!start) return;
  // Families not listed keep their base as the preferred unit, so a Kelvin value is displayed in
  // degC.
  zUnitRadian.next = &zUnitDegree;
  zUnitRadianPerSecond.next = &zUnitRotationPerSecond;
  zUnitRadianPerSecond2.next = &zUnitRotationPerSecond2;
  zUnitMeterPerSecond.next = &zUnitKilometerPerHour;
  zUnitRatio.next = &zUnitPercent;
}
