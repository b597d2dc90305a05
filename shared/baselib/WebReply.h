// The web site's reply bytes as text, for the lobby's information workers
// and the game's award count.
#pragma once
#include "shared/baselib/BaseLibExport.h"

#define WEB_REPLY_MAX_BYTES 1023

// Reply bytes to text: at most 1023 bytes are taken, up to a zero byte, and
// converted from the ANSI code page, cut to nCount - 1 characters. A lead
// byte left alone by the cut is dropped; any other invalid sequence refuses
// the reply (false, empty text).
BASELIB_API bool DecodeWebReply(const BYTE* pcbData, UINT cbSize, wchar_t* pszText, UINT nCount);
