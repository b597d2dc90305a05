// FrameTestGame.exe: a test game on TableCore's game frame, as a room starts
// it. Its view adds no pictures of its own: it only calls the framework's
// drawing of faces, ready marks and clocks for the users and clocks the
// framework keeps per view chair; the frame, the side panel and the
// overlays are the framework's.
//
// It writes what a test cannot see from outside as lines into the file named
// by ZQ_TEST_GAME_LOG (else FrameTestGame.log beside it): the virtual
// operations called, the view's layout, the side panel's columns after its
// set-up, the card's user, the frame messages and chat lines it gets, and
// every question with its answer. Questions are answered from
// ZQ_FRAME_GAME_ANSWERS, one letter per question with more than one button,
// in turn (y yes, n no, o ok, c cancel); past its end, and for a notice with
// one button, the box's default answer (no for a yes/no question, ok
// otherwise). Message boxes are answered ok. Nothing blocks.
//
// Once the own user is in, it sends the game message 100/1 (four bytes); the
// server's 100/1 back starts the own chair's 30-second clock.
#include <stdarg.h>
#include <stdio.h>
#include <string>

#include "GameFrameApp.h"
#include "GameFrameControl.h"
#include "GameFrameDlg.h"
#include "GameFrameView.h"
#include "components/courier/HintMsgBox.h"

namespace {

const UINT IDT_SEND_READY = 9;
const int kViewChairs = 4;

std::wstring g_LogPath;
std::wstring g_Answers;
size_t g_nAnswer = 0;

void WriteLine(const wchar_t* pszFormat, ...) {
    wchar_t szLine[2048];
    va_list Args;
    va_start(Args, pszFormat);
    _vsnwprintf(szLine, 2047, pszFormat, Args);
    va_end(Args);
    szLine[2047] = 0;
    FILE* pFile = _wfopen(g_LogPath.c_str(), L"ab");
    if (pFile == nullptr) return;
    int nBytes = WideCharToMultiByte(CP_UTF8, 0, szLine, -1, nullptr, 0, nullptr, nullptr);
    std::string Utf8(nBytes > 0 ? nBytes - 1 : 0, 0);
    if (nBytes > 1) WideCharToMultiByte(CP_UTF8, 0, szLine, -1, &Utf8[0], nBytes, nullptr, nullptr);
    Utf8 += "\n";
    fwrite(Utf8.data(), 1, Utf8.size(), pFile);
    fclose(pFile);
}

const wchar_t* AnswerName(int nAnswer) {
    switch (nAnswer) {
    case IDYES: return L"yes";
    case IDNO: return L"no";
    case IDCANCEL: return L"cancel";
    default: return L"ok";
    }
}

int AnswerQuestion(const wchar_t* pszText, UINT, UINT uType, const wchar_t* pszCaption) {
    UINT uButtons = uType & 0x0F;
    int nAnswer = uButtons == MB_YESNO || uButtons == MB_YESNOCANCEL ? IDNO : IDOK;
    if (uButtons != MB_OK && g_nAnswer < g_Answers.size()) {
        switch (g_Answers[g_nAnswer++]) {
        case L'y': nAnswer = IDYES; break;
        case L'n': nAnswer = IDNO; break;
        case L'c': nAnswer = IDCANCEL; break;
        default: nAnswer = IDOK; break;
        }
    }
    WriteLine(L"ask %s | %s -> %s", pszCaption, pszText, AnswerName(nAnswer));
    return nAnswer;
}

int CALLBACK AnswerBox(HWND, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT) {
    WriteLine(L"box %s | %s", lpszCaption != nullptr ? lpszCaption : L"", lpszText != nullptr ? lpszText : L"");
    return IDOK;
}

class CFrameTestView : public CGameFrameView {
public:
    CFrameTestView() : CGameFrameView(true, 24) {}

    void ResetGameView() override { WriteLine(L"ResetGameView"); }

    // View chair 0 at the top, then left, bottom (the own chair of four) and
    // right; the ready mark and the clock stand towards the middle.
    void RectifyGameView(int nWidth, int nHeight) override {
        const POINT Centre[kViewChairs] = {
            {nWidth / 2, 70}, {60, nHeight / 2}, {nWidth / 2, nHeight - 110}, {nWidth - 60, nHeight / 2}};
        for (int i = 0; i < kViewChairs; i++) {
            int dx = Centre[i].x < nWidth / 2 ? 1 : (Centre[i].x > nWidth / 2 ? -1 : 0);
            int dy = Centre[i].y < nHeight / 2 ? 1 : (Centre[i].y > nHeight / 2 ? -1 : 0);
            m_ptFace[i] = {Centre[i].x - m_nXFace / 2, Centre[i].y - m_nYFace / 2};
            m_ptReady[i] = {Centre[i].x + dx * 70, Centre[i].y + dy * 60};
            m_ptTimer[i] = {Centre[i].x + dx * 130, Centre[i].y + dy * 110};
            m_ptName[i] = Centre[i];
            WriteLine(L"layout %d face %d %d ready %d %d timer %d %d", i, (int)m_ptFace[i].x, (int)m_ptFace[i].y,
                      (int)m_ptReady[i].x, (int)m_ptReady[i].y, (int)m_ptTimer[i].x, (int)m_ptTimer[i].y);
        }
        WriteLine(L"RectifyGameView %d %d", nWidth, nHeight);
    }

    void DrawGameView(CDC* pDC, int, int) override {
        for (WORD i = 0; i < kViewChairs; i++) {
            tagUserData* pUser = GetUserInfo(i);
            if (pUser != nullptr) {
                DrawUserFace(pDC, pUser, m_ptFace[i].x, m_ptFace[i].y, pUser->cbUserStatus == USER_OFFLINE, true);
                if (pUser->cbUserStatus == USER_READY) DrawUserReady(pDC, m_ptReady[i].x, m_ptReady[i].y);
            }
            WORD wTimer = GetUserTimer(i);
            if (wTimer != 0) DrawUserTimer(pDC, m_ptTimer[i].x, m_ptTimer[i].y, wTimer, TimerDirection_None);
        }
    }
};

class CFrameTestDlg : public CGameFrameDlg {
public:
    explicit CFrameTestDlg(CGameFrameView* pView) : CGameFrameDlg(pView, false) {}

protected:
    bool InitGameFrame() override {
        WriteLine(L"InitGameFrame");
        WriteLine(L"title height %d", GetTitleHeight());
        LogColumns();
        return true;
    }
    void ResetGameFrame() override { WriteLine(L"ResetGameFrame"); }
    void OnGameOptionSet() override { WriteLine(L"OnGameOptionSet"); }
    bool OnTimerMessage(WORD wChairID, UINT nElapse, UINT nTimerID) override {
        WriteLine(L"OnTimerMessage %u %u %u", (UINT)wChairID, nElapse, nTimerID);
        return true;
    }
    void OnLookonChanged(bool bLookon, const void*, WORD wDataSize) override {
        WriteLine(L"OnLookonChanged %d %u", bLookon ? 1 : 0, (UINT)wDataSize);
    }
    bool OnGameMessage(WORD wSubCmdID, const void*, WORD wDataSize) override {
        WriteLine(L"OnGameMessage %u %u", (UINT)wSubCmdID, (UINT)wDataSize);
        if (wSubCmdID == 1) {
            LogCard();
            WriteLine(SetGameTimer(GetMeChairID(), 1, 30) ? L"clock set" : L"clock refused");
        }
        return true;
    }
    bool OnGameSceneMessage(BYTE cbStatus, bool bLookon, const void*, WORD wDataSize) override {
        WriteLine(L"OnGameSceneMessage %u %d %u", (UINT)cbStatus, bLookon ? 1 : 0, (UINT)wDataSize);
        return true;
    }
    bool OnFrameMessage(WORD wSubCmdID, const void* pData, WORD wDataSize) override {
        WriteLine(L"OnFrameMessage %u %u", (UINT)wSubCmdID, (UINT)wDataSize);
        if (wSubCmdID == ROOM_FRAME_USER_CHAT && wDataSize >= 82 && wDataSize <= sizeof(tagFrameUserChat)) {
            tagFrameUserChat Chat = {};
            memcpy(&Chat, pData, wDataSize);
            Chat.szChatMessage[(wDataSize - 80) / 2 - 1] = 0;
            WriteLine(L"chat from %u colour %06X: %s", Chat.dwSendUserID, Chat.crFontColor, Chat.szChatMessage);
        }
        return false;
    }
    void OnEventUserEnter(tagUserData* pUser, WORD wChairID, bool bLookon) override {
        WriteLine(L"OnEventUserEnter %u %u %d", pUser->dwUserID, (UINT)wChairID, bLookon ? 1 : 0);
        const tagUserData* pMe = GetKernel() != nullptr ? GetKernel()->GetMeUserInfo() : nullptr;
        if (pMe == pUser && !m_bReadySent) {
            m_bReadySent = true;
            SetTimer(IDT_SEND_READY, 500, nullptr);
        }
    }
    void OnEventUserLeave(tagUserData* pUser, WORD wChairID, bool bLookon) override {
        WriteLine(L"OnEventUserLeave %u %u %d", pUser->dwUserID, (UINT)wChairID, bLookon ? 1 : 0);
    }
    void OnEventUserStatus(tagUserData* pUser, WORD wChairID, bool) override {
        WriteLine(L"OnEventUserStatus %u %u %u", pUser->dwUserID, (UINT)wChairID, (UINT)pUser->cbUserStatus);
    }

    afx_msg void OnTimer(UINT_PTR nIDEvent) {
        if (nIDEvent != IDT_SEND_READY) return;
        KillTimer(IDT_SEND_READY);
        BYTE cbReady[4] = {1, 2, 3, 4};
        WriteLine(SendData(1, cbReady, sizeof(cbReady)) ? L"sent 100/1" : L"send failed");
    }
    afx_msg void OnDestroy() {
        WriteLine(L"frame destroyed");
        CDialog::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()

    // The side panel's user list columns, "title/width" each.
    void LogColumns() {
        CGameFrameControl* pPanel = GetGameFrameControl();
        if (pPanel == nullptr) return;
        HWND hList = pPanel->GetUserList().GetSafeHwnd();
        HWND hHeader = (HWND)::SendMessageW(hList, LVM_GETHEADER, 0, 0);
        int nCount = hHeader != nullptr ? (int)::SendMessageW(hHeader, HDM_GETITEMCOUNT, 0, 0) : 0;
        std::wstring Line = L"columns";
        for (int i = 0; i < nCount; i++) {
            wchar_t szTitle[64] = L"";
            LVCOLUMNW Column = {};
            Column.mask = LVCF_TEXT | LVCF_WIDTH;
            Column.pszText = szTitle;
            Column.cchTextMax = 64;
            ::SendMessageW(hList, LVM_GETCOLUMNW, i, (LPARAM)&Column);
            Line += L" " + std::wstring(szTitle) + L"/" + std::to_wstring(Column.cx);
        }
        WriteLine(L"%s", Line.c_str());
    }
    void LogCard() {
        CGameFrameControl* pPanel = GetGameFrameControl();
        if (pPanel == nullptr) return;
        const tagUserData* pShown = pPanel->GetDisplayedUser();
        WriteLine(L"card %u %s rows %d", pShown != nullptr ? pShown->dwUserID : 0u,
                  pShown != nullptr ? pShown->szDisplayName : L"", pPanel->GetUserList().GetItemCount());
    }

    bool m_bReadySent = false;
};

BEGIN_MESSAGE_MAP(CFrameTestDlg, CGameFrameDlg)
    ON_WM_TIMER()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

class CFrameTestApp : public CGameFrameApp {
public:
    CFrameTestApp() : CGameFrameApp(L"FrameTestGame") {}

    BOOL InitInstance() override {
        wchar_t szValue[MAX_PATH] = L"";
        DWORD dwLength = GetEnvironmentVariableW(L"ZQ_TEST_GAME_LOG", szValue, MAX_PATH);
        if (dwLength > 0 && dwLength < MAX_PATH) {
            g_LogPath = szValue;
        } else {
            GetModuleFileNameW(nullptr, szValue, MAX_PATH);
            g_LogPath = szValue;
            g_LogPath = g_LogPath.substr(0, g_LogPath.find_last_of(L'\\') + 1) + L"FrameTestGame.log";
        }
        wchar_t szAnswers[64] = L"";
        dwLength = GetEnvironmentVariableW(L"ZQ_FRAME_GAME_ANSWERS", szAnswers, 64);
        if (dwLength < 64) g_Answers = szAnswers;
        SetInformationAnswerHook(AnswerQuestion);
        AfxSetMessageBoxHook(AnswerBox);
        WriteLine(L"start %s", GetCommandLineW());
        BOOL bStarted = CGameFrameApp::InitInstance();
        WriteLine(bStarted ? L"frame up" : L"frame failed");
        return bStarted;
    }
    int ExitInstance() override {
        int nCode = CGameFrameApp::ExitInstance();
        delete m_pView;
        m_pView = nullptr;
        WriteLine(L"exit");
        return nCode;
    }
    CGameFrameDlg* CreateGameFrameDlg() override {
        m_pView = new CFrameTestView;
        return new CFrameTestDlg(m_pView);
    }

private:
    CFrameTestView* m_pView = nullptr;
};

CFrameTestApp theApp;

}  // namespace

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPWSTR lpCmdLine, int nCmdShow) {
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}
