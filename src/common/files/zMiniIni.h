#pragma once
// The mini INI reader: small configuration files of sections and key/value entries, read straight
// from the file on every request (no parsed form is kept). Section and key names compare without
// letter case; the first matching section and, inside it, the first matching entry win.
//
// Grammar: a header is "[name]" (the name taken exactly, blanks inside the brackets included); an
// entry is key "=" value, or key ":" value when the line has no "="; ";" and "#" start comments,
// also after a value unless they stand inside double quotes; a value between double quotes loses
// them, and \" or "" inside gives one double quote. Blanks are the character codes 1 to 32.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

class zITextReader;
template <class T> class zCTArray;

// The default value through which the lookups below tell a missing key from a present one.
inline constexpr zSz zMINI_INI_NOT_FOUND = "~*NOT~FOUND*~";

// --- Line-level core: the file as a C path, opened and closed by every call

// Copies the key's value (or default, when the file, the section or the key is missing) into
// buffer, cut to size - 1 characters and terminated; answers the length placed. A null or empty
// section is the part of the file before the first header. Nothing is written when buffer is
// null, size is 0 or key is null.
zUInt32 zMiniIniGets(zSz file, zSz section, zSz key, zSz defaultValue, zCharA* buffer, zUInt32 size);
// The name of the index-th entry of the section (from 0); empty and 0 when there is none. An
// entry without a name ends the list.
zUInt32 zMiniIniGetKey(zSz file, zSz section, zInt index, zCharA* buffer, zUInt32 size);
// The name of the index-th section header (from 0); empty and 0 when there is none. A header
// "[]" ends the list.
zUInt32 zMiniIniGetSection(zSz file, zInt index, zCharA* buffer, zUInt32 size);
// Sets key to value in section: a null value deletes the entry, a null key the whole section.
// Writing the value already stored leaves the file untouched. The file is rewritten without
// indentation or blank lines (one empty line before each header) through a new file renamed
// over it, so a failure leaves the old file as it was. 1 on success, 0 on any failure.
zInt zMiniIniPuts(zSz section, zSz key, zSz value, zSz file);
// The value as a decimal number; default when it is missing or empty, 0 when it is no number.
long zMiniIniGetLong(zSz file, zSz section, zSz key, long defaultValue);
zInt zMiniIniPutLong(zSz section, zSz key, long number, zSz file);

// Hands every line of the reader (up to 64,999 characters each) to the handler until the reader
// ends or the handler answers false; false when the handler stopped it.
using zMiniIniBrowseHandler = bool (*)(const zCString& line, void* user);
bool zMiniIniBrowse(zITextReader& reader, zMiniIniBrowseHandler handler, void* user);

// --- Lookups by file path string. An empty path finds nothing and touches no file.

// True and the value in buffer when the key is present in the one section named. A value of
// size - 2 characters or more counts as cut and so as absent.
bool zMiniIniFind(const zCString& file, zSz section, zSz key, zCharA* buffer, zUInt32 size);
// As zMiniIniFind, with alternative sections separated by "|", tried in order until one holds the
// key.
bool zMiniIniFindValue(const zCString& file, zSz section, zSz key, zCharA* buffer, zUInt32 size);

// Typed getters; every section argument may list alternatives ("Video|Audio"). Outputs are written
// only on success. Values are read into 1,024 characters for strings and 128 for numbers; a longer
// value counts as absent.
bool zMiniIniGetString(const zCString& file, zSz section, zSz key, zCString& out);
zCString zMiniIniGetStringOr(const zCString& file, zSz section, zSz key, const zCString& defaultValue);
// "%d": true when exactly one number converts.
bool zMiniIniGetInt(const zCString& file, zSz section, zSz key, zInt& out);
bool zMiniIniGetFloat(const zCString& file, zSz section, zSz key, zFloat& out);
zFloat zMiniIniGetFloatOr(const zCString& file, zSz section, zSz key, zFloat defaultValue);
// An integer; out = (integer != 0).
bool zMiniIniGetBool(const zCString& file, zSz section, zSz key, bool& out);
// "%f %f": one number fills both; none converting is false, an empty value gives 0 and 0.
bool zMiniIniGetVec2(const zCString& file, zSz section, zSz key, zFloat& x, zFloat& y);
// Several numbers: out1 is required, later outputs may be null. True when the converted values
// and the null outputs together make the number of outputs ("1 2" into a, b, null succeeds).
bool zMiniIniGetFloats(const zCString& file, zSz section, zSz key, zFloat* out1, zFloat* out2);
bool zMiniIniGetFloats(const zCString& file, zSz section, zSz key, zFloat* out1, zFloat* out2, zFloat* out3);
bool zMiniIniGetFloats(const zCString& file, zSz section, zSz key, zFloat* out1, zFloat* out2, zFloat* out3,
                       zFloat* out4);
// A four-float vector (the engine's zCVec4, or any record with float members m_fX, m_fY, m_fZ,
// m_fW), filled in that order with "%f %f %f %f".
template <class TVec4>
bool zMiniIniGetVec4(const zCString& file, zSz section, zSz key, TVec4& v) {
  return zMiniIniGetFloats(file, section, key, &v.m_fX, &v.m_fY, &v.m_fZ, &v.m_fW);
}
bool zMiniIniGetInts(const zCString& file, zSz section, zSz key, zInt* out1, zInt* out2);
bool zMiniIniGetInts(const zCString& file, zSz section, zSz key, zInt* out1, zInt* out2, zInt* out3);

// --- Lists of files, looked up in order (the import settings: a source's own file, then its
// folder's, then the data root's)

// The first file of the list whose section has the key with a readable value answers: true and
// out set. Otherwise out keeps the caller's default and the answer is false; a value that does not
// read counts as absent in that file, so a later file may still answer.
bool zMiniIniListGetInt(const zCTArray<zCString>& files, zSz section, zSz key, zInt& out);
bool zMiniIniListGetFloat(const zCTArray<zCString>& files, zSz section, zSz key, zFloat& out);
bool zMiniIniListGetString(const zCTArray<zCString>& files, zSz section, zSz key, zCString& out);
// The integer key of section "Mesh"; out = (value != 0). Empty paths in the list are skipped.
bool zMiniIniListGetMeshBool(const zCTArray<zCString>& files, zSz key, bool& out);
// Appends the path to the list when it names an existing file (not a folder); true when appended.
bool zMiniIniAddExistingFile(zCTArray<zCString>& files, const zCString& path);
