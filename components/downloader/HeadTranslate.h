// CHeadTranslate: the content length, entity tag and transfer coding of an
// HTTP response head. The static helpers take raw bytes and refuse malformed
// input, so a head can be checked straight from a buffer.
#pragma once
#include <windows.h>
#include "components/downloader/DownloaderExport.h"

class DOWNLOADER_CLASS CHeadTranslate {
public:
    CHeadTranslate();
    CHeadTranslate(const CHeadTranslate& Other);
    CHeadTranslate& operator=(const CHeadTranslate& Other);
    virtual ~CHeadTranslate();

    void CleanData();
    // Reads the head's lines (each ending with CR LF). The head pointer is
    // kept only during the call.
    void SetHeadData(BYTE* pcbHead, WORD wHeadSize);
    DWORD GetTotalFileSize() { return m_dwTotalFileSize; }
    const wchar_t* GetFileEntityTag() { return m_szEntityTag; }
    // A well-formed "Content-Length: " line was found.
    bool HasContentLength() const { return m_bHasLength; }
    // "Transfer-Encoding: chunked" was found.
    bool IsChunked() const { return m_bChunked; }
    // "Connection: close" was found.
    bool IsConnectionClose() const { return m_bConnectionClose; }
    // A length or transfer-coding line could not be read: the head is refused.
    bool IsMalformed() const { return m_bMalformed; }

    // The length of a head held in pcbData (up to and including the empty
    // line), or 0 while no empty line is there.
    static WORD FindHeadEnd(const BYTE* pcbData, WORD wDataSize);
    // The status code of a status line "HTTP/d.d ddd ..." at the start of the
    // head, or 0 when the line is malformed.
    static int GetStatusCode(const BYTE* pcbHead, WORD wHeadSize);

protected:
    WORD m_wHeadSize;
    BYTE* m_pcbHead;
    DWORD m_dwTotalFileSize;
    WCHAR m_szEntityTag[32];

private:
    bool m_bHasLength;
    bool m_bChunked;
    bool m_bConnectionClose;
    bool m_bMalformed;
};
