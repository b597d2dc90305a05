// The 260 x 80 name card: avatar, name and member kind, gender, level score
// with its rank title, and the level with its icons.
#include "components/courier/GameRankManager.h"
#include "controls/SkinMenu.h"
#include <algorithm>
#include <stdio.h>
#include <wchar.h>

namespace {
// One rank manager per level folder, kept for the life of the process, so
// every game shows the titles of its own "GameLevel.ini".
struct tagFolderRanks {
    WCHAR szDirectory[MAX_PATH];
    // Belongs to the entry and is not freed once the entry is in the list; callers borrow it.
    CGameRankManager* pManager;
};
CArrayTemplate<tagFolderRanks*, tagFolderRanks*>& FolderRanks() {
    // Built at the first call, so the list is ready whenever a card is first drawn.
    static CArrayTemplate<tagFolderRanks*, tagFolderRanks*> s_Ranks;
    return s_Ranks;
}

CGameRankManager* RankManagerOf(const wchar_t* pszDirectory) {
    WCHAR szDirectory[MAX_PATH];
    // A null folder is treated as an empty one, and both share a single entry with no titles
    // loaded. A longer name is cut to MAX_PATH - 1 characters, so the key always fits the entry.
    size_t n = pszDirectory != nullptr ? wcsnlen(pszDirectory, MAX_PATH - 1) : 0;
    if (n > 0) wmemcpy(szDirectory, pszDirectory, n);
    szDirectory[n] = 0;

    auto& Ranks = FolderRanks();
    for (int i = 0; i < Ranks.GetCount(); i++) {
        // Case is ignored, as in Windows paths, but the spelling must otherwise agree: a trailing
        // backslash makes a second entry.
        if (_wcsicmp(Ranks[i]->szDirectory, szDirectory) == 0) return Ranks[i]->pManager;
    }
    tagFolderRanks* pEntry = new (std::nothrow) tagFolderRanks;
    if (pEntry == nullptr) return nullptr;
    pEntry->pManager = new (std::nothrow) CGameRankManager;
    if (pEntry->pManager == nullptr) {
        delete pEntry;
        return nullptr;
    }
    wcscpy(pEntry->szDirectory, szDirectory);
    try {
        Ranks.Add(pEntry);
    } catch (...) {
        // Adding can throw when memory runs out. Nothing else refers to the pair yet, so both are
        // freed here.
        delete pEntry->pManager;
        delete pEntry;
        return nullptr;
    }
    // The result is not looked at and the entry is already listed, so a folder whose file fails to
    // load is not tried again on the next card.
    if (n > 0) pEntry->pManager->LoadLevelFile(szDirectory, false);
    return pEntry->pManager;
}

void DrawLine(CDC& dc, const wchar_t* pszText, int nTop) {
    // The column from 55 to 255 keeps the text right of the avatar. DT_NOPREFIX shows an "&" in a
    // name as it is, and a line that is too wide ends in an ellipsis.
    CRect rcLine(55, nTop, 255, nTop + 12);
    dc.DrawText(pszText, (int)wcslen(pszText), &rcLine, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
}
}  // namespace

COURIER_API void ConstructNameCard(const tagUserData* pUserData, CImage* pImage, WORD, WORD,
                                   IAvatarView* pAvatarView, const wchar_t* pszLevelDirectory) {
    if (pUserData == nullptr || pImage == nullptr) return;
    // An earlier picture is dropped first, so the same CImage can be passed again for another
    // user.
    if (!pImage->IsNull()) pImage->Destroy();
    if (!pImage->Create(260, 80, 16)) return;
    HDC hDC = pImage->GetDC();
    // FromHandle gives a temporary wrapper that is not deleted here; the DC itself goes back
    // through ReleaseDC at the end.
    CDC* pDC = CDC::FromHandle(hDC);
    CDC& dc = *pDC;

    HFONT hFont = CSkinResourceManager::GetDefaultFont();
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hDC, hFont) : nullptr;
    const CSkinMenuAttribute& Menu = CSkinMenuKernel::m_SkinAttribute;
    dc.FillSolidRect(0, 0, 260, 80, Menu.m_crNormalBack);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(Menu.m_crNormalText);

    if (pAvatarView != nullptr) {
        pAvatarView->DrawUserFace(pDC, 0, 6, pUserData->cbFaceID, pUserData->dwUserID, pUserData->cbCustomFaceVer,
                                  pUserData->cbUserStatus == USER_OFFLINE, false);
    }

    WCHAR szNick[32];
    // The stored name may lack its terminator, so at most 31 characters are read and the copy is
    // closed by hand.
    size_t nNick = wcsnlen(pUserData->szNickName, 31);
    wmemcpy(szNick, pUserData->szNickName, nNick);
    szNick[nNick] = 0;

    WCHAR szLine[160];
    szLine[0] = 0;
    // Order 0 is a plain player and 1 to 3 a member. For 4 and above the line stays empty, so the
    // name is not shown either.
    if (pUserData->cbMemberOrder < 4) {
        _snwprintf(szLine, 160, L"用户名：%s （%s）", szNick, pUserData->cbMemberOrder == 0 ? L"普通玩家" : L"会员");
        szLine[159] = 0;
    }
    DrawLine(dc, szLine, 5);

    _snwprintf(szLine, 160, L"性  别：%s", pUserData->cbGender == 1 ? L"女" : L"男");
    szLine[159] = 0;
    DrawLine(dc, szLine, 25);

    CGameRankManager* pRanks = RankManagerOf(pszLevelDirectory);
    // Without a manager the title is empty, and the score still appears with empty brackets.
    const wchar_t* pszTitle = pRanks != nullptr ? pRanks->GetLevelName(pUserData->lLevelScore) : L"";
    _snwprintf(szLine, 160, L"等级积分：%I64d （%s）", pUserData->lLevelScore, pszTitle);
    szLine[159] = 0;
    DrawLine(dc, szLine, 45);

    // This level comes from experience, while the line above shows the score: the two are separate
    // measures.
    WORD wLevel = GetLevel(pUserData->dwExperience, nullptr);
    _snwprintf(szLine, 160, L"Korvel等级：%d 级", (int)wLevel);
    szLine[159] = 0;
    DrawLine(dc, szLine, 65);

    // The icons start at their column, or after the line when the line
    // reaches past it.
    SIZE szText = {0, 0};
    ::GetTextExtentPoint32W(hDC, szLine, (int)wcslen(szLine), &szText);
    // The columns are 143 for one digit and 150 for more. If the line measures 100 pixels, the
    // icons start at 55 + 100 + 3 = 158 instead. The width is true only while the card's font is
    // still selected.
    const int nColumn = wLevel < 10 ? 55 + 88 : 55 + 95;
    DrawLevel(pDC, std::max(nColumn, 55 + (int)szText.cx + 3), 63, wLevel, 10);

    // The old font must be back before the DC is released, so the shared default font is not left
    // selected in it.
    if (hOldFont != nullptr) ::SelectObject(hDC, hOldFont);
    pImage->ReleaseDC();
}
