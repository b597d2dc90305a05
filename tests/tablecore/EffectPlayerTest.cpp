// The frame dialog's MP3 effect players on a recording MCI: the eight players
// made on first use as children 500 to 507 of the frame, each sound on the
// first free one, a ninth with all eight busy, a finished player taken again,
// the shared player, game sound off, a player whose play command fails and
// an end told before the device reads as stopped.
#include "GameFrameDlg.h"
#include "GlobalOption.h"
#include "TableCoreExport.h"
#include <gtest/gtest.h>
#include <digitalv.h>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include "support/TestSupport.h"

using namespace zqtest;

namespace {

// The devices the recording MCI opened: their player's control id and mode.
struct FakeDevice {
    int nPlayer;
    DWORD dwMode;
};
std::map<MCIDEVICEID, FakeDevice> g_Devices;
MCIDEVICEID g_wNextDevice = 1;
bool g_bFailPlay = false;

int PlayerOf(DWORD_PTR dwCallback) { return ::GetDlgCtrlID(reinterpret_cast<HWND>(dwCallback)); }

MCIERROR WINAPI RecordingMci(MCIDEVICEID wDeviceID, UINT uMessage, DWORD_PTR dwFlags, DWORD_PTR dwParam) {
    auto it = g_Devices.find(wDeviceID);
    int nPlayer = it != g_Devices.end() ? it->second.nPlayer : 0;
    switch (uMessage) {
    case MCI_OPEN: {
        MCI_OPEN_PARMSW* pOpen = reinterpret_cast<MCI_OPEN_PARMSW*>(dwParam);
        MCIDEVICEID wNew = g_wNextDevice++;
        g_Devices[wNew] = {PlayerOf(pOpen->dwCallback), MCI_MODE_STOP};
        pOpen->wDeviceID = wNew;
        Record(L"open %d %s%s", g_Devices[wNew].nPlayer, pOpen->lpstrElementName,
               (dwFlags & MCI_OPEN_TYPE) != 0 ? L" typed" : L"");
        return 0;
    }
    case MCI_PLAY: {
        MCI_PLAY_PARMS* pPlay = reinterpret_cast<MCI_PLAY_PARMS*>(dwParam);
        Record(L"play %d%s%s to %d", nPlayer, (dwFlags & MCI_NOTIFY) != 0 ? L" notify" : L"",
               (dwFlags & MCI_DGV_PLAY_REPEAT) != 0 ? L" repeat" : L"", PlayerOf(pPlay->dwCallback));
        if (g_bFailPlay) return MCIERR_HARDWARE;
        it->second.dwMode = MCI_MODE_PLAY;
        return 0;
    }
    case MCI_STATUS:
        reinterpret_cast<MCI_STATUS_PARMS*>(dwParam)->dwReturn = it != g_Devices.end() ? it->second.dwMode : 0;
        return it != g_Devices.end() ? 0 : MCIERR_INVALID_DEVICE_ID;
    case MCI_CLOSE:
        Record(L"close %d", nPlayer);
        g_Devices.erase(wDeviceID);
        return 0;
    case MCI_STOP: Record(L"stop %d", nPlayer); return 0;
    default: Record(L"command %u %d", uMessage, nPlayer); return 0;
    }
}

// The frame dialog's window without the components and the kernel: what
// the sound operations need of it.
class CSoundFrame : public CGameFrameDlg {
public:
    CSoundFrame() : CGameFrameDlg(nullptr, false) {}

protected:
    BOOL OnInitDialog() override { return CDialog::OnInitDialog(); }
};

class EffectPlayers : public ::testing::Test {
protected:
    void SetUp() override {
        g_Devices.clear();
        g_wNextDevice = 1;
        g_bFailPlay = false;
        CAudioPlayer::SetMciFunction(RecordingMci);
        m_pFrame.reset(new CSoundFrame);
        // the frame's template is TableCore's
        HINSTANCE hOld = AfxGetResourceHandle();
        AfxSetResourceHandle(GetTableCoreInstance());
        BOOL bCreated = m_pFrame->Create(IDD_GAME_FRAME, nullptr);
        AfxSetResourceHandle(hOld);
        ASSERT_TRUE(bCreated);
        TakeLog();
    }
    void TearDown() override {
        // the players close their devices on the recording MCI
        if (m_pFrame->GetSafeHwnd() != nullptr) m_pFrame->DestroyWindow();
        m_pFrame.reset();
        CAudioPlayer::SetMciFunction(nullptr);
        TakeLog();
    }
    bool PlayEffect(bool bShared = false) { return m_Frame().PlayMp3Sound(L"C:\\snd\\", L"tune.mp3", bShared); }
    // The player windows 500 to 507 that exist.
    std::vector<int> Players() {
        std::vector<int> v;
        for (int i = 500; i < 508; i++)
            if (m_Frame().GetDlgItem(i) != nullptr) v.push_back(i);
        return v;
    }
    // The device of a player plays to its end: the driver's notice reaches
    // the window its play named.
    void Finish(int nPlayer) {
        for (auto& d : g_Devices) {
            if (d.second.nPlayer != nPlayer) continue;
            d.second.dwMode = MCI_MODE_STOP;
            m_Frame().GetDlgItem(nPlayer)->SendMessage(MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, d.first);
            return;
        }
        ADD_FAILURE() << "no device on " << nPlayer;
    }

    std::unique_ptr<CSoundFrame> m_pFrame;
    CSoundFrame& m_Frame() { return *m_pFrame; }
};

TEST_F(EffectPlayers, EightBusyThenTheNinthPlaysNothing) {
    EXPECT_EQ(std::vector<int>{}, Players());
    std::vector<std::wstring> Expected;
    for (int i = 0; i < 8; i++) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(PlayEffect());
        // made on first use, one more each time, children of the frame
        std::vector<int> Made;
        for (int n = 500; n <= 500 + i; n++) Made.push_back(n);
        EXPECT_EQ(Made, Players());
        EXPECT_EQ(m_Frame().GetSafeHwnd(), ::GetParent(m_Frame().GetDlgItem(500 + i)->GetSafeHwnd()));
        Expected = {L"open " + std::to_wstring(500 + i) + L" C:\\snd\\tune.mp3",
                    L"play " + std::to_wstring(500 + i) + L" notify to " + std::to_wstring(500 + i)};
        EXPECT_EQ(Expected, TakeLog());
    }
    EXPECT_EQ(nullptr, m_Frame().GetaudioPlayer(nullptr));
    // all eight busy: nothing opens, and the answer is still true
    EXPECT_TRUE(PlayEffect());
    EXPECT_EQ(std::vector<std::wstring>{}, TakeLog());
    EXPECT_EQ(8u, g_Devices.size());
}

TEST_F(EffectPlayers, AFinishedPlayerIsTakenAgain) {
    for (int i = 0; i < 8; i++) ASSERT_TRUE(PlayEffect());
    TakeLog();
    // the notice of a device that still plays keeps it
    m_Frame().GetDlgItem(505)->SendMessage(MM_MCINOTIFY, MCI_NOTIFY_SUPERSEDED, 6);
    EXPECT_EQ(nullptr, m_Frame().GetaudioPlayer(nullptr));
    Finish(505);
    Finish(502);
    EXPECT_EQ((std::vector<std::wstring>{L"close 505", L"close 502"}), TakeLog());
    CAudioPlayer* pFree = m_Frame().GetaudioPlayer(nullptr);
    ASSERT_NE(nullptr, pFree);
    EXPECT_EQ(502, pFree->GetDlgCtrlID());
    EXPECT_TRUE(PlayEffect());
    EXPECT_TRUE(PlayEffect());
    EXPECT_TRUE(PlayEffect());
    EXPECT_EQ((std::vector<std::wstring>{L"open 502 C:\\snd\\tune.mp3", L"play 502 notify to 502",
                                         L"open 505 C:\\snd\\tune.mp3", L"play 505 notify to 505"}),
              TakeLog());
}

TEST_F(EffectPlayers, SharedPlayerAndTheSoundSwitch) {
    for (int i = 0; i < 8; i++) ASSERT_TRUE(PlayEffect());
    TakeLog();
    // the shared player plays while the eight are busy, one sound at a time
    EXPECT_TRUE(PlayEffect(true));
    EXPECT_TRUE(m_Frame().PlayMp3Sound(L"C:\\snd\\", L"chime.mp3", true));
    EXPECT_EQ((std::vector<std::wstring>{L"open 508 C:\\snd\\tune.mp3", L"play 508 notify to 508", L"close 508",
                                         L"open 508 C:\\snd\\chime.mp3", L"play 508 notify to 508"}),
              TakeLog());
    // the program folder's form
    Finish(500);
    TakeLog();
    wchar_t szSaved[MAX_PATH];
    wcscpy(szSaved, g_GlobalOption.m_szProgramFolder);
    wcscpy(g_GlobalOption.m_szProgramFolder, L"D:\\Games\\");
    EXPECT_TRUE(m_Frame().PlayMp3Sound(L"Sound\\win.mp3", false));
    wcscpy(g_GlobalOption.m_szProgramFolder, szSaved);
    EXPECT_EQ((std::vector<std::wstring>{L"open 500 D:\\Games\\Sound\\win.mp3", L"play 500 notify to 500"}), TakeLog());
    // game sound off: nothing plays, the answer is true
    Finish(501);
    TakeLog();
    m_Frame().EnableGameSound(false);
    EXPECT_TRUE(PlayEffect());
    EXPECT_TRUE(PlayEffect(true));
    m_Frame().EnableGameSound(true);
    EXPECT_EQ(std::vector<std::wstring>{}, TakeLog());
    EXPECT_TRUE(PlayEffect());
    EXPECT_EQ((std::vector<std::wstring>{L"open 501 C:\\snd\\tune.mp3", L"play 501 notify to 501"}), TakeLog());
}

TEST_F(EffectPlayers, AFailedPlayFreesItsDevice) {
    g_bFailPlay = true;
    EXPECT_TRUE(PlayEffect());
    EXPECT_EQ((std::vector<std::wstring>{L"open 500 C:\\snd\\tune.mp3", L"play 500 notify to 500", L"close 500"}),
              TakeLog());
    EXPECT_TRUE(g_Devices.empty());
    // the player is free for the next sound
    g_bFailPlay = false;
    EXPECT_TRUE(PlayEffect());
    EXPECT_EQ((std::vector<std::wstring>{L"open 500 C:\\snd\\tune.mp3", L"play 500 notify to 500"}), TakeLog());
}

// The driver tells a track's end while the device still reads as playing:
// the player looks again until it reads as stopped, then frees its device;
// a track that truly plays on outlives the looks.
TEST_F(EffectPlayers, AnEndToldBeforeTheDeviceStopped) {
    ASSERT_TRUE(PlayEffect());
    ASSERT_TRUE(PlayEffect());
    TakeLog();
    CWnd* pFirst = m_Frame().GetDlgItem(500);
    CWnd* pSecond = m_Frame().GetDlgItem(501);
    pFirst->SendMessage(MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 0);
    for (int i = 0; i < 5; i++) pFirst->SendMessage(WM_TIMER, 1, 0);
    EXPECT_EQ(std::vector<std::wstring>{}, TakeLog()) << "still playing: kept";
    // the player's own timer sees it stopped
    g_Devices[1].dwMode = MCI_MODE_STOP;
    EXPECT_TRUE(PumpUntil([] { return g_Devices.count(1) == 0; }, 5000));
    EXPECT_EQ(std::vector<std::wstring>{L"close 500"}, TakeLog());
    EXPECT_EQ(500, m_Frame().GetaudioPlayer(nullptr)->GetDlgCtrlID());
    // an old track's end while the new one plays on: the looks run out
    pSecond->SendMessage(MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 0);
    for (int i = 0; i < 40; i++) pSecond->SendMessage(WM_TIMER, 1, 0);
    g_Devices[2].dwMode = MCI_MODE_STOP;
    pSecond->SendMessage(WM_TIMER, 1, 0);
    Pump(100);
    EXPECT_EQ(std::vector<std::wstring>{}, TakeLog());
    EXPECT_EQ(1u, g_Devices.count(2));
}

TEST_F(EffectPlayers, BackgroundPlayerLoops) {
    m_Frame().EnableBGSound(true);
    EXPECT_TRUE(m_Frame().PlayMp3SoundBG(L"C:\\snd\\", L"tune.mp3", true));
    EXPECT_TRUE(m_Frame().StopMp3SoundBG());
    m_Frame().EnableBGSound(false);
    EXPECT_FALSE(m_Frame().PlayMp3SoundBG(L"C:\\snd\\", L"tune.mp3", true));
    EXPECT_EQ((std::vector<std::wstring>{L"open 509 C:\\snd\\tune.mp3", L"play 509 notify repeat to 509", L"stop 509"}),
              TakeLog());
}

}  // namespace
