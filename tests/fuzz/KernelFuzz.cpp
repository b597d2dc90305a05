// The client kernel's reading of the room's channel messages. An input is a
// run of messages, each {BYTE main, BYTE sub, WORD size, body}, fed to a new
// kernel in order, every body ending at a guard page. Until the game closes,
// a body that breaks its message's size rule must be refused; afterwards the
// kernel's table must still be consistent.
#include "FuzzHarness.h"
#include "FuzzPages.h"
#include "ClientKernel.h"
#include "components/courier/HintMsgBox.h"
#include "tablecore/KernelMessages.h"
#include "tablecore/KernelSinkLog.h"
#include <string.h>

namespace {

using zqfuzz::Bytes;

// Each run gives a new kernel its own CQuietSink, cuts the input into messages and hands them to
// OnChannelMessage in turn, so the state left by earlier messages meets later ones. SizeAllowed
// states the size rules apart from the kernel and is compared only with messages taken while the
// sink's close flag was still down. That flag is never lowered again, so a sink serves one run.
// After the last message, chairs, watchers and the own record are looked up again by user ID.
// Seeds writes its runs with PutMessage in the layout that Run reads back.
class CQuietSink : public CKernelSinkLog {
public:
    void Line(const std::wstring& Text) override {
        if (Text == L"close") m_bClosed = true;
    }
    bool m_bClosed = false;
};

// Start installs this as the answer hook, so a question put through it gets IDCANCEL at once and
// the run does not wait for a person.
int AnswerBox(const wchar_t*, UINT, UINT, const wchar_t*) { return IDCANCEL; }

// Writes the four head bytes and then the body, so a three-byte body adds seven bytes to the run.
// Main and sub have one byte each, and the size is cut to 16 bits, so a body must stay within
// 65535 bytes for the head to match it.
void PutMessage(Bytes& Data, BYTE cbMain, BYTE cbSub, const Bytes& Body) {
    Data.push_back(cbMain);
    Data.push_back(cbSub);
    zqfuzz::PutWord(Data, (WORD)Body.size());
    Data.insert(Data.end(), Body.begin(), Body.end());
}

// The sizes a message must have; false for a body the kernel must refuse.
bool SizeAllowed(WORD wMain, WORD wSub, WORD wSize) {
    switch (wMain) {
    case IPC_MAIN_RELAY:
        return true;  // a refused relay closes the game instead
    case IPC_MAIN_SETUP:
        return wSub == IPC_SUB_TABLE_CONFIG && wSize >= sizeof(tagTableConfig);
    case IPC_MAIN_PLAYER:
        switch (wSub) {
        // A lower bound only: a body longer than the structure passes, here and in the next two
        // cases.
        case IPC_SUB_PLAYER_ENTER: return wSize >= sizeof(tagPlayerEnterHead);
        case IPC_SUB_PLAYER_STATUS: return wSize >= sizeof(tagPlayerStatus);
        case IPC_SUB_PLAYER_SCORE: return wSize >= sizeof(tagPlayerScore);
        case IPC_SUB_TABLE_STARTED:
        case IPC_SUB_TABLE_ENDED: return true;
        // The size must match exactly, so one byte too many has to be refused as well as one too
        // few.
        case IPC_SUB_PLAYER_ORDER: return wSize == sizeof(tagPlayerOrder);
        }
        return false;
    case IPC_MAIN_PROCESS:
        // Only the sub command counts here; a quit message with 500 bytes of body is still within
        // the rule.
        return wSub == IPC_SUB_SETUP_DONE || wSub == IPC_SUB_QUIT_GAME;
    case IPC_MAIN_MATCH:
        return wSub == IPC_SUB_MATCH_QUEUE && wSize == sizeof(tagMatchQueue);
    }
    return false;
}

class KernelDriver : public zqfuzz::Driver {
public:
    bool Start() override {
        SetInformationAnswerHook(AnswerBox);
        return true;
    }

    std::vector<Bytes> Seeds() override {
        using namespace kernelmsg;
        Bytes Table;
        PutMessage(Table, IPC_MAIN_SETUP, IPC_SUB_TABLE_CONFIG, Config(10001, 2, 1, 4, 2, 0x400));
        PutMessage(Table, IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ENTER, Enter(10001, 2, 1, USER_SEATED, 1, L"我"));
        PutMessage(Table, IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ENTER, Enter(20002, 2, 3, USER_READY, 1, L"Bob"));
        PutMessage(Table, IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ENTER, Enter(20003, 2, 3, USER_LOOKON, 1, L"Eve"));
        PutMessage(Table, IPC_MAIN_PROCESS, IPC_SUB_SETUP_DONE, Bytes());
        // Copied after the setup-done message, so Play and Frame both begin with a configured
        // table and three users, and what is added to one does not show in the other.
        Bytes Play = Table;
        tagPlayerScore Score = {};
        Score.dwUserID = 20002;
        Score.UserScore.dwCharmCoupon = 4;
        PutMessage(Play, IPC_MAIN_PLAYER, IPC_SUB_PLAYER_SCORE, Of(Score));
        tagPlayerOrder Order = {10001, 30, 2};
        PutMessage(Play, IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ORDER, Of(Order));
        PutMessage(Play, IPC_MAIN_PLAYER, IPC_SUB_TABLE_STARTED, Bytes());
        tagGameStatus GameStatus = {3, 1, {0, 0}, 1};
        PutMessage(Play, IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_GAME, Relay(101, 105, Of(GameStatus)));
        // The round brackets matter: this is nine bytes of value 1, while braces would give the
        // two bytes 9 and 1.
        PutMessage(Play, IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_GAME, Relay(101, 106, Bytes(9, 1)));
        PutMessage(Play, IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_GAME, Relay(100, 1, Bytes(3, 2)));
        PutMessage(Play, IPC_MAIN_PLAYER, IPC_SUB_PLAYER_STATUS, Status(20002, USER_FREE));
        PutMessage(Play, IPC_MAIN_PLAYER, IPC_SUB_PLAYER_STATUS, Status(10001, USER_FREE));
        Bytes Frame = Table;
        tagFrameUserChat Chat = {};
        Chat.wChatLength = 6;
        Chat.dwSendUserID = 20002;
        // Six bytes are the two letters and the terminator at two bytes each, the same number as
        // wChatLength above.
        memcpy(Chat.szChatMessage, L"hi", 6);
        Bytes ChatBody = Of(Chat);
        ChatBody.resize(86);
        PutMessage(Frame, IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_GAME, Relay(101, 107, ChatBody));
        PutMessage(Frame, IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_GAME, Relay(101, 102, Bytes{1, 0, 'a', 0, 0, 0}));
        PutMessage(Frame, IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_GAME, Relay(101, 109, Bytes{1, 0, 0, 0, 2, 0, 0, 0, 4, 0, 'x', 0, 0, 0, 0, 0}));
        tagLookonControl Control = {0, 1, {0, 0, 0}};
        PutMessage(Frame, IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_GAME, Relay(101, 103, Of(Control)));
        PutMessage(Frame, IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_GAME, Relay(101, 111, Bytes(12, 1)));
        Bytes Prize(40, 0);
        Prize[0] = 1;
        PutMessage(Frame, IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_GAME, Relay(101, 112, Prize));
        tagMatchQueue Queue = {5, 10001, 2, {0, 0}};
        PutMessage(Frame, IPC_MAIN_MATCH, IPC_SUB_MATCH_QUEUE, Of(Queue));
        PutMessage(Frame, IPC_MAIN_RELAY, IPC_SUB_RELAY_TO_GAME, Relay(101, 108, SystemMessage(0x0183, L"bye")));
        Bytes Match;
        PutMessage(Match, IPC_MAIN_SETUP, IPC_SUB_TABLE_CONFIG, Config(10001, 0xFFFF, 0xFFFF, 100, 4));
        Bytes Member = Enter(10001, 0xFFFF, 0xFFFF, USER_LOOKON, 1, L"我");
        Member[24] = 1;  // a match value
        PutMessage(Match, IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ENTER, Member);
        PutMessage(Match, IPC_MAIN_PLAYER, IPC_SUB_PLAYER_ENTER, Enter(10001, 4, 99, USER_SEATED, 1, L"我"));
        PutMessage(Match, IPC_MAIN_PLAYER, IPC_SUB_PLAYER_STATUS, Status(10001, USER_LOOKON));
        return {Table, Play, Frame, Match};
    }
    std::vector<DWORD> Bounds() override { return {4, 8, 12, 16, 64, 72, 80, 100, 112, 277, 348, 2046}; }

    zqfuzz::Verdict Run(const Bytes& Data) override {
        CQuietSink Sink;
        CClientKernel* pKernel = new CClientKernel();
        if (!pKernel->InitClientKernel(L"", &Sink)) zqfuzz::Fail("the kernel did not start");
        bool bAllTaken = true;
        size_t nPos = 0;
        // A tail of fewer than four bytes cannot hold a head and is ignored. An input without one
        // whole head feeds nothing, still goes through the table checks and counts as accepted.
        while (nPos + 4 <= Data.size()) {
            WORD wMain = Data[nPos], wSub = Data[nPos + 1];
            WORD wSize = zqfuzz::GetWord(&Data[nPos + 2]);
            nPos += 4;
            // A size that promises more than is left is cut to the rest: 100 with 10 bytes left
            // becomes 10. The head built below carries the cut size, so it agrees with the size
            // argument.
            if (wSize > Data.size() - nPos) wSize = (WORD)(Data.size() - nPos);
            // Bytes beyond this limit are not skipped; nPos moves on by the cut size only, and
            // they are read as the next heads.
            if (wSize > IPC_PACKET_DATA_MAX) wSize = IPC_PACKET_DATA_MAX;
            zqfuzz::GuardedBody Body(Bytes(Data.begin() + nPos, Data.begin() + nPos + wSize));
            nPos += wSize;
            IPC_Head Head = {IPC_VER, wSize, wMain, wSub};
            // Read before the call because the message itself may close the game. Such a message
            // is still judged by the size rule; only those after it are exempt.
            bool bClosedBefore = Sink.m_bClosed;
            bool bTaken = pKernel->OnChannelMessage(&Head, wSize > 0 ? Body.pData : nullptr, wSize, nullptr);
            // The check goes one way: a message of allowed size may still be refused, which only
            // turns the verdict to Refused.
            if (!bClosedBefore && bTaken && !SizeAllowed(wMain, wSub, wSize))
                zqfuzz::Fail("message %u/%u of %u bytes was taken", wMain, wSub, wSize);
            bAllTaken = bAllTaken && bTaken;
        }

        // Every seated user and watcher is a listed record of the table.
        WORD wChairs = pKernel->GetTableInfo()->wChairCount;
        // The chair count can come from a fed configuration, so MAX_KERNEL_CHAIR bounds the loop
        // as well.
        for (WORD i = 0; i < wChairs && i < MAX_KERNEL_CHAIR; i++) {
            tagUserData* pUser = pKernel->GetUserData(i);
            // An empty chair is fine. The lookup compares pointers, not contents, so two separate
            // records with the same user ID in two chairs fail, as the search can return only one
            // of them.
            if (pUser != nullptr && (pUser->wChairID != i || pKernel->SearchUserItem(pUser->dwUserID) != pUser))
                zqfuzz::Fail("chair %u holds a record that is not its user's", i);
        }
        for (WORD i = 0; pKernel->EnumLookonUserItem(i) != nullptr; i++) {
            tagUserData* pUser = pKernel->EnumLookonUserItem(i);
            if (pKernel->SearchUserItem(pUser->dwUserID) != pUser) zqfuzz::Fail("a watcher is not listed");
        }
        tagUserData* pMe = pKernel->GetMeUserInfo();
        if (pMe != nullptr && pKernel->SearchUserItem(pMe->dwUserID) != pMe) zqfuzz::Fail("the own record is not listed");
        // Sink is a local that the kernel was given at its start, so the kernel is released while
        // the sink still exists.
        pKernel->Release();
        return bAllTaken ? zqfuzz::Accepted : zqfuzz::Refused;
    }
};

}  // namespace

ZQ_FUZZ_DRIVER(KernelDriver)
