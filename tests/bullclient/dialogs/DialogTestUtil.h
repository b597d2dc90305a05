// What the dialog tests share: the application, a main window that records
// the control requests it is sent as their bytes, a message-box seam that
// records the boxes, and the template-place check.
#pragma once
#include <gtest/gtest.h>
#include <string>
#include "controls/SkinResourceManager.h"
#include "framework/framework.h"
#include "games/bullclient/AdminControlDlg.h"
#include "support/TestSupport.h"

namespace bulldialogs {

// The game dialog's stand-in: every WM_CONTROL_REQUEST becomes a log line
// with the request's 21 bytes in hex.
class CMainRecorder : public CWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_CONTROL_REQUEST) {
            const BYTE* p = reinterpret_cast<const BYTE*>(wParam);
            std::wstring Hex;
            for (size_t i = 0; i < sizeof(tagControlRequest); i++) {
                wchar_t sz[4];
                swprintf(sz, 4, L"%02x", p[i]);
                Hex += sz;
            }
            zqtest::Record(L"request %ls lParam %d", Hex.c_str(), (int)lParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

inline int CALLBACK RecordBox(HWND, LPCTSTR lpszText, LPCTSTR, UINT nType) {
    zqtest::Record(L"box %ls type %u", lpszText, nType);
    return IDOK;
}

class DialogTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static CWinApp s_App(L"BullDialogsTest");
        static bool s_bInit = false;
        if (s_bInit) return;
        s_bInit = true;
        AfxWinInit(GetModuleHandleW(nullptr), nullptr, (LPTSTR)L"", SW_SHOW);
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
        ::InitCommonControlsEx(&icc);
        CSkinResourceManager::LoadSkinResource();
    }
    void SetUp() override {
        ASSERT_TRUE(m_Main.CreateEx(0, AfxRegisterWndClass(0), L"BullClient", WS_OVERLAPPEDWINDOW,
                                    CRect(0, 0, 200, 100), nullptr, 0));
        AfxGetApp()->m_pMainWnd = &m_Main;
        m_pfnOldBox = AfxSetMessageBoxHook(RecordBox);
        zqtest::TakeLog();
    }
    void TearDown() override {
        AfxSetMessageBoxHook(m_pfnOldBox);
        AfxGetApp()->m_pMainWnd = nullptr;
        m_Main.DestroyWindow();
        zqtest::DrainMessages();
        zqtest::TakeLog();
    }
    static std::wstring Title(CWnd& Wnd) {
        wchar_t sz[128] = {};
        Wnd.GetWindowText(sz, 128);
        return sz;
    }
    static std::wstring ItemText(CWnd& Dlg, UINT uID) {
        wchar_t sz[128] = {};
        Dlg.GetDlgItem(uID)->GetWindowText(sz, 128);
        return sz;
    }
    static void Click(CWnd& Dlg, UINT uID) {
        ::SendMessageW(Dlg.GetDlgItem(uID)->GetSafeHwnd(), BM_CLICK, 0, 0);
        zqtest::DrainMessages();
    }
    // The control's rectangle in the dialog against the template's units;
    // the dialog manager maps the place and the size each on its own.
    static void ExpectPlace(CWnd& Dlg, UINT uID, int x, int y, int cx, int cy, bool bSize = true) {
        CWnd* pItem = Dlg.GetDlgItem(uID);
        ASSERT_NE(nullptr, pItem) << uID;
        CRect rcPlace(x, y, x, y), rcSize(0, 0, cx, cy);
        ::MapDialogRect(Dlg.GetSafeHwnd(), &rcPlace);
        ::MapDialogRect(Dlg.GetSafeHwnd(), &rcSize);
        CRect rcItem;
        pItem->GetWindowRect(&rcItem);
        Dlg.ScreenToClient(&rcItem);
        EXPECT_EQ(rcPlace.TopLeft(), rcItem.TopLeft()) << uID;
        if (bSize) {
            EXPECT_EQ(rcSize.Size(), rcItem.Size()) << uID;
        }
    }

    CMainRecorder m_Main;
    AFX_MESSAGEBOX_HOOK m_pfnOldBox = nullptr;
};

}  // namespace bulldialogs
