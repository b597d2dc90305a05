// What the plaza page shows beside the logon: the game list of the chosen
// kind, the items of the kind column and the logon security tip. Installed as
// the plaza's extensions; attached to the plaza page once its window exists
// (CardHall finds it through the page factory).
#pragma once
#include "hall/frame/DlgSecurityTip.h"
#include "hall/plaza/DlgGameTask.h"
#include "hall/plaza/GameItemView.h"
#include "hall/plaza/PlazaViewItem.h"
#include <memory>
#include <vector>

class CPlazaGameList : public CPlazaExtensions, public IGameKindItemSink {
public:
    CPlazaGameList();
    ~CPlazaGameList() override;

    // Creates the list in the plaza page at (167, 77), 570 x 443.
    bool Attach(CWnd* pPlaza);
    void Detach();

    // CPlazaExtensions
    void ClearServerItems() override;
    void ShowGameKind(CListKind* pListKind) override;
    void LoadGameKindItems(CServerListData& ServerList) override;
    void ShowSecurityTip(const wchar_t* pszLastAddress, const wchar_t* pszThisAddress) override;
    void ShowServerItems(bool bShow) override;
    void SetServerItemState(WORD wKindID, WORD wServerID, bool bEntered, bool bSigned) override;
    void RefreshServerItems() override;
    // At most 13 items, at x 19 from y 33 one frame height and 3 apart.
    void DrawKindItems(CDC* pDC) override;
    void OnKindMouse(UINT uMessage, UINT nFlags, CPoint point) override;
    void CloseLogonWindows() override;
    // The task dialog: made at the first show, the task store's notify window.
    void ShowTaskDialog(CWnd* pPlaza) override;
    void DestroyTaskDialog() override;
    // IGameKindItemSink
    void InvalidateKindItem(int nLeft, int nTop, int nRight, int nBottom) override;
    void OnKindItemSelected(CGameKindItem* pKindItem) override;

    // Null before Attach and before the first tip.
    CGameItemView* GetItemView() { return m_pItemView.get(); }
    CDlgSecurityTip* GetSecurityTip() { return m_pSecurityTip.get(); }
    CDlgGameTask* GetTaskDialog() { return m_pTaskDialog.get(); }
    int GetKindItemCount() const { return (int)m_KindItems.size(); }
    CGameKindItem* GetKindItem(int nIndex) { return m_KindItems[nIndex].get(); }

private:
    bool EnsureAttached();
    CPlazaViewItem* GetPlazaPage() { return dynamic_cast<CPlazaViewItem*>(m_pPlaza); }

    CWnd* m_pPlaza;
    // Made when first needed: their pictures come from HallRes.
    std::unique_ptr<CGameItemView> m_pItemView;
    std::unique_ptr<CDlgSecurityTip> m_pSecurityTip;
    std::unique_ptr<CDlgGameTask> m_pTaskDialog;
    std::vector<std::unique_ptr<CGameKindItem>> m_KindItems;
};
