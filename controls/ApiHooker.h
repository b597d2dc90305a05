// CApiHooker: redirects a function of the process to a replacement (the
// detour) and keeps a callable copy of its start (the trampoline) that goes on
// into the rest of the original.
#pragma once
#include "framework/FwDefs.h"
#include "controls/ControlsExport.h"

class CONTROLS_CLASS CApiHooker {
public:
    enum {
        TRAMPOLINE_BUFFER_SIZE = 30000,
        MAX_HOOK_COUNT = 999,
        JUMP_SIZE = 10,       // FF 25 <address of the next four bytes> <destination>
        DECODE_WINDOW = 50,   // bytes decoded at a target
        DECODE_MAX_INSTR = 100,
    };

    CApiHooker();
    // The trampoline buffer is never freed: installed jumps may lead into it.
    virtual ~CApiHooker();

    // Redirects pTarget to pDetour. A target already hooked is re-pointed at
    // the new detour (its entry stays as it was). A target that begins with an
    // unconditional jump (FF 25 through a slot, or E9) has that jump redirected
    // and nothing else written; any other start gets a 10-byte jump over whole
    // instructions. FALSE, with nothing changed, when the table or the buffer
    // is full or the start cannot be moved (relative branches, unknown
    // instructions, a function shorter than the jump). *ppTrampoline, when
    // given, is set before the patch goes live, so a detour running at once
    // on another thread finds it.
    BOOL InstallHook(void* pTarget, void* pDetour, void* volatile* ppTrampoline = nullptr);
    // The trampoline of the first entry with this detour, or null.
    void* GetTrampoline(void* pDetour) const;
    // Copies whole instructions from pTarget (at least nMinLength bytes) into
    // the buffer, followed by a jump back into the target; null on refusal.
    void* BuildTrampoline(void* pTarget, unsigned int nMinLength);
    // Writes the 10-byte absolute jump at pAt; FALSE when the memory cannot
    // be made writable.
    BOOL WriteJump(void* pAt, void* pDestination);

    int GetHookCount() const { return m_nHookCount; }
    unsigned int GetBufferUsed() const { return m_nBufferUsed; }

protected:
    enum enPatchKind {
        PATCH_JUMP = 0, // 10-byte jump over the target's start
        PATCH_SLOT = 1, // the target's FF 25 slot holds the detour
        PATCH_REL = 2,  // the target's E9 jump leads to the detour
    };
    struct tagHookEntry {
        void* pTarget;
        void* pDetour;
        void* pTrampoline;
        int nPatchKind;
        void* pPatchAt; // the slot for PATCH_SLOT, else the target
    };

    BOOL WritePatch(const tagHookEntry& entry, void* pDetour);
    void* BuildJumpTrampoline(void* pDestination);

    BYTE* m_pBuffer;
    unsigned int m_nBufferUsed;
    tagHookEntry m_HookTable[MAX_HOOK_COUNT];
    int m_nHookCount;
};
