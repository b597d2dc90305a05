// The tray icon: the shell calls each operation makes, recorded through the
// replaceable shell function (there is no tray host under Xvfb).
#include "SkinTestUtil.h"
#include "controls/SkinSystemTrayIcon.h"

namespace {

// The recorder is a plain function without an object, so its log has to be global. It is emptied
// before each case.
std::vector<std::wstring> g_Calls;

// Stands in for the shell and reports success. The structure is written out as text during the
// call, so nothing depends on the caller's memory afterwards.
BOOL WINAPI RecordNotify(DWORD dwMessage, PNOTIFYICONDATAW p) {
    const wchar_t* names[] = {L"add", L"modify", L"delete"};
    wchar_t line[200];
    // Handles are reduced to 0 or 1 because their values differ between runs. The bound keeps an
    // unknown message from indexing past the three names.
    swprintf(line, 200, L"%ls size=%u wnd=%d id=%u flags=%u msg=%X icon=%d tip=%ls", dwMessage <= 2 ? names[dwMessage] : L"?",
             (UINT)p->cbSize, p->hWnd != nullptr, p->uID, p->uFlags, p->uCallbackMessage, p->hIcon != nullptr,
             p->szTip);
    g_Calls.push_back(line);
    return TRUE;
}

class TrayIconTest : public testing::Test {
protected:
    void SetUp() override {
        // The function is shared by the whole class, so the previous one is kept and put back in
        // TearDown. Otherwise later tests would still call the recorder.
        m_pfnOld = CSkinSystemTrayIcon::SetNotifyIconFunction(RecordNotify);
        g_Calls.clear();
        m_hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
    }
    void TearDown() override { CSkinSystemTrayIcon::SetNotifyIconFunction(m_pfnOld); }
    CSkinSystemTrayIcon::PFN_NOTIFYICON m_pfnOld = nullptr;
    HICON m_hIcon = nullptr;
    // A window that already exists, so the tests need not create one.
    HWND m_hWnd = ::GetDesktopWindow();
};

}  // namespace

TEST_F(TrayIconTest, CallSequences) {
    // Together with its terminating null this tip takes 64 characters. The case below passes 66
    // and expects the last three to go.
    std::wstring tip63(63, L'b');
    struct Case {
        const char* name;
        // Runs on an icon that is initialised but not shown. The expected calls also include what
        // the destructor adds after this step.
        std::function<void(CSkinSystemTrayIcon&)> run;
        std::vector<std::wstring> calls;
    } cases[] = {
        {"two shows add once, modify once; the destructor deletes",
         [&](CSkinSystemTrayIcon& t) {
             // Without a tip the add carries flags 2, the icon alone. The second show finds the
             // icon present and becomes a modify with flags 7.
             t.ShowTrayIcon(m_hIcon);
             t.ShowTrayIcon(m_hIcon, L"大厅");
         },
         {L"add size=152 wnd=1 id=7 flags=2 msg=0 icon=1 tip=",
          L"modify size=152 wnd=1 id=7 flags=7 msg=464 icon=1 tip=大厅", L"delete size=152 wnd=1 id=7 flags=0 msg=0 icon=0 tip="}},
        {"a tip before showing is only stored",
         [&](CSkinSystemTrayIcon& t) {
             t.SetIconTip(L"stored");
             EXPECT_STREQ(L"stored", t.GetIconTip());
             t.ShowTrayIcon(m_hIcon, L"shown");
             // Once the icon is shown, a new tip goes to the shell at once, with flags 4 and no
             // icon.
             t.SetIconTip(L"later");
             EXPECT_STREQ(L"later", t.GetIconTip());
         },
         {L"add size=152 wnd=1 id=7 flags=7 msg=464 icon=1 tip=shown",
          L"modify size=152 wnd=1 id=7 flags=4 msg=0 icon=0 tip=later", L"delete size=152 wnd=1 id=7 flags=0 msg=0 icon=0 tip="}},
        {"tips are cut to 63 characters",
         [&](CSkinSystemTrayIcon& t) { t.ShowTrayIcon(m_hIcon, (tip63 + L"cut").c_str()); },
         {L"add size=152 wnd=1 id=7 flags=7 msg=464 icon=1 tip=" + tip63, L"delete size=152 wnd=1 id=7 flags=0 msg=0 icon=0 tip="}},
        {"delete when hidden calls nothing; when shown, once",
         [&](CSkinSystemTrayIcon& t) {
             // Deleting counts as success when there is nothing to delete, and the same holds for
             // the repeated delete below.
             EXPECT_TRUE(t.DeleteTrayIcon());
             t.ShowTrayIcon(m_hIcon);
             EXPECT_TRUE(t.DeleteTrayIcon());
             EXPECT_TRUE(t.DeleteTrayIcon());
         },
         {L"add size=152 wnd=1 id=7 flags=2 msg=0 icon=1 tip=", L"delete size=152 wnd=1 id=7 flags=0 msg=0 icon=0 tip="}},
        {"the destructor deletes a shown icon",
         [&](CSkinSystemTrayIcon& t) { t.ShowTrayIcon(m_hIcon); },
         {L"add size=152 wnd=1 id=7 flags=2 msg=0 icon=1 tip=", L"delete size=152 wnd=1 id=7 flags=0 msg=0 icon=0 tip="}},
    };
    for (const Case& c : cases) {
        g_Calls.clear();
        {
            // The inner scope ends the icon's life before the comparison, so the destructor's
            // delete is already in the log.
            CSkinSystemTrayIcon tray;
            EXPECT_TRUE(tray.InitTrayIcon(m_hWnd, 7));
            c.run(tray);
        }
        EXPECT_EQ(c.calls, g_Calls) << c.name;
    }
}
