// CWaveFile on the fixtures of make_test_sounds.py: the format and the data
// read from a file and from the same bytes in memory, the refused files, and
// the test program's own "WAVE"/"WAV" resources.
#include "Sound.h"
#include "SoundTestIds.h"
#include <gtest/gtest.h>
#include <string>
#include "support/TestSupport.h"

namespace {

// Nothing is put between the two parts, so TestDir() has to end in a path separator.
std::wstring SoundPath(const wchar_t* name) { return zqtest::TestDir() + L"tablecore_sounds\\" + name; }

// One fixture and what CWaveFile must report for it. Rows with Opens false leave the other fields
// zero, and the test loop moves on before reading them.
struct WaveCase {
    const wchar_t* File;
    bool Opens;
    WORD Tag, Channels;
    DWORD Rate;
    WORD Bits, Extra;
    // DataOffset counts from the start of the file: 12 bytes of RIFF head, 8 of chunk head, a
    // 16-byte format and 8 of data head make 44. DataSize is what can be read, not what the chunk
    // claims.
    DWORD FormatSize, DataSize, DataOffset;
};

const WaveCase kWaves[] = {
    {L"pcm16.wav", true, WAVE_FORMAT_PCM, 1, 22050, 16, 0, 16, 13230, 44},
    {L"pcm8_stereo.wav", true, WAVE_FORMAT_PCM, 2, 11025, 8, 0, 16, 4410, 44},
    {L"adpcm.wav", true, 0x11, 1, 22050, 4, 2, 20, 3584, 60},
    {L"alaw.wav", true, 6, 1, 22050, 8, 0, 18, 6615, 58},
    // the data chunk claims 13230 bytes, the file holds 5000 of them
    {L"cut_data.wav", true, WAVE_FORMAT_PCM, 1, 22050, 16, 0, 16, 5000, 44},
    {L"empty_data.wav", true, WAVE_FORMAT_PCM, 1, 22050, 16, 0, 16, 0, 44},
    {L"cut_format.wav", false},
    {L"bad_extra.wav", false},  // 40 extra bytes in a chunk with room for 2
    {L"avi_form.wav", false},
    {L"no_data.wav", false},
};

std::string Name(const wchar_t* text) {
    char narrow[260] = "";
    WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow, sizeof(narrow), nullptr, nullptr);
    return narrow;
}

// The whole data chunk, read in pieces of 1000 bytes.
std::string ReadAll(CWaveFile& wave) {
    std::string data;
    // 13230 bytes come as 13 full pieces and one of 230; the next read, giving 0 bytes or an
    // error, ends the loop.
    BYTE piece[1000];
    DWORD read = 0;
    while (SUCCEEDED(wave.Read(piece, sizeof(piece), &read)) && read > 0) data.append((const char*)piece, read);
    return data;
}

// A failed ASSERT here leaves this function but not the calling test, which goes on to its next
// check.
void CheckWave(CWaveFile& wave, const WaveCase& c, const std::string& bytes) {
    const WAVEFORMATEX* format = wave.GetFormat();
    ASSERT_NE(nullptr, format);
    EXPECT_EQ(c.Tag, format->wFormatTag);
    EXPECT_EQ(c.Channels, format->nChannels);
    EXPECT_EQ(c.Rate, format->nSamplesPerSec);
    EXPECT_EQ(c.Bits, format->wBitsPerSample);
    // For plain PCM the format size is 16, yet cbSize lies at offset 16 and must read as 0, so the
    // returned block has to span all 18 bytes.
    EXPECT_EQ(c.Extra, format->cbSize);
    EXPECT_EQ(c.FormatSize, wave.GetFormatSize());
    EXPECT_EQ(c.DataSize, wave.GetSize());
    // Offset 20 is the RIFF head plus the fmt chunk's own head, so this holds for files whose fmt
    // chunk comes first.
    if (c.Extra > 0) {
        // the extra bytes follow the 18-byte head in the file's fmt chunk
        EXPECT_EQ(0, memcmp((const BYTE*)format + sizeof(WAVEFORMATEX), bytes.data() + 20 + 18, c.Extra));
    }
    std::string data = ReadAll(wave);
    EXPECT_EQ(bytes.substr(c.DataOffset, c.DataSize), data);
    // read again from the start
    ASSERT_EQ(S_OK, wave.ResetFile());
    // The first pass left the reader at the end; without the rewind this pass would come back
    // empty.
    EXPECT_EQ(data, ReadAll(wave));
}

TEST(WaveFile, FixturesFromFileAndMemory) {
    for (const WaveCase& c : kWaves) {
        SCOPED_TRACE(Name(c.File));
        const std::string bytes = zqtest::ReadFileBytes(SoundPath(c.File));
        ASSERT_FALSE(bytes.empty());
        // Both readers are new for each row, and bytes is declared before them, so the buffer
        // outlives fromMemory.
        CWaveFile fromFile, fromMemory;
        HRESULT hrFile = fromFile.Open(SoundPath(c.File).c_str());
        HRESULT hrMemory = fromMemory.OpenMemory((const BYTE*)bytes.data(), (DWORD)bytes.size());
        EXPECT_EQ(c.Opens ? S_OK : E_FAIL, hrFile);
        EXPECT_EQ(c.Opens ? S_OK : E_FAIL, hrMemory);
        if (!c.Opens) {
            EXPECT_EQ(nullptr, fromFile.GetFormat());
            // Starts at 1 so that the 0 below proves the refused Read wrote the count.
            DWORD read = 1;
            BYTE b;
            EXPECT_EQ(CO_E_NOTINITIALIZED, fromFile.Read(&b, 1, &read));
            EXPECT_EQ(0u, read);
            continue;
        }
        {
            SCOPED_TRACE("file");
            CheckWave(fromFile, c, bytes);
        }
        {
            SCOPED_TRACE("memory");
            CheckWave(fromMemory, c, bytes);
        }
    }
}

TEST(WaveFile, ResourcesOfTheProgram) {
    const std::string chime = zqtest::ReadFileBytes(SoundPath(L"pcm16.wav"));
    const std::string click = zqtest::ReadFileBytes(SoundPath(L"pcm8_stereo.wav"));
    struct {
        const char* What;
        // May hold a number packed by MAKEINTRESOURCEW instead of a string, so the trace prints
        // What.
        LPCWSTR Name;
        bool ByOpen;  // Open: a file first, then the resource
        const std::string* Bytes;
    } cases[] = {
        {"WAVE by name", L"TEST_CHIME", false, &chime},
        {"WAV by name", L"TEST_CLICK", false, &click},
        {"WAV by id", MAKEINTRESOURCEW(IDW_TEST_CHIME), false, &chime},
        {"no file of that name", L"TEST_CLICK", true, &click},
        {"unknown", L"NO_SUCH_SOUND", false, nullptr},
        {"neither file nor resource", L"NO_SUCH_SOUND", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        CWaveFile wave;
        HRESULT hr = c.ByOpen ? wave.Open(c.Name) : wave.OpenResource(c.Name);
        // A null Bytes marks a row that must fail.
        if (c.Bytes == nullptr) {
            EXPECT_EQ(E_FAIL, hr);
            continue;
        }
        ASSERT_EQ(S_OK, hr);
        // Both fixtures have their data at offset 44, and it must run to the end of the file.
        EXPECT_EQ(c.Bytes->substr(44), ReadAll(wave));
    }
}

TEST(WaveFile, Arguments) {
    CWaveFile wave;
    BYTE b = 0;
    DWORD read = 7;
    EXPECT_EQ(CO_E_NOTINITIALIZED, wave.Read(&b, 1, &read));
    EXPECT_EQ(CO_E_NOTINITIALIZED, wave.ResetFile());
    EXPECT_EQ(E_INVALIDARG, wave.Open(nullptr));
    EXPECT_EQ(E_INVALIDARG, wave.OpenMemory(nullptr, 10));
    EXPECT_EQ(E_INVALIDARG, wave.OpenMemory(&b, 0));
    ASSERT_EQ(S_OK, wave.Open(SoundPath(L"pcm16.wav").c_str()));
    // A file is open here, so the null pointer is the one reason left to refuse.
    EXPECT_EQ(E_INVALIDARG, wave.Read(nullptr, 1, &read));
    EXPECT_EQ(E_INVALIDARG, wave.Read(&b, 1, nullptr));
    EXPECT_EQ(S_OK, wave.Close());
    EXPECT_EQ(CO_E_NOTINITIALIZED, wave.Read(&b, 1, &read));
}

}  // namespace
