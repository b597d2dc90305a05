// The short-message window of one room and one partner (dialog 110, a
// top-level window): the conversation, the input with its expression
// picker, the send, and a collapsible history pane paged ten messages at a
// time from the conversation's history file. UI thread only.
#pragma once
#include "ComponentLoader.h"
#include "components/courier/Expression.h"
#include "components/courier/IMessageProxy.h"
#include "controls/SkinButton.h"
#include "controls/SkinDialog.h"
#include "controls/SkinRichEdit.h"
#include "hall/room/RoomChat.h"
#include "hall/room/ShortMessage.h"

class CRoomViewItem;

#define IDD_SHORT_MESSAGE 110
#define IDC_SMS_SEND 1010
#define IDC_SMS_CHAT 1012
#define IDC_SMS_INPUT 1013
#define IDC_SMS_HISTORY 1014
#define IDC_SMS_SEPARATOR 1023
#define IDC_SMS_CLOSE 1025
#define IDC_SMS_PREV_PAGE 1027
#define IDC_SMS_EXPRESSION 1047
#define IDC_SMS_NEXT_PAGE 1084
#define IDC_SMS_SHOW_HISTORY 1085

// Shows the expression picker right above the button, left edges or right
// edges aligned (it is made the first time, with pOwner as its owner).
bool ShowExpressionPicker(CExpression& Picker, CWnd* pOwner, CWnd* pButton, bool bRightAligned);

class CDlgShortMessage : public CRgnDialog, public IShortMessageWindow {
public:
    explicit CDlgShortMessage(CRoomViewItem* pRoomViewItem);
    ~CDlgShortMessage() override;

    // IShortMessageWindow
    DWORD GetTargetUserID() override { return m_dwTargetUserID; }
    bool HasWindow() override { return GetSafeHwnd() != nullptr; }
    bool IsWindowShown() override { return GetSafeHwnd() != nullptr && IsWindowVisible(); }
    bool CreateMessageWindow() override;
    void SetUserItem(IUserItem* pIUserItem, LPCWSTR pszServerName) override;
    void BringToFront() override;
    void InsertMessage(LPCWSTR pszSendName, LPCWSTR pszText, COLORREF crColor, bool bOwn,
                       const SYSTEMTIME& Time) override;

    // Appends one message to the history of that partner.
    void SaveHistoryMessage(DWORD dwPartnerID, LPCWSTR pszSendName, LPCWSTR pszText, const SYSTEMTIME& Time);
    // The send of the input's text.
    void SendShortMessage();
    // Shows page m_wPageIndex of the history.
    void ShowHistoryPage();

    CShortMessageSender& GetSender() { return m_Sender; }
    bool IsHistoryShown() const { return m_bShowHistory; }
    WORD GetPageIndex() const { return m_wPageIndex; }
    WORD GetPageCount() const { return m_wPageCount; }
    LPCWSTR GetHistoryPath() const { return m_strHistoryPath; }
    CSkinRichEdit& GetChatEdit() { return m_ChatEdit; }
    CSkinRichEdit& GetHistoryEdit() { return m_HistoryEdit; }

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override { SendShortMessage(); }
    void OnCancel() override { DestroyWindow(); }
    void InsertSystemLine(LPCWSTR pszText);
    // The folder path for the partner; its folders are made with bCreate.
    void SetHistoryPath(DWORD dwPartnerID, bool bCreate);
    void UpdateCaption();

    afx_msg void OnSend() { SendShortMessage(); }
    afx_msg void OnClose();
    afx_msg void OnShowHistory();
    afx_msg void OnNextPage();
    afx_msg void OnPrevPage();
    afx_msg void OnExpression();
    afx_msg LRESULT OnHitExpression(WPARAM wParam, LPARAM lParam);
    afx_msg void OnPaint();
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* pInfo);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

    CRoomViewItem* m_pRoomViewItem;
    DWORD m_dwTargetUserID;
    IUserItem* m_pTargetUserItem;
    CString m_strTargetName;
    CString m_strHistoryPath;
    CString m_strServerName;
    CShortMessageSender m_Sender;
    CComponentLoader<IMessageProxy> m_ChatProxy;
    CComponentLoader<IMessageProxy> m_HistoryProxy;
    CSkinRichEdit m_ChatEdit;
    CSkinRichEdit m_HistoryEdit;
    CSkinButton m_Buttons[6];
    CExpression m_Expression;
    WORD m_wPageIndex;
    WORD m_wPageCount;
    bool m_bShowHistory;
    CSize m_FullSize;
    int m_nCollapsedHeight;
    CBrush m_PaneBrush;
};
