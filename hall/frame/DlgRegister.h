// The register dialog: account, password with confirmation, gender and an
// optional referrer, each checked as the player leaves it; the account name
// is checked with the logon server on a short connection of the dialog's own.
// On OK the logon dialog takes the data and sends the register request.
#pragma once
#include "framework/framework.h"
#include "controls/SkinDialog.h"
#include "controls/SkinButton.h"
#include "controls/SkinImage.h"
#include "components/avatarview/IAvatarView.h"
#include "ComponentLoader.h"
#include "IClientSocket.h"

#define IDD_REGISTER 266
#define IDC_REGISTER_ACCOUNT 1006
#define IDC_REGISTER_PASSWORD 1007
#define IDC_REGISTER_REFERRER 1008
#define IDC_REGISTER_REAL_NAME 1009
#define IDC_REGISTER_ID_NUMBER 1010
#define IDC_REGISTER_CONFIRM 1011
#define IDC_REGISTER_AGREE 1014
#define IDC_REGISTER_AGREEMENT 1092
#define IDC_REGISTER_MALE 1179
#define IDC_REGISTER_FEMALE 1117
#define IDC_REGISTER_PAGE 1116
#define IDC_REGISTER_HELP 3

#define LOGON_SUB_REGISTER 3
#define LOGON_SUB_CHECK_ACCOUNT 4
#define LOGON_MAIN_LOGON_REGISTER 1
#define REGISTER_SUB_UPDATE 100
// The result byte; the text may be missing.
#define CHECK_ACCOUNT_RESULT_MIN 1
#define CHECK_ACCOUNT_RESULT_MAX 258
#define REGISTER_ACCOUNT_SIZE 324

#pragma pack(push, 1)
struct tagCheckAccount {
    DWORD dwModuleVersion;
    WCHAR szAccounts[32];
};
#pragma pack(pop)
static_assert(sizeof(tagCheckAccount) == 68, "tagCheckAccount is 68 bytes");

// The data of a registration, as the logon dialog sends it.
struct tagRegisterData {
    WCHAR szAccounts[32];
    WCHAR szSpreader[32];
    WCHAR szRealName[32];
    WCHAR szIDCardNumber[19];
    DWORD dwGender;  // 2 male, 1 female
};

// The register request (main 1 sub 3): 308 fixed bytes and the machine id as
// describe item 34; its size (324).
WORD BuildRegisterPacket(const tagRegisterData& Data, const wchar_t* pszPassword, BYTE cbBuffer[SOCKET_DATA_MAX]);

// The account-check reply: result byte, padding, text to the end of the body.
// False for an empty body (no result) or one above 258 bytes; a body without
// a whole character of text has an empty text.
bool DecodeCheckAccountResult(const void* pData, WORD wDataSize, BYTE& cbResult, CString& strText);
// Fuzz entry: one body of the account-check reply.
bool CheckAccountResultFeed(const void* pBuffer, size_t cbSize);

class CDlgRegister : public CRgnDialog, public IClientSocketSink {
public:
    CDlgRegister();
    ~CDlgRegister() override;

    // IZQUnknown
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override;
    // IClientSocketSink
    bool OnSocketLink(int nErrorCode, LPCWSTR pszErrorDesc, IClientSocket* pIClientSocket) override { return true; }
    bool OnSocketRead(const tagCommandHead& Command, void* pData, WORD wDataSize,
                      IClientSocket* pIClientSocket) override;
    bool OnSocketShut(IClientSocket* pIClientSocket, BYTE cbShutReason) override { return true; }

    bool CheckAccount(const CString& strAccount, bool bShowMessage);
    bool CheckPassword(const CString& strPassword, bool bShowMessage);

    // The rules without the dialog: null when the text passes, else the
    // message; *puFocus the field that takes the focus, *pbHint whether the
    // message is the counted-down kind.
    static const wchar_t* AccountRuleError(const CString& strAccount);
    static const wchar_t* PasswordRuleError(const CString& strPassword, const wchar_t* pszAccount, UINT* puFocus,
                                            bool* pbHint);
    // 0 empty, 1 without letters, 2 letters, 3 any character of the set.
    static int PasswordStrength(const CString& strPassword);
    // Bytes of the thread's ANSI code page, counted up to nBound.
    static int AnsiLength(const CString& strText, int nBound);
    // The logon servers' port (20103); tests use their own.
    static void SetLogonPort(WORD wPort);

    const tagRegisterData& GetRegisterData() const { return m_RegisterData; }
    const CString& GetPassword() const { return m_strPassword; }
    const CString& GetErrorText(int nField) const { return m_strError[nField]; }
    int GetStrength() const { return m_nStrength; }
    bool IsCloseLobby() const { return m_cbCloseLobby != FALSE; }
    IClientSocket* GetClientSocket() { return m_ClientSocketModule.m_pInterface; }

    enum { FIELD_ACCOUNT, FIELD_PASSWORD, FIELD_CONFIRM, FIELD_REAL_NAME, FIELD_ID_NUMBER, FIELD_REFERRER, FIELD_COUNT };

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void ConnectServer();
    void OnLeaveField(UINT uID);
    CString GetFieldText(UINT uID, bool bTrim);
    void SetFocusField(UINT uID);

    void DrawDialog(CDC& memDC, const CRect& rcClient);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

public:
    tagRegisterData m_RegisterData;
    CString m_strPassword;
    BYTE m_cbCloseLobby;
    CString m_strChecked[FIELD_COUNT];
    CString m_strError[FIELD_COUNT];
    UINT m_uFocusField;
    int m_nStrength;
    WCHAR m_szSpreaderDefault[128];
    CSkinButton m_btOK, m_btCancel, m_btHelp, m_btPage;
    CBrush m_EditBrush, m_StaticBrush;
    CComponentLoader<IClientSocket> m_ClientSocketModule;
    CComponentLoader<IFaceSelectControl> m_FaceSelectModule;  // loaded, not shown
    // HallRes pictures: background, strength strip (six segments), the hint
    // bubble's top, middle and bottom, the error and input marks.
    CPngImage m_ImageBack, m_ImageSafeLevel, m_ImageHintTop, m_ImageHintMiddle, m_ImageHintBottom, m_ImageError,
        m_ImageInput;
};
