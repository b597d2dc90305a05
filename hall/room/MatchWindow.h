// CMatchInfoWnd: the match window a player sees instead of the table grid
// on a match server: the header with the match's title, rules, sign-up
// progress and the state buttons, three tab buttons (tables, match rules,
// match rank) and the web page below the header. It keeps the match state;
// the room behind it is reached through IMatchWindowSink. UI thread only.
#pragma once
#include "ServerList.h"
#include "controls/SkinButton.h"
#include "controls/SkinImage.h"
#include "controls/ZQWebBrowser.h"

#define IDC_MATCH_WINDOW 500
#define IDC_MATCH_SIGNUP 100
#define IDC_MATCH_WITHDRAW 101
#define IDC_MATCH_LEAVE 102
#define IDC_MATCH_PLAZA 103
#define IDC_MATCH_RANK 104
#define IDC_MATCH_RULE 105
#define IDC_MATCH_TABLES 106
#define IDC_MATCH_BROWSER 100

#define MATCH_STATE_NONE 0
#define MATCH_STATE_SIGNING 1
#define MATCH_STATE_WITHDRAWING 2
#define MATCH_STATE_WAITING 3
#define MATCH_STATE_PLAYING 4
#define MATCH_STATE_NEXT_STAGE 5

// What the match window asks of its room.
class IMatchWindowSink {
public:
    virtual ~IMatchWindowSink() {}
    virtual WORD MatchWaitCount() = 0;
    virtual bool MatchSignUp() = 0;
    virtual void MatchWithdraw() = 0;
    // The leave button: the room closes when it agrees to.
    virtual void MatchCloseRoom() = 0;
    virtual void MatchShowPlaza() = 0;
    // The window over the whole table area (a page tab), or the tables
    // below the header.
    virtual void MatchShowFullPage() = 0;
    virtual void MatchShowTables() = 0;
    // The rank page's address for the kind and server.
    virtual CString MatchRankURL(WORD wKindID, WORD wServerID) = 0;
    virtual CString MatchRuleURL(WORD wKindID, WORD wServerID) = 0;
};

// The progress bar's width: the waiting share of the players to start, the
// whole width when the server flags say so or no count to start is known.
int GetMatchProgressWidth(WORD wWaitCount, WORD wPlayersToStart, DWORD dwServerFlags, int nClientWidth);
// The fee as the header shows it.
CString FormatMatchFee(DWORD dwMatchType, INT32 lSignUpFee);
// The match mode: games per round or per rotation.
CString FormatMatchMode(DWORD dwMatchType, WORD wGameCount);
// The hint beside the progress, with dots 0 to 3.
CString FormatMatchHint(WORD wPlayersToStart, int nDotCount);
// The dot count after one step of 0, 1, 2, 3, 2, 1, 0, ...
int StepMatchDots(int nDotCount, bool& bGrow);

class CMatchInfoWnd : public CWnd {
public:
    CMatchInfoWnd();
    ~CMatchInfoWnd() override;

    void SetWindowSize(int cx, int cy) { m_rcWindow.SetRect(0, 0, cx, cy); }
    // The server record is copied; the sink may be null.
    bool CreateMatchWindow(CWnd* pParent, const tagGameServerInfo& ServerInfo, IMatchWindowSink* pSink);
    void SetMatchStatus(DWORD dwMatchStatus);
    DWORD GetMatchStatus() const { return m_dwMatchStatus; }
    void SetMatchWaitCount(WORD wWaitCount);
    void SetUserCount(DWORD dwOnlineCount, DWORD dwPlayedCount);
    void SetMatchCondition(LPCWSTR pszCondition, WORD wPlayerLimit, WORD wGameCount);
    // The header picture's size.
    void GetMatchWindowSize(SIZE& Size);
    LPCWSTR GetCondition() const { return m_szCondition; }
    int GetLineOffset() const { return m_nLineOffset; }
    int GetDotCount() const { return m_nDotCount; }
    CSkinButton& GetButton(UINT uID);
    CZQWebBrowser& GetBrowser() { return m_Browser; }
    // The pressed tab (104, 105 or 106).
    UINT GetPressedTab() const { return m_uPressedTab; }

protected:
    void LoadPictures();
    void RectifyControl(int cx, int cy);
    void DrawHeader(CDC* pDC, int nWidth, int nHeight);
    void DrawNumber(CDC* pDC, CPngImage& Digits, DWORD dwValue, int x, int yCentre);
    int NumberWidth(CPngImage& Digits, DWORD dwValue);
    void PressTab(UINT uID);

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnButton(UINT uID);
    afx_msg LRESULT OnTabMessage(WPARAM wParam, LPARAM lParam);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CRect m_rcWindow;
    tagGameServerInfo m_ServerInfo;
    WCHAR m_szCondition[32];
    WORD m_wPlayerLimit;
    WORD m_wGameCount;
    int m_nLineOffset;
    int m_nDotCount;
    bool m_bDotGrow;
    DWORD m_dwMatchStatus;
    DWORD m_dwOnlineCount;
    DWORD m_dwPlayedCount;
    UINT m_uPressedTab;
    IMatchWindowSink* m_pSink;
    bool m_bPicturesLoaded;
    CPngImage m_ImageBack;
    CPngImage m_ImageRate;
    CPngImage m_ImageNumber1;
    CPngImage m_ImageNumber2;
    CPngImage m_ImageLine;
    CSkinButton m_Buttons[7];   // 100 to 106
    CZQWebBrowser m_Browser;

    DECLARE_MESSAGE_MAP()
};
