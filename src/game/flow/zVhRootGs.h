#pragma once
// The root state's start-up steps that stand on their own.

#include "common/core/zString.h"

// The text language the root state starts with: "english", or the store's language when the store
// layer is up.
zCString zVhStartLanguageName();
// Makes the named language the current one. Only the game's six names, spelled exactly, count
// ("English" is not one); any other leaves the language as it is. Answers whether it changed it.
bool zVhApplyLanguageName(const zCStringView& name);
