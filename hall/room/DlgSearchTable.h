// The table search dialog "查找座位": looks for a table by its free chairs,
// shows the table found in a preview and seats the player there with one
// click. Modeless; it belongs to one room. UI thread only.
#pragma once
#include "controls/SkinButton.h"
#include "controls/SkinDialog.h"
#include "hall/room/RoomProtocol.h"
#include "hall/room/SingleTableView.h"
#include "hall/frame/ViewItem.h"

#define IDD_SEARCH_TABLE 101
#define IDC_SEARCH_QUICK_JOIN 1049
#define IDC_SEARCH_ONE_NULL 1010
#define IDC_SEARCH_TWO_NULL 1014
#define IDC_SEARCH_NOT_FULL 1017
#define IDC_SEARCH_ALL_NULL 1019
#define IDC_SEARCH_FILTER_PASS 1022
#define IDC_SEARCH_PREVIEW_PLACE 1139
#define IDC_SEARCH_PREVIEW 100

class CDlgSearchTable : public CRgnDialog {
public:
    explicit CDlgSearchTable(CWnd* pParent = nullptr);
    ~CDlgSearchTable() override;

    void SetTableFrameView(ITableFrameView* pFrame);
    void SetRoomViewItem(IRoomViewItem* pRoom);
    // Creates the window when it has none, resets the search and shows it.
    bool ShowDialog(CWnd* pParent);

    // The check buttons' state into a search record from the next table on.
    void FillSearch(tagSearchTable& Search);
    void SetOption(UINT uID, bool bChecked);
    WORD GetLastTable() const { return m_wLastTable; }
    CSingleTableView& GetPreview() { return m_SingleTableView; }

    afx_msg void OnSearch();
    afx_msg void OnQuickJoin();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override { OnSearch(); }
    void OnCancel() override { DestroyWindow(); }
    void ResetOptions();
    CCheckButton* FindCheck(UINT uID);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    WORD m_wLastTable;
    CSkinButton m_btSearch;
    CSkinButton m_btExit;
    CSkinButton m_btQuickJoin;
    CCheckButton m_ckOneNull;
    CCheckButton m_ckTwoNull;
    CCheckButton m_ckNotFull;
    CCheckButton m_ckAllNull;
    CCheckButton m_ckFilterPass;
    CSingleTableView m_SingleTableView;
    ITableFrameView* m_pTableFrame;
    IRoomViewItem* m_pRoomViewItem;
};
