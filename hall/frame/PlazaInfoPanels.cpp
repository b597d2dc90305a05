/*
 * Paints winner information straight into a device context and feeds a rich edit with notices. The
 * champion panel keeps no state: each draw splits the winner list again and places its fields at
 * fixed page coordinates. The notice box keeps the parsed notices and the index of the one shown,
 * so Rebuild has to run before Rotate has anything to show. Both return the delay until the next
 * notice, which the caller uses for its timer, with 0 meaning that nothing follows.
 */
#include "hall/frame/PlazaInfoPanels.h"
#include "controls/SkinAide.h"
#include <richedit.h>

namespace {

// The three table columns of the first row.
const RECT kCellColumns[3] = {{752, 136, 840, 151}, {845, 136, 965, 151}, {968, 136, 1010, 151}};

// An empty field draws nothing at all, so its surrounding label text does not appear without a
// value. The format must hold exactly one %s.
void DrawField(CDC* pDC, int x, int y, COLORREF crText, const wchar_t* pszFormat, const CString& strField) {
    if (strField.IsEmpty()) return;
    CString strText;
    strText.Format(pszFormat, (const wchar_t*)strField);
    pDC->SetTextColor(crText);
    pDC->TextOut(x, y, strText);
}

}  // namespace

void CChampionPanel::Draw(CDC* pDC, const wchar_t* pszWinnerList, IAvatarView* pAvatarView) {
    tagWinnerList List;
    if (pDC == nullptr || !SplitWinnerList(pszWinnerList, List)) return;
    CHandleFont Font(pDC, -12, 300, L"宋体", 0, 0, 0, FALSE, FALSE, FALSE, 134);
    int nOldMode = pDC->SetBkMode(TRANSPARENT);
    UINT uOldAlign = pDC->SetTextAlign(TA_LEFT | TA_TOP);
    COLORREF crOld = pDC->GetTextColor();

    if (List.bAvatar && pAvatarView != nullptr)
        pAvatarView->DrawUserFace(pDC, 758, 121, List.cbFaceID, List.dwUserID, List.cbCustomFaceVer, false, false);

    DrawField(pDC, 848, 139, RGB(255, 255, 255), L"%s", List.strField[5]);
    CRect rcName(850, 121, 940, 138);
    int nNameWidth = 0;
    if (!List.strField[3].IsEmpty()) {
        pDC->SetTextColor(RGB(255, 255, 255));
        pDC->DrawText(List.strField[3], &rcName, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        // The second call only measures: DT_CALCRECT shrinks rcName to the text, so the title can
        // follow directly. A name 60 pixels wide puts it at x = 910, a missing name at 850.
        pDC->DrawText(List.strField[3], &rcName,
                      DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX | DT_CALCRECT);
        nNameWidth = rcName.Width();
    }
    DrawField(pDC, 850 + nNameWidth, 121, 0xA7A1CA, L" [%s次冠军]", List.strField[4]);
    DrawField(pDC, 863, 157, 0xDAC36D, L" %s个奖牌", List.strField[6]);
    DrawField(pDC, 941, 157, 0x69C3E1, L" %s金币", List.strField[7]);

    pDC->SetTextColor(RGB(0, 0, 0));
    for (int i = 0; i < List.nCellCount; i++) {
        CRect rcCell(kCellColumns[i % 3]);
        // Cells run row by row, three to a row and 20 pixels apart. Cell 4 is column 1 of row 1:
        // it moves down 20 + 69 = 89, to top 225.
        rcCell.OffsetRect(0, (i / 3) * 20 + 69);
        pDC->DrawText(List.strCell[i], &rcCell, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
    }
    pDC->SetTextColor(crOld);
    pDC->SetTextAlign(uOldAlign);
    pDC->SetBkMode(nOldMode);
}

DWORD CNoticeBox::Rebuild(const wchar_t* pszSystemMessage, CRichEditCtrl* pNoticeEdit) {
    m_nShownIndex = 0;
    ParseNoticeText(pszSystemMessage, m_Notices);
    // Without notices the edit is not touched and keeps its previous text.
    if (m_Notices.IsEmpty()) return 0;
    ShowNoticeText(pNoticeEdit, m_Notices[0].szText);
    return m_Notices.GetCount() > 1 ? m_Notices[1].dwDelay : 0;
}

DWORD CNoticeBox::Rotate(CRichEditCtrl* pNoticeEdit) {
    // With three notices the index goes 0, 1, 2 and then stays. The test also covers an empty
    // array.
    if (m_nShownIndex + 1 >= m_Notices.GetCount()) return 0;
    m_nShownIndex++;
    ShowNoticeText(pNoticeEdit, m_Notices[m_nShownIndex].szText);
    return m_nShownIndex + 1 < m_Notices.GetCount() ? m_Notices[m_nShownIndex + 1].dwDelay : 0;
}

void CNoticeBox::ShowNoticeText(CRichEditCtrl* pNoticeEdit, const wchar_t* pszText) {
    if (pNoticeEdit == nullptr || pNoticeEdit->GetSafeHwnd() == nullptr || pszText == nullptr) return;
    // Selecting everything first makes both the colour and the replacement apply to the whole
    // content.
    pNoticeEdit->SetSel(0, -1);
    CHARFORMAT2 Format;
    memset(&Format, 0, sizeof(Format));
    Format.cbSize = sizeof(Format);
    Format.dwMask = CFM_COLOR;
    Format.crTextColor = RGB(0, 0, 0);
    pNoticeEdit->SetSelectionCharFormat(Format);
    pNoticeEdit->ReplaceSel(pszText, FALSE);
}
