// The mahjong game's server messages and scenes through their decoders, each
// body at the end of a guarded page. A body is taken only at its exact size;
// what is taken holds chairs, tiles, counts and melds that the handlers can
// index with; a refused body leaves the record as it was.
// An input is: WORD sub command (0xFF00 + status for a scene), then the body.
#include "FuzzFolder.h"
#include "FuzzHarness.h"
#include "FuzzPages.h"
#include "games/tileclient/TileProtocol.h"
#include <string.h>

namespace {

using zqfuzz::Bytes;

// Marks a sub command whose low byte is a scene status instead of a message number. Run tests the
// high byte alone, so the values 0xFF00 to 0xFFFF go to DecodeGameScene and do not reach the
// message decoder.
const WORD kSceneMark = 0xFF00;

bool Chair(WORD w) { return w < GAME_PLAYER; }
// INVALID_CHAIR stands for "no chair" in fields that may be empty. Fields that must name a chair
// go through Chair, which refuses it.
bool ChairOrNone(WORD w) { return w < GAME_PLAYER || w == INVALID_CHAIR; }
// The high four bits are the group and the low four the value. Groups 0 to 2 take values 1 to 9,
// group 3 takes 1 to 15: 0x29 and 0x3F pass, while 0x0A, 0x30 and 0x41 fail.
bool Tile(BYTE t) {
    BYTE v = t & 0x0F, g = t >> 4;
    return g <= 2 ? v >= 1 && v <= 9 : g == 3 && v >= 1;
}
// Zero means an empty place. Tile refuses it, because its value is 0, so fields that may be empty
// need this test.
bool TileOrNone(BYTE t) { return t == 0 || Tile(t); }
// A count of 0 passes without reading p. Zero tiles fail here, so each place within the count must
// be filled. Callers test the count against the array's limit first.
bool Tiles(const BYTE* p, int n) {
    for (int i = 0; i < n; i++)
        if (!Tile(p[i])) return false;
    return true;
}
// Works out the meld's tiles from its kind and centre and compares them with the tiles it carries.
// It does this without CGameLogic, so a mistake there cannot hide itself here.
bool Meld(const tagMeld& m) {
    BYTE c = m.CentreTile, v = c & 0x0F;
    // Tile accepts group 3 up to 0x3F, but a meld may only use tiles up to 0x37.
    if (!Tile(c) || c >= 0x38) return false;
    bool bSuit = (c >> 4) <= 2;
    // Four copies of the centre already fit a pung or a kong; the chow cases overwrite the places
    // that differ.
    BYTE t[4] = {c, c, c, c};
    BYTE n = 3;
    switch (m.MeldKind) {
    // The value limits keep a chow inside its suit. With a low centre of 0x08 the third tile would
    // be 0x0A, which is no tile, so 7 is the highest value allowed.
    case ACT_CHOW_LOW: if (!bSuit || v > 7) return false; t[1] = (BYTE)(c + 1), t[2] = (BYTE)(c + 2); break;
    case ACT_CHOW_MID: if (!bSuit || v < 2 || v > 8) return false; t[0] = (BYTE)(c - 1), t[2] = (BYTE)(c + 1); break;
    // The centre is the highest tile here: 0x29 gives 0x27, 0x28, 0x29. A value below 3 would step
    // under the suit's first tile.
    case ACT_CHOW_HIGH: if (!bSuit || v < 3) return false; t[0] = (BYTE)(c - 2), t[1] = (BYTE)(c - 1); break;
    case ACT_PUNG: break;
    case ACT_KONG: n = 4; break;
    default: return false;
    }
    // For three-tile melds n stays 3, so the fourth byte of the record is not compared and may
    // hold anything.
    return memcmp(t, m.Tiles, n) == 0;
}

// Copies the record's memory as it lies, so a seed's body has exactly the sizeof that Run expects
// for its sub command.
Bytes Seed(WORD wSub, const void* pBody, size_t cbBody) {
    Bytes Data;
    zqfuzz::PutWord(Data, wSub);
    const BYTE* p = static_cast<const BYTE*>(pBody);
    Data.insert(Data.end(), p, p + cbBody);
    return Data;
}

class TileProtocolDriver : public zqfuzz::Driver {
public:
    // Run lets through bodies of up to 0xFFFF bytes, so 0x10000 has room for the longest.
    TileProtocolDriver() : m_Body(0x10000) {}
    bool Start() override { return m_Folder.Enter(L"TileProtocol"); }

    std::vector<Bytes> Seeds() override {
        std::vector<Bytes> s;
        tagGameStart start = {};
        start.cbWildTile = 0x37, start.dwDice = 0x0305, start.wBankerUser = 1, start.wCurrentUser = 1;
        start.wFlowerUser = INVALID_CHAIR, start.wDrawWallUser = 2, start.wReplaceWallUser = 3;
        for (int i = 0; i < 13; i++) start.cbCardData[i] = (BYTE)(0x01 + i);
        s.push_back(Seed(SUB_S_GAME_START, &start, sizeof(start)));
        tagOutCard out = {2, 0x35, 0};
        s.push_back(Seed(SUB_S_OUT_CARD, &out, sizeof(out)));
        tagSendCard send = {0x11, ACT_KONG, 0, INVALID_CHAIR, 0, 1, 0};
        s.push_back(Seed(SUB_S_SEND_CARD, &send, sizeof(send)));
        tagListenCard listen = {3};
        s.push_back(Seed(SUB_S_LISTEN_CARD, &listen, sizeof(listen)));
        tagOperateNotify notify = {0, ACT_PUNG | ACT_CHOW_LOW, 0x23};
        s.push_back(Seed(SUB_S_OPERATE_NOTIFY, &notify, sizeof(notify)));
        // The centre 0x28 is the highest a middle chow allows: its tiles are 0x27, 0x28 and 0x29.
        tagOperateResult result = {1, 0, ACT_CHOW_MID, 0x28, {}};
        s.push_back(Seed(SUB_S_OPERATE_RESULT, &result, sizeof(result)));
        tagGameEnd end = {};
        end.wProvideUser = INVALID_CHAIR, end.cbCardCount[0] = 13;
        for (int i = 0; i < 13; i++) end.cbCardData[0][i] = 0x21;
        s.push_back(Seed(SUB_S_GAME_END, &end, sizeof(end)));
        tagPhraseNotify phrase = {2, {}, 7};
        s.push_back(Seed(SUB_S_PHRASE, &phrase, sizeof(phrase)));
        tagReplaceCard replace = {0, 0x3C, 0};
        s.push_back(Seed(SUB_S_REPLACE_CARD, &replace, sizeof(replace)));
        tagSceneFree free = {100, 0, 2, {}};
        s.push_back(Seed(kSceneMark + GS_FREE, &free, sizeof(free)));
        tagScenePlay play = {};
        play.cbWildTile = 0x14, play.wFlowerUser = INVALID_CHAIR, play.wCurrentUser = 2, play.wOutCardUser = INVALID_CHAIR;
        play.cbDiscardCount[1] = 3, play.cbDiscardCard[1][0] = play.cbDiscardCard[1][1] = play.cbDiscardCard[1][2] = 0x31;
        play.cbCardCount = 8;
        // Eight tiles from 0x11 reach 0x18, so the hand stays within the suit's nine values.
        for (int i = 0; i < 8; i++) play.cbCardData[i] = (BYTE)(0x11 + i);
        play.cbMeldCount[2] = 2;
        play.Melds[2][0] = {ACT_PUNG, 0x05, 1, 1, {0x05, 0x05, 0x05, 0}};
        play.Melds[2][1] = {ACT_CHOW_HIGH, 0x29, 1, 1, {0x27, 0x28, 0x29, 0}};
        s.push_back(Seed(kSceneMark + GS_PLAYING, &play, sizeof(play)));
        return s;
    }
    std::vector<DWORD> Bounds() override {
        // Several of these sit on either side of a limit tested in Run: 6 and 7 for a die, 0x37
        // and 0x38 for the last tile that a meld or the wildcard may be.
        return {0, 3, 4, 6, 7, 13, 14, 15, 36, 60, 61, 0x0A, 0x37, 0x38, 0x3F, 0xFFFF, 88, 136, 480};
    }

    zqfuzz::Verdict Run(const Bytes& Data) override {
        if (Data.size() < 2) return zqfuzz::Refused;
        const WORD wSub = zqfuzz::GetWord(Data.data());
        const size_t cbBody = Data.size() - 2;
        // The decoders take the size as a WORD. A longer body would wrap, 0x10002 bytes becoming
        // 2, and could pass for a short record.
        if (cbBody > 0xFFFF) return zqfuzz::Refused;
        BYTE* pBody = m_Body.Place(cbBody, 0);
        if (cbBody) memcpy(pBody, &Data[2], cbBody);
        const WORD wSize = (WORD)cbBody;

        if ((wSub & 0xFF00) == kSceneMark) {
            const BYTE cbStatus = (BYTE)wSub;
            tagTileScene Scene, Before;
            // A known fill makes a write by a refusing decoder visible: Before keeps the same
            // bytes for the comparison.
            memset(&Scene, 0xA5, sizeof(Scene));
            Before = Scene;
            bool bTaken = DecodeGameScene(cbStatus, pBody, wSize, Scene);
            // Zero marks a status that has no scene, so a scene taken under such a status fails
            // whatever its size.
            size_t cbWant = cbStatus == GS_FREE ? sizeof(tagSceneFree) : cbStatus == GS_PLAYING ? sizeof(tagScenePlay) : 0;
            if (!bTaken) {
                if (memcmp(&Scene.Play, &Before.Play, sizeof(tagScenePlay)) != 0) zqfuzz::Fail("a refused scene changed the record");
                return zqfuzz::Refused;
            }
            if (cbWant == 0 || wSize != cbWant) zqfuzz::Fail("scene of status %u and %u bytes taken", cbStatus, wSize);
            // Both scene kinds are compared through Play, which relies on Free and Play starting
            // at the same address. Equal bytes also show that the decoder converts no field.
            if (memcmp(&Scene.Play, pBody, wSize) != 0) zqfuzz::Fail("the scene taken differs from its body");
            if (cbStatus == GS_FREE) {
                if (!Chair(Scene.Free.wBankerUser)) zqfuzz::Fail("free scene banker %u", Scene.Free.wBankerUser);
                return zqfuzz::Accepted;
            }
            const tagScenePlay& p = Scene.Play;
            if (!Chair(p.wBankerUser) || !ChairOrNone(p.wCurrentUser) || !ChairOrNone(p.wOutCardUser) ||
                !ChairOrNone(p.wFlowerUser) || !Chair(p.wDrawWallUser) || !Chair(p.wReplaceWallUser))
                zqfuzz::Fail("playing scene chair out of range");
            // A playing scene may have no wildcard yet, so 0 passes here, unlike in the game start
            // message.
            if ((p.cbWildTile != 0 && (!Tile(p.cbWildTile) || p.cbWildTile >= 0x38)) || !TileOrNone(p.cbOutCardData) ||
                !TileOrNone(p.cbSendCardData) || !TileOrNone(p.cbActionCard))
                zqfuzz::Fail("playing scene tile out of range");
            // The count is tested first: when it is above MAX_COUNT, Tiles is not called and
            // nothing past the hand is read.
            if (p.cbCardCount > MAX_COUNT || !Tiles(p.cbCardData, p.cbCardCount)) zqfuzz::Fail("playing scene hand");
            for (int i = 0; i < GAME_PLAYER; i++) {
                if (p.cbDiscardCount[i] > MAX_DISCARD || !Tiles(p.cbDiscardCard[i], p.cbDiscardCount[i]))
                    zqfuzz::Fail("discards of chair %d", i);
                if (p.cbMeldCount[i] > 4) zqfuzz::Fail("%u melds of chair %d", p.cbMeldCount[i], i);
                // The second bound keeps k at 3 or less whatever the count says.
                for (int k = 0; k < p.cbMeldCount[i] && k < 4; k++)
                    if (!Meld(p.Melds[i][k])) zqfuzz::Fail("meld %d of chair %d taken", k, i);
                // The limit is on the sum of the two counts, so two values that each fit can still
                // be refused together.
                if (p.cbTakenCount[i][0] + p.cbTakenCount[i][1] > WALL_TILES) zqfuzz::Fail("taken counts of wall %d", i);
            }
            return zqfuzz::Accepted;
        }

        tagTileMessage Message, Before;
        memset(&Message, 0xA5, sizeof(Message));
        Before = Message;
        const bool bTaken = DecodeGameMessage(wSub, pBody, wSize, Message);
        size_t cbWant = 0;
        switch (wSub) {
        case SUB_S_GAME_START: cbWant = sizeof(tagGameStart); break;
        case SUB_S_OUT_CARD: cbWant = sizeof(tagOutCard); break;
        case SUB_S_SEND_CARD: cbWant = sizeof(tagSendCard); break;
        case SUB_S_LISTEN_CARD: cbWant = sizeof(tagListenCard); break;
        case SUB_S_OPERATE_NOTIFY: cbWant = sizeof(tagOperateNotify); break;
        case SUB_S_OPERATE_RESULT: cbWant = sizeof(tagOperateResult); break;
        case SUB_S_GAME_END: cbWant = sizeof(tagGameEnd); break;
        case SUB_S_PHRASE: cbWant = sizeof(tagPhraseNotify); break;
        case SUB_S_REPLACE_CARD: cbWant = sizeof(tagReplaceCard); break;
        default:
            // A sub command outside the list must be taken, whatever its body; only the known ones
            // are held to a size and to value ranges.
            if (!bTaken) zqfuzz::Fail("unknown sub command %u refused", wSub);
            return zqfuzz::Accepted;
        }
        if (!bTaken) {
            // GameEnd serves as the view of the record for every sub command, here and in the
            // comparison with the body, so the message records must share one starting address.
            if (memcmp(&Message.GameEnd, &Before.GameEnd, sizeof(tagGameEnd)) != 0) zqfuzz::Fail("a refused body changed the record");
            return zqfuzz::Refused;
        }
        if (wSize != cbWant) zqfuzz::Fail("sub %u of %u bytes taken", wSub, wSize);
        if (memcmp(&Message.GameEnd, pBody, wSize) != 0) zqfuzz::Fail("the record taken differs from its body");
        bool bGood = true;
        switch (wSub) {
        case SUB_S_GAME_START: {
            const tagGameStart& b = Message.GameStart;
            // The dice are the two lowest bytes: 0x0305 reads as 5 and 3. The upper half of dwDice
            // is not tested.
            BYTE d1 = (BYTE)b.dwDice, d2 = (BYTE)(b.dwDice >> 8);
            bGood = Tile(b.cbWildTile) && b.cbWildTile < 0x38 && d1 >= 1 && d1 <= 6 && d2 >= 1 && d2 <= 6 &&
                    Chair(b.wBankerUser) && ChairOrNone(b.wCurrentUser) && ChairOrNone(b.wFlowerUser) &&
                    Chair(b.wDrawWallUser) && Chair(b.wReplaceWallUser);
            // The message has no hand count, so all MAX_COUNT places are tested and an unused one
            // may be 0.
            for (int i = 0; i < MAX_COUNT; i++) bGood = bGood && TileOrNone(b.cbCardData[i]);
            for (int i = 0; i < GAME_PLAYER; i++) bGood = bGood && b.cbTakenCount[i][0] + b.cbTakenCount[i][1] <= WALL_TILES;
            break;
        }
        case SUB_S_OUT_CARD: bGood = Chair(Message.OutCard.wOutCardUser) && Tile(Message.OutCard.cbOutCardData); break;
        case SUB_S_SEND_CARD: {
            const tagSendCard& b = Message.SendCard;
            bGood = TileOrNone(b.cbCardData) && ChairOrNone(b.wCurrentUser) && ChairOrNone(b.wFlowerUser) && Chair(b.wSendCardUser);
            break;
        }
        case SUB_S_LISTEN_CARD: bGood = Chair(Message.ListenCard.wListenUser); break;
        case SUB_S_OPERATE_NOTIFY: bGood = TileOrNone(Message.OperateNotify.cbActionCard); break;
        case SUB_S_OPERATE_RESULT: {
            const tagOperateResult& b = Message.OperateResult;
            tagMeld m = {};
            m.MeldKind = b.cbOperateCode, m.CentreTile = b.cbOperateCard;
            // The message carries no meld tiles to test, so MeldTiles supplies them and Meld
            // checks the kind, the centre and the rule's own result. For an invalid centre the
            // tiles stay zero, and Meld refuses it before comparing.
            if (Tile(b.cbOperateCard)) CGameLogic::MeldTiles(b.cbOperateCode, b.cbOperateCard, m.Tiles);
            bGood = Chair(b.wOperateUser) && ChairOrNone(b.wProvideUser) && Meld(m);
            break;
        }
        case SUB_S_GAME_END: {
            const tagGameEnd& b = Message.GameEnd;
            bGood = ChairOrNone(b.wProvideUser) && TileOrNone(b.cbProvideCard);
            // The short circuit matters: a count above MAX_COUNT stops the test before Tiles could
            // read past that chair's row.
            for (int i = 0; i < GAME_PLAYER; i++) bGood = bGood && b.cbCardCount[i] <= MAX_COUNT && Tiles(b.cbCardData[i], b.cbCardCount[i]);
            break;
        }
        case SUB_S_PHRASE: bGood = Chair(Message.Phrase.wChairID); break;
        case SUB_S_REPLACE_CARD:
            // The range is the part of group 3 that melds and the wildcard may not use, so an
            // ordinary tile such as 0x37 must be refused here.
            bGood = Chair(Message.ReplaceCard.wReplaceUser) && Message.ReplaceCard.cbReplaceCard >= 0x38 &&
                    Message.ReplaceCard.cbReplaceCard <= 0x3F;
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

ZQ_FUZZ_DRIVER(TileProtocolDriver)
