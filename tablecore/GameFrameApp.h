// CGameFrameApp: the application class of every game on TableCore. It loads
// the framework's options, asks the game for its frame dialog and runs it
// modeless from TableCore's template; a start-up failure is shown as
// "由于 [ %s ] 游戏程序即将退出。" and ends the program.
#pragma once
#include "framework/framework.h"
#include "TableCoreExport.h"

class CGameFrameDlg;

class TABLECORE_CLASS CGameFrameApp : public CWinApp {
public:
    explicit CGameFrameApp(LPCTSTR lpszAppName = nullptr);
    virtual ~CGameFrameApp();

    BOOL InitInstance() override;
    int ExitInstance() override;

    // The game's main dialog (with its view and full-screen choice).
    virtual CGameFrameDlg* CreateGameFrameDlg() = 0;

    // The start-up failure box of a reason.
    static void ShowStartFailure(const wchar_t* pszReason);

protected:
    CGameFrameDlg* m_pGameFrameDlg;
};
