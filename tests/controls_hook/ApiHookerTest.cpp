// The patching engine on functions of known bytes: patches, trampolines,
// neighbours left alone, refusals.
#include <gtest/gtest.h>
#include <windows.h>
#include <string.h>
#include <vector>
#include "controls/ApiHooker.h"

extern "C" {
// C linkage keeps these names unmangled. On 32-bit x86 a cdecl name gets one leading underscore,
// which is how the labels in the assembly block are spelled.
int __cdecl HkPrologue(int);      // x + 1, a frame prologue
int __cdecl HkPrologueNext(int);  // 11
int __cdecl HkWithCall(int);      // HkHelper() + x, a relative call in its start
int __cdecl HkWithCallNext(int);  // 100 (HkHelper)
int __cdecl HkReal(int);          // 3 * x
int __cdecl HkLeadRel(int);       // JMP rel32 to HkReal
int __cdecl HkLeadRelNext(int);   // 12, right behind the jump
int __cdecl HkLeadSlot(int);      // JMP [g_HkSlot], then two filler bytes
int __cdecl HkLeadSlotNext(int);  // 13
int __cdecl HkShortPadded(int);   // 0, then padding
// Returns 15 and starts right behind the ten bytes of HkShortPadded.
int __cdecl HkShortPaddedNext(int);
int __cdecl HkShortBranch(int);   // a JZ inside the first ten bytes
int __cdecl HkUnknown(int);       // an encoding the decoder does not know
int __cdecl HkTooShort(int);      // 0, then the next function at once
int __cdecl HkTooShortNext(int);  // 14
int __cdecl HkHotPatch(int);      // x + 1 behind MOV EDI, EDI (the hot-patch start of user32)
int __cdecl HkHotPatchNext(int);  // 16
int __cdecl HkGccFrame(int);      // x + 1, PUSH EBP / MOV EBP, ESP in the other encoding
int __cdecl HkGccFrameNext(int);  // 17
int __cdecl HkFrameless(int);     // x + 2 with a stack reservation and no frame
int __cdecl HkFramelessNext(int); // 18
int __cdecl HkTwinSlotA(int);     // JMP [g_HkTwinSlot]
int __cdecl HkTwinSlotB(int);     // JMP [g_HkTwinSlot] as well
// Both slots start at HkReal, so the functions that jump through them return 15 for 5 until a slot
// is redirected. They are variables because a hook on such a function replaces the pointer and
// leaves the code alone.
void* g_HkSlot = (void*)&HkReal;
void* g_HkTwinSlot = (void*)&HkReal;
}

// The bytes are written out so that instruction lengths are fixed. HkPrologue has instructions of
// 1, 2, 3, 3 and 1 bytes, so a ten-byte patch ends exactly before its RET. HkWithCall has a
// boundary at 8 and the next at 11, so eleven bytes must move, among them a call whose distance
// changes with its place. No alignment stands before a "Next" label: a patch one byte too long
// would damage that function and show in its result.
asm(R"(
    .text
    .p2align 4
    .globl _HkPrologue
_HkPrologue:
    .byte 0x55, 0x8B, 0xEC, 0x8B, 0x45, 0x08, 0x83, 0xC0, 0x01, 0x5D, 0xC3
    .globl _HkPrologueNext
_HkPrologueNext:
    .byte 0xB8, 0x0B, 0, 0, 0, 0xC3

    .p2align 4
    .globl _HkWithCall
_HkWithCall:
    .byte 0x55, 0x8B, 0xEC
    call _HkWithCallNext
    .byte 0x03, 0x45, 0x08, 0x5D, 0xC3
    .globl _HkWithCallNext
_HkWithCallNext:
    .byte 0xB8, 0x64, 0, 0, 0, 0xC3

    .p2align 4
    .globl _HkReal
_HkReal:
    .byte 0x8B, 0x44, 0x24, 0x04, 0x8D, 0x04, 0x40, 0xC3

    .p2align 4
    .globl _HkLeadRel
_HkLeadRel:
    .byte 0xE9
    .long _HkReal - . - 4
    .globl _HkLeadRelNext
_HkLeadRelNext:
    .byte 0xB8, 0x0C, 0, 0, 0, 0xC3

    .p2align 4
    .globl _HkLeadSlot
_HkLeadSlot:
    .byte 0xFF, 0x25
    .long _g_HkSlot
    .byte 0x90, 0x90
    .globl _HkLeadSlotNext
_HkLeadSlotNext:
    .byte 0xB8, 0x0D, 0, 0, 0, 0xC3

    .p2align 4
    .globl _HkHotPatch
_HkHotPatch:
    .byte 0x8B, 0xFF, 0x55, 0x8B, 0xEC, 0x8B, 0x45, 0x08, 0x83, 0xC0, 0x01, 0x5D, 0xC3
    .globl _HkHotPatchNext
_HkHotPatchNext:
    .byte 0xB8, 0x10, 0, 0, 0, 0xC3

    .p2align 4
    .globl _HkGccFrame
_HkGccFrame:
    .byte 0x55, 0x89, 0xE5, 0x8B, 0x45, 0x08, 0x83, 0xC0, 0x01, 0x5D, 0xC3
    .globl _HkGccFrameNext
_HkGccFrameNext:
    .byte 0xB8, 0x11, 0, 0, 0, 0xC3

    .p2align 4
    .globl _HkFrameless
_HkFrameless:
    .byte 0x83, 0xEC, 0x04, 0x8B, 0x44, 0x24, 0x08, 0x83, 0xC0, 0x02, 0x83, 0xC4, 0x04, 0xC3
    .globl _HkFramelessNext
_HkFramelessNext:
    .byte 0xB8, 0x12, 0, 0, 0, 0xC3

    .p2align 4
    .globl _HkTwinSlotA
_HkTwinSlotA:
    .byte 0xFF, 0x25
    .long _g_HkTwinSlot
    .byte 0x90, 0x90
    .globl _HkTwinSlotB
_HkTwinSlotB:
    .byte 0xFF, 0x25
    .long _g_HkTwinSlot
    .byte 0x90, 0x90

    .p2align 4
    .globl _HkShortPadded
_HkShortPadded:
    .byte 0x33, 0xC0, 0xC3, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC
    .globl _HkShortPaddedNext
_HkShortPaddedNext:
    .byte 0xB8, 0x0F, 0, 0, 0, 0xC3

    .p2align 4
    .globl _HkShortBranch
_HkShortBranch:
    .byte 0x55, 0x8B, 0xEC, 0x85, 0xC0, 0x74, 0x02, 0x33, 0xC0, 0x5D, 0xC3

    .p2align 4
    .globl _HkUnknown
_HkUnknown:
    .byte 0x55, 0x8B, 0xEC, 0x0F, 0x04, 0x5D, 0xC3, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC

    .p2align 4
    .globl _HkTooShort
_HkTooShort:
    .byte 0x33, 0xC0, 0xC3
    .globl _HkTooShortNext
_HkTooShortNext:
    .byte 0xB8, 0x0E, 0, 0, 0, 0xC3
)");

namespace {

typedef int(__cdecl* PFN_TARGET)(int);

// Takes a copy, so the bytes seen before a patch can still be compared after it.
std::vector<BYTE> Bytes(const void* p, size_t n) {
    const BYTE* b = static_cast<const BYTE*>(p);
    return std::vector<BYTE>(b, b + n);
}

// Copies the value because the operands inside the code, such as the one at offset 2, are not
// aligned.
DWORD Dword(const BYTE* p) {
    DWORD v;
    memcpy(&v, p, 4);
    return v;
}

// Each row's detours reach the original through the trampoline of that row.
PFN_TARGET volatile g_pfnTrampoline[12];

// A detour has no parameter that could tell it which hook it serves, so the row number is built
// into the function. Both detours of a row share one trampoline entry, which must be filled before
// the hooked target is called.
template <int N> int __cdecl DetourTimes10(int x) { return g_pfnTrampoline[N](x) * 10; }
template <int N> int __cdecl DetourTimes100(int x) { return g_pfnTrampoline[N](x) * 100; }

// The three ways a target is redirected: a ten-byte indirect jump over its start, a new distance
// in its leading E9 jump, or a new pointer in the slot it jumps through.
enum { KIND_JUMP, KIND_REL, KIND_SLOT };

// One hookable function with the results and the kind of patch expected for it. The snapshot taken
// of each target is 32 bytes, so nPatchSize has to stay below that.
struct HookCase {
    const char* name;
    PFN_TARGET pfnTarget;
    PFN_TARGET pfnNext;       // the function right behind the patched bytes
    int nNextResult;
    int nOriginal;            // the target's result for 5
    int nKind;
    unsigned int nPatchSize;  // bytes written at the target
    PFN_TARGET pfnDetour10, pfnDetour100;
};

// The template number of a row must equal its position, because the test stores the trampoline
// under its running row count. A new row needs the next number, and the trampoline array has 12
// entries.
const HookCase kHookCases[] = {
    {"Prologue", HkPrologue, HkPrologueNext, 11, 6, KIND_JUMP, 10, DetourTimes10<0>, DetourTimes100<0>},
    {"RelativeCall", HkWithCall, HkWithCallNext, 100, 105, KIND_JUMP, 10, DetourTimes10<1>, DetourTimes100<1>},
    {"LeadingRelJump", HkLeadRel, HkLeadRelNext, 12, 15, KIND_REL, 5, DetourTimes10<2>, DetourTimes100<2>},
    {"LeadingSlotJump", HkLeadSlot, HkLeadSlotNext, 13, 15, KIND_SLOT, 0, DetourTimes10<3>, DetourTimes100<3>},
    {"ReturnThenPadding", HkShortPadded, HkShortPaddedNext, 15, 0, KIND_JUMP, 10, DetourTimes10<4>, DetourTimes100<4>},
    // The in-place 10-byte patch that Windows' user32 needs (Wine's exports
    // take the jump-slot path).
    {"HotPatchStart", HkHotPatch, HkHotPatchNext, 16, 6, KIND_JUMP, 10, DetourTimes10<5>, DetourTimes100<5>},
    {"GccFrame", HkGccFrame, HkGccFrameNext, 17, 6, KIND_JUMP, 10, DetourTimes10<6>, DetourTimes100<6>},
    {"Frameless", HkFrameless, HkFramelessNext, 18, 7, KIND_JUMP, 10, DetourTimes10<7>, DetourTimes100<7>},
};

// Checks the bytes at the target against the detour and against the 32-byte snapshot taken before
// hooking.
void ExpectPatch(const HookCase& c, PFN_TARGET pfnDetour, const std::vector<BYTE>& before) {
    const BYTE* p = reinterpret_cast<const BYTE*>(c.pfnTarget);
    switch (c.nKind) {
    case KIND_JUMP:
        // FF 25 is a jump through a pointer in memory. Its operand names the address right behind
        // the instruction, p + 6, and the four bytes there hold the detour: 6 + 4 makes the ten
        // bytes of the patch.
        EXPECT_EQ(0xFF, p[0]);
        EXPECT_EQ(0x25, p[1]);
        EXPECT_EQ((DWORD)(UINT_PTR)(p + 6), Dword(p + 2));
        EXPECT_EQ((DWORD)(UINT_PTR)pfnDetour, Dword(p + 6));
        break;
    case KIND_REL:
        EXPECT_EQ(0xE9, p[0]);
        // The distance of an E9 jump counts from the end of its five bytes. The 32-bit sum wraps,
        // so a detour at a lower address compares correctly too.
        EXPECT_EQ((DWORD)(UINT_PTR)pfnDetour, (DWORD)(UINT_PTR)(p + 5) + Dword(p + 1));
        break;
    case KIND_SLOT:
        // The code must be untouched here; only the pointer outside it has changed.
        EXPECT_EQ(Bytes(p, 8), std::vector<BYTE>(before.begin(), before.begin() + 8));
        EXPECT_EQ((void*)pfnDetour, g_HkSlot);
        break;
    }
    // Nothing behind the patch changed.
    EXPECT_EQ(std::vector<BYTE>(before.begin() + c.nPatchSize, before.end()), Bytes(p + c.nPatchSize, 32 - c.nPatchSize));
}

TEST(ApiHooker, HooksAndCallsThroughTrampoline) {
    // Created on the heap so that it can be deleted inside the test while its hooks are still in
    // place.
    CApiHooker* pHooker = new CApiHooker;
    int nRow = 0;
    for (const HookCase& c : kHookCases) {
        SCOPED_TRACE(c.name);
        // Checks the handwritten bytes before anything is patched, so a later mismatch points to
        // the hook.
        ASSERT_EQ(c.nOriginal, c.pfnTarget(5));
        std::vector<BYTE> before = Bytes(reinterpret_cast<const void*>(c.pfnTarget), 32);
        void* pTrampoline = nullptr;
        ASSERT_TRUE(pHooker->InstallHook(reinterpret_cast<void*>(c.pfnTarget), reinterpret_cast<void*>(c.pfnDetour10),
                                         reinterpret_cast<void* volatile*>(&pTrampoline)));
        ASSERT_NE(nullptr, pTrampoline);
        // The lookup goes by detour and not by target.
        EXPECT_EQ(pTrampoline, pHooker->GetTrampoline(reinterpret_cast<void*>(c.pfnDetour10)));
        // Must come before the hooked target is called, since the detour jumps through this entry.
        g_pfnTrampoline[nRow] = reinterpret_cast<PFN_TARGET>(pTrampoline);

        ExpectPatch(c, c.pfnDetour10, before);
        // The trampoline runs the moved instructions and goes back into the target, so it gives
        // the plain result even though the start is overwritten.
        EXPECT_EQ(c.nOriginal, g_pfnTrampoline[nRow](5));
        // The call passes through the detour and the trampoline: for HkPrologue 5 gives 6, and the
        // detour makes it 60.
        EXPECT_EQ(c.nOriginal * 10, c.pfnTarget(5));
        EXPECT_EQ(c.nNextResult, c.pfnNext(5));

        // Re-pointing writes the same bytes and adds no entry.
        int nCount = pHooker->GetHookCount();
        // No trampoline is asked for this time. The second detour uses the entry stored above,
        // which must stay valid when the hook is pointed elsewhere.
        ASSERT_TRUE(pHooker->InstallHook(reinterpret_cast<void*>(c.pfnTarget), reinterpret_cast<void*>(c.pfnDetour100)));
        EXPECT_EQ(nCount, pHooker->GetHookCount());
        ExpectPatch(c, c.pfnDetour100, before);
        EXPECT_EQ(c.nOriginal * 100, c.pfnTarget(5));
        EXPECT_EQ(c.nNextResult, c.pfnNext(5));
        nRow++;
    }
    EXPECT_EQ((int)(sizeof(kHookCases) / sizeof(kHookCases[0])), pHooker->GetHookCount());
    // HkReal was never installed as a detour, so the lookup finds nothing.
    EXPECT_EQ(nullptr, pHooker->GetTrampoline(reinterpret_cast<void*>(&HkReal)));
    delete pHooker;  // the trampolines stay callable
    // The target still ends in its second detour and returns 600. Deleting the hooker neither
    // removes the patches nor frees the code they run through.
    EXPECT_EQ(kHookCases[0].nOriginal * 100, kHookCases[0].pfnTarget(5));
}

// Each start is refused for its own reason. HkTooShort, for instance, ends after three bytes, so a
// ten-byte patch would run seven bytes into the function behind it.
TEST(ApiHooker, RefusesStartsItCannotMove) {
    struct {
        const char* name;
        PFN_TARGET pfnTarget;
    } refused[] = {{"ShortBranch", HkShortBranch}, {"UnknownInstruction", HkUnknown}, {"NextFunctionTooClose", HkTooShort}};
    CApiHooker hooker;
    for (auto& r : refused) {
        SCOPED_TRACE(r.name);
        std::vector<BYTE> before = Bytes(reinterpret_cast<const void*>(r.pfnTarget), 16);
        // Entry 11 of the trampoline array is never filled. The detour serves only as an address
        // here and must not be called.
        EXPECT_FALSE(hooker.InstallHook(reinterpret_cast<void*>(r.pfnTarget), reinterpret_cast<void*>(DetourTimes10<11>)));
        EXPECT_EQ(before, Bytes(reinterpret_cast<const void*>(r.pfnTarget), 16));
    }
    // A refusal leaves no trace: no entry is added and no trampoline space stays taken.
    EXPECT_EQ(0, hooker.GetHookCount());
    EXPECT_EQ(0u, hooker.GetBufferUsed());
    EXPECT_EQ(0, HkTooShort(5));
    EXPECT_EQ(14, HkTooShortNext(5));
    EXPECT_FALSE(hooker.InstallHook(nullptr, reinterpret_cast<void*>(DetourTimes10<11>)));
}

// Two functions that jump through one slot: redirecting it for the second
// would take the first along.
TEST(ApiHooker, RefusesASlotHookedAlready) {
    CApiHooker hooker;
    // Entry 5 also belongs to a row of the table above. The sharing works because each test stores
    // its own trampoline before it calls the hooked function.
    ASSERT_TRUE(hooker.InstallHook(reinterpret_cast<void*>(HkTwinSlotA), reinterpret_cast<void*>(DetourTimes10<5>),
                                   reinterpret_cast<void* volatile*>(&g_pfnTrampoline[5])));
    EXPECT_FALSE(hooker.InstallHook(reinterpret_cast<void*>(HkTwinSlotB), reinterpret_cast<void*>(DetourTimes100<6>)));
    // The refused request must not have replaced the first detour in the shared slot.
    EXPECT_EQ(reinterpret_cast<void*>(DetourTimes10<5>), g_HkTwinSlot);
    EXPECT_EQ(1, hooker.GetHookCount());
    // HkReal gives 15 for 5, and the first detour makes it 150.
    EXPECT_EQ(150, HkTwinSlotA(5));
}

// Writable stubs of one pattern, one every 32 bytes.
BYTE* MakeStubs(int nCount, const std::vector<BYTE>& pattern) {
    // The stubs are only patched and compared, never run, so the pages need no execute right.
    BYTE* p = static_cast<BYTE*>(VirtualAlloc(nullptr, nCount * 32, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    for (int i = 0; i < nCount; i++) {
        // Fills the room behind each pattern with the same padding byte that follows
        // HkShortPadded, so no stub runs into the next.
        memset(p + i * 32, 0xCC, 32);
        memcpy(p + i * 32, pattern.data(), pattern.size());
    }
    return p;
}

TEST(ApiHooker, RefusesWhenTableIsFull) {
    // push ebp; mov ebp, esp; pop ebp; six nops; ret: ten bytes move.
    const std::vector<BYTE> stub = {0x55, 0x8B, 0xEC, 0x5D, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0xC3};
    // The extra stub is the one that must be refused.
    BYTE* pStubs = MakeStubs(CApiHooker::MAX_HOOK_COUNT + 1, stub);
    CApiHooker* pHooker = new CApiHooker;
    // All stubs share one detour: the hooker tells its entries apart by target, so this is no
    // repeated hook.
    for (int i = 0; i < CApiHooker::MAX_HOOK_COUNT; i++)
        ASSERT_TRUE(pHooker->InstallHook(pStubs + i * 32, reinterpret_cast<void*>(DetourTimes10<11>))) << i;
    std::vector<BYTE> last = Bytes(pStubs + CApiHooker::MAX_HOOK_COUNT * 32, 32);
    EXPECT_FALSE(pHooker->InstallHook(pStubs + CApiHooker::MAX_HOOK_COUNT * 32, reinterpret_cast<void*>(DetourTimes10<11>)));
    EXPECT_EQ(last, Bytes(pStubs + CApiHooker::MAX_HOOK_COUNT * 32, 32));
    EXPECT_EQ(CApiHooker::MAX_HOOK_COUNT, pHooker->GetHookCount());
    // Each trampoline takes 20 bytes, ten moved and ten for the jump back. The buffer must hold
    // this many, or it would fill before the table does.
    EXPECT_EQ(CApiHooker::MAX_HOOK_COUNT * 20u, pHooker->GetBufferUsed());
    delete pHooker;
}

TEST(ApiHooker, RefusesWhenBufferIsFull) {
    // Nine nops and a 12-byte add: 21 bytes move, 31 with the jump back.
    const std::vector<BYTE> wide = {0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90,
                                    0x64, 0x81, 0x84, 0x24, 0, 1, 0, 0, 1, 0, 0, 0, 0xC3};
    const std::vector<BYTE> narrow = {0x55, 0x8B, 0xEC, 0x5D, 0x90, 0x90, 0x90, 0x90, 0x90, 0x90, 0xC3};
    // The division rounds down, so fewer than 31 bytes are left over. The last install needs at
    // least 20 of them and also a free table entry, so a change to either constant must keep both
    // true.
    const int nFit = CApiHooker::TRAMPOLINE_BUFFER_SIZE / 31;
    BYTE* pWide = MakeStubs(nFit + 1, wide);
    BYTE* pNarrow = MakeStubs(1, narrow);
    CApiHooker* pHooker = new CApiHooker;
    for (int i = 0; i < nFit; i++)
        ASSERT_TRUE(pHooker->InstallHook(pWide + i * 32, reinterpret_cast<void*>(DetourTimes10<11>))) << i;
    unsigned int nUsed = pHooker->GetBufferUsed();
    EXPECT_EQ(nFit * 31u, nUsed);
    std::vector<BYTE> last = Bytes(pWide + nFit * 32, 32);
    // The table still has room, as the last install shows, so it is the buffer that refuses this
    // one.
    EXPECT_FALSE(pHooker->InstallHook(pWide + nFit * 32, reinterpret_cast<void*>(DetourTimes10<11>)));
    EXPECT_EQ(last, Bytes(pWide + nFit * 32, 32));
    EXPECT_EQ(nFit, pHooker->GetHookCount());
    // The failed attempt must not use up the space that the shorter trampoline needs.
    EXPECT_EQ(nUsed, pHooker->GetBufferUsed());
    // A shorter trampoline still fits in what is left.
    EXPECT_TRUE(pHooker->InstallHook(pNarrow, reinterpret_cast<void*>(DetourTimes10<11>)));
    EXPECT_EQ(nFit + 1, pHooker->GetHookCount());
    delete pHooker;
}

}  // namespace
