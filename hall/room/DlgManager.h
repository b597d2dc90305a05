// The room manager's four dialogs: a warning to one user, one user's
// rights, a system message, and the room-wide options. Modeless region
// dialogs of the room page; each writes its manager request straight onto
// the room's socket. Closing one destroys its window. UI thread only.
#pragma once
#include "IClientSocket.h"
#include "controls/SkinButton.h"
#include "controls/SkinDialog.h"
#include "hall/room/RoomManage.h"
#include "hall/room/UserManager.h"

#define IDD_SEND_WARNING 262
#define IDD_USER_RIGHT 115
#define IDD_SYSTEM_MESSAGE 267
#define IDD_ROOM_MANAGER 268

// What the four share: the socket, the dialog's look and its closing.
class CDlgManagerBase : public CRgnDialog {
public:
    CDlgManagerBase(UINT nIDTemplate, CWnd* pParent);
    ~CDlgManagerBase() override;

    bool SetClientSocket(IZQUnknown* pIUnknown);
    // Creates the window when it has none; shows and raises it.
    bool ShowDialog(CWnd* pParent);

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override { DestroyWindow(); }
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    // One request of ROOM_MAIN_MANAGE; false without a socket.
    bool SendManageData(WORD wSubCmdID, const void* pData, WORD wDataSize);
    // The text of a message edit; false (after the empty text's box) when empty.
    bool ReadMessageText(UINT uEditID, const wchar_t* pszEmptyText, wchar_t szText[MANAGE_TEXT_MAX]);
    void PreviewText(UINT uEditID, const wchar_t* pszEmptyText, const wchar_t* pszCaption);
    // After a send: the text on the clipboard, the edit emptied and focused.
    void OnMessageSent(UINT uEditID, const wchar_t* pszText);
    // The skin look of a push button.
    void SkinButton(CSkinButton& Button, UINT uID, bool bCancel);
    void SkinCheck(CCheckButton& Check, UINT uID, const wchar_t* pszText);
    DECLARE_MESSAGE_MAP()

    UINT m_uTemplate;
    IClientSocket* m_pIClientSocket;
    CBrush m_brBack;
};

// What the warning and rights dialogs share: the target user.
class CDlgUserTarget : public CDlgManagerBase {
public:
    CDlgUserTarget(UINT nIDTemplate, CWnd* pParent);

    bool SetUserManager(IZQUnknown* pIUnknown);
    bool SetUserItem(IZQUnknown* pIUnknown);
    DWORD GetTargetUserID() const { return m_dwUserID; }

protected:
    BOOL OnInitDialog() override;
    void ShowTarget();
    virtual void OnTargetChanged() {}
    // The target again by its id; null (after the dialog's message) when
    // nobody has that id.
    IUserItem* FindTarget(const wchar_t* pszGoneText);

    IUserItem* m_pIUserItem;
    DWORD m_dwUserID;
    IUserManager* m_pIUserManager;
};

class CDlgSendWarning : public CDlgUserTarget {
public:
    explicit CDlgSendWarning(CWnd* pParent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnPreview();
    DECLARE_MESSAGE_MAP()

    CSkinButton m_btSend;
    CSkinButton m_btPreview;
    CSkinButton m_btClose;
};

class CDlgUserRight : public CDlgUserTarget {
public:
    explicit CDlgUserRight(CWnd* pParent = nullptr);

    bool SetMasterRight(DWORD dwMasterRight);
    DWORD GetUserRight() const { return m_dwUserRight; }
    bool IsBoxChecked(int nBox) const { return m_ckRights[nBox].GetCheckStatus(); }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnTargetChanged() override;
    void ShowRights();

    DWORD m_dwUserRight;
    DWORD m_dwMasterRight;
    CCheckButton m_ckRights[RIGHT_BOX_COUNT];
    CSkinButton m_btOK;
    CSkinButton m_btCancel;
};

class CDlgSystemMessage : public CDlgManagerBase {
public:
    explicit CDlgSystemMessage(CWnd* pParent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnPreview();
    DECLARE_MESSAGE_MAP()

    CCheckButton m_ckRoom;
    CCheckButton m_ckGame;
    CCheckButton m_ckBroadcast;
    CSkinButton m_btSend;
    CSkinButton m_btPreview;
    CSkinButton m_btClose;
};

class CDlgRoomManager : public CDlgManagerBase {
public:
    explicit CDlgRoomManager(CWnd* pParent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    CSkinButton m_btOptions[OPTION_BUTTON_COUNT];
};

// Reads a text control into a buffer of wMax characters with its terminator.
void GetControlText(CWnd* pDialog, UINT uID, wchar_t* pszText, int nMax);
