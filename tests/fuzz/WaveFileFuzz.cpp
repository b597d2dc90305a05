// TableCore's wave reader (CWaveFile) on a wave as a game's sound file and
// as the same bytes in memory (the way a "WAVE" resource is read): both must
// come out alike. An accepted wave has a format of its stated size whose
// fields and extra bytes stand in the input, and a data chunk no longer than
// the input, read whole and again after ResetFile, found in the input as
// read; a refused one leaves the reader closed.
// An input is the wave's bytes; the copy handed to the reader ends at a
// guard page.
#include "FuzzHarness.h"
#include "FuzzFolder.h"
#include "FuzzPages.h"
#include "Sound.h"
#include <algorithm>
#include <string.h>
#include <string>

namespace {

using zqfuzz::Bytes;

const size_t kMaxInput = 1 << 20;

// The pointer range ends after four characters, so the terminating zero stays out; a shorter id
// needs its blank, as in "fmt ".
void PutFourcc(Bytes& Data, const char* pszFourcc) { Data.insert(Data.end(), pszFourcc, pszFourcc + 4); }

Bytes Chunk(const char* pszFourcc, const Bytes& Body) {
    Bytes Data;
    PutFourcc(Data, pszFourcc);
    // The size field counts the body without the pad byte added below: nine bytes are stated as 9,
    // yet the chunk takes 8 + 9 + 1 = 18.
    zqfuzz::PutDword(Data, (DWORD)Body.size());
    Data.insert(Data.end(), Body.begin(), Body.end());
    if (Body.size() % 2) Data.push_back(0);
    return Data;
}

Bytes Riff(const char* pszForm, const std::vector<Bytes>& Chunks) {
    Bytes Body;
    PutFourcc(Body, pszForm);
    for (const Bytes& c : Chunks) Body.insert(Body.end(), c.begin(), c.end());
    Bytes Data;
    PutFourcc(Data, "RIFF");
    // The stated size covers the form and the chunks but not the eight bytes before them. The
    // first seed states 4 + 24 + 608 = 636 and is 644 bytes long.
    zqfuzz::PutDword(Data, (DWORD)Body.size());
    Data.insert(Data.end(), Body.begin(), Body.end());
    return Data;
}

// A negative nExtra leaves the cbSize word out and gives a 16-byte body; 0 writes the word alone
// for 18 bytes, and 22 gives 40.
Bytes Format(WORD wTag, WORD wChannels, DWORD dwRate, WORD wAlign, WORD wBits, int nExtra) {
    Bytes Data;
    zqfuzz::PutWord(Data, wTag);
    zqfuzz::PutWord(Data, wChannels);
    zqfuzz::PutDword(Data, dwRate);
    zqfuzz::PutDword(Data, dwRate * wAlign);
    zqfuzz::PutWord(Data, wAlign);
    zqfuzz::PutWord(Data, wBits);
    if (nExtra >= 0) {
        zqfuzz::PutWord(Data, (WORD)nExtra);
        for (int i = 0; i < nExtra; i++) Data.push_back((BYTE)(0xA0 + i));
    }
    return Data;
}

Bytes Samples(size_t nSize) {
    Bytes Data;
    // As 7 is odd, the pattern runs through all 256 byte values before it repeats.
    for (size_t i = 0; i < nSize; i++) Data.push_back((BYTE)(i * 7));
    return Data;
}

// The defaults matter for refused waves: Read sets just hr there, so two refusals with the same
// code compare equal in Run.
struct Outcome {
    HRESULT hr = E_FAIL;
    Bytes Format;
    DWORD dwSize = 0;
    Bytes Data;
};

// The whole data chunk in pieces of 333 bytes.
bool ReadAll(CWaveFile& Wave, Bytes& Data) {
    Data.clear();
    BYTE Piece[333];
    DWORD dwRead = 0;
    for (;;) {
        // 600 bytes of data arrive as 333, 267 and then 0; a successful read of no bytes marks the
        // end.
        if (FAILED(Wave.Read(Piece, sizeof(Piece), &dwRead))) return false;
        if (dwRead == 0) return true;
        Data.insert(Data.end(), Piece, Piece + dwRead);
        // Stops a reader that hands out more than its stated size, which could otherwise keep this
        // loop going without end.
        if (Data.size() > Wave.GetSize()) return false;
    }
}

bool Contains(const Bytes& Input, const BYTE* pBytes, size_t nSize) {
    // Returns before pBytes is touched, since the data pointer of an empty vector may be null.
    if (nSize == 0) return true;
    return std::search(Input.begin(), Input.end(), pBytes, pBytes + nSize) != Input.end();
}

class WaveFileDriver : public zqfuzz::Driver {
public:
    WaveFileDriver() : m_Input(kMaxInput) {}

    bool Start() override {
        if (!m_Run.Enter(L"WaveFile")) return false;
        m_File = m_Run.AddFile(L"Sound.wav");
        return true;
    }

    std::vector<Bytes> Seeds() override {
        Bytes Pcm = Riff("WAVE", {Chunk("fmt ", Format(1, 1, 22050, 2, 16, -1)), Chunk("data", Samples(600))});
        // The first 44 bytes are headers, so the cut leaves 256 samples while the data chunk still
        // states 600.
        Bytes Cut(Pcm.begin(), Pcm.begin() + 300);
        Bytes Fact;
        zqfuzz::PutDword(Fact, 1017);
        return {
            Pcm,
            Cut,
            Riff("WAVE", {Chunk("fmt ", Format(1, 2, 11025, 2, 8, -1)), Chunk("LIST", Samples(9)),
                          Chunk("data", Samples(301))}),
            Riff("WAVE", {Chunk("fmt ", Format(0x11, 1, 22050, 256, 4, 2)), Chunk("fact", Fact),
                          Chunk("data", Samples(512))}),
            Riff("WAVE", {Chunk("fmt ", Format(6, 1, 8000, 1, 8, 0)), Chunk("data", Samples(77))}),
            Riff("WAVE", {Chunk("fmt ", Format(0xFFFE, 2, 48000, 4, 16, 22)), Chunk("data", Samples(64))}),
            Riff("WAVE", {Chunk("fmt ", Format(1, 1, 22050, 2, 16, -1)), Chunk("data", {})}),
        };
    }

    std::vector<DWORD> Bounds() override { return {0, 2, 4, 8, 12, 16, 18, 20, 22, 0x7FFFFFFF, 0xFFFFFFF0}; }

    zqfuzz::Verdict Run(const Bytes& Input) override {
        // m_Input is built for kMaxInput bytes, so longer inputs have to be turned away before
        // Place is asked for room.
        if (Input.empty() || Input.size() > kMaxInput) return zqfuzz::Refused;
        Outcome FromMemory, FromFile;
        {
            BYTE* pData = m_Input.Place(Input.size(), 0);
            if (!Input.empty()) memcpy(pData, Input.data(), Input.size());
            CWaveFile Wave;
            // OpenMemory runs while the arguments are evaluated, so Read gets a reader that is
            // already open or refused, together with the code that says which.
            FromMemory = Read(Wave, Wave.OpenMemory(pData, (DWORD)Input.size()), Input, "memory");
        }
        if (!zqfuzz::WriteBytes(m_File, Input.data(), Input.size())) {
            zqfuzz::Fail("cannot write %ls", m_File.c_str());
            return zqfuzz::Refused;
        }
        {
            // The block ends this reader's life before the next input writes m_File again.
            CWaveFile Wave;
            FromFile = Read(Wave, Wave.Open(m_File.c_str()), Input, "file");
        }
        // The refusal code, the format bytes, the stated size and the data all have to agree, so a
        // wave taken in one way and refused in the other fails here.
        if (FromFile.hr != FromMemory.hr || FromFile.Format != FromMemory.Format ||
            FromFile.dwSize != FromMemory.dwSize || FromFile.Data != FromMemory.Data) {
            zqfuzz::Fail("file and memory differ: 0x%08lx/0x%08lx, size %lu/%lu", FromFile.hr, FromMemory.hr,
                         FromFile.dwSize, FromMemory.dwSize);
        }
        return SUCCEEDED(FromMemory.hr) ? zqfuzz::Accepted : zqfuzz::Refused;
    }

private:
    // Checks one reader just after its open and returns what Run compares between the two ways.
    // Most failed checks are reported without leaving, so one input can report several.
    Outcome Read(CWaveFile& Wave, HRESULT hr, const Bytes& Input, const char* pszHow) {
        Outcome Out;
        Out.hr = hr;
        if (FAILED(hr)) {
            BYTE b = 0;
            DWORD dwRead = 0;
            if (hr != E_FAIL) zqfuzz::Fail("%s: refused with 0x%08lx", pszHow, hr);
            // A closed reader is known by two signs: no format, and a read answered with
            // CO_E_NOTINITIALIZED.
            if (Wave.GetFormat() != nullptr || Wave.Read(&b, 1, &dwRead) != CO_E_NOTINITIALIZED)
                zqfuzz::Fail("%s: a refused wave left the reader open", pszHow);
            return Out;
        }
        const WAVEFORMATEX* pFormat = Wave.GetFormat();
        if (pFormat == nullptr) {
            zqfuzz::Fail("%s: accepted without a format", pszHow);
            return Out;
        }
        DWORD dwFormatSize = Wave.GetFormatSize();
        bool bPcm = pFormat->wFormatTag == WAVE_FORMAT_PCM;
        // PCM counts 16 bytes, without the cbSize field, which must then read as 0; other tags
        // count 18 plus cbSize, so tag 0x11 with two extra bytes gives 20.
        if (dwFormatSize != (bPcm ? 16u : 18u + pFormat->cbSize) || (bPcm && pFormat->cbSize != 0))
            zqfuzz::Fail("%s: format size %lu for tag %u cbSize %u", pszHow, dwFormatSize, pFormat->wFormatTag,
                         pFormat->cbSize);
        const BYTE* pHead = reinterpret_cast<const BYTE*>(pFormat);
        // For PCM the two cbSize bytes are left out of the search, because a 16-byte format chunk
        // does not hold them.
        if (dwFormatSize > Input.size() || !Contains(Input, pHead, bPcm ? 16 : 18))
            zqfuzz::Fail("%s: the format's head is not in the input", pszHow);
        if (!bPcm && !Contains(Input, pHead + sizeof(WAVEFORMATEX), pFormat->cbSize))
            zqfuzz::Fail("%s: the extra bytes are not in the input", pszHow);
        Out.Format.assign(pHead, pHead + (bPcm ? 16 : 18));
        // For PCM both ends of this range are the same and nothing is added.
        Out.Format.insert(Out.Format.end(), pHead + sizeof(WAVEFORMATEX),
                          pHead + sizeof(WAVEFORMATEX) + (bPcm ? 0 : pFormat->cbSize));
        Out.dwSize = Wave.GetSize();
        if (Out.dwSize > Input.size()) zqfuzz::Fail("%s: data size %lu past the input", pszHow, Out.dwSize);
        Bytes Again;
        // The content is searched for just when the length is right, so a short read is reported
        // once.
        if (!ReadAll(Wave, Out.Data) || Out.Data.size() != Out.dwSize)
            zqfuzz::Fail("%s: read %u of %lu bytes", pszHow, (unsigned)Out.Data.size(), Out.dwSize);
        else if (!Contains(Input, Out.Data.data(), Out.Data.size()))
            zqfuzz::Fail("%s: the data read is not in the input", pszHow);
        // Without the reset the reader would still stand at the end of its data, and the second
        // pass would come back empty.
        if (Wave.ResetFile() != S_OK || !ReadAll(Wave, Again) || Again != Out.Data)
            zqfuzz::Fail("%s: read again after a reset, the data differs", pszHow);
        return Out;
    }

    zqfuzz::GuardedBuffer<BYTE> m_Input;
    zqfuzz::RunFolder m_Run;
    // The path is fixed once in Start; each accepted size of input overwrites the same file.
    std::wstring m_File;
};

}  // namespace

ZQ_FUZZ_DRIVER(WaveFileDriver)
