// The ox game dialog's table fed whole sequences of server messages and
// scenes, with the player's clicks, clocks and robot ticks between them,
// against the dialog tests' recording sink. Each body ends at a guarded
// page. Checked: nothing traps; a refused message or scene leaves no call on
// the sink; the robot queue is empty after its longest delay of ticks.
// An input is a run of steps: BYTE kind (0 message, 1 scene, 2 bet, 3 banker
// request, 4 hand opened, 5 clock, 6 robot tick), WORD value (the sub, the
// status, the area, the hand, the clock id), WORD size, then the body (for a
// bet: a LONGLONG chip; for a clock: the seconds in its first byte).
#include "FuzzFolder.h"
#include "FuzzHarness.h"
#include "FuzzPages.h"
#include "bullclient/dialog/BullTableSinkLog.h"
#include <string.h>

namespace {

using zqfuzz::Bytes;

enum { STEP_MESSAGE, STEP_SCENE, STEP_BET, STEP_BANKER, STEP_OPEN, STEP_CLOCK, STEP_TICK, STEP_KINDS };
const size_t kMaxSteps = 64;

void PutStep(Bytes& Data, BYTE cbKind, WORD wValue, const Bytes& Body) {
    Data.push_back(cbKind);
    zqfuzz::PutWord(Data, wValue);
    zqfuzz::PutWord(Data, (WORD)Body.size());
    Data.insert(Data.end(), Body.begin(), Body.end());
}

template <class T> Bytes BodyOf(const T& Body) {
    const BYTE* p = reinterpret_cast<const BYTE*>(&Body);
    return Bytes(p, p + sizeof(Body));
}

class BullTableDriver : public zqfuzz::Driver {
public:
    BullTableDriver() : m_Body(0x10000) {}
    bool Start() override { return m_Folder.Enter(L"BullTable"); }

    std::vector<Bytes> Seeds() override {
        tagStatusFree Free = {};
        Free.cbTimeLeave = 5;
        Free.llUserMaxScore = 1000000;
        Free.wBankerUser = INVALID_CHAIR;
        Free.cbSystemBanker = 1;
        Free.llAreaLimitScore = 5000000;
        tagGameStart Start = {};
        Start.wBankerUser = 3;
        Start.llBankerScore = 8000000;
        Start.llUserMaxScore = 1000000;
        Start.cbTimeLeave = 10;
        Start.dwRealPlayer[5] = 1;
        tagPlaceJetton Robot = {};
        Robot.wChairID = 7;
        Robot.cbJettonArea = 2;
        Robot.llJettonScore = 1000;
        Robot.cbAndroid = 1;
        tagGameEnd End = {};
        End.cbTimeLeave = 20;
        for (int i = 0; i < HAND_COUNT; i++)
            for (int j = 0; j < 5; j++) End.cbTableCard[i][j] = (BYTE)(0x01 + i + 2 * j);
        End.cbDealCard = 0x27;
        tagPlaceJettonFail Fail = {};
        Fail.wPlaceUser = 5;
        Fail.cbJettonArea = 1;
        Fail.llPlaceScore = 100;
        tagStatusPlay Play = {};
        Play.llUserJettonScore[1] = 100;
        Play.cbTimeLeave = 4;
        Play.cbGameStatus = GS_GAME_END;
        LONGLONG llChip = 100;
        Bytes Game, Joined;
        PutStep(Game, STEP_SCENE, GS_FREE, BodyOf(Free));
        PutStep(Game, STEP_MESSAGE, SUB_S_GAME_START, BodyOf(Start));
        PutStep(Game, STEP_BET, 1, BodyOf(llChip));
        PutStep(Game, STEP_MESSAGE, SUB_S_PLACE_JETTON, BodyOf(Robot));
        PutStep(Game, STEP_TICK, 0, {});
        PutStep(Game, STEP_MESSAGE, SUB_S_PLACE_JETTON_FAIL, BodyOf(Fail));
        PutStep(Game, STEP_BANKER, 1, {});
        PutStep(Game, STEP_CLOCK, IDI_PLACE_JETTON, {0});
        PutStep(Game, STEP_MESSAGE, SUB_S_GAME_END, BodyOf(End));
        PutStep(Game, STEP_OPEN, 0xFFFF, {});
        PutStep(Game, STEP_OPEN, 2, {});
        PutStep(Game, STEP_CLOCK, IDI_DISPATCH_CARD, {5});
        PutStep(Game, STEP_MESSAGE, SUB_S_GAME_FREE, {9});
        PutStep(Joined, STEP_SCENE, GS_GAME_END, BodyOf(Play));
        PutStep(Joined, STEP_MESSAGE, SUB_S_SEND_RECORD, {1, 0, 0, 1, 0, 1, 1, 0});
        PutStep(Joined, STEP_BANKER, 0, {});
        return {Game, Joined};
    }
    std::vector<DWORD> Bounds() override { return {0, 1, 4, 5, 99, 100, 101, 0xFFFF, 24, 96, 432, 656}; }

    zqfuzz::Verdict Run(const Bytes& Data) override {
        bulltest::CSinkLog Sink;
        Sink.m_pMe = &Sink.AddUser(5, 10001, L"player1", 500000);
        Sink.AddUser(3, 20004, L"banker", 8000000);
        Sink.AddUser(7, 20008, L"robot", 3000);
        CBullTable Table(Sink);
        bool bAllTaken = true;
        size_t nAt = 0;
        for (size_t nStep = 0; nStep < kMaxSteps && nAt + 5 <= Data.size(); nStep++) {
            const BYTE cbKind = Data[nAt] % STEP_KINDS;
            const WORD wValue = zqfuzz::GetWord(&Data[nAt + 1]);
            WORD wSize = zqfuzz::GetWord(&Data[nAt + 3]);
            nAt += 5;
            if (wSize > Data.size() - nAt) wSize = (WORD)(Data.size() - nAt);
            BYTE* pBody = m_Body.Place(wSize, 0);
            if (wSize) memcpy(pBody, &Data[nAt], wSize);
            nAt += wSize;
            Sink.m_llCurrentJetton = wSize >= 8 ? *reinterpret_cast<const LONGLONG*>(pBody) : 0;
            for (int i = 0; i < HAND_COUNT; i++) Sink.m_bOpenMode[i] = (wValue >> i) & 1;
            Sink.Take();
            bool bTaken = true;
            switch (cbKind) {
            case STEP_MESSAGE: bTaken = Table.OnGameMessage(wValue, pBody, wSize); break;
            case STEP_SCENE: bTaken = Table.OnGameScene((BYTE)wValue, pBody, wSize); break;
            case STEP_BET: Table.OnPlaceJetton((BYTE)wValue, Sink.m_llCurrentJetton); break;
            case STEP_BANKER: Table.OnApplyBanker((wValue & 1) != 0); break;
            case STEP_OPEN: Table.OnCardOpened((short)wValue); break;
            case STEP_CLOCK: Table.OnTimerMessage(5, wSize ? pBody[0] : 0, wValue); break;
            default: Table.OnRobotTimer(); break;
            }
            if (!bTaken) {
                bAllTaken = false;
                if (!Sink.m_Lines.empty()) zqfuzz::Fail("a refused step %u/%u left %s", cbKind, wValue,
                                                        Sink.m_Lines[0].c_str());
            }
        }
        for (int i = 0; i < 10; i++) Table.OnRobotTimer();
        if (Table.GetRobotCount() != 0) zqfuzz::Fail("%u robot bets left after 1000 ms", (UINT)Table.GetRobotCount());
        return bAllTaken ? zqfuzz::Accepted : zqfuzz::Refused;
    }

private:
    zqfuzz::RunFolder m_Folder;
    zqfuzz::GuardedBuffer<BYTE> m_Body;
};

}  // namespace

ZQ_FUZZ_DRIVER(BullTableDriver)
