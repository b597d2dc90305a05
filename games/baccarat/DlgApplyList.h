// The baccarat view's banker queue window CDlgApplyList: a list of the
// queued players' names and scores that the view keeps out of sight (size
// 0 x 0) and the dialog reads and writes by name; and the record window
// CDlgGameRecord, a skinned dialog with one list that nothing fills.
#pragma once
#include "framework/framework.h"
#include "controls/SkinDialog.h"

struct tagApplyUser {
    WORD wChairID;
    CString strUserName;
    LONGLONG lUserScore;
};

class CDlgApplyList : public CDialog {
public:
    CDlgApplyList();
    ~CDlgApplyList() override;

    // Rows are found by the exact name of column 0.
    void InsertUser(const tagApplyUser& ApplyUser);
    // The row's index, or -1 when no row has the name.
    int UpdateUser(const tagApplyUser& ApplyUser);
    void DeleteUser(const tagApplyUser& ApplyUser);
    bool FindUser(const wchar_t* pszUserName);
    void ClearAll();

    int GetUserCount();
    CString GetUserName(int nIndex);
    CString GetUserScore(int nIndex);

    CListCtrl m_AppyUserList;

protected:
    int FindRow(const wchar_t* pszUserName);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSize(UINT nType, int cx, int cy);
    DECLARE_MESSAGE_MAP()
};

class CDlgGameRecord : public CSkinDialogEx {
public:
    CDlgGameRecord();
    ~CDlgGameRecord() override;

    CListCtrl m_RecordList;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override { ShowWindow(SW_HIDE); }
    void DoDataExchange(CDataExchange* pDX) override;
    DECLARE_MESSAGE_MAP()
};
