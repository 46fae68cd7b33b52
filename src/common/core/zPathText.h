#pragma once
// Splitting paths into folder and name. Both '/' and '\' separate folders: paths from the data
// files use '\', host paths '/'.

#include "common/core/zString.h"

// The text after the last separator; empty when the path ends with one; the whole path when it has
// none.
zCStringView zGetFileNameView(const zCStringView& path);

// Assigns the path up to and including its last separator, a trailing separator not counted (so a
// folder path gives its parent); empty when there is none.
void zGetFolderPart(const zCStringView& path, zCString& out);

// Assigns the name of the folder holding the path's last part, with its trailing separator: for a
// folder path (ending with a separator) that folder itself; the whole text up to and including the
// last separator when no separator comes before it; empty when no separator follows the first
// character.
void zGetLastFolderName(const zCStringView& path, zCString& out);

// Lines name files as a player finds them: the part after the data root (slot 0) or after the
// folder that holds the save folder (slot 1), with control bytes written as "\x07"; other paths
// are given whole. The layers that know the folders name them (an empty folder forgets one).
void zSetShownPathFolder(zUInt32 uSlot, const zCStringView& folder);
// The folder of a slot (empty when none); null past the last slot.
const zCString* zGetShownPathFolder(zUInt32 uSlot);
zCString zShownPath(const zCStringView& path);
// The text with its control bytes (1 to 31 and 127) written as "\x07", for a line.
zCString zEscapedForLine(const zCStringView& text);
