// CGameFrameView: the base of every game's view, the child window on the left
// of the game frame. It keeps per view chair the user, the clock and the
// trusteeship mark, paints through a back buffer (or leaves painting to a
// CThreadDraw), calls the game's DrawGameView and draws its own overlays on
// top: moving presents, the scroll message and the match line.
#pragma once
#include "framework/framework.h"
#include "ComponentLoader.h"
#include "UserData.h"
#include "ZQUnknown.h"
#include "components/avatarview/IAvatarView.h"
#include "components/courier/GameRankManager.h"
#include "controls/SkinButton.h"
#include "controls/SkinImage.h"
#include "shop/ShopManager.h"
#include "GameFrameViewSite.h"
#include "GlobalModule.h"  // TABLECORE_CLASS
#include "ThreadDraw.h"

// {022D2598-624F-46F9-A6DE-BC85F4C81211}
static const GUID IID_IGameFrameView = {0x022D2598, 0x624F, 0x46F9, {0xA6, 0xDE, 0xBC, 0x85, 0xF4, 0xC8, 0x12, 0x11}};
#define VER_IGameFrameView ZQ_INTERFACE_VERSION(1, 1)

struct IGameFrameView : public IZQUnknown {};

#define MAX_VIEW_CHAIR 100
#define MAX_MOVE_PRESENT 11

// Where the clock's arrow points.
enum enTimerDirection {
    TimerDirection_None = 0,
    TimerDirection_Left = 1,
    TimerDirection_Right = 2,
    TimerDirection_Down = 3,
    TimerDirection_Up = 4,
};

// How DrawViewImage covers the view.
enum enImageMode {
    ImageMode_Spread = 0,   // tiled
    ImageMode_Centre = 1,   // nothing drawn
    ImageMode_Stretch = 2,  // stretched
};

// One present on its way from one seat to another.
struct tagMovePresent {
    WORD wMoveCount;     // steps, 0 = free slot
    WORD wMoveIndex;     // steps made
    int nXStart, nYStart;
    int nXEnd, nYEnd;
    int nXPos, nYPos;
    WORD wSourceChair;
    WORD wTargetChair;
    BYTE cbPresentIndex;
    BYTE cbPresentImage;
};

class CDlgPrizeTip;

class TABLECORE_CLASS CGameFrameView : public CWnd, public IGameFrameView {
public:
    enum {
        IDT_MOVE_PRESENT = 3001,
        IDT_SCROLL_MESSAGE = 3002,
        IDT_MATCH_LINE_STATUS = 3003,
        IDT_MATCH_LINE_DOTS = 3004,
        IDC_MATCH_CONTINUE = 501,
        IDC_MATCH_QUIT = 502,
    };

    static const int m_nXFace = 48;
    static const int m_nYFace = 48;
    static const int m_nXTimer = 15;
    static const int m_nYTimer = 21;
    static const int m_nXBorder = 0;
    static const int m_nYBorder = 0;

    CGameFrameView(bool bDoubleBuffer = true, UINT uColorCount = 16, CThreadDraw* pThreadDraw = nullptr);
    ~CGameFrameView() override;
    CGameFrameView(const CGameFrameView&) = delete;
    CGameFrameView& operator=(const CGameFrameView&) = delete;

    // IZQUnknown: Release deletes the view.
    bool Release() override;
    bool IsValid() override;
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override;

    // The game's part.
    virtual void ResetGameView() = 0;
    virtual void RectifyGameView(int nWidth, int nHeight) = 0;
    virtual void DrawGameView(CDC* pDC, int nWidth, int nHeight) = 0;

    // Repaints: the rectangle (or the whole view) joins the dirty rectangle.
    void UpdateGameView(const CRect* pRect);
    void UpdateGameView(int x, int y, int cx, int cy);

    tagUserData* GetUserInfo(WORD wChairID) const;
    WORD GetUserTimer(WORD wChairID) const;

    // Drawing for the game.
    void DrawUserFace(CDC* pDC, const tagUserData* pUserData, int nXPos, int nYPos, bool bOffLine, bool bFrame);
    void DrawUserReady(CDC* pDC, int nXPos, int nYPos);
    void DrawUserTimer(CDC* pDC, int nXPos, int nYPos, WORD wTime, enTimerDirection Direction, WORD wMaxTime = 99);
    void DrawUserTrusteeship(WORD wChairID, CDC* pDC, int nXPos, int nYPos);
    bool IsUserTrusteeship(WORD wChairID) const;
    void DrawLevel(CDC* pDC, int nXPos, int nYPos, const tagUserData* pUserData);
    const wchar_t* GetLevelDescribe(INT64 lScore);
    WORD GetGameGenre();
    void GetScoreOrder(WORD& wUserCount, WORD& wOrder) const;
    void ShowUserInfoMenu(WORD wChairID);
    void ShowPresent(WORD wSourceChair, WORD wTargetChair, UINT uPresentIndex);
    void SetPresentControlInfo(WORD wChairID, int nXPos, int nYPos, int nWidth, int nHeight, UINT uSpeed);
    void ShowPresentMenu(WORD wChairID);
    void DrawViewImage(CDC* pDC, CSkinImage& SkinImage, enImageMode ImageMode);
    void AlphaDrawImage(CDC* pDestDC, int xDest, int yDest, int cxDest, int cyDest, CDC* pScrDC, int xSrc,
                        int ySrc, COLORREF crTransparent);
    void AlphaDrawImage(CDC* pDestDC, int xDest, int yDest, int cxDest, int cyDest, HBITMAP hBitmap, int xSrc,
                        int ySrc, COLORREF crTransparent);
    void DrawScrollMessage(CDC* pDC);
    void SetScrollMessage(const wchar_t* pszMessage);

    // Matches.
    DWORD GetMatchType();
    LONG GetMatchBaseMultiple() const { return m_lMatchBaseMultiple; }
    BYTE GetMatchTurnCount() const { return m_cbMatchTurnCount; }
    BYTE GetMatchGameCount() const { return m_cbMatchGameCount; }
    void SetMatchInfo(BYTE cbTurnCount, BYTE cbGameCount, bool bScoreOut, LONG lBaseMultiple);
    const wchar_t* GetMatchScoreType();
    const wchar_t* GetMatchGameType();
    const wchar_t* GetMatchPromotionType();
    void DrawRate(CDC* pDC, int nXPos, int nYPos, WORD wLeftNumber, WORD wRightNumber);
    void SetMatchContinueLine(bool bShow);
    void OnMatchMeLineSuccess(bool bSuccess);
    void SetMatchLineUserCount(WORD wUserCount);
    void DrawMatchLineInfo(CDC* pDC, int nWidth, int nHeight);
    void ShowPrizeMsg(const wchar_t* pszMessage);

    void SetTimerUpdataView(bool bUpdate) { m_cbTimerUpdate = bUpdate ? 1 : 0; }
    void SetBackImageID(UINT uBackImageID, UINT uCenterImageID);
    bool IsVideoGame() const { return m_cbVideoGame != 0; }
    bool GetGameViewImage(CImage& Image, int nXPos, int nYPos, int nWidth, int nHeight);
    bool DrawGameViewFrame(CDC* pDC, int nWidth, int nHeight);

    // For the framework (the kernel sink and the frame dialog).
    bool SetUserInfo(WORD wChairID, tagUserData* pUserData);
    bool SetUserTimer(WORD wChairID, WORD wTimer);
    bool SetUserTrusteeship(WORD wChairID, bool bTrusteeship);
    void SetScoreOrder(WORD wUserCount, WORD wOrder);
    void ResetData();
    bool SetUserFaceRes(IZQUnknown* pIUnknownEx);
    void SetGameFrameControl(CWnd* pGameFrameControl) { m_pGameFrameControl = pGameFrameControl; }
    void SetShopManager(IShopManager* pShopManager) { m_pIShopManager = pShopManager; }
    void SetViewSite(IGameFrameViewSite* pSite) { m_pViewSite = pSite; }

    // Read by tests and by the games' layouts.
    const CRect& GetScrollRect() const { return m_rcScroll; }
    int GetScrollTextOffset() const { return m_nScrollOffset; }
    const CString& GetScrollMessage() const { return m_strScrollMessage; }
    WORD GetMovePresentCount() const { return m_wMovePresentCount; }
    const tagMovePresent& GetMovePresent(int nIndex) const { return m_MovePresent[nIndex]; }
    CPresentEffectControl& GetPresentControl(WORD wChairID) { return m_PresentControl[wChairID]; }
    UINT GetPresentSpeed() const { return m_uPresentSpeed; }
    bool IsMatchLineShown() const { return m_cbShowMatchLine != 0; }
    int GetMatchLineOffset() const { return m_nLineOffset; }
    int GetMatchLineDots() const { return m_nDotCount; }
    CSkinButton& GetContinueButton() { return m_btContinue; }
    CSkinButton& GetQuitButton() { return m_btQuit; }
    IGameRankManager* GetRankManager() { return m_RankManagerModule.m_pInterface; }
    // The rectangle of the match-line picture in a view of that size.
    CRect GetMatchLineRect(int nWidth, int nHeight);
    // 1 when "/VideoGame:" of the command line carries a non-zero number.
    static BYTE ReadVideoGameFlag(const wchar_t* pszCommandLine);
    // The prize tip the view shows, once made.
    static CDlgPrizeTip* GetPrizeTip();

    // The game's positions per view chair (name, face, clock, ready).
    POINT m_ptName[MAX_VIEW_CHAIR];
    POINT m_ptFace[MAX_VIEW_CHAIR];
    POINT m_ptTimer[MAX_VIEW_CHAIR];
    POINT m_ptReady[MAX_VIEW_CHAIR];

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnBnClickedContinue();
    afx_msg void OnBnClickedQuit();
    DECLARE_MESSAGE_MAP()

    bool IsMatchRoom();
    void LoadCommonImages();
    void LoadMatchImages();
    // Moving presents, the scroll message and the match line, over the game.
    void DrawOverlays(CDC* pDC, int nWidth, int nHeight);
    void DrawMovePresents(CDC* pDC);
    void PlaceMatchButtons();
    void OnMovePresentTimer();
    void OnScrollTimer();
    // The centre of a chair's present window in view coordinates.
    bool GetPresentCentre(WORD wChairID, POINT& Centre);

    BYTE m_cbVideoGame;
    BYTE m_cbTimerUpdate;

    // The scroll message.
    CRect m_rcScroll;
    CRect m_rcScrollDirty;
    CFont m_ScrollFont;
    int m_nScrollOffset;
    CString m_strScrollMessage;

    // The match line.
    BYTE m_cbMatchTurnCount;
    BYTE m_cbMatchGameCount;
    BYTE m_cbScoreOut;
    LONG m_lMatchBaseMultiple;
    WORD m_wLineUserCount;
    int m_nLineOffset;
    int m_nDotCount;
    BYTE m_cbDotDirection;
    BYTE m_cbShowMatchLine;

    WORD m_wUserTimer[MAX_VIEW_CHAIR];
    tagUserData* m_pUserData[MAX_VIEW_CHAIR];
    BYTE m_cbTrusteeship[MAX_VIEW_CHAIR];
    WORD m_wUserCount;
    WORD m_wUserOrder;

    IAvatarView* m_pIAvatarView;
    IShopManager* m_pIShopManager;
    CWnd* m_pGameFrameControl;
    IGameFrameViewSite* m_pViewSite;
    CComponentLoader<IGameRankManager> m_RankManagerModule;

    bool m_bDoubleBuffer;
    UINT m_uColorCount;
    CThreadDraw* m_pThreadDraw;
    UINT m_uBackImageID;
    UINT m_uCenterImageID;
    CSize m_sizeBackSize;
    CRect m_rcDirty;
    bool m_bReDraw;
    CFont m_ViewFont;  // outlives the buffer's DC it is selected into
    CBitmap m_BufferBitmap;
    CDC m_BufferDC;

    bool m_bCommonImages;
    bool m_bMatchImages;
    CPngImage m_ImageReady;
    CPngImage m_ImageTimer;
    CPngImage m_ImageTimeBack;
    CPngImage m_ImageArrow;
    CPngImage m_ImageTrusteeship;
    CPngImage m_ImageScrollBack;
    CPngImage m_ImageRate;
    CPngImage m_ImageRateNumberLeft;
    CPngImage m_ImageRateNumberRight;
    CPngImage m_ImageMatchLineBack;
    CPngImage m_ImageMatchLineStatus;
    CPngImage m_ImageMovePresent[MAX_MOVE_PRESENT];

    CSkinButton m_btContinue;
    CSkinButton m_btQuit;

    CPresentEffectControl m_PresentControl[MAX_VIEW_CHAIR];
    tagMovePresent m_MovePresent[MAX_MOVE_PRESENT];
    WORD m_wMovePresentCount;
    UINT m_uPresentSpeed;

    DWORD m_dwFirstScoreOrder;  // tick of the first SetScoreOrder, 0 before
};
