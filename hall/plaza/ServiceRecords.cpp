/*
 * Turns raw reply bodies into plain structures and rewrites bank requests into the layouts a room
 * expects. The decoders first reset their output, then let CheckBody test the size, and only then
 * read fields at fixed byte offsets, so a refused body leaves empty values behind. Replies with a
 * variable text hand the rest of the body to CopyText. Nothing is kept between calls.
 */
#include "hall/plaza/ServiceRecords.h"
#include "components/courier/Courier.h"
#include <string.h>

namespace {
// Copies the text after nFixed bytes: whole characters, up to the first
// terminator, terminated.
void CopyText(const BYTE* pBody, WORD wDataSize, WORD wFixed, WCHAR szText[SERVICE_TEXT_CHARS]) {
    // Needs wDataSize to be at least wFixed, which CheckBody has ensured. An odd last byte is
    // dropped: 13 bytes with a fixed part of 8 leave 5, which makes 2 characters.
    size_t nChars = (size_t)(wDataSize - wFixed) / 2;
    if (nChars > SERVICE_TEXT_CHARS - 1) nChars = SERVICE_TEXT_CHARS - 1;
    // With no characters pBody may be null, because CheckBody lets an empty body through without a
    // pointer.
    if (nChars > 0) memcpy(szText, pBody + wFixed, nChars * 2);
    szText[nChars] = 0;
}

// Equal wFixed and wMax demand an exact size. The caller passes its own line so that the report
// points at the decoder.
bool CheckBody(const void* pData, WORD wDataSize, WORD wFixed, WORD wMax, const wchar_t* pszSource, UINT uLine) {
    if (wDataSize < wFixed || wDataSize > wMax || (wDataSize > 0 && pData == nullptr)) {
        AssertCode(false, pszSource, uLine);
        return false;
    }
    return true;
}
}  // namespace

bool DecodeOperateResult(const void* pData, WORD wDataSize, tagOperateResultText& Result, const wchar_t* pszSource) {
    memset(&Result, 0, sizeof(Result));
    // 8 fixed bytes and up to 256 bytes of text, that is 128 characters, which leaves one slot of
    // szText for the terminator.
    if (!CheckBody(pData, wDataSize, 8, 264, pszSource, __LINE__)) return false;
    const BYTE* pBody = (const BYTE*)pData;
    Result.bSuccess = pBody[0] != 0;
    // Copied bytewise because a message body need not be aligned for a DWORD. Bytes 1 to 3 are
    // skipped.
    memcpy(&Result.dwOperateCode, pBody + 4, 4);
    CopyText(pBody, wDataSize, 8, Result.szText);
    return true;
}

bool DecodeBankResult(const void* pData, WORD wDataSize, tagBankResultText& Result, const wchar_t* pszSource) {
    memset(&Result, 0, sizeof(Result));
    if (!CheckBody(pData, wDataSize, 16, 272, pszSource, __LINE__)) return false;
    const BYTE* pBody = (const BYTE*)pData;
    memcpy(&Result.lGold, pBody, 8);
    memcpy(&Result.lBankDeposit, pBody + 8, 8);
    CopyText(pBody, wDataSize, 16, Result.szText);
    return true;
}

bool DecodeFaceResult(const void* pData, WORD wDataSize, tagFaceResultText& Result, const wchar_t* pszSource) {
    memset(&Result, 0, sizeof(Result));
    if (!CheckBody(pData, wDataSize, 2, 258, pszSource, __LINE__)) return false;
    Result.bSuccess = ((const BYTE*)pData)[0] != 0;
    CopyText((const BYTE*)pData, wDataSize, 2, Result.szText);
    return true;
}

// The offsets are those of the message, not of the structure: bytes 65 and 67 are skipped, and the
// three 34-byte texts from 68 on end at 170.
bool DecodeAccountInfo(const void* pData, WORD wDataSize, tagAccountInfoText& Info, const wchar_t* pszSource) {
    memset(&Info, 0, sizeof(Info));
    if (!CheckBody(pData, wDataSize, 170, 170, pszSource, __LINE__)) return false;
    const BYTE* pBody = (const BYTE*)pData;
    memcpy(Info.szSignature, pBody, 64);
    Info.cbAge = pBody[64];
    Info.cbGender = pBody[66];
    memcpy(Info.szArea, pBody + 68, 34);
    memcpy(Info.szCity, pBody + 102, 34);
    memcpy(Info.szProvince, pBody + 136, 34);
    // The sender may have filled a text to its last character, so the end is forced.
    Info.szSignature[31] = Info.szArea[16] = Info.szCity[16] = Info.szProvince[16] = 0;
    return true;
}

bool DecodeMoorResult(const void* pData, WORD wDataSize, tagMoorResult& Result, const wchar_t* pszSource) {
    Result.bBound = Result.bSuccess = false;
    if (!CheckBody(pData, wDataSize, 2, 2, pszSource, __LINE__)) return false;
    Result.bBound = ((const BYTE*)pData)[0] != 0;
    Result.bSuccess = ((const BYTE*)pData)[1] != 0;
    return true;
}

// The structure is packed, so it can be copied whole: 19 + 3 * 32 = 115 characters are 230 bytes.
bool DecodeIndividualInfo(const void* pData, WORD wDataSize, tagIndividualInfo& Info, const wchar_t* pszSource) {
    memset(&Info, 0, sizeof(Info));
    if (!CheckBody(pData, wDataSize, sizeof(Info), sizeof(Info), pszSource, __LINE__)) return false;
    memcpy(&Info, pData, sizeof(Info));
    Info.szIDCard[18] = 0;
    Info.szRealName[31] = 0;
    Info.szTelephone[31] = 0;
    Info.szAddress[31] = 0;
    return true;
}

// The fixed part is 0, so an empty body is valid and gives an empty text.
bool DecodeServiceText(const void* pData, WORD wDataSize, WCHAR szText[SERVICE_TEXT_CHARS], const wchar_t* pszSource) {
    szText[0] = 0;
    if (!CheckBody(pData, wDataSize, 0, 256, pszSource, __LINE__)) return false;
    CopyText((const BYTE*)pData, wDataSize, 0, szText);
    return true;
}

// The room layouts carry no user id, so the leading dwUserID and dwReserved fall away. On failure
// wBodySize is 0 and wRoomSub is left as it was.
bool ConvertRoomBankRequest(WORD wSubCmdID, const void* pData, WORD wDataSize, WORD& wRoomSub, BYTE* cbBody,
                            WORD& wBodySize, const wchar_t* pszSource) {
    wBodySize = 0;
    switch (wSubCmdID) {
    // A query has no body, so whatever pData holds is ignored.
    case SERVICE_SUB_BANK_QUERY: wRoomSub = ROOM_SERVICE_QUERY; return true;
    case SERVICE_SUB_BANK_DEPOSIT:
        if (wDataSize != sizeof(tagBankDeposit) || pData == nullptr) break;
        wRoomSub = ROOM_SERVICE_DEPOSIT;
        memcpy(cbBody, &((const tagBankDeposit*)pData)->lAmount, 8);
        wBodySize = 8;
        return true;
    case SERVICE_SUB_BANK_WITHDRAW: {
        if (wDataSize != sizeof(tagBankWithdraw) || pData == nullptr) break;
        const tagBankWithdraw* pRequest = (const tagBankWithdraw*)pData;
        tagRoomBankWithdraw Room;
        // Keeps stack contents out of cbReserved, which is sent along with the rest.
        memset(&Room, 0, sizeof(Room));
        Room.lAmount = pRequest->lAmount;
        memcpy(Room.szPassword, pRequest->szPassword, sizeof(Room.szPassword));
        wRoomSub = ROOM_SERVICE_WITHDRAW;
        memcpy(cbBody, &Room, sizeof(Room));
        wBodySize = sizeof(Room);
        return true;
    }
    case SERVICE_SUB_BANK_TRANSFER: {
        if (wDataSize != sizeof(tagBankTransfer) || pData == nullptr) break;
        const tagBankTransfer* pRequest = (const tagBankTransfer*)pData;
        tagRoomBankTransfer Room;
        memset(&Room, 0, sizeof(Room));
        Room.lAmount = pRequest->lAmount;
        memcpy(Room.szAccount, pRequest->szAccount, sizeof(Room.szAccount));
        memcpy(Room.szPassword, pRequest->szPassword, sizeof(Room.szPassword));
        wRoomSub = ROOM_SERVICE_TRANSFER;
        memcpy(cbBody, &Room, sizeof(Room));
        wBodySize = sizeof(Room);
        return true;
    }
    }
    // Reached by an unknown sub command and by the breaks of the size checks above.
    AssertCode(false, pszSource, __LINE__);
    return false;
}

