// IMessageProxy: writes chat lines (time stamps, names, whispers, system
// notices, loudspeaker lines, text with emoticon pictures) into a rich edit
// through its IEditControl. Made by Courier's CreateMessageProxy.
#pragma once
#include "ZQUnknown.h"
#include "controls/IEditControl.h"
#include "components/courier/CourierExport.h"

class CBitmap;

// {E8BD2387-9C2A-4346-B32C-17B7B3519A2F}
static const GUID IID_IMessageProxy = {0xE8BD2387, 0x9C2A, 0x4346, {0xB3, 0x2C, 0x17, 0xB7, 0xB3, 0x51, 0x9A, 0x2F}};
#define VER_IMessageProxy ZQ_INTERFACE_VERSION(1, 2)

// Colours and font of the chat lines.
struct tagMessageOption {
    DWORD crName;       // names
    DWORD crSecond;     // kept only
    DWORD crText;       // system notices and the first empty line
    WCHAR szFontName[32];  // empty: "宋体"
};

struct IMessageProxy : public IZQUnknown {
    // The edit is borrowed: its owner keeps it alive while the proxy uses it.
    virtual bool SetEditControl(IEditControl* pIEditControl) = 0;
    virtual bool SetChatOption(const tagMessageOption& MessageOption) = 0;
    virtual bool CleanScreen() = 0;
    virtual bool HasEditControl(DWORD dwReserved) = 0;
    virtual bool LoadMessage(const wchar_t* pszFileName) = 0;
    virtual bool SaveMessage(const wchar_t* pszFileName) = 0;
    virtual IEditControl* GetEditControl() = 0;
    virtual bool InsertImage(CBitmap* pBitmap) = 0;
    virtual bool InsertTimeStamp(COLORREF crColor) = 0;
    // "［name］" in the name colour.
    virtual bool InsertUserName(const wchar_t* pszUserName) = 0;
    virtual bool InsertSystemString(const wchar_t* pszString, DWORD dwReserved) = 0;
    // Text with emoticon codes ("/:01" to "/:121") turned into pictures.
    virtual bool InsertFaceString(const wchar_t* pszString, COLORREF crColor, WORD wReserved, bool bLineBreak) = 0;
    virtual bool InsertGeneralString(const wchar_t* pszString, COLORREF crColor, WORD wReserved,
                                     bool bLineBreak) = 0;
    virtual bool InsertWhisper(const wchar_t* pszSendName, const wchar_t* pszRecvName, const wchar_t* pszString,
                               COLORREF crColor, WORD wReserved, bool bManager, bool bMember) = 0;
    virtual bool InsertUserChat(const wchar_t* pszSendName, const wchar_t* pszString, COLORREF crColor,
                                WORD wReserved, bool bManager, bool bMember) = 0;
    virtual bool InsertBugleMessage(const wchar_t* pszSendName, const wchar_t* pszString, COLORREF crColor,
                                    WORD wReserved, bool bManager) = 0;
};

// The factory: a new proxy's interface, or null.
COURIER_API void* CreateMessageProxy(const GUID& Guid, DWORD dwInterfaceVer);
