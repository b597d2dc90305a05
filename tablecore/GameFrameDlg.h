// CGameFrameDlg: the main window of every game on TableCore and the base of
// each game's main dialog. A skinned caption-less dialog (template 1090)
// with the game view on the left, a splitter, the side panel on the right
// and six title-bar buttons; it loads Courier's message proxy, AvatarView
// and the client kernel, hands the kernel's events to the game through
// CClientKernelSink and offers the game its operations.
#pragma once
#include "framework/framework.h"
#include "ComponentLoader.h"
#include "controls/SkinButton.h"
#include "controls/GlassButton.h"
#include "controls/SkinImage.h"
#include "controls/SkinSplitter.h"
#include "components/courier/IMessageProxy.h"
#include "IClientKernel.h"
#include "GameFrameControlSite.h"
#include "GameFrameViewSite.h"
#include "Sound.h"
#include "TableCoreExport.h"
#include "res/resource.h"

// Declares the frame window that a game derives from, with three groups of members: operations the
// game calls, hooks it overrides and the state behind both. Start-up runs through OnInitDialog and
// InitFrame, which calls the InitGameFrame hook once the kernel is ready. The dialog passes itself
// to the splitter, the view and the panel as their sink or site, so calls from these children come
// back to it. Kernel-backed operations give their fallback value until InitFrame has loaded the
// kernel.
class CGameFrameView;
class CGameFrameControl;
class CClientKernelSink;

// Title-bar buttons.
#define IDC_FRAME_CLOSE 100
#define IDC_FRAME_MIN 101
#define IDC_FRAME_HELP 102
#define IDC_FRAME_OPTION 103
#define IDC_FRAME_SERVICE 104
#define IDC_FRAME_SPREAD 105
#define IDC_FRAME_VIEW 10

// Must match the number of image names in the .cpp file, because the constructor loads that many.
#define FRAME_IMAGE_COUNT 11

class TABLECORE_CLASS CGameFrameDlg : public CDialog,
                                      public ISplitterSink,
                                      public IGameFrameViewSite,
                                      public IGameFrameControlSite {
    // The sink has to reach the event hooks below, which are protected.
    friend class CClientKernelSink;

public:
    // pGameFrameView may be null. It is not deleted by the frame, so its owner must keep it alive
    // as long as the dialog uses it. bFullScreen is just stored until InitFrame applies it.
    CGameFrameDlg(CGameFrameView* pGameFrameView, bool bFullScreen = false);
    virtual ~CGameFrameDlg();
    // The dialog owns raw pointers and windows, so a copy would release them twice.
    CGameFrameDlg(const CGameFrameDlg&) = delete;
    CGameFrameDlg& operator=(const CGameFrameDlg&) = delete;

    // The reason OnInitDialog gave up, or null.
    const wchar_t* GetStartFailure() const { return m_strStartFailure.IsEmpty() ? nullptr : (LPCWSTR)m_strStartFailure; }

    // Operations offered to the game.
    bool SendData(WORD wSubCmdID);
    bool SendData(WORD wSubCmdID, void* pData, WORD wDataSize);
    bool SendUserReady(void* pData, WORD wDataSize);
    bool SendUserTrusteeship(bool bTrusteeship);
    // Overrides a site method as well, so the view can start the next match round through its site
    // pointer.
    bool SendMatchLine() override;
    bool SendMatchQuit();
    bool SetGameTimer(WORD wChairID, UINT nTimerID, UINT nElapse);
    bool KillGameTimer(UINT nTimerID);
    bool SendChatMessage(DWORD dwTargetUserID, const wchar_t* pszChatMessage);
    bool InsertImage(CBitmap* pBitmap);
    bool InsertUserName(const wchar_t* pszUserName);
    bool InsertSystemString(const wchar_t* pszString);
    bool InsertShtickString(const wchar_t* pszString, COLORREF crColor, bool bNewLine);
    bool InsertGeneralString(const wchar_t* pszString, COLORREF crColor, bool bNewLine);
    bool IsAllowUserLookon();
    bool AllowUserLookon(DWORD dwUserID, bool bAllowLookon);
    BYTE GetGameStatus();
    void SetGameStatus(BYTE cbGameStatus);
    bool IsLookonMode();
    bool IsAllowLookon();
    WORD GetMeChairID();
    WORD GetTimeChairID();
    const tagUserData* GetUserData(WORD wChairID);
    void* GetClientKernel(const GUID& Guid, DWORD dwQueryVer);
    bool PlayGameSound(const wchar_t* pszSoundName);
    bool PlayGameSound(HINSTANCE hInstance, const wchar_t* pszSoundName);
    bool PlayMp3Sound(const wchar_t* pszPath, bool bShared);
    bool PlayMp3Sound(const wchar_t* pszFolder, const wchar_t* pszPath, bool bShared);
    bool PlayMp3SoundBG(const wchar_t* pszPath, bool bLoop);
    bool PlayMp3SoundBG(const wchar_t* pszFolder, const wchar_t* pszPath, bool bLoop);
    bool StopMp3SoundBG();
    bool PauseMp3SoundBG();
    // The first effect player not playing (its window made on first use), or null.
    CAudioPlayer* GetaudioPlayer(const wchar_t* pszName);
    bool IsEnableGameSound() const { return m_cbGameSound != 0; }
    bool IsEnableBGSound() const { return m_cbBGSound != 0; }
    void EnableGameSound(bool bEnable);
    void EnableBGSound(bool bEnable);
    void ActiveGameFrame();
    int GetTitleHeight();
    // Equals the panel width that RectifyControl produces in the normal layout: 1025 - 785 = 240.
    int GetXGameFrameControl() const { return 240; }
    int GetYGameFrameControl() const { return 702; }
    // The same 5 pixels by which RectifyControl sets the view in from the left edge.
    int GetXExcursionPos() const { return 5; }
    int GetYExcursionPos() const { return 5; }
    void SetMenuID(UINT uFirst, UINT uLast) override;
    // cx and cy count only with bFullScreen set and above 1024 x 738; otherwise the standard size
    // is used. bRoundView rounds the view's corners, not the frame's.
    void SetFullScreen(bool bFullScreen, int cx, int cy, bool bRoundView);
    bool IsFullScreen() const { return m_bFullScreen; }
    void ShowBroadcastMsg(const wchar_t* pszMessage);
    bool OnEventPresent(WORD wSubCmdID, const void* pData, WORD wDataSize);
    bool OnEventProperty(WORD wSubCmdID, const void* pData, WORD wDataSize);

    // What tests and the side panel look at.
    CSize GetWindowSize() const { return CSize(m_nWindowWidth, m_nWindowHeight); }
    CSize GetViewSize() const { return CSize(m_nViewWidth, m_nViewHeight); }
    CSkinSplitter& GetSplitter() { return m_VorSplitter; }
    CWnd* GetTitleButton(UINT uID);
    // Null until the kernel module is loaded, so check it before use.
    IClientKernel* GetKernel() const { return m_KernelModule.m_pInterface; }
    IMessageProxy* GetMessageProxy() const { return m_MessageProxyModule.m_pInterface; }
    CGameFrameView* GetGameFrameView() const { return m_pGameFrameView; }
    // The panel object exists before its window does, so a pointer that is not null does not mean
    // its controls are ready.
    CGameFrameControl* GetGameFrameControl() const { return m_pGameFrameControl; }
    bool IsInitialized() const { return m_bInitialized != 0; }

    // IGameFrameViewSite
    WORD GetGameGenre() override;
    DWORD GetServerOption() override;
    DWORD GetMeUserID() override;
    DWORD GetMatchType() override;
    WORD GetPlayersToStart() override;
    WORD GetGamesPerStage() override;
    void ClearMatchQuit() override;

    // ISplitterSink
    bool OnSplitterButton(CSkinSplitter* pSkinSplitter, CSkinButton* pSplitterButton) override;
    bool OnSplitterEvent(CSkinSplitter* pSkinSplitter, UINT uSplitID, int nXPos, int nYPos) override;

protected:
    // What the games implement.
    virtual bool InitGameFrame() { return true; }
    virtual void ResetGameFrame() {}
    // Runs when the option button in the title bar is pressed; by default the button does nothing.
    virtual void OnGameOptionSet() {}
    virtual bool OnTimerMessage(WORD wChairID, UINT nElapse, UINT nTimerID) { return false; }
    virtual void OnLookonChanged(bool bLookonUser, const void* pData, WORD wDataSize) {}
    virtual bool OnGameMessage(WORD wSubCmdID, const void* pData, WORD wDataSize) { return false; }
    virtual bool OnGameSceneMessage(BYTE cbGameStatus, bool bLookonUser, const void* pData, WORD wDataSize) {
        return false;
    }
    virtual bool OnEventMatch(WORD wSubCmdID, const void* pData, WORD wDataSize) { return false; }
    // Called after the new value is stored, and only if it differs from the old one. The frame
    // ignores the result.
    virtual bool OnEnableGameSoundChanged() { return false; }
    // EnableBGSound itself does not stop music that is already playing, so a game that wants
    // silence must call StopMp3SoundBG from here.
    virtual bool OnEnableBGSoundChanged() { return false; }
    // An override replaces the whole layout unless it calls this version. It can also run during
    // start-up, when this version returns at once, so an override should test IsInitialized before
    // it moves its own windows.
    virtual void RectifyControl(int nWidth, int nHeight);
    virtual bool OnFrameMessage(WORD wSubCmdID, const void* pData, WORD wDataSize) { return false; }
    virtual void OnEventUserEnter(tagUserData* pUserData, WORD wChairID, bool bLookonUser) {}
    virtual void OnEventUserLeave(tagUserData* pUserData, WORD wChairID, bool bLookonUser) {}
    virtual void OnEventUserScore(tagUserData* pUserData, WORD wChairID, bool bLookonUser) {}
    virtual void OnEventUserStatus(tagUserData* pUserData, WORD wChairID, bool bLookonUser) {}

public:
    // Maps a table chair to its place on the screen. OnEventPresent goes through it too, so an
    // override also decides between which places a present is shown.
    virtual WORD SwitchViewChairID(WORD wChairID);
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    BOOL OnInitDialog() override;
    // Left empty so that Enter, which a dialog turns into IDOK, does not close the game.
    void OnOK() override {}
    // The common way out for the close button and WM_CLOSE; it may ask the player and keep the
    // frame open.
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnWindowPosChanging(WINDOWPOS* lpwndpos);
    DECLARE_MESSAGE_MAP()

    void InitFrame();
    void OpenPage(UINT uResourceID);
    bool PlayerWindow(CAudioPlayer& Player, UINT uID);
    bool ReportMissingKernel(UINT uLine);

    CComponentLoader<IClientKernel> m_KernelModule;
    CFont m_TitleFont;
    bool m_bFullScreen;
    // Set by the first layout, so that the starting place of the bar is applied only once.
    BYTE m_bSplitterPlaced;
    // Set near the end of InitFrame. Until then the frame cannot be shown and is not laid out.
    BYTE m_bInitialized;
    // The sizes SetFullScreen chose last, not ones measured from the windows.
    int m_nWindowWidth, m_nWindowHeight;
    int m_nViewWidth, m_nViewHeight;
    // Exclusive limits; both 0 means that no command is forwarded.
    UINT m_uFirstMenuID, m_uLastMenuID;
    BYTE m_cbGameSound;
    BYTE m_cbBGSound;
    CPngImage m_FrameImage[FRAME_IMAGE_COUNT];
    CSkinButton m_btClose, m_btMin, m_btHelp;
    CGlassButton m_btOption, m_btService, m_btSpread;
    CSkinSplitter m_VorSplitter;
    CAudioPlayer m_BGPlayer;
    // Plays the sounds asked for with bShared, one player for all of them.
    CAudioPlayer m_SharedPlayer;
    // One player per effect, so up to eight can sound at the same time.
    CAudioPlayer m_EffectPlayers[8];
    CGameFrameView* m_pGameFrameView;
    CGameFrameControl* m_pGameFrameControl;   // the side panel
    CToolTipCtrl m_ToolTipCtrl;
    // Owned by the dialog and deleted in OnCancel or, failing that, in the destructor.
    CClientKernelSink* m_pKernelSink;
    CComponentLoader<IZQUnknown> m_AvatarViewModule;
    CComponentLoader<IMessageProxy> m_MessageProxyModule;
    HRGN m_hWindowRegion, m_hViewRegion;
    // Stays empty unless InitFrame threw, and GetStartFailure turns empty into null.
    CString m_strStartFailure;
};
