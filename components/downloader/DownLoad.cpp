/*
 * Fetches one file over HTTP and reports progress to the owner's sink. PerformDownLoad parses the
 * address and connects; the socket's link event sends the request, its head event starts receiving
 * or follows a redirect, and its data events pass the body on, through the chunk decoder if
 * needed. A sink may close or restart the download inside a callback, so m_dwSerial, raised at
 * each start and close, is compared after such calls, and a handler whose number is outdated stops
 * at once.
 */
#include "components/downloader/DownLoad.h"
#include <stdio.h>
#include <string.h>

namespace {
// The request text; the url path goes in without its leading slash.
const char kRequestFormat[] =
    "GET /%s HTTP/1.1\r\nHost:%s\r\nAccept:*/*\r\nUser-Agent:Mozilla/4.0 (compatible; MSIE 5.00; Windows 98)\r\n"
    "Connection:Keep-Alive\r\n\r\n";
const int kRequestMax = 1023;
const char kLocation[] = "Location: ";
// One less than the 260 characters of the address buffers, leaving room for the terminator.
const WORD kLocationMax = 259;
}  // namespace

CDownLoad::CDownLoad()
    : m_dwTotalSize(0), m_dwDownLoadSize(0), m_DownLoadStatus(DownLoadStatus_Idle), m_pIDownLoadSink(nullptr),
      m_dwSerial(0), m_nRedirectCount(0), m_bHasLength(false), m_bChunked(false) {
    memset(&m_DownLoadInfo, 0, sizeof(m_DownLoadInfo));
    m_WEBSocket.SetWEBSocketSink(static_cast<IZQUnknown*>(this));
}

CDownLoad::~CDownLoad() {
    // The state is idle and the sink gone before the socket closes, so a shut event raised by
    // closing reports nothing to an owner that is letting go of this object.
    m_DownLoadStatus = DownLoadStatus_Idle;
    m_dwTotalSize = m_dwDownLoadSize = 0;
    m_pIDownLoadSink = nullptr;
    m_HeadTranslate.CleanData();
    m_WEBSocket.CloseSocket(0);
}

bool CDownLoad::Release() {
    // The object is gone after this call and must not be used again. The result is true whether or
    // not anything was deleted.
    if (IsValid()) delete this;
    return true;
}

bool CDownLoad::IsValid() { return ZQIsValidAddress(this, sizeof(CDownLoad), true); }

void* CDownLoad::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    ZQ_QUERYINTERFACE(IWEBSocketSink, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE_IZQUNKNOWN(IWEBSocketSink, Guid, dwQueryVer);
    return nullptr;
}

// ---------------------------------------------------------------------------
// Owner's calls

bool CDownLoad::PerformDownLoad(const wchar_t* pszUrl, IZQUnknown* pIUnknownEx) {
    // A running download is not replaced; the refusal comes without a sink event. A failure to
    // connect also returns false, but the sink has then already received OnDownLoadError.
    if (m_DownLoadStatus != DownLoadStatus_Idle) return false;
    m_pIDownLoadSink = ZQ_QUERY_SINK(pIUnknownEx, IDownLoadSink);
    m_nRedirectCount = 0;
    m_dwSerial++;
    return ConnectServer(pszUrl);
}

bool CDownLoad::CloseDownLoad() {
    // Raising the serial tells a handler further up the stack that its download has ended, even if
    // a new one has started since. The sink pointer is kept, because the fail and complete paths
    // still report through it afterwards.
    m_dwSerial++;
    m_dwTotalSize = m_dwDownLoadSize = 0;
    m_DownLoadStatus = DownLoadStatus_Idle;
    m_HeadTranslate.CleanData();
    m_WEBSocket.CloseSocket(0);
    return true;
}

void CDownLoad::FailDownLoad(int nErrorCode) {
    // Closing comes before the report, so the sink finds the object idle and may call
    // PerformDownLoad from inside its callback. After that the members may belong to a new
    // download, so callers return without touching them.
    CloseDownLoad();
    if (m_pIDownLoadSink != nullptr) m_pIDownLoadSink->OnDownLoadError(nErrorCode);
}

void CDownLoad::CompleteDownLoad() {
    CloseDownLoad();
    // Success is reported as the change back to idle; there is no separate completion event.
    if (m_pIDownLoadSink != nullptr) m_pIDownLoadSink->OnDownLoadStatus(DownLoadStatus_Idle);
}

// ---------------------------------------------------------------------------
// Requests

INTERNET_SCHEME CDownLoad::GetDownLoadInfo(const wchar_t* pszUrl, tagDownLoadInfo& DownLoadInfo) {
    // Cleared first, and again if cracking fails, so a caller never sees half of an address.
    memset(&DownLoadInfo, 0, sizeof(DownLoadInfo));
    if (pszUrl == nullptr) return INTERNET_SCHEME_UNKNOWN;
    WCHAR szCanonical[260] = L"";
    DWORD dwLength = CountArray(szCanonical);
    // The buffer includes the terminator, so an address that grows past 259 characters fails here
    // and is not cut.
    if (!InternetCanonicalizeUrlW(pszUrl, szCanonical, &dwLength,
                                  ICU_BROWSER_MODE | ICU_ENCODE_SPACES_ONLY | ICU_NO_META | ICU_NO_ENCODE))
        return INTERNET_SCHEME_UNKNOWN;
    URL_COMPONENTSW Components = {};
    Components.dwStructSize = sizeof(Components);
    // Giving buffers with their sizes makes InternetCrackUrl copy the host and path out, instead
    // of pointing into szCanonical, which ends with this function.
    Components.lpszHostName = DownLoadInfo.szHostName;
    Components.dwHostNameLength = CountArray(DownLoadInfo.szHostName);
    Components.lpszUrlPath = DownLoadInfo.szUrlPath;
    Components.dwUrlPathLength = CountArray(DownLoadInfo.szUrlPath);
    if (!InternetCrackUrlW(szCanonical, 0, 0, &Components)) {
        memset(&DownLoadInfo, 0, sizeof(DownLoadInfo));
        return INTERNET_SCHEME_UNKNOWN;
    }
    DownLoadInfo.wHostPort = Components.nPort;
    return Components.nScheme;
}

bool CDownLoad::ConnectServer(const wchar_t* pszUrl) {
    // Only plain HTTP with a host name goes on; any other scheme ends in the failure below. The
    // conditions run in order, so nothing is connected before the address has been accepted.
    if (GetDownLoadInfo(pszUrl, m_DownLoadInfo) == INTERNET_SCHEME_HTTP && m_DownLoadInfo.szHostName[0] != 0 &&
        m_WEBSocket.ConnectServer(m_DownLoadInfo.szHostName, m_DownLoadInfo.wHostPort) == 0) {
        m_DownLoadStatus = DownLoadStatus_Connecting;
        if (m_pIDownLoadSink != nullptr) m_pIDownLoadSink->OnDownLoadStatus(DownLoadStatus_Connecting);
        return true;
    }
    FailDownLoad(0);
    return false;
}

bool CDownLoad::SendRequestData(const wchar_t* pszHostName, const wchar_t* pszUrlPath) {
    char szHost[kRequestMax + 1], szPath[kRequestMax + 1];
    // The format already has the slash: "/a/b.zip" becomes "a/b.zip" and is sent as "GET
    // /a/b.zip".
    if (pszUrlPath[0] == L'/') pszUrlPath++;
    if (WideCharToMultiByte(CP_ACP, 0, pszHostName, -1, szHost, sizeof(szHost), nullptr, nullptr) <= 0 ||
        WideCharToMultiByte(CP_ACP, 0, pszUrlPath, -1, szPath, sizeof(szPath), nullptr, nullptr) <= 0)
        return false;
    char szRequest[kRequestMax + 1];
    int nSize = _snprintf(szRequest, sizeof(szRequest), kRequestFormat, szPath, szHost);
    // A request that does not fit is not sent cut short.
    if (nSize <= 0 || nSize > kRequestMax) return false;
    return m_WEBSocket.SendRequestData(szRequest, (WORD)nSize) == (WORD)nSize;
}

// ---------------------------------------------------------------------------
// Socket events

bool CDownLoad::OnSocketLink(int nErrorCode) {
    // A link event for a download that has been closed in the meantime is ignored.
    if (m_DownLoadStatus == DownLoadStatus_Idle) return true;
    if (nErrorCode != 0) {
        // A failed connection is the one case reported with code 1; the other failures use 0.
        FailDownLoad(1);
        return false;
    }
    const DWORD dwSerial = m_dwSerial;
    // If the serial changed while sending, the download has already been ended elsewhere, and
    // failing again would report twice or stop a newer one.
    if (!SendRequestData(m_DownLoadInfo.szHostName, m_DownLoadInfo.szUrlPath) && dwSerial == m_dwSerial)
        FailDownLoad(0);
    return true;
}

bool CDownLoad::OnSocketShut(BYTE cbShutReason) {
    // Shut reason 1 is passed over without a report, as is any shut event while idle. Otherwise
    // the connection ended before the download did, which counts as a failure.
    if (cbShutReason == 1 || m_DownLoadStatus == DownLoadStatus_Idle) return true;
    FailDownLoad(0);
    return true;
}

void CDownLoad::OnSocketDataHead(void* pHeadData, WORD wHeadSize, int nStatusCode) {
    if (m_DownLoadStatus == DownLoadStatus_Idle) return;
    BYTE* pcbHead = static_cast<BYTE*>(pHeadData);
    switch (nStatusCode) {
    case 200: {
        m_HeadTranslate.SetHeadData(pcbHead, wHeadSize);
        if (m_HeadTranslate.IsMalformed()) {
            FailDownLoad(0);
            return;
        }
        m_DownLoadStatus = DownLoadStatus_Receiving;
        m_dwDownLoadSize = 0;
        m_dwTotalSize = m_HeadTranslate.GetTotalFileSize();
        m_bHasLength = m_HeadTranslate.HasContentLength();
        m_bChunked = m_HeadTranslate.IsChunked();
        // The decoder keeps its last state, so without this a body following a finished or faulty
        // one would be refused.
        m_ChunkDecoder.Reset();
        const DWORD dwSerial = m_dwSerial;
        if (m_pIDownLoadSink != nullptr) {
            m_pIDownLoadSink->OnDownLoadStatus(DownLoadStatus_Receiving);
            // The sink may have closed or restarted the download in the status call; going on
            // would announce this head to it as part of another download.
            if (dwSerial != m_dwSerial) return;
            m_pIDownLoadSink->OnDownLoadHead(m_dwTotalSize, m_HeadTranslate.GetFileEntityTag(),
                                             m_DownLoadInfo.szUrlPath);
            if (dwSerial != m_dwSerial) return;
        }
        // An empty body is complete with its head.
        if (m_bHasLength && m_dwTotalSize == 0) CompleteDownLoad();
        return;
    }
    case 301:
    case 302:
    case 303:
        FollowRedirect(pcbHead, wHeadSize);
        return;
    // Any other status fails the download, so the body of an error page such as a 404 is not
    // delivered as the file.
    default:
        FailDownLoad(0);
        return;
    }
}

void CDownLoad::FollowRedirect(const BYTE* pcbHead, WORD wHeadSize) {
    // Counts the hops of one download and is cleared only by PerformDownLoad, so addresses that
    // point at each other come to an end.
    if (++m_nRedirectCount > DOWNLOAD_MAX_REDIRECTS) {
        FailDownLoad(0);
        return;
    }
    // "Location: " and its value up to the line's CR.
    const WORD wKey = (WORD)(sizeof(kLocation) - 1);
    const BYTE* pcbValue = nullptr;
    for (WORD i = 0; i + wKey <= wHeadSize; i++) {
        if (memcmp(pcbHead + i, kLocation, wKey) == 0) {
            pcbValue = pcbHead + i + wKey;
            break;
        }
    }
    WORD wValue = 0;
    if (pcbValue != nullptr) {
        const BYTE* pcbEnd = pcbHead + wHeadSize;
        while (pcbValue + wValue < pcbEnd && pcbValue[wValue] != '\r') wValue++;
        // A value that reaches the end of the head without a CR may be incomplete, so it is
        // treated as missing.
        if (pcbValue + wValue >= pcbEnd) wValue = 0;
    }
    if (wValue == 0 || wValue > kLocationMax) {
        FailDownLoad(0);  // nowhere to go
        return;
    }
    // A control character (a bare LF above all) would go into the next
    // request's lines as it stands.
    for (WORD i = 0; i < wValue; i++) {
        if (pcbValue[i] < 0x20 || pcbValue[i] == 0x7F) {
            FailDownLoad(0);
            return;
        }
    }
    char szValue[kLocationMax + 1];
    memcpy(szValue, pcbValue, wValue);
    szValue[wValue] = 0;
    WCHAR szLocation[kLocationMax + 1] = L"";
    int nChars = MultiByteToWideChar(CP_ACP, 0, szValue, -1, szLocation, CountArray(szLocation));
    // The count includes the terminator: 1 means an empty text and 0 a failed conversion.
    if (nChars <= 1) {
        FailDownLoad(0);
        return;
    }

    // The body of the redirect is not read: the next request goes out on a
    // new connection, so its answer is read from its own start.
    m_WEBSocket.CloseSocket(0);
    // A bare path stays on the same host and port, so only the path is replaced. The sink gets no
    // new connecting status for this hop.
    if (szLocation[0] == L'/') {
        wcsncpy(m_DownLoadInfo.szUrlPath, szLocation, CountArray(m_DownLoadInfo.szUrlPath) - 1);
        m_DownLoadInfo.szUrlPath[CountArray(m_DownLoadInfo.szUrlPath) - 1] = 0;
        if (m_WEBSocket.ConnectServer(m_DownLoadInfo.szHostName, m_DownLoadInfo.wHostPort) != 0) FailDownLoad(0);
        return;
    }
    // A full address is parsed afresh and may change host and port. ConnectServer reports its own
    // failure, so the result is not needed.
    ConnectServer(szLocation);
}

void CDownLoad::OnSocketDataMain(void* pData, WORD wDataSize) {
    // Data arriving outside the receiving state, such as the body of a redirect, is dropped.
    if (m_DownLoadStatus != DownLoadStatus_Receiving || pData == nullptr || wDataSize == 0) return;
    BYTE* pcbData = static_cast<BYTE*>(pData);
    if (!m_bChunked) {
        DeliverBody(pcbData, wDataSize);
        return;
    }
    WORD wDecoded = 0;
    // Decoding happens in place, so from here on pcbData starts with wDecoded bytes of file data
    // and the rest of the read is of no use.
    CChunkDecoder::enResult Result = m_ChunkDecoder.Decode(pcbData, wDataSize, &wDecoded);
    // The chunks before a framing fault are delivered, as they would be had
    // the fault come in a later read.
    const DWORD dwSerial = m_dwSerial;
    DeliverBody(pcbData, wDecoded);
    // Delivery may itself have completed the download by its length, or the sink may have closed
    // it. Either way, the decoder's result no longer applies.
    if (dwSerial != m_dwSerial) return;
    if (Result == CChunkDecoder::ChunkBad) FailDownLoad(0);
    else if (Result == CChunkDecoder::ChunkDone) CompleteDownLoad();
}

void CDownLoad::DeliverBody(BYTE* pcbData, WORD wDataSize) {
    // Bytes past the announced length are not part of the file.
    if (m_bHasLength && wDataSize > m_dwTotalSize - m_dwDownLoadSize)
        wDataSize = (WORD)(m_dwTotalSize - m_dwDownLoadSize);
    const DWORD dwSerial = m_dwSerial;
    if (wDataSize > 0) {
        // Counted before the sink is called, because afterwards the counter may already belong to
        // a new download.
        m_dwDownLoadSize += wDataSize;
        if (m_pIDownLoadSink != nullptr) m_pIDownLoadSink->OnDownLoadData(pcbData, wDataSize);
        if (dwSerial != m_dwSerial) return;
    }
    // Also reached with a size of 0, when a read held framing only. Without an announced length
    // this never completes the download; a chunked body then ends through the decoder's result.
    if (m_bHasLength && m_dwDownLoadSize == m_dwTotalSize) CompleteDownLoad();
}
