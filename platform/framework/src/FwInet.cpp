// The internet classes over WinINet. Handles are taken out of their objects
// with an atomic exchange, so a close from another thread and the owner's
// own close never close one handle twice.
#include "framework/FwInet.h"

// Wraps WinINet's session, connection and request handles in objects that close them when
// destroyed. A session either opens a URL and returns a file to read, or returns a connection
// whose OpenRequest makes requests for the caller to send. Time-outs accepted by the session's
// SetOption are recorded, passed on to connections and put on a new HTTP request before it is
// sent. Opening, sending, reading and writing throw a CInternetException pointer when WinINet
// fails, while option and query calls return FALSE. A parent must stay open while its children are
// in use, because WinINet ties child handles to it.
IMPLEMENT_DYNAMIC(CInternetException, CException)
IMPLEMENT_DYNAMIC(CInternetFile, CObject)
IMPLEMENT_DYNAMIC(CHttpFile, CInternetFile)
IMPLEMENT_DYNAMIC(CHttpConnection, CObject)
IMPLEMENT_DYNAMIC(CInternetSession, CObject)

namespace {

// Takes the handle out of its slot and closes it; nothing when already closed.
void CloseSlot(HINTERNET volatile* pSlot) {
    HINTERNET h = static_cast<HINTERNET>(InterlockedExchangePointer(reinterpret_cast<PVOID volatile*>(pSlot), nullptr));
    if (h != nullptr) ::InternetCloseHandle(h);
}

// No API call has failed at this point, so the code is given explicitly instead of being taken
// from GetLastError.
[[noreturn]] void ThrowClosed(DWORD_PTR dwContext) { AfxThrowInternetException(dwContext, ERROR_INVALID_HANDLE); }

// The program's file title: the default agent name.
CString DefaultAgent() {
    wchar_t szPath[MAX_PATH] = L"";
    DWORD n = ::GetModuleFileNameW(nullptr, szPath, MAX_PATH);
    // A result of MAX_PATH means the path was cut off, so the fixed name is used.
    if (n == 0 || n >= MAX_PATH) return CString(L"Framework");
    const wchar_t* pszName = szPath;
    for (const wchar_t* p = szPath; *p != 0; p++)
        if (*p == L'\\' || *p == L'/') pszName = p + 1;
    CString strAgent(pszName);
    int nDot = strAgent.ReverseFind(L'.');
    // "C:\Apps\Viewer.exe" ends up as "Viewer". A dot at position 0 stays, so ".exe" doesn't
    // become an empty name.
    if (nDot > 0) strAgent = strAgent.Left(nDot);
    return strAgent.IsEmpty() ? CString(L"Framework") : strAgent;
}

}  // namespace

// ---- time-outs ----

void tagInternetTimeouts::ApplyTo(HINTERNET hRequest) const {
    // The general limits fall back to the data limits: dwSend 0 with dwDataSend 5000 puts 5000 on
    // both send options. Where both are 0 the option is skipped and WinINet's own value stays. A
    // failure to set an option is ignored.
    const struct {
        DWORD dwOption;
        DWORD dwValue;
    } kValues[] = {
        {INTERNET_OPTION_SEND_TIMEOUT, dwSend != 0 ? dwSend : dwDataSend},
        {INTERNET_OPTION_RECEIVE_TIMEOUT, dwReceive != 0 ? dwReceive : dwDataReceive},
        {INTERNET_OPTION_DATA_SEND_TIMEOUT, dwDataSend},
        {INTERNET_OPTION_DATA_RECEIVE_TIMEOUT, dwDataReceive},
    };
    for (const auto& Value : kValues) {
        if (Value.dwValue == 0) continue;
        DWORD dw = Value.dwValue;
        ::InternetSetOptionW(hRequest, Value.dwOption, &dw, sizeof(dw));
    }
}

// Remembers just the options that ApplyTo uses. Recording 0 makes a limit count as not set again.
void tagInternetTimeouts::Record(DWORD dwOption, DWORD dwValue) {
    switch (dwOption) {
    case INTERNET_OPTION_SEND_TIMEOUT: dwSend = dwValue; break;
    case INTERNET_OPTION_RECEIVE_TIMEOUT: dwReceive = dwValue; break;
    case INTERNET_OPTION_DATA_SEND_TIMEOUT: dwDataSend = dwValue; break;
    case INTERNET_OPTION_DATA_RECEIVE_TIMEOUT: dwDataReceive = dwValue; break;
    default: break;
    }
}

// ---- exception ----

CInternetException::CInternetException(DWORD dwError) : m_dwContext(0), m_dwError(dwError) {}

BOOL CInternetException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const {
    if (pnHelpContext != nullptr) *pnHelpContext = 0;
    if (lpszError == nullptr || nMaxError == 0) return FALSE;
    lpszError[0] = 0;
    DWORD n = 0;
    // The texts for WinINet's codes are in wininet.dll and not in the system's table, so that
    // module is asked first. GetModuleHandle adds no reference, so there is nothing to free.
    if (m_dwError >= INTERNET_ERROR_BASE && m_dwError <= INTERNET_ERROR_LAST) {
        HMODULE hWinInet = ::GetModuleHandleW(L"wininet.dll");
        if (hWinInet != nullptr)
            n = ::FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_IGNORE_INSERTS, hWinInet, m_dwError, 0,
                                 lpszError, nMaxError, nullptr);
    }
    if (n == 0)
        n = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, m_dwError, 0,
                             lpszError, nMaxError, nullptr);
    if (n == 0) {
        // _snwprintf leaves out the terminator when it cuts the text, so the last character is
        // zeroed. With nMaxError 1 the result is an empty string.
        _snwprintf(lpszError, nMaxError - 1, L"Internet error %lu", (unsigned long)m_dwError);
        lpszError[nMaxError - 1] = 0;
    }
    return TRUE;
}

void AFXAPI AfxThrowInternetException(DWORD_PTR dwContext, DWORD dwError) {
    // 0 stands for the thread's last error, so the call must come right after the failed API. The
    // code is read before new can change it.
    if (dwError == 0) dwError = ::GetLastError();
    CInternetException* pException = new CInternetException(dwError);
    pException->m_dwContext = dwContext;
    // Thrown as a pointer, so handlers catch CInternetException*, and the one that ends the
    // exception has to dispose of the object.
    throw pException;
}

// ---- URL parsing ----

BOOL AFXAPI AfxParseURL(LPCTSTR pstrURL, DWORD& dwServiceType, CString& strServer, CString& strObject,
                        INTERNET_PORT& nPort) {
    // Cleared first, so a failed parse leaves an unknown service, empty strings and port 0 instead
    // of old values.
    dwServiceType = AFX_INET_SERVICE_UNK;
    strServer.Empty();
    strObject.Empty();
    nPort = 0;
    if (pstrURL == nullptr || pstrURL[0] == 0) return FALSE;
    size_t nLength = wcslen(pstrURL);
    if (nLength > INTERNET_MAX_URL_LENGTH) return FALSE;

    URL_COMPONENTSW Parts;
    memset(&Parts, 0, sizeof(Parts));
    Parts.dwStructSize = sizeof(Parts);
    // A null pointer with a nonzero length asks InternetCrackUrl to point into pstrURL instead of
    // copying. The parts aren't zero-terminated there, so the strings below are built with
    // explicit lengths.
    Parts.dwSchemeLength = 1;
    Parts.dwHostNameLength = 1;
    Parts.dwUrlPathLength = 1;
    Parts.dwExtraInfoLength = 1;
    if (!::InternetCrackUrlW(pstrURL, (DWORD)nLength, 0, &Parts)) return FALSE;
    if (Parts.lpszHostName == nullptr || Parts.dwHostNameLength == 0) return FALSE;

    DWORD dwType;
    switch (Parts.nScheme) {
    case INTERNET_SCHEME_HTTP: dwType = AFX_INET_SERVICE_HTTP; break;
    case INTERNET_SCHEME_HTTPS: dwType = AFX_INET_SERVICE_HTTPS; break;
    case INTERNET_SCHEME_FTP: dwType = AFX_INET_SERVICE_FTP; break;
    case INTERNET_SCHEME_GOPHER: dwType = AFX_INET_SERVICE_GOPHER; break;
    case INTERNET_SCHEME_FILE: dwType = AFX_INET_SERVICE_FILE; break;
    case INTERNET_SCHEME_NEWS: dwType = AFX_INET_SERVICE_NEWS; break;
    case INTERNET_SCHEME_MAILTO: dwType = AFX_INET_SERVICE_MAILTO; break;
    default: return FALSE;
    }
    strServer = CString(Parts.lpszHostName, (int)Parts.dwHostNameLength);
    if (Parts.lpszUrlPath != nullptr && Parts.dwUrlPathLength > 0)
        strObject = CString(Parts.lpszUrlPath, (int)Parts.dwUrlPathLength);
    if (Parts.lpszExtraInfo != nullptr && Parts.dwExtraInfoLength > 0)
        strObject += CString(Parts.lpszExtraInfo, (int)Parts.dwExtraInfoLength);
    // The object includes the query: "/list" and "?id=7" give "/list?id=7". Without a path that
    // becomes "/?id=7", and an empty object becomes "/".
    if (strObject.IsEmpty() || strObject[0] != L'/') strObject.Insert(0, L'/');
    dwServiceType = dwType;
    nPort = Parts.nPort;
    return TRUE;
}

// ---- files ----

CInternetFile::CInternetFile(HINTERNET hFile, LPCTSTR pstrURL, DWORD_PTR dwContext)
    : m_hFile(hFile), m_hOwnConnection(nullptr), m_dwContext(dwContext), m_strURL(pstrURL != nullptr ? pstrURL : L"") {}

CInternetFile::~CInternetFile() {
    // The request goes before the connection it was opened on. The second slot is filled by
    // OpenURL for HTTP files and is otherwise null.
    CloseSlot(&m_hFile);
    CloseSlot(&m_hOwnConnection);
}

// May return fewer bytes than asked for. 0 for a nonzero nCount means the end of the data, so
// callers read until then.
UINT CInternetFile::Read(void* lpBuf, UINT nCount) {
    if (nCount == 0) return 0;
    if (lpBuf == nullptr) AfxThrowInvalidArgException();
    // Read once, so the test and the call use the same value even if another thread empties the
    // slot in between.
    HINTERNET h = m_hFile;
    if (h == nullptr) ThrowClosed(m_dwContext);
    DWORD dwRead = 0;
    if (!::InternetReadFile(h, lpBuf, nCount, &dwRead)) AfxThrowInternetException(m_dwContext);
    // A handle closed meanwhile ends the data as a failure, not as its end.
    if (dwRead == 0 && m_hFile == nullptr) ThrowClosed(m_dwContext);
    return (UINT)dwRead;
}

void CInternetFile::Write(const void* lpBuf, UINT nCount) {
    if (nCount == 0) return;
    if (lpBuf == nullptr) AfxThrowInvalidArgException();
    HINTERNET h = m_hFile;
    if (h == nullptr) ThrowClosed(m_dwContext);
    DWORD dwWritten = 0;
    if (!::InternetWriteFile(h, lpBuf, nCount, &dwWritten)) AfxThrowInternetException(m_dwContext);
    // WinINet reported success but took fewer bytes. That counts as a failure, so a normal return
    // means everything was written.
    if (dwWritten != nCount) AfxThrowInternetException(m_dwContext, ERROR_INTERNET_CONNECTION_ABORTED);
}

BOOL CInternetFile::SetReadBufferSize(UINT nReadSize) {
    HINTERNET h = m_hFile;
    if (h == nullptr) return FALSE;
    DWORD dwSize = nReadSize;
    return ::InternetSetOptionW(h, INTERNET_OPTION_READ_BUFFER_SIZE, &dwSize, sizeof(dwSize));
}

// The object may still be used: later reads and writes throw ERROR_INVALID_HANDLE, and the
// destructor finds nothing left to close.
void CInternetFile::Close() {
    CloseSlot(&m_hFile);
    CloseSlot(&m_hOwnConnection);
}

CHttpFile::CHttpFile(HINTERNET hFile, LPCTSTR pstrVerb, LPCTSTR pstrObject, LPCTSTR pstrURL, DWORD_PTR dwContext)
    : CInternetFile(hFile, pstrURL, dwContext), m_strVerb(pstrVerb != nullptr ? pstrVerb : L"GET"),
      m_strObject(pstrObject != nullptr ? pstrObject : L"") {}

CHttpFile::~CHttpFile() {}

BOOL CHttpFile::AddRequestHeaders(LPCTSTR pstrHeaders, DWORD dwFlags, int dwHeadersLen) {
    HINTERNET h = m_hFile;
    if (h == nullptr || pstrHeaders == nullptr) return FALSE;
    // A length of -1 turns into the largest DWORD, which tells WinINet to measure the
    // zero-terminated headers itself.
    return ::HttpAddRequestHeadersW(h, pstrHeaders, (DWORD)dwHeadersLen, dwFlags);
}

BOOL CHttpFile::SendRequest(LPCTSTR pstrHeaders, DWORD dwHeadersLen, LPVOID lpOptional, DWORD dwOptionalLen) {
    HINTERNET h = m_hFile;
    if (h == nullptr) ThrowClosed(m_dwContext);
    // Here a length of 0 with headers given means measure them, unlike in AddRequestHeaders.
    if (pstrHeaders != nullptr && dwHeadersLen == 0) dwHeadersLen = (DWORD)wcslen(pstrHeaders);
    if (!::HttpSendRequestW(h, pstrHeaders, dwHeadersLen, lpOptional, dwOptionalLen))
        AfxThrowInternetException(m_dwContext);
    return TRUE;
}

BOOL CHttpFile::QueryInfo(DWORD dwInfoLevel, DWORD& dwResult, LPDWORD lpdwIndex) const {
    dwResult = 0;
    HINTERNET h = m_hFile;
    // Without the number flag WinINet would return text, which doesn't belong in a DWORD. The
    // string overload refuses the flag for the opposite reason.
    if (h == nullptr || (dwInfoLevel & HTTP_QUERY_FLAG_NUMBER) == 0) return FALSE;
    DWORD dwValue = 0, dwSize = sizeof(dwValue);
    if (!::HttpQueryInfoW(h, dwInfoLevel, &dwValue, &dwSize, lpdwIndex)) return FALSE;
    dwResult = dwValue;
    return TRUE;
}

BOOL CHttpFile::QueryInfo(DWORD dwInfoLevel, CString& str, LPDWORD lpdwIndex) const {
    str.Empty();
    HINTERNET h = m_hFile;
    if (h == nullptr || (dwInfoLevel & HTTP_QUERY_FLAG_NUMBER) != 0) return FALSE;
    DWORD dwIndex = lpdwIndex != nullptr ? *lpdwIndex : 0;
    DWORD dwSize = 0;
    // This call passes no buffer and is expected to fail, leaving the needed size in bytes in
    // dwSize. Another error, such as a header that isn't present, ends the query.
    if (::HttpQueryInfoW(h, dwInfoLevel, nullptr, &dwSize, &dwIndex) || GetLastError() != ERROR_INSUFFICIENT_BUFFER)
        return FALSE;
    if (dwSize == 0 || dwSize > 1024 * 1024) return FALSE;
    // The second call must start from the same occurrence of the header as the first.
    dwIndex = lpdwIndex != nullptr ? *lpdwIndex : 0;
    // Bytes to characters, plus one spare for the terminator: 24 bytes give 13 characters, so 26
    // bytes of room.
    int nChars = (int)(dwSize / sizeof(wchar_t)) + 1;
    wchar_t* pszBuffer = str.GetBuffer(nChars);
    DWORD dwBytes = (DWORD)(nChars * sizeof(wchar_t));
    BOOL bOk = ::HttpQueryInfoW(h, dwInfoLevel, pszBuffer, &dwBytes, &dwIndex);
    if (bOk) {
        // On success dwBytes is the length without the terminator. The clamp keeps the zero inside
        // the buffer.
        pszBuffer[dwBytes / sizeof(wchar_t) < (DWORD)nChars ? dwBytes / sizeof(wchar_t) : (DWORD)nChars - 1] = 0;
        str.ReleaseBuffer();
        // The caller's index moves on only after a successful query.
        if (lpdwIndex != nullptr) *lpdwIndex = dwIndex;
    } else {
        str.ReleaseBuffer(0);
    }
    return bOk;
}

BOOL CHttpFile::QueryInfoStatusCode(DWORD& dwStatusCode) const {
    return QueryInfo(HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, dwStatusCode);
}

// ---- connection ----

CHttpConnection::CHttpConnection(HINTERNET hConnection, LPCTSTR pstrServer, INTERNET_PORT nPort, DWORD_PTR dwContext,
                                 const tagInternetTimeouts& Timeouts)
    : m_Timeouts(Timeouts), m_hConnection(hConnection), m_strServerName(pstrServer != nullptr ? pstrServer : L""),
      m_nPort(nPort), m_dwContext(dwContext) {}

CHttpConnection::~CHttpConnection() { CloseSlot(&m_hConnection); }

CHttpFile* CHttpConnection::OpenRequest(LPCTSTR pstrVerb, LPCTSTR pstrObjectName, LPCTSTR pstrReferer,
                                        DWORD_PTR dwContext, LPCTSTR* ppstrAcceptTypes, LPCTSTR pstrVersion,
                                        DWORD dwFlags) {
    HINTERNET h = m_hConnection;
    if (h == nullptr) ThrowClosed(dwContext);
    if (pstrVerb == nullptr) pstrVerb = L"GET";
    HINTERNET hRequest = ::HttpOpenRequestW(h, pstrVerb, pstrObjectName, pstrVersion, pstrReferer, ppstrAcceptTypes,
                                            dwFlags, dwContext);
    if (hRequest == nullptr) AfxThrowInternetException(dwContext);
    // Done before the request is handed out, so the limits are in force when SendRequest runs.
    m_Timeouts.ApplyTo(hRequest);
    // The caller deletes the file. It doesn't own this connection, which must stay open while the
    // file is in use.
    return new CHttpFile(hRequest, pstrVerb, pstrObjectName, nullptr, dwContext);
}

CHttpFile* CHttpConnection::OpenRequest(int nVerb, LPCTSTR pstrObjectName, LPCTSTR pstrReferer,
                                        DWORD_PTR dwContext, LPCTSTR* ppstrAcceptTypes, LPCTSTR pstrVersion,
                                        DWORD dwFlags) {
    static const wchar_t* const kVerbs[] = {L"POST", L"GET", L"HEAD", L"PUT", L"LINK", L"DELETE", L"UNLINK"};
    // The verb number is an index into kVerbs, 0 for POST up to 6 for UNLINK, so the table's order
    // must keep matching the verb constants.
    if (nVerb < HTTP_VERB_MIN || nVerb > HTTP_VERB_MAX) AfxThrowInvalidArgException();
    return OpenRequest(kVerbs[nVerb], pstrObjectName, pstrReferer, dwContext, ppstrAcceptTypes, pstrVersion,
                       dwFlags);
}

void CHttpConnection::Close() { CloseSlot(&m_hConnection); }

// ---- session ----

CInternetSession::CInternetSession(LPCTSTR pstrAgent, DWORD_PTR dwContext, DWORD dwAccessType,
                                   LPCTSTR pstrProxyName, LPCTSTR pstrProxyBypass, DWORD dwFlags)
    : m_hSession(nullptr), m_dwContext(dwContext) {
    // Zero means no limit set, so ApplyTo skips these fields until SetOption records a value.
    memset(&m_Timeouts, 0, sizeof(m_Timeouts));
    CString strAgent = pstrAgent != nullptr ? CString(pstrAgent) : DefaultAgent();
    HINTERNET h = ::InternetOpenW(strAgent, dwAccessType, pstrProxyName, pstrProxyBypass, dwFlags);
    if (h == nullptr) AfxThrowInternetException(dwContext);
    m_hSession = h;
}

CInternetSession::~CInternetSession() { CloseSlot(&m_hSession); }

BOOL CInternetSession::SetOption(DWORD dwOption, DWORD dwValue, DWORD dwFlags) {
    HINTERNET h = m_hSession;
    if (h == nullptr) return FALSE;
    DWORD dw = dwValue;
    if (!::InternetSetOptionExW(h, dwOption, &dw, sizeof(dw), dwFlags)) return FALSE;
    // Recorded only once WinINet has accepted the value; options other than time-outs pass through
    // without a trace.
    m_Timeouts.Record(dwOption, dwValue);
    return TRUE;
}

BOOL CInternetSession::QueryOption(DWORD dwOption, DWORD& dwValue) const {
    dwValue = 0;
    HINTERNET h = m_hSession;
    if (h == nullptr) return FALSE;
    DWORD dwSize = sizeof(dwValue);
    return ::InternetQueryOptionW(h, dwOption, &dwValue, &dwSize);
}

CInternetFile* CInternetSession::OpenURL(LPCTSTR pstrURL, DWORD_PTR dwContext, DWORD dwFlags, LPCTSTR pstrHeaders,
                                         DWORD dwHeadersLength) {
    HINTERNET h = m_hSession;
    if (h == nullptr) ThrowClosed(dwContext);
    DWORD dwType = 0;
    CString strServer, strObject;
    INTERNET_PORT nPort = 0;
    if (!AfxParseURL(pstrURL, dwType, strServer, strObject, nPort))
        AfxThrowInternetException(dwContext, ERROR_INTERNET_INVALID_URL);
    // AfxParseURL recognises more schemes than can be opened here, file and mailto among them.
    if (dwType != AFX_INET_SERVICE_HTTP && dwType != AFX_INET_SERVICE_HTTPS && dwType != AFX_INET_SERVICE_FTP)
        AfxThrowInternetException(dwContext, ERROR_INTERNET_UNRECOGNIZED_SCHEME);
    if (pstrHeaders != nullptr && dwHeadersLength == 0) dwHeadersLength = (DWORD)wcslen(pstrHeaders);
    if (dwType == AFX_INET_SERVICE_FTP) {
        // InternetOpenUrl makes the FTP connection itself, so there is one handle to keep and no
        // connection of our own.
        HINTERNET hFile = ::InternetOpenUrlW(h, pstrURL, pstrHeaders, dwHeadersLength, dwFlags, dwContext);
        if (hFile == nullptr) AfxThrowInternetException(dwContext);
        return new CInternetFile(hFile, pstrURL, dwContext);
    }
    // What InternetOpenUrl does for HTTP, with the session's time-outs on the
    // request before it is sent.
    HINTERNET hConnection =
        ::InternetConnectW(h, strServer, nPort, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, dwContext);
    if (hConnection == nullptr) AfxThrowInternetException(dwContext);
    // The ASCII and binary transfer flags concern FTP, so they are kept off the HTTP request.
    DWORD dwRequestFlags = dwFlags & ~(DWORD)(INTERNET_FLAG_TRANSFER_ASCII | INTERNET_FLAG_TRANSFER_BINARY);
    if (dwType == AFX_INET_SERVICE_HTTPS) dwRequestFlags |= INTERNET_FLAG_SECURE;
    HINTERNET hRequest =
        ::HttpOpenRequestW(hConnection, L"GET", strObject, nullptr, nullptr, nullptr, dwRequestFlags, dwContext);
    if (hRequest == nullptr) {
        // Saved first, because closing the connection may change the last error.
        DWORD dwError = ::GetLastError();
        ::InternetCloseHandle(hConnection);
        AfxThrowInternetException(dwContext, dwError);
    }
    CHttpFile* pFile = new CHttpFile(hRequest, L"GET", strObject, pstrURL, dwContext);
    // From here on the file owns both handles, so deleting it closes the request and then the
    // connection.
    pFile->m_hOwnConnection = hConnection;
    m_Timeouts.ApplyTo(hRequest);
    try {
        pFile->SendRequest(pstrHeaders, dwHeadersLength);
    } catch (CInternetException*) {
        // Without this a failed send would leak the file and both handles. The bare throw passes
        // on the same exception object.
        delete pFile;
        throw;
    }
    // A reply such as 404 still counts as sent, so callers who care must ask QueryInfoStatusCode.
    return pFile;
}

CHttpConnection* CInternetSession::GetHttpConnection(LPCTSTR pstrServer, INTERNET_PORT nPort, LPCTSTR pstrUserName,
                                                     LPCTSTR pstrPassword) {
    return GetHttpConnection(pstrServer, 0, nPort, pstrUserName, pstrPassword);
}

CHttpConnection* CInternetSession::GetHttpConnection(LPCTSTR pstrServer, DWORD dwFlags, INTERNET_PORT nPort,
                                                     LPCTSTR pstrUserName, LPCTSTR pstrPassword) {
    HINTERNET h = m_hSession;
    if (h == nullptr) ThrowClosed(m_dwContext);
    if (pstrServer == nullptr || pstrServer[0] == 0) AfxThrowInternetException(m_dwContext, ERROR_INTERNET_INVALID_URL);
    HINTERNET hConnection =
        ::InternetConnectW(h, pstrServer, nPort, pstrUserName, pstrPassword, INTERNET_SERVICE_HTTP, dwFlags, m_dwContext);
    if (hConnection == nullptr) AfxThrowInternetException(m_dwContext);
    // Hands over the session's time-outs, which OpenRequest later puts on the requests it makes.
    // The caller deletes the connection.
    return new CHttpConnection(hConnection, pstrServer, nPort, m_dwContext, m_Timeouts);
}

// Connections and requests opened under this session can't be used after this, though their
// objects still have to be deleted.
void CInternetSession::Close() { CloseSlot(&m_hSession); }
