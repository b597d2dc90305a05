// The fuzz harness: a seeded mutation engine and the program that runs one
// driver. A driver feeds each input through the entry the program uses and
// checks the outcome; it is one source file ending in ZQ_FUZZ_DRIVER(Class).
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <stdarg.h>
#include <string>
#include <vector>

namespace zqfuzz {

typedef std::vector<BYTE> Bytes;

enum Verdict { Accepted, Refused };

class Driver {
public:
    virtual ~Driver() {}
    // Once before the first input; false stops the run.
    virtual bool Start() { return true; }
    // Valid inputs the mutations start from (the messages of the tests).
    virtual std::vector<Bytes> Seeds() = 0;
    // Sizes, counts and indexes where the decoder's limits lie: planted (and
    // one below and above) in 8-, 16- and 32-bit fields of the inputs.
    virtual std::vector<DWORD> Bounds() { return {}; }
    // Feeds one input and checks what came of it. A fault of the decoder is
    // reported through Fail(); the verdict is only counted.
    virtual Verdict Run(const Bytes& Input) = 0;
};

// Reports a fault of the current input (printed, counted, input kept).
void Fail(const char* pszFormat, ...);

// A small fast generator (splitmix64): the same seed, the same sequence.
class Random {
public:
    explicit Random(unsigned long long ullSeed) : m_ullState(ullSeed) {}
    unsigned long long Next() {
        unsigned long long z = (m_ullState += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // 0 .. nRange - 1 (0 for an empty range).
    size_t Below(size_t nRange) { return nRange == 0 ? 0 : (size_t)(Next() % nRange); }
    bool OneIn(size_t n) { return Below(n) == 0; }
    BYTE Byte() { return (BYTE)Next(); }

private:
    unsigned long long m_ullState;
};

// Builds mutated inputs from the seeds: bit flips, interesting bytes,
// truncations, extensions, inserted and removed runs, bounds planted in
// fields, repeated runs and seeds merged with each other.
class Mutator {
public:
    Mutator(const std::vector<Bytes>& Seeds, const std::vector<DWORD>& Bounds) : m_Seeds(Seeds), m_Bounds(Bounds) {}
    Bytes Make(Random& Rng) const;
    void MutateOnce(Bytes& Data, Random& Rng) const;

private:
    DWORD PickBound(Random& Rng) const;
    std::vector<Bytes> m_Seeds;
    std::vector<DWORD> m_Bounds;
};

// The driver of this program, made by ZQ_FUZZ_DRIVER.
Driver* MakeDriver();
// The driver's name (its ZQ_FUZZ_NAME compile definition).
const char* DriverName();

// Little helpers for drivers.
inline void PutWord(Bytes& Data, WORD w) {
    Data.push_back((BYTE)w);
    Data.push_back((BYTE)(w >> 8));
}
inline void PutDword(Bytes& Data, DWORD dw) {
    PutWord(Data, (WORD)dw);
    PutWord(Data, (WORD)(dw >> 16));
}
inline WORD GetWord(const BYTE* p) { return (WORD)(p[0] | (p[1] << 8)); }
inline DWORD GetDword(const BYTE* p) { return (DWORD)GetWord(p) | ((DWORD)GetWord(p + 2) << 16); }

}  // namespace zqfuzz

// ZQ_FUZZ_NAME comes from the driver's line in tests/fuzz/CMakeLists.txt.
#define ZQ_FUZZ_DRIVER(Class)                                    \
    zqfuzz::Driver* zqfuzz::MakeDriver() { return new Class(); } \
    const char* zqfuzz::DriverName() { return ZQ_FUZZ_NAME; }
