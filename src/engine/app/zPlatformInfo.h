#pragma once
// What the engine learns about the machine and the process for its reports and files: the
// system's name, the executable's path and folder, the user and computer names, environment
// variables, and a private temporary folder with unique file names in it.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

// Builds the system's name into a process-wide buffer of 256 characters (see zGetOsNameText);
// false when the system does not say.
bool zGetOsName();
// The buffer zGetOsName fills; empty before the first call.
const zCharA* zGetOsNameText();
// Appends the system's name when zGetOsName succeeds.
void zAppendOsName(zCString& out);

// Assigns the executable's full path; empty when the system cannot tell.
void zGetModulePath(zCString& out);
// Appends the executable's path up to and including its last separator.
void zGetExeFolder(zCString& out);

// Append the machine's and the user's names.
void zAppendComputerName(zCString& out);
void zAppendUserName(zCString& out);

// Appends the variable's value and answers true when it is set; false otherwise.
bool zGetEnvironmentVariable(const zCharA* pszName, zCString& out);

// Assigns the process's private temporary folder, made on first use under $TMPDIR (else /tmp)
// readable by the user alone; ends with '/'. Empty when it cannot be made.
void zGetTempFolder(zCString& out);
// Assigns the path of a new empty file "tmp" plus six random characters in that folder; empty on
// failure.
void zMakeTempFileName(zCString& out);
