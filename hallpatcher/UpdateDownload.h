// One file over HTTP or HTTPS into the work folder (%APPDATA%\ZQTavGame),
// then installed into its target folder (moved, or unpacked when it is an
// archive) or left there for the worker's all-or-nothing install.
#pragma once
#include "framework/framework.h"
#include "framework/FwInet.h"

enum enDownLoadResultEX {
    DownLoadResult_Internet = 1,  // internet error
    DownLoadResult_Path = 2,      // local path or work folder
    DownLoadResult_File = 3,      // local file, or the move to the target
    DownLoadResult_Server = 4,    // status, HTML page, length, short body, anything else while fetching
    DownLoadResult_Install = 5,   // anything else while installing
};

class CUpdateDownload {
public:
    CUpdateDownload();
    ~CUpdateDownload();
    CUpdateDownload(const CUpdateDownload&) = delete;
    CUpdateDownload& operator=(const CUpdateDownload&) = delete;

    void SetWindow(HWND hWnd) { m_hWndDialog = hWnd; }
    // The work folder (tests put it elsewhere); empty: %APPDATA%\ZQTavGame.
    void SetWorkFolder(LPCWSTR pszFolder);
    const WCHAR* GetWorkFolder() const { return m_szWorkFolder; }
    // The updater's own file name: a downloaded archive of it unpacks to
    // ".exe" in the work folder.
    void SetUpdaterName(LPCWSTR pszFileName);

    // pszLocalName: the name in the work folder (null: the file name).
    bool BeginDownload(LPCWSTR pszUrl, LPCWSTR pszTargetFolder, LPCWSTR pszFileName, DWORD dwRemaining, BYTE cbReport,
                       BYTE cbInstallNow, LPCWSTR pszLocalName = nullptr);
    bool ReadData();
    bool FinishDownload();
    bool ResetDownload();
    void CloseInternet();

    // From another thread: the transfer under way stops soon and no new one
    // starts; the session's handle is closed, which ends a blocked read.
    void Abort();
    bool IsAborted() const { return m_bAborted; }

    const WCHAR* GetLocalFile() const { return m_szLocalFile; }

    // Whether the first bytes of a body are an HTML page in 16-bit text.
    static bool IsHtmlBody(const BYTE* pcbData, size_t cbData);

private:
    bool OpenSession(const CString& strHost, INTERNET_PORT nPort);
    bool OpenRequest(const CString& strObject, bool bSecure);
    void PostError(int nCode);
    void PostProgress();
    void ReleaseRequest();
    bool Unpack(LPCWSTR pszArchive, LPCWSTR pszTarget);
    bool InstallNow();

    WCHAR m_szLocalFile[MAX_PATH];
    WCHAR m_szFileName[MAX_PATH];
    WCHAR m_szTargetFolder[MAX_PATH];
    WCHAR m_szStatus[2048];
    WCHAR m_szHost[1024];
    WORD m_wPort;
    DWORD m_dwRemaining;
    DWORD m_dwReceived;
    DWORD m_dwLength;
    BYTE m_cbReport;
    BYTE m_cbInstallNow;
    CFile m_LocalFile;
    CHttpFile* m_pHttpFile;
    CHttpConnection* m_pConnection;
    CInternetSession* m_pSession;
    HWND m_hWndDialog;

    WCHAR m_szWorkFolder[MAX_PATH];
    WCHAR m_szUpdaterName[64];      // lower case, without its extension
    BYTE m_cbChunk[8192];
    DWORD m_cbChunkSize;
    CRITICAL_SECTION m_Lock;  // the three internet objects against Abort
    volatile bool m_bAborted;
};
