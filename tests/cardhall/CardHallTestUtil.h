// Helpers of CardHall's tests: the lobby's state as the frame needs it, the
// message boxes answered by script, and modal dialogs driven by a script.
#pragma once
#include "framework/framework.h"
#include <functional>
#include <string>
#include <vector>

namespace lobbytest {

std::string U8(const wchar_t* psz);
inline std::string U8(const std::wstring& s) { return U8(s.c_str()); }

// One message box as the lobby asked for it.
struct HintCall {
    std::wstring text;
    UINT seconds;
    UINT type;
    std::wstring caption;
};
// Answers every box with the next scripted answer (IDOK when none is left)
// and records it; restores the real boxes when it goes.
class ScriptedHints {
public:
    explicit ScriptedHints(std::vector<int> answers = {});
    ~ScriptedHints();
    std::vector<HintCall> Take();
    static ScriptedHints* s_pActive;
    std::vector<int> m_Answers;
    std::vector<HintCall> m_Calls;
};

// Runs script once on the first dialog window of this thread that shows up
// (a window of class "#32770" that is not in the list of those already
// there), from a thread timer that the modal loop dispatches.
class ModalScript {
public:
    explicit ModalScript(std::function<void(HWND)> script);
    ~ModalScript();
    bool Ran() const { return m_bRan; }
    static ModalScript* s_pActive;
    std::function<void(HWND)> m_Script;
    std::vector<HWND> m_Known;
    UINT_PTR m_uTimer;
    bool m_bRan;
};

// Clicks a child control of a dialog (a WM_COMMAND as the button sends it).
void ClickControl(HWND hDialog, UINT uID);

// The logged-on user of the lobby: nobody (0) or a test user.
void SetLoggedOn(bool bLoggedOn);
}  // namespace lobbytest
