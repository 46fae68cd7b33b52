#pragma once
// The game's small float routines. Each step is rounded as written: sums and products of floats are
// taken in double precision and rounded to a float where a float is kept, so that the runs, ships
// and game flow that share them agree to the bit on every compiler.

#include "common/core/zTypes.h"
#include "common/math/zVec.h"

// Whether b lies within radius of a in the ground plane (Y is ignored); a point exactly at radius is
// within, and a negative radius holds no point. The runs' collision tests ask it with the sum of two
// bodies' radii before they compute a contact.
bool zVhIsWithinDistanceXZ(const zCVec3& a, const zCVec3& b, zFloat fRadius);

// Writes source scaled to the given length into out. A source whose squared length is not above the
// engine's normalisation tolerance has no direction: the answer is false and out is not touched.
bool zVec3SetLength(const zCVec3& source, zCVec3& out, zFloat fLength);
