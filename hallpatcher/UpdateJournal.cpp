/*
 * Replaces a set of program files so that a cut-off run can be settled later. Commit records the
 * swap on disk, renames each old file aside and its staged successor in, writes the versions and
 * then cleans up; when a rename fails it records an undo and walks back. Replay reads the same
 * record and goes on from whatever it finds. Forward and Undo judge each entry by which of its
 * stage, target and backup files exist, so both can run again over work already done. The journal
 * must therefore reach the disk before the first rename.
 */
#include "hallpatcher/UpdateJournal.h"
#include "hallpatcher/UpdatePath.h"
#include <stdio.h>
#include <stdlib.h>

CUpdateJournal::PFN_STEP CUpdateJournal::s_pfnStep = nullptr;

namespace {
const size_t kMaxJournal = 1024 * 1024;

bool Exists(const std::wstring& strPath) { return ::GetFileAttributesW(strPath.c_str()) != INVALID_FILE_ATTRIBUTES; }
// Without MOVEFILE_REPLACE_EXISTING the move fails when strTo exists, so no rename of a swap can
// overwrite a file.
bool Rename(const std::wstring& strFrom, const std::wstring& strTo) {
    return ::MoveFileExW(strFrom.c_str(), strTo.c_str(), MOVEFILE_WRITE_THROUGH) != FALSE;
}

// Splits a line at '|' (a character no accepted path or key holds).
std::vector<std::wstring> Fields(const std::wstring& strLine) {
    std::vector<std::wstring> Result;
    size_t start = 0;
    // Runs one past the end to close the last field. Even an empty line gives one (empty) field,
    // so Load may read Parts[0] without a check.
    for (size_t k = 0; k <= strLine.size(); k++) {
        if (k == strLine.size() || strLine[k] == L'|') {
            Result.push_back(strLine.substr(start, k - start));
            start = k + 1;
        }
    }
    return Result;
}

// The backup names of a target: target + ".old", ".old1" ... ".old9".
std::wstring BackupName(const std::wstring& strTarget, int n) {
    return strTarget + L".old" + (n > 0 ? std::to_wstring(n) : std::wstring());
}

// The target a backup name belongs to, or empty.
std::wstring BackupTarget(const std::wstring& strBackup) {
    // For a.exe.old3 the cut leaves a.exe and n = 3 rebuilds the name; a.exe.old12 matches none of
    // the ten and gives an empty string, which IsTarget refuses.
    size_t at = strBackup.rfind(L".old");
    if (at == std::wstring::npos || at == 0) return std::wstring();
    std::wstring strTarget = strBackup.substr(0, at);
    for (int n = 0; n < 10; n++)
        if (BackupName(strTarget, n) == strBackup) return strTarget;
    return std::wstring();
}

bool IsBackupOf(const std::wstring& strTarget, const std::wstring& strBackup) {
    return !strBackup.empty() && BackupTarget(strBackup) == strTarget;
}
}  // namespace

CUpdateJournal::CUpdateJournal(LPCWSTR pszProgramFolder, const tagSignaturePolicy& Policy, LPCWSTR pszOwnFileName)
    : m_strFolder(pszProgramFolder ? pszProgramFolder : L""), m_strOwnFileName(pszOwnFileName ? pszOwnFileName : L""),
      m_Policy(Policy), m_nStep(0), m_bStopped(false), m_bVerify(false), m_bForeign(false) {
    m_strJournal = m_strFolder + UPDATE_JOURNAL_FILE;
    m_strVersionList = m_strFolder + L"LobbyConfig\\ClientVersionInfo.ini";
}


// Once the hook has said no, each later call fails too until Commit or Replay clears m_bStopped.
// Callers read that flag to tell a stop, after which nothing may be tidied up, from a failed
// rename.
bool CUpdateJournal::Step(const wchar_t* pszWhat) {
    if (m_bStopped) return false;
    if (s_pfnStep != nullptr && !s_pfnStep(m_nStep, pszWhat)) m_bStopped = true;
    m_nStep++;
    return !m_bStopped;
}

bool CUpdateJournal::Inside(const std::wstring& strPath) const {
    return IsInsideFolder(m_strFolder.c_str(), strPath.c_str());
}

bool CUpdateJournal::IsTarget(const std::wstring& strPath) const {
    // The folder text itself must lead the path, because what follows it is then checked as a
    // relative path. The folder alone is no target.
    if (strPath.size() <= m_strFolder.size() || _wcsnicmp(strPath.c_str(), m_strFolder.c_str(), m_strFolder.size()) != 0)
        return false;
    return IsSafeRelativePath(strPath.c_str() + m_strFolder.size(), 255) && Inside(strPath) &&
           IsOwnName(strPath.c_str()) && !IsUpdaterFile(m_strFolder.c_str(), m_strOwnFileName.c_str(), strPath.c_str());
}

bool CUpdateJournal::SetAside() {
    m_bForeign = true;
    const std::wstring strBad = m_strJournal + L".bad";
    return ::MoveFileExW(m_strJournal.c_str(), strBad.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
           FALSE;
}

bool CUpdateJournal::Load(tagJournal& Journal) const {
    Journal = tagJournal();
    HANDLE hFile = ::CreateFileW(m_strJournal.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return false;
    DWORD cbSize = ::GetFileSize(hFile, nullptr), cbRead = 0;
    std::wstring strText;
    // The text is raw 16-bit characters, so an odd byte count cannot be a journal. An empty file
    // passes here but fails at the end for want of a state line.
    bool bRead = cbSize != INVALID_FILE_SIZE && cbSize <= kMaxJournal && cbSize % 2 == 0;
    if (bRead) {
        strText.resize(cbSize / 2);
        bRead = cbSize == 0 || (::ReadFile(hFile, &strText[0], cbSize, &cbRead, nullptr) && cbRead == cbSize);
    }
    ::CloseHandle(hFile);
    if (!bRead) return false;
    // A journal in another shape than ours is not acted on.
    bool bState = false;
    size_t start = 0;
    while (start < strText.size()) {
        size_t end = strText.find(L'\n', start);
        if (end == std::wstring::npos) return false;  // cut short: only whole lines count
        std::wstring strLine = strText.substr(start, end - start);
        start = end + 1;
        std::vector<std::wstring> Parts = Fields(strLine);
        if (Parts[0] == L"state" && Parts.size() == 2) {
            if (Parts[1] == L"swap") Journal.State = STATE_SWAP;
            else if (Parts[1] == L"undo") Journal.State = STATE_UNDO;
            else if (Parts[1] == L"clean") Journal.State = STATE_CLEAN;
            else return false;
            bState = true;
        } else if (Parts[0] == L"entry" && Parts.size() == 7) {
            tagSwapEntry Entry;
            long lVersion = wcstol(Parts[2].c_str(), nullptr, 10);
            // 0xFFFF is the largest value a WORD holds, so the cast below loses nothing.
            if ((Parts[1] != L"0" && Parts[1] != L"1") || lVersion < 0 || lVersion > 0xFFFF ||
                !IsSafeRelativePath(Parts[3].c_str(), 255))
                return false;
            Entry.bHadOld = Parts[1] == L"1";
            Entry.wVersion = (WORD)lVersion;
            Entry.strKey = Parts[3];
            Entry.strTarget = Parts[4];
            Entry.strStage = Parts[5];
            Entry.strBackup = Parts[6];
            // Only the names a swap of ours gives: the stage and the old
            // file beside the target.
            if (!IsTarget(Entry.strTarget) || Entry.strStage != StageName(Entry.strTarget) ||
                !IsBackupOf(Entry.strTarget, Entry.strBackup))
                return false;
            Journal.Entries.push_back(Entry);
        } else if (Parts[0] == L"trash" && Parts.size() == 2) {
            // The name must lead back to a permitted target, because Clean deletes whatever is
            // listed here.
            if (!IsTarget(BackupTarget(Parts[1]))) return false;
            Journal.Trash.push_back(Parts[1]);
        } else {
            return false;
        }
    }
    return bState;
}

bool CUpdateJournal::Save(const tagJournal& Journal) const {
    std::wstring strText = L"state|";
    strText += Journal.State == STATE_SWAP ? L"swap" : Journal.State == STATE_UNDO ? L"undo" : L"clean";
    strText += L"\n";
    for (const tagSwapEntry& Entry : Journal.Entries) {
        // The field order is the one Load reads by index: entry, 1, 12, key, target, stage, backup
        // make its seven parts.
        strText += std::wstring(L"entry|") + (Entry.bHadOld ? L"1|" : L"0|") + std::to_wstring(Entry.wVersion) + L"|" + Entry.strKey + L"|" + Entry.strTarget + L"|" +
                   Entry.strStage + L"|" + Entry.strBackup + L"\n";
    }
    for (const std::wstring& strTrash : Journal.Trash) strText += L"trash|" + strTrash + L"\n";

    CreateFolderPath((m_strFolder + L"LobbyConfig").c_str());
    // Written under another name, flushed, then renamed over the journal, so that a kill or a
    // failed write leaves the earlier journal in force and not half of the new one.
    const std::wstring strPart = m_strJournal + L".part";
    HANDLE hFile = ::CreateFileW(strPart.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_WRITE_THROUGH, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return false;
    DWORD cbSize = (DWORD)(strText.size() * sizeof(WCHAR)), cbWritten = 0;
    bool bOk = ::WriteFile(hFile, strText.data(), cbSize, &cbWritten, nullptr) && cbWritten == cbSize &&
               ::FlushFileBuffers(hFile);
    ::CloseHandle(hFile);
    bOk = bOk && ::MoveFileExW(strPart.c_str(), m_strJournal.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    if (!bOk) ::DeleteFileW(strPart.c_str());
    return bOk;
}

// Returns the first of the ten names that is free or can be freed by deleting a left-over. Empty
// when all ten are held, which makes Commit refuse the swap.
std::wstring CUpdateJournal::ChooseBackup(const std::wstring& strTarget, std::vector<std::wstring>& Trash) const {
    for (int n = 0; n < 10; n++) {
        std::wstring strBackup = BackupName(strTarget, n);
        if (!Exists(strBackup)) return strBackup;
        if (::DeleteFileW(strBackup.c_str())) return strBackup;
        // Still in use from an earlier swap: it stays listed for removal.
        bool bListed = false;
        for (const std::wstring& strTrash : Trash) bListed = bListed || _wcsicmp(strTrash.c_str(), strBackup.c_str()) == 0;
        if (!bListed) Trash.push_back(strBackup);
    }
    return std::wstring();
}

// Goes by what is on disk. Stage and target: the old file goes aside, the new one in. Stage but no
// target: a new file, or a kill between the two renames, so only the second is done. Target but no
// stage: already in, skipped. Neither: the swap cannot be completed, and the caller turns to Undo.
bool CUpdateJournal::Forward(const tagJournal& Journal) {
    for (const tagSwapEntry& Entry : Journal.Entries) {
        if (Exists(Entry.strStage)) {
            // What goes in at a later start is checked again: the stage
            // has lain in the folder meanwhile.
            if (m_bVerify && !VerifyFileSignature(Entry.strStage.c_str(), m_Policy)) return false;
            if (Exists(Entry.strTarget)) {
                if (Exists(Entry.strBackup)) return false;
                if (!Step(L"aside") || !Rename(Entry.strTarget, Entry.strBackup)) return false;
            }
            if (!Step(L"in") || !Rename(Entry.strStage, Entry.strTarget)) return false;
        } else if (!Exists(Entry.strTarget)) {
            return false;
        }
    }
    return true;
}

// Walks the entries last to first and goes on after a failure, so that as much as possible is put
// back; a false result keeps the journal for another try. The new file returns to its stage name
// first, which frees the target for the old one.
bool CUpdateJournal::Undo(const tagJournal& Journal) {
    bool bOk = true;
    for (size_t k = Journal.Entries.size(); k-- > 0;) {
        // With bHadOld set and both stage and backup gone, the target is the old file, put back by
        // an earlier run, and stays. Without bHadOld it is the added file and has to go.
        const tagSwapEntry& Entry = Journal.Entries[k];
        // The new file is in place when its stage is gone and the old one
        // (if there was one) is still aside; it went in checked, so a file
        // there without the signature is not ours to take out.
        if (!Exists(Entry.strStage) && Exists(Entry.strTarget) && (!Entry.bHadOld || Exists(Entry.strBackup)) &&
            VerifyFileSignature(Entry.strTarget.c_str(), m_Policy)) {
            if (!Step(L"undo new") || !Rename(Entry.strTarget, Entry.strStage)) {
                bOk = false;
                continue;
            }
        }
        if (Exists(Entry.strBackup)) {
            if (!Step(L"undo old") || !Rename(Entry.strBackup, Entry.strTarget)) {
                bOk = false;
                continue;
            }
        }
        ::DeleteFileW(Entry.strStage.c_str());
    }
    return bOk;
}

// Runs after all files are in, so that the list does not run ahead of them. A failure here leaves
// the journal in the swap state, and Replay writes the same values again.
bool CUpdateJournal::WriteVersions(const tagJournal& Journal) {
    if (!Step(L"versions")) return false;
    bool bOk = true;
    for (const tagSwapEntry& Entry : Journal.Entries) {
        WCHAR szVersion[16];
        _snwprintf(szVersion, 16, L"%d", (int)Entry.wVersion);
        // The write stands left of bOk so that the remaining keys are still written after one has
        // failed.
        bOk = ::WritePrivateProfileStringW(L"Version", Entry.strKey.c_str(), szVersion, m_strVersionList.c_str()) && bOk;
    }
    return bOk;
}

// While the files are deleted, the journal on disk still holds the earlier state. A kill in
// between makes Replay repeat the settled steps, which find nothing left to rename, and then
// delete the rest.
bool CUpdateJournal::Clean(tagJournal& Journal) {
    std::vector<std::wstring> Doomed = Journal.Trash;
    for (const tagSwapEntry& Entry : Journal.Entries) Doomed.push_back(Entry.strBackup);
    Journal.State = STATE_CLEAN;
    Journal.Entries.clear();
    Journal.Trash.clear();
    if (!Step(L"clean")) return false;
    for (const std::wstring& strPath : Doomed) {
        if (Exists(strPath) && !::DeleteFileW(strPath.c_str())) Journal.Trash.push_back(strPath);
    }
    // A file still in use keeps the journal alive in the clean state, listing just what is left
    // for the next Commit or Replay.
    if (Journal.Trash.empty()) return ::DeleteFileW(m_strJournal.c_str()) || !Exists(m_strJournal);
    Save(Journal);
    return false;
}

bool CUpdateJournal::Commit(std::vector<tagSwapEntry> Entries) {
    m_bForeign = false;
    tagJournal Journal;
    if (Exists(m_strJournal)) {
        // A journal not ours is set aside untouched; an unfinished swap is
        // Replay's to settle before anything is staged, so none is begun
        // over it; left-overs of a finished one are carried on.
        tagJournal Earlier;
        if (!Load(Earlier)) {
            if (!SetAside()) return false;
        } else if (Earlier.State != STATE_CLEAN) {
            for (const tagSwapEntry& Entry : Entries) ::DeleteFileW(Entry.strStage.c_str());
            return false;
        } else {
            Journal.Trash = Earlier.Trash;
        }
    }
    m_nStep = 0;
    m_bStopped = false;
    m_bVerify = false;
    bool bOk = true;
    // The backup name and bHadOld must be settled before anything moves, since afterwards the disk
    // no longer tells an added file from a replaced one.
    for (tagSwapEntry& Entry : Entries) {
        Entry.strBackup = ChooseBackup(Entry.strTarget, Journal.Trash);
        Entry.bHadOld = Exists(Entry.strTarget);
        bOk = bOk && !Entry.strBackup.empty() && IsTarget(Entry.strTarget) &&
              Entry.strStage == StageName(Entry.strTarget) && Exists(Entry.strStage) &&
              IsSafeRelativePath(Entry.strKey.c_str(), 255);
    }
    Journal.State = STATE_SWAP;
    Journal.Entries = Entries;
    // No target has moved yet, so dropping the stages is enough. After a stop by the hook they
    // stay, as a kill would leave them.
    if (!bOk || !Step(L"journal") || !Save(Journal)) {
        if (!m_bStopped)
            for (const tagSwapEntry& Entry : Entries) ::DeleteFileW(Entry.strStage.c_str());
        return false;
    }
    if (!Forward(Journal)) {
        if (m_bStopped) return false;
        // The undo state goes to disk before the first file goes back; otherwise a kill midway
        // would make Replay run the swap forward again. If saving fails, nothing is undone here
        // and the swap is left to Replay.
        Journal.State = STATE_UNDO;
        if (Save(Journal) && Undo(Journal) && !m_bStopped) {
            Journal.Entries.clear();
            Clean(Journal);
        }
        return false;
    }
    if (!WriteVersions(Journal)) return false;
    // The answer is ignored: an old file that cannot be deleted yet does not make the swap a
    // failure.
    Clean(Journal);
    return !m_bStopped;
}

bool CUpdateJournal::Replay() {
    m_nStep = 0;
    m_bStopped = false;
    m_bVerify = true;
    m_bForeign = false;
    if (!Exists(m_strJournal)) return true;
    tagJournal Journal;
    if (!Load(Journal)) {
        // Not ours or damaged: nothing it names is touched.
        SetAside();
        return false;
    }
    // The states fall through: a swap that cannot go forward becomes an undo, and both end in
    // Clean. An early return from here on leaves the journal in place, so the next start tries
    // again.
    if (Journal.State == STATE_SWAP) {
        if (Forward(Journal)) {
            if (!WriteVersions(Journal)) return false;
        } else {
            if (m_bStopped) return false;
            Journal.State = STATE_UNDO;
            if (!Save(Journal)) return false;
        }
    }
    if (Journal.State == STATE_UNDO) {
        if (!Undo(Journal)) return false;
        Journal.Entries.clear();
    }
    return Clean(Journal);
}
