// CPrizeDiploma: the certificate of a match result (rank, prizes,
// championships, date), closed or saved as a PNG picture on the desktop.
#pragma once
#include "framework/framework.h"
#include "controls/GlassDialog.h"
#include "controls/SkinButton.h"
#include "controls/SkinImage.h"
#include "TableCoreExport.h"

// The longest free prize text a diploma keeps.
#define PRIZE_TEXT_MAX 127

class TABLECORE_CLASS CPrizeDiploma : public CGlassDialog {
public:
    CPrizeDiploma();
    ~CPrizeDiploma() override;

    // Creates the window from TableCore's template, centred on pCenterWnd.
    BOOL CreateNotice(CWnd* pParentWnd, CWnd* pCenterWnd);

    void SetMatchName(const wchar_t* pszMatchName);
    // Keeps the result and the local time it arrived at.
    void SetPrizeInfo(const wchar_t* pszUserName, WORD wRank, DWORD dwMedal, DWORD dwGold, DWORD dwExperience,
                      WORD wChampion, const wchar_t* pszPrizeText);

    // Saves the picture (button 1116): true when the file was written. The
    // diploma closes after a saved picture and stays after a failure; either
    // is told through Courier's message box.
    bool SaveDiploma();
    // The file the picture goes to: the desktop folder, the stored time, the
    // match name made a safe file name, the rank.
    CString GetSavePath() const;

    // The folder pictures are saved in instead of the user's desktop (tests;
    // null or empty: the desktop again).
    static void SetDesktopFolder(const wchar_t* pszFolder);
    // A text as a file name part: characters a file name cannot hold, and
    // control characters, become '_'; trailing dots and blanks are dropped.
    static CString SafeFileName(const wchar_t* pszText);

    // The process's one diploma, made on first use and kept for the process.
    static CPrizeDiploma* GetProcessDiploma();

    const wchar_t* GetMatchName() const { return m_szMatchName; }
    const wchar_t* GetUserName() const { return m_szUserName; }
    WORD GetRank() const { return m_wRank; }
    DWORD GetMedal() const { return m_dwMedal; }
    DWORD GetGold() const { return m_dwGold; }
    DWORD GetExperience() const { return m_dwExperience; }
    WORD GetChampion() const { return m_wChampion; }
    const wchar_t* GetPrizeText() const { return m_szPrizeText; }
    const SYSTEMTIME& GetPrizeTime() const { return m_PrizeTime; }
    void SetPrizeTime(const SYSTEMTIME& Time) { m_PrizeTime = Time; }

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCancel() override;
    void DrawView(Gdiplus::Graphics& graphics, int nWidth, int nHeight) override;

    // The diploma's text and prize marks on a device context of the given width.
    void DrawDiploma(Gdiplus::Graphics& graphics, int nWidth);
    void MakeFonts();

    CSkinButton m_btSave;
    CSkinButton m_btClose;
    CPngImage m_ImageType;
    CFont m_FontTitle;
    CFont m_FontText;
    CWnd* m_pCenterWnd;

    WCHAR m_szUserName[32];
    WCHAR m_szMatchName[16];
    WORD m_wRank;
    DWORD m_dwMedal;
    DWORD m_dwGold;
    DWORD m_dwExperience;
    WORD m_wChampion;
    WCHAR m_szPrizeText[PRIZE_TEXT_MAX + 1];
    SYSTEMTIME m_PrizeTime;
};
