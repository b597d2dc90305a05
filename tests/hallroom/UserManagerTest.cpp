// The user manager: pooled items reused last in first out and reset after a
// delete, the sink seeing the user's data before the reset, searches, counts
// and the queue of private messages.
#include "hall/room/UserManager.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using zqtest::Record;
using zqtest::TakeLog;

// The sink turns each notification into a line of the shared test log, reading the item during the
// call, so a test can compare both the order of the calls and what the item held at that moment.
// The fixture joins this sink to a manager, and the tests add, change and delete users through the
// manager, then take the log. The free list is static and shared by all managers, so it outlives
// each of them and has to be emptied between tests for the counts to hold.
class CRecordingSink : public IUserManagerSink {
public:
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID& Guid, DWORD dwQueryVer) override {
        ZQ_QUERYINTERFACE(IUserManagerSink, Guid, dwQueryVer);
        ZQ_QUERYINTERFACE_IZQUNKNOWN(IUserManagerSink, Guid, dwQueryVer);
        return nullptr;
    }
    void OnUserItemActive(IUserItem* p) override {
        // IsActive is logged to show that the item is already active when the sink hears of it.
        Record(L"Active %lu %d", (unsigned long)p->GetUserID(), (int)p->IsActive());
    }
    void OnUserItemUpdate(IUserItem* p) override {
        const tagUserData* d = p->GetUserData();
        Record(L"Update %lu %u %u %u", (unsigned long)p->GetUserID(), (unsigned)d->wTableID, (unsigned)d->wChairID,
               (unsigned)d->cbUserStatus);
    }
    void OnUserItemDelete(IUserItem* p) override {
        const tagUserData* d = p->GetUserData();
        // Name, table, chair and message count are read here because the reset wipes them; a
        // manager that reset first would log an empty name.
        Record(L"Delete %lu %s %u %u %lu", (unsigned long)p->GetUserID(), p->GetUserName(), (unsigned)d->wTableID,
               (unsigned)d->wChairID, (unsigned long)p->GetMessageCount());
    }
};

// The memset matters twice: wcsncpy adds no terminator to a name of 31 characters or more, and the
// tests count on scores and play counts starting at zero.
tagUserData MakeUser(DWORD dwUserID, const wchar_t* pszName, WORD wTable = INVALID_TABLE, WORD wChair = INVALID_CHAIR) {
    tagUserData d;
    memset(&d, 0, sizeof(d));
    d.dwUserID = dwUserID;
    wcsncpy(d.szNickName, pszName, 31);
    d.wTableID = wTable;
    d.wChairID = wChair;
    d.cbUserStatus = USER_SEATED;
    return d;
}

// Sink is declared before Manager and so is destroyed after it, which keeps the manager's sink
// pointer valid to the end. TearDown runs before the members are destroyed, so items still active
// then reach the free list only afterwards; the emptying in SetUp removes those before the next
// test counts.
class UserManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        CUserManager::DestroyFreeItems();
        ASSERT_TRUE(Manager.SetUserManagerSink(&Sink));
        // Taking the log also empties it, so a test starts without lines from an earlier one.
        TakeLog();
    }
    void TearDown() override { CUserManager::DestroyFreeItems(); }
    CRecordingSink Sink;
    CUserManager Manager;
};

TEST_F(UserManagerTest, ItemsReusedLastInFirstOut) {
    IUserItem* a = Manager.ActiveUserItem(MakeUser(1, L"a"));
    IUserItem* b = Manager.ActiveUserItem(MakeUser(2, L"b"));
    ASSERT_NE(nullptr, a);
    ASSERT_NE(a, b);
    SYSTEMTIME Time = {};
    // Queued for user 2, whose item is b, so that the reuse below can show that user 3 does not
    // inherit it.
    Manager.AddUserMessage(2, L"hello", Time);
    EXPECT_EQ(1u, b->GetMessageCount());
    EXPECT_TRUE(Manager.DeleteUserItem(a));
    EXPECT_TRUE(Manager.DeleteUserItem(b));
    EXPECT_EQ(2, CUserManager::GetFreeItemCount());
    // b went last onto the list: the next user gets it, fresh.
    IUserItem* c = Manager.ActiveUserItem(MakeUser(3, L"c", 4, 1));
    EXPECT_EQ(b, c);
    EXPECT_TRUE(c->IsActive());
    EXPECT_EQ(3u, c->GetUserID());
    EXPECT_STREQ(L"c", c->GetUserName());
    EXPECT_EQ(4, c->GetUserData()->wTableID);
    EXPECT_EQ(0u, c->GetMessageCount());
    // The list held a, then b; user 3 took b, user 4 takes a, and none are left.
    EXPECT_EQ(a, Manager.ActiveUserItem(MakeUser(4, L"d")));
    EXPECT_EQ(0, CUserManager::GetFreeItemCount());
    // 65535 is INVALID_TABLE and INVALID_CHAIR. The last number of a Delete line is the message
    // count: 1 for b, whose message was still queued when the sink was called.
    EXPECT_EQ(std::vector<std::wstring>({L"Active 1 1", L"Active 2 1", L"Delete 1 a 65535 65535 0",
                                         L"Delete 2 b 65535 65535 1", L"Active 3 1", L"Active 4 1"}),
              TakeLog());
}

TEST_F(UserManagerTest, ResetAfterTheSinkSawTheUser) {
    IUserItem* a = Manager.ActiveUserItem(MakeUser(1, L"Anna", 7, 2));
    TakeLog();
    ASSERT_TRUE(Manager.DeleteUserItem(a));
    EXPECT_EQ(std::vector<std::wstring>({L"Delete 1 Anna 7 2 0"}), TakeLog());
    // The item may still be read after the delete because it went to the free list and was not
    // freed.
    EXPECT_FALSE(a->IsActive());
    EXPECT_EQ(0u, a->GetUserID());
    EXPECT_STREQ(L"", a->GetUserName());
    // Table and chair go back to the invalid marks, not to zero like the user ID.
    EXPECT_EQ(INVALID_TABLE, a->GetUserData()->wTableID);
    EXPECT_EQ(INVALID_CHAIR, a->GetUserData()->wChairID);
    // Not on the list (any more): false, nothing changes.
    EXPECT_FALSE(Manager.DeleteUserItem(a));
    CUserItem Stranger;
    EXPECT_FALSE(Manager.DeleteUserItem(&Stranger));
    // The one free item is a, put there once: neither the second delete nor the stranger, which
    // lives on the stack, added to the list.
    EXPECT_EQ(1, CUserManager::GetFreeItemCount());
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(UserManagerTest, SearchesAndCounts) {
    Manager.ActiveUserItem(MakeUser(1, L"Alice"));
    tagUserData Played = MakeUser(2, L"bob");
    // Alice has nothing but zeros and is not counted as played; bob counts through one flee and
    // Carol through dwMatchValue2 alone.
    Played.dwFleeCount = 1;
    Manager.ActiveUserItem(Played);
    tagUserData Matched = MakeUser(3, L"Carol");
    Matched.dwMatchValue2 = 9;
    Manager.ActiveUserItem(Matched);
    EXPECT_EQ(3u, Manager.GetOnlineCount());
    EXPECT_EQ(2u, Manager.GetPlayedUserCount());
    // The count, 3, is one past the last index and gives null.
    EXPECT_EQ(nullptr, Manager.EnumUserItem((WORD)Manager.GetOnlineCount()));
    EXPECT_EQ(2u, Manager.EnumUserItem(1)->GetUserID());
    struct NameCase {
        const wchar_t* pszName;
        DWORD dwExpected;
    } Names[] = {{L"alice", 1}, {L"BOB", 2}, {L"cAROL", 3}, {L"Caro", 0}, {L"", 0}};
    // Names match whole and without regard to case. An expected 0 stands for no user found, as
    // with the prefix "Caro" and the empty name.
    for (const NameCase& c : Names) {
        IUserItem* p = Manager.SearchUserItem(c.pszName);
        EXPECT_EQ(c.dwExpected, p != nullptr ? p->GetUserID() : 0u);
    }
    EXPECT_EQ(3u, Manager.SearchUserItem((DWORD)3)->GetUserID());
    EXPECT_EQ(nullptr, Manager.SearchUserItem((DWORD)4));
    CUserManager Empty;
    EXPECT_EQ(nullptr, Empty.EnumUserItem(0));
}

TEST_F(UserManagerTest, ScoreAndStatusBlocks) {
    IUserItem* a = Manager.ActiveUserItem(MakeUser(1, L"a"));
    TakeLog();
    tagUserScore Score;
    memset(&Score, 0, sizeof(Score));
    // Each field gets its own value, so a copy into the wrong field shows.
    Score.lGold = 11;
    Score.lBankScore = 12;
    Score.lScore = 13;
    Score.lLevelScore = 14;
    Score.dwCharm = 15;
    Score.dwCharmCoupon = 16;
    Score.dwMedal = 17;
    Score.dwWinCount = 18;
    Score.dwLostCount = 19;
    Score.dwDrawCount = 20;
    Score.dwFleeCount = 21;
    Score.dwExperience = 22;
    EXPECT_TRUE(Manager.UpdateUserItemScore(a, &Score));
    EXPECT_FALSE(Manager.UpdateUserItemScore(a, nullptr));
    const tagUserData& d = *a->GetUserData();
    EXPECT_EQ(11, d.lGold);
    EXPECT_EQ(12, d.lBankScore);
    EXPECT_EQ(13, d.lScore);
    EXPECT_EQ(14, d.lLevelScore);
    EXPECT_EQ(15u, d.dwCharm);
    EXPECT_EQ(16u, d.dwCharmCoupon);
    // The score block's medal, 17, is not taken over.
    EXPECT_EQ(0u, d.dwMedal);
    // Wins, losses, draws and flees add up: 18 + 19 + 20 + 21 = 78.
    EXPECT_EQ(78u, a->GetUserPlayCount());
    EXPECT_EQ(22u, d.dwExperience);
    tagUserStatus Status = {3, 1, USER_PLAYING};
    EXPECT_TRUE(Manager.UpdateUserItemStatus(a, &Status));
    // The refused null score logged nothing. The second line already shows the new table, chair
    // and status, so the sink is called after the data is written.
    EXPECT_EQ(std::vector<std::wstring>({L"Update 1 65535 65535 2", L"Update 1 3 1 5"}), TakeLog());
}

TEST_F(UserManagerTest, PrivateMessagesQueued) {
    IUserItem* a = Manager.ActiveUserItem(MakeUser(1, L"a"));
    SYSTEMTIME Time = {2026, 12, 6, 26, 17, 5, 0, 0};
    std::wstring Long(600, L'x');
    Manager.AddUserMessage(1, Long.c_str(), Time);
    Manager.AddUserMessage(1, L"", Time);
    Manager.AddUserMessage(99, L"nobody", Time);
    EXPECT_EQ(2u, a->GetMessageCount());
    tagUserMessage Message;
    tagDataHead Head;
    ASSERT_TRUE(Manager.GetUserMessage(a, Head, &Message, sizeof(Message)));
    EXPECT_EQ(USER_MESSAGE_IDENTIFIER, Head.wIdentifier);
    // The 600 characters are cut to 511 and a terminator, 512 * 2 bytes, after the 16 bytes of the
    // SYSTEMTIME.
    EXPECT_EQ(16 + 512 * 2, Head.wDataSize);
    EXPECT_EQ(511u, wcslen(Message.szMessage));
    EXPECT_EQ(17, Message.Time.wHour);
    ASSERT_TRUE(Manager.GetUserMessage(a, Head, &Message, sizeof(Message)));
    // Messages come out oldest first; the empty one is the time alone, without even a terminator.
    EXPECT_EQ(16, Head.wDataSize);
    EXPECT_FALSE(Manager.GetUserMessage(a, Head, &Message, sizeof(Message)));
    EXPECT_FALSE(Manager.GetUserMessage(nullptr, Head, &Message, sizeof(Message)));
    // A message queued for a user who leaves goes with the item's reset.
    Manager.AddUserMessage(1, L"late", Time);
    Manager.DeleteUserItem(a);
    EXPECT_EQ(0u, a->GetMessageCount());
}

TEST_F(UserManagerTest, DestroyedManagerPoolsItsItems) {
    {
        // Room's destructor at the end of this block puts its two items on the shared list, and
        // the fixture's Manager then takes one of them, which leaves 1.
        CUserManager Room;
        Room.SetUserManagerSink(&Sink);
        Room.ActiveUserItem(MakeUser(1, L"a"));
        Room.ActiveUserItem(MakeUser(2, L"b"));
    }
    EXPECT_EQ(2, CUserManager::GetFreeItemCount());
    IUserItem* p = Manager.ActiveUserItem(MakeUser(5, L"e"));
    EXPECT_EQ(5u, p->GetUserID());
    EXPECT_EQ(1, CUserManager::GetFreeItemCount());
}

}  // namespace
