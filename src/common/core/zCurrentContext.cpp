/*
 * Defines the context holder, constant-initialised to null before any dynamic initialiser runs.
 */
#include "common/core/zCurrentContext.h"

constinit zCCurrentContext zCurrentContext{nullptr};
