// Records the messages one window receives, sent or posted, of a few kinds,
// as lines to compare with an expected sequence ("WM_COMMAND 800 0",
// "WM_CLOSE", "WM_DESTROY"). One trace at a time, on the calling thread.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace zqtest {

// Two hooks on the constructing thread feed one filter: OnSent sees messages sent to windows,
// OnPosted those taken from the queue, and both call Add, which keeps a line when the window and
// the message id match. The hook procedures are static and find their object through s_pActive, so
// a second live trace would take over the lines of the first. Take hands over what has gathered so
// far.
class MessageTrace {
public:
    typedef std::vector<std::wstring> Lines;

    MessageTrace(HWND hWnd, std::vector<UINT> Messages) : m_hWnd(hWnd), m_Messages(std::move(Messages)) {
        // Set before the hooks go in, so a callback always finds its object; the window must
        // belong to this thread, because the hooks see no other.
        s_pActive = this;
        m_hSent = ::SetWindowsHookExW(WH_CALLWNDPROC, OnSent, nullptr, ::GetCurrentThreadId());
        m_hPosted = ::SetWindowsHookExW(WH_GETMESSAGE, OnPosted, nullptr, ::GetCurrentThreadId());
    }
    ~MessageTrace() {
        if (m_hSent != nullptr) ::UnhookWindowsHookEx(m_hSent);
        if (m_hPosted != nullptr) ::UnhookWindowsHookEx(m_hPosted);
        s_pActive = nullptr;
    }
    MessageTrace(const MessageTrace&) = delete;
    MessageTrace& operator=(const MessageTrace&) = delete;

    bool IsHooked() const { return m_hSent != nullptr && m_hPosted != nullptr; }
    Lines Take() {
        Lines Taken;
        Taken.swap(m_Lines);
        return Taken;
    }

private:
    static std::wstring Name(UINT uMsg) {
        switch (uMsg) {
        case WM_COMMAND: return L"WM_COMMAND";
        case WM_CLOSE: return L"WM_CLOSE";
        case WM_DESTROY: return L"WM_DESTROY";
        case WM_SYSCOMMAND: return L"WM_SYSCOMMAND";
        case WM_LBUTTONDOWN: return L"WM_LBUTTONDOWN";
        case WM_LBUTTONUP: return L"WM_LBUTTONUP";
        }
        return L"message " + std::to_wstring(uMsg);
    }
    void Add(HWND hWnd, UINT uMsg, WPARAM wParam) {
        if (hWnd != m_hWnd) return;
        // The loop runs on after a match, so an id listed twice yields two lines per message.
        for (UINT uWanted : m_Messages) {
            if (uWanted != uMsg) continue;
            std::wstring Line = Name(uMsg);
            // The low word is the command id and the high word the notification code: wParam
            // 0x00010320 gives "WM_COMMAND 800 1".
            if (uMsg == WM_COMMAND)
                Line += L" " + std::to_wstring(LOWORD(wParam)) + L" " + std::to_wstring(HIWORD(wParam));
            m_Lines.push_back(Line);
        }
    }
    static LRESULT CALLBACK OnSent(int nCode, WPARAM wParam, LPARAM lParam) {
        if (nCode == HC_ACTION && s_pActive != nullptr) {
            const CWPSTRUCT* p = reinterpret_cast<const CWPSTRUCT*>(lParam);
            s_pActive->Add(p->hwnd, p->message, p->wParam);
        }
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }
    static LRESULT CALLBACK OnPosted(int nCode, WPARAM wParam, LPARAM lParam) {
        // A message peeked with PM_NOREMOVE stays queued and comes by again, so it is counted only
        // on removal.
        if (nCode == HC_ACTION && wParam == PM_REMOVE && s_pActive != nullptr) {
            const MSG* p = reinterpret_cast<const MSG*>(lParam);
            s_pActive->Add(p->hwnd, p->message, p->wParam);
        }
        return ::CallNextHookEx(nullptr, nCode, wParam, lParam);
    }

    HWND m_hWnd;
    std::vector<UINT> m_Messages;
    Lines m_Lines;
    HHOOK m_hSent = nullptr;
    HHOOK m_hPosted = nullptr;
    static inline MessageTrace* s_pActive = nullptr;
};

}  // namespace zqtest
