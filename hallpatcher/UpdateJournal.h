// The all-or-nothing install of program files. Every new file is staged
// beside its target first; the journal (LobbyConfig\UpdateJournal.dat) lists
// the swap before the first rename, so a swap cut off by a kill is finished
// (or, when it had failed, undone) by Replay at the next start. Old files are
// renamed aside, never deleted while the swap runs, and removed afterwards;
// one still in use stays listed until a later start removes it.
#pragma once
#include <windows.h>
#include "hall/frame/FileSignature.h"
#include <string>
#include <vector>

struct tagSwapEntry {
    std::wstring strTarget;   // the installed file
    std::wstring strStage;    // the new file beside it
    std::wstring strBackup;   // where the old file goes meanwhile
    std::wstring strKey;      // [Version] key of the local version list
    WORD wVersion = 0;
    bool bHadOld = false;     // a file stood at the target before the swap
};

class CUpdateJournal {
public:
    // pszProgramFolder ends with a backslash; every path the journal touches
    // lies inside it and is none of the updater's own files (pszOwnFileName
    // is the updater's name). A swap the replay finishes takes in only
    // files that carry the policy's signature.
    CUpdateJournal(LPCWSTR pszProgramFolder, const tagSignaturePolicy& Policy, LPCWSTR pszOwnFileName);

    // Swaps the staged files in, then writes their versions. False after a
    // failed rename: everything was put back as it was and the staged files
    // removed. A journal not ours is set aside first; an earlier swap still
    // unsettled (Replay's to settle before anything is staged) makes it
    // false at once, the staged files removed.
    bool Commit(std::vector<tagSwapEntry> Entries);
    // Finishes or undoes a swap a kill cut off and removes old files left
    // over; true when no journal is left. A journal in another form than
    // ours (damaged, or naming files it could not have written) is not
    // acted on: it is set aside as UpdateJournal.dat.bad and the call
    // answers false.
    bool Replay();
    // Whether the last Commit or Replay found such a journal.
    bool FoundForeignJournal() const { return m_bForeign; }

    const std::wstring& GetJournalPath() const { return m_strJournal; }
    // target + ".new": the staging name beside a target.
    static std::wstring StageName(const std::wstring& strTarget) { return strTarget + L".new"; }

    // Called before each step of the swap; a false answer stops the swap
    // dead at that point, as a kill would (tests).
    typedef bool (*PFN_STEP)(int nStep, const wchar_t* pszWhat);
    static void SetStepHook(PFN_STEP pfnStep) { s_pfnStep = pfnStep; }

private:
    enum enState { STATE_SWAP, STATE_UNDO, STATE_CLEAN };
    struct tagJournal {
        enState State = STATE_SWAP;
        std::vector<tagSwapEntry> Entries;
        std::vector<std::wstring> Trash;
    };
    bool Load(tagJournal& Journal) const;
    bool Save(const tagJournal& Journal) const;
    bool Step(const wchar_t* pszWhat);
    bool Inside(const std::wstring& strPath) const;
    // A target the journal may name: inside the folder under its own long
    // name, a valid relative path there, none of the updater's files.
    bool IsTarget(const std::wstring& strPath) const;
    bool SetAside();
    bool Forward(const tagJournal& Journal);
    bool Undo(const tagJournal& Journal);
    bool WriteVersions(const tagJournal& Journal);
    // Removes the old files and the journal; keeps listed what cannot go yet.
    bool Clean(tagJournal& Journal);
    std::wstring ChooseBackup(const std::wstring& strTarget, std::vector<std::wstring>& Trash) const;

    std::wstring m_strFolder;
    std::wstring m_strJournal;
    std::wstring m_strVersionList;
    std::wstring m_strOwnFileName;
    tagSignaturePolicy m_Policy;
    int m_nStep;
    bool m_bStopped;
    bool m_bVerify;   // the replay checks each stage before it goes in
    bool m_bForeign;
    static PFN_STEP s_pfnStep;
};
