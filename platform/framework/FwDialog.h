// Dialogs from .rc templates (modal and modeless), dialog data exchange, and
// the frame window of a program's main window.
#pragma once
#include "framework/FwWnd.h"

// CDataExchange: one run of DoDataExchange, to the controls or from them.
class FW_API CDataExchange {
public:
    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate);
    // The control's handle; a missing control fails the exchange.
    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    // Stops the exchange (UpdateData returns FALSE), focusing the last control.
    [[noreturn]] void Fail();

    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl;
    BOOL m_bEditLastControl;
};

// Subclasses the dialog's control nIDC with the object (once).
FW_API void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
FW_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
// A saved text that is not a whole number fails the exchange.
FW_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value);
FW_API void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
FW_API void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value);
FW_API void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
FW_API void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
FW_API void AFXAPI DDV_MaxChars(CDataExchange* pDX, const CString& value, int nChars);

// CDialog: a dialog window made from a template found through the resource
// chain; DoModal runs its own loop with the owner disabled, Create makes it
// modeless. IDOK and IDCANCEL reach OnOK and OnCancel.
class FW_API CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    virtual ~CDialog();

    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    virtual BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr,
                                HINSTANCE hInst = nullptr);
    // The button that ended the dialog (EndDialog's value), or -1 when the
    // dialog could not be made.
    virtual INT_PTR DoModal();

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    void EndDialog(int nResult);
    BOOL PreTranslateMessage(MSG* pMsg) override;

    void SetDefID(UINT nID) { ::SendMessageW(m_hWnd, DM_SETDEFID, nID, 0); }
    DWORD GetDefID() const { return (DWORD)::SendMessageW(m_hWnd, DM_GETDEFID, 0, 0); }
    void NextDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
    void PrevDlgCtrl() const { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
    void GotoDlgCtrl(CWnd* pWndCtrl) { ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, (WPARAM)pWndCtrl->GetSafeHwnd(), 1); }
    void MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

    LPCTSTR m_lpszTemplateName;
    UINT m_nIDHelp;
    CWnd* m_pParentWnd;

protected:
    BOOL CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst);
    // The owner a modal dialog disables: the parent given, else the main
    // window (never a child window).
    HWND PreModal();

    DECLARE_MESSAGE_MAP()
};

// The dialog procedure of framework dialogs: WM_INITDIALOG goes to
// OnInitDialog, everything else to the message map through the window.
FW_API INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

#define FWS_ADDTOTITLE 0x00008000L

// CFrameWnd: a top-level frame window. Frames live on the heap: the object
// deletes itself when its window is destroyed (PostNcDestroy), also when
// Create or LoadFrame fails.
class FW_API CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
public:
    static const CRect rectDefault;
    CFrameWnd();
    virtual ~CFrameWnd();

    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                        const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr,
                        LPCTSTR lpszMenuName = nullptr, DWORD dwExStyle = 0, void* pContext = nullptr);
    // Title (the text of string nIDResource up to its first '\n'), icon, menu
    // and accelerators of the resource id, where present.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, void* pContext = nullptr);
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    virtual void ActivateFrame(int nCmdShow = -1);
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Commands the frame does not handle go on to the application.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    void PostNcDestroy() override;

    HACCEL m_hAccelTable;
    UINT m_nIDHelp;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};
