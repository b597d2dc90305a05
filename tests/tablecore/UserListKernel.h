// A client kernel for the user lists' tests: the users of chairs 0-99 and the
// own user; every other operation answers nothing.
#pragma once
#include "IClientKernel.h"
#include <string.h>

// Tests set m_pMe and m_pChairs directly and pass the object where the lists expect their kernel.
// The pointers are borrowed: nothing here frees them, and Release only reports success and leaves
// the object alone, so it can live on the stack.
class ListTestKernel : public IClientKernel {
public:
    // Clears the array member only and not the whole object, which would also wipe the virtual
    // table pointer. A null entry is an empty chair.
    ListTestKernel() { memset(m_pChairs, 0, sizeof(m_pChairs)); }
    tagUserData* m_pMe = nullptr;
    tagUserData* m_pChairs[MAX_KERNEL_CHAIR];

    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID&, DWORD) override { return nullptr; }
    bool SetMessageProxy(IZQUnknown*) override { return false; }
    bool InitClientKernel(const wchar_t*, IZQUnknown*) override { return false; }
    bool IsAllowQuitGame() override { return true; }
    bool IsLookonMode() override { return false; }
    bool IsAllowLookon() override { return false; }
    tagTableInfo* GetTableInfo() override { return nullptr; }
    bool IsAllowUserLookon() override { return false; }
    bool AllowUserLookon(DWORD, bool) override { return false; }
    BYTE GetGameStatus() override { return 0; }
    void SetGameStatus(BYTE) override {}
    // Follows m_pMe, so a test that sets no own user gets INVALID_CHAIR and not a chair number.
    WORD GetMeChairID() override { return m_pMe != nullptr ? m_pMe->wChairID : INVALID_CHAIR; }
    tagUserData* GetMeUserInfo() override { return m_pMe; }
    tagUserData* GetUserData(WORD wChairID) override {
        // The bound keeps a number past the array, such as that of a user without a seat, from
        // being read as a pointer.
        return wChairID < MAX_KERNEL_CHAIR ? m_pChairs[wChairID] : nullptr;
    }
    UINT ShowMessageBox(const wchar_t*, UINT) override { return 0; }
    bool SendSocketData(WORD, WORD, const void*, WORD) override { return false; }
    bool SendSocketData(WORD, WORD) override { return false; }
    bool SendProcessData(WORD, WORD, const void*, WORD) override { return false; }
    bool SendProcessData(WORD, WORD) override { return false; }
    bool SendUserReady(const void*, WORD) override { return false; }
    bool SendChatMessage(DWORD, const wchar_t*, COLORREF) override { return false; }
    // View chairs equal table chairs here; no seat is turned.
    WORD SwitchViewChairID(WORD wChairID) override { return wChairID; }
    WORD GetTimeChairID() override { return INVALID_CHAIR; }
    bool SetGameTimer(WORD, UINT, UINT) override { return false; }
    bool KillGameTimer(UINT) override { return false; }
    tagUserData* SearchUserItem(const wchar_t*) override { return nullptr; }
    tagUserData* SearchUserItem(DWORD) override { return nullptr; }
    tagUserData* EnumLookonUserItem(WORD) override { return nullptr; }
    // Null for index 0 already, so a walk over the users ends at once.
    tagUserData* EnumUserItem(WORD) override { return nullptr; }
};
