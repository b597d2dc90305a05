// Describe items: optional values appended behind the fixed record of a
// message body, each with a 4-byte head (WORD data size, BYTE type, BYTE
// reserved) followed by its data. There is no count and no end mark: the
// items end where the body ends. Writer and reader work in place in the
// message buffer.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <string.h>
#include "PacketHead.h"

#pragma pack(push, 1)
struct tagDescribeHead {
    WORD wDataSize;       // bytes of data after the head (0 allowed)
    BYTE cbDataDescribe;  // the item's type; 0 is the end of a walk
    BYTE cbReserved;      // sent as 0, ignored when read
};
#pragma pack(pop)
static_assert(sizeof(tagDescribeHead) == 4, "tagDescribeHead is 4 bytes");

// Describe types of the logon server's messages.
#define DTP_LOGON_ACCOUNTS 3         // account
#define DTP_LOGON_PASSWORD_TOKEN 5   // password token
#define DTP_LOGON_EXTRA_TEXT 28      // a further account text
#define DTP_LOGON_THIS_ADDRESS 29    // this logon's address
#define DTP_LOGON_LAST_ADDRESS 30    // the previous logon's address
#define DTP_LOGON_LAST_TIME 31       // the previous logon's time
#define DTP_LOGON_MACHINE_ID 34      // machine identifier
#define DTP_LOGON_WEB_SITE_ROOT 35   // web site root
#define DTP_LOGON_NOTICE 36          // logon notice

// Appends items behind a fixed record; capacity is what the body has left
// (SOCKET_DATA_MAX minus the fixed record's size).
class CDescribeWriter {
public:
    CDescribeWriter(void* pBuffer, WORD wCapacity)
        : m_wDataSize(0), m_wBufferSize(wCapacity), m_pcbBuffer(static_cast<BYTE*>(pBuffer)) {}
    virtual ~CDescribeWriter() {}

    // One item; false, with nothing written, when it does not fit.
    bool AddDescribe(const void* pData, WORD wDataSize, BYTE cbDataDescribe) {
        if (m_pcbBuffer == nullptr) return false;
        if (wDataSize > 0 && pData == nullptr) return false;
        if ((DWORD)m_wDataSize + wDataSize + sizeof(tagDescribeHead) > m_wBufferSize) return false;
        tagDescribeHead Head;
        Head.wDataSize = wDataSize;
        Head.cbDataDescribe = cbDataDescribe;
        Head.cbReserved = 0;
        memcpy(m_pcbBuffer + m_wDataSize, &Head, sizeof(Head));
        if (wDataSize > 0) memcpy(m_pcbBuffer + m_wDataSize + sizeof(Head), pData, wDataSize);
        m_wDataSize = (WORD)(m_wDataSize + wDataSize + sizeof(Head));
        return true;
    }
    // Bytes appended so far: the body's size is the fixed record's plus this.
    WORD GetDataSize() const { return m_wDataSize; }

    WORD m_wDataSize;    // current size
    WORD m_wBufferSize;  // capacity
    BYTE* m_pcbBuffer;   // the first byte after the fixed record
};

// Walks the items of a received body. Reads never go past the data size: a
// truncated head or an item claiming more bytes than remain ends the walk.
class CDescribeReader {
public:
    CDescribeReader(const void* pBuffer, WORD wDataSize)
        : m_wReadPos(0), m_wDataSize(pBuffer != nullptr ? wDataSize : 0),
          m_pcbBuffer(static_cast<const BYTE*>(pBuffer)) {}
    virtual ~CDescribeReader() {}

    // The next item's data (null when its size is 0) and its head; at the
    // end null and a zeroed head, and the position stays.
    const void* GetNextDescribe(tagDescribeHead* pHead) {
        tagDescribeHead Head = {0, 0, 0};
        const void* pData = nullptr;
        DWORD dwRemain = m_wReadPos < m_wDataSize ? (DWORD)(m_wDataSize - m_wReadPos) : 0;
        if (dwRemain >= sizeof(tagDescribeHead)) {
            memcpy(&Head, m_pcbBuffer + m_wReadPos, sizeof(Head));
            if ((DWORD)Head.wDataSize <= dwRemain - sizeof(tagDescribeHead)) {
                if (Head.wDataSize > 0) pData = m_pcbBuffer + m_wReadPos + sizeof(Head);
                m_wReadPos = (WORD)(m_wReadPos + sizeof(Head) + Head.wDataSize);
            } else {
                Head.wDataSize = 0;
                Head.cbDataDescribe = 0;
                Head.cbReserved = 0;
            }
        }
        if (pHead != nullptr) *pHead = Head;
        return pData;
    }

    WORD m_wReadPos;           // read position
    WORD m_wDataSize;          // bytes of items (body size minus the fixed record)
    const BYTE* m_pcbBuffer;   // the first byte after the fixed record
};

// Copies a text item into a destination of nCount characters, terminated at
// the destination's last character; false (destination unchanged) for an
// item without data, of an odd byte count or longer than the destination.
inline bool CopyDescribeString(wchar_t* pszDest, size_t nCount, const void* pData, const tagDescribeHead& Head) {
    if (pszDest == nullptr || nCount == 0 || pData == nullptr) return false;
    if (Head.wDataSize % sizeof(wchar_t) != 0 || Head.wDataSize > nCount * sizeof(wchar_t)) return false;
    memcpy(pszDest, pData, Head.wDataSize);
    size_t nChars = Head.wDataSize / sizeof(wchar_t);
    pszDest[nChars < nCount ? nChars : nCount - 1] = 0;
    pszDest[nCount - 1] = 0;
    return true;
}
