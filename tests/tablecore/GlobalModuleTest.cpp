// The game process's registry of components: registration rules and the
// queries answered by the registered component itself.
#include "GlobalModule.h"
#include <gtest/gtest.h>

namespace {

// {6A0C3B52-40E1-4C1B-9E7A-2F1D0B6C8E31}
const GUID IID_ITestPart = {0x6A0C3B52, 0x40E1, 0x4C1B, {0x9E, 0x7A, 0x2F, 0x1D, 0x0B, 0x6C, 0x8E, 0x31}};
// {0F8E2D41-7B3A-4E55-A1C2-93D4E5F60718}
const GUID IID_IOtherPart = {0x0F8E2D41, 0x7B3A, 0x4E55, {0xA1, 0xC2, 0x93, 0xD4, 0xE5, 0xF6, 0x07, 0x18}};
#define VER_ITestPart ZQ_INTERFACE_VERSION(1, 2)

struct ITestPart : IZQUnknown {
    virtual int Tag() = 0;
};

// A component that counts its releases: the registry must never release.
struct CTestPart : ITestPart {
    explicit CTestPart(int nTag) : m_nTag(nTag) {}
    // Frees nothing, since the instances are static; the count only shows whether somebody called
    // it.
    bool Release() override { m_nReleases++; return true; }
    bool IsValid() override { return true; }
    // The registry's answer ends up here, so an unknown id and a version that is too new both come
    // back as null.
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(ITestPart, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE_IZQUNKNOWN(ITestPart, Guid, dwQueryVer);
        return nullptr;
    }
    int Tag() override { return m_nTag; }
    int m_nTag;
    int m_nReleases = 0;
};

TEST(GlobalModule, RegisterOnceAndQueryThroughTheComponent) {
    CGlobalModule* pModule = CGlobalModule::GetGlobalModule();
    ASSERT_NE(nullptr, pModule);
    EXPECT_EQ(pModule, CGlobalModule::GetGlobalModule());

    // Static, because the test never takes the registered pointer out again, so the registry may
    // hold it after this function returns.
    static CTestPart First(1), Second(2);
    EXPECT_EQ(nullptr, pModule->QueryGlobalModule(GLOBAL_MODULE_CHAT, IID_ITestPart, VER_ITestPart))
        << "nothing registered yet";
    EXPECT_TRUE(pModule->RegisterGlobalModule(GLOBAL_MODULE_KERNEL, &First));
    // The refused component must not replace the first: the first case below expects tag 1, where
    // a replacement would give 2.
    EXPECT_FALSE(pModule->RegisterGlobalModule(GLOBAL_MODULE_KERNEL, &Second)) << "an id is registered once";
    EXPECT_FALSE(pModule->RegisterGlobalModule(0, &Second));
    // A refused null leaves the id empty, which the last case relies on.
    EXPECT_FALSE(pModule->RegisterGlobalModule(GLOBAL_MODULE_SHOP, nullptr));

    struct Case {
        WORD wID;
        const GUID* pGuid;
        DWORD dwVersion;
        // 0 is free to mean no answer because the two components carry tags 1 and 2.
        int nTag;  // 0: no answer
    } Cases[] = {
        {GLOBAL_MODULE_KERNEL, &IID_ITestPart, VER_ITestPart, 1},
        {GLOBAL_MODULE_KERNEL, &IID_ITestPart, ZQ_INTERFACE_VERSION(1, 1), 1},
        {GLOBAL_MODULE_KERNEL, &IID_ITestPart, ZQ_INTERFACE_VERSION(1, 3), 0},
        {GLOBAL_MODULE_KERNEL, &IID_IOtherPart, VER_ITestPart, 0},
        {GLOBAL_MODULE_SHOP, &IID_ITestPart, VER_ITestPart, 0},
    };
    for (const Case& c : Cases) {
        // The void pointer must be cast to the same interface that was asked for by id; no other
        // conversion is valid here.
        auto* pPart = static_cast<ITestPart*>(pModule->QueryGlobalModule(c.wID, *c.pGuid, c.dwVersion));
        if (c.nTag == 0) {
            EXPECT_EQ(nullptr, pPart) << c.wID;
        } else {
            // ASSERT rather than EXPECT, as the next line dereferences the pointer.
            ASSERT_NE(nullptr, pPart) << c.wID;
            EXPECT_EQ(c.nTag, pPart->Tag());
        }
    }
    EXPECT_EQ(0, First.m_nReleases);
    EXPECT_EQ(0, Second.m_nReleases);
}

}  // namespace
