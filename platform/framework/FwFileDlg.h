// CFileDialog: the common open and save-as dialogs, with a hook that answers
// them instead of showing them (tests).
#pragma once
#include "framework/FwDialog.h"
#include <commdlg.h>
#include <vector>

// A hook that answers file dialogs: it sees the dialog's OPENFILENAME, may
// write the chosen path into lpstrFile (nMaxFile characters) and returns
// TRUE for OK, FALSE for cancel.
typedef BOOL (CALLBACK* AFX_FILEDIALOG_HOOK)(OPENFILENAMEW* pOfn, BOOL bOpenFileDialog);
// Installs the hook (null removes it); returns the previous one.
FW_API AFX_FILEDIALOG_HOOK AFXAPI AfxSetFileDialogHook(AFX_FILEDIALOG_HOOK pfnHook);

class FW_API CFileDialog : public CDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    // The filter is written "text|pattern|text|pattern||".
    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);
    virtual ~CFileDialog();

    // IDOK with the chosen file, IDCANCEL otherwise.
    INT_PTR DoModal() override;
    CString GetPathName() const { return CString(m_szFileName); }
    CString GetFileName() const;
    CString GetFileExt() const;
    CString GetFileTitle() const;

    OPENFILENAMEW m_ofn;
    BOOL m_bOpenFileDialog;

protected:
    std::vector<wchar_t> m_filter;
    CString m_strDefExt;
    wchar_t m_szFileName[MAX_PATH * 2];
    wchar_t m_szFileTitle[MAX_PATH];
};
