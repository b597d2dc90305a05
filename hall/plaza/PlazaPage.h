// The plaza page as the main frame holds it, and the page factory of the
// lobby: the plaza page and the game room pages.
#pragma once
#include "hall/frame/GlobalUnits.h"
#include "hall/frame/ViewItem.h"
#include "hall/plaza/PlazaViewItem.h"

class CPlazaPageHolder : public CPlazaPage {
public:
    CPlazaPageHolder();
    ~CPlazaPageHolder() override;

    IPlazaViewItem* GetPlazaViewItem() override { return m_pPlazaViewItem; }
    bool CreatePage(CWnd* pParent) override;
    CSize GetViewImageSize() override { return m_pPlazaViewItem->GetViewImageSize(); }
    void SetServerItemState(WORD wKindID, WORD wServerID, bool bEntered, bool bSigned) override {
        m_pPlazaViewItem->SetServerItemState(wKindID, wServerID, bEntered, bSigned);
    }
    void RefreshServerItems() override { m_pPlazaViewItem->RefreshServerItems(); }
    void ShowAboutDialog() override;

    CPlazaViewItem* GetPlazaViewItemObject() { return m_pPlazaViewItem; }

private:
    CPlazaViewItem* m_pPlazaViewItem;
};

class CLobbyViewItemFactory : public CViewItemFactory {
public:
    CPlazaPage* CreatePlazaPage() override;
    // A new room page (the game room's CRoomViewItem).
    CRoomPage* CreateRoomPage() override;
    void DeleteRoomPage(CRoomPage* pRoomPage) override { delete pRoomPage; }
    bool GetServerRecords(CListServer* pListServer, const tagGameKindInfo** ppKind,
                          const tagGameServerInfo** ppServer) override;
    // Downloads go through the lobby's global agent.
    bool IsGameDownloading(WORD wKindID) override { return g_GlobalAgent.IsGameDownloading(wKindID); }
    void DownloadGame(const wchar_t* pszKindName, WORD wKindID, WORD wServerID, int nFlag) override {
        g_GlobalAgent.DownloadGame(pszKindName, wKindID, wServerID, (BYTE)nFlag);
    }
    void DestroyFreeUserItems() override;

    // The page the factory made last (null before).
    CPlazaPageHolder* GetPlazaPage() const { return m_pPlazaPage; }

private:
    CPlazaPageHolder* m_pPlazaPage = nullptr;
};
