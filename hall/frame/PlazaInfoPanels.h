// The plaza's information panels: the champion panel, drawn by the page in
// its paint from the winner list, and the notice box, a rich edit showing
// the system message's notices one after the other.
#pragma once
#include "framework/framework.h"
#include "components/avatarview/IAvatarView.h"
#include "hall/frame/WebInfoText.h"

#define IDC_PLAZA_NOTICE_BOX 1080

class CChampionPanel {
public:
    // The panel's rectangle in the page.
    static CRect GetPanelRect() { return CRect(740, 84, 1012, 404); }
    // Draws a winner list; nothing for an empty one. The avatar is drawn only
    // when its fields are numbers (pAvatarView may be null).
    static void Draw(CDC* pDC, const wchar_t* pszWinnerList, IAvatarView* pAvatarView);
};

class CNoticeBox {
public:
    CNoticeBox() : m_nShownIndex(0) {}

    // The box's place in the page: its dialog units (506, 303, 161 x 70)
    // with the base units of 宋体 9 point (6 x 12 pixels), whatever font the
    // system substitutes for it; the page's picture frames this place.
    static CRect GetBoxRect() { return CRect(759, 454, 1000, 559); }

    // Rebuilds the notices from a system message and shows the first; the
    // delay before the second (the rotation timer's period), 0 when there is
    // no second.
    DWORD Rebuild(const wchar_t* pszSystemMessage, CRichEditCtrl* pNoticeEdit);
    // The rotation timer fired: the next notice is shown; the delay before
    // the one after it, 0 when none follows (the last notice stays).
    DWORD Rotate(CRichEditCtrl* pNoticeEdit);
    // Replaces the box's whole content with the text, in black, without undo.
    static void ShowNoticeText(CRichEditCtrl* pNoticeEdit, const wchar_t* pszText);

    int GetShownIndex() const { return m_nShownIndex; }
    const CNoticeRecordArray& GetNotices() const { return m_Notices; }

private:
    CNoticeRecordArray m_Notices;
    int m_nShownIndex;
};
