// IA-32 instruction-length decoder for 32-bit code.
#include "controls/InstrDecoder.h"

namespace {

// The two opcode tables return these bits combined, and DecodeOne turns them into a length and a
// kind. A value of 0 means that no operand bytes follow the opcode.
enum : unsigned {
    F_MODRM = 1u << 0,    // a ModRM byte follows the opcode
    F_I8 = 1u << 1,       // 8-bit immediate
    F_I16 = 1u << 2,      // 16-bit immediate
    F_IZ = 1u << 3,       // 32-bit immediate, 16-bit with the operand-size prefix
    F_AP = 1u << 4,       // far pointer: offset (as F_IZ) and 16-bit selector
    F_MOFFS = 1u << 5,    // memory offset, 16-bit with the address-size prefix
    F_MEM = 1u << 6,      // the ModRM operand must be memory
    F_UNKNOWN = 1u << 7,  // not decoded
    F_PREFIX = 1u << 8,
    F_BRANCH = 1u << 9,   // relative jump
    F_CALL = 1u << 10,    // relative call
    F_END = 1u << 11,     // no fall-through
    F_GROUP = 1u << 12,   // the ModRM reg field selects the instruction
    F_REGONLY = 1u << 13, // the ModRM byte always names registers (no displacement)
};

// The processor refuses instructions longer than this, prefixes included. DecodeOne tests it while
// skipping prefixes and again on the final length.
const int kMaxInstrLen = 15;

unsigned OneByteFlags(unsigned char op) {
    switch (op) {
    case 0x0F:
        return 0;  // escape, handled by the caller
    case 0x26: case 0x2E: case 0x36: case 0x3E:
    case 0x64: case 0x65: case 0x66: case 0x67:
    case 0xF0: case 0xF2: case 0xF3:
        return F_PREFIX;
    case 0x00 ... 0x03: case 0x08 ... 0x0B: case 0x10 ... 0x13: case 0x18 ... 0x1B:
    case 0x20 ... 0x23: case 0x28 ... 0x2B: case 0x30 ... 0x33: case 0x38 ... 0x3B:
        return F_MODRM;
    case 0x04: case 0x0C: case 0x14: case 0x1C: case 0x24: case 0x2C: case 0x34: case 0x3C:
        return F_I8;
    case 0x05: case 0x0D: case 0x15: case 0x1D: case 0x25: case 0x2D: case 0x35: case 0x3D:
        return F_IZ;
    case 0x06: case 0x07: case 0x0E: case 0x16: case 0x17: case 0x1E: case 0x1F:
    case 0x27: case 0x2F: case 0x37: case 0x3F:
    case 0x40 ... 0x5F:
    case 0x60: case 0x61:
    case 0x6C ... 0x6F:
    case 0x90 ... 0x99:
    case 0x9B ... 0x9F:
    case 0xA4 ... 0xA7:
    case 0xAA ... 0xAF:
    case 0xC9: case 0xCC: case 0xCE:
    case 0xD7:
    case 0xEC ... 0xEF:
    case 0xF4: case 0xF5:
    case 0xF8 ... 0xFD:
        return 0;
    case 0x62: case 0xC4: case 0xC5:
        return F_MODRM | F_MEM;  // BOUND, LES, LDS; register forms are other encodings
    case 0x63:
        return F_MODRM;
    case 0x68:
        return F_IZ;
    case 0x69:
        return F_MODRM | F_IZ;
    case 0x6A:
        return F_I8;
    case 0x6B:
        return F_MODRM | F_I8;
    case 0x70 ... 0x7F:
        // The displacement is sized like an immediate, so F_I8 gives its one byte and F_BRANCH
        // only sets the kind.
        return F_I8 | F_BRANCH;
    case 0x80: case 0x82: case 0x83:
        return F_MODRM | F_I8;
    case 0x81:
        return F_MODRM | F_IZ;
    case 0x84 ... 0x8C: case 0x8E:
        return F_MODRM;
    case 0x8D:
        return F_MODRM | F_MEM;
    case 0x8F:
        return F_MODRM | F_GROUP;
    case 0x9A:
        return F_AP;
    case 0xA0 ... 0xA3:
        // The offset follows the address size, not the operand size: A1 takes four offset bytes
        // even after 66, but two after 67.
        return F_MOFFS;
    case 0xA8:
        return F_I8;
    case 0xA9:
        return F_IZ;
    case 0xB0 ... 0xB7:
        return F_I8;
    case 0xB8 ... 0xBF:
        return F_IZ;
    case 0xC0: case 0xC1:
        return F_MODRM | F_I8;
    case 0xC2:
        return F_I16 | F_END;
    case 0xC3:
        return F_END;
    case 0xC6:
        return F_MODRM | F_I8 | F_GROUP;
    case 0xC7:
        return F_MODRM | F_IZ | F_GROUP;
    case 0xC8:
        // ENTER carries both a 16-bit and an 8-bit operand, so C8 is four bytes long.
        return F_I16 | F_I8;
    case 0xCA:
        return F_I16 | F_END;
    case 0xCB: case 0xCF:
        return F_END;
    case 0xCD:
        return F_I8;
    case 0xD0 ... 0xD3:
        return F_MODRM;
    case 0xD4: case 0xD5:
        return F_I8;
    case 0xD8 ... 0xDF:
        return F_MODRM;
    case 0xE0 ... 0xE3:
        return F_I8 | F_BRANCH;
    case 0xE4 ... 0xE7:
        return F_I8;
    case 0xE8:
        return F_IZ | F_CALL;
    case 0xE9:
        // E9 and EB carry F_BRANCH without F_END, so they are reported as relative branches
        // although control does not fall through them. A caller looking for the end of a path must
        // test for them itself.
        return F_IZ | F_BRANCH;
    case 0xEA:
        return F_AP | F_END;
    case 0xEB:
        return F_I8 | F_BRANCH;
    case 0xF6: case 0xF7: case 0xFE: case 0xFF:
        return F_MODRM | F_GROUP;
    default:
        return F_UNKNOWN;  // D6, F1
    }
}

// Describes the byte after 0F. The 38 and 3A escapes do not reach this table, because DecodeOne
// handles them first.
unsigned TwoByteFlags(unsigned char op) {
    switch (op) {
    case 0x00 ... 0x03:
    case 0x0D:
    case 0x10 ... 0x1F:
    case 0x28 ... 0x2F:
    case 0x40 ... 0x6F:
    case 0x74 ... 0x76:
    case 0x78: case 0x79:
    case 0x7C ... 0x7F:
    case 0x90 ... 0x9F:
    case 0xA3: case 0xA5: case 0xAB: case 0xAD: case 0xAE: case 0xAF:
    case 0xB0 ... 0xB9:
    case 0xBB ... 0xBF:
    case 0xC0: case 0xC1: case 0xC3: case 0xC7:
    case 0xD0 ... 0xFF:
        return F_MODRM;
    case 0x20 ... 0x23:
        return F_MODRM | F_REGONLY;  // MOV to or from control and debug registers
    case 0x06: case 0x08: case 0x09: case 0x0B:
    case 0x30 ... 0x35: case 0x37:
    case 0x77:
    case 0xA0 ... 0xA2:
    case 0xA8 ... 0xAA:
    case 0xC8 ... 0xCF:
        return 0;
    case 0x70 ... 0x73:
    case 0xA4: case 0xAC: case 0xBA:
    case 0xC2: case 0xC4: case 0xC5: case 0xC6:
        return F_MODRM | F_I8;
    case 0x80 ... 0x8F:
        return F_IZ | F_BRANCH;
    default:
        return F_UNKNOWN;  // 04, 05, 07, 0A, 0C, 0E, 0F, 24-27, 36, 39, 3B-3F, 7A, 7B, A6, A7
    }
}

// Bytes taken by a ModRM byte and what follows it (SIB, displacement).
int ModRMLength(const unsigned char* p, int nLeft, bool bAddr16, bool bRegOnly) {
    // Only the ModRM and SIB bytes are checked against nLeft. The displacement is merely counted,
    // and DecodeOne compares the total with the remaining code at the end.
    if (nLeft < 1) return -1;
    unsigned char modrm = p[0];
    int mod = modrm >> 6, rm = modrm & 7;
    if (bRegOnly || mod == 3) return 1;
    if (bAddr16) {
        // In 16-bit addressing, mod 0 with rm 6 is a bare 16-bit displacement: 1 + 2 = 3 bytes.
        // There is no SIB byte in this mode.
        if (mod == 0) return rm == 6 ? 3 : 1;
        return mod == 1 ? 2 : 3;
    }
    int n = 1;
    // With 32-bit addressing, rm 4 announces a SIB byte. For 44 24 08, mod is 1 and rm is 4, so n
    // becomes 2 and the 8-bit displacement makes 3.
    if (rm == 4) {
        if (nLeft < 2) return -1;
        n++;
        // Base 5 under mod 0 means no base register but a 32-bit displacement: 04 85 and four more
        // bytes make 6.
        if (mod == 0 && (p[1] & 7) == 5) return n + 4;
    }
    // Under mod 0, rm 5 stands for a 32-bit displacement alone; the other forms left here have
    // none.
    if (mod == 0) return rm == 5 ? n + 4 : n;
    return mod == 1 ? n + 1 : n + 4;
}

// Sizes the instruction at p: its length (0 when unknown, -1 when it runs past
// nLeft), its kind and its opcode byte.
int DecodeOne(const unsigned char* p, int nLeft, int* pKind, unsigned char* pOpcode) {
    int pos = 0;
    bool bOp16 = false, bAddr16 = false;
    for (;;) {
        // The end of the code is tested before the length limit. Fifteen prefixes and nothing more
        // count as truncated; with a sixteenth byte present they count as unknown.
        if (pos >= nLeft) return -1;
        if (pos >= kMaxInstrLen) return 0;
        unsigned char b = p[pos];
        if (!(OneByteFlags(b) & F_PREFIX)) break;
        if (b == 0x66) bOp16 = true;
        if (b == 0x67) bAddr16 = true;
        pos++;
    }
    unsigned char op = p[pos++];
    *pOpcode = op;
    unsigned flags;
    bool bTwoByte = false;
    if (op == 0x0F) {
        if (pos >= nLeft) return -1;
        unsigned char op2 = p[pos++];
        bTwoByte = true;
        // Both escapes are followed by a third opcode byte and a ModRM byte; 3A adds an immediate.
        // 66 0F 3A 0F C1 08 is therefore 1 + 3 + 1 + 1 = 6 bytes.
        if (op2 == 0x38 || op2 == 0x3A) {
            if (pos >= nLeft) return -1;
            pos++;  // third opcode byte
            flags = F_MODRM | (op2 == 0x3A ? F_I8 : 0);
        } else {
            flags = TwoByteFlags(op2);
            // LSS, LFS, LGS take a memory operand only.
            if (op2 == 0xB2 || op2 == 0xB4 || op2 == 0xB5) flags |= F_MEM;
        }
    } else {
        flags = OneByteFlags(op);
    }
    if (flags & F_UNKNOWN) return 0;

    int kind = INSTR_PLAIN;
    if (flags & F_BRANCH) kind = INSTR_BRANCH_REL;
    if (flags & F_CALL) {
        if (bOp16) return 0;  // CALL rel16 drops the high half of EIP
        kind = INSTR_CALL_REL32;
    }
    if (flags & F_END) kind = INSTR_END;

    if (flags & F_MODRM) {
        if (pos >= nLeft) return -1;
        unsigned char modrm = p[pos];
        int mod = modrm >> 6, reg = (modrm >> 3) & 7;
        // A register form here belongs to another encoding of different length, so it is refused
        // instead of sized wrongly.
        if ((flags & F_MEM) && mod == 3) return 0;
        if ((flags & F_GROUP) && !bTwoByte) {
            switch (op) {
            case 0x8F: case 0xC6: case 0xC7:
                if (reg != 0) return 0;
                break;
            case 0xF6:
                // Of the F6 and F7 groups only reg 0 and 1 (TEST) carry an immediate: F6 C0 01
                // takes three bytes, F6 D0 two. The bit has to be added before the immediates are
                // summed below.
                if (reg <= 1) flags |= F_I8;
                break;
            case 0xF7:
                if (reg <= 1) flags |= F_IZ;
                break;
            case 0xFE:
                if (reg > 1) return 0;
                break;
            case 0xFF:
                if (reg == 7) return 0;
                // Far calls and far jumps read their pointer from memory, so a register operand is
                // invalid.
                if ((reg == 3 || reg == 5) && mod == 3) return 0;
                // Reg 4 and 5 are indirect jumps. Indirect calls (2 and 3) return to the next
                // instruction and stay plain. FF 25 with its four displacement bytes ends the flow
                // after six bytes.
                if (reg == 4 || reg == 5) kind = INSTR_END;
                break;
            }
        }
        int n = ModRMLength(p + pos, nLeft - pos, bAddr16, (flags & F_REGONLY) != 0);
        if (n < 0) return -1;
        pos += n;
    }
    // Immediates add up, since one opcode may have several. C7 45 FC with a 32-bit immediate is 1
    // + 2 + 4 = 7 bytes; with a 66 prefix it is 1 + 1 + 2 + 2 = 6. Far pointer 9A adds 4 + 2.
    int imm = 0;
    if (flags & F_I8) imm += 1;
    if (flags & F_I16) imm += 2;
    if (flags & (F_IZ | F_AP)) imm += bOp16 ? 2 : 4;
    if (flags & F_AP) imm += 2;
    if (flags & F_MOFFS) imm += bAddr16 ? 2 : 4;
    pos += imm;
    if (pos > kMaxInstrLen) return 0;
    if (pos > nLeft) return -1;
    *pKind = kind;
    return pos;
}

}  // namespace

enDecodeResult DecodeInstructions(unsigned int dwCodeOffset, const unsigned char* pCode, int nCodeLen,
                                  tagInstrInfo* pResult, unsigned int nMaxInstr, unsigned int* pnUsed) {
    // Cleared before the other checks so that a rejected call also reports no instructions.
    if (pnUsed != nullptr) *pnUsed = 0;
    if (pCode == nullptr || pResult == nullptr || pnUsed == nullptr || nCodeLen <= 0 || nMaxInstr == 0)
        return DECODE_INPUT_ERROR;
    int pos = 0;
    unsigned int used = 0;
    while (pos < nCodeLen) {
        // Reached only while code remains. If the last free entry takes the last instruction, the
        // loop ends first and the result is DECODE_SUCCESS.
        if (used == nMaxInstr) {
            *pnUsed = used;
            return DECODE_BUFFER_FULL;
        }
        int kind = INSTR_PLAIN;
        unsigned char opcode = 0;
        int len = DecodeOne(pCode + pos, nCodeLen - pos, &kind, &opcode);
        // The entry is claimed after this test, so a failed instruction leaves no partial record
        // and *pnUsed counts whole ones only.
        if (len <= 0) {
            *pnUsed = used;
            return len == 0 ? DECODE_UNKNOWN : DECODE_TRUNCATED;
        }
        tagInstrInfo& info = pResult[used++];
        // With dwCodeOffset 0x1000 and code 55 8B EC, the entries are 0x1000 with size 1 and
        // 0x1001 with size 2. A length is between 1 and 15 here, so it fits the byte and the loop
        // always advances.
        info.dwOffset = dwCodeOffset + (unsigned int)pos;
        info.cbSize = (unsigned char)len;
        info.cbFirstByte = pCode[pos];
        info.cbOpcode = opcode;
        info.cbKind = (unsigned char)kind;
        pos += len;
    }
    *pnUsed = used;
    return DECODE_SUCCESS;
}

