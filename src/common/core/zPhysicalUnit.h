#pragma once
// Physical units of reflected number values. Each unit is a static record of a family (time,
// length, speed, angle ...); the family's base unit points to itself, and every other unit of the
// family is defined by its factor (and, for Kelvin, an offset) against that base: a value in the
// unit is the base value times the factor plus the offset. The `next` link of a base unit names the
// family's preferred display unit; the init-term at priority 4001 sets those links, just before the
// static constructors of the classes attach units to their float members.

#include "common/core/zTypes.h"

struct zSPhysicalUnit {
  const zCharA* abbreviation;  // "km/h"
  const zCharA* name;          // "kilometers per hour (speed)"
  zSPhysicalUnit* base;        // the family's base unit; a base unit points to itself
  zSPhysicalUnit* next;        // base unit: the preferred display unit (itself at first); others: null
  zFloat factor;
  zFloat offset;

  // Makes this record a base unit: base and `next` itself, factor 1, offset 0. A null name takes
  // the abbreviation.
  void SetAsBase(const zCharA* abbreviation, const zCharA* name);
  // Makes this record a unit of the base's family; `next` null.
  void SetAsDerived(const zCharA* abbreviation, const zCharA* name, zSPhysicalUnit* base, zFloat factor, zFloat offset);
};

// The units, family by family; the first of each family is its base.
extern zSPhysicalUnit zUnitSecond, zUnitMillisecond;
extern zSPhysicalUnit zUnitMeter, zUnitKilometer, zUnitCentimeter;
extern zSPhysicalUnit zUnitMeterPerSecond, zUnitKilometerPerHour;
extern zSPhysicalUnit zUnitMeterPerSecond2, zUnitEarthGravity;
extern zSPhysicalUnit zUnitRadian, zUnitDegree;
extern zSPhysicalUnit zUnitRadianPerSecond, zUnitDegreePerSecond, zUnitRotationPerSecond, zUnitRotationPerMinute;
extern zSPhysicalUnit zUnitRadianPerSecond2, zUnitDegreePerSecond2, zUnitRotationPerSecond2, zUnitRotationPerMinute2;
extern zSPhysicalUnit zUnitCelsius, zUnitKelvin;
extern zSPhysicalUnit zUnitPerSecond, zUnitFramesPerSecond, zUnitHertz;
extern zSPhysicalUnit zUnitRatio, zUnitPercent;
extern zSPhysicalUnit zUnitKilogram;
extern zSPhysicalUnit zUnitPixel;
extern zSPhysicalUnit zUnitNone;

// The unit a reflected value is stored in and the one an editor shows it in; both null when the
// value has no unit, the display unit null when the family shows its values as stored.
struct zSPhysicalUnitPair {
  const zSPhysicalUnit* storage = nullptr;
  const zSPhysicalUnit* display = nullptr;

  bool HasUnit() const { return storage || display; }
  // The storage unit becomes the unit; the display unit becomes the family's preferred display
  // unit when that is another unit (and stays as it was otherwise).
  void Set(const zSPhysicalUnit* unit);
};

// A base value in the unit: value × factor + offset. The arithmetic is done in double precision and
// rounded to a float once, at the end, in every conversion.
zFloat zToUnit(const zSPhysicalUnit& unit, zFloat baseValue);
// A value of the unit in its base unit: (value − offset) / factor.
zFloat zFromUnit(const zSPhysicalUnit& unit, zFloat value);
// (value − from's offset) × to's factor / from's factor + to's offset; both units of one family.
zFloat zConvertUnit(const zSPhysicalUnit& from, const zSPhysicalUnit& to, zFloat value);
// A stored value as the editor shows it, and back; unchanged unless both units are set and differ.
zFloat zUnitToDisplay(const zSPhysicalUnitPair& pair, zFloat value);
zFloat zUnitToStorage(const zSPhysicalUnitPair& pair, zFloat value);

// Init-term callback (priority 4001): at start-up sets the display links of the families that show
// their values in another unit (rad -> deg, rad/s -> r/s, rad/s2 -> r/s2, m/s -> km/h, x -> %).
void zInitTermUnits(bool start);
