// Code patching: jumps written over function starts and their trampolines.
#include "controls/ApiHooker.h"
#include "controls/InstrDecoder.h"
#include <string.h>

namespace {

// Bytes at p that may be read, up to nMax.
unsigned int ReadableBytes(const void* p, unsigned int nMax) {
    // Walks one memory region at a time. A target 20 bytes before the end of its last readable
    // region gives 20 for nMax 50, since the next query fails the test below.
    unsigned int n = 0;
    const BYTE* at = static_cast<const BYTE*>(p);
    while (n < nMax) {
        MEMORY_BASIC_INFORMATION mbi;
        if (VirtualQuery(at + n, &mbi, sizeof(mbi)) != sizeof(mbi)) break;
        // Reading a guard page would raise an exception and use up its guard, so such a page ends
        // the count like one that is not committed.
        if (mbi.State != MEM_COMMIT || (mbi.Protect & (PAGE_NOACCESS | PAGE_GUARD)) != 0) break;
        const BYTE* end = static_cast<const BYTE*>(mbi.BaseAddress) + mbi.RegionSize;
        n += (unsigned int)(end - (at + n));
    }
    // n advances by whole regions and usually ends far beyond nMax, hence the cap.
    return n < nMax ? n : nMax;
}

// Copies bytes into code or data of the process, making them writable for
// the time of the copy.
BOOL WriteBytes(void* pAt, const void* pData, unsigned int nSize) {
    DWORD dwOld = 0;
    // Execute access stays on during the copy because other code on the same page may be running
    // meanwhile.
    if (!VirtualProtect(pAt, nSize, PAGE_EXECUTE_READWRITE, &dwOld)) return FALSE;
    memcpy(pAt, pData, nSize);
    DWORD dwIgnored = 0;
    VirtualProtect(pAt, nSize, dwOld, &dwIgnored);
    FlushInstructionCache(GetCurrentProcess(), pAt, nSize);
    return TRUE;
}

// Operands inside instructions have no alignment, so both helpers go through memcpy.
void PutDword(BYTE* p, DWORD v) { memcpy(p, &v, sizeof(v)); }
DWORD GetDword(const BYTE* p) {
    DWORD v;
    memcpy(&v, p, sizeof(v));
    return v;
}

}  // namespace

CApiHooker::CApiHooker() : m_pBuffer(nullptr), m_nBufferUsed(0), m_nHookCount(0) {
    memset(m_HookTable, 0, sizeof(m_HookTable));
    // A failed allocation is not reported here: the pointer stays null, both trampoline builders
    // then return null and InstallHook returns FALSE.
    m_pBuffer = static_cast<BYTE*>(
        VirtualAlloc(nullptr, TRAMPOLINE_BUFFER_SIZE, MEM_RESERVE | MEM_COMMIT, PAGE_EXECUTE_READWRITE));
}

CApiHooker::~CApiHooker() {}

BOOL CApiHooker::WriteJump(void* pAt, void* pDestination) {
    BYTE jump[JUMP_SIZE];
    jump[0] = 0xFF;
    jump[1] = 0x25;
    // The operand is an absolute address, so the ten bytes work only where they were written. At
    // 0x1000 it is 0x1006, where the destination is stored.
    PutDword(jump + 2, (DWORD)(UINT_PTR)(static_cast<BYTE*>(pAt) + 6));
    PutDword(jump + 6, (DWORD)(UINT_PTR)pDestination);
    return WriteBytes(pAt, jump, JUMP_SIZE);
}

// Entries keep the detour of their first installation. A detour that was put on an already hooked
// target is not recorded, so its trampoline has to be taken from ppTrampoline.
void* CApiHooker::GetTrampoline(void* pDetour) const {
    for (int i = 0; i < m_nHookCount; i++)
        if (m_HookTable[i].pDetour == pDetour) return m_HookTable[i].pTrampoline;
    return nullptr;
}

void* CApiHooker::BuildJumpTrampoline(void* pDestination) {
    if (m_pBuffer == nullptr || m_nBufferUsed + JUMP_SIZE > TRAMPOLINE_BUFFER_SIZE) return nullptr;
    BYTE* pTrampoline = m_pBuffer + m_nBufferUsed;
    if (!WriteJump(pTrampoline, pDestination)) return nullptr;
    m_nBufferUsed += JUMP_SIZE;
    return pTrampoline;
}

void* CApiHooker::BuildTrampoline(void* pTarget, unsigned int nMinLength) {
    if (m_pBuffer == nullptr || pTarget == nullptr) return nullptr;
    const BYTE* pCode = static_cast<const BYTE*>(pTarget);
    // Limits decoding to readable memory, so a function close to the end of its region is not read
    // past it.
    unsigned int nReadable = ReadableBytes(pCode, DECODE_WINDOW);
    tagInstrInfo instr[DECODE_MAX_INSTR];
    unsigned int nDecoded = 0;
    if (DecodeInstructions(0, pCode, (int)nReadable, instr, DECODE_MAX_INSTR, &nDecoded) == DECODE_INPUT_ERROR)
        return nullptr;

    // Whole instructions covering nMinLength bytes. Relative branches would
    // land elsewhere once moved; after a RET or an unconditional jump only
    // padding may follow, or the patch would cover the next function.
    unsigned int nCopied = 0, nInstr = 0;
    bool bEnded = false;
    // Instructions are never split: lengths 2, 1, 5 and 3 give nCopied 11 for a minimum of 10, and
    // the trampoline takes 21 bytes with its jump back.
    while (nCopied < nMinLength) {
        if (nInstr == nDecoded) return nullptr;
        const tagInstrInfo& info = instr[nInstr++];
        if (info.cbKind == INSTR_BRANCH_REL) return nullptr;
        if (bEnded && !(info.cbSize == 1 && (info.cbFirstByte == 0x90 || info.cbFirstByte == 0xCC)))
            return nullptr;
        if (info.cbKind == INSTR_END) bEnded = true;
        nCopied += info.cbSize;
    }
    if (m_nBufferUsed + nCopied + JUMP_SIZE > TRAMPOLINE_BUFFER_SIZE) return nullptr;

    BYTE* pTrampoline = m_pBuffer + m_nBufferUsed;
    memcpy(pTrampoline, pCode, nCopied);
    for (unsigned int i = 0; i < nInstr; i++) {
        if (instr[i].cbKind != INSTR_CALL_REL32) continue;
        // The call's operand is relative to its own address: keep the callee.
        BYTE* pOperand = pTrampoline + instr[i].dwOffset + instr[i].cbSize - 4;
        DWORD rel = GetDword(pOperand);
        // Adds the distance between the old and the new place. A call at 0x1000 with operand 0x200
        // reaches 0x1205; moved to 0x5000 the operand becomes -0x3E00, and 0x5005 - 0x3E00 is
        // 0x1205 again.
        rel += (DWORD)(UINT_PTR)pCode - (DWORD)(UINT_PTR)pTrampoline;
        PutDword(pOperand, rel);
    }
    if (!WriteJump(pTrampoline + nCopied, const_cast<BYTE*>(pCode) + nCopied)) return nullptr;
    // Space is claimed only after everything is written, so an earlier return leaves the buffer
    // position as it was.
    m_nBufferUsed += nCopied + JUMP_SIZE;
    FlushInstructionCache(GetCurrentProcess(), pTrampoline, nCopied + JUMP_SIZE);
    return pTrampoline;
}

// The detour is a separate argument because re-pointing a hooked target passes one that differs
// from entry.pDetour.
BOOL CApiHooker::WritePatch(const tagHookEntry& entry, void* pDetour) {
    switch (entry.nPatchKind) {
    case PATCH_SLOT: {
        DWORD value = (DWORD)(UINT_PTR)pDetour;
        return WriteBytes(entry.pPatchAt, &value, sizeof(value));
    }
    case PATCH_REL: {
        BYTE jump[5];
        jump[0] = 0xE9;
        // E9 counts from the end of its five bytes: from 0x1000 to 0x3000 the operand is 0x1FFB.
        PutDword(jump + 1, (DWORD)(UINT_PTR)pDetour - ((DWORD)(UINT_PTR)entry.pPatchAt + 5));
        return WriteBytes(entry.pPatchAt, jump, sizeof(jump));
    }
    default:
        return WriteJump(entry.pPatchAt, pDetour);
    }
}

BOOL CApiHooker::InstallHook(void* pTarget, void* pDetour, void* volatile* ppTrampoline) {
    if (pTarget == nullptr || pDetour == nullptr) return FALSE;
    // This search must come before the code bytes are examined: a target patched earlier with
    // WriteJump now starts with FF 25 and would be taken for a jump through a slot.
    for (int i = 0; i < m_nHookCount; i++) {
        if (m_HookTable[i].pTarget != pTarget) continue;
        // The trampoline still leads to the original function, so the new detour does not pass
        // through the previous one.
        if (ppTrampoline != nullptr) *ppTrampoline = m_HookTable[i].pTrampoline;
        return WritePatch(m_HookTable[i], pDetour);
    }
    if (m_nHookCount >= MAX_HOOK_COUNT) return FALSE;

    tagHookEntry entry = {pTarget, pDetour, nullptr, PATCH_JUMP, pTarget};
    const BYTE* pCode = static_cast<const BYTE*>(pTarget);
    unsigned int nReadable = ReadableBytes(pCode, 6);
    unsigned int nUsedBefore = m_nBufferUsed;
    if (nReadable >= 6 && pCode[0] == 0xFF && pCode[1] == 0x25) {
        // JMP [slot]: the slot is redirected; the trampoline goes where it led.
        void* pSlot = (void*)(UINT_PTR)GetDword(pCode + 2);
        if (ReadableBytes(pSlot, 4) < 4) return FALSE;
        // A slot shared with a function hooked already would redirect both.
        for (int i = 0; i < m_nHookCount; i++)
            if (m_HookTable[i].nPatchKind == PATCH_SLOT && m_HookTable[i].pPatchAt == pSlot) return FALSE;
        entry.nPatchKind = PATCH_SLOT;
        entry.pPatchAt = pSlot;
        // The slot's old value must be read here, before WritePatch replaces it with the detour.
        entry.pTrampoline = BuildJumpTrampoline((void*)(UINT_PTR)GetDword(static_cast<BYTE*>(pSlot)));
    } else if (nReadable >= 5 && pCode[0] == 0xE9) {
        // JMP rel32: rewritten in place; the trampoline goes where it led.
        DWORD dest = (DWORD)(UINT_PTR)pCode + 5 + GetDword(pCode + 1);
        entry.nPatchKind = PATCH_REL;
        entry.pTrampoline = BuildJumpTrampoline((void*)(UINT_PTR)dest);
    } else {
        entry.pTrampoline = BuildTrampoline(pTarget, JUMP_SIZE);
    }
    if (entry.pTrampoline == nullptr) return FALSE;
    if (ppTrampoline != nullptr) *ppTrampoline = entry.pTrampoline;
    if (!WritePatch(entry, pDetour)) {
        if (ppTrampoline != nullptr) *ppTrampoline = nullptr;
        // Gives back the trampoline's space, which nothing leads to as the patch was not written.
        m_nBufferUsed = nUsedBefore;
        return FALSE;
    }
    m_HookTable[m_nHookCount++] = entry;
    return TRUE;
}
