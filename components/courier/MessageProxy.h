// The chat message proxy behind IMessageProxy.
#pragma once
#include "components/courier/IMessageProxy.h"

class CMessageProxy : public IMessageProxy {
public:
    CMessageProxy();
    virtual ~CMessageProxy();

    ZQ_DECLARE_RELEASE_ISVALID(CMessageProxy)
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override;

    bool SetEditControl(IEditControl* pIEditControl) override;
    bool SetChatOption(const tagMessageOption& MessageOption) override;
    bool CleanScreen() override;
    bool HasEditControl(DWORD dwReserved) override;
    bool LoadMessage(const wchar_t* pszFileName) override;
    bool SaveMessage(const wchar_t* pszFileName) override;
    IEditControl* GetEditControl() override;
    bool InsertImage(CBitmap* pBitmap) override;
    bool InsertTimeStamp(COLORREF crColor) override;
    bool InsertUserName(const wchar_t* pszUserName) override;
    bool InsertSystemString(const wchar_t* pszString, DWORD dwReserved) override;
    bool InsertFaceString(const wchar_t* pszString, COLORREF crColor, WORD wReserved, bool bLineBreak) override;
    bool InsertGeneralString(const wchar_t* pszString, COLORREF crColor, WORD wReserved, bool bLineBreak) override;
    bool InsertWhisper(const wchar_t* pszSendName, const wchar_t* pszRecvName, const wchar_t* pszString,
                       COLORREF crColor, WORD wReserved, bool bManager, bool bMember) override;
    bool InsertUserChat(const wchar_t* pszSendName, const wchar_t* pszString, COLORREF crColor, WORD wReserved,
                        bool bManager, bool bMember) override;
    bool InsertBugleMessage(const wchar_t* pszSendName, const wchar_t* pszString, COLORREF crColor,
                            WORD wReserved, bool bManager) override;

    // The first emoticon code in the first nLength characters of the text:
    // its item index and offset; false when there is none. Codes are "/:"
    // followed by digits, matched exactly.
    static bool FindExpressionCode(const wchar_t* pszString, int nLength, WORD& wIndex, int& nOffset);

protected:
    // The pointers are present (each missing one is asserted).
    bool CheckPointers(const wchar_t* const* ppszTexts, int nCount, UINT uLine);
    bool InsertText(const wchar_t* pszString, COLORREF crColor);
    bool InsertPicture(const wchar_t* pszFormat, int nIndex);
    bool InsertHeadPicture(bool bManager, bool bMember);
    void InsertLeadingBreak();
    bool InsertExpressionText(const wchar_t* pszString, COLORREF crColor);
    // "［", the name and the text after it, in the name colour.
    void InsertBracketedName(const wchar_t* pszName, const wchar_t* pszAfter);
    // The text with emoticons and a line break, in the colour.
    void InsertChatText(const wchar_t* pszString, COLORREF crColor);

    COLORREF m_crName;
    COLORREF m_crSecond;
    COLORREF m_crText;
    WCHAR m_szFontName[32];
    WCHAR m_szPicturePath[MAX_PATH];
    IEditControl* m_pIEditControl;
};
