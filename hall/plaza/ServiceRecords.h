// The service link's records (logon server main command 5) and the bank
// requests through a room (game server main command 12): the request layouts
// the pages build, the conversion to the room's layouts and the decoders of
// the replies, shared by the dialogs, the pages and the fuzzing harness.
#pragma once
#include "framework/framework.h"

#define LOGON_MAIN_SERVICE 5
#define SERVICE_SUB_GET_ACCOUNT_INFO 101
#define SERVICE_SUB_GET_INDIVIDUAL 102
#define SERVICE_SUB_MODIFY_ACCOUNT_INFO 103
#define SERVICE_SUB_MODIFY_FACE 104
#define SERVICE_SUB_MODIFY_INDIVIDUAL 105
#define SERVICE_SUB_MODIFY_LOGON_PASSWORD 106
#define SERVICE_SUB_MODIFY_BANK_PASSWORD 107
#define SERVICE_SUB_BANK_DEPOSIT 110
#define SERVICE_SUB_BANK_WITHDRAW 111
#define SERVICE_SUB_BANK_TRANSFER 112
#define SERVICE_SUB_BANK_QUERY 113
#define SERVICE_SUB_BANK_SUCCESS 114
#define SERVICE_SUB_BANK_FAILURE 115
#define SERVICE_SUB_BIND_MACHINE 108
#define SERVICE_SUB_UNBIND_MACHINE 109
#define SERVICE_SUB_SET_PROTECTION 116
#define SERVICE_SUB_OPERATE_RESULT 117
#define SERVICE_SUB_FACE_RESULT 118
#define SERVICE_SUB_ACCOUNT_INFO 119
#define SERVICE_SUB_INDIVIDUAL_INFO 120
#define SERVICE_SUB_MOOR_RESULT 124

#define ROOM_MAIN_SERVICE 12
#define ROOM_SERVICE_DEPOSIT 1
#define ROOM_SERVICE_WITHDRAW 2
#define ROOM_SERVICE_TRANSFER 3
#define ROOM_SERVICE_QUERY 4
#define ROOM_SERVICE_SUCCESS 5
#define ROOM_SERVICE_FAILURE 6

// Characters of a reply's text: 256 bytes and one more for the terminator.
#define SERVICE_TEXT_CHARS 129

#pragma pack(push, 1)
struct tagBankDeposit {
    DWORD dwUserID;
    DWORD dwReserved;
    INT64 lAmount;
};
struct tagBankWithdraw {
    DWORD dwUserID;
    DWORD dwReserved;
    INT64 lAmount;
    WCHAR szPassword[33];
    BYTE cbReserved[6];
};
struct tagBankTransfer {
    DWORD dwUserID;
    DWORD dwReserved;
    INT64 lAmount;
    WCHAR szAccount[32];
    WCHAR szPassword[33];
    BYTE cbReserved[6];
};
struct tagRoomBankWithdraw {
    INT64 lAmount;
    WCHAR szPassword[33];
    BYTE cbReserved[6];
};
struct tagRoomBankTransfer {
    INT64 lAmount;
    WCHAR szAccount[32];
    WCHAR szPassword[33];
    BYTE cbReserved[6];
};
struct tagModifyPassword {
    DWORD dwUserID;
    WCHAR szNewPassword[33];
    WCHAR szOldPassword[33];
};
// The bank password goes as typed: the server checks it so.
struct tagBindMachine {
    DWORD dwUserID;
    BYTE cbMachineID[12];
    WCHAR szPassword[33];
    BYTE cbReserved[2];
};
struct tagUnbindMachine {
    DWORD dwUserID;
    WCHAR szPassword[33];
    BYTE cbReserved[2];
};
struct tagModifyIndividual {
    WCHAR szIDCard[19];
    BYTE cbReserved1[2];
    DWORD dwUserID;
    WCHAR szRealName[32];
    WCHAR szTelephone[32];
    BYTE cbReserved2[192];
    WCHAR szAddress[32];
};
struct tagModifyAccountInfo {
    WCHAR szSignature[32];
    DWORD dwUserID;
    BYTE cbAge;
    BYTE cbGender;
    WCHAR szArea[17];
    WCHAR szCity[17];
    WCHAR szProvince[17];
};
struct tagModifyFace {
    BYTE cbFaceID;
    BYTE cbCustomFaceVer;
    BYTE cbReserved[2];
    DWORD dwUserID;
};
// The answers go as typed, the questions as the digests of their texts.
struct tagPasswordProtection {
    DWORD dwUserID;
    WCHAR szAnswer[3][33];
    WCHAR szQuestion[3][33];
};
// SERVICE_SUB_INDIVIDUAL_INFO, exactly 230 bytes.
struct tagIndividualInfo {
    WCHAR szIDCard[19];
    WCHAR szRealName[32];
    WCHAR szTelephone[32];
    WCHAR szAddress[32];
};
#pragma pack(pop)
static_assert(sizeof(tagModifyIndividual) == 428, "tagModifyIndividual");
static_assert(sizeof(tagIndividualInfo) == 230, "tagIndividualInfo");
static_assert(sizeof(tagPasswordProtection) == 400, "tagPasswordProtection");
static_assert(sizeof(tagModifyFace) == 8, "tagModifyFace");
static_assert(sizeof(tagModifyAccountInfo) == 172, "tagModifyAccountInfo");
static_assert(sizeof(tagBankDeposit) == 16, "tagBankDeposit");
static_assert(sizeof(tagBankWithdraw) == 88, "tagBankWithdraw");
static_assert(sizeof(tagBankTransfer) == 152, "tagBankTransfer");
static_assert(sizeof(tagRoomBankWithdraw) == 80, "tagRoomBankWithdraw");
static_assert(sizeof(tagRoomBankTransfer) == 144, "tagRoomBankTransfer");
static_assert(sizeof(tagModifyPassword) == 136, "tagModifyPassword");
static_assert(sizeof(tagBindMachine) == 84, "tagBindMachine");
static_assert(sizeof(tagUnbindMachine) == 72, "tagUnbindMachine");

// SERVICE_SUB_OPERATE_RESULT: fixed part of 8 bytes, at most 264 in all.
struct tagOperateResultText {
    bool bSuccess;
    DWORD dwOperateCode;
    WCHAR szText[SERVICE_TEXT_CHARS];
};
// SERVICE_SUB_BANK_SUCCESS / ROOM_SERVICE_SUCCESS: fixed part of 16 bytes,
// at most 272 in all.
struct tagBankResultText {
    INT64 lGold;
    INT64 lBankDeposit;
    WCHAR szText[SERVICE_TEXT_CHARS];
};

// Decoders: false (and an AssertCode line under pszSource) for a body below
// the fixed part or above the bound; the text is every whole character after
// the fixed part up to the first terminator, always terminated.
bool DecodeOperateResult(const void* pData, WORD wDataSize, tagOperateResultText& Result, const wchar_t* pszSource);
bool DecodeBankResult(const void* pData, WORD wDataSize, tagBankResultText& Result, const wchar_t* pszSource);
// A failure text only: at most 256 bytes.
bool DecodeServiceText(const void* pData, WORD wDataSize, WCHAR szText[SERVICE_TEXT_CHARS], const wchar_t* pszSource);

// SERVICE_SUB_MOOR_RESULT: exactly 2 bytes, the binding after the operation
// and whether the password was right.
struct tagMoorResult {
    bool bBound;
    bool bSuccess;
};
bool DecodeMoorResult(const void* pData, WORD wDataSize, tagMoorResult& Result, const wchar_t* pszSource);

// SERVICE_SUB_FACE_RESULT: fixed part of 2 bytes, at most 258 in all.
struct tagFaceResultText {
    bool bSuccess;
    WCHAR szText[SERVICE_TEXT_CHARS];
};
bool DecodeFaceResult(const void* pData, WORD wDataSize, tagFaceResultText& Result, const wchar_t* pszSource);
// SERVICE_SUB_ACCOUNT_INFO: exactly 170 bytes; texts terminated.
struct tagAccountInfoText {
    WCHAR szSignature[32];
    BYTE cbAge;
    BYTE cbGender;
    WCHAR szArea[17];
    WCHAR szCity[17];
    WCHAR szProvince[17];
};
bool DecodeAccountInfo(const void* pData, WORD wDataSize, tagAccountInfoText& Info, const wchar_t* pszSource);
// False (an AssertCode line) for any size but 230; each text terminated.
bool DecodeIndividualInfo(const void* pData, WORD wDataSize, tagIndividualInfo& Info, const wchar_t* pszSource);

// A room's form of a bank request (sub 110 to 113): the room's sub command
// and body. False (an AssertCode line) for another sub or a body of the
// wrong size. cbBody holds at least sizeof(tagRoomBankTransfer).
bool ConvertRoomBankRequest(WORD wSubCmdID, const void* pData, WORD wDataSize, WORD& wRoomSub, BYTE* cbBody,
                            WORD& wBodySize, const wchar_t* pszSource);
