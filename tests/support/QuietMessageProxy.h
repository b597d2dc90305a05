// A chat output that takes every call and shows nothing; a test's recording
// proxy derives from it and overrides the lines it records.
#pragma once
#include "components/courier/IMessageProxy.h"

namespace zqtest {

// Answers each call with success and keeps none of its arguments, so code that writes chat lines
// runs on as if they had been shown. QueryInterface leaves the matching to the two macros and ends
// in null. A derived recorder overrides just the Insert calls it cares about and inherits the
// rest.
class CQuietMessageProxy : public IMessageProxy {
public:
    // Nothing is deleted here, so whoever created the object still owns it, and it may live on the
    // stack.
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(IMessageProxy, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE_IZQUNKNOWN(IMessageProxy, Guid, dwQueryVer);
        return nullptr;
    }
    bool SetEditControl(IEditControl*) override { return true; }
    bool SetChatOption(const tagMessageOption&) override { return true; }
    bool CleanScreen() override { return true; }
    bool HasEditControl(DWORD) override { return true; }
    bool LoadMessage(const wchar_t*) override { return true; }
    bool SaveMessage(const wchar_t*) override { return true; }
    // Null although HasEditControl answers true for whatever id it is given; a caller must test
    // the pointer itself.
    IEditControl* GetEditControl() override { return nullptr; }
    bool InsertImage(CBitmap*) override { return true; }
    bool InsertTimeStamp(COLORREF) override { return true; }
    bool InsertUserName(const wchar_t*) override { return true; }
    bool InsertSystemString(const wchar_t*, DWORD) override { return true; }
    bool InsertFaceString(const wchar_t*, COLORREF, WORD, bool) override { return true; }
    bool InsertGeneralString(const wchar_t*, COLORREF, WORD, bool) override { return true; }
    bool InsertWhisper(const wchar_t*, const wchar_t*, const wchar_t*, COLORREF, WORD, bool, bool) override {
        return true;
    }
    bool InsertUserChat(const wchar_t*, const wchar_t*, COLORREF, WORD, bool, bool) override { return true; }
    bool InsertBugleMessage(const wchar_t*, const wchar_t*, COLORREF, WORD, bool) override { return true; }
};

}  // namespace zqtest
