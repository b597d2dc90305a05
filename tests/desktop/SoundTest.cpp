// The sound device of the test desktop: DirectSound with position
// notifications, PlaySound and MCI's MP3 player, each waiting on the device's
// own events (the null device plays faster than real time).
#include <gtest/gtest.h>
#include <windows.h>
#include <mmsystem.h>
#include <dsound.h>
#include <string>
#include <vector>
#include "support/TestSupport.h"

namespace {

const DWORD WAIT_MS = 20000;  // a bound for a hung device, never a pace

std::wstring Fixture(const wchar_t* name) { return zqtest::TestDir() + L"sounds\\" + name; }

// The format and samples of a PCM WAV file, read through mmio.
struct Wave {
    // Zeroed because a PCM header fills just the first 16 bytes, which leaves cbSize at 0.
    WAVEFORMATEX Format = {};
    std::vector<BYTE> Data;
};

// Walks the chunks from RIFF to fmt to data. A failure at any step leaves ok false and still
// reaches the close at the end; a file that is read well but isn't PCM is refused too.
bool ReadWave(const std::wstring& path, Wave& wave) {
    HMMIO h = mmioOpenW(const_cast<LPWSTR>(path.c_str()), nullptr, MMIO_READ | MMIO_ALLOCBUF);
    if (h == nullptr) return false;
    bool ok = false;
    MMCKINFO riff = {}, chunk = {};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    if (mmioDescend(h, &riff, nullptr, MMIO_FINDRIFF) == 0) {
        chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
        if (mmioDescend(h, &chunk, &riff, MMIO_FINDCHUNK) == 0 && chunk.cksize >= sizeof(PCMWAVEFORMAT) &&
            mmioRead(h, (HPSTR)&wave.Format, sizeof(PCMWAVEFORMAT)) == sizeof(PCMWAVEFORMAT)) {
            // Leaves the fmt chunk, so that the search for data starts at the next chunk and not
            // inside this one.
            mmioAscend(h, &chunk, 0);
            chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
            if (mmioDescend(h, &chunk, &riff, MMIO_FINDCHUNK) == 0 && chunk.cksize > 0) {
                wave.Data.resize(chunk.cksize);
                ok = mmioRead(h, (HPSTR)wave.Data.data(), (LONG)chunk.cksize) == (LONG)chunk.cksize;
            }
        }
    }
    mmioClose(h, 0);
    return ok && wave.Format.wFormatTag == WAVE_FORMAT_PCM;
}

class Events {
public:
    explicit Events(size_t n) {
        // Auto-reset and unsignalled at first: a wait uses up one signal, so the same position can
        // be reported again on the next lap of a loop.
        for (size_t i = 0; i < n; ++i) m_Handles.push_back(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    }
    ~Events() {
        for (HANDLE h : m_Handles) CloseHandle(h);
    }
    HANDLE operator[](size_t i) const { return m_Handles[i]; }
    // The index of the next event signalled, or -1 when none came in time.
    int Next() const {
        DWORD r = WaitForMultipleObjects((DWORD)m_Handles.size(), m_Handles.data(), FALSE, WAIT_MS);
        // A timeout or a failed wait gives a value beyond the handles and becomes -1. If several
        // events are set, the lowest index is returned first.
        return r < WAIT_OBJECT_0 + m_Handles.size() ? (int)(r - WAIT_OBJECT_0) : -1;
    }

private:
    std::vector<HANDLE> m_Handles;
};

class DirectSoundTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ReadWave(Fixture(L"chime.wav"), m_Wave));
        HRESULT hr = DirectSoundCreate8(nullptr, &m_pSound, nullptr);
        ASSERT_EQ(DS_OK, hr) << "no sound device: 0x" << std::hex << hr;
        // DirectSound wants a cooperative level before a buffer plays; the desktop window serves
        // because this test makes none.
        ASSERT_EQ(DS_OK, m_pSound->SetCooperativeLevel(GetDesktopWindow(), DSSCL_PRIORITY));
        DSBUFFERDESC desc = {sizeof(desc)};
        // The first flag is what allows notifications on the buffer, and global focus keeps it
        // audible while another window is active.
        desc.dwFlags = DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS;
        // Sized to the samples exactly, so the end of the buffer is the end of the sound and Lock
        // below returns no more bytes than Data holds.
        desc.dwBufferBytes = (DWORD)m_Wave.Data.size();
        desc.lpwfxFormat = &m_Wave.Format;
        ASSERT_EQ(DS_OK, m_pSound->CreateSoundBuffer(&desc, &m_pBuffer, nullptr));
        void* p = nullptr;
        DWORD cb = 0;
        // The whole buffer is locked from offset 0, so it comes as one piece and the second
        // pointer can be null.
        ASSERT_EQ(DS_OK, m_pBuffer->Lock(0, 0, &p, &cb, nullptr, nullptr, DSBLOCK_ENTIREBUFFER));
        memcpy(p, m_Wave.Data.data(), cb);
        m_pBuffer->Unlock(p, cb, nullptr, 0);
    }
    void TearDown() override {
        // TearDown runs after a failed SetUp as well, when either pointer may still be null. The
        // buffer goes before the device that made it.
        if (m_pBuffer != nullptr) m_pBuffer->Release();
        if (m_pSound != nullptr) m_pSound->Release();
    }
    // Notifications at a quarter and three quarters of the buffer and on stop.
    void Notify(const Events& events) {
        IDirectSoundNotify* pNotify = nullptr;
        ASSERT_EQ(DS_OK, m_pBuffer->QueryInterface(IID_IDirectSoundNotify, (void**)&pNotify));
        const DWORD cb = (DWORD)m_Wave.Data.size(), align = m_Wave.Format.nBlockAlign;
        // Offsets are rounded down to a whole sample block: with 1002 bytes and blocks of 4, a
        // quarter is 250 and becomes 248, three quarters is 751 and becomes 748. The events' order
        // gives the index that Name turns into a word. Positions have to be set while the buffer
        // is stopped, so the tests call this before Play.
        DSBPOSITIONNOTIFY positions[] = {
            {cb / 4 / align * align, events[0]}, {cb * 3 / 4 / align * align, events[1]}, {(DWORD)DSBPN_OFFSETSTOP, events[2]}};
        EXPECT_EQ(DS_OK, pNotify->SetNotificationPositions(3, positions));
        pNotify->Release();
    }
    // A wait that timed out, -1, becomes "none" and shows up in the compared list.
    static const char* Name(int i) { return i == 0 ? "quarter" : i == 1 ? "three quarters" : i == 2 ? "stop" : "none"; }
    bool Playing() {
        DWORD status = 0;
        return m_pBuffer->GetStatus(&status) == DS_OK && (status & DSBSTATUS_PLAYING) != 0;
    }

    Wave m_Wave;
    IDirectSound8* m_pSound = nullptr;
    IDirectSoundBuffer* m_pBuffer = nullptr;
};

TEST_F(DirectSoundTest, OnePassNotifiesPositionsThenItsEnd) {
    Events events(3);
    Notify(events);
    ASSERT_EQ(DS_OK, m_pBuffer->Play(0, 0, 0));
    std::vector<std::string> seen;
    // Three waits in a row record the order of arrival, so a missing or early stop changes the
    // list.
    for (int i = 0; i < 3; ++i) seen.push_back(Name(events.Next()));
    EXPECT_EQ((std::vector<std::string>{"quarter", "three quarters", "stop"}), seen);
    EXPECT_FALSE(Playing());
}

TEST_F(DirectSoundTest, LoopWrapsUntilStopped) {
    Events events(3);
    Notify(events);
    ASSERT_EQ(DS_OK, m_pBuffer->Play(0, 0, DSBPLAY_LOOPING));
    std::vector<std::string> seen;
    // A looping buffer has no end to report, so the third event is the first quarter again, on the
    // second lap.
    for (int i = 0; i < 3; ++i) seen.push_back(Name(events.Next()));
    EXPECT_TRUE(Playing());
    ASSERT_EQ(DS_OK, m_pBuffer->Stop());
    // Stop raises the stop event just as running out does in a single pass.
    seen.push_back(Name(events.Next()));
    // the stop notification is the last one
    EXPECT_EQ((std::vector<std::string>{"quarter", "three quarters", "quarter", "stop"}), seen);
    EXPECT_FALSE(Playing());
}

TEST(PlaySoundTest, WaveFromFileAndMemoryPlaysToItsEnd) {
    const std::wstring path = Fixture(L"chime.wav");
    const std::string bytes = zqtest::ReadFileBytes(path);
    ASSERT_FALSE(bytes.empty());
    // SND_SYNC returns after the sound is over, and SND_NODEFAULT keeps the system's default sound
    // from standing in for a file that can't be played.
    EXPECT_TRUE(PlaySoundW(path.c_str(), nullptr, SND_FILENAME | SND_SYNC | SND_NODEFAULT));
    // With SND_MEMORY the first argument is the file's image and not a name, hence the cast; bytes
    // outlives the synchronous call.
    EXPECT_TRUE(PlaySoundW((LPCWSTR)bytes.data(), nullptr, SND_MEMORY | SND_SYNC | SND_NODEFAULT));
}

// MCI's MP3 player, its notifications sent to a window of the test.
class MciTest : public testing::Test {
protected:
    void SetUp() override {
        // The built-in STATIC class saves registering one; its procedure is replaced below.
        m_hWnd = CreateWindowExW(0, L"STATIC", L"mci", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, m_hWnd);
        // Set before the procedure is swapped, because Proc reads the fixture from here for every
        // message.
        SetWindowLongPtrW(m_hWnd, GWLP_USERDATA, (LONG_PTR)this);
        m_Proc = (WNDPROC)SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, (LONG_PTR)&MciTest::Proc);
        // The quotes allow blanks in the path, the type names the player instead of leaving it to
        // the extension, and the later commands use the alias.
        std::wstring open = L"open \"" + Fixture(L"chime.mp3") + L"\" type mpegvideo alias chime";
        ASSERT_EQ(0u, Send(open.c_str())) << Error();
    }
    void TearDown() override {
        // Closed while the window that receives its notifications still exists.
        Send(L"close chime");
        if (m_hWnd != nullptr) DestroyWindow(m_hWnd);
    }
    MCIERROR Send(const wchar_t* command, std::wstring* reply = nullptr) {
        wchar_t text[128] = {};
        // The code is kept for Error, which therefore describes the latest command. Commands with
        // "notify" report to the window passed here.
        m_Error = mciSendStringW(command, text, 128, m_hWnd);
        if (reply != nullptr) *reply = text;
        return m_Error;
    }
    std::wstring Mode() {
        std::wstring mode;
        Send(L"status chime mode", &mode);
        return mode;
    }
    std::string Error() {
        wchar_t text[256] = {};
        mciGetErrorStringW(m_Error, text, 256);
        char narrow[512] = {};
        // The length -1 converts the terminator as well, so narrow is a complete string.
        WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow, sizeof(narrow), nullptr, nullptr);
        return std::to_string(m_Error) + " " + narrow;
    }
    // Pumps until the next MM_MCINOTIFY has come; "" when none did.
    std::wstring NextNotify() {
        // Notifications handled before this call don't count. The first new one is at this index,
        // even if more arrive during the pumping.
        size_t before = m_Notified.size();
        zqtest::PumpUntil([&] { return m_Notified.size() > before; }, WAIT_MS);
        return m_Notified.size() > before ? m_Notified[before] : L"";
    }
    static LRESULT CALLBACK Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* self = (MciTest*)GetWindowLongPtrW(hWnd, GWLP_USERDATA);
        if (msg == MM_MCINOTIFY) {
            const wchar_t* what = wParam == MCI_NOTIFY_SUCCESSFUL ? L"successful"
                                  : wParam == MCI_NOTIFY_ABORTED  ? L"aborted"
                                  : wParam == MCI_NOTIFY_SUPERSEDED ? L"superseded"
                                                                    : L"failure";
            self->m_Notified.push_back(what);
            return 0;
        }
        // Everything else goes to the STATIC procedure that was saved when this one was set.
        return CallWindowProcW(self->m_Proc, hWnd, msg, wParam, lParam);
    }

    HWND m_hWnd = nullptr;
    WNDPROC m_Proc = nullptr;
    MCIERROR m_Error = 0;
    std::vector<std::wstring> m_Notified;
};

TEST_F(MciTest, Mp3PlaysToItsEndAndNotifies) {
    std::wstring length;
    // The time format has to be set first for the length to be in milliseconds, so that the bound
    // below means half a second.
    ASSERT_EQ(0u, Send(L"set chime time format milliseconds")) << Error();
    ASSERT_EQ(0u, Send(L"status chime length", &length)) << Error();
    EXPECT_GT(_wtoi(length.c_str()), 500);
    // Play returns at once; the wait below is what lasts until the end of the clip.
    ASSERT_EQ(0u, Send(L"play chime notify")) << Error();
    EXPECT_EQ(L"successful", NextNotify());
    EXPECT_EQ(L"stopped", Mode());
}

TEST_F(MciTest, RepeatPauseResumeAndStop) {
    std::vector<std::wstring> seen;
    // A repeated clip has no end of its own, so its notification comes from the stop command and
    // reads "aborted".
    ASSERT_EQ(0u, Send(L"play chime repeat notify")) << Error();
    seen.push_back(Mode());
    ASSERT_EQ(0u, Send(L"pause chime")) << Error();
    seen.push_back(Mode());
    ASSERT_EQ(0u, Send(L"resume chime")) << Error();
    seen.push_back(Mode());
    ASSERT_EQ(0u, Send(L"stop chime")) << Error();
    seen.push_back(NextNotify());
    seen.push_back(Mode());
    // Played again from the start, it ends by itself.
    ASSERT_EQ(0u, Send(L"play chime from 0 notify")) << Error();
    seen.push_back(NextNotify());
    // Modes and notifications share one list, so the whole course is compared at once and a
    // failure shows where it went astray.
    EXPECT_EQ((std::vector<std::wstring>{L"playing", L"paused", L"playing", L"aborted", L"stopped", L"successful"}),
              seen);
}

}  // namespace
