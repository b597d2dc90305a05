// How the updater hands over to the lobby when it ends.
#pragma once
#include "framework/framework.h"

// The lobby's window class; a window of it means the lobby runs.
#define LOBBY_WINDOW_CLASS L"ZQTavLobby"

// Parameter P for the lobby: the new updater's path when one was downloaded
// and still exists, as a short path without blanks (the lobby splits its
// command line on blanks); "NoUpdate" otherwise, also when no such path can
// be had. False when the lobby is not to be started (one runs already).
bool ChooseLobbyParameter(bool bLobbyRunning, bool bUpdaterChanged, LPCWSTR pszNewUpdaterPath, CString& strParameter);
// The lobby's arguments: the lower-cased command line followed by
// " /UpdateToken:" and P when it carried both account tokens, else P.
CString BuildLobbyArguments(LPCWSTR pszCommandLine, const CString& strParameter);
// Whether the command line carries both account tokens.
bool HasAccountTokens(LPCWSTR pszCommandLine);
// Waits up to dwMillSeconds (pumping messages) for the lobby's window to go;
// true when none is left.
bool WaitForLobbyGone(DWORD dwMillSeconds);
