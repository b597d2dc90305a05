// Helpers of CardHall's tests and the lobby state they run in.
#include "CardHallTestUtil.h"
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/PendingInformation.h"
#include "controls/SkinResourceManager.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

namespace lobbytest {

// Prepares the lobby once for the whole test program and stands in for the person at the screen.
// The environment installs AnswerHint as the message box hook, which takes its answers from the
// active ScriptedHints. ModalScript notes the windows already open, then a thread timer looks for
// a new dialog and hands it to the script. Both callbacks find their object through a static
// pointer, so the object made last is the one in effect.
std::string U8(const wchar_t* psz) {
    if (psz == nullptr) return "(null)";
    int n = WideCharToMultiByte(CP_UTF8, 0, psz, -1, nullptr, 0, nullptr, nullptr);
    std::string s(n > 0 ? n - 1 : 0, '\0');
    // n counts the terminator: L"abc" gives n = 4 and a string of 3 bytes, and the converted null
    // falls on the string's own terminator. An empty text gives n = 1 and needs no second call.
    if (n > 1) WideCharToMultiByte(CP_UTF8, 0, psz, -1, &s[0], n, nullptr, nullptr);
    return s;
}

ScriptedHints* ScriptedHints::s_pActive = nullptr;

namespace {
int AnswerHint(const wchar_t* pszText, UINT nSeconds, UINT uType, const wchar_t* pszCaption) {
    ScriptedHints* p = ScriptedHints::s_pActive;
    if (p == nullptr) return IDOK;
    p->m_Calls.push_back({pszText, nSeconds, uType, pszCaption});
    // The text also goes to the shared log, where tests see its order among the calls of the
    // doubles.
    zqtest::Record(L"hint %s", pszText);
    if (p->m_Answers.empty()) return IDOK;
    int nAnswer = p->m_Answers.front();
    p->m_Answers.erase(p->m_Answers.begin());
    return nAnswer;
}

// The application object of the tests and the lobby's state: HallRes with
// its resource table, the skin.
CWinApp g_TestApp(L"CardHall");

class LobbyEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // AfxWinInit works on the application object, so g_TestApp has to exist by now.
        AfxWinInit(::GetModuleHandleW(nullptr), nullptr, (LPTSTR)L"", SW_SHOW);
        SetInformationAnswerHook(AnswerHint);
        std::wstring bin = zqtest::BinDir();
        g_GlobalUnits.SetProgramFolder(bin.c_str());
        CSkinResourceManager::LoadSkinResource();
        HMODULE hHallRes = ::LoadLibraryW((bin + L"HallRes.dll").c_str());
        typedef void* (*PFN_CREATE)(const GUID&, DWORD);
        PFN_CREATE pfnCreate =
            hHallRes ? reinterpret_cast<PFN_CREATE>(reinterpret_cast<void*>(::GetProcAddress(hHallRes, "CreateHallResource"))) : nullptr;
        IHallResource* pResource = pfnCreate ? static_cast<IHallResource*>(pfnCreate(IID_IHallResource, VER_IHallResource)) : nullptr;
        if (pResource != nullptr) {
            g_GlobalUnits.m_HallResourceModule.m_pInterface = pResource;
            pResource->FillResourceTable(&g_GlobalUnits.m_HallResourceTable);
        }
    }
};
::testing::Environment* const g_pEnvironment = ::testing::AddGlobalTestEnvironment(new LobbyEnvironment);

struct Finder {
    ModalScript* p;
    HWND hFound;
};

BOOL CALLBACK FindNewDialog(HWND hWnd, LPARAM lParam) {
    Finder* f = reinterpret_cast<Finder*>(lParam);
    wchar_t szClass[16] = L"";
    ::GetClassNameW(hWnd, szClass, 16);
    // Returning TRUE goes on with the enumeration. A disabled dialog is passed over, as one is
    // while a modal child is open above it.
    if (wcscmp(szClass, L"#32770") != 0 || !::IsWindowEnabled(hWnd)) return TRUE;
    for (HWND h : f->p->m_Known)
        if (h == hWnd) return TRUE;
    f->hFound = hWnd;
    return FALSE;
}

BOOL CALLBACK CollectWindow(HWND hWnd, LPARAM lParam) {
    reinterpret_cast<ModalScript*>(lParam)->m_Known.push_back(hWnd);
    return TRUE;
}

VOID CALLBACK ModalTimer(HWND, UINT, UINT_PTR, DWORD) {
    ModalScript* p = ModalScript::s_pActive;
    if (p == nullptr || p->m_bRan) return;
    Finder F = {p, nullptr};
    ::EnumThreadWindows(::GetCurrentThreadId(), FindNewDialog, reinterpret_cast<LPARAM>(&F));
    if (F.hFound == nullptr) return;
    // Set before the script runs: a script that pumps messages could otherwise let a waiting timer
    // message start it a second time.
    p->m_bRan = true;
    ::KillTimer(nullptr, p->m_uTimer);
    p->m_Script(F.hFound);
}
}  // namespace

ScriptedHints::ScriptedHints(std::vector<int> answers) : m_Answers(std::move(answers)) { s_pActive = this; }
ScriptedHints::~ScriptedHints() {
    // A later object may have taken the pointer over and must keep it.
    if (s_pActive == this) s_pActive = nullptr;
}
std::vector<HintCall> ScriptedHints::Take() {
    std::vector<HintCall> calls;
    calls.swap(m_Calls);
    return calls;
}

ModalScript* ModalScript::s_pActive = nullptr;

// The open windows are collected before the timer starts, so a dialog already there is not taken
// for the new one.
ModalScript::ModalScript(std::function<void(HWND)> script) : m_Script(std::move(script)), m_uTimer(0), m_bRan(false) {
    ::EnumThreadWindows(::GetCurrentThreadId(), CollectWindow, reinterpret_cast<LPARAM>(this));
    s_pActive = this;
    // Without a window the system picks the timer's id, which KillTimer needs later.
    m_uTimer = ::SetTimer(nullptr, 0, 20, ModalTimer);
}

ModalScript::~ModalScript() {
    if (!m_bRan) ::KillTimer(nullptr, m_uTimer);
    if (s_pActive == this) s_pActive = nullptr;
}

void ClickControl(HWND hDialog, UINT uID) {
    ::SendMessageW(hDialog, WM_COMMAND, MAKEWPARAM(uID, BN_CLICKED), (LPARAM)::GetDlgItem(hDialog, uID));
}

void SetLoggedOn(bool bLoggedOn) {
    // Cleared for a log-on too, so fields not set below are zero and nothing remains of an earlier
    // user.
    memset(&g_GlobalUnits.m_LogonUser, 0, sizeof(g_GlobalUnits.m_LogonUser));
    if (!bLoggedOn) return;
    tagLogonUser& User = g_GlobalUnits.m_LogonUser;
    User.dwUserID = 10086;
    User.dwGameID = 886;
    User.dwExperience = 1200;
    User.lGold = 123456;
    User.dwMedal = 42;
    User.wWebCount = 3;
    lstrcpynW(User.szAccounts, L"测试玩家", 32);
}

}  // namespace lobbytest
