#pragma once
// Small text dictionaries: a node-list map from text keys to text values. Keys compare as texts
// (same length, same bytes: case matters, a prefix does not match); a new entry goes to the front,
// so that it shadows older entries of the same key until it is removed. The shader preprocessor's
// defines and the mini-INI reader's key/value pairs are kept in such maps.

#include "common/core/zNodeList.h"
#include "common/core/zString.h"

using zCStringMap = zCTMap<zCString, zCString>;
