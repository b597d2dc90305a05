// The round-result panel drawn in the middle of the table at the end of a
// round: the winner's hand with its melds, who won and how, the four score
// changes and the list of fans. A plain object owned by the game view.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include "framework/framework.h"
#include "controls/SkinButton.h"
#include "controls/SkinImage.h"
#include "games/tileclient/CardControl.h"
#include "games/tileclient/FanMask.h"

#define SCORE_PLAYERS 4
#define SCORE_NAME_LEN 32
#define SCORE_NO_CHAIR 0xFFFF

// What the game dialog hands over at the end of a round.
struct tagScoreInfo {
    WORD wMeChairID;
    WORD wBankerUser;
    BYTE cbCardCount;                              // 0: no hand to show
    BYTE cbCardData[14];
    BYTE cbWeaveCount;
    BYTE cbCardCountPerWeave[4];                   // 3, or 4 for a kong
    BYTE cbPublicCard[4];
    BYTE cbWeaveCard[4][4];
    WORD wWeaveKind[4];
    WCHAR szUserName[SCORE_PLAYERS][SCORE_NAME_LEN];
    WORD wWinner;
    WORD wProvideUser;                             // SCORE_NO_CHAIR when nobody won
    LONGLONG lGameScore[SCORE_PLAYERS];
    BYTE cbFlowerFan;
    BYTE cbTotalFan;
    DWORD dwChiHuKind[SCORE_PLAYERS];              // 0: did not win
};

class CScoreControl {
public:
    CScoreControl();
    virtual ~CScoreControl();

    void ResetScore();
    // Copies the record and the fans and lays the hand out; a record whose
    // counts or chairs are out of range is refused and leaves the panel reset.
    void SetScoreInfo(const tagScoreInfo& Info, const CFanMask& Fans);
    void SetVisible(bool bOn) { m_bVisible = bOn ? 1 : 0; }
    void Draw(CDC* pDC, int cx, int cy);

    bool IsVisible() const { return m_bVisible != 0; }
    const tagScoreInfo& GetScoreInfo() const { return m_ScoreInfo; }
    const CFanMask& GetFans() const { return m_Fans; }
    const CCardControl& GetHandControl() const { return m_CardControl; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }

protected:
    static bool IsValidInfo(const tagScoreInfo& Info);
    void DrawNames(CDC* pDC, int nLeft, int c);
    void DrawScores(CDC* pDC, int nLeft, int nTop);
    void DrawFans(CDC* pDC, int nLeft, int nTop);

    BYTE m_bVisible;
    tagScoreInfo m_ScoreInfo;
    CFanMask m_Fans;
    CCardControl m_CardControl;
    CSkinButton m_btClose;
    CPngImage m_ImageZiMo;
    CPngImage m_ImageHuPai;
    CPngImage m_ImageFangPao;
    CPngImage m_ImageTop;
    CPngImage m_ImageMid;
    CPngImage m_ImageBottom;
    CFont m_Font;
    int m_nWidth;
    int m_nHeight;
};
