// The component model: version matching, QueryInterface order, factories.
#include "ZQUnknown.h"
#include "ModuleVersion.h"
#include <gtest/gtest.h>

namespace {

// {3C1D0B0A-7F00-4A2E-8D55-1A2B3C4D5E6F}
const GUID IID_IProbe = {0x3C1D0B0A, 0x7F00, 0x4A2E, {0x8D, 0x55, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x6F}};
// The query macros below receive only the bare name IProbe, so the IID_ and VER_ names must keep
// this pairing. The first argument lands in the second-highest byte and the second in the byte
// after it: (1, 2) gives 0x01010200.
#define VER_IProbe ZQ_INTERFACE_VERSION(1, 2)
// {3C1D0B0A-7F00-4A2E-8D55-1A2B3C4D5E70}
const GUID IID_IProbeSink = {0x3C1D0B0A, 0x7F00, 0x4A2E, {0x8D, 0x55, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E, 0x70}};
#define VER_IProbeSink ZQ_INTERFACE_VERSION(1, 1)

struct IProbe : public IZQUnknown {
    virtual int Identify() = 0;
};
struct IProbeSink : public IZQUnknown {
    virtual int OnProbe() = 0;
};

// Objects built and not yet destroyed; the tests read it to see that a failed or released object
// is really gone.
int g_nLiveProbes = 0;
bool g_bThrowInConstructor = false;

// Both bases derive from IZQUnknown without virtual inheritance, so a probe holds two IZQUnknown
// parts and its two interfaces lie at different addresses.
class CProbe : public IProbe, public IProbeSink {
public:
    CProbe() {
        // Thrown before the count is raised: C++ runs no destructor for an object whose
        // constructor threw, so counting first would leave the total one too high.
        if (g_bThrowInConstructor) throw 1;
        g_nLiveProbes++;
    }
    virtual ~CProbe() { g_nLiveProbes--; }
    ZQ_DECLARE_RELEASE_ISVALID(CProbe)
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(IProbe, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE(IProbeSink, Guid, dwQueryVer);
        // A direct cast to IZQUnknown would be ambiguous between the two bases, so the identity
        // pointer goes through IProbe.
        ZQ_QUERYINTERFACE_IZQUNKNOWN(IProbe, Guid, dwQueryVer);
        return nullptr;
    }
    int Identify() override { return 1; }
    int OnProbe() override { return 2; }
};

// The void pointer addresses the interface asked for, so a caller must cast it to exactly that
// interface and not to CProbe.
void* CreateProbe(const GUID& Guid, DWORD dwVersion) { return ZQCreateComponent<CProbe>(Guid, dwVersion); }

TEST(ComponentModel, MatchInterfaceVersion) {
    struct Case {
        DWORD dwQuery, dwImplemented;
        bool bMatch;
    } Cases[] = {
        {0x01010100, 0x01010100, true},  {0x01010000, 0x01010100, true},  {0x01010200, 0x01010100, false},
        {0x01020100, 0x01010100, false}, {0x02010100, 0x01010100, false}, {0x010101FF, 0x01010100, true},
        {0x01010100, 0x010101FF, true},  {0x01010100, 0x01010200, true},  {0x01010300, 0x01010200, false},
        {0x01000100, 0x01010100, false},
    };
    // The two high bytes must be equal, the third may be lower in the query than in the
    // implementation, and the lowest is ignored. So 0x01010100 matches 0x01010200, while
    // 0x01010300 does not.
    for (const Case& c : Cases)
        EXPECT_EQ(c.bMatch, MatchInterfaceVersion(c.dwQuery, c.dwImplemented)) << std::hex << c.dwQuery << " "
                                                                                << c.dwImplemented;
    EXPECT_EQ(0x01010100u, VER_IZQUnknown);
    EXPECT_EQ(0x01050100u, ZQ_INTERFACE_VERSION(5, 1));
}

TEST(ComponentModel, QueryInterfaceTestsEachIdentifierAgainstItsOwnVersion) {
    CProbe* pProbe = new CProbe;
    IProbe* pIProbe = pProbe;
    struct Case {
        const GUID* pGuid;
        DWORD dwVersion;
        void* pExpected;
    } Cases[] = {
        {&IID_IProbe, 0x01010100, static_cast<IProbe*>(pProbe)},
        {&IID_IProbe, 0x01010200, static_cast<IProbe*>(pProbe)},
        {&IID_IProbe, 0x01010300, nullptr},
        {&IID_IProbeSink, 0x01010100, static_cast<IProbeSink*>(pProbe)},
        {&IID_IProbeSink, 0x01010200, nullptr},
        {&IID_IZQUnknown, 0x01010100, static_cast<IZQUnknown*>(static_cast<IProbe*>(pProbe))},
        {&IID_IZQUnknown, 0x01010200, nullptr},
        {&IID_IZQUnknown, 0x02010100, nullptr},
        {&GUID_NULL, 0x01010100, nullptr},
    };
    for (size_t i = 0; i < sizeof(Cases) / sizeof(Cases[0]); i++)
        EXPECT_EQ(Cases[i].pExpected, pIProbe->QueryInterface(*Cases[i].pGuid, Cases[i].dwVersion)) << i;
    // Distinct addresses make the table above meaningful: a query that returned the wrong base
    // would be noticed.
    EXPECT_NE(static_cast<void*>(static_cast<IProbe*>(pProbe)), static_cast<void*>(static_cast<IProbeSink*>(pProbe)));
    EXPECT_TRUE(pIProbe->IsValid());
    // One Release destroys the probe although four queries above succeeded, so a queried pointer
    // does not keep the object alive.
    EXPECT_TRUE(pIProbe->Release());
    EXPECT_EQ(0, g_nLiveProbes);
}

TEST(ComponentModel, FactoryReturnsTheInterfaceOrNullAndLeavesNothingBehind) {
    IProbe* pProbe = static_cast<IProbe*>(CreateProbe(IID_IProbe, VER_IProbe));
    ASSERT_NE(nullptr, pProbe);
    EXPECT_EQ(1, pProbe->Identify());
    EXPECT_EQ(1, g_nLiveProbes);
    IProbeSink* pSink = static_cast<IProbeSink*>(pProbe->QueryInterface(IID_IProbeSink, VER_IProbeSink));
    ASSERT_NE(nullptr, pSink);
    EXPECT_EQ(2, pSink->OnProbe());
    // This also ends pSink, which points into the same object.
    pProbe->Release();
    EXPECT_EQ(0, g_nLiveProbes);

    EXPECT_EQ(nullptr, CreateProbe(GUID_NULL, VER_IProbe));
    // The second-highest byte is 3 where IProbe has 1, so the object is built first and then fails
    // its query.
    EXPECT_EQ(nullptr, CreateProbe(IID_IProbe, 0x01030100));
    EXPECT_EQ(0, g_nLiveProbes) << "the half-made object was destroyed";

    // The flag is global and must be cleared again below, or later probes would throw too.
    g_bThrowInConstructor = true;
    EXPECT_EQ(nullptr, CreateProbe(IID_IProbe, VER_IProbe));
    g_bThrowInConstructor = false;
    EXPECT_EQ(0, g_nLiveProbes);
}

TEST(ComponentModel, BaseLibModuleVersionIsExportedUndecorated) {
    EXPECT_EQ(1, QueryVersion_VER_BASELIB());
    // GetModuleHandleW does not load anything; the direct call above ties the test to the library,
    // so it is already in the process.
    HMODULE hBaseLib = GetModuleHandleW(L"BaseLib.dll");
    ASSERT_NE(nullptr, hBaseLib);
    ZQ_QUERY_VERSION_FUNCTION pfnQuery =
        reinterpret_cast<ZQ_QUERY_VERSION_FUNCTION>(GetProcAddress(hBaseLib, "QueryVersion_VER_BASELIB"));
    ASSERT_NE(nullptr, pfnQuery);
    EXPECT_EQ(1, pfnQuery());
}

TEST(ComponentModel, ValidAddresses) {
    char cStack[64];
    EXPECT_TRUE(ZQIsValidAddress(cStack, sizeof(cStack), true));
    EXPECT_FALSE(ZQIsValidAddress(nullptr, 4, false));
    EXPECT_TRUE(ZQIsValidAddress(reinterpret_cast<void*>(&MatchInterfaceVersion), 4, false)) << "code reads";
    // Seven letters and the terminator make 8 readable bytes; only the request for write access
    // fails.
    EXPECT_FALSE(ZQIsValidAddress("literal", 8, true)) << "read-only data";
    void* pPage = VirtualAlloc(nullptr, 8192, MEM_COMMIT, PAGE_READWRITE);
    DWORD dwOld = 0;
    // Closes the second of two 4096-byte pages, which gives a range with a known end.
    VirtualProtect(static_cast<BYTE*>(pPage) + 4096, 4096, PAGE_NOACCESS, &dwOld);
    EXPECT_TRUE(ZQIsValidAddress(pPage, 4096, true));
    // Bytes 4000 to 4199 reach 104 bytes past the first page, so checking the start address alone
    // would not be enough.
    EXPECT_FALSE(ZQIsValidAddress(static_cast<BYTE*>(pPage) + 4000, 200, true)) << "runs into a closed page";
    VirtualFree(pPage, 0, MEM_RELEASE);
}

}  // namespace
