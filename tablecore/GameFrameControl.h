// CGameFrameControl: the side panel right of the game view: the displayed
// user's card, the advertisement browser, the table's user list, the shop
// area, the chat output and the chat input row; the game's host of the shop.
#pragma once
#include "framework/framework.h"
#include "ComponentLoader.h"
#include "UserData.h"
#include "ZQUnknown.h"
#include "components/avatarview/IAvatarView.h"
#include "components/courier/Expression.h"
#include "controls/SkinButton.h"
#include "controls/SkinComboBox.h"
#include "controls/SkinEdit.h"
#include "controls/SkinRichEdit.h"
#include "controls/ZQWebBrowser.h"
#include "shop/ShopManager.h"
#include "AwardCountThread.h"
#include "GameFrameControlSite.h"
#include "GameFrameViewSite.h"   // WM_SHOW_USER_MENU
#include "GlobalModule.h"  // TABLECORE_CLASS
#include "IClientKernel.h"
#include "UserList.h"

// Commands of the panel's menus.
#define IDM_USER_CARD 1125
#define IDM_COPY_NAME 1126
#define IDM_SET_CHAT 1127
#define IDM_CANCEL_CHAT 1128
#define IDM_ALLOW_LOOKON 1129
#define IDM_FORBID_LOOKON 1130
#define IDM_KICK_USER 1131
#define IDM_COLOR_TITLE 1132
#define IDM_COLOR_FIRST 1133
#define IDM_COLOR_LAST 1139
#define IDM_PHRASE_FIRST 1144
#define IDM_PHRASE_LAST 1160
#define CHAT_COLOR_COUNT 7
#define CHAT_INPUT_LIMIT 128
#define MAX_CHAT_PHRASE 15

class TABLECORE_CLASS CGameFrameControl : public CDialog, public IShopInteraction {
public:
    explicit CGameFrameControl(IGameFrameControlSite* pFrameSite);
    ~CGameFrameControl() override;

    // IZQUnknown
    bool Release() override;
    bool IsValid() override;
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override;

    // IShopInteraction
    BYTE GetClientKind() override { return SHOP_CLIENT_GAME; }
    WORD GetGameGenre() override;
    tagUserData* EnumUserItem(WORD wIndex) override;
    tagUserData* SearchUserItem(const wchar_t* pszUserName) override;
    tagUserData* SearchUserItem(DWORD dwUserID) override;
    tagUserData* GetMeUserInfo() override;
    bool SendData(WORD wMainCmdID, WORD wSubCmdID) override;
    bool SendData(WORD wMainCmdID, WORD wSubCmdID, void* pData, WORD wDataSize) override;

    // The panel from TableCore's template, a child of the frame.
    bool CreateControl(CWnd* pParentWnd);

    // For the frame dialog and the kernel sink.
    void SetClientKernel(IClientKernel* pIClientKernel);
    void ResetGameFrameControl();
    bool InsertUserItem(tagUserData* pUserData);
    bool UpdateUserItem(tagUserData* pUserData, bool bRefresh);
    bool DeleteUserItem(tagUserData* pUserData);
    void SetMatchInfo(BYTE cbTurnCount, BYTE cbGameCount, bool bScoreOut);
    bool SetUserFaceRes(IZQUnknown* pIUnknownEx);
    bool OnEventPresent(WORD wSubCmdID, const void* pData, WORD wDataSize);
    bool OnEventProperty(WORD wSubCmdID, const void* pData, WORD wDataSize);

    tagUserData* GetDisplayedUser() const { return m_pDisplayedUser; }
    void SetDisplayedUser(tagUserData* pUserData);
    // A chat target entry for a user other than the own user (once).
    void InsertTargetEntry(tagUserData* pUserData);
    IShopManager* GetShopManager() const { return m_pShopManager; }
    CUserListView& GetUserList() { return m_UserListView; }
    CSkinRichEdit& GetChatOutput() { return m_ChatMessage; }
    CSkinEdit& GetChatInput() { return m_ChatInput; }
    CSkinComboBox& GetChatTarget() { return m_ChatObject; }
    // The chat colour of a colour menu entry (0 to 6).
    static COLORREF GetChatColor(int nIndex);

    // Sends the input's text as chat; false when nothing went.
    bool SendChatMessage();
    // The user menu of a user at the cursor.
    void ShowUserInfoMenu(tagUserData* pUserData);

protected:
    // The shop component; null without it.
    virtual IShopManager* LoadShopManager();
    virtual void FreeShopManager();
    // Seconds of the chat clock.
    virtual DWORD GetChatSeconds();

    void RectifyControl(int nWidth, int nHeight);
    void DrawUserCard(CDC* pDC);
    void DrawMatchLine(CDC* pDC);
    bool IsMatchRoom() const;
    bool IsMeMaster();
    DWORD GetTargetUserID();
    int FindTargetEntry(DWORD dwUserID);
    void ShowChatNotice(const wchar_t* pszText);
    bool ReadPhrase(int nIndex, wchar_t* pszPhrase, int nCount);
    void OnUserMenuCommand(UINT nID);

    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnHitExpression(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnShowUserMenu(WPARAM wParam, LPARAM lParam);
    afx_msg void OnNMClickUserList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnNMRclickUserList(NMHDR* pNMHDR, LRESULT* pResult);
    afx_msg void OnBnClickedSend();
    afx_msg void OnBnClickedExpression();
    afx_msg void OnBnClickedColor();
    afx_msg void OnBnClickedClean();
    afx_msg void OnBnClickedBugle();
    afx_msg void OnBnClickedPhrase();

    DECLARE_MESSAGE_MAP()

protected:
    BYTE m_cbControlsReady;
    tagUserData* m_pDisplayedUser;
    CRect m_rcUserCard;
    BYTE m_cbMatchTurn;
    BYTE m_cbScoreOut;
    DWORD m_dwLastChatTime;
    CBrush m_EditBrush;
    CAwardCountThread m_AwardCount;
    CZQWebBrowser m_AdBrowser;
    IGameFrameControlSite* m_pFrameSite;
    IClientKernel* m_pIClientKernel;
    IAvatarView* m_pIAvatarView;
    CPngImage m_ImageBack;
    CSkinEdit m_ChatInput;
    CSkinComboBox m_ChatObject;
    CSkinButton m_btUnused;
    CSkinButton m_btColorSet;
    CSkinButton m_btCleanScreen;
    CSkinButton m_btSendChat;
    CSkinButton m_btExpression;
    CSkinButton m_btBugle;
    CSkinButton m_btPhrase;
    CExpression* m_pExpression;
    CSkinRichEdit m_ChatMessage;
    CToolTipCtrl m_ToolTip;
    CUserListView m_UserListView;
    CComponentLoader<IShopManager> m_ShopModule;
    IShopManager* m_pShopManager;
    IShopEventSink* m_pShopEventSink;
    tagUserData* m_pMenuUser;   // the user of the open user menu
};
