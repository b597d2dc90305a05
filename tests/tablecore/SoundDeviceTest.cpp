// CDirectSound on the test desktop's sound device: loading from files and
// resources, play to the end notification, recycling, the 63-buffer limit,
// the shared device, and (through the device seam) the tries on a machine
// without a device. Every wait is on the sink's notifications.
#include "Sound.h"
#include "SoundTestIds.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "support/TestSupport.h"

namespace {

const DWORD WAIT_MS = 20000;  // a bound for a hung device, never a pace

std::wstring SoundPath(const wchar_t* name) { return zqtest::TestDir() + L"tablecore_sounds\\" + name; }

// Records the sink's calls; OnSoundStop comes on the notify thread.
class SoundSink : public IDirectSoundEvent {
public:
    // The event is auto-reset and starts unset, so a successful WaitStop uses up its signal. Two
    // stops before a wait leave one signal only, so each expected stop needs its own wait.
    SoundSink() : m_hStopped(CreateEventW(nullptr, FALSE, FALSE, nullptr)) { InitializeCriticalSection(&m_Lock); }
    ~SoundSink() {
        CloseHandle(m_hStopped);
        DeleteCriticalSection(&m_Lock);
    }
    void OnSoundPlay(DWORD id) override { Add("play " + std::to_string(id)); }
    // The line is recorded before the event is set. In the other order a woken test could call
    // Take before the stop is in the list.
    void OnSoundStop(DWORD id) override {
        Add("stop " + std::to_string(id));
        SetEvent(m_hStopped);
    }
    // False means that no stop came within WAIT_MS, so a hung device fails the test instead of
    // blocking it.
    bool WaitStop() { return WaitForSingleObject(m_hStopped, WAIT_MS) == WAIT_OBJECT_0; }
    // The swap empties the list under the lock, so the result holds just the calls since the last
    // Take, and leftovers of one step show up in the next comparison.
    std::vector<std::string> Take() {
        EnterCriticalSection(&m_Lock);
        std::vector<std::string> calls;
        calls.swap(m_Calls);
        LeaveCriticalSection(&m_Lock);
        return calls;
    }

private:
    // Both the test thread and the notify thread get here, so m_Calls is touched only under
    // m_Lock.
    void Add(const std::string& call) {
        EnterCriticalSection(&m_Lock);
        m_Calls.push_back(call);
        LeaveCriticalSection(&m_Lock);
    }
    HANDLE m_hStopped;
    CRITICAL_SECTION m_Lock;
    std::vector<std::string> m_Calls;
};

// Play and Stop build the same text as the sink's two callbacks; the wording must change in both
// places together.
std::string Play(DWORD id) { return "play " + std::to_string(id); }
std::string Stop(DWORD id) { return "stop " + std::to_string(id); }

// The sink is a fixture member while the CDirectSound objects are locals of the test bodies. They
// are therefore destroyed first and do not outlive the sink they point to.
class DirectSoundTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Wnd.CreateEx(0, nullptr, L"sound", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    }
    void TearDown() override { m_Wnd.DestroyWindow(); }
    // Plays with notify and waits for the end.
    std::vector<std::string> PlayToEnd(CDirectSound& sound, DWORD id) {
        // The arguments after the id are notify, start position and loop. Without notify no stop
        // would reach the sink and the wait below would run out.
        EXPECT_TRUE(sound.Play(id, TRUE, 0, FALSE));
        EXPECT_TRUE(m_Sink.WaitStop());
        // By the time the sink hears of the stop, the sound must already count as not playing.
        EXPECT_FALSE(sound.IsPlaying(id));
        return m_Sink.Take();
    }
    CWnd m_Wnd;
    SoundSink m_Sink;
};

TEST_F(DirectSoundTest, PlaysToItsEndNotification) {
    CDirectSound sound;
    EXPECT_EQ(0u, sound.CreateFromFile(SoundPath(L"pcm16.wav").c_str(), DSBCAPS_GLOBALFOCUS)) << "before init";
    sound.InitDirectSound(&m_Wnd);
    ASSERT_TRUE(sound.IsValid());
    sound.SetSoundEventSink(&m_Sink);
    // An id holds the buffer's index in its low word and the generation in its high word: index 0
    // in generation 2 is 0x00020000. A plain 0 means failure.
    DWORD id = sound.CreateFromFile(SoundPath(L"pcm16.wav").c_str(), DSBCAPS_GLOBALFOCUS);
    // the first of the two spare buffers, recycled once
    EXPECT_EQ((DWORD)MAKELONG(0, 2), id);
    EXPECT_TRUE(sound.IsEnabled(id));
    EXPECT_EQ((std::vector<std::string>{Play(id), Stop(id)}), PlayToEnd(sound, id));

    // a loop from a position past the data (played from 0) until stopped
    EXPECT_TRUE(sound.Play(id, TRUE, 1000000, TRUE));
    EXPECT_TRUE(sound.IsPlaying(id));
    sound.Stop(id);
    EXPECT_FALSE(sound.IsPlaying(id));
    // A stop by hand notifies like a natural end. This wait must use up the signal, or the next
    // PlayToEnd would return from its wait at once.
    EXPECT_TRUE(m_Sink.WaitStop());
    EXPECT_EQ((std::vector<std::string>{Play(id), Stop(id)}), m_Sink.Take()) << "a loop stopped";

    sound.EnableSound(id, FALSE);
    EXPECT_FALSE(sound.IsEnabled(id));
    // The refused play must not reach the sink either: a stray line would turn up in the list
    // compared after the sound is enabled again.
    EXPECT_FALSE(sound.Play(id, TRUE, 0, FALSE));
    sound.EnableSound(id, TRUE);
    EXPECT_EQ((std::vector<std::string>{Play(id), Stop(id)}), PlayToEnd(sound, id));

    // unknown ids: a wrong generation, an index past the table
    for (DWORD other : {(DWORD)MAKELONG(0, 3), (DWORD)MAKELONG(40, 1), (DWORD)0}) {
        // 0x00030000 names the live buffer 0 with generation 3 instead of 2, and 0x00010028 names
        // index 40, which was not loaded here.
        EXPECT_FALSE(sound.Play(other, TRUE, 0, FALSE));
        EXPECT_FALSE(sound.IsEnabled(other));
        EXPECT_FALSE(sound.IsPlaying(other));
    }
    EXPECT_TRUE(m_Sink.Take().empty());
}

TEST_F(DirectSoundTest, LoadsFilesAndResources) {
    CDirectSound sound;
    sound.InitDirectSound(&m_Wnd);
    ASSERT_TRUE(sound.IsValid());
    sound.SetSoundEventSink(&m_Sink);
    struct {
        const char* What;
        // Lambdas without captures convert to this plain pointer, so one table can mix files,
        // resource names and resource numbers.
        DWORD (*Load)(CDirectSound&);
        // False expects the load itself to return 0, not an id that fails later in Play.
        bool Plays;
    } cases[] = {
        {"16-bit file", [](CDirectSound& s) { return s.CreateFromFile(SoundPath(L"pcm16.wav").c_str(), 0); }, true},
        {"8-bit stereo file",
         [](CDirectSound& s) { return s.CreateFromFile(SoundPath(L"pcm8_stereo.wav").c_str(), 0); }, true},
        {"file cut in its data", [](CDirectSound& s) { return s.CreateFromFile(SoundPath(L"cut_data.wav").c_str(), 0); },
         true},
        {"WAVE resource", [](CDirectSound& s) { return s.Create(L"TEST_CHIME", 0); }, true},
        {"WAV resource", [](CDirectSound& s) { return s.Create(L"TEST_CLICK", 0); }, true},
        {"WAV resource by id", [](CDirectSound& s) { return s.Create(IDW_TEST_CHIME, 0); }, true},
        {"no such file: the resource", [](CDirectSound& s) { return s.CreateFromFile(L"TEST_CLICK", 0); }, true},
        {"ADPCM file", [](CDirectSound& s) { return s.CreateFromFile(SoundPath(L"adpcm.wav").c_str(), 0); }, false},
        {"ADPCM resource", [](CDirectSound& s) { return s.Create(L"TEST_ADPCM", 0); }, false},
        {"no data", [](CDirectSound& s) { return s.CreateFromFile(SoundPath(L"empty_data.wav").c_str(), 0); }, false},
        {"cut format", [](CDirectSound& s) { return s.CreateFromFile(SoundPath(L"cut_format.wav").c_str(), 0); },
         false},
        {"missing", [](CDirectSound& s) { return s.CreateFromFile(SoundPath(L"missing.wav").c_str(), 0); }, false},
        {"unknown resource", [](CDirectSound& s) { return s.Create(L"NO_SUCH_SOUND", 0); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        DWORD id = c.Load(sound);
        if (!c.Plays) {
            EXPECT_EQ(0u, id);
            continue;
        }
        ASSERT_NE(0u, id);
        EXPECT_EQ((std::vector<std::string>{Play(id), Stop(id)}), PlayToEnd(sound, id));
    }
}

TEST_F(DirectSoundTest, FinishedSoundsAreRecycled) {
    CDirectSound sound;
    sound.InitDirectSound(&m_Wnd);
    sound.SetSoundEventSink(&m_Sink);
    const std::wstring path = SoundPath(L"pcm16.wav");
    DWORD first = sound.CreateFromFile(path.c_str(), 0);
    // The returned calls are dropped on purpose. The point is that the sound has ended, which
    // frees its buffer, and that the sink is empty again.
    PlayToEnd(sound, first);
    DWORD second = sound.CreateFromFile(path.c_str(), 0);
    EXPECT_EQ(LOWORD(first), LOWORD(second)) << "the same buffer";
    EXPECT_EQ(HIWORD(first) + 1, HIWORD(second)) << "its next generation";
    // The old id still names the right buffer, but its generation is one behind, so it cannot
    // start the sound that was loaded there since.
    EXPECT_FALSE(sound.Play(first, TRUE, 0, FALSE));
    EXPECT_TRUE(m_Sink.Take().empty());

    // a playing sound keeps its buffer: the next load takes the spare one
    ASSERT_TRUE(sound.Play(second, FALSE, 0, TRUE));
    // The second sound loops, so it cannot end by itself and free buffer 0 before this load.
    DWORD third = sound.CreateFromFile(path.c_str(), 0);
    EXPECT_EQ(1, LOWORD(third));
    EXPECT_TRUE(sound.IsPlaying(second));
    sound.Stop(second);
}

TEST_F(DirectSoundTest, SixtyThreeSoundsAtOnce) {
    CDirectSound sound;
    sound.InitDirectSound(&m_Wnd);
    const std::wstring path = SoundPath(L"pcm8_stereo.wav");
    sound.SetSoundEventSink(&m_Sink);
    std::vector<DWORD> ids;
    for (int i = 0; i < MAX_SOUND_BUFFER; i++) {
        // Each sound loops from here on. If one ended during the loading, its buffer would be
        // recycled and the 64th load would succeed.
        DWORD id = sound.CreateFromFile(path.c_str(), 0);
        ASSERT_NE(0u, id) << i;
        // the last one with notify: its buffer was made after the thread started
        ASSERT_TRUE(sound.Play(id, i == MAX_SOUND_BUFFER - 1, 0, TRUE)) << i;
        ids.push_back(id);
    }
    EXPECT_EQ(0u, sound.CreateFromFile(path.c_str(), 0)) << "the 64th";
    DWORD last = ids.back();
    EXPECT_EQ(MAX_SOUND_BUFFER - 1, LOWORD(last));
    sound.Stop(last);
    EXPECT_TRUE(m_Sink.WaitStop());
    // The other 62 sounds were played without notify and left no lines, so the list holds the last
    // one's calls alone.
    EXPECT_EQ((std::vector<std::string>{Play(last), Stop(last)}), m_Sink.Take());
    // The last id is stopped a second time here, which must do no harm.
    for (DWORD id : ids) sound.Stop(id);
    EXPECT_NE(0u, sound.CreateFromFile(path.c_str(), 0)) << "stopped buffers come back";
}

TEST_F(DirectSoundTest, ObjectsShareOneDevice) {
    auto first = std::make_unique<CDirectSound>();
    auto second = std::make_unique<CDirectSound>();
    first->InitDirectSound(&m_Wnd);
    ASSERT_TRUE(first->IsValid());
    second->InitDirectSound(&m_Wnd);
    second->SetSoundEventSink(&m_Sink);
    first.reset();
    EXPECT_TRUE(second->IsValid()) << "the last object keeps the device";
    DWORD id = second->CreateFromFile(SoundPath(L"pcm16.wav").c_str(), 0);
    EXPECT_EQ((std::vector<std::string>{Play(id), Stop(id)}), PlayToEnd(*second, id));

    // a reset forgets window, buffers and ids; the device stays
    second->ResetDirectSound();
    EXPECT_TRUE(second->IsValid());
    EXPECT_FALSE(second->Play(id, TRUE, 0, FALSE));
    // The device is still valid, but loading needs the window too, so it returns 0 until
    // InitDirectSound is called again.
    EXPECT_EQ(0u, second->CreateFromFile(SoundPath(L"pcm16.wav").c_str(), 0));
    second->InitDirectSound(&m_Wnd);
    id = second->CreateFromFile(SoundPath(L"pcm16.wav").c_str(), 0);
    EXPECT_EQ((std::vector<std::string>{Play(id), Stop(id)}), PlayToEnd(*second, id));
    second.reset();
    CDirectSound third;
    EXPECT_FALSE(third.IsValid()) << "released with the last object";
}

// The device seam: scripted results of DirectSoundCreate, pauses recorded.
struct DeviceScript {
    static std::vector<HRESULT> Results;
    static int Calls;
    static std::vector<DWORD> Pauses;
    static HRESULT WINAPI Create(LPCGUID guid, LPDIRECTSOUND* device, LPUNKNOWN outer) {
        // The last result repeats once the list runs out, so a single DSERR_NODRIVER answers all
        // ten tries. Results must not be empty, since back() needs an element.
        HRESULT hr = Calls < (int)Results.size() ? Results[Calls] : Results.back();
        Calls++;
        // A scripted success opens the real device, because the test goes on to load a sound with
        // it.
        if (hr == DS_OK) return DirectSoundCreate(guid, device, outer);
        *device = nullptr;
        return hr;
    }
    // Recording without sleeping spares the test the nine pauses of 500 ms, 4.5 seconds, in the
    // no-driver case.
    static VOID WINAPI Pause(DWORD ms) { Pauses.push_back(ms); }
};
std::vector<HRESULT> DeviceScript::Results;
int DeviceScript::Calls = 0;
std::vector<DWORD> DeviceScript::Pauses;

TEST_F(DirectSoundTest, DeviceTriesWithoutADevice) {
    struct {
        const char* What;
        std::vector<HRESULT> Results;
        int Calls;
        bool Valid;
    } cases[] = {
        {"no driver", {DSERR_NODRIVER}, 10, false},
        {"held by another program, then free", {DSERR_ALLOCATED, DSERR_NODRIVER, DS_OK}, 3, true},
        {"any other error", {DSERR_OUTOFMEMORY}, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        DeviceScript::Results = c.Results;
        DeviceScript::Calls = 0;
        DeviceScript::Pauses.clear();
        CDirectSound::SetDeviceFunctions(&DeviceScript::Create, &DeviceScript::Pause);
        {
            // The inner block destroys the object before the next case. The device is shared, so
            // one still held would leave the next script uncalled.
            CDirectSound sound;
            sound.InitDirectSound(&m_Wnd);
            EXPECT_EQ(c.Calls, DeviceScript::Calls);
            // Pauses fall between tries and not after the last: ten tries give nine, three give
            // two, and one gives an empty list.
            EXPECT_EQ(std::vector<DWORD>(c.Calls - 1, 500), DeviceScript::Pauses);
            EXPECT_EQ(c.Valid, sound.IsValid() != FALSE);
            DWORD id = sound.CreateFromFile(SoundPath(L"pcm16.wav").c_str(), 0);
            EXPECT_EQ(c.Valid, id != 0);
            // A second init must not try again, even when the first one failed: ten calls stay
            // ten.
            sound.InitDirectSound(&m_Wnd);
            EXPECT_EQ(c.Calls, DeviceScript::Calls) << "initialised once";
        }
        // The functions are set on the class, not on an object, so they would otherwise outlast
        // this case.
        CDirectSound::SetDeviceFunctions(nullptr, nullptr);
    }
}

}  // namespace
