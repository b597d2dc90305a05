// Helpers of the web worker tests: the site's scenario, its request log and
// a window that records the messages posted to it.
#pragma once
#include "framework/framework.h"
#include "shared/baselib/BaseLib.h"
#include "servers/ScriptedServer.h"
#include "support/TestSupport.h"
#include <string.h>
#include <string>
#include <vector>

namespace webtest {

inline std::string Scenario(const std::string& Routes, int nStopAfter, int nTimeout = 60) {
    return "{\"timeout\": " + std::to_string(nTimeout) + ", \"stop_after\": " + std::to_string(nStopAfter) +
           ", \"routes\": [" + Routes + "]}";
}

// "request <n> GET <target>" lines as "<target>".
inline std::vector<std::string> Requests(const zqtest::CScriptedServer& Server) {
    std::vector<std::string> Targets;
    for (const std::string& Line : Server.LogLines()) {
        if (Line.rfind("request ", 0) != 0) continue;
        size_t nAt = Line.find(" GET ");
        if (nAt != std::string::npos) Targets.push_back(Line.substr(nAt + 5));
    }
    return Targets;
}

inline std::wstring Widen(const std::string& Text) {
    return std::wstring(Text.begin(), Text.end());
}


// The plain text of the scrambled value that follows pszKey in a target.
inline std::wstring ScrambledValue(const std::string& Target, const char* pszKey) {
    size_t nAt = Target.find(pszKey);
    if (nAt == std::string::npos) return L"(none)";
    std::wstring Scrambled = Widen(Target.substr(nAt + strlen(pszKey)));
    wchar_t szPlain[64] = L"";
    if (!CZQEncrypt::XorCrevasse(Scrambled.c_str(), szPlain, 64)) return L"(bad)";
    return szPlain;
}

// A top-level window that records "message <m> <wParam> <lParam>" for the
// messages at and above WM_USER.
class CRecordingWindow {
public:
    CRecordingWindow() {
        WNDCLASSW Class = {};
        Class.lpfnWndProc = WndProc;
        Class.hInstance = GetModuleHandleW(nullptr);
        Class.lpszClassName = L"WebInfoRecorder";
        RegisterClassW(&Class);
        m_hWnd = CreateWindowExW(0, L"WebInfoRecorder", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        m_Wnd.Attach(m_hWnd);
    }
    ~CRecordingWindow() {
        m_Wnd.Detach();
        DestroyWindow(m_hWnd);
    }
    CWnd* Wnd() { return &m_Wnd; }

private:
    static LRESULT CALLBACK WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
        if (uMsg >= WM_USER && uMsg < 0x8000) {
            zqtest::Record(L"message %u %u %ld", uMsg - WM_USER, (unsigned)wParam, (long)lParam);
            return 0;
        }
        return DefWindowProcW(hWnd, uMsg, wParam, lParam);
    }
    HWND m_hWnd;
    CWnd m_Wnd;
};

}  // namespace webtest
