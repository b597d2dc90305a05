// The game framework's process-wide options.
#include "GlobalOption.h"
#include <string.h>

CGlobalOption g_GlobalOption;

CGlobalOption::CGlobalOption()
    : m_wGameGenre(0), m_cbHideUserInfo(0), m_wKindID(0), m_wServerID(0), m_dwServerOption(0), m_dwUserID(0),
      m_wPlayersToStart(0), m_dwMatchType(0), m_wStageGames(0), m_dwMinGold(0), m_cbShowInOutMessage(0),
      m_cbMatchQuit(1), m_crChatColor(0), m_dwMsgNormal(0) {
    m_szClientUID[0] = 0;
    m_szPageAddress[0] = 0;
    m_szProgramFolder[0] = 0;
}
