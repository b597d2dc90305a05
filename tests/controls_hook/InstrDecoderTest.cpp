// The instruction-length decoder: byte sequences and the instructions found.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "controls/InstrDecoder.h"

namespace {

// Runs DecodeInstructions over hand-written x86 machine code and checks how it splits the bytes,
// where it stops and what it reports. The table cases arrive as hex text; Hex turns each into
// bytes, and one parameterised test compares the result code, the lengths and the last kind with
// the case. Separate tests cover refused arguments and a result array that is too small. The last
// test sweeps the one-byte and 0F opcode maps, so an opcode that gains or loses support shows up
// even without a case in the table.
std::vector<unsigned char> Hex(const char* text) {
    std::vector<unsigned char> bytes;
    std::string s(text);
    // The header has no increment because the body moves i itself, past any spaces and then past
    // two digits. For "8B FF" i goes 0, 2, 3, 5 and two bytes come out.
    for (size_t i = 0; i + 1 < s.size() + 1;) {
        while (i < s.size() && s[i] == ' ') i++;
        // Text ending in spaces leaves i at the end; substr would then give stoul an empty string,
        // which throws.
        if (i >= s.size()) break;
        bytes.push_back((unsigned char)std::stoul(s.substr(i, 2), nullptr, 16));
        i += 2;
    }
    return bytes;
}

struct DecodeCase {
    const char* bytes;
    std::vector<int> sizes;  // lengths of the instructions found, in order
    enDecodeResult result;
    // Holds -1 where no instruction is expected; the test compares it only when at least one was
    // found.
    int nLastKind;           // kind of the last instruction found
};

// A length counts prefixes, opcode, ModRM, SIB, displacement and immediate together: C7 84 24 00
// 01 00 00 01 00 00 00 is 1 + 1 + 1 + 4 + 4 = 11. The prefix 66 halves a 32-bit immediate, so 66
// B8 34 12 takes 4 bytes where plain B8 takes 5. The two long runs of 66 mark the limit of 15
// bytes: fourteen prefixes and 90 decode, fifteen and 90 do not.
const DecodeCase kCases[] = {
    // Starts of the patched user32 functions as Wine builds them.
    {"FF 25 BC 4E 94 68", {6}, DECODE_SUCCESS, INSTR_END},
    {"90", {1}, DECODE_SUCCESS, INSTR_PLAIN},
    {"8B FF", {2}, DECODE_SUCCESS, INSTR_PLAIN},
    {"55", {1}, DECODE_SUCCESS, INSTR_PLAIN},
    {"8B EC", {2}, DECODE_SUCCESS, INSTR_PLAIN},
    {"5D", {1}, DECODE_SUCCESS, INSTR_PLAIN},
    {"8B FF 55 8B EC 5D FF 25 58 51 94 68 90 90", {2, 1, 2, 1, 6, 1, 1}, DECODE_SUCCESS, INSTR_PLAIN},
    // Common prologues.
    {"6A 10", {2}, DECODE_SUCCESS, INSTR_PLAIN},
    {"68 78 56 34 12", {5}, DECODE_SUCCESS, INSTR_PLAIN},
    {"83 EC 20", {3}, DECODE_SUCCESS, INSTR_PLAIN},
    {"81 EC 00 01 00 00", {6}, DECODE_SUCCESS, INSTR_PLAIN},
    {"64 A1 00 00 00 00", {6}, DECODE_SUCCESS, INSTR_PLAIN},
    {"8D 4C 24 04 83 E4 F0 FF 71 FC", {4, 3, 3}, DECODE_SUCCESS, INSTR_PLAIN},
    {"53 56 57 8B 7D 0C", {1, 1, 1, 3}, DECODE_SUCCESS, INSTR_PLAIN},
    // Moves with immediates and the ModRM, SIB and displacement forms.
    {"B8 45 10 00 00", {5}, DECODE_SUCCESS, INSTR_PLAIN},
    {"66 B8 34 12", {4}, DECODE_SUCCESS, INSTR_PLAIN},
    {"C7 45 F8 01 00 00 00", {7}, DECODE_SUCCESS, INSTR_PLAIN},
    {"C7 04 24 01 00 00 00", {7}, DECODE_SUCCESS, INSTR_PLAIN},
    {"C7 84 24 00 01 00 00 01 00 00 00", {11}, DECODE_SUCCESS, INSTR_PLAIN},
    {"66 C7 45 F8 34 12", {6}, DECODE_SUCCESS, INSTR_PLAIN},
    {"C6 05 00 10 40 00 01", {7}, DECODE_SUCCESS, INSTR_PLAIN},
    {"8B 04 85 00 10 40 00", {7}, DECODE_SUCCESS, INSTR_PLAIN},
    {"8B 44 24 04", {4}, DECODE_SUCCESS, INSTR_PLAIN},
    {"A1 00 10 40 00", {5}, DECODE_SUCCESS, INSTR_PLAIN},
    {"67 A1 00 10", {4}, DECODE_SUCCESS, INSTR_PLAIN},
    {"67 8B 46 02", {4}, DECODE_SUCCESS, INSTR_PLAIN},
    {"67 8B 06 00 10", {5}, DECODE_SUCCESS, INSTR_PLAIN},
    {"F6 45 08 01", {4}, DECODE_SUCCESS, INSTR_PLAIN},
    {"F7 C1 00 00 01 00", {6}, DECODE_SUCCESS, INSTR_PLAIN},
    {"F7 D8", {2}, DECODE_SUCCESS, INSTR_PLAIN},
    {"C8 10 00 00", {4}, DECODE_SUCCESS, INSTR_PLAIN},
    {"9A 00 10 40 00 23 00", {7}, DECODE_SUCCESS, INSTR_PLAIN},
    {"DD 45 08 D9 EE", {3, 2}, DECODE_SUCCESS, INSTR_PLAIN},
    // The 0F map and its three-byte escapes.
    {"0F B6 45 08", {4}, DECODE_SUCCESS, INSTR_PLAIN},
    {"0F AF C1", {3}, DECODE_SUCCESS, INSTR_PLAIN},
    {"0F A2", {2}, DECODE_SUCCESS, INSTR_PLAIN},
    {"0F 1F 44 00 00", {5}, DECODE_SUCCESS, INSTR_PLAIN},
    {"0F 1F 84 00 00 00 00 00", {8}, DECODE_SUCCESS, INSTR_PLAIN},
    {"0F 10 45 F0", {4}, DECODE_SUCCESS, INSTR_PLAIN},
    {"66 0F 6F 05 00 10 40 00", {8}, DECODE_SUCCESS, INSTR_PLAIN},
    {"0F 38 00 C1", {4}, DECODE_SUCCESS, INSTR_PLAIN},
    {"66 0F 3A 0F C1 08", {6}, DECODE_SUCCESS, INSTR_PLAIN},
    {"F3 0F B8 C1", {4}, DECODE_SUCCESS, INSTR_PLAIN},
    {"0F BA E0 03", {4}, DECODE_SUCCESS, INSTR_PLAIN},
    {"0F 20 C0", {3}, DECODE_SUCCESS, INSTR_PLAIN},
    // Calls and branches.
    {"E8 10 00 00 00", {5}, DECODE_SUCCESS, INSTR_CALL_REL32},
    {"FF 15 00 10 40 00", {6}, DECODE_SUCCESS, INSTR_PLAIN},
    {"FF D2", {2}, DECODE_SUCCESS, INSTR_PLAIN},
    {"E9 10 00 00 00", {5}, DECODE_SUCCESS, INSTR_BRANCH_REL},
    {"EB 05", {2}, DECODE_SUCCESS, INSTR_BRANCH_REL},
    {"74 05", {2}, DECODE_SUCCESS, INSTR_BRANCH_REL},
    {"0F 84 10 00 00 00", {6}, DECODE_SUCCESS, INSTR_BRANCH_REL},
    {"E2 FE", {2}, DECODE_SUCCESS, INSTR_BRANCH_REL},
    {"C3", {1}, DECODE_SUCCESS, INSTR_END},
    {"C2 08 00", {3}, DECODE_SUCCESS, INSTR_END},
    {"FF E0", {2}, DECODE_SUCCESS, INSTR_END},
    {"EA 00 10 40 00 23 00", {7}, DECODE_SUCCESS, INSTR_END},
    // Refused: unknown encodings stop the decoding after what came before.
    {"0F 04", {}, DECODE_UNKNOWN, -1},
    {"55 D6", {1}, DECODE_UNKNOWN, INSTR_PLAIN},
    {"8D C0", {}, DECODE_UNKNOWN, -1},
    {"FF FF", {}, DECODE_UNKNOWN, -1},
    {"C4 C0 00", {}, DECODE_UNKNOWN, -1},
    {"66 E8 10 00", {}, DECODE_UNKNOWN, -1},
    {"C7 F8 00 00 00 00", {}, DECODE_UNKNOWN, -1},
    {"66 66 66 66 66 66 66 66 66 66 66 66 66 66 66 90", {}, DECODE_UNKNOWN, -1},
    {"66 66 66 66 66 66 66 66 66 66 66 66 66 66 90", {15}, DECODE_SUCCESS, INSTR_PLAIN},
    // Instructions that run past the end of the code.
    {"E8 00 00", {}, DECODE_TRUNCATED, -1},
    {"55 8B", {1}, DECODE_TRUNCATED, INSTR_PLAIN},
    {"8B 04", {}, DECODE_TRUNCATED, -1},
    {"0F", {}, DECODE_TRUNCATED, -1},
};

class DecodeCaseTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeCaseTest, Sizes) {
    const DecodeCase& c = GetParam();
    std::vector<unsigned char> code = Hex(c.bytes);
    tagInstrInfo info[32];
    // Starts at a count no case expects, so the cases with an empty list show that the decoder
    // writes the zero itself.
    unsigned int nUsed = 99;
    // The base is not zero, so offsets that ignored it would fail below. 32 slots are more than
    // the longest case needs, which keeps DECODE_BUFFER_FULL out of these results.
    enDecodeResult result = DecodeInstructions(0x1000, code.data(), (int)code.size(), info, 32, &nUsed);
    EXPECT_EQ(c.result, result) << c.bytes;
    std::vector<int> sizes;
    unsigned int nOffset = 0x1000;
    for (unsigned int i = 0; i < nUsed; i++) {
        sizes.push_back(info[i].cbSize);
        // An offset is the base plus the lengths before it: with sizes 2, 1, 2 the third
        // instruction sits at 0x1003.
        EXPECT_EQ(nOffset, info[i].dwOffset);
        // This is the byte at the start of the instruction, prefixes included: 66 B8 34 12 reports
        // 66, not B8.
        EXPECT_EQ(code[nOffset - 0x1000], info[i].cbFirstByte);
        nOffset += info[i].cbSize;
    }
    EXPECT_EQ(c.sizes, sizes) << c.bytes;
    if (nUsed > 0) {
        EXPECT_EQ(c.nLastKind, info[nUsed - 1].cbKind) << c.bytes;
    }
}

INSTANTIATE_TEST_SUITE_P(Decoder, DecodeCaseTest, testing::ValuesIn(kCases));

// Each call breaks one argument and keeps the others usable: the code, its size, the result array,
// its capacity and the count pointer.
TEST(Decoder, RefusesBadArguments) {
    unsigned char code[] = {0x90};
    tagInstrInfo info[4];
    unsigned int nUsed = 7;
    EXPECT_EQ(DECODE_INPUT_ERROR, DecodeInstructions(0, nullptr, 1, info, 4, &nUsed));
    // The refused call resets the count, here from 7, so a caller looping up to it reads no
    // entries.
    EXPECT_EQ(0u, nUsed);
    EXPECT_EQ(DECODE_INPUT_ERROR, DecodeInstructions(0, code, 0, info, 4, &nUsed));
    EXPECT_EQ(DECODE_INPUT_ERROR, DecodeInstructions(0, code, 1, nullptr, 4, &nUsed));
    EXPECT_EQ(DECODE_INPUT_ERROR, DecodeInstructions(0, code, 1, info, 0, &nUsed));
    EXPECT_EQ(DECODE_INPUT_ERROR, DecodeInstructions(0, code, 1, info, 4, nullptr));
}

// Three one-byte instructions meet two slots. The two that fit stay reported, and the result code
// tells the caller that code was left over.
TEST(Decoder, StopsWhenResultIsFull) {
    unsigned char code[] = {0x90, 0x90, 0x90};
    tagInstrInfo info[2];
    unsigned int nUsed = 0;
    EXPECT_EQ(DECODE_BUFFER_FULL, DecodeInstructions(0, code, 3, info, 2, &nUsed));
    EXPECT_EQ(2u, nUsed);
}

// Followed by zero bytes, every opcode decodes except the few it leaves out.
TEST(Decoder, OpcodeMapsLeaveOutOnlyTheListed) {
    // After a prefix the following zero would be taken as the opcode, and the outcome would say
    // nothing about the prefix itself. 0F is skipped in the one-byte sweep for a like reason: it
    // leads into the second map.
    const std::set<int> prefixes = {0x26, 0x2E, 0x36, 0x3E, 0x64, 0x65, 0x66, 0x67, 0xF0, 0xF2, 0xF3};
    std::set<int> oneByte, twoByte;
    for (int op = 0; op < 256; op++) {
        tagInstrInfo info[1];
        unsigned int nUsed = 0;
        // The rest of the array is zero, and a zero ModRM byte names a memory operand, which suits
        // opcodes that refuse a register form, as 8D C0 is refused in the table. 16 bytes exceed
        // the 15-byte limit, so no instruction is cut short.
        unsigned char code[16] = {(unsigned char)op};
        if (op != 0x0F && prefixes.count(op) == 0) {
            // The result code is ignored because the zeros left over do not fit the single slot. A
            // count of zero is what marks a refusal.
            DecodeInstructions(0, code, 16, info, 1, &nUsed);
            if (nUsed == 0) oneByte.insert(op);
        }
        unsigned char code2[16] = {0x0F, (unsigned char)op};
        // nUsed may still hold the count of the pass before, so the check below relies on the
        // decoder setting it to 0 when nothing decodes.
        DecodeInstructions(0, code2, 16, info, 1, &nUsed);
        if (nUsed == 0) twoByte.insert(op);
    }
    // Comparing whole sets catches both directions: an opcode that stops decoding adds an entry,
    // one newly accepted removes one.
    EXPECT_EQ((std::set<int>{0xD6, 0xF1}), oneByte);
    EXPECT_EQ((std::set<int>{0x04, 0x05, 0x07, 0x0A, 0x0C, 0x0E, 0x0F, 0x24, 0x25, 0x26, 0x27, 0x36, 0x39, 0x3B,
                             0x3C, 0x3D, 0x3E, 0x3F, 0x7A, 0x7B, 0xA6, 0xA7}),
              twoByte);
}

}  // namespace
