// CAdminControlDlg: the operator's control dialog (template 3100), modeless,
// created hidden by the view. It asks the game server to steer the next 1 to
// 5 games (the banker loses, the banker wins, or chosen areas win) by sending
// WM_CONTROL_REQUEST to the main window, and shows the server's answers in
// its title.
#pragma once
#include "framework/framework.h"
#include "games/bullclient/BullProtocol.h"
#include "games/bullclient/res/BullDialogsIds.h"

// wParam: the tagControlRequest to send as SUB_C_CONTROL; lParam 0.
#define WM_CONTROL_REQUEST 2024

class CAdminControlDlg : public CDialog {
public:
    enum { IDT_SHOW_SETTING = 1 };
    enum { MODE_NONE = 0, MODE_BANKER_LOSE = 1, MODE_BANKER_WIN = 2, MODE_BY_AREA = 3 };

    explicit CAdminControlDlg(CWnd* pParent = nullptr);
    ~CAdminControlDlg() override;

    BOOL OnInitDialog() override;
    // The answer to a request (SUB_S_CONTROL_REPLY).
    bool OnControlReply(const tagControlReply* pReply);

    BYTE m_cbWinArea[AREA_COUNT];  // 1: the area is to win
    BYTE m_cbMode;
    BYTE m_cbRounds;  // 1 to 5, 0 none

protected:
    afx_msg void OnCancelControl();
    afx_msg void OnCurrentSetting();
    afx_msg void OnExecute();
    afx_msg void OnClose();
    afx_msg void OnModeChange();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    void ClearSetting();
    void EnableByMode();
    void ShowSetting();
    void SendRequest(BYTE cbCode);
};
