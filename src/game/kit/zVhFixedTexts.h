#pragma once
// The game's texts of fixed form, each one brace pattern (zFormatBraces) with its argument kinds.
// The "Make" forms return a new string; the others append to the given one.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

// The game flow's distance debug text: four lines "Dist : ", "ToCenter : ", "ToCurrent : " and
// "Total : ", each followed by its float as %g prints it and a line feed.
void zVhFormatDistanceDebug(zCString& out, zFloat fDist, zFloat fToCenter, zFloat fToCurrent, zFloat fTotal);
zCString zVhMakeDistanceDebugText(zFloat fDist, zFloat fToCenter, zFloat fToCurrent, zFloat fTotal);

// A HUD board's count and its capacity: "-3/10".
void zVhFormatCountOfCapacity(zCString& out, zInt32 iCount, zUInt32 uCapacity);

// A HUD time from its four digits: tens of minutes, minutes, tens of seconds, seconds ("05:39").
void zVhFormatClockDigits(zCString& out, zUInt32 uTensOfMinutes, zUInt32 uMinutes, zUInt32 uTensOfSeconds,
                          zUInt32 uSeconds);

// A window's two-part text: the engine string, a space, the C string.
zCString zVhMakeSpacedText(const zCString& sFirst, const zCharA* pszSecond);

// A signed number alone.
zCString zVhMakeSignedText(zInt32 iValue);

// A shop line: "<name> (£ <price>) x <count>". The pound sign is the byte 0xA3: narrow engine text
// is in the 8-bit code page, whose 163 the game font draws as the pound sign.
zCString zVhMakePriceText(const zCString& sName, zUInt32 uCount, zUInt32 uPrice);

// The score's credit texts, with the same pound byte: a gain "+<credits>£", a credit group's gain
// "+<credits>£ " (its trailing blank is the row's margin), and the speed rank's ratio "£ x <ratio>"
// as %g prints it.
zCString zVhMakeGainText(zUInt64 uCredits);
zCString zVhMakeGroupGainText(zUInt64 uCredits);
zCString zVhMakeRatioText(zFloat fRatio);
