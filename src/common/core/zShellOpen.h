#pragma once
// Opening files and folders with the user's programs.

#include "common/core/zTypes.h"

// Opens the file or folder with the user's program for it (xdg-open), without waiting; true when
// the opener started. Parameters for the opened document are not passed on: the desktop opener
// takes one document.
bool zShellOpen(const zCharA* pszPath);
bool zShellOpenInFolder(const zCharA* pszPath, const zCharA* pszParameters);
