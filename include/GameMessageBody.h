// The games' server messages: a body is taken only at its record's exact size
// and only after its range checks; a refused body is logged through
// AssertCode with the line of the failed check and leaves the caller's record
// alone.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <string.h>
#include "components/courier/Courier.h"

namespace gamebody {

// The game dialog's handlers report under its own source name.
#define GAME_BODY_SOURCE L".\\GameClientDlg"

// A failed check: logged (unless quiet), false.
inline bool Check(bool bCondition, UINT uLine, bool bLog = true) {
    if (!bCondition && bLog) AssertCode(false, GAME_BODY_SOURCE, uLine);
    return bCondition;
}

// The body copied into a record of exactly its size.
template <class T> bool Take(const void* pData, WORD wDataSize, T& Body, UINT uLine, bool bLog = true) {
    if (!Check(pData != nullptr && wDataSize == sizeof(T), uLine, bLog)) return false;
    memcpy(&Body, pData, sizeof(T));
    return true;
}

// A body of whole records; pRecords points into the body (0 records: null).
template <class T> bool TakeList(const void* pData, WORD wDataSize, const T*& pRecords, WORD& wCount, UINT uLine) {
    if (!Check((pData != nullptr || wDataSize == 0) && wDataSize % sizeof(T) == 0, uLine)) return false;
    wCount = (WORD)(wDataSize / sizeof(T));
    pRecords = wCount ? static_cast<const T*>(pData) : nullptr;
    return true;
}

}  // namespace gamebody
