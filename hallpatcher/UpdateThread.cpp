/*
 * Runs one update on a worker thread: the server's list is fetched and compared with the local
 * one, and the entries that differ are downloaded one after another. Ordinary files go in as they
 * arrive, while DLLs and EXEs other than the updater itself collect in m_PendingFileArray and are
 * swapped in as one journalled set after the last download. StartUpdate resets the shared state
 * before the thread starts, since the worker then uses both lists without a lock. m_CancelLock
 * settles the race between a cancel and the start of the install: whichever takes it first wins.
 */
#include "hallpatcher/UpdateThread.h"
#include "hallpatcher/UpdateJournal.h"
#include "hallpatcher/UpdateMessages.h"
#include "hallpatcher/UpdatePath.h"
#include "hall/frame/FileSignature.h"
#include "platform/zip/Unzip.h"
#include <stdlib.h>

namespace {
// With the terminator this fits the 260-character path fields of tagUpdateFile, so the unchecked
// wcscpy calls in ParseVersionList cannot overrun them.
const size_t kMaxRelativePath = 255;
const size_t kMaxLocalPath = 1023;
// Counted in characters, so the section buffer takes 2 MB; it lives in a vector because a thread's
// stack could not be relied on for that.
const DWORD kMaxSection = 1024 * 1024;
// Exclusive bound: the highest key read is 9998.
const int kLastKey = 9999;

// Holds the critical section for the enclosing scope, so an early return releases it too.
struct CLockGuard {
    explicit CLockGuard(CRITICAL_SECTION& cs) : m_cs(cs) { ::EnterCriticalSection(&m_cs); }
    ~CLockGuard() { ::LeaveCriticalSection(&m_cs); }
    CRITICAL_SECTION& m_cs;
};

// A directory of that name does not count as the file, so ParseVersionList treats such an entry as
// missing.
bool IsFile(LPCWSTR pszPath) {
    DWORD dwAttributes = ::GetFileAttributesW(pszPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A profile value, refused (false) when longer than cchMax.
bool ReadValue(LPCWSTR pszSection, LPCWSTR pszKey, LPCWSTR pszFile, WCHAR* pszOut, size_t cchMax) {
    // Larger than any cchMax passed in (259 and 1023), so a value the API cut to 2047 characters
    // still exceeds the limit and is refused, not used in part. A missing key reads as an empty
    // string and is accepted.
    WCHAR szValue[2048];
    DWORD cch = ::GetPrivateProfileStringW(pszSection, pszKey, L"", szValue, 2048, pszFile);
    if (cch > cchMax) return false;
    wcscpy(pszOut, szValue);
    return true;
}

const WCHAR kInstallFailed[] = L"上次更新未能完成，程序文件安装失败！";
const WCHAR kCommitFailed[] = L"程序文件安装失败！";

void Refused(LPCWSTR pszWhat, LPCWSTR pszValue) {
    WCHAR szLine[600];
    // The value is cut to 500 characters; the terminator is set by hand because _snwprintf writes
    // none when the text fills the buffer.
    _snwprintf(szLine, 600, L"HallPatcher: refused %s \"%.500s\"\n", pszWhat, pszValue);
    szLine[599] = 0;
    ::OutputDebugStringW(szLine);
}
}  // namespace

// Each value is stored in the slot of its key's number and the slots are then read upwards, so the
// order of the lines does not matter: keys 10, 2 and 0 come out as 0, 2, 10.
std::vector<std::wstring> ReadFileNameKeys(const WCHAR* pszSection, size_t cchSection) {
    std::vector<std::wstring> Values(kLastKey);
    std::vector<bool> Seen(kLastKey, false);
    size_t at = 0;
    while (pszSection != nullptr && at < cchSection && pszSection[at] != 0) {
        size_t end = at;
        while (end < cchSection && pszSection[end] != 0) end++;
        std::wstring Line(pszSection + at, end - at);
        // Steps over the terminator; a line that runs to the end of the buffer puts this past
        // cchSection and ends the loop.
        at = end + 1;
        size_t eq = Line.find(L'=');
        if (eq == std::wstring::npos) continue;
        std::wstring Key = Line.substr(0, eq);
        while (!Key.empty() && Key.back() == L' ') Key.pop_back();
        // Only the keys "%d" would read: digits without a leading zero.
        if (Key.empty() || Key.size() > 4 || (Key.size() > 1 && Key[0] == L'0')) continue;
        bool bDigits = true;
        for (WCHAR ch : Key) bDigits = bDigits && ch >= L'0' && ch <= L'9';
        if (!bDigits) continue;
        int n = _wtoi(Key.c_str());
        if (n >= kLastKey || Seen[n]) continue;
        // Marked before the value is looked at, so a first "5=" with nothing after it still shuts
        // out a later "5=a.dll".
        Seen[n] = true;
        std::wstring Value = Line.substr(eq + 1);
        size_t first = Value.find_first_not_of(L' ');
        Value = first == std::wstring::npos ? std::wstring() : Value.substr(first);
        while (!Value.empty() && Value.back() == L' ') Value.pop_back();
        // A quoted value reads without its quotes.
        if (Value.size() >= 2 && Value.front() == L'"' && Value.back() == L'"') Value = Value.substr(1, Value.size() - 2);
        Values[n] = Value;
    }
    std::vector<std::wstring> Result;
    for (int n = 0; n < kLastKey; n++)
        if (!Values[n].empty()) Result.push_back(Values[n]);
    return Result;
}

CUpdateThread::CUpdateThread()
    : m_hWndDialog(nullptr), m_cbUpdaterChanged(0), m_cbCommitting(0), m_bCancelled(false) {
    m_szStatus[0] = m_szProgramFolder[0] = m_szNewUpdaterPath[0] = m_szListUrl[0] = m_szOwnFileName[0] = 0;
    m_Policy = ReadSignaturePolicy();
    ::InitializeCriticalSection(&m_CancelLock);
}

// The worker must be gone before the lock is deleted, because IsCancelled, BeginCommit and
// EndCommit enter it from that thread. The wait has no time limit.
CUpdateThread::~CUpdateThread() {
    StopUpdate(INFINITE);
    ::DeleteCriticalSection(&m_CancelLock);
}

// A null subject or one of 512 characters or more leaves the subject empty instead of keeping the
// previous one.
void CUpdateThread::SetPublisher(LPCWSTR pszSubject) {
    m_Policy.szSubject[0] = 0;
    if (pszSubject != nullptr && wcslen(pszSubject) < 512) wcscpy(m_Policy.szSubject, pszSubject);
}

// Keeps m_szProgramFolder either empty or ending in a backslash, the form IsInsideFolder expects.
// At most 258 characters are taken, so an added backslash and the terminator fit in 260. When it
// stays empty, StartUpdate uses the folder of the running program.
void CUpdateThread::SetProgramFolder(LPCWSTR pszFolder) {
    m_szProgramFolder[0] = 0;
    if (pszFolder != nullptr && wcslen(pszFolder) < MAX_PATH - 1) {
        wcscpy(m_szProgramFolder, pszFolder);
        size_t cch = wcslen(m_szProgramFolder);
        if (cch > 0 && m_szProgramFolder[cch - 1] != L'\\') wcscat(m_szProgramFolder, L"\\");
    }
}

void CUpdateThread::SetOwnFileName(LPCWSTR pszName) {
    m_szOwnFileName[0] = 0;
    if (pszName != nullptr && wcslen(pszName) < 64) wcscpy(m_szOwnFileName, pszName);
}

void CUpdateThread::PostStatus(UINT uPercent, LPCWSTR pszText) {
    wcsncpy(m_szStatus, pszText, 2047);
    m_szStatus[2047] = 0;
    PostUpdateStatus(m_hWndDialog, uPercent, m_szStatus);
}

// Stores the version under the same section and key that ParseVersionList compares against, so the
// entry is skipped next time as long as its file exists. Pending program files do not pass through
// here; their key and version travel in the journal entry.
void CUpdateThread::WriteVersion(LPCWSTR pszKey, WORD wVersion) {
    WCHAR szLocalList[MAX_PATH], szVersion[16];
    if (!JoinPath(szLocalList, MAX_PATH, m_szProgramFolder, L"LobbyConfig\\ClientVersionInfo.ini")) return;
    _snwprintf(szVersion, 16, L"%d", (int)wVersion);
    ::WritePrivateProfileStringW(L"Version", pszKey, szVersion, szLocalList);
}

// Takes a bare file name without a folder, so the updater's name matches in whatever folder an
// entry places it.
bool CUpdateThread::IsOwnFile(LPCWSTR pszFileName) const { return _wcsicmp(pszFileName, m_szOwnFileName) == 0; }

// Looks for the extension anywhere in the name, so an archive such as "Game.dll.rar" also waits
// for the common install.
bool CUpdateThread::IsProgramFile(LPCWSTR pszFileName) const {
    return LowerContains(pszFileName, L".dll") || (LowerContains(pszFileName, L".exe") && !IsOwnFile(pszFileName));
}

bool CUpdateThread::StartUpdate(HWND hWndDialog, LPCWSTR pszListUrl) {
    // A running worker is using the lists and flags reset below.
    if (IsRuning()) return false;
    m_UpdateFileArray.clear();
    m_PendingFileArray.clear();
    m_hWndDialog = hWndDialog;
    m_Download.SetWindow(hWndDialog);
    m_bCancelled = false;
    m_cbCommitting = 0;
    m_cbUpdaterChanged = 0;
    m_szNewUpdaterPath[0] = 0;
    PostStatus(0, L"正在分析版本信息，请稍后...");

    WCHAR szModule[MAX_PATH] = L"";
    ::GetModuleFileNameW(nullptr, szModule, MAX_PATH);
    // The name is taken first, because the folder step below cuts szModule off after its last
    // backslash.
    if (m_szOwnFileName[0] == 0) {
        LPCWSTR pszName = wcsrchr(szModule, L'\\');
        pszName = pszName != nullptr ? pszName + 1 : szModule;
        if (wcslen(pszName) < 64) wcscpy(m_szOwnFileName, pszName);
    }
    if (m_szProgramFolder[0] == 0) {
        WCHAR* pszSlash = wcsrchr(szModule, L'\\');
        if (pszSlash != nullptr) pszSlash[1] = 0;
        SetProgramFolder(szModule);
    }
    m_Download.SetUpdaterName(m_szOwnFileName);
    ::SetCurrentDirectoryW(m_szProgramFolder);
    m_szListUrl[0] = 0;
    if (pszListUrl != nullptr) {
        wcsncpy(m_szListUrl, pszListUrl, 2047);
        m_szListUrl[2047] = 0;
    }
    // An install a kill cut off is finished or undone before anything else.
    CUpdateJournal Journal(m_szProgramFolder, m_Policy, m_szOwnFileName);
    // A failed replay is reported but does not stop the start; CommitPending tries it again before
    // it stages anything.
    if (!Journal.Replay()) {
        Refused(Journal.FoundForeignJournal() ? L"damaged journal, set aside" : L"journal not settled",
                Journal.GetJournalPath().c_str());
        PostStatus(0, kInstallFailed);
    }
    return StartThead();
}

// Fills m_UpdateFileArray with the entries to download. An entry that breaks a rule is logged and
// skipped without failing the list, so true with an empty array means there is nothing to fetch.
// The server's list file is deleted at the end.
bool CUpdateThread::ParseVersionList(LPCWSTR pszListFile, LPCWSTR pszLocalListFile) {
    m_UpdateFileArray.clear();
    if (pszListFile == nullptr || pszLocalListFile == nullptr) return false;
    std::vector<WCHAR> Section(kMaxSection);
    DWORD cchSection = ::GetPrivateProfileSectionW(L"FileName", Section.data(), kMaxSection, pszListFile);
    std::vector<std::wstring> Names = ReadFileNameKeys(Section.data(), cchSection);

    std::vector<std::wstring> Targets;
    for (const std::wstring& Name : Names) {
        LPCWSTR pszPath = Name.c_str();
        // A name is a path inside the program folder and an ini key.
        if (!IsSafeRelativePath(pszPath, kMaxRelativePath)) {
            Refused(L"file name", pszPath);
            continue;
        }
        tagUpdateFile File = {};
        // Versions are kept as 16 bits on both sides, so 65537 reads as 1. An absent version reads
        // as 0.
        File.wVersion = (WORD)::GetPrivateProfileIntW(pszPath, L"Version", 0, pszListFile);
        WORD wLocal = (WORD)::GetPrivateProfileIntW(L"Version", pszPath, 0, pszLocalListFile);
        WCHAR szFullPath[MAX_PATH];
        if (!JoinPath(szFullPath, MAX_PATH, m_szProgramFolder, pszPath) ||
            !IsInsideFolder(m_szProgramFolder, szFullPath)) {
            Refused(L"file name", pszPath);
            continue;
        }
        bool bMissing = !IsFile(szFullPath);
        // Any difference counts, so a lower server version is fetched as well; an equal version is
        // fetched again only when the file is gone.
        if (wLocal == File.wVersion && !bMissing) continue;

        WCHAR szLocalPath[kMaxLocalPath + 1], szFolder[MAX_PATH];
        if (!ReadValue(pszPath, L"LocalPath", pszListFile, szLocalPath, kMaxLocalPath) ||
            !CleanLocalFolder(szLocalPath, kMaxLocalPath, szFolder, MAX_PATH) ||
            !JoinPath(File.szTargetFolder, 260, m_szProgramFolder, szFolder)) {
            Refused(L"local path", pszPath);
            continue;
        }
        if (!ReadValue(pszPath, L"LoadURL", pszListFile, File.szDownloadURL, 259)) {
            Refused(L"download address", pszPath);
            continue;
        }
        // The last component comes from the entry's name and the folder from LocalPath:
        // "Skin\Face.png" with LocalPath "Skin" gives Skin\Face.png below the program folder.
        LPCWSTR pszName = wcsrchr(pszPath, L'\\');
        pszName = pszName != nullptr ? pszName + 1 : pszPath;
        WCHAR szTarget[MAX_PATH];
        // Limits the target to 251 characters, which leaves room for eight more and the terminator
        // within MAX_PATH.
        if (!JoinPath(szTarget, MAX_PATH, File.szTargetFolder, pszName) || wcslen(szTarget) + 8 >= MAX_PATH ||
            !IsInsideFolder(m_szProgramFolder, szTarget)) {
            Refused(L"target", pszPath);
            continue;
        }
        // Every rule holds for the file the name really reaches: no short
        // name standing for another, none of the updater's own files (its
        // new program under its own name goes to the work folder only), no
        // target two entries share.
        bool bOwn = IsOwnFile(pszName);
        bool bShared = false;
        for (const std::wstring& Earlier : Targets) bShared = bShared || IsSamePath(Earlier.c_str(), szTarget);
        if (!IsOwnName(szTarget) || bShared ||
            (!bOwn && IsUpdaterFile(m_szProgramFolder, m_szOwnFileName, szTarget))) {
            Refused(L"target", pszPath);
            continue;
        }
        Targets.push_back(szTarget);
        wcscpy(File.szRelativePath, pszPath);
        wcscpy(File.szFileName, pszName);
        // The work folder holds each entry under a name of its own.
        wcscpy(File.szDownloadName, pszPath);
        // "Skin\Face.png" becomes "Skin#Face.png", so files of equal name from different folders
        // do not overwrite each other in the flat work folder.
        for (WCHAR* p = File.szDownloadName; *p; p++)
            if (*p == L'\\') *p = L'#';
        // Set as soon as the updater is listed; m_szNewUpdaterPath is filled only after its
        // download succeeds.
        if (bOwn) m_cbUpdaterChanged = 1;
        m_UpdateFileArray.push_back(File);
    }
    ::DeleteFileW(pszListFile);
    return true;
}

// Returns true only when there are files to download. Otherwise it posts the finish message
// itself, with 1 when everything is up to date and 0 when the list could not be had.
bool CUpdateThread::FetchVersionList() {
    bool bOk = m_Download.BeginDownload(m_szListUrl, m_szProgramFolder, L"VersionInfo.ini", 1, 0, 0) &&
               m_Download.ReadData() && m_Download.FinishDownload();
    // Reset on success and failure alike. GetLocalFile is read after this, here and in
    // OnThreadRunEvent, so the path has to outlast the reset.
    m_Download.ResetDownload();
    UINT uFinish = 0;
    if (bOk) {
        WCHAR szLocalList[MAX_PATH];
        bOk = JoinPath(szLocalList, MAX_PATH, m_szProgramFolder, L"LobbyConfig\\ClientVersionInfo.ini") &&
              ParseVersionList(m_Download.GetLocalFile(), szLocalList);
        if (bOk && !m_UpdateFileArray.empty()) return true;
        if (bOk) {
            PostStatus(0, L"您的大厅已经是最新版本！");
            uFinish = 1;
        }
    }
    if (!bOk) PostStatus(0, L"获取版本信息失败！");
    if (m_hWndDialog != nullptr) ::PostMessageW(m_hWndDialog, WM_UPDATE_FINISH, uFinish, 1);
    return false;
}

bool CUpdateThread::IsCancelled() {
    CLockGuard Guard(m_CancelLock);
    return m_bCancelled;
}

bool CUpdateThread::TryCancel() {
    CLockGuard Guard(m_CancelLock);
    if (m_cbCommitting) return false;
    m_bCancelled = true;
    return true;
}

// The check and the mark happen under one lock. A cancel that came first makes this return false
// and nothing is installed; once the mark is set, TryCancel refuses until EndCommit.
bool CUpdateThread::BeginCommit() {
    CLockGuard Guard(m_CancelLock);
    if (m_bCancelled) return false;
    m_cbCommitting = 1;
    return true;
}

void CUpdateThread::EndCommit() {
    CLockGuard Guard(m_CancelLock);
    m_cbCommitting = 0;
}

bool CUpdateThread::StopUpdate(DWORD dwMillSeconds) {
    if (!IsRuning()) return StopThread(0);
    // The download is aborted only if the cancel was accepted; during an install the worker is
    // left alone.
    if (TryCancel()) m_Download.Abort();
    // An install under way is waited for as long as it takes: it is short,
    // and cutting it off would only leave the journal to finish it.
    DWORD dwStart = ::GetTickCount();
    while (IsRuning()) {
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 32 ms.
        DWORD dwSpent = ::GetTickCount() - dwStart;
        if (!IsCommitting() && dwMillSeconds != INFINITE && dwSpent >= dwMillSeconds) return false;
        ::WaitForSingleObject(GetThreadHandle(), 50);
    }
    return StopThread(0);
}

// Deletes the downloaded copies in the work folder. The install uses separate staged copies, so
// this is called after a commit as well as after a cancel or an incomplete set.
void CUpdateThread::DropPending() {
    for (const tagPendingFile& Pending : m_PendingFileArray) ::DeleteFileW(Pending.szDownloadFile);
    m_PendingFileArray.clear();
}

// Stages every pending file beside its target and checks its signature there, then hands the whole
// set to the journal in a single Commit. One failure on the way removes the staged files and
// leaves the targets untouched.
void CUpdateThread::CommitPending() {
    // A swap left unsettled since the start is settled before anything is
    // staged over it; Commit refuses (and it is reported) when that fails.
    CUpdateJournal Earlier(m_szProgramFolder, m_Policy, m_szOwnFileName);
    if (!Earlier.Replay() && Earlier.FoundForeignJournal()) {
        Refused(L"damaged journal, set aside", Earlier.GetJournalPath().c_str());
        PostStatus(0, kInstallFailed);
    }
    std::vector<tagSwapEntry> Entries;
    bool bStaged = true;
    for (const tagPendingFile& Pending : m_PendingFileArray) {
        tagSwapEntry Entry;
        WCHAR szTarget[MAX_PATH];
        if (!CreateFolderPath(Pending.szTargetFolder) ||
            !JoinPath(szTarget, MAX_PATH, Pending.szTargetFolder, Pending.szFileName)) {
            bStaged = false;
            break;
        }
        Entry.strTarget = szTarget;
        Entry.strStage = CUpdateJournal::StageName(Entry.strTarget);
        Entry.strKey = Pending.szRelativePath;
        Entry.wVersion = Pending.wVersion;
        // Recorded before the staging starts, so the cleanup below also deletes a file that was
        // only partly written or failed its check.
        Entries.push_back(Entry);
        // Staged beside the target (unpacked when it came as an archive),
        // then checked there: the file checked is the file swapped in.
        bool bOk;
        if (HasExtension(Pending.szDownloadFile, L"rar")) {
            char szArchive[MAX_PATH], szStage[MAX_PATH];
            // The unpacker takes narrow paths, so a path that has no exact form in the system code
            // page fails the staging.
            bOk = ToAnsiPath(Pending.szDownloadFile, szArchive, MAX_PATH) &&
                  ToAnsiPath(Entry.strStage.c_str(), szStage, MAX_PATH);
            if (bOk) {
                CTuckZip Zip(szArchive);
                bOk = Zip.SwapSize(szStage);
            }
        } else {
            // FALSE lets the copy replace a stage file left over from an earlier run.
            bOk = ::CopyFileW(Pending.szDownloadFile, Entry.strStage.c_str(), FALSE) != FALSE;
        }
        bOk = bOk && VerifyFileSignature(Entry.strStage.c_str(), m_Policy);
        if (!bOk) {
            WCHAR szText[2048];
            _snwprintf(szText, 2048, L"下载 %s 失败,错误号：%d", Pending.szFileName, (int)DownLoadResult_Install);
            szText[2047] = 0;
            PostStatus(0, szText);
            bStaged = false;
            break;
        }
    }
    if (!bStaged) {
        for (const tagSwapEntry& Entry : Entries) ::DeleteFileW(Entry.strStage.c_str());
        return;
    }
    CUpdateJournal Journal(m_szProgramFolder, m_Policy, m_szOwnFileName);
    if (!Journal.Commit(Entries)) {
        if (Journal.FoundForeignJournal()) Refused(L"damaged journal, set aside", Journal.GetJournalPath().c_str());
        PostStatus(0, Journal.FoundForeignJournal() ? kInstallFailed : kCommitFailed);
    }
}

// Does the whole update in one call and returns false on every path, whether it succeeded, failed
// or was cancelled.
bool CUpdateThread::OnThreadRunEvent() {
    if (!FetchVersionList()) return false;
    m_cbCommitting = 0;
    // Counted up front because the list shrinks as it is worked off; the total is compared with
    // the pending files at the end.
    size_t nProgramFiles = 0;
    for (const tagUpdateFile& File : m_UpdateFileArray)
        if (IsProgramFile(File.szFileName)) nProgramFiles++;
    m_PendingFileArray.clear();

    while (!m_UpdateFileArray.empty()) {
        if (IsCancelled()) {
            DropPending();
            return false;
        }
        tagUpdateFile& File = m_UpdateFileArray.front();
        // Counts attempts in the low byte and keeps the high byte: 0x0102 becomes 0x0103.
        File.wAttempts = (WORD)((File.wAttempts & 0xFF00) | ((File.wAttempts + 1) & 0xFF));
        bool bOwn = IsOwnFile(File.szFileName);
        BYTE cbInstallNow = !(bOwn || LowerContains(File.szFileName, L".dll") || LowerContains(File.szFileName, L".exe"));
        bool bOk = m_Download.BeginDownload(File.szDownloadURL, File.szTargetFolder, File.szFileName,
                                            (DWORD)m_UpdateFileArray.size(), 1, cbInstallNow, File.szDownloadName) &&
                   m_Download.ReadData() && m_Download.FinishDownload();
        m_Download.ResetDownload();
        if (bOk) {
            if (bOwn) {
                // The updater's own EXE is not swapped in here: its path is kept for
                // GetNewUpdaterPath, and its version is written below as for an ordinary file.
                wcsncpy(m_szNewUpdaterPath, m_Download.GetLocalFile(), 2047);
                m_szNewUpdaterPath[2047] = 0;
            }
            if (IsProgramFile(File.szFileName)) {
                tagPendingFile Pending = {};
                Pending.wVersion = File.wVersion;
                wcscpy(Pending.szRelativePath, File.szRelativePath);
                wcscpy(Pending.szFileName, File.szFileName);
                wcscpy(Pending.szTargetFolder, File.szTargetFolder);
                // Pending was zeroed, so copying at most 259 characters leaves the last one as
                // terminator.
                wcsncpy(Pending.szDownloadFile, m_Download.GetLocalFile(), 259);
                m_PendingFileArray.push_back(Pending);
            } else {
                WriteVersion(File.szRelativePath, File.wVersion);
            }
            // Ends the life of the File reference, so nothing may use it after this.
            m_UpdateFileArray.erase(m_UpdateFileArray.begin());
        } else if ((File.wAttempts & 0xFF) >= 3) {
            // A failed entry stays at the front and is retried at once until its third attempt,
            // then dropped. If it was a program file, the pending count falls short and no program
            // file is installed.
            m_UpdateFileArray.erase(m_UpdateFileArray.begin());
        }
    }

    // Program files go in together or not at all; never after a cancel.
    if (nProgramFiles != m_PendingFileArray.size()) {
        DropPending();
        return false;
    }
    if (nProgramFiles > 0) {
        // Catches a cancel that came after the loop's last check.
        if (BeginCommit()) {
            CommitPending();
            EndCommit();
        }
        DropPending();
    }
    return false;
}

bool CUpdateThread::OnThreadStopEvent() {
    // Posted, not sent: StopUpdate waits without handling messages, so sending to a window whose
    // thread is in that wait would block both.
    if (m_hWndDialog != nullptr) ::PostMessageW(m_hWndDialog, WM_UPDATE_FINISH, 1, 1);
    return true;
}
