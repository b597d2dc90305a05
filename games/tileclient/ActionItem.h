// The queued actions of the mahjong dialog: every server message that
// changes the table becomes one or more items, played one at a time.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include "games/tileclient/TileProtocol.h"

// Each constructor below stores one of these in m_dwKind, which tells the derived type behind a
// CActionItem pointer. The values are explicit and 7 is unused, so a new kind leaves the others
// unchanged.
enum enActionKind {
    ACTION_DICE = 1,
    ACTION_DEAL = 2,
    ACTION_DISCARD = 3,
    ACTION_DRAW = 4,
    ACTION_CLAIM_OFFER = 5,
    ACTION_OPERATE = 6,
    ACTION_FLOWER = 8,
    ACTION_GAME_END = 9,
};

// The wildcard's place of a deal item.
#define DEAL_WILD_CHAIR 4

// The virtual destructor lets an item of a derived class be deleted through a pointer to this
// base.
class CActionItem {
public:
    explicit CActionItem(DWORD dwKind) : m_dwKind(dwKind), m_dwStarted(0) {}
    virtual ~CActionItem() {}
    // Clears the start time but leaves the kind, so a reset item can be filled again as the same
    // action. Overrides call this first and then clear their own fields.
    virtual void Reset() { m_dwStarted = 0; }

    DWORD m_dwKind;
    DWORD m_dwStarted;
};

class CActionDice : public CActionItem {
public:
    // Calling the virtual Reset in a constructor runs this class's own version, since no further
    // derived part exists at that point; the item thus starts with the same values as after a
    // later Reset.
    CActionDice() : CActionItem(ACTION_DICE) { Reset(); }
    void Reset() override {
        CActionItem::Reset();
        m_dwDice = 0;
    }
    DWORD m_dwDice;
};

class CActionDeal : public CActionItem {
public:
    CActionDeal() : CActionItem(ACTION_DEAL) { Reset(); }
    void Reset() override {
        CActionItem::Reset();
        // Chairs get INVALID_CHAIR as their empty value, since a plain 0 would read as a chair
        // number.
        m_wChairID = INVALID_CHAIR;
        m_cbCount = 0;
        memset(m_cbTiles, 0, sizeof(m_cbTiles));
        m_wWallChair = INVALID_CHAIR;
        m_wWallPosition = 0;
        m_cbLastDeal = 0;
    }
    WORD m_wChairID;  // DEAL_WILD_CHAIR: the wildcard
    BYTE m_cbCount;
    BYTE m_cbTiles[4];
    WORD m_wWallChair;
    WORD m_wWallPosition;
    BYTE m_cbLastDeal;
};

class CActionDiscard : public CActionItem {
public:
    CActionDiscard() : CActionItem(ACTION_DISCARD) { Reset(); }
    void Reset() override {
        CActionItem::Reset();
        m_wChairID = INVALID_CHAIR;
        m_cbTile = 0;
    }
    WORD m_wChairID;
    BYTE m_cbTile;
};

class CActionDraw : public CActionItem {
public:
    CActionDraw() : CActionItem(ACTION_DRAW) { Reset(); }
    void Reset() override {
        CActionItem::Reset();
        m_cbTile = 0;
        m_cbActionMask = 0;
        m_wCurrentUser = INVALID_CHAIR;
        m_wDrawUser = INVALID_CHAIR;
        m_cbReplace = 0;
    }
    BYTE m_cbTile;
    BYTE m_cbActionMask;
    WORD m_wCurrentUser;
    WORD m_wDrawUser;
    BYTE m_cbReplace;
};

class CActionClaimOffer : public CActionItem {
public:
    CActionClaimOffer() : CActionItem(ACTION_CLAIM_OFFER) { Reset(); }
    void Reset() override {
        CActionItem::Reset();
        m_cbActionTile = 0;
        m_cbActionMask = 0;
    }
    BYTE m_cbActionTile;
    BYTE m_cbActionMask;
};

class CActionOperate : public CActionItem {
public:
    CActionOperate() : CActionItem(ACTION_OPERATE) { Reset(); }
    void Reset() override {
        CActionItem::Reset();
        m_wOperateUser = INVALID_CHAIR;
        m_wProvideUser = INVALID_CHAIR;
        m_cbCode = 0;
        m_cbTile = 0;
    }
    WORD m_wOperateUser;
    WORD m_wProvideUser;
    BYTE m_cbCode;
    BYTE m_cbTile;
};

class CActionFlower : public CActionItem {
public:
    CActionFlower() : CActionItem(ACTION_FLOWER) { Reset(); }
    void Reset() override {
        CActionItem::Reset();
        m_cbTile = 0;
        m_wChairID = INVALID_CHAIR;
    }
    BYTE m_cbTile;
    WORD m_wChairID;
};

class CActionGameEnd : public CActionItem {
public:
    CActionGameEnd() : CActionItem(ACTION_GAME_END) { Reset(); }
    void Reset() override {
        CActionItem::Reset();
        // The memset needs tagGameEnd to be plain data. It has to come first, as it would
        // overwrite the INVALID_CHAIR set on the next line with 0.
        memset(&m_GameEnd, 0, sizeof(m_GameEnd));
        m_GameEnd.wProvideUser = INVALID_CHAIR;
    }
    tagGameEnd m_GameEnd;
};
