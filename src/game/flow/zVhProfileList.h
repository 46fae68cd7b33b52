#pragma once
// Where the main menu's profile list puts its buttons: a row of 96 UI units per profile, the
// profile's button at the left and its delete button 512 units in, the new-profile button under the
// last row, in a container 570 units wide with one row to spare.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/math/zVec.h"

class zCVhGameUiManager;
class zCVhLocalSettings;
class zCVhPlayer;

struct zSVhProfileListLayout {
  zInt32 m_iDeleteX = 0;  // the delete buttons' x
  zInt32 m_iCreateY = 0;  // the new-profile button's y
  zCInt2 m_oContainerSize;
};

zSVhProfileListLayout zVhLayoutProfileList(const zCVhGameUiManager& hud, zUInt32 uProfileCount);
// The y of profile i's row (both its buttons).
zInt32 zVhProfileRowY(const zCVhGameUiManager& hud, zUInt32 uIndex);

// Whether a profile of the list already has the name: same length, same bytes (case counts).
bool zVhIsPlayerNameTaken(const zCVhPlayer* const* apProfiles, zUInt32 uCount, const zCStringView& name);

// The profile files of the player folder: names ending exactly in ".sav" whose stem may name a
// player file (zVhIsValidPlayerFileName; any other is skipped with one log line), in byte order.
void zVhListProfileFiles(zCTArray<zCString>& out);

// Loads every listed profile into a new zCVhPlayer appended to out (the caller owns them). A file
// that does not load still gives a profile, with what was read of it (zCVhPlayer::Load), saved at
// once under its name once the damaged bytes are set aside. While the settings read player files as text, each profile that loaded is saved again in
// the binary format, and the settings switch to binary (and are saved) only when every one of
// those saves succeeded: a file left as text still loads, as the loader follows a file's first
// bytes. Answers the index of the last player (same length, same bytes), else 0, or -1 for none.
zInt32 zVhLoadProfiles(zCVhLocalSettings& settings, zCTArray<zCVhPlayer*>& out);

// The typed-name rule of the profile-name panel, one change of the text at a time: the name is cut
// to its first 12 bytes and loses its first disallowed byte (only that one). Allowed are the bytes
// 32 to 126 except '"', '*', ':', '<', '>', '?', '|', '/', '\', '~' and '^'.
void zVhCorrectTypedName(zCString& name);
// Whether a profile may be created with the name: not empty, every byte allowed, no "..", and not
// taken in the list.
bool zVhCanCreatePlayer(const zCVhPlayer* const* apProfiles, zUInt32 uCount, const zCStringView& name);
