// What the lobby's start-up takes from its command line: the account and
// password tokens and the update token that the updater passes, and the
// installation of a newly downloaded updater.
#pragma once
#include "framework/framework.h"
#include "hall/frame/FileSignature.h"
#include "hall/frame/ProtectedText.h"

// Fills the three tokens from "/accountstoken:<a> /passwordtoken:<p>
// /UpdateToken:<u>" (keys case-sensitive, in this order, blank-separated).
// Without "/accountstoken:" only the update token is looked for; a key that is
// never found leaves its output (the update token: the whole command line).
void ParseCommandLine(const CString& commandLine, CString& account, CString& passwordToken, CString& updateToken);

// Puts a new updater in place of the installed one: it is copied beside the
// target first (pszUpdaterPath + ".new"), that copy's signature is checked,
// and the copy is renamed over the target in one step; the old file stays
// until the new one has replaced it. The download is removed afterwards.
// False when nothing was replaced.
bool InstallUpdater(const wchar_t* pszNewFile, const wchar_t* pszUpdaterPath, const tagSignaturePolicy& Policy);

// The command-line part of the start-up: the account and password of a
// command-line logon into g_SystemOption (the password token as
// ProtectUserText writes it; an account or password longer than its member
// is refused, not cut), and a new updater (checked for its
// publisher's signature) into pszProgramFolder's "HallPatcher.exe".
void ApplyCommandLine(const CString& commandLine, const wchar_t* pszProgramFolder, const tagSignaturePolicy& Policy);
// The same with the signer's subject alone (no revocation check).
void ApplyCommandLine(const CString& commandLine, const wchar_t* pszProgramFolder, const wchar_t* pszSubject);
