// The internet classes over WinINet: a session, an HTTP connection, files
// opened by URL or by request, and the exception their failures throw.
//
// Failures of the WinINet calls are thrown as CInternetException* (m_dwError
// holds the WinINet or system error). Every object owns its handle and closes
// it when closed or deleted.
//
// Aborting from another thread: Close (or Abort) may be called on a session,
// connection or file from a thread other than the one blocked in a call on
// it; the handle is taken out of the object at once and closed exactly once,
// so the blocked call fails and the owner's later Close does nothing. The
// owner still deletes the objects; close a file before its connection and a
// connection before its session.
//
// Time-outs: the send and receive time-outs set on a session are set again on
// every request made through it (Windows lets requests inherit them, Wine
// does not), so a server that stops answering ends a blocked call in time
// there too.
#pragma once
#include "framework/FwDefs.h"
#include "framework/FwString.h"
#include "framework/FwObject.h"
#include "framework/FwApp.h"
#include <wininet.h>

// Service types of AfxParseURL.
#define AFX_INET_SERVICE_FTP INTERNET_SERVICE_FTP
#define AFX_INET_SERVICE_HTTP INTERNET_SERVICE_HTTP
#define AFX_INET_SERVICE_GOPHER INTERNET_SERVICE_GOPHER
#define AFX_INET_SERVICE_UNK 0x1000
#define AFX_INET_SERVICE_FILE (AFX_INET_SERVICE_UNK + 1)
#define AFX_INET_SERVICE_MAILTO (AFX_INET_SERVICE_UNK + 2)
#define AFX_INET_SERVICE_MID (AFX_INET_SERVICE_UNK + 3)
#define AFX_INET_SERVICE_CID (AFX_INET_SERVICE_UNK + 4)
#define AFX_INET_SERVICE_NEWS (AFX_INET_SERVICE_UNK + 5)
#define AFX_INET_SERVICE_NNTP (AFX_INET_SERVICE_UNK + 6)
#define AFX_INET_SERVICE_PROSPERO (AFX_INET_SERVICE_UNK + 7)
#define AFX_INET_SERVICE_TELNET (AFX_INET_SERVICE_UNK + 8)
#define AFX_INET_SERVICE_WAIS (AFX_INET_SERVICE_UNK + 9)
#define AFX_INET_SERVICE_AFS (AFX_INET_SERVICE_UNK + 10)
#define AFX_INET_SERVICE_HTTPS (AFX_INET_SERVICE_UNK + 11)

#ifndef PRE_CONFIG_INTERNET_ACCESS
#define PRE_CONFIG_INTERNET_ACCESS INTERNET_OPEN_TYPE_PRECONFIG
#endif

// A failed WinINet call: its error and the context of the object it was made on.
class FW_API CInternetException : public CException {
    DECLARE_DYNAMIC(CInternetException)
public:
    explicit CInternetException(DWORD dwError);
    // The system's text of the error (WinINet's own messages included).
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

    DWORD_PTR m_dwContext;
    DWORD m_dwError;
};

// Throws a CInternetException*; an error of 0 takes the thread's last error.
[[noreturn]] FW_API void AFXAPI AfxThrowInternetException(DWORD_PTR dwContext, DWORD dwError = 0);

// Splits an absolute URL into its service type, server, object (path and
// query, "/" when empty) and port (the scheme's default when not given).
// FALSE, with the type AFX_INET_SERVICE_UNK and empty texts, for anything
// that is not an absolute URL with a server.
FW_API BOOL AFXAPI AfxParseURL(LPCTSTR pstrURL, DWORD& dwServiceType, CString& strServer, CString& strObject,
                               INTERNET_PORT& nPort);

class CInternetSession;
class CHttpConnection;

// The time-outs a session hands to its requests, in milliseconds; 0: not set.
struct tagInternetTimeouts {
    DWORD dwSend;
    DWORD dwReceive;
    DWORD dwDataSend;
    DWORD dwDataReceive;
    // Sets the values that are set on a request handle.
    void ApplyTo(HINTERNET hRequest) const;
    // Records the value when the option is one of the time-outs.
    void Record(DWORD dwOption, DWORD dwValue);
};

// A file read over the internet (a URL opened by the session, or an HTTP
// request). Not seekable; Read throws on failure and returns 0 at the end.
class FW_API CInternetFile : public CObject {
    DECLARE_DYNAMIC(CInternetFile)
public:
    virtual ~CInternetFile();   // closes the handle

    // Up to nCount bytes; 0 at the end of the data.
    virtual UINT Read(void* lpBuf, UINT nCount);
    virtual void Write(const void* lpBuf, UINT nCount);
    virtual BOOL SetReadBufferSize(UINT nReadSize);
    // Closes the handle; may be called from another thread to abort a read.
    virtual void Close();
    virtual void Abort() { Close(); }

    operator HINTERNET() const { return m_hFile; }
    DWORD_PTR GetContext() const { return m_dwContext; }
    CString GetFileURL() const { return m_strURL; }

protected:
    CInternetFile(HINTERNET hFile, LPCTSTR pstrURL, DWORD_PTR dwContext);
    friend class CInternetSession;

    HINTERNET volatile m_hFile;
    // The connection an opened URL made for itself, closed after the file.
    HINTERNET volatile m_hOwnConnection;
    DWORD_PTR m_dwContext;
    CString m_strURL;
};

// An HTTP request: opened by CHttpConnection::OpenRequest and sent with
// SendRequest, or opened by CInternetSession::OpenURL for an http(s) URL
// (already sent).
class FW_API CHttpFile : public CInternetFile {
    DECLARE_DYNAMIC(CHttpFile)
public:
    virtual ~CHttpFile();

    BOOL AddRequestHeaders(LPCTSTR pstrHeaders, DWORD dwFlags = HTTP_ADDREQ_FLAG_ADD_IF_NEW, int dwHeadersLen = -1);
    // Sends the request; throws CInternetException* when it cannot be sent.
    BOOL SendRequest(LPCTSTR pstrHeaders = nullptr, DWORD dwHeadersLen = 0, LPVOID lpOptional = nullptr,
                     DWORD dwOptionalLen = 0);
    // A header or other value of the reply; FALSE when the reply has none
    // (or the request was never sent). The number form needs
    // HTTP_QUERY_FLAG_NUMBER in the level.
    BOOL QueryInfo(DWORD dwInfoLevel, DWORD& dwResult, LPDWORD lpdwIndex = nullptr) const;
    BOOL QueryInfo(DWORD dwInfoLevel, CString& str, LPDWORD lpdwIndex = nullptr) const;
    // The reply's status code; FALSE (and 0) when there is none.
    BOOL QueryInfoStatusCode(DWORD& dwStatusCode) const;

    CString GetVerb() const { return m_strVerb; }
    CString GetObject() const { return m_strObject; }

protected:
    CHttpFile(HINTERNET hFile, LPCTSTR pstrVerb, LPCTSTR pstrObject, LPCTSTR pstrURL, DWORD_PTR dwContext);
    friend class CInternetSession;
    friend class CHttpConnection;

    CString m_strVerb;
    CString m_strObject;
};

// A connection to one HTTP server, made by CInternetSession::GetHttpConnection.
class FW_API CHttpConnection : public CObject {
    DECLARE_DYNAMIC(CHttpConnection)
public:
    enum { HTTP_VERB_MIN = 0, HTTP_VERB_POST = 0, HTTP_VERB_GET = 1, HTTP_VERB_HEAD = 2, HTTP_VERB_PUT = 3,
           HTTP_VERB_LINK = 4, HTTP_VERB_DELETE = 5, HTTP_VERB_UNLINK = 6, HTTP_VERB_MAX = 6 };
    virtual ~CHttpConnection();   // closes the handle

    // A request for the object; throws CInternetException* when it cannot be
    // opened. Accept types end with a null entry; null: any type.
    CHttpFile* OpenRequest(LPCTSTR pstrVerb, LPCTSTR pstrObjectName, LPCTSTR pstrReferer = nullptr,
                           DWORD_PTR dwContext = 1, LPCTSTR* ppstrAcceptTypes = nullptr,
                           LPCTSTR pstrVersion = nullptr, DWORD dwFlags = INTERNET_FLAG_EXISTING_CONNECT);
    CHttpFile* OpenRequest(int nVerb, LPCTSTR pstrObjectName, LPCTSTR pstrReferer = nullptr,
                           DWORD_PTR dwContext = 1, LPCTSTR* ppstrAcceptTypes = nullptr,
                           LPCTSTR pstrVersion = nullptr, DWORD dwFlags = INTERNET_FLAG_EXISTING_CONNECT);
    // Closes the handle; may be called from another thread.
    virtual void Close();

    operator HINTERNET() const { return m_hConnection; }
    CString GetServerName() const { return m_strServerName; }
    INTERNET_PORT GetPort() const { return m_nPort; }
    DWORD_PTR GetContext() const { return m_dwContext; }

protected:
    CHttpConnection(HINTERNET hConnection, LPCTSTR pstrServer, INTERNET_PORT nPort, DWORD_PTR dwContext,
                    const tagInternetTimeouts& Timeouts);
    friend class CInternetSession;

    tagInternetTimeouts m_Timeouts;
    HINTERNET volatile m_hConnection;
    CString m_strServerName;
    INTERNET_PORT m_nPort;
    DWORD_PTR m_dwContext;
};

// A WinINet session: the root handle of connections and opened URLs.
class FW_API CInternetSession : public CObject {
    DECLARE_DYNAMIC(CInternetSession)
public:
    // Opens the session (agent null: the program's file title); throws
    // CInternetException* when WinINet refuses.
    explicit CInternetSession(LPCTSTR pstrAgent = nullptr, DWORD_PTR dwContext = 1,
                              DWORD dwAccessType = PRE_CONFIG_INTERNET_ACCESS, LPCTSTR pstrProxyName = nullptr,
                              LPCTSTR pstrProxyBypass = nullptr, DWORD dwFlags = 0);
    virtual ~CInternetSession();   // closes the handle

    // Options of the session handle; the time-outs also go to the requests
    // of connections made afterwards.
    BOOL SetOption(DWORD dwOption, DWORD dwValue, DWORD dwFlags = 0);
    BOOL QueryOption(DWORD dwOption, DWORD& dwValue) const;

    // Opens an http, https or ftp URL: an http(s) URL gives a CHttpFile whose
    // GET request was sent (on a connection of its own, with the session's
    // time-outs; flags as InternetOpenUrl takes them), an ftp URL goes
    // through InternetOpenUrl. Throws CInternetException* when the URL cannot
    // be opened (the status code is not tested here).
    CInternetFile* OpenURL(LPCTSTR pstrURL, DWORD_PTR dwContext = 1, DWORD dwFlags = INTERNET_FLAG_TRANSFER_ASCII,
                           LPCTSTR pstrHeaders = nullptr, DWORD dwHeadersLength = 0);
    // A connection to the server; throws CInternetException* on failure.
    CHttpConnection* GetHttpConnection(LPCTSTR pstrServer, INTERNET_PORT nPort = INTERNET_INVALID_PORT_NUMBER,
                                       LPCTSTR pstrUserName = nullptr, LPCTSTR pstrPassword = nullptr);
    CHttpConnection* GetHttpConnection(LPCTSTR pstrServer, DWORD dwFlags, INTERNET_PORT nPort,
                                       LPCTSTR pstrUserName, LPCTSTR pstrPassword);
    // Closes the handle; may be called from another thread.
    virtual void Close();

    operator HINTERNET() const { return m_hSession; }
    DWORD_PTR GetContext() const { return m_dwContext; }

protected:
    HINTERNET volatile m_hSession;
    DWORD_PTR m_dwContext;
    tagInternetTimeouts m_Timeouts;
};
