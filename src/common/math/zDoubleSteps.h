#pragma once

#include "common/core/zTypes.h"

// The math routines take their sums and products in double and round to float once, where the
// routine says so: D names the wide type, F the one rounding step.
namespace zdoublesteps {

using D = zDouble;

inline zFloat F(D d) { return static_cast<zFloat>(d); }

} // namespace zdoublesteps
