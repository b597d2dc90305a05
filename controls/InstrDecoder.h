// IA-32 instruction lengths: splits 32-bit code into whole instructions so that
// the start of a function can be moved elsewhere. It knows the prefixes, the
// one-byte and 0F opcode maps (with the 0F 38 / 0F 3A escapes), ModRM, SIB,
// displacements and immediates; what it does not know, it does not guess.
#pragma once
#include "controls/ControlsExport.h"

// What an instruction means for code that is moved to another address.
enum enInstrKind {
    INSTR_PLAIN = 0,      // runs the same anywhere
    INSTR_CALL_REL32 = 1, // E8 rel32: its operand (the last four bytes) is relative
    INSTR_BRANCH_REL = 2, // relative jump or loop (EB, E9, 7x, E0-E3, 0F 8x)
    INSTR_END = 3,        // control never falls through: RET, IRET, JMP indirect or far
};

// One decoded instruction.
struct tagInstrInfo {
    unsigned int dwOffset;     // code offset given to the decoder + position in the code
    unsigned char cbSize;      // length in bytes, prefixes included
    unsigned char cbFirstByte; // first byte of the instruction (a prefix when it has one)
    unsigned char cbOpcode;    // first opcode byte after the prefixes (0x0F for the 0F map)
    unsigned char cbKind;      // enInstrKind
};

enum enDecodeResult {
    DECODE_SUCCESS = 0,     // the whole code was decoded
    DECODE_BUFFER_FULL = 1, // the result array is full and code remains
    DECODE_INPUT_ERROR = 2, // no code, no result array, or a length or count of 0
    DECODE_UNKNOWN = 3,     // stopped at an instruction it does not know
    DECODE_TRUNCATED = 4,   // stopped at an instruction that runs past the end of the code
};

// Decodes up to nMaxInstr instructions of 32-bit code. *pnUsed receives the
// number of whole instructions written to pResult, in order; decoding stops
// at the first instruction it cannot size.
CONTROLS_API enDecodeResult DecodeInstructions(unsigned int dwCodeOffset, const unsigned char* pCode, int nCodeLen,
                                               tagInstrInfo* pResult, unsigned int nMaxInstr, unsigned int* pnUsed);

