// The update worker: fetches the server's version list, downloads what
// differs from the local list, installs ordinary files at once and program
// files together at the end, and records the versions.
#pragma once
#include "shared/baselib/ServiceThread.h"
#include "hallpatcher/UpdateDownload.h"
#include "hall/frame/FileSignature.h"
#include <string>
#include <vector>

struct tagUpdateFile {
    WORD wAttempts;
    WORD wVersion;
    WCHAR szRelativePath[260];
    WCHAR szFileName[260];
    WCHAR szTargetFolder[260];
    WCHAR szDownloadURL[260];
    WCHAR szDownloadName[260];   // its own name in the work folder
};

struct tagPendingFile {
    WORD wVersion;
    WCHAR szRelativePath[260];
    WCHAR szFileName[260];
    WCHAR szTargetFolder[260];
    WCHAR szDownloadFile[260];
};

// The non-empty values of the keys "0" .. "9998" of a [FileName] section
// (as GetPrivateProfileSection gives it: "key=value" strings ending in an
// empty one), in key order; the first of equal keys counts.
std::vector<std::wstring> ReadFileNameKeys(const WCHAR* pszSection, size_t cchSection);

class CUpdateThread : public CServiceThread {
public:
    CUpdateThread();
    ~CUpdateThread() override;

    // Settles an install a kill cut off, then starts the worker.
    bool StartUpdate(HWND hWndDialog, LPCWSTR pszListUrl);
    bool ParseVersionList(LPCWSTR pszListFile, LPCWSTR pszLocalListFile);

    // UI thread: asks the worker to stop; false (nothing changes) while
    // program files are being installed.
    bool TryCancel();
    // Cancels, closes the internet handles and waits up to dwMillSeconds for
    // the worker; false when it is still in its install or still running.
    bool StopUpdate(DWORD dwMillSeconds);

    bool IsCommitting() const { return m_cbCommitting != 0; }
    bool IsUpdaterChanged() const { return m_cbUpdaterChanged != 0; }
    const WCHAR* GetNewUpdaterPath() const { return m_szNewUpdaterPath; }
    const std::vector<tagUpdateFile>& GetUpdateList() const { return m_UpdateFileArray; }
    const WCHAR* GetProgramFolder() const { return m_szProgramFolder; }

    // Settings: the signer program files must have (built in, see
    // ReadSignaturePolicy); for tests the signer's subject, the program
    // folder, the own file name and the work folder.
    void SetPublisher(LPCWSTR pszSubject);
    void SetProgramFolder(LPCWSTR pszFolder);
    void SetOwnFileName(LPCWSTR pszName);
    void SetWorkFolder(LPCWSTR pszFolder) { m_Download.SetWorkFolder(pszFolder); }

protected:
    bool OnThreadRunEvent() override;
    bool OnThreadStopEvent() override;

private:
    bool FetchVersionList();
    void PostStatus(UINT uPercent, LPCWSTR pszText);
    void WriteVersion(LPCWSTR pszKey, WORD wVersion);
    bool IsProgramFile(LPCWSTR pszFileName) const;
    bool IsOwnFile(LPCWSTR pszFileName) const;
    bool IsCancelled();
    bool BeginCommit();
    void EndCommit();
    void CommitPending();
    void DropPending();

    HWND m_hWndDialog;
    WCHAR m_szStatus[2048];
    WCHAR m_szProgramFolder[MAX_PATH];
    WCHAR m_szNewUpdaterPath[2048];
    WCHAR m_szListUrl[2048];
    WCHAR m_szOwnFileName[64];
    CUpdateDownload m_Download;
    std::vector<tagUpdateFile> m_UpdateFileArray;
    std::vector<tagPendingFile> m_PendingFileArray;
    volatile BYTE m_cbUpdaterChanged;
    volatile BYTE m_cbCommitting;

    tagSignaturePolicy m_Policy;
    CRITICAL_SECTION m_CancelLock;  // the cancel against the start of the install
    volatile bool m_bCancelled;
};
