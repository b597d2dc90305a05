#include "games/tileclient/GameClientView.h"
void CGameClientView::SetActionHint(int, BYTE, int) {}
void CGameClientView::SetDrawnGame(bool) {}
void CGameClientView::StartMoveAnimation(const tagMoveAnimation&) {}
void CGameClientView::FinishMoveAnimation() {}
void CGameClientView::StartDiceAnimation(DWORD) {}
void CGameClientView::StopDiceAnimation() {}
CSize CGameClientView::GetDieSize() { return CSize(0, 0); }
void CGameClientView::OnTimer(UINT_PTR nIDEvent) { CGameFrameView::OnTimer(nIDEvent); }
