// The lobby's server list built from LOGON_MAIN_LIST messages as the logon
// link hands them over (OnServerListMessage on a list kept across the
// messages of an input), each body at the end of a guarded page. A refused
// message leaves the list as it was; an accepted one adds at most its
// records; every kept name ends inside its field and every kind's program
// is a plain file name (or a web address from kind 3000 on).
// An input is messages: WORD sub command, WORD body size, body.
#include "FuzzFolder.h"
#include "FuzzHarness.h"
#include "FuzzPages.h"
#include "PacketHead.h"
#include "hall/plaza/ServerItemView.h"
#include <string.h>

namespace {

using zqfuzz::Bytes;

// Feeds each input as a run of messages to a fresh CServerListData and holds the outcome against a
// small model of which body sizes are acceptable. PutMessage and the record builders write seeds
// in the layout that Run parses back. Run takes a Shape before and after each OnServerListMessage
// call, so a refusal or an excessive growth shows at the message that caused it. CheckKept then
// walks the final list once, after the last message. The folder and the body buffer belong to the
// driver and outlive a run, while the list does not.
const size_t kMaxMessages = 12;

// The size field counts bytes, not records, and is a WORD, so the records together must stay below
// 64 KB or the header no longer matches the body.
template <class T> void PutMessage(Bytes& Data, WORD wSub, const std::vector<T>& Records) {
    zqfuzz::PutWord(Data, wSub);
    zqfuzz::PutWord(Data, (WORD)(Records.size() * sizeof(T)));
    const BYTE* p = reinterpret_cast<const BYTE*>(Records.data());
    Data.insert(Data.end(), p, p + Records.size() * sizeof(T));
}

tagGameTypeInfo Type(WORD wTypeID) {
    tagGameTypeInfo t = {};
    t.wTypeID = wTypeID;
    return t;
}
// Copying at most 31 characters into a zeroed record leaves the last of the 32 places zero, so
// both names end inside their fields however long the argument is.
tagGameKindInfo Kind(WORD wTypeID, WORD wKindID, const wchar_t* pszProcess, DWORD dwOnline) {
    tagGameKindInfo k = {};
    k.wTypeID = wTypeID, k.wKindID = wKindID, k.dwOnLineCount = dwOnline;
    wcsncpy(k.szKindName, L"麻将", 31);
    wcsncpy(k.szProcessName, pszProcess, 31);
    return k;
}
tagGameServerInfo Server(WORD wKindID, WORD wServerID) {
    tagGameServerInfo s = {};
    s.wKindID = wKindID, s.wServerID = wServerID, s.wServerPort = 20200, s.wOnLineCount = 9;
    wcscpy(s.szServerAddr, L"127.0.0.1");
    wcscpy(s.szServerName, L"新手房");
    return s;
}

// wcsnlen stops at nCount when it meets no terminator, so a field of 32 filled characters gives 32
// < 32, which is false, and nothing past the field is read.
bool Terminated(const wchar_t* psz, size_t nCount) { return wcsnlen(psz, nCount) < nCount; }

// What a refusal must leave alone, reduced to four counts and the online total so that two states
// compare cheaply.
struct Shape {
    int nTypes, nKinds, nServers, nTitles;
    DWORD dwOnline;
    bool operator==(const Shape& o) const {
        return nTypes == o.nTypes && nKinds == o.nKinds && nServers == o.nServers && nTitles == o.nTitles &&
               dwOnline == o.dwOnline;
    }
};

class ServerListDriver : public zqfuzz::Driver {
public:
    // Run cuts each body to SOCKET_DATA_MAX before placing it, so the buffer is large enough for
    // every message.
    ServerListDriver() : m_Body(SOCKET_DATA_MAX + 16) {}

    bool Start() override { return m_Folder.Enter(L"ServerList"); }

    std::vector<Bytes> Seeds() override {
        Bytes Whole;
        zqfuzz::PutWord(Whole, LIST_SUB_BEGIN), zqfuzz::PutWord(Whole, 1), Whole.push_back(0);
        PutMessage(Whole, LIST_SUB_TYPE, std::vector<tagGameTypeInfo>{Type(1), Type(2)});
        PutMessage(Whole, LIST_SUB_KIND, std::vector<tagGameKindInfo>{Kind(1, 10, L"TileClient.exe", 30),
                                                                      Kind(2, 11, L"..\\CardHall.exe", 5),
                                                                      Kind(1, 3001, L"http://127.0.0.1:80/g/", 7)});
        // Server 3 names kind 99, which no kind message announced. CheckKept fails if such a
        // server stays in the list without its kind.
        PutMessage(Whole, LIST_SUB_SERVER, std::vector<tagGameServerInfo>{Server(10, 1), Server(10, 2), Server(99, 3)});
        zqfuzz::PutWord(Whole, LIST_SUB_FINISH), zqfuzz::PutWord(Whole, 0);
        Bytes Full;
        tagGameKindInfo k = Kind(1, 20, L"", 1);
        // Fills all 32 places and so overwrites the terminators Kind left; the server below gets
        // the same treatment. The records have a valid size, so only their names are out of order.
        for (int i = 0; i < 32; i++) k.szKindName[i] = L'k', k.szProcessName[i] = L'p';
        PutMessage(Full, LIST_SUB_TYPE, std::vector<tagGameTypeInfo>{Type(1)});
        PutMessage(Full, LIST_SUB_KIND, std::vector<tagGameKindInfo>{k});
        tagGameServerInfo s = Server(20, 1);
        for (int i = 0; i < 32; i++) s.szServerAddr[i] = L'a';
        for (int i = 0; i < 16; i++) s.szServerName[i] = L'n', s.szMatchText[i] = L'm';
        PutMessage(Full, LIST_SUB_SERVER, std::vector<tagGameServerInfo>{s});
        Bytes Odd;
        // Three bytes are no whole kind record, so the model expects a refusal, and the message
        // after it still runs on the same list.
        zqfuzz::PutWord(Odd, LIST_SUB_KIND), zqfuzz::PutWord(Odd, 3), Odd.insert(Odd.end(), {1, 2, 3});
        zqfuzz::PutWord(Odd, 7), zqfuzz::PutWord(Odd, 2), Odd.insert(Odd.end(), {1, 2});
        return {Whole, Full, Odd};
    }
    std::vector<DWORD> Bounds() override {
        // The body sizes at which the model's answer turns: 1 for the begin message and one record
        // of each sort. 0xFFFF is the largest value a WORD field can hold.
        return {1, sizeof(tagGameTypeInfo), sizeof(tagGameKindInfo), sizeof(tagGameServerInfo), 3000, 0xFFFF};
    }

    zqfuzz::Verdict Run(const Bytes& Data) override {
        CServerListData List;
        List.SetVersionInfoCheck(AlwaysInstalled);
        List.InsertDefaultTitle();
        size_t n = 0;
        bool bAllTaken = true;
        // Requiring the four header bytes here also keeps Data.size() - n - 4 below from wrapping
        // around.
        for (size_t nMessage = 0; nMessage < kMaxMessages && n + 4 <= Data.size(); nMessage++) {
            const WORD wSub = zqfuzz::GetWord(&Data[n]);
            // A declared size beyond the end of the input is cut to what remains: with 10 bytes
            // left and a declared 500, the body is 6 bytes. If the cap on the next line shortens a
            // body, its remaining bytes are read as the next header.
            size_t nBody = std::min<size_t>(zqfuzz::GetWord(&Data[n + 2]), Data.size() - n - 4);
            nBody = std::min<size_t>(nBody, SOCKET_DATA_MAX);
            BYTE* pBody = m_Body.Place(nBody, 0);
            if (nBody) memcpy(pBody, &Data[n + 4], nBody);
            n += 4 + nBody;

            const Shape Before = ShapeOf(List);
            const bool bTaken = OnServerListMessage(List, wSub, nBody ? pBody : nullptr, (WORD)nBody);
            const Shape After = ShapeOf(List);
            size_t nRecord = wSub == LIST_SUB_TYPE ? sizeof(tagGameTypeInfo)
                             : wSub == LIST_SUB_KIND ? sizeof(tagGameKindInfo)
                             : wSub == LIST_SUB_SERVER ? sizeof(tagGameServerInfo) : 0;
            // The begin message needs exactly one byte. Record messages need a multiple of the
            // record size, which includes an empty body, since 0 % nRecord is 0. Other sub
            // commands have nRecord 0 and are expected to be taken at any size.
            const bool bExpected = wSub == LIST_SUB_BEGIN ? nBody == 1 : nRecord == 0 || nBody % nRecord == 0;
            if (bTaken != bExpected) zqfuzz::Fail("sub %u of %u bytes taken %d", wSub, (unsigned)nBody, bTaken);
            if (!bTaken) {
                // One refusal marks the whole input as refused, but the loop goes on, so later
                // messages meet a list that has already turned one away.
                bAllTaken = false;
                if (!(Before == After)) zqfuzz::Fail("a refused message changed the list");
                continue;
            }
            const int nRecords = nRecord ? (int)(nBody / nRecord) : 0;
            // The count may grow by less than nRecords, because a record need not be kept, but it
            // must not shrink. Two type records after three types allow 3 to 5.
            if (wSub == LIST_SUB_TYPE && (After.nTypes > Before.nTypes + nRecords || After.nTypes < Before.nTypes))
                zqfuzz::Fail("%d types after %d and %d records", After.nTypes, Before.nTypes, nRecords);
            if (wSub == LIST_SUB_KIND && (After.nKinds > Before.nKinds + nRecords || After.nKinds < Before.nKinds))
                zqfuzz::Fail("%d kinds after %d and %d records", After.nKinds, Before.nKinds, nRecords);
            if (wSub == LIST_SUB_SERVER && (After.nServers > Before.nServers + nRecords || After.nServers < Before.nServers))
                zqfuzz::Fail("%d servers after %d and %d records", After.nServers, Before.nServers, nRecords);
        }
        CheckKept(List);
        return bAllTaken ? zqfuzz::Accepted : zqfuzz::Refused;
    }

private:
    // Gives the list the same answer for every program, so a run does not depend on what is
    // installed on the machine.
    static bool AlwaysInstalled(const wchar_t*) { return true; }

    // The values are matched to Shape's fields by position, so their order must follow the
    // declaration there.
    static Shape ShapeOf(const CServerListData& List) {
        return {List.GetTypeCount(), List.GetKindCount(), List.GetServerCount(), List.GetTitleCount(),
                List.GetKindOnlineTotal()};
    }

    static void CheckKept(const CServerListData& List) {
        for (int i = 0; i < List.GetKindCount(); i++) {
            tagGameKindInfo& k = List.GetKindItem(i)->m_GameKind;
            // The terminators are tested first because the branch after this one validates the
            // program name and prints it with %ls, which would read past an unterminated field.
            if (!Terminated(k.szKindName, 32) || !Terminated(k.szProcessName, 32)) zqfuzz::Fail("kind %u: a name without its end", k.wKindID);
            else if (!CServerListData::IsValidKindRecord(k)) zqfuzz::Fail("kind %u kept with program %ls", k.wKindID, k.szProcessName);
            if (List.SearchGameKind(k.wKindID) == nullptr) zqfuzz::Fail("kind %u kept but not found", k.wKindID);
        }
        for (int i = 0; i < List.GetServerCount(); i++) {
            CListServer* pServer = List.GetServerItem(i);
            tagGameServerInfo& s = pServer->m_GameServer;
            if (!Terminated(s.szServerAddr, 32) || !Terminated(s.szServerName, 16) || !Terminated(s.szMatchText, 16))
                zqfuzz::Fail("server %u: a name without its end", s.wServerID);
            // The kind pointer is tested before it is followed, and the ID comparison catches a
            // server hung under the wrong kind.
            if (pServer->GetListKind() == nullptr || pServer->GetListKind()->m_GameKind.wKindID != s.wKindID)
                zqfuzz::Fail("server %u kept without its kind", s.wServerID);
        }
        for (int i = 0; i < List.GetTitleCount(); i++)
            if (!Terminated(List.GetTitleItem(i)->m_ListTitle.szTitle, 64)) zqfuzz::Fail("a title without its end");
    }

    zqfuzz::RunFolder m_Folder;
    zqfuzz::GuardedBuffer<BYTE> m_Body;
};

}  // namespace

ZQ_FUZZ_DRIVER(ServerListDriver)
