// TableTestGame.exe: a small game on TableCore for the tests of the link
// between a room and its game. It loads the client kernel from TableCore.dll
// by name, as a game's frame does, links back to the room named on its
// command line, and writes every call of the kernel's sink as a line of its
// log (the file named by ZQ_TEST_GAME_LOG, else TableTestGame.log beside the
// program). Once linked it sends its game message, 100/1 "ping" with the
// bytes 00 01 .. 0f, to the server; a game message 100/2 it gets goes back
// to the server as 100/3 with the same body; a close from the kernel ends it.
// With ZQ_TEST_GAME_QUIET set the 100/2 answers are not logged (for the
// bench's round trips).
#include <stdio.h>
#include <string>

#include "framework/framework.h"
#include "ComponentLoader.h"
#include "IClientKernel.h"
#include "tablecore/KernelSinkLog.h"

namespace {

const UINT WM_SEND_PING = WM_APP + 1;
std::wstring g_LogPath;
bool g_bQuiet = false;

void WriteLine(const std::wstring& Text) {
    FILE* pFile = _wfopen(g_LogPath.c_str(), L"ab");
    if (pFile == nullptr) return;
    int nBytes = WideCharToMultiByte(CP_UTF8, 0, Text.c_str(), (int)Text.size(), nullptr, 0, nullptr, nullptr);
    std::string Utf8(nBytes, 0);
    WideCharToMultiByte(CP_UTF8, 0, Text.c_str(), (int)Text.size(), &Utf8[0], nBytes, nullptr, nullptr);
    Utf8 += "\n";
    fwrite(Utf8.data(), 1, Utf8.size(), pFile);
    fclose(pFile);
}

class CGameSink : public CKernelSinkLog {
public:
    void Line(const std::wstring& Text) override { WriteLine(Text); }
    bool OnEventSocket(const tagCommandHead* pCommand, const void* pData, WORD wDataSize) override {
        bool bEcho = pCommand->wMainCmdID == ROOM_MAIN_GAME && pCommand->wSubCmdID == 2;
        bool bTaken = bEcho && g_bQuiet ? m_bTakeGame : CKernelSinkLog::OnEventSocket(pCommand, pData, wDataSize);
        if (bEcho && m_pKernel != nullptr) m_pKernel->SendSocketData(ROOM_MAIN_GAME, 3, pData, wDataSize);
        return bTaken;
    }
    void OnCloseGameFrame(bool bForceClose) override {
        CKernelSinkLog::OnCloseGameFrame(bForceClose);
        PostMessageW(m_hWndFrame, WM_CLOSE, 0, 0);
    }
    IClientKernel* m_pKernel = nullptr;
};

CGameSink g_Sink;
IClientKernel* g_pKernel = nullptr;

LRESULT CALLBACK FrameProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    switch (uMsg) {
    case WM_SEND_PING: {
        BYTE cbPing[16];
        for (int i = 0; i < 16; i++) cbPing[i] = (BYTE)i;
        bool bSent = g_pKernel != nullptr && g_pKernel->SendSocketData(ROOM_MAIN_GAME, 1, cbPing, sizeof(cbPing));
        WriteLine(bSent ? L"sent 100/1 size=16" : L"send failed");
        return 0;
    }
    case WM_CLOSE:
        DestroyWindow(hWnd);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hWnd, uMsg, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE hInstance, HINSTANCE, LPWSTR, int) {
    CWinApp App(L"TableTestGame");
    wchar_t szPath[MAX_PATH] = L"";
    DWORD dwLength = GetEnvironmentVariableW(L"ZQ_TEST_GAME_LOG", szPath, MAX_PATH);
    if (dwLength > 0 && dwLength < MAX_PATH) {
        g_LogPath = szPath;
    } else {
        GetProgramFolder(szPath, MAX_PATH);
        g_LogPath = std::wstring(szPath) + L"TableTestGame.log";
    }
    g_bQuiet = GetEnvironmentVariableW(L"ZQ_TEST_GAME_QUIET", nullptr, 0) > 0;
    const wchar_t* pszCommandLine = GetCommandLineW();
    WriteLine(std::wstring(L"start ") + pszCommandLine);

    WNDCLASSW Class = {};
    Class.lpfnWndProc = FrameProc;
    Class.hInstance = hInstance;
    Class.lpszClassName = L"TableTestGameFrame";
    RegisterClassW(&Class);
    HWND hWndFrame = CreateWindowExW(0, Class.lpszClassName, L"TableTestGame", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240,
                                     nullptr, nullptr, hInstance, nullptr);
    g_Sink.m_hWndFrame = hWndFrame;

    int nExitCode = 1;
    {
        CComponentLoader<IClientKernel> KernelModule(L"TableCore.dll", L"CreateClientKernel", &IID_IClientKernel,
                                                     VER_IClientKernel);
        if (hWndFrame != nullptr && KernelModule.LoadComponent() &&
            KernelModule.m_pInterface->InitClientKernel(pszCommandLine, &g_Sink)) {
            g_pKernel = KernelModule.m_pInterface;
            g_Sink.m_pKernel = g_pKernel;
            WriteLine(L"linked");
            PostMessageW(hWndFrame, WM_SEND_PING, 0, 0);
            MSG Msg;
            while (GetMessageW(&Msg, nullptr, 0, 0) > 0) {
                TranslateMessage(&Msg);
                DispatchMessageW(&Msg);
            }
            nExitCode = 0;
        } else {
            WriteLine(std::wstring(L"start failed ") + KernelModule.GetErrorDescribe());
        }
        g_pKernel = nullptr;
        g_Sink.m_pKernel = nullptr;
    }
    if (IsWindow(hWndFrame)) DestroyWindow(hWndFrame);
    WriteLine(L"exit");
    return nExitCode;
}
