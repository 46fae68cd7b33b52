#pragma once
// Where a fire order finds the settings of a projectile library index; the content library answers
// it. An empty entry, an entry without settings and an index outside the table answer null.

#include "common/core/zTypes.h"

class zCVhProjectileSettings;

class zIVhProjectileLibrary {
 public:
  virtual ~zIVhProjectileLibrary() = default;
  virtual zCVhProjectileSettings* GetProjectileSettings(zInt32 iIndex) const = 0;
};
