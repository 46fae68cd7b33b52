#pragma once
// Whether the input module may read the keyboard and mouse: it may when no predicate is installed
// or the predicate answers true. The render window installs one while it has reasons to ignore input.

using zFnInputAcceptPredicate = bool (*)();
extern zFnInputAcceptPredicate zInputAcceptPredicate;
