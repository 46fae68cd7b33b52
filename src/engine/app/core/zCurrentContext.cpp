/*
 * Holds the current-context global, constant-initialised so that static constructors can already
 * use it.
 */
#include "engine/app/core/zCurrentContext.h"

constinit zCCurrentContext zCurrentContext{nullptr};
