// CAudioPlayer on the test desktop's MCI MP3 player: play to the end notice,
// repeat, pause, resume and stop, and a new track that the old one's notice
// must not close. The test waits on the notices, never on time (the device
// may tell its end a moment before it reads as stopped).
#include "Sound.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "support/TestSupport.h"

namespace {

const DWORD WAIT_MS = 20000;  // a bound for a hung device, never a pace

std::wstring SoundPath(const wchar_t* name) { return zqtest::TestDir() + L"tablecore_sounds\\" + name; }

// Records each notice as it reaches the player, and "closed" when the
// device closes on a notice or on the player's later look at a device that
// told its end before it read as stopped.
class RecordingPlayer : public CAudioPlayer {
public:
    std::vector<std::string> Notices;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        UINT uBefore = GetDeviceType();
        if (message == MM_MCINOTIFY)
            Notices.push_back(wParam == MCI_NOTIFY_SUCCESSFUL   ? "successful"
                              : wParam == MCI_NOTIFY_ABORTED    ? "aborted"
                              : wParam == MCI_NOTIFY_SUPERSEDED ? "superseded"
                                                                : "failure");
        LRESULT result = CAudioPlayer::WindowProc(message, wParam, lParam);
        if (uBefore != 0 && GetDeviceType() == 0) Notices.push_back("closed");
        return result;
    }
    std::string Mode() {
        if (GetDeviceType() == 0) return "none";
        MCI_STATUS_PARMS status = {};
        status.dwItem = MCI_STATUS_MODE;
        if (mciSendCommandW(GetDeviceType(), MCI_STATUS, MCI_STATUS_ITEM, (DWORD_PTR)&status) != 0) return "error";
        switch (status.dwReturn) {
        case MCI_MODE_PLAY: return "playing";
        case MCI_MODE_PAUSE: return "paused";
        case MCI_MODE_STOP: return "stopped";
        default: return "mode " + std::to_string(status.dwReturn);
        }
    }
    DWORD Position() {
        MCI_STATUS_PARMS status = {};
        status.dwItem = MCI_STATUS_POSITION;
        mciSendCommandW(GetDeviceType(), MCI_STATUS, MCI_STATUS_ITEM, (DWORD_PTR)&status);
        return (DWORD)status.dwReturn;
    }
    // Pumps until the device has closed.
    bool WaitClosed() {
        return zqtest::PumpUntil([&] { return GetDeviceType() == 0; }, WAIT_MS);
    }
};

class AudioPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_Player.CreateEx(0, nullptr, L"player", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    }
    void TearDown() override {
        m_Player.Close();
        m_Player.DestroyWindow();
    }
    RecordingPlayer m_Player;
};

TEST_F(AudioPlayerTest, PlaysToItsEndNotice) {
    const std::wstring path = SoundPath(L"chime.mp3");
    ASSERT_TRUE(m_Player.Play(path.c_str(), false));
    EXPECT_NE(0u, m_Player.GetDeviceType());
    EXPECT_EQ(path, m_Player.GetAudioName());
    ASSERT_TRUE(m_Player.WaitClosed());
    EXPECT_EQ((std::vector<std::string>{"successful", "closed"}), m_Player.Notices);
    // the device is gone: nothing more plays
    EXPECT_TRUE(m_Player.RePlay());
    EXPECT_EQ(0u, m_Player.GetDeviceType());
    EXPECT_EQ(path, m_Player.GetAudioName());
}

TEST_F(AudioPlayerTest, RepeatPauseResumeStop) {
    ASSERT_TRUE(m_Player.Play(SoundPath(L"chime.mp3").c_str(), true));
    std::vector<std::string> seen = {m_Player.Mode()};
    // repeating: the position comes back to the start at least once
    DWORD highest = 0;
    bool wrapped = zqtest::PumpUntil(
        [&] {
            DWORD position = m_Player.Position();
            if (position + 100 < highest) return true;
            if (position > highest) highest = position;
            return false;
        },
        WAIT_MS);
    EXPECT_TRUE(wrapped) << "highest position " << highest;
    EXPECT_TRUE(m_Player.Notices.empty()) << "a loop sends no notice while it plays";
    EXPECT_TRUE(m_Player.Pause());
    seen.push_back(m_Player.Mode());
    EXPECT_TRUE(m_Player.Resume());
    seen.push_back(m_Player.Mode());
    EXPECT_TRUE(m_Player.Stop());
    EXPECT_TRUE(m_Player.WaitClosed());
    seen.push_back(m_Player.Mode());
    EXPECT_EQ((std::vector<std::string>{"playing", "paused", "playing", "none"}), seen);
    EXPECT_EQ((std::vector<std::string>{"aborted", "closed"}), m_Player.Notices);
}

TEST_F(AudioPlayerTest, NewTrackOutlivesTheOldTracksNotice) {
    ASSERT_TRUE(m_Player.Play(SoundPath(L"tune.mp3").c_str(), true));
    ASSERT_TRUE(m_Player.Play(SoundPath(L"chime.mp3").c_str(), false));
    EXPECT_EQ(SoundPath(L"chime.mp3"), m_Player.GetAudioName());
    ASSERT_TRUE(m_Player.WaitClosed());
    // the old track's notice leaves the new one playing; its own end closes it
    EXPECT_EQ((std::vector<std::string>{"aborted", "successful", "closed"}), m_Player.Notices);
}

TEST_F(AudioPlayerTest, ReplayPlaysOnFromWhereItIs) {
    ASSERT_TRUE(m_Player.Play(SoundPath(L"tune.mp3").c_str(), false));
    EXPECT_TRUE(m_Player.Pause());
    EXPECT_EQ("paused", m_Player.Mode());
    EXPECT_TRUE(m_Player.RePlay());
    EXPECT_EQ("playing", m_Player.Mode());
    ASSERT_TRUE(m_Player.WaitClosed());
    ASSERT_GE(m_Player.Notices.size(), 2u);
    EXPECT_EQ("successful", m_Player.Notices[m_Player.Notices.size() - 2]);
    EXPECT_EQ("closed", m_Player.Notices.back());
}

TEST_F(AudioPlayerTest, NothingOpen) {
    EXPECT_FALSE(m_Player.Play(SoundPath(L"missing.mp3").c_str(), false));
    EXPECT_EQ(0u, m_Player.GetDeviceType());
    EXPECT_TRUE(m_Player.Pause());
    EXPECT_TRUE(m_Player.Resume());
    EXPECT_TRUE(m_Player.Stop());
    EXPECT_TRUE(m_Player.RePlay());
    EXPECT_TRUE(m_Player.Close());
    EXPECT_EQ(0u, m_Player.GetDeviceType());
    ASSERT_TRUE(m_Player.Play(SoundPath(L"tune.mp3").c_str(), true));
    EXPECT_TRUE(m_Player.Close());
    EXPECT_EQ(0u, m_Player.GetDeviceType());
}

}  // namespace
