/*
 * Holds the shared hook pointer, null before any static initialiser runs.
 */
#include "common/core/zInputAccept.h"

zFnInputAcceptPredicate zInputAcceptPredicate = nullptr;
