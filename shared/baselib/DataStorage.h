// A first-in first-out queue of variable-size records in one growable ring
// buffer. No lock: an owner that shares a queue between threads guards it.
#pragma once
#include "shared/baselib/BaseLibExport.h"

// Head of a queued record, followed by its data.
struct tagDataHead {
    WORD wDataSize;      // bytes of data after the head
    WORD wIdentifier;    // caller's record kind
    DWORD dwInsertTime;  // time given to AddData (calendar seconds / 1000 for 0)
};
static_assert(sizeof(tagDataHead) == 8, "tagDataHead is 8 bytes");

struct tagBurthenInfo {
    DWORD dwDataSize;        // bytes queued, heads included
    DWORD dwBufferSize;      // size of the buffer
    DWORD dwDataPacketCount; // records queued
};

class BASELIB_CLASS CDataStorage {
public:
    CDataStorage();
    virtual ~CDataStorage();
    CDataStorage(const CDataStorage&) = delete;
    CDataStorage& operator=(const CDataStorage&) = delete;

    // Appends one record; false only when a larger buffer cannot be had (or
    // data is missing for a non-zero size); the queue is then unchanged.
    bool AddData(WORD wIdentifier, const void* pData, WORD wDataSize, DWORD dwInsertTime = 0);
    // Takes the oldest record; false when the queue is empty. A record whose
    // data does not fit wBufferSize is taken off with head.wDataSize 0.
    bool GetData(tagDataHead& DataHead, void* pBuffer, WORD wBufferSize);
    // Empties the queue; with bFreeMemory the buffer is freed too.
    void RemoveData(bool bFreeMemory);
    bool GetBurthenInfo(tagBurthenInfo& BurthenInfo);

protected:
    DWORD m_dwDataSize;        // bytes queued, heads included
    DWORD m_dwBufferSize;
    DWORD m_dwInsertPos;       // where the next record goes
    DWORD m_dwTerminalPos;     // end of the records read first (before the wrap)
    DWORD m_dwDataQueryPos;    // start of the oldest record
    DWORD m_dwDataPacketCount;
    BYTE* m_pDataStorageBuffer;
};
