#pragma once
// Connects localized text to the program's language: the group "SYS" follows the current language.

// Init-term body: at start-up the local text unit reads the current language from here, the group
// "SYS" is added and a language-change listener sets the group's language; at shut-down the
// listener goes and the group table is destroyed.
void zInitTermLocalTextLanguage(bool bStart);
