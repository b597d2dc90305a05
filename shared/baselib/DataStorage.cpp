/*
 * Keeps records, each a head followed by its data, in a ring buffer that is read in order of
 * arrival. While the insert and terminal positions are equal, the records form one run, [query,
 * terminal); once insert is smaller, the queue has wrapped and goes on at [0, insert). AddData
 * chooses between appending, wrapping and growing, and GetData returns to the front on reaching
 * the terminal position. Both rely on a record not being split over the wrap.
 */
#include "shared/baselib/DataStorage.h"
#include <algorithm>
#include <new>
#include <string.h>
#include <time.h>

CDataStorage::CDataStorage()
    : m_dwDataSize(0), m_dwBufferSize(0), m_dwInsertPos(0), m_dwTerminalPos(0), m_dwDataQueryPos(0),
      m_dwDataPacketCount(0), m_pDataStorageBuffer(nullptr) {}

CDataStorage::~CDataStorage() { delete[] m_pDataStorageBuffer; }

bool CDataStorage::AddData(WORD wIdentifier, const void* pData, WORD wDataSize, DWORD dwInsertTime) {
    if (wDataSize > 0 && pData == nullptr) return false;
    const DWORD dwRecordSize = sizeof(tagDataHead) + wDataSize;

    // The reader used up the part before the wrap: the records are [0, insert).
    // Without this, an append ending exactly at the read position would make
    // the wrapped queue look unwrapped.
    if (m_dwInsertPos < m_dwTerminalPos && m_dwDataQueryPos == m_dwTerminalPos) {
        m_dwDataQueryPos = 0;
        m_dwTerminalPos = m_dwInsertPos;
    }

    // A record needs one unbroken stretch, so the buffer may grow although the free bytes would
    // add up to enough.
    bool bGrow = false;
    if (m_dwDataSize + dwRecordSize > m_dwBufferSize) {
        bGrow = true;
    } else if (m_dwInsertPos == m_dwTerminalPos) {
        if (m_dwInsertPos + dwRecordSize > m_dwBufferSize) {
            // With a buffer of 200 bytes filled by ten 20-byte records, three of them read, insert
            // is 200 and query 60: the next 20-byte record goes to 0 and terminal stays 200.
            if (dwRecordSize <= m_dwDataQueryPos) {
                m_dwInsertPos = 0;
                // Nothing queued before the wrap (read = end): the records
                // are [0, insert) from now on. Otherwise a record that ends
                // exactly at the read position would look unwrapped.
                if (m_dwDataQueryPos == m_dwTerminalPos) m_dwDataQueryPos = m_dwTerminalPos = 0;
            } else {
                bGrow = true;
            }
        }
    } else if (m_dwInsertPos + dwRecordSize > m_dwDataQueryPos) {
        bGrow = true;
    }

    if (bGrow) {
        // Room for at least ten more records of this size: a first record of 20 bytes gives a
        // buffer of 200.
        DWORD dwGrowth = std::max(dwRecordSize * 10, m_dwBufferSize / 2);
        DWORD dwNewSize = m_dwBufferSize + dwGrowth;
        BYTE* pNewBuffer = new (std::nothrow) BYTE[dwNewSize];
        if (pNewBuffer == nullptr) return false;
        DWORD dwCopied = 0;
        if (m_pDataStorageBuffer != nullptr && m_dwDataSize > 0) {
            // Oldest part first, then the wrapped part, which makes one run in reading order. With
            // query 160, terminal 200 and insert 140, 40 bytes are copied, then 140, and the next
            // record goes to 180.
            DWORD dwPartSize = m_dwTerminalPos - m_dwDataQueryPos;
            memcpy(pNewBuffer, m_pDataStorageBuffer + m_dwDataQueryPos, dwPartSize);
            dwCopied = dwPartSize;
            if (m_dwDataSize > dwPartSize) {
                memcpy(pNewBuffer + dwCopied, m_pDataStorageBuffer, m_dwInsertPos);
                dwCopied += m_dwInsertPos;
            }
        }
        delete[] m_pDataStorageBuffer;
        m_pDataStorageBuffer = pNewBuffer;
        m_dwBufferSize = dwNewSize;
        m_dwDataQueryPos = 0;
        m_dwInsertPos = m_dwTerminalPos = dwCopied;
    }

    tagDataHead DataHead;
    DataHead.wDataSize = wDataSize;
    DataHead.wIdentifier = wIdentifier;
    DataHead.dwInsertTime = dwInsertTime != 0 ? dwInsertTime : (DWORD)(time(nullptr) / 1000);
    memcpy(m_pDataStorageBuffer + m_dwInsertPos, &DataHead, sizeof(DataHead));
    if (wDataSize > 0) memcpy(m_pDataStorageBuffer + m_dwInsertPos + sizeof(DataHead), pData, wDataSize);

    m_dwDataPacketCount++;
    m_dwDataSize += dwRecordSize;
    m_dwInsertPos += dwRecordSize;
    m_dwTerminalPos = std::max(m_dwTerminalPos, m_dwInsertPos);
    return true;
}

bool CDataStorage::GetData(tagDataHead& DataHead, void* pBuffer, WORD wBufferSize) {
    if (m_dwDataSize == 0 || m_dwDataPacketCount == 0) return false;

    if (m_dwDataQueryPos == m_dwTerminalPos) {
        m_dwDataQueryPos = 0;
        m_dwTerminalPos = m_dwInsertPos;
    }

    memcpy(&DataHead, m_pDataStorageBuffer + m_dwDataQueryPos, sizeof(DataHead));
    const WORD wDataSize = DataHead.wDataSize;
    if (wDataSize > 0) {
        // Only the caller's head is zeroed; the local wDataSize keeps the true size, so the query
        // position still moves past the whole record.
        if (wBufferSize < wDataSize || pBuffer == nullptr) DataHead.wDataSize = 0;
        else memcpy(pBuffer, m_pDataStorageBuffer + m_dwDataQueryPos + sizeof(DataHead), wDataSize);
    }

    m_dwDataPacketCount--;
    m_dwDataSize -= sizeof(DataHead) + wDataSize;
    m_dwDataQueryPos += sizeof(DataHead) + wDataSize;
    return true;
}

void CDataStorage::RemoveData(bool bFreeMemory) {
    m_dwDataSize = 0;
    m_dwInsertPos = 0;
    m_dwTerminalPos = 0;
    m_dwDataQueryPos = 0;
    m_dwDataPacketCount = 0;
    if (bFreeMemory) {
        // Size 0 sends the next AddData into the growing branch, which allocates again.
        m_dwBufferSize = 0;
        delete[] m_pDataStorageBuffer;
        m_pDataStorageBuffer = nullptr;
    }
}

bool CDataStorage::GetBurthenInfo(tagBurthenInfo& BurthenInfo) {
    BurthenInfo.dwDataSize = m_dwDataSize;
    BurthenInfo.dwBufferSize = m_dwBufferSize;
    BurthenInfo.dwDataPacketCount = m_dwDataPacketCount;
    return true;
}
