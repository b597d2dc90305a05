// Levels, rank titles and the name card: GetLevel maps experience to a level
// of 1 to 100, DrawLevel draws it as a row of icons, the game rank manager
// maps a score to a title of a game's "GameLevel.ini" (or of the built-in
// table) and ConstructNameCard paints a 260 x 80 card of a user.
#pragma once
#include "framework/framework.h"
#include "ArrayTemplate.h"
#include "UserData.h"
#include "ZQUnknown.h"
#include "components/courier/CourierExport.h"
#include "components/avatarview/IAvatarView.h"

struct tagLevelItem {
    INT32 lLevelScore;   // the lowest score of the title
    WCHAR szLevelName[16];
};
static_assert(sizeof(tagLevelItem) == 36, "tagLevelItem is 36 bytes");

// {850E5617-4EAB-4F2E-AE11-EFA32265E0C2}
static const GUID IID_IGameRankManager = {0x850E5617, 0x4EAB, 0x4F2E, {0xAE, 0x11, 0xEF, 0xA3, 0x22, 0x65, 0xE0, 0xC2}};
#define VER_IGameRankManager ZQ_INTERFACE_VERSION(1, 1)

struct IGameRankManager : public IZQUnknown {
    virtual bool IsLevelLoaded() = 0;
    virtual WORD GetLevelCount() = 0;
    // Reads "GameLevel.ini" of the folder; true when at least one title loaded.
    virtual bool LoadLevelFile(const wchar_t* pszDirectory, bool bReserved) = 0;
    virtual bool UnloadLevels() = 0;
    virtual const wchar_t* GetLevelName(INT64 lScore) = 0;
    virtual void FreeLevelItems() = 0;
    // 0 and nothing copied when wCapacity is below the item count.
    virtual WORD CopyLevelItems(tagLevelItem* pItems, WORD wCapacity) = 0;
    virtual bool SetLevelItems(const tagLevelItem* pItems, WORD wCount) = 0;
    virtual const wchar_t* GetLevelDirectory() = 0;
};

class CGameRankManager : public IGameRankManager {
public:
    CGameRankManager();
    virtual ~CGameRankManager();

    ZQ_DECLARE_RELEASE_ISVALID(CGameRankManager)
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override;

    bool IsLevelLoaded() override { return m_bLoaded; }
    WORD GetLevelCount() override { return (WORD)m_LevelItems.GetCount(); }
    bool LoadLevelFile(const wchar_t* pszDirectory, bool bReserved) override;
    bool UnloadLevels() override;
    const wchar_t* GetLevelName(INT64 lScore) override;
    void FreeLevelItems() override;
    WORD CopyLevelItems(tagLevelItem* pItems, WORD wCapacity) override;
    bool SetLevelItems(const tagLevelItem* pItems, WORD wCount) override;
    const wchar_t* GetLevelDirectory() override { return m_szDirectory; }

    // Parses one "LevelItem%d" value ("title,threshold"); false for a value
    // without a comma, with an empty title or a threshold beyond 32 bits
    // (the item then unchanged). Exported for the tests.
    static COURIER_CLASS bool ParseLevelValue(const wchar_t* pszValue, tagLevelItem& Item);

protected:
    tagLevelItem* TakeItem();

    WCHAR m_szDirectory[MAX_PATH];
    bool m_bLoaded;
    CArrayTemplate<tagLevelItem*, tagLevelItem*> m_LevelItems;
    // Items of unloaded tables, kept for reuse by every manager.
    static CArrayTemplate<tagLevelItem*, tagLevelItem*> m_SpareItems;
};

// The level (1 to 100) of the experience; *pdwToNext (may be null) gets the
// experience still missing for the next level (0 at level 100).
COURIER_API WORD GetLevel(DWORD dwExperience, DWORD* pdwToNext);
// The level as icons from (x, y): sixty-fours, sixteens, fours, ones; at most
// cbMaxIcons + 1 of them, then the "more" marker when not all fit.
COURIER_API void DrawLevel(CDC* pDC, int nXPos, int nYPos, WORD wLevel, BYTE cbMaxIcons);
// Paints the 260 x 80 name card of the user into pImage (made anew). The
// rank titles come from "GameLevel.ini" of pszLevelDirectory, one rank
// manager kept per folder for the life of the process.
COURIER_API void ConstructNameCard(const tagUserData* pUserData, CImage* pImage, WORD wKindID, WORD wGameGenre,
                                   IAvatarView* pAvatarView, const wchar_t* pszLevelDirectory);
COURIER_API void* CreateGameRankManager(const GUID& Guid, DWORD dwInterfaceVer);
