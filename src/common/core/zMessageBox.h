#pragma once
// Information and question boxes. Texts are the engine's 8-bit text (Latin-1). Without a display
// the boxes are logged by the window layer.

#include "common/core/zTypes.h"

// A modal information box with an OK button. A hidden pointer is shown while the box is up and
// hidden again afterwards.
void zShowMessageBox(const zCharA* pszText, const zCharA* pszTitle);
// Question boxes with two buttons captioned as given (null: the standard caption); true when Yes,
// respectively OK, was pressed. Without a display, or in unattended runs, they answer false at once.
bool zAskYesNo(const zCharA* pszText, const zCharA* pszTitle, const zCharA* pszYes, const zCharA* pszNo);
bool zAskOkCancel(const zCharA* pszText, const zCharA* pszTitle, const zCharA* pszCancel, const zCharA* pszOk);
