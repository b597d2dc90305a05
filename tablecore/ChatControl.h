// CChatControl: the chat panel a game places in its view (IChatControl,
// made by CreateChatControl): the tabs "聊天" (the message proxy's output)
// and "玩家列表" (a CTransUserList), four image buttons, the target combo,
// the input with its phrase button and the send button. It registers itself
// in CGlobalModule under GLOBAL_MODULE_CHAT for the kernel sink.
#pragma once
#include <ctime>

#include "ChatTabSkin.h"
#include "GlobalModule.h"
#include "TabCtrl.h"
#include "UserList.h"
#include "controls/GlassButton.h"
#include "controls/SkinButton.h"
#include "controls/SkinComboBox.h"
#include "controls/SkinEdit.h"
#include "controls/SkinRichEdit.h"

struct IMessageProxy;
struct IAvatarView;
struct IShopManager;
class CExpression;

// Sent by the button inside the input and mapped to OnChatPhrase; the panel passes the number to
// the input through SetButtonInfo.
#define WM_CHAT_PHRASE (WM_USER + 102)

// Control ids of the panel.
#define IDC_CHAT_TAB 8000
#define IDC_CHAT_TEXT 8001
// OnNotify recognises the user list's clicks by this id.
#define IDC_CHAT_USER_LIST 8002
#define IDC_CHAT_EXPRESSION 8003
#define IDC_CHAT_COLOR 8004
#define IDC_CHAT_CLEAR 8005
#define IDC_CHAT_BUGLE 8006
#define IDC_CHAT_PANEL 8007
#define IDC_CHAT_TARGET 8008
#define IDC_CHAT_INPUT 8009
#define IDC_CHAT_SEND 8010

// Menu commands.
#define IDM_CHAT_NAME_CARD 1125
// The ids from here to IDM_CHAT_KICK must stay contiguous, as OnCommand passes the whole range to
// OnUserCommand.
#define IDM_CHAT_COPY_NAME 1127
#define IDM_CHAT_TALK_TO 1128
#define IDM_CHAT_STOP_TALK 1129
#define IDM_CHAT_ALLOW_LOOKON 1130
#define IDM_CHAT_FORBID_LOOKON 1131
#define IDM_CHAT_KICK 1132
#define IDM_CHAT_COLOR_TITLE 1133
// Colour i has the id 1134 + i, so the seven colours take 1134 to 1140. More colours must not
// reach the phrase ids.
#define IDM_CHAT_COLOR_FIRST 1134
#define IDM_CHAT_PHRASE_BASE 1145   // phrase N is 1145 + N
#define CHAT_PHRASE_MAX 15
#define CHAT_COLOR_COUNT 7
#define CHAT_ITEM_POSITIONS 10

// Fade ticks run every 50 ms while the alpha changes, hover ticks every second, and the freeze
// fires once, two seconds after SetBkRefresh(true).
#define IDT_CHAT_FADE 100
#define IDT_CHAT_HOVER 101
#define IDT_CHAT_FREEZE 102

// The skin record (164 bytes): the images of the children, PNG resources of
// the given modules.
struct tagChatControlAttr {
    // The module in which the buttons' pictures are looked up; the nested records below each carry
    // a module of their own.
    HINSTANCE hResInstance;
    LPCWSTR pszExpression;
    LPCWSTR pszColor;
    LPCWSTR pszClear;
    LPCWSTR pszBugle;
    LPCWSTR pszEditButton;
    LPCWSTR pszSend;
    DWORD crUserListFrame;
    tagChatTabAttr TabAttr;
    tagHeaderCtrlAttr HeaderAttr;
    tagComboBoxAttr ComboAttr;
    tagScrollBarAttr VScrollAttr;
    tagScrollBarAttr HScrollAttr;
    tagEditAttr EditAttr;
};
// Holds the layout steady for callers that pass the record by pointer. It is tested in 32-bit
// builds alone, where the first eight members take 32 of the bytes and the nested records the
// remaining 132; with 8-byte pointers the size differs.
static_assert(sizeof(void*) != 4 || sizeof(tagChatControlAttr) == 164, "tagChatControlAttr is 164 bytes");

// {12B6AA22-F0AD-4FE1-B572-BB53B0D6F1A1}
static const GUID IID_IChatControl = {0x12B6AA22, 0xF0AD, 0x4FE1, {0xB5, 0x72, 0xBB, 0x53, 0xB0, 0xD6, 0xF1, 0xA1}};
#define VER_IChatControl ZQ_INTERFACE_VERSION(1, 1)

// The table of virtual functions is what callers depend on, so the order and signatures of the
// methods must not change under the same version. User records passed in remain the caller's: the
// list keeps pointers to them, so each must stay alive until its row is deleted.
struct IChatControl : public IZQUnknown {
    virtual bool CreateControl(CWnd* pParentWnd, int nXPos, int nYPos, int nWidth, int nHeight,
                               const tagChatControlAttr* pAttr) = 0;
    virtual void SetControlPos(int nXPos, int nYPos) = 0;
    virtual void MoveControl(int nXPos, int nYPos) = 0;
    virtual void SetSkinAttribute(const tagChatControlAttr* pAttr) = 0;
    virtual void SetChatObject(DWORD dwUserID) = 0;
    virtual void PasteChatText() = 0;
    virtual bool InsertChatObject(tagUserData* pUserData) = 0;
    virtual bool DeleteChatObject(DWORD dwUserID) = 0;
    virtual void ResetChatObject() = 0;
    virtual void ClearUserList() = 0;
    virtual bool InsertUserItem(tagUserData* pUserData) = 0;
    virtual bool UpdateUserItem(tagUserData* pUserData) = 0;
    virtual bool DeleteUserItem(tagUserData* pUserData) = 0;
    virtual void ShowControl(bool bShow) = 0;
    virtual void SetChatColor(BYTE cbIndex) = 0;
    virtual void SetItemPosition(const POINT ptItems[CHAT_ITEM_POSITIONS]) = 0;
    virtual void EnableAlphaFade(bool bEnable) = 0;
    virtual void SetBkRefresh(bool bRefresh) = 0;
};

// One object is both the window and the interface. Create it on the heap and end it with Release,
// which destroys the window and deletes the object; the expression window is owned and goes with
// it, while the modules it looked up are not.
class TABLECORE_CLASS CChatControl : public CWnd, public IChatControl {
public:
    typedef time_t (*PFN_CHAT_CLOCK)();
    typedef bool (*PFN_CURSOR_INSIDE)(HWND hWnd);

    CChatControl();
    ~CChatControl() override;

    bool Release() override;
    bool IsValid() override;
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override;

    bool CreateControl(CWnd* pParentWnd, int nXPos, int nYPos, int nWidth, int nHeight,
                       const tagChatControlAttr* pAttr) override;
    void SetControlPos(int nXPos, int nYPos) override;
    void MoveControl(int nXPos, int nYPos) override;
    void SetSkinAttribute(const tagChatControlAttr* pAttr) override;
    void SetChatObject(DWORD dwUserID) override;
    void PasteChatText() override;
    bool InsertChatObject(tagUserData* pUserData) override;
    bool DeleteChatObject(DWORD dwUserID) override;
    void ResetChatObject() override;
    void ClearUserList() override;
    bool InsertUserItem(tagUserData* pUserData) override;
    bool UpdateUserItem(tagUserData* pUserData) override;
    bool DeleteUserItem(tagUserData* pUserData) override;
    void ShowControl(bool bShow) override;
    void SetChatColor(BYTE cbIndex) override;
    void SetItemPosition(const POINT ptItems[CHAT_ITEM_POSITIONS]) override;
    void EnableAlphaFade(bool bEnable) override;
    void SetBkRefresh(bool bRefresh) override;

    // The clock of the send throttle (time by default) and the cursor test
    // of the fade (tests).
    static void SetClock(PFN_CHAT_CLOCK pfnClock);
    // Null restores the default test on the window rectangle.
    static void SetCursorTest(PFN_CURSOR_INSIDE pfnInside);
    static const COLORREF m_crColorTable[CHAT_COLOR_COUNT];
    // The phrase file of the running program: "<program folder><name>\ChatPhrase.ini".
    static CString PhraseFilePath();
    // Phrase N (1 to 15) of the file, empty when absent.
    static CString ReadPhrase(const wchar_t* pszFile, int nIndex);

    // The current fade value, from 0 for invisible to 255 for opaque.
    BYTE GetAlpha() const { return m_cbAlpha; }
    TabCtrl& GetTabCtrl() { return m_TabCtrl; }
    CChatTabSkin& GetTabSkin() { return m_TabSkin; }
    CTransRichEdit& GetChatText() { return m_ChatMessage; }
    CTransUserList& GetUserList() { return m_UserList; }
    CTransComboBox& GetTargetCombo() { return m_ChatObject; }
    CEditWithButton& GetInput() { return m_ChatInput; }
    CWnd* GetItem(UINT nID) { return GetDlgItem(nID); }

protected:
    void RectifyControl();
    void ApplySkin();
    void SendChatText();
    void ShowColorMenu();
    void ShowPhraseMenu();
    void ShowUserMenu(tagUserData* pUserData);
    void OnUserCommand(UINT nCommandID);
    void ApplyAlpha();
    bool IsCursorInside();
    tagUserData* UserOfRow(int nRow);

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg LRESULT OnHitExpression(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnChatPhrase(WPARAM wParam, LPARAM lParam);

    // The skin in force. The strings are held by pointer, not copied.
    tagChatControlAttr m_Attr;
    // The requested geometry; the actual window may be wider, as it is never narrower than the
    // tabs.
    int m_nXPos, m_nYPos, m_nWidth, m_nHeight;
    // Fixed child positions in the order of RectifyControl's item array, with -1 for a coordinate
    // to be computed.
    POINT m_ptItems[CHAT_ITEM_POSITIONS];
    int m_nTabLeft, m_nTabTop;
    // Time of the last message that went out, not of refused tries. The initial 0 lets the first
    // message pass.
    time_t m_tLastSend;
    // The user the menu commands act on: borrowed from the list's item data, null when there is
    // none or when that user was removed.
    tagUserData* m_pClickedUser;
    BYTE m_cbAlpha;
    // The last answer of the hover poll, which also gives the direction of a running fade.
    bool m_bCursorInside;
    bool m_bAlphaFade;
    // Read when the freeze timer fires, so the latest SetBkRefresh call decides.
    bool m_bBkRefresh;

    // Fetched once in CreateControl and null until then. Each may stay null when its module is not
    // registered, so test before use.
    IClientKernel* m_pIClientKernel;
    IMessageProxy* m_pIMessageProxy;
    IShopManager* m_pIShopManager;
    IAvatarView* m_pIAvatarView;

    TabCtrl m_TabCtrl;
    CChatTabSkin m_TabSkin;
    CFont m_TabFont;
    CTransRichEdit m_ChatMessage;
    CTransUserList m_UserList;
    CTransButton m_btExpression, m_btColor, m_btClear, m_btBugle;
    CTransComboBox m_ChatObject;
    CEditWithButton m_ChatInput;
    CGradientButton m_btSend;
    // Null until the expression button is first clicked, then owned and deleted in the destructor.
    CExpression* m_pExpression;

    // Shared by all panels and never null, since the setters replace null by the defaults.
    static PFN_CHAT_CLOCK m_pfnClock;
    static PFN_CURSOR_INSIDE m_pfnCursorInside;

    DECLARE_MESSAGE_MAP()
};

extern "C" TABLECORE_CLASS void* CreateChatControl(const GUID& Guid, DWORD dwInterfaceVer);
