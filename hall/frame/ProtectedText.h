// Texts protected for the current Windows user, written as hexadecimal text:
// the remembered passwords and password digests of the logon dialog and the
// password token that the lobby hands to the updater and takes back.
#pragma once
#include "framework/framework.h"

// The characters of the text (no terminator) protected for this user, as
// upper-case hexadecimal digits. False when the platform refuses.
bool ProtectUserText(const wchar_t* pszText, CString& strProtected);
// The inverse; digits of either case. False (the text empty) for anything
// else: an odd count, a character that is no digit, more than
// PROTECTED_TEXT_MAX_DIGITS, a block not protected for this user, or a
// block that is not whole characters or holds a terminator before its end
// (one terminator at the very end is taken as the end).
bool UnprotectUserText(const wchar_t* pszProtected, CString& strText);

#define PROTECTED_TEXT_MAX_DIGITS 16384
