// The task dialog's three replies: the first input byte picks the decoder
// (list, reward result, accept result), the rest is the body. A list is
// accepted exactly when it is whole records; a result exactly from its fixed
// part to its bound, its text every whole character after the fixed part
// up to the first terminator.
#include "FuzzHarness.h"
#include "FuzzPages.h"
#include "hall/frame/GameTaskManager.h"
#include "PacketHead.h"
#include <string>

namespace {

using zqfuzz::Bytes;

// Runs one of the three task decoders on a guarded copy of the body and checks its answer against
// sizes and text worked out from a second, ordinary copy. Lists are judged by record count and
// string lengths, the two results by their size limits and by TextAfter. TextAfter has no length
// cap of its own, so the decoded message must hold all the text a body can carry: 65 characters
// for a 176-byte reward, (176 - 46) / 2, and 129 for a 268-byte accept result.
std::wstring TextAfter(const Bytes& Body, size_t nFixed) {
    std::wstring Text;
    for (size_t i = nFixed; i + 1 < Body.size(); i += 2) {
        wchar_t c = (wchar_t)(Body[i] | (Body[i + 1] << 8));
        if (c == 0) break;
        Text += c;
    }
    return Text;
}

class TaskReplyDriver : public zqfuzz::Driver {
public:
    TaskReplyDriver() : m_Body(SOCKET_DATA_MAX) {}

    std::vector<Bytes> Seeds() override {
        // Index 1 + n is body offset n. The list keeps selector 0 and holds exactly one 184-byte
        // record, while the letters stand right after the fixed parts of 46 and 10 bytes.
        Bytes Reward(1 + 50, 0), Accept(1 + 14, 0), List(1 + 184, 0);
        Reward[0] = 1;
        Reward[1 + 46] = 'A';
        Accept[0] = 2;
        Accept[1 + 10] = 'B';
        List[1 + 4] = 201;
        return {List, Reward, Accept, Bytes{1}, Bytes{2}};
    }
    // Sizes at the edges of the two results, selector included: 45 falls just short of a reward
    // and 177 is just too long, as 9 and 269 are for an accept result.
    std::vector<DWORD> Bounds() override { return {1 + 45, 1 + 46, 1 + 176, 1 + 177, 1 + 9, 1 + 268, 1 + 269}; }

    zqfuzz::Verdict Run(const Bytes& Input) override {
        if (Input.empty() || Input.size() > 1 + SOCKET_DATA_MAX) return zqfuzz::Refused;
        Bytes Body(Input.begin() + 1, Input.end());
        BYTE* pGuarded = m_Body.Place(Body.size(), 0);
        if (!Body.empty()) memcpy(pGuarded, Body.data(), Body.size());
        // An empty body is passed as null, although the buffer was placed for it as well.
        const void* pData = Body.empty() ? nullptr : pGuarded;
        const WORD wSize = (WORD)Body.size();
        switch (Input[0] % 3) {
        case 0: {
            CArrayTemplate<tagGameTaskItem, const tagGameTaskItem&> Items;
            CArrayTemplate<DWORD, DWORD> Types;
            bool bAccepted = DecodeTaskList(pData, wSize, Items, Types, 7);
            // An empty body counts as a list of no records, since 0 % 184 is 0, and must be
            // accepted; 368 bytes make two records and 183 none.
            if (bAccepted != (wSize % 184 == 0)) zqfuzz::Fail("list of %u accepted %d", wSize, (int)bAccepted);
            // A refused list must not leave records behind in Items.
            if (!bAccepted) return Items.GetCount() == 0 ? zqfuzz::Refused : (zqfuzz::Fail("items left"), zqfuzz::Refused);
            // Types must have one entry for each record, even where several records share a type.
            if (Items.GetCount() != wSize / 184 || Types.GetCount() != Items.GetCount()) zqfuzz::Fail("record count");
            for (int i = 0; i < Items.GetCount(); i++)
                if (wcslen(Items[i].szName) > 15 || wcslen(Items[i].szDescription) > 63) zqfuzz::Fail("text not cut");
            return zqfuzz::Accepted;
        }
        case 1: {
            tagTaskRewardResult Result;
            bool bAccepted = DecodeTaskRewardResult(pData, wSize, Result);
            // Both ends are allowed, so 46 bytes are a valid reward with an empty message.
            if (bAccepted != (wSize >= 46 && wSize <= 176)) zqfuzz::Fail("reward of %u accepted %d", wSize, (int)bAccepted);
            if (!bAccepted) return zqfuzz::Refused;
            if (TextAfter(Body, 46) != Result.szMessage) zqfuzz::Fail("reward text");
            return zqfuzz::Accepted;
        }
        default: {
            tagTaskAcceptResult Result;
            bool bAccepted = DecodeTaskAcceptResult(pData, wSize, Result);
            if (bAccepted != (wSize >= 10 && wSize <= 268)) zqfuzz::Fail("accept of %u accepted %d", wSize, (int)bAccepted);
            // Returning here keeps the message of a refused result out of the comparison below.
            if (!bAccepted) return zqfuzz::Refused;
            if (TextAfter(Body, 10) != Result.szMessage) zqfuzz::Fail("accept text");
            return zqfuzz::Accepted;
        }
        }
    }

private:
    zqfuzz::GuardedBuffer<BYTE> m_Body;
};

}  // namespace

ZQ_FUZZ_DRIVER(TaskReplyDriver)
