// The phrase voice: a popup list of ready-made phrases beside a game's
// button. A click hands the phrase's index to the game's sink; a phrase
// relayed from another player is spoken in a girl's or a boy's voice.
// Phrases and voices: "<PROGRAM>\Phrase\PhraseVoice.ini" beside the program.
#pragma once
#include <time.h>
#include "framework/framework.h"
#include "ArrayTemplate.h"
#include "ZQUnknown.h"
#include "Sound.h"
#include "TableCoreExport.h"
#include "controls/SkinButton.h"
#include "controls/SkinImage.h"

class CGameFrameDlg;

// {E5C15DD1-2348-4CA2-833A-F2B7C4F148D1}
static const GUID IID_IPhraseVoice = {0xE5C15DD1, 0x2348, 0x4CA2, {0x83, 0x3A, 0xF2, 0xB7, 0xC4, 0xF1, 0x48, 0xD1}};
#define VER_IPhraseVoice ZQ_INTERFACE_VERSION(1, 1)

// The game's layout of the popup; every image is the game program's own.
struct tagPhraseVoiceParam {
    UINT uBackImageID;      // background bitmap, magenta outside the window
    UINT uPageUpImageID;    // page button strips
    UINT uPageDownImageID;
    LPCWSTR pszLineImage;   // PNG of the row highlight, its height the row's
    int nMargin;            // left and right margin of the rows
    int nTop;               // top of the first row
    int nBottom;            // margin below the last row
    int nRowCount;          // rows per page
    int nTransparency;      // percent, 0 opaque
    COLORREF crText;
};
static_assert(sizeof(tagPhraseVoiceParam) == 40, "the layout record is 40 bytes");

struct tagPhraseItem {
    WCHAR szPhrase[256];
    WCHAR szGirlVoice[MAX_PATH];
    WCHAR szBoyVoice[MAX_PATH];
};
static_assert(sizeof(tagPhraseItem) == 1552, "a phrase is 1552 bytes");

struct IPhraseVoiceSink {
    virtual void OnPhraseSelected(int nIndex) = 0;
};

struct IPhraseVoice : public IZQUnknown {
    // Loads the phrase file once; later calls do nothing.
    virtual void CreateControl(const tagPhraseVoiceParam* pParam, CGameFrameDlg* pFrameDlg) = 0;
    // Bottom-left corner of the popup.
    virtual void SetControlPos(int nXPos, int nYPos) = 0;
    virtual void MoveControl(int nXPos, int nYPos) = 0;
    virtual void SetPhraseSink(IPhraseVoiceSink* pSink) = 0;
    // Makes the popup on first use, shows it with the focus.
    virtual void ShowControl() = 0;
    // The phrase's text (copied into a given buffer), or null.
    virtual const wchar_t* GetPhraseText(int nIndex, wchar_t* pszBuffer, int nMaxCount) = 0;
    // Speaks the phrase: the girl's voice for gender 1, else the boy's.
    virtual void PlayPhraseVoice(WORD wChairID, int nIndex, BYTE cbGender) = 0;
};

extern "C" TABLECORE_API void* CreatePhraseVoice(const GUID& Guid, DWORD dwInterfaceVer);

// What the popup asks of the game frame dialog: its window, a system line
// in the chat, and a free effect player; the frame dialog's own unless a
// test sets others.
struct tagPhraseFrameCalls {
    CWnd* (*pfnFrameWindow)(CGameFrameDlg* pFrameDlg);
    void (*pfnInsertSystemString)(CGameFrameDlg* pFrameDlg, const wchar_t* pszString);
    CAudioPlayer* (*pfnGetAudioPlayer)(CGameFrameDlg* pFrameDlg, const wchar_t* pszName);
};
// Returns the calls before.
TABLECORE_API tagPhraseFrameCalls SetPhraseFrameCalls(const tagPhraseFrameCalls& Calls);

// The clock of the click pause (seconds); null gives time() again. Returns
// the one before.
typedef time_t (*PFN_PHRASE_CLOCK)();
TABLECORE_API PFN_PHRASE_CLOCK SetPhraseVoiceClock(PFN_PHRASE_CLOCK pfnClock);

// "<PROGRAM>" of the phrase files: the program's full name in capitals, cut
// at its first ".EXE".
TABLECORE_API void GetPhraseProgramPath(wchar_t* pszPath, int nMaxCount);

class TABLECORE_CLASS CPhraseVoice : public CDialog, public IPhraseVoice {
public:
    enum { MIN_CLICK_PAUSE = 10 };

    CPhraseVoice();
    ~CPhraseVoice() override;

    ZQ_DECLARE_RELEASE_ISVALID(CPhraseVoice)
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override;

    void CreateControl(const tagPhraseVoiceParam* pParam, CGameFrameDlg* pFrameDlg) override;
    void SetControlPos(int nXPos, int nYPos) override;
    void MoveControl(int nXPos, int nYPos) override;
    void SetPhraseSink(IPhraseVoiceSink* pSink) override { m_pSink = pSink; }
    void ShowControl() override;
    const wchar_t* GetPhraseText(int nIndex, wchar_t* pszBuffer, int nMaxCount) override;
    void PlayPhraseVoice(WORD wChairID, int nIndex, BYTE cbGender) override;

    bool IsLoaded() const { return m_bLoaded; }
    int GetPhraseCount() const { return (int)m_PhraseItems.GetCount(); }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL PreTranslateMessage(MSG* pMsg) override;

    bool SetupWindow();
    void PlaceWindow();
    void UpdateButtons();
    void ChangePage(int nFirst);
    // The row under the point, or -1.
    int RowFromPoint(CPoint point);
    int RowHeight();
    CWnd* FrameWindow();
    // Hides the popup unless the focus is on it or one of its children.
    void HideOnFocusLoss(HWND hFocus);
    void FreeItems();

    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnPageUp();
    afx_msg void OnPageDown();
    afx_msg void OnButtonKillFocus();
    DECLARE_MESSAGE_MAP()

    bool m_bLoaded;
    CGameFrameDlg* m_pFrameDlg;
    IPhraseVoiceSink* m_pSink;
    tagPhraseVoiceParam m_Param;
    int m_nXPos, m_nYPos;
    int m_nFirstIndex;
    int m_nHoverRow;
    CArrayTemplate<tagPhraseItem*, tagPhraseItem* const&> m_PhraseItems;
    CDirectSound m_DirectSound;
    CToolTipCtrl m_ToolTip;
    CSkinImageEX m_ImageBack;
    CPngImage m_ImageLine;
    CSkinButton m_btPageUp;
    CSkinButton m_btPageDown;
};
