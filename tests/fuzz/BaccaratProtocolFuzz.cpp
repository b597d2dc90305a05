// The baccarat game's server messages and scenes through their decoders,
// each body at the end of a guarded page. A body is taken only at its exact
// size (records: whole ones); what is taken holds areas, banker chairs and
// card counts the rules can index with, and a taken hand goes through the
// rules; a refused body leaves the record as it was.
// An input is: WORD sub command (0xFF00 + status for a scene), then the body.
#include "FuzzFolder.h"
#include "FuzzHarness.h"
#include "FuzzPages.h"
#include "games/baccarat/BaccaratProtocol.h"
#include <string.h>
#include <string>

namespace {

using zqfuzz::Bytes;

// Feeds one input to the scene decoder or the message decoder and checks the outcome against rules
// restated here, independently of the decoders. The leading word picks the path: a high byte of
// 0xFF means a scene with its status in the low byte, anything else is a sub command. Records are
// filled with a pattern beforehand so that a refused input which still wrote something is noticed.
// Accepted hands go on to CheckHand, but only after their card counts have passed, because the
// rules index with them.
const WORD kSceneMark = 0xFF00;

// Areas count from 1, so 0 is out of range and AREA_COUNT itself is in.
bool Area(BYTE a) { return a >= 1 && a <= AREA_COUNT; }
// INVALID_CHAIR passes although it is no index, so code that uses an accepted banker as a chair
// must test for it first.
bool Banker(WORD w) { return w < GAME_PLAYER || w == INVALID_CHAIR; }
// Each side holds two or three cards; the card array has room for three per side.
bool Dealt(const BYTE n[2]) { return n[0] >= 2 && n[0] <= 3 && n[1] >= 2 && n[1] <= 3; }

// Gives the exact body size for a sub command, or 0 for one not listed. SUB_S_SEND_RECORD is left
// out because its length varies, so Run must deal with it before asking here.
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
    }
    return 0;
}

// Builds an input from the sub command and a zeroed body with single bytes set by offset, such as
// 2 bytes with {0, 5} giving a body of 05 00. Offsets are not checked and must stay below cbBody.
Bytes Seed(WORD wSub, size_t cbBody, std::initializer_list<std::pair<size_t, BYTE>> Set) {
    Bytes Data;
    zqfuzz::PutWord(Data, wSub);
    Bytes Body(cbBody, 0);
    for (auto& b : Set) Body[b.first] = b.second;
    Data.insert(Data.end(), Body.begin(), Body.end());
    return Data;
}

// The rules on a taken hand: results in their ranges, text bounded.
void CheckHand(const BYTE cbCount[2], const BYTE cbCards[2][3]) {
    tagHandRecord Hand = MakeHandRecord(cbCount, cbCards);
    BYTE w, k, pp, bp;
    CGameLogic::DeduceWinner(Hand, w, k, pp, bp);
    if (w < 1 || w > 3 || (k != 0 && (k < 4 || k > 6)) || pp > 1 || bp > 1) zqfuzz::Fail("results %u %u %u %u", w, k, pp, bp);
    std::wstring strText;
    // Walks through every stage of the deal from two cards a side up to the full hand: 3 and 2
    // cards give the stages 2,2 and 3,2. The length is checked once, after the last stage.
    for (BYTE sp = 2; sp <= Hand.cbPlayerCount; sp++)
        for (BYTE sb = 2; sb <= Hand.cbBankerCount; sb++) CGameLogic::UpdateCardExplain(Hand, sp, sb, strText);
    if (strText.size() > 200) zqfuzz::Fail("explanation of %u characters", (unsigned)strText.size());
}

class BaccaratProtocolDriver : public zqfuzz::Driver {
public:
    // 0x10000 bytes hold the largest body Run lets through, 0xFFFF.
    BaccaratProtocolDriver() : m_Body(0x10000) {}
    bool Start() override { return m_Folder.Enter(L"BaccaratProtocol"); }

    std::vector<Bytes> Seeds() override {
        return {
            Seed(SUB_S_GAME_FREE, 1, {{0, 10}}),
            Seed(SUB_S_GAME_START, 32, {{0, 0xFF}, {1, 0xFF}, {24, 20}}),
            Seed(SUB_S_PLACE_JETTON, 24, {{0, 12}, {2, 8}, {9, 1}}),
            Seed(SUB_S_GAME_END, 64, {{1, 3}, {2, 2}, {3, 0x09}, {4, 0x19}, {5, 0x21}, {6, 0x2D}, {7, 0x05}}),
            Seed(SUB_S_APPLY_BANKER, 2, {{0, 5}}),
            Seed(SUB_S_CHANGE_BANKER, 16, {{0, 99}}),
            Seed(SUB_S_SEND_RECORD, 15, {{0, 4}, {3, 8}, {6, 1}, {13, 9}}),
            Seed(SUB_S_PLACE_JETTON_FAIL, 16, {{0, 6}}),
            Seed(SUB_S_CANCEL_BANKER, 66, {{2, 'a'}}),
            Seed(kSceneMark + GS_FREE, 72, {{16, 0xFF}, {17, 0xFF}}),
            Seed(kSceneMark + GS_BETTING, 232, {{160, 3}, {225, GS_BETTING}}),
            Seed(kSceneMark + GS_GAME_END, 232, {{152, 2}, {153, 3}, {154, 0x0D}, {157, 0x01}, {225, GS_GAME_END}}),
        };
    }
    std::vector<DWORD> Bounds() override { return {0, 1, 2, 3, 4, 8, 9, 99, 100, 0xFFFF, 5, 64, 72, 232}; }

    zqfuzz::Verdict Run(const Bytes& Data) override {
        // The first test makes sure there is a sub command to read, and also keeps the subtraction
        // from wrapping round. The upper limit makes the cast to WORD below lossless.
        if (Data.size() < 2 || Data.size() - 2 > 0xFFFF) return zqfuzz::Refused;
        const WORD wSub = zqfuzz::GetWord(Data.data());
        const WORD wSize = (WORD)(Data.size() - 2);
        BYTE* pBody = m_Body.Place(wSize, 0);
        if (wSize) memcpy(pBody, &Data[2], wSize);

        // The scene test comes first, so no sub command from 0xFF00 upwards can reach the message
        // decoder.
        if ((wSub & 0xFF00) == kSceneMark) {
            const BYTE cbStatus = (BYTE)wSub;
            tagBaccaratScene Scene, Before;
            // With zeroes a stray write of 0 would go unnoticed; 0xA5 makes it visible in the
            // comparison with Before.
            memset(&Scene, 0xA5, sizeof(Scene));
            Before = Scene;
            if (!DecodeGameScene(cbStatus, pBody, wSize, Scene)) {
                if (memcmp(&Scene.Play, &Before.Play, sizeof(tagStatusPlay)) != 0) zqfuzz::Fail("a refused scene changed the record");
                return zqfuzz::Refused;
            }
            if (cbStatus == GS_FREE) {
                if (wSize != sizeof(tagStatusFree) || !Banker(Scene.Free.wBankerUser)) zqfuzz::Fail("free scene taken");
                return zqfuzz::Accepted;
            }
            const tagStatusPlay& p = Scene.Play;
            // The status in the leading word and the one inside the body are checked separately,
            // since they come from different bytes and need not agree.
            if ((cbStatus != GS_BETTING && cbStatus != GS_GAME_END) || wSize != sizeof(tagStatusPlay) || !Banker(p.wBankerUser) ||
                (p.cbGameStatus != GS_BETTING && p.cbGameStatus != GS_GAME_END))
                zqfuzz::Fail("playing scene taken");
            // The status inside the body decides whether there is a hand to check. While betting,
            // the card counts are not restricted and must not be used as indexes.
            if (p.cbGameStatus == GS_GAME_END) {
                if (!Dealt(p.cbCardCount)) zqfuzz::Fail("card counts %u and %u taken", p.cbCardCount[0], p.cbCardCount[1]);
                CheckHand(p.cbCardCount, p.cbTableCard);
            }
            return zqfuzz::Accepted;
        }

        tagBaccaratMessage Message, Before;
        memset(&Message, 0xA5, sizeof(Message));
        Before = Message;
        const bool bTaken = DecodeGameMessage(wSub, pBody, wSize, Message);
        if (wSub == SUB_S_SEND_RECORD) {
            // Any whole number of records is taken, including none: an empty body leaves a
            // remainder of 0 and must be accepted with a count of 0.
            if (bTaken != (wSize % sizeof(tagServerGameRecord) == 0)) zqfuzz::Fail("records of %u bytes taken %d", wSize, bTaken);
            if (bTaken) {
                // A record is 5 bytes, so a body of 15 must give 3 records.
                if (Message.wRecordCount != wSize / 5) zqfuzz::Fail("%u records of %u bytes", Message.wRecordCount, wSize);
                // Volatile keeps the reads from being optimised away. Touching each record makes a
                // pointer or count that runs past the body hit the guard page.
                volatile BYTE cbLast = 0;
                for (WORD i = 0; i < Message.wRecordCount; i++) cbLast = Message.pRecords[i].cbBankerCount;
                (void)cbLast;
            }
            return bTaken ? zqfuzz::Accepted : zqfuzz::Refused;
        }
        const size_t cbWant = SizeOf(wSub);
        // A sub command the table does not know must be accepted, whatever its body; refusing it
        // counts as a failure.
        if (cbWant == 0) {
            if (!bTaken) zqfuzz::Fail("unknown sub command %u refused", wSub);
            return zqfuzz::Accepted;
        }
        if (!bTaken) {
            if (memcmp(&Message.CancelBanker, &Before.CancelBanker, sizeof(tagGameEnd)) != 0) zqfuzz::Fail("a refused body changed the record");
            return zqfuzz::Refused;
        }
        if (wSize != cbWant) zqfuzz::Fail("sub %u of %u bytes taken", wSub, wSize);
        bool bGood = true;
        // Sub commands without a case here carry nothing this driver restricts, so for them the
        // exact size is enough.
        switch (wSub) {
        case SUB_S_GAME_START: bGood = Banker(Message.GameStart.wBankerUser); break;
        case SUB_S_PLACE_JETTON: bGood = Area(Message.PlaceJetton.cbJettonArea); break;
        case SUB_S_CHANGE_BANKER: bGood = Banker(Message.ChangeBanker.wBankerUser); break;
        case SUB_S_PLACE_JETTON_FAIL: bGood = Area(Message.PlaceJettonFail.cbJettonArea); break;
        // The name must end within its 32 characters; wcsnlen returns 32 when it finds no
        // terminator.
        case SUB_S_CANCEL_BANKER: bGood = wcsnlen(Message.CancelBanker.szCancelUser, 32) < 32; break;
        case SUB_S_GAME_END:
            // The counts are tested first because CheckHand uses them; a bad count is reported
            // below without running the rules.
            bGood = Dealt(Message.GameEnd.cbCardCount);
            if (bGood) CheckHand(Message.GameEnd.cbCardCount, Message.GameEnd.cbTableCard);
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

ZQ_FUZZ_DRIVER(BaccaratProtocolDriver)
