// IEditControl: the output interface of the skin rich edits, through which
// chat lines, links and pictures are written into them.
#pragma once
#include "ZQUnknown.h"
#include "framework/FwString.h"
#include <richedit.h>

class CBitmap;

// {2BEFF188-63B7-4D2C-B041-B6D58E0D18FA}
static const GUID IID_IEditControl = {0x2BEFF188, 0x63B7, 0x4D2C, {0xB0, 0x41, 0xB6, 0xD5, 0x8E, 0x0D, 0x18, 0xFA}};
#define VER_IEditControl ZQ_INTERFACE_VERSION(1, 1)

struct IEditControl : public IZQUnknown {
    virtual long GetTextLength() = 0;
    virtual bool IsAutoScroll() = 0;
    virtual void SetAutoScroll(bool bAutoScroll) = 0;
    // A static picture: a copy of the bitmap.
    virtual bool InsertImage(CBitmap* pBitmap) = 0;
    // An animated picture from a file (a static one where that cannot be made).
    virtual void InsertImage(const CString& strFileName) = 0;
    // Text whose "http://" addresses become links.
    virtual bool InsertString(const wchar_t* pszString, CHARFORMAT2W& CharFormat) = 0;
    virtual bool InsertString(const wchar_t* pszString, COLORREF crTextColor, bool bLink, WORD wReserved,
                              const wchar_t* pszReserved) = 0;
    virtual bool InsertHyperLink(const wchar_t* pszString, COLORREF crTextColor) = 0;
    virtual bool InsertHyperLink(const wchar_t* pszString) = 0;
    virtual void SetScrollBarBackColor(COLORREF crBackColor) = 0;
    virtual void CleanScreen() = 0;
    virtual bool LoadMessage(const wchar_t* pszFileName) = 0;
    virtual bool SaveMessage(const wchar_t* pszFileName) = 0;
    // Places the edit in (x, y, cx, cy), the scroll bar included.
    virtual void RectifyPos(int nXPos, int nYPos, int nWidth, int nHeight, int nLeftIndent) = 0;
    virtual void SetMenuRightHit(DWORD dwMenuFlags) = 0;
};
