// CDlgPlayerBet: the operator's list of what the real players have bet in
// the current game (template 256), modeless, created hidden by the view: a
// row per player with the four areas and the total.
#pragma once
#include <string>
#include "framework/framework.h"
#include "games/bullclient/BullProtocol.h"
#include "games/bullclient/res/BullDialogsIds.h"

class CDlgPlayerBet : public CDialog {
public:
    enum { COLUMN_COUNT = 6 };

    explicit CDlgPlayerBet(CWnd* pParent = nullptr);
    ~CDlgPlayerBet() override;

    BOOL OnInitDialog() override;
    void InsertPlayerBets(const tagPlayerBets* pBets);
    // Rewrites the row of the record's name; appends one when there is none
    // and bInsert is true.
    void UpdatePlayerBets(const tagPlayerBets* pBets, bool bInsert);
    void ClearPlayerBets();

    CListCtrl m_PlayerBetList;

protected:
    void DoDataExchange(CDataExchange* pDX) override;

private:
    void SetBetColumns(int nItem, const tagPlayerBets* pBets);
    // The name, at most the record's width even when it comes unterminated.
    static std::wstring NameOf(const tagPlayerBets* pBets);
};
