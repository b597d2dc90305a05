#include "ApplyUserList.h"
#include "BullHelpers.h"
#include "controls/SkinAide.h"
#include "controls/SkinButton.h"
#include <stdio.h>

CApplyUserList::CApplyUserList() {}

CApplyUserList::~CApplyUserList() { ClearApplyUser(); }

void CApplyUserList::InsertApplyUser(const wchar_t* pszUserName, LONGLONG llUserScore) {
    tagApplyUser* pUser = new tagApplyUser;
    pUser->strUserName = pszUserName != nullptr ? pszUserName : L"";
    pUser->llUserScore = llUserScore;
    try {
        m_ApplyUsers.Add(pUser);
    } catch (...) {
        delete pUser;
        throw;
    }
}

int CApplyUserList::FindApplyUser(const wchar_t* pszUserName) const {
    if (pszUserName == nullptr) return -1;
    for (int i = 0; i < m_ApplyUsers.GetCount(); i++)
        if (m_ApplyUsers[i]->strUserName.CompareNoCase(pszUserName) == 0) return i;
    return -1;
}

void CApplyUserList::UpdateApplyUser(const wchar_t* pszUserName, LONGLONG llUserScore) {
    const int nIndex = FindApplyUser(pszUserName);
    if (nIndex >= 0) m_ApplyUsers[nIndex]->llUserScore = llUserScore;
}

void CApplyUserList::DeleteApplyUser(const wchar_t* pszUserName) {
    const int nIndex = FindApplyUser(pszUserName);
    if (nIndex < 0) return;
    delete m_ApplyUsers[nIndex];
    m_ApplyUsers.RemoveAt(nIndex);
}

void CApplyUserList::ClearApplyUser() {
    for (int i = 0; i < m_ApplyUsers.GetCount(); i++) delete m_ApplyUsers[i];
    m_ApplyUsers.RemoveAll();
}

const tagApplyUser* CApplyUserList::GetApplyUser(int nIndex) const {
    if (nIndex < 0 || nIndex >= m_ApplyUsers.GetCount()) return nullptr;
    return m_ApplyUsers[nIndex];
}

void CApplyUserList::DrawApplyList(CDC* pDC, int nWidth) {
    if (m_ImageBack.IsNull()) m_ImageBack.LoadImageW(AfxGetInstanceHandle(), L"APPLY_LIST_BACK");
    m_ImageBack.DrawImage(pDC, nWidth - m_ImageBack.GetWidth(), BACK_TOP);

    CHandleFont Font(pDC, -13, 300, L"宋体", 0, 0, 0, FALSE, FALSE, FALSE, GB2312_CHARSET);
    const UINT uOldAlign = pDC->SetTextAlign(TA_CENTER | TA_TOP);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);
    for (int i = 0; i < m_ApplyUsers.GetCount() && i < DRAWN_COUNT; i++) {
        const tagApplyUser* pUser = m_ApplyUsers[i];
        const int y = LINE_TOP + LINE_HEIGHT * i;
        const std::wstring strName = ShortenApplyName((const wchar_t*)pUser->strUserName);
        CSkinButton::DrawTextString(pDC, strName.c_str(), NAME_COLOR, RGB(0, 0, 0), nWidth - NAME_RIGHT, y);
        wchar_t szScore[32];
        _snwprintf(szScore, 31, L"%I64d", pUser->llUserScore);
        szScore[31] = 0;
        CSkinButton::DrawTextString(pDC, szScore, SCORE_COLOR, RGB(0, 0, 0), nWidth - SCORE_RIGHT, y);
    }
    pDC->SetBkMode(nOldMode);
    pDC->SetTextAlign(uOldAlign);
}
