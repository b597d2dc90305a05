#include "games/tileclient/GameClientView.h"
void CGameClientView::LoadViewImages() {}
void CGameClientView::DrawGameView(CDC*, int, int) {}
