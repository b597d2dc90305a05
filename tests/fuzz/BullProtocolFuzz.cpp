// The ox betting game's server messages and scenes through their decoders,
// each body at the end of a guarded page. A body is taken only at its exact
// size (records: whole ones); what is taken holds areas and chairs the
// handlers can index with; a refused body leaves the record as it was.
// An input is: WORD sub command (0xFF00 + status for a scene), then the body.
#include "FuzzFolder.h"
#include "FuzzHarness.h"
#include "FuzzPages.h"
#include "games/bullclient/BullProtocol.h"
#include <string.h>

namespace {

using zqfuzz::Bytes;

// A first word with 0xFF in its high byte goes to the scene decoder and its low byte is the
// status, so 0xFF00 + GS_FREE asks for a free scene.
const WORD kSceneMark = 0xFF00;

// Areas count from 1, so 0 is out of range; chairs below count from 0.
bool Area(BYTE a) { return a >= 1 && a <= AREA_COUNT; }
bool Chair(WORD w) { return w < GAME_PLAYER; }
// A banker field may also hold INVALID_CHAIR, so a handler must rule that value out before it
// indexes by chair.
bool Banker(WORD w) { return w < GAME_PLAYER || w == INVALID_CHAIR; }

// Gives the exact body size for a fixed-size message. SUB_S_SEND_RECORD is left out because its
// length varies; Run deals with it before calling here.
size_t SizeOf(WORD wSub) {
    switch (wSub) {
    case SUB_S_GAME_FREE: return sizeof(tagGameFree);
    case SUB_S_GAME_START: return sizeof(tagGameStart);
    case SUB_S_PLACE_JETTON: return sizeof(tagPlaceJetton);
    case SUB_S_GAME_END: return sizeof(tagGameEnd);
    case SUB_S_APPLY_BANKER: return sizeof(tagApplyBanker);
    case SUB_S_CHANGE_BANKER: return sizeof(tagChangeBanker);
    case SUB_S_PLACE_JETTON_FAIL: return sizeof(tagPlaceJettonFail);
    case SUB_S_CANCEL_BANKER: return sizeof(tagCancelBanker);
    case SUB_S_CONTROL_REPLY: return sizeof(tagControlReply);
    case SUB_S_PLAYER_BETS: return sizeof(tagPlayerBets);
    }
    // No struct has size 0, so 0 can stand for a sub command without a fixed layout.
    return 0;
}

// Builds an input from a zeroed body and (offset, value) pairs. Offsets count from the body, not
// the input, and must stay below cbBody, as the indexing is unchecked.
Bytes Seed(WORD wSub, size_t cbBody, std::initializer_list<std::pair<size_t, BYTE>> Bytes_) {
    Bytes Data;
    zqfuzz::PutWord(Data, wSub);
    Bytes Body(cbBody, 0);
    for (auto& b : Bytes_) Body[b.first] = b.second;
    Data.insert(Data.end(), Body.begin(), Body.end());
    return Data;
}

// Run predicts from the sub command and size what a decoder may take, then compares. Records are
// filled with a known pattern beforehand, so a write by a refusing decoder shows.
class BullProtocolDriver : public zqfuzz::Driver {
public:
    BullProtocolDriver() : m_Body(0x10000) {}
    bool Start() override { return m_Folder.Enter(L"BullProtocol"); }

    // Body lengths are plain numbers, not sizeof, so a struct that changes size turns its seed
    // into a body of the wrong length.
    std::vector<Bytes> Seeds() override {
        return {
            Seed(SUB_S_GAME_FREE, 1, {{0, 20}}),
            Seed(SUB_S_GAME_START, 432, {{0, 0xFF}, {1, 0xFF}, {24, 30}, {32, 1}}),
            Seed(SUB_S_PLACE_JETTON, 24, {{0, 99}, {2, 4}, {8, 0x10}}),
            Seed(SUB_S_GAME_END, 96, {{1, 0x41}, {27, 0x0D}}),
            Seed(SUB_S_APPLY_BANKER, 2, {{0, 5}}),
            Seed(SUB_S_CHANGE_BANKER, 16, {{0, 0xFF}, {1, 0xFF}}),
            Seed(SUB_S_SEND_RECORD, 12, {{0, 1}, {5, 1}, {11, 1}}),
            Seed(SUB_S_PLACE_JETTON_FAIL, 16, {{2, 1}}),
            Seed(SUB_S_CANCEL_BANKER, 64, {{0, 'a'}}),
            Seed(SUB_S_CONTROL_REPLY, 22, {{0, 1}, {1, 2}, {2, 5}, {3, 3}}),
            Seed(SUB_S_PLAYER_BETS, 112, {{0, 42}, {2, 'b'}}),
            Seed(kSceneMark + GS_FREE, 96, {{0, 1}, {16, 0xFF}, {17, 0xFF}}),
            Seed(kSceneMark + GS_BETTING, 656, {{538, 3}, {617, GS_BETTING}}),
            Seed(kSceneMark + GS_GAME_END, 656, {{538, 0xFF}, {539, 0xFF}, {617, GS_GAME_END}}),
        };
    }
    // 24, 96, 432 and 656 are also body lengths used in Seeds.
    std::vector<DWORD> Bounds() override { return {0, 1, 4, 5, 99, 100, 101, 0xFFFF, 24, 96, 432, 656}; }

    zqfuzz::Verdict Run(const Bytes& Data) override {
        // The first test keeps the subtraction from wrapping; the second keeps the body length
        // within the WORD the decoders take. The longest input is thus 65537 bytes.
        if (Data.size() < 2 || Data.size() - 2 > 0xFFFF) return zqfuzz::Refused;
        const WORD wSub = zqfuzz::GetWord(Data.data());
        const WORD wSize = (WORD)(Data.size() - 2);
        BYTE* pBody = m_Body.Place(wSize, 0);
        // An input of two bytes has an empty body, and Data[2] would then lie past the end of the
        // vector.
        if (wSize) memcpy(pBody, &Data[2], wSize);

        if ((wSub & 0xFF00) == kSceneMark) {
            const BYTE cbStatus = (BYTE)wSub;
            tagBullScene Scene, Before;
            memset(&Scene, 0xA5, sizeof(Scene));
            Before = Scene;
            const bool bTaken = DecodeGameScene(cbStatus, pBody, wSize, Scene);
            if (!bTaken) {
                // Scene and Before start out identical, so a difference means the decoder wrote
                // before it had finished checking.
                if (memcmp(&Scene.Play, &Before.Play, sizeof(tagStatusPlay)) != 0) zqfuzz::Fail("a refused scene changed the record");
                return zqfuzz::Refused;
            }
            if (cbStatus == GS_FREE) {
                if (wSize != sizeof(tagStatusFree) || !Banker(Scene.Free.wBankerUser)) zqfuzz::Fail("free scene taken");
            } else if (cbStatus != GS_BETTING && cbStatus != GS_GAME_END) {
                zqfuzz::Fail("scene of status %u taken", cbStatus);
            } else if (wSize != sizeof(tagStatusPlay) || !Banker(Scene.Play.wBankerUser) ||
                       (Scene.Play.cbGameStatus != GS_BETTING && Scene.Play.cbGameStatus != GS_GAME_END)) {
                // Both playing statuses share one layout. The status inside the body must be one
                // of the two but need not equal the one asked for: GS_BETTING with a body saying
                // GS_GAME_END passes.
                zqfuzz::Fail("playing scene taken");
            }
            return zqfuzz::Accepted;
        }

        tagBullMessage Message, Before;
        memset(&Message, 0xA5, sizeof(Message));
        Before = Message;
        const bool bTaken = DecodeGameMessage(wSub, pBody, wSize, Message);
        if (wSub == SUB_S_SEND_RECORD) {
            // An empty body is a whole number of records too, so it must be taken, with a count of
            // 0.
            if (bTaken != (wSize % sizeof(tagServerGameRecord) == 0)) zqfuzz::Fail("records of %u bytes taken %d", wSize, bTaken);
            if (bTaken) {
                // The literal 4 pins the record size: 12 bytes must give 3 records.
                if (Message.wRecordCount != wSize / 4) zqfuzz::Fail("%u records of %u bytes", Message.wRecordCount, wSize);
                // Every record lies inside the body: the last one's last byte is read.
                volatile BYTE cbLast = 0;
                // The volatile target keeps the compiler from dropping the reads; a count too high
                // would run into the guard page and trap.
                for (WORD i = 0; i < Message.wRecordCount; i++) cbLast = Message.pRecords[i].cbWinArea4;
                (void)cbLast;
            }
            return bTaken ? zqfuzz::Accepted : zqfuzz::Refused;
        }
        const size_t cbWant = SizeOf(wSub);
        if (cbWant == 0) {
            // The decoder must accept a sub command it does not know, whatever the body size.
            if (!bTaken) zqfuzz::Fail("unknown sub command %u refused", wSub);
            return zqfuzz::Accepted;
        }
        if (!bTaken) {
            if (memcmp(&Message.GameStart, &Before.GameStart, sizeof(tagGameStart)) != 0) zqfuzz::Fail("a refused body changed the record");
            return zqfuzz::Refused;
        }
        if (wSize != cbWant) zqfuzz::Fail("sub %u of %u bytes taken", wSub, wSize);
        // Messages without a case here have no value to check beyond their size.
        bool bGood = true;
        switch (wSub) {
        case SUB_S_GAME_START: bGood = Banker(Message.GameStart.wBankerUser); break;
        case SUB_S_PLACE_JETTON: bGood = Chair(Message.PlaceJetton.wChairID) && Area(Message.PlaceJetton.cbJettonArea); break;
        case SUB_S_CHANGE_BANKER: bGood = Banker(Message.ChangeBanker.wBankerUser); break;
        case SUB_S_PLACE_JETTON_FAIL: bGood = Area(Message.PlaceJettonFail.cbJettonArea); break;
        // wcsnlen returns its limit when it finds no terminator, so a result below 32 proves the
        // name ends inside its field.
        case SUB_S_CANCEL_BANKER: bGood = wcsnlen(Message.CancelBanker.szCancelUser, 32) < 32; break;
        case SUB_S_PLAYER_BETS:
            bGood = Chair(Message.PlayerBets.wChairID) && wcsnlen(Message.PlayerBets.szNickName, 39) < 39;
            break;
        }
        if (!bGood) zqfuzz::Fail("sub %u taken with a value out of range", wSub);
        return zqfuzz::Accepted;
    }

private:
    zqfuzz::RunFolder m_Folder;
    zqfuzz::GuardedBuffer<BYTE> m_Body;
};

}  // namespace

ZQ_FUZZ_DRIVER(BullProtocolDriver)
