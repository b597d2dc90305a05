// Dialogs, their modal loop, dialog data exchange and the frame window.
#include "framework/FwDialog.h"
#include "framework/FwApp.h"
#include "framework/FwModule.h"
#include "FwState.h"

// ---- modal loops (any window) ----

namespace {
// One message of this thread's queue through PreTranslateMessage and
// dispatch; FALSE at WM_QUIT (its code in *pQuitCode).
BOOL PumpOne(MSG& msg, WPARAM* pQuitCode) {
    // With a thread object, its PumpMessage fetches and handles the message, which is then copied
    // from m_msgCur so that the modal loop can look at it. A thread without one is pumped by hand
    // below.
    if (CWinThread* pThread = AfxGetThread()) {
        if (!pThread->PumpMessage()) {
            *pQuitCode = pThread->m_msgCur.wParam;
            return FALSE;
        }
        msg = pThread->m_msgCur;
        return TRUE;
    }
    if (!::GetMessageW(&msg, nullptr, 0, 0)) {
        *pQuitCode = msg.wParam;
        return FALSE;
    }
    // A message consumed by the pretranslation must not be dispatched as well.
    if (!CWnd::WalkPreTranslateTree(nullptr, &msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    return TRUE;
}

// Tells whether a message is worth another round of idle work. Painting and mouse movement come in
// streams, so they start none: a key press restarts WM_KICKIDLE, a moving mouse does not.
bool IsIdle(const MSG& msg) {
    return msg.message != WM_PAINT && msg.message != 0x0118 && msg.message != WM_MOUSEMOVE &&
           msg.message != WM_NCMOUSEMOVE;
}
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

// Only asks the loop to stop; RunModalLoop itself returns later. The result is stored first, and
// the posted WM_NULL wakes a loop waiting for a message so that it sees the cleared flag. A second
// call just replaces the result.
void CWnd::EndModalLoop(int nResult) {
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        ::PostMessageW(m_hWnd, WM_NULL, 0, 0);
    }
}

// Alternates between idle work while the queue is empty and pumping while it is not, until
// EndModalLoop clears WF_CONTINUEMODAL. It neither creates nor destroys the window, and disabling
// the owner is left to the caller, as DoModal does.
int CWnd::RunModalLoop(DWORD dwFlags) {
    HWND hWnd = m_hWnd;
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    // A window that is still hidden is shown when the queue first runs empty, so it appears after
    // its pending setup messages are done.
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(hWnd);
    m_nFlags |= (WF_MODALLOOP | WF_CONTINUEMODAL);
    MSG msg = {};
    for (;;) {
        // The peek leaves the message in the queue for PumpOne to fetch.
        while (bIdle && !::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (bShowIdle) {
                ::ShowWindow(hWnd, SW_SHOWNORMAL);
                ::UpdateWindow(hWnd);
                bShowIdle = FALSE;
            }
            // The parent hears of idleness once per idle period, as lIdleCount goes back to 0 only
            // after a message that IsIdle accepts.
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != nullptr && lIdleCount == 0)
                ::SendMessageW(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, (LPARAM)hWnd);
            // The window asks for more idle time with a nonzero answer and gets a rising count: 0,
            // 1, 2 and so on. Zero ends the idle phase, and the pump below then waits for a
            // message.
            if ((dwFlags & MLF_NOKICKIDLE) || !::SendMessageW(hWnd, WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++))
                bIdle = FALSE;
        }
        do {
            // Checked before waiting too, because an idle handler may already have ended the loop.
            if (!ContinueModal()) goto ExitModal;
            WPARAM quitCode = 0;
            if (!PumpOne(msg, &quitCode)) {
                // The program is ending: the loop gives way and WM_QUIT stays queued.
                ::PostQuitMessage((int)quitCode);
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return -1;
            }
            // These two messages show a hidden window at once, without waiting for an empty queue.
            if (bShowIdle && (msg.message == 0x0118 || msg.message == WM_SYSKEYDOWN)) {
                ::ShowWindow(hWnd, SW_SHOWNORMAL);
                ::UpdateWindow(hWnd);
                bShowIdle = FALSE;
            }
            // The handler just run may have called EndModalLoop; leaving here avoids another wait.
            if (!ContinueModal()) goto ExitModal;
            if (IsIdle(msg)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
ExitModal:
    // Both flags are cleared, so a later EndDialog does not take the loop for a running one.
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

// ---- dialog data exchange ----

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_hWndLastControl(nullptr),
      m_bEditLastControl(FALSE) {}

// Finds the control and remembers it as the one Fail will point to. A missing control ends the
// exchange through Fail, while the control before it is still the remembered one.
HWND CDataExchange::PrepareCtrl(int nIDC) {
    HWND hWndCtrl = ::GetDlgItem(m_pDlgWnd->GetSafeHwnd(), nIDC);
    if (hWndCtrl == nullptr) {
        AfxTraceLine(L"Framework: dialog data exchange: no control %d in the dialog", nIDC);
        Fail();
    }
    m_hWndLastControl = hWndCtrl;
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) {
    HWND hWndCtrl = PrepareCtrl(nIDC);
    // Set after PrepareCtrl, which clears it.
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

// Ends the exchange by exception. When saving, the offending control first gets the focus and an
// edit has its whole text selected, so the user can retype it.
void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_hWndLastControl != nullptr) {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl) ::SendMessageW(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
    // The exchange runs repeatedly and in both directions, but a control is to be subclassed only
    // the first time.
    if (rControl.m_hWnd != nullptr) return;
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWndCtrl)) {
        AfxTraceLine(L"Framework: dialog data exchange: control %d is already attached", nIDC);
        pDX->Fail();
    }
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    CWnd ctrl(hWndCtrl);
    if (pDX->m_bSaveAndValidate)
        ctrl.GetWindowText(value);
    else
        ctrl.SetWindowText(value);
    // The wrapper merely borrows the handle, so it is cleared before the destructor runs and the
    // dialog's control is left alone.
    ctrl.m_hWnd = nullptr;
}

namespace {
// A whole number of the type's range in an edit, both ways; a saved text
// that is not one fails the exchange.
template <class T>
void ExchangeNumber(CDataExchange* pDX, int nIDC, T& value, __int64 lo, __int64 hi, const wchar_t* format) {
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    CWnd ctrl(hWndCtrl);
    CString text;
    if (pDX->m_bSaveAndValidate) {
        ctrl.GetWindowText(text);
        // Cleared before Fail below can throw, so that unwinding does not destroy a wrapper still
        // holding the dialog's control.
        ctrl.m_hWnd = nullptr;
        text.Trim();
        const wchar_t* p = text;
        wchar_t* end = nullptr;
        __int64 v = *p ? _wcstoi64(p, &end, 10) : 0;
        // Empty text, trailing characters such as in "12a" and values out of range fail, and value
        // keeps its old content. Reading in 64 bits makes the range test work: 3000000000 fails
        // for int but passes for UINT, and -1 fails for UINT.
        if (*p == 0 || end == p || *end != 0 || v < lo || v > hi) pDX->Fail();
        value = (T)v;
    } else {
        // The value goes through a variable argument list, so the format must match T, as %d for
        // int and %u for UINT.
        text.Format(format, value);
        ctrl.SetWindowText(text);
        ctrl.m_hWnd = nullptr;
    }
}
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
    ExchangeNumber(pDX, nIDC, value, INT_MIN, INT_MAX, L"%d");
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
    ExchangeNumber(pDX, nIDC, value, 0, UINT_MAX, L"%u");
}

// The value is the button state and not a plain flag: a three-state box can also give 2, for
// indeterminate.
void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = (int)::SendMessageW(hWndCtrl, BM_GETCHECK, 0, 0);
    else
        ::SendMessageW(hWndCtrl, BM_SETCHECK, (WPARAM)value, 0);
}

// With nothing selected the index is saved as -1, and loading -1 clears the selection.
void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = (int)::SendMessageW(hWndCtrl, CB_GETCURSEL, 0, 0);
    else
        ::SendMessageW(hWndCtrl, CB_SETCURSEL, (WPARAM)index, 0);
}

void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    CWnd ctrl(hWndCtrl);
    if (pDX->m_bSaveAndValidate) {
        ctrl.GetWindowText(value);
    } else {
        // Searches from the top for an item that begins with the value, ignoring case. Only if
        // there is none is the value written as the combo box's text.
        if (::SendMessageW(hWndCtrl, CB_SELECTSTRING, (WPARAM)-1, (LPARAM)(LPCWSTR)value) == CB_ERR)
            ctrl.SetWindowText(value);
    }
    ctrl.m_hWnd = nullptr;
}

// Must directly follow the DDX call for the same control, because both Fail and the length limit
// act on the control prepared last. On loading, just edits prepared through PrepareEditCtrl get a
// typing limit.
void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars) {
    if (pDX->m_bSaveAndValidate) {
        if (value.GetLength() > nChars) pDX->Fail();
    } else if (pDX->m_hWndLastControl != nullptr && pDX->m_bEditLastControl) {
        ::SendMessageW(pDX->m_hWndLastControl, EM_LIMITTEXT, nChars, 0);
    }
}

// ---- CDialog ----

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() : m_lpszTemplateName(nullptr), m_nIDHelp(0), m_pParentWnd(nullptr) {}

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_lpszTemplateName(MAKEINTRESOURCEW(nIDTemplate)), m_nIDHelp(nIDTemplate), m_pParentWnd(pParentWnd) {}

// A name is duplicated, so the caller's string need not outlive the call, while a resource id is
// kept as it is. Anything that frees m_lpszTemplateName must therefore test IS_INTRESOURCE first.
CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : m_lpszTemplateName(nullptr), m_nIDHelp(0), m_pParentWnd(pParentWnd) {
    if (IS_INTRESOURCE(lpszTemplateName)) {
        m_lpszTemplateName = lpszTemplateName;
        m_nIDHelp = (UINT)(UINT_PTR)lpszTemplateName;
    } else if (lpszTemplateName != nullptr) {
        m_lpszTemplateName = _wcsdup(lpszTemplateName);
    }
}

CDialog::~CDialog() {
    if (m_lpszTemplateName != nullptr && !IS_INTRESOURCE(m_lpszTemplateName)) free((void*)m_lpszTemplateName);
    // The map check makes sure that the window still belongs to this object. The derived part is
    // already gone here, so its overrides no longer run during this destruction.
    if (m_hWnd != nullptr && FromHandlePermanent(m_hWnd) == this) DestroyWindow();
}

namespace {
// The template through the resource chain; null (with the module null)
// when no module of the chain holds it.
LPCDLGTEMPLATE FindTemplate(LPCTSTR lpszTemplateName, HINSTANCE* phInst) {
    *phInst = nullptr;
    if (lpszTemplateName == nullptr) return nullptr;
    HINSTANCE hInst = AfxFindResourceHandle(lpszTemplateName, (LPCWSTR)RT_DIALOG);
    HRSRC hResource = hInst ? ::FindResourceW(hInst, lpszTemplateName, (LPCWSTR)RT_DIALOG) : nullptr;
    if (hResource == nullptr) return nullptr;
    HGLOBAL hTemplate = ::LoadResource(hInst, hResource);
    if (hTemplate == nullptr) return nullptr;
    *phInst = hInst;
    // Resource memory belongs to its module and is not freed; the pointer holds as long as the
    // module stays loaded.
    return (LPCDLGTEMPLATE)::LockResource(hTemplate);
}

void TraceMissingTemplate(LPCTSTR lpszTemplateName) {
    if (IS_INTRESOURCE(lpszTemplateName))
        AfxTraceLine(L"Framework: dialog template %u not found", (UINT)(UINT_PTR)lpszTemplateName);
    else
        AfxTraceLine(L"Framework: dialog template %s not found", lpszTemplateName ? lpszTemplateName : L"(none)");
}
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) {
    return Create(MAKEINTRESOURCEW(nIDTemplate), pParentWnd);
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
    // Replaces the stored name with an owned copy of the new one. The same pointer is left alone,
    // since freeing it would destroy the name about to be used.
    if (lpszTemplateName != m_lpszTemplateName) {
        if (m_lpszTemplateName != nullptr && !IS_INTRESOURCE(m_lpszTemplateName)) free((void*)m_lpszTemplateName);
        m_lpszTemplateName = IS_INTRESOURCE(lpszTemplateName) ? lpszTemplateName : _wcsdup(lpszTemplateName);
    }
    // A help id that is already set wins over the template's id.
    if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0) m_nIDHelp = (UINT)(UINT_PTR)lpszTemplateName;
    if (pParentWnd == nullptr) pParentWnd = AfxGetMainWnd();
    m_pParentWnd = pParentWnd;
    HINSTANCE hInst = nullptr;
    LPCDLGTEMPLATE lpTemplate = FindTemplate(m_lpszTemplateName, &hInst);
    if (lpTemplate == nullptr) {
        TraceMissingTemplate(m_lpszTemplateName);
        return FALSE;
    }
    return CreateDlgIndirect(lpTemplate, pParentWnd, hInst);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst) {
    if (lpDialogTemplate == nullptr) return FALSE;
    if (pParentWnd == nullptr) pParentWnd = AfxGetMainWnd();
    m_pParentWnd = pParentWnd;
    return CreateDlgIndirect(lpDialogTemplate, pParentWnd, hInst);
}

// Common creation path for modal and modeless dialogs. FALSE does not always mean failure: a
// dialog that ends itself in OnInitDialog also gives FALSE, with its result in m_nModalResult.
BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst) {
    if (m_hWnd != nullptr) return FALSE;
    if (hInst == nullptr) hInst = AfxGetResourceHandle();
    m_nModalResult = -1;
    // Set before creation so that EndDialog in OnInitDialog has a flag to clear; the test near the
    // end relies on it.
    m_nFlags |= WF_CONTINUEMODAL;
    FwCreationScope scope;
    // The object has to be tied to the window during creation, because AfxDlgProc looks it up by
    // handle as soon as WM_INITDIALOG arrives.
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParamW(hInst, lpDialogTemplate, pParentWnd->GetSafeHwnd(), AfxDlgProc, 0);
    if (!AfxUnhookWindowCreate()) {
        if (hWnd != nullptr) ::DestroyWindow(hWnd);
        m_nFlags &= ~WF_CONTINUEMODAL;
        return FALSE;
    }
    // A fault of OnInitDialog: the dialog is not made, the caller gets the fault.
    if (AfxThreadState().pendingCreate) {
        if (hWnd != nullptr && ::IsWindow(hWnd)) ::DestroyWindow(hWnd);
        m_nFlags &= ~WF_CONTINUEMODAL;
        // This comes last because it passes the fault on to the caller; the window and the flag
        // must be settled by then.
        scope.Finish();
    }
    // EndDialog during OnInitDialog: the dialog ends before it ever shows.
    if (hWnd != nullptr && !(m_nFlags & WF_CONTINUEMODAL)) {
        ::DestroyWindow(hWnd);
        hWnd = nullptr;
    }
    return hWnd != nullptr;
}

// Picks the window that owns the dialog and is disabled meanwhile. It climbs from a child to its
// top-level window, since disabling the child alone would leave the rest usable. Only the fallback
// to the main window goes on to the last active popup.
HWND CDialog::PreModal() {
    HWND hWnd = m_pParentWnd->GetSafeHwnd();
    bool bGiven = hWnd != nullptr;
    if (!bGiven) hWnd = AfxGetMainWnd()->GetSafeHwnd();
    while (hWnd != nullptr && (::GetWindowLongW(hWnd, GWL_STYLE) & WS_CHILD)) hWnd = ::GetParent(hWnd);
    if (!bGiven && hWnd != nullptr) hWnd = ::GetLastActivePopup(hWnd);
    if (hWnd != nullptr && !::IsWindow(hWnd)) hWnd = nullptr;
    return hWnd;
}

// Disables the owner, creates the dialog, runs the loop, then undoes these steps in a fixed order
// before any fault goes on. Returns -1 when the dialog could not be made, otherwise what was given
// to EndDialog.
INT_PTR CDialog::DoModal() {
    HINSTANCE hInst = nullptr;
    LPCDLGTEMPLATE lpTemplate = FindTemplate(m_lpszTemplateName, &hInst);
    if (lpTemplate == nullptr) {
        TraceMissingTemplate(m_lpszTemplateName);
        return -1;
    }
    HWND hWndParent = PreModal();
    BOOL bEnableParent = FALSE;
    // An owner already disabled by someone else is not touched, so it is not enabled by mistake
    // afterwards.
    if (hWndParent != nullptr && hWndParent != ::GetDesktopWindow() && ::IsWindowEnabled(hWndParent)) {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }
    std::exception_ptr fault;
    try {
        if (CreateDlgIndirect(lpTemplate, CWnd::FromHandle(hWndParent), hInst)) {
            if (m_nFlags & WF_CONTINUEMODAL) {
                DWORD dwFlags = MLF_SHOWONIDLE;
                if (GetStyle() & DS_NOIDLEMSG) dwFlags |= MLF_NOIDLEMSG;
                // The loop's own return value is not needed: if WM_QUIT ends it, m_nModalResult
                // still holds the -1 set by CreateDlgIndirect unless EndDialog changed it.
                RunModalLoop(dwFlags);
            }
            if (m_hWnd != nullptr)
                ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                               SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        }
    } catch (CException* e) {
        // A framework exception ends here: it is deleted and reported as -1. Exceptions of other
        // types are rethrown below.
        e->Delete();
        m_nModalResult = -1;
    } catch (...) {
        // OnInitDialog's fault goes to DoModal's caller once the owner is free again.
        fault = std::current_exception();
        m_nModalResult = -1;
    }
    // The owner is enabled before activation moves and the dialog is destroyed, because a disabled
    // window cannot be activated and another program's window could come forward.
    if (bEnableParent) ::EnableWindow(hWndParent, TRUE);
    if (hWndParent != nullptr && m_hWnd != nullptr && ::GetActiveWindow() == m_hWnd) ::SetActiveWindow(hWndParent);
    if (m_hWnd != nullptr) DestroyWindow();
    if (fault) std::rethrow_exception(fault);
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
    // During OnInitDialog no loop runs yet, but WF_CONTINUEMODAL is already set, so the result is
    // stored and the flag cleared then too.
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL)) EndModalLoop(nResult);
    if (m_hWnd != nullptr) ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    // TRUE lets Windows focus the first control; an override that sets the focus itself returns
    // FALSE.
    return TRUE;
}

void CDialog::OnOK() {
    // A failed validation leaves the dialog open with the focus on the control at fault.
    if (!UpdateData(TRUE)) return;
    EndDialog(IDOK);
}

// No data is saved, so the variables bound to the controls keep their values.
void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
    // Escape in a multi-line edit would be eaten by the edit: cancel instead.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_CANCEL) &&
        (::GetWindowLongW(pMsg->hwnd, GWL_STYLE) & ES_MULTILINE)) {
        wchar_t cls[16];
        // The style bit means other things in other window classes, so the class is checked as
        // well. Longer class names are cut at 15 characters and cannot match.
        if (::GetClassNameW(pMsg->hwnd, cls, CountArray(cls)) && _wcsicmp(cls, L"Edit") == 0 &&
            ::IsChild(m_hWnd, pMsg->hwnd)) {
            HWND hItem = ::GetDlgItem(m_hWnd, IDCANCEL);
            // A disabled Cancel button blocks the key, while a dialog without such a button still
            // gets the command.
            if (hItem == nullptr || ::IsWindowEnabled(hItem)) {
                ::SendMessageW(m_hWnd, WM_COMMAND, IDCANCEL, 0);
                return TRUE;
            }
        }
    }
    return PreTranslateInput(pMsg);
}

// Acts on WM_INITDIALOG alone and answers FALSE to the rest, which leaves those messages to the
// default dialog handling.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) return FALSE;
    try {
        CDialog* pDlg = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hWnd));
        return pDlg != nullptr ? (INT_PTR)pDlg->OnInitDialog() : TRUE;
    } catch (...) {
        // A C++ exception must not unwind through the Windows call that led here. It is kept, and
        // CreateDlgIndirect picks it up once that call has returned.
        AfxKeepCreationFault(L"OnInitDialog");
        return TRUE;
    }
}

// ---- CFrameWnd ----

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_CLOSE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd() : m_hAccelTable(nullptr), m_nIDHelp(0) {}

CFrameWnd::~CFrameWnd() {
    if (m_hAccelTable != nullptr) ::DestroyAcceleratorTable(m_hAccelTable);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs) {
    // Fills in a class only if the caller named none. The colour index is raised by one because
    // Windows expects it so in place of a brush.
    if (cs.lpszClass == nullptr) cs.lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                                                                    ::LoadCursorW(nullptr, IDC_ARROW),
                                                                    (HBRUSH)(COLOR_WINDOW + 1), nullptr);
    return TRUE;
}

BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCTSTR lpszMenuName, DWORD dwExStyle, void*) {
    HMENU hMenu = nullptr;
    if (lpszMenuName != nullptr) {
        HINSTANCE hInst = AfxFindResourceHandle(lpszMenuName, (LPCWSTR)RT_MENU);
        hMenu = ::LoadMenuW(hInst, lpszMenuName);
        if (hMenu == nullptr) {
            AfxTraceLine(L"Framework: frame menu not found");
            PostNcDestroy();   // as every other failure of Create: the frame is gone
            return FALSE;
        }
    }
    // FWS_ADDTOTITLE is a flag of the framework and means nothing to Windows, so it is taken out.
    // After a failure the frame may already be deleted, and so only locals are used.
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle & ~FWS_ADDTOTITLE, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, pParentWnd->GetSafeHwnd(), hMenu)) {
        // The menu belongs to the window only once that exists; until then it has to be destroyed
        // here.
        if (hMenu != nullptr) ::DestroyMenu(hMenu);
        return FALSE;
    }
    return TRUE;
}

// One resource id names the title string, icon, menu and accelerators. Icon, menu and accelerators
// are optional, each being looked up before it is loaded.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, void* pContext) {
    m_nIDHelp = nIDResource;
    CString title;
    title.LoadString(nIDResource);
    int nl = title.Find(L'\n');
    // The title is the part before the first line break: "Editor\nText" gives "Editor".
    if (nl >= 0) title = title.Left(nl);
    LPCWSTR res = MAKEINTRESOURCEW(nIDResource);
    HINSTANCE hIconInst = AfxFindResourceHandle(res, (LPCWSTR)RT_GROUP_ICON);
    HICON hIcon = ::FindResourceW(hIconInst, res, (LPCWSTR)RT_GROUP_ICON) ? ::LoadIconW(hIconInst, res) : nullptr;
    LPCTSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, ::LoadCursorW(nullptr, IDC_ARROW),
                                            (HBRUSH)(COLOR_WINDOW + 1), hIcon);
    HINSTANCE hMenuInst = AfxFindResourceHandle(res, (LPCWSTR)RT_MENU);
    // Create treats a named menu that cannot be loaded as an error, so an absent one is passed as
    // null.
    LPCTSTR lpszMenu = ::FindResourceW(hMenuInst, res, (LPCWSTR)RT_MENU) ? res : nullptr;
    // No member may be touched after a failure here, since the frame is gone; this is why the
    // accelerators are loaded afterwards.
    if (!Create(lpszClass, title, dwDefaultStyle, rectDefault, pParentWnd, lpszMenu, 0, pContext)) return FALSE;
    HINSTANCE hAccelInst = AfxFindResourceHandle(res, (LPCWSTR)RT_ACCELERATOR);
    if (::FindResourceW(hAccelInst, res, (LPCWSTR)RT_ACCELERATOR)) m_hAccelTable = ::LoadAcceleratorsW(hAccelInst, res);
    return TRUE;
}

void CFrameWnd::RecalcLayout(BOOL) {}

void CFrameWnd::ActivateFrame(int nCmdShow) {
    // -1 leaves the choice to the frame: a minimized one is restored, another is shown as it is.
    if (nCmdShow == -1) nCmdShow = ::IsIconic(m_hWnd) ? SW_RESTORE : SW_SHOW;
    ::ShowWindow(m_hWnd, nCmdShow);
    ::BringWindowToTop(m_hWnd);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg) {
    if (CWnd::PreTranslateMessage(pMsg)) return TRUE;
    // Accelerators are tried after the base class and for keyboard messages alone; a match sends
    // the command and consumes the key.
    if (m_hAccelTable != nullptr && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
        return ::TranslateAcceleratorW(m_hWnd, m_hAccelTable, pMsg);
    return FALSE;
}

// Offers a command to the frame first and then to the application object, so a frame handler takes
// precedence.
BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo)) return TRUE;
    CWinApp* pApp = AfxGetApp();
    return pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// The frame deletes itself with its window, so it must be created with new and no pointer to it
// may be used after the window is destroyed.
void CFrameWnd::PostNcDestroy() { delete this; }

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct) { return CWnd::OnCreate(lpCreateStruct); }

// Destroying the window also deletes this object through PostNcDestroy, so an override must not
// use members after calling this.
void CFrameWnd::OnClose() { DestroyWindow(); }

void CFrameWnd::OnSize(UINT nType, int cx, int cy) {
    CWnd::OnSize(nType, cx, cy);
    // A minimized frame has no useful client area, so the layout is left as it was.
    if (nType != SIZE_MINIMIZED) RecalcLayout();
}
