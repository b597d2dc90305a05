// The frame's reading of the relayed server messages it handles itself
// (trusteeship, presents, properties, the match queue and result). An input
// is a run of messages, each {BYTE main (one of 100, 101, 102, 103, 6 by its
// value modulo 5), BYTE sub, WORD size, body}, handed to the kernel sink of a
// frame dialog without a window, every body ending at a guard page. A body
// that breaks its message's size rule, or a present index past the
// pictures, must be refused.
#include "FuzzHarness.h"
#include "FuzzPages.h"
#include "ClientKernelSink.h"
#include "GameFrameDlg.h"
#include "GameFrameView.h"
#include <string.h>

namespace {

using zqfuzz::Bytes;

const WORD kMains[5] = {ROOM_MAIN_GAME, ROOM_MAIN_FRAME, ROOM_MAIN_PRESENT, ROOM_MAIN_PROPERTY, ROOM_MAIN_MATCH};

class CFuzzFrame : public CGameFrameDlg {
public:
    CFuzzFrame() : CGameFrameDlg(nullptr, false) {}
    IClientKernelSink* Sink() { return m_pKernelSink; }
};

void PutMessage(Bytes& Data, BYTE cbMain, BYTE cbSub, const Bytes& Body) {
    Data.push_back(cbMain);
    Data.push_back(cbSub);
    zqfuzz::PutWord(Data, (WORD)Body.size());
    Data.insert(Data.end(), Body.begin(), Body.end());
}

// False for a body the sink must refuse.
bool Allowed(WORD wMain, WORD wSub, const Bytes& Body) {
    switch (wMain) {
    case ROOM_MAIN_FRAME:
        return wSub == ROOM_FRAME_TRUSTEESHIP && Body.size() == 8;
    case ROOM_MAIN_PRESENT: {
        if (wSub != 103) return true;
        if (Body.size() != 16) return false;
        DWORD dwIndex;
        memcpy(&dwIndex, &Body[12], 4);
        return dwIndex < MAX_MOVE_PRESENT;
    }
    case ROOM_MAIN_PROPERTY:
        return wSub != 104 || Body.size() == 8;
    case ROOM_MAIN_MATCH:
        if (wSub == ROOM_MATCH_RESULT) return Body.size() == 1;
        if (wSub == ROOM_MATCH_QUEUE) return Body.size() == 24;
        return true;
    }
    return false;  // the game declines its messages
}

class KernelSinkDriver : public zqfuzz::Driver {
public:
    bool Start() override {
        m_pFrame = new CFuzzFrame;
        return true;
    }

    std::vector<Bytes> Seeds() override {
        Bytes All;
        PutMessage(All, 1, ROOM_FRAME_TRUSTEESHIP, Bytes{0x11, 0x27, 0, 0, 1, 1, 0, 0});
        Bytes Present(16, 0);
        Present[12] = 3;
        PutMessage(All, 2, 103, Present);
        PutMessage(All, 2, 101, Bytes(5, 1));
        PutMessage(All, 3, 104, Bytes(8, 0));
        PutMessage(All, 4, ROOM_MATCH_RESULT, Bytes{1});
        Bytes Queue(24, 0);
        Queue[16] = 1;
        PutMessage(All, 4, ROOM_MATCH_QUEUE, Queue);
        PutMessage(All, 0, 1, Bytes(3, 2));
        return {All};
    }
    std::vector<DWORD> Bounds() override { return {1, 8, 16, 24}; }

    zqfuzz::Verdict Run(const Bytes& Data) override {
        IClientKernelSink* pSink = m_pFrame->Sink();
        bool bAllTaken = true;
        size_t nPos = 0;
        while (nPos + 4 <= Data.size()) {
            WORD wMain = kMains[Data[nPos] % 5], wSub = Data[nPos + 1];
            WORD wSize = zqfuzz::GetWord(&Data[nPos + 2]);
            nPos += 4;
            if (wSize > Data.size() - nPos) wSize = (WORD)(Data.size() - nPos);
            Bytes Body(Data.begin() + nPos, Data.begin() + nPos + wSize);
            nPos += wSize;
            zqfuzz::GuardedBody Guarded(Body);
            tagCommandHead Command = {};
            Command.wMainCmdID = wMain;
            Command.wSubCmdID = wSub;
            bool bTaken = pSink->OnEventSocket(&Command, wSize > 0 ? Guarded.pData : nullptr, wSize);
            if (bTaken && !Allowed(wMain, wSub, Body))
                zqfuzz::Fail("message %u/%u of %u bytes was taken", wMain, wSub, wSize);
            bAllTaken = bAllTaken && bTaken;
        }
        return bAllTaken ? zqfuzz::Accepted : zqfuzz::Refused;
    }

private:
    CFuzzFrame* m_pFrame = nullptr;
};

}  // namespace

ZQ_FUZZ_DRIVER(KernelSinkDriver)
