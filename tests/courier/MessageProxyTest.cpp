// The chat message proxy against an edit that records every call: the lines
// of each insert in order, emoticon codes turned into pictures, the first
// empty line, head pictures, missing pointers and edits, and the interface
// versions the factory answers.
#include <gtest/gtest.h>
#include "CourierTestUtil.h"
#include "framework/framework.h"
#include "components/courier/IMessageProxy.h"
#include <stdio.h>
#include <memory>
#include <string>
#include <vector>

namespace {

// Records "text RRGGBB <text>" and "image <path>" lines, picture paths
// relative to the folder given.
class RecordingEdit : public IEditControl {
public:
    explicit RecordingEdit(const std::wstring& folder) : folder_(folder) {}

    // Frees nothing: the fixture owns the edit through a unique_ptr.
    bool Release() override { return true; }
    bool IsValid() override { return true; }
    void* QueryInterface(const IID&, DWORD) override { return nullptr; }
    // Zero stands for an empty edit, the state in which most inserts first write an empty line.
    // Text adds its length, a picture by path adds one, and Prefill and CleanScreen set the value
    // outright.
    long GetTextLength() override { return length_; }
    bool IsAutoScroll() override { return true; }
    void SetAutoScroll(bool) override {}
    // Leaves length_ alone; the answer tells whether a bitmap pointer arrived.
    bool InsertImage(CBitmap* pBitmap) override {
        lines.push_back(L"bitmap");
        return pBitmap != nullptr;
    }
    void InsertImage(const CString& strFileName) override {
        std::wstring path = (const wchar_t*)strFileName;
        // A path below the scratch folder is shortened so that expectations don't depend on where
        // it lies: with folder_ C:\t\m, C:\t\m\Face\4.gif becomes <folder>\Face\4.gif. Any other
        // path stays whole and would fail the comparison.
        if (path.compare(0, folder_.size(), folder_) == 0) path = L"<folder>" + path.substr(folder_.size());
        lines.push_back(L"image " + path);
        // A message that starts with a picture must leave the edit non-empty too.
        length_ += 1;
    }
    // Recorded without its text, so a proxy that took this overload would not match the expected
    // lines.
    bool InsertString(const wchar_t*, CHARFORMAT2W&) override {
        lines.push_back(L"format string");
        return true;
    }
    bool InsertString(const wchar_t* pszString, COLORREF crTextColor, bool bLink, WORD wReserved,
                      const wchar_t* pszReserved) override {
        wchar_t head[64];
        // A COLORREF holds blue in the high byte, so the hex reads blue, green, red: RGB(255, 0,
        // 0) prints 0000FF and RGB(1, 2, 3) prints 030201. The link and reserved marks appear when
        // those arguments are set, so an expected line without them also checks that they were
        // left at their defaults.
        _snwprintf(head, 63, L"text %06X%s%s ", (unsigned)crTextColor, bLink ? L" link" : L"",
                   (wReserved != 0 || pszReserved != nullptr) ? L" reserved" : L"");
        // _snwprintf writes no terminator when the output fills its 63 characters; the last
        // element is kept for it.
        head[63] = 0;
        lines.push_back(head + std::wstring(pszString));
        length_ += (long)wcslen(pszString);
        return true;
    }
    bool InsertHyperLink(const wchar_t*, COLORREF) override { return true; }
    bool InsertHyperLink(const wchar_t*) override { return true; }
    void SetScrollBarBackColor(COLORREF) override {}
    void CleanScreen() override {
        lines.push_back(L"clean");
        length_ = 0;
    }
    bool LoadMessage(const wchar_t* pszFileName) override {
        lines.push_back(std::wstring(L"load ") + pszFileName);
        return true;
    }
    // Answers false where LoadMessage answers true, so the pass-through test can tell the edit's
    // answer from a fixed one.
    bool SaveMessage(const wchar_t* pszFileName) override {
        lines.push_back(std::wstring(L"save ") + pszFileName);
        return false;
    }
    void RectifyPos(int, int, int, int, int) override {}
    void SetMenuRightHit(DWORD) override {}

    // Pretends the edit already holds text (no leading empty line).
    void Prefill() { length_ = 10; }
    // Hands over the lines so far and starts a new list, so an expectation sees what came since
    // the last Take. The text length stays: the edit still counts as filled.
    std::vector<std::wstring> Take() {
        std::vector<std::wstring> out;
        out.swap(lines);
        return out;
    }
    std::vector<std::wstring> lines;

private:
    // Held without a trailing backslash, which is why the shortened paths read <folder>\Face and
    // not <folder>Face.
    std::wstring folder_;
    long length_ = 0;
};

typedef std::vector<std::wstring> Lines;

// The caller owns the result and gives it back with Release. Null means the factory refused the
// interface and version, so callers assert on it.
IMessageProxy* NewProxy() {
    return static_cast<IMessageProxy*>(CreateMessageProxy(IID_IMessageProxy, VER_IMessageProxy));
}

// A proxy made in a scratch folder (its picture folder and error log).
class MessageProxyTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder comes before the proxy, because the expected picture paths and the log that
        // LogLines reads both lie in it.
        folder_.reset(new couriertest::ScopedScratchFolder(L"message_proxy"));
        std::wstring base = folder_->Folder();
        // Calling back() on an empty string is undefined, hence the test before it.
        if (!base.empty() && base.back() == L'\\') base.pop_back();
        edit_.reset(new RecordingEdit(base));
        proxy_ = NewProxy();
        // A failed assertion here skips the test body but not TearDown, which therefore checks the
        // pointer again.
        ASSERT_NE(nullptr, proxy_);
        ASSERT_TRUE(proxy_->SetEditControl(edit_.get()));
    }
    void TearDown() override {
        // The proxy goes first, while the edit it was given is still alive: edit_ is destroyed
        // later, with the fixture.
        if (proxy_ != nullptr) proxy_->Release();
        folder_.reset();
    }
    // Lines of the error log.
    int LogLines() {
        FILE* f = _wfopen((folder_->Folder() + L"ErrorLog.txt").c_str(), L"rb");
        // No file means nothing has been logged yet, which counts as zero lines.
        if (f == nullptr) return 0;
        // c is an int so that EOF stays distinct from a byte of 0xFF.
        int n = 0, c;
        while ((c = fgetc(f)) != EOF) n += c == '\n';
        fclose(f);
        return n;
    }

    std::unique_ptr<couriertest::ScopedScratchFolder> folder_;
    std::unique_ptr<RecordingEdit> edit_;
    IMessageProxy* proxy_ = nullptr;
};

TEST_F(MessageProxyTest, EmoticonCodesBecomePictures) {
    // The rows fix how a code is read. The picture number is the code less one, so /:05 gives
    // 4.gif and /:01 gives 0.gif, while /:00 has no picture and stays text. At least two digits
    // are needed, so /:1 stays text. Three digits are taken while they make a known code: /:121 is
    // 120.gif, but /:122 is read as /:12, giving 11.gif, and the last 2 is left as text. After a
    // failed match the search goes on, so /:/:01 still finds its picture.
    struct Case {
        const wchar_t* text;
        Lines expected;
    } cases[] = {
        {L"abc/:05def", {L"text 0000FF abc", L"image <folder>\\Face\\4.gif", L"text 0000FF def"}},
        {L"/:100", {L"image <folder>\\Face\\99.gif"}},
        {L"/:01", {L"image <folder>\\Face\\0.gif"}},
        {L"/:121/:122", {L"image <folder>\\Face\\120.gif", L"image <folder>\\Face\\11.gif", L"text 0000FF 2"}},
        {L"/:1", {L"text 0000FF /:1"}},
        {L"/:xx", {L"text 0000FF /:xx"}},
        {L"/:/:01", {L"text 0000FF /:", L"image <folder>\\Face\\0.gif"}},
        // Digits are matched exactly: letters 32 above a digit are no code.
        {L"/:PQ", {L"text 0000FF /:PQ"}},
        {L"a/:pQ/:P1b", {L"text 0000FF a/:pQ/:P1b"}},
        {L"/:00 /:1x", {L"text 0000FF /:00 /:1x"}},
        {L"x/:99/:", {L"text 0000FF x", L"image <folder>\\Face\\98.gif", L"text 0000FF /:"}},
        {L"//::05", {L"text 0000FF //::05"}},
        {L"", {}},
    };
    // Once is enough for all rows, since Take doesn't reset the length. Without it the first row
    // would begin with the empty line.
    edit_->Prefill();
    for (const Case& c : cases) {
        // The empty text in the last row succeeds and writes nothing, unlike a null text, which is
        // refused.
        EXPECT_TRUE(proxy_->InsertFaceString(c.text, RGB(255, 0, 0), 0, false)) << c.text;
        EXPECT_EQ(c.expected, edit_->Take()) << c.text;
    }
}

TEST_F(MessageProxyTest, LinesOfEachInsert) {
    // Three different colours show which one a line took: the name parts carry the first, printed
    // 030201, and the system message the third, printed 090807.
    tagMessageOption option = {RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), L"黑体"};
    ASSERT_TRUE(proxy_->SetChatOption(option));
    edit_->Prefill();
    const COLORREF red = RGB(255, 0, 0);

    // The two flags choose the head picture, and the first one wins: both set give MANAGER_HEAD,
    // the second alone MEMBER_HEAD, neither USER_HEAD. The message text keeps the colour passed
    // in, and so does the closing line break, which is an insert of its own.
    EXPECT_TRUE(proxy_->InsertUserChat(L"甲", L"hi/:02", red, 0, true, true));
    EXPECT_EQ((Lines{L"image <folder>\\ChatTips\\MANAGER_HEAD.gif", L"text 030201 ［", L"text 030201 甲",
                     L"text 030201 ］：", L"text 0000FF hi", L"image <folder>\\Face\\1.gif", L"text 0000FF \n"}),
              edit_->Take());

    EXPECT_TRUE(proxy_->InsertUserChat(L"乙", L"x", red, 0, false, true));
    EXPECT_EQ((Lines{L"image <folder>\\ChatTips\\MEMBER_HEAD.gif", L"text 030201 ［", L"text 030201 乙",
                     L"text 030201 ］：", L"text 0000FF x", L"text 0000FF \n"}),
              edit_->Take());

    // The text is nothing but a code, so no text line stands between the name parts and the
    // picture.
    EXPECT_TRUE(proxy_->InsertWhisper(L"甲", L"乙", L"/:03", red, 0, false, false));
    EXPECT_EQ((Lines{L"image <folder>\\ChatTips\\USER_HEAD.gif", L"text 030201 ［", L"text 030201 甲",
                     L"text 030201 ］对［", L"text 030201 乙", L"text 030201 ］说：",
                     L"image <folder>\\Face\\2.gif", L"text 0000FF \n"}),
              edit_->Take());

    EXPECT_TRUE(proxy_->InsertBugleMessage(L"丙", L"喇叭", red, 0, true));
    EXPECT_EQ((Lines{L"image <folder>\\ChatTips\\BUGLE_HEAD.gif", L"image <folder>\\ChatTips\\MANAGER_HEAD.gif",
                     L"text 030201 ［", L"text 030201 丙", L"text 030201 ］：", L"text 0000FF 喇叭",
                     L"text 0000FF \n"}),
              edit_->Take());

    EXPECT_TRUE(proxy_->InsertBugleMessage(L"丙", L"b", red, 0, false));
    // Index 1 is where the manager picture stood in the call before; now the opening bracket
    // follows the bugle picture directly. at() throws on a list that is too short instead of
    // reading past its end.
    EXPECT_EQ(L"text 030201 ［", edit_->Take().at(1)) << "no manager picture";

    // A system message leaves emoticon codes as text, and so does InsertGeneralString below; the
    // same /:01 becomes a picture in InsertFaceString.
    EXPECT_TRUE(proxy_->InsertSystemString(L"系统/:01", 0));
    EXPECT_EQ((Lines{L"image <folder>\\ChatTips\\SYSTEM_HEAD.gif", L"text 090807  ", L"text 090807 系统/:01",
                     L"text 090807 \n"}),
              edit_->Take());

    // The last argument asks for the closing line break, as the next call without it shows.
    EXPECT_TRUE(proxy_->InsertGeneralString(L"/:01", red, 0, true));
    EXPECT_EQ((Lines{L"text 0000FF /:01", L"text 0000FF \n"}), edit_->Take());
    EXPECT_TRUE(proxy_->InsertGeneralString(L"plain", red, 0, false));
    EXPECT_EQ((Lines{L"text 0000FF plain"}), edit_->Take());
    EXPECT_TRUE(proxy_->InsertFaceString(L"/:01", red, 0, true));
    EXPECT_EQ((Lines{L"image <folder>\\Face\\0.gif", L"text 0000FF \n"}), edit_->Take());

    EXPECT_TRUE(proxy_->InsertUserName(L"丁"));
    EXPECT_EQ((Lines{L"text 030201 ［", L"text 030201 丁", L"text 030201 ］"}), edit_->Take());

    EXPECT_TRUE(proxy_->InsertTimeStamp(RGB(0, 0, 200)));
    Lines stamp = edit_->Take();
    ASSERT_EQ(1u, stamp.size());
    // Starting at -1 makes a field that was not read fail the range checks below.
    int h = -1, m = -1, s = -1;
    wchar_t open = 0, close = 0;
    // The result counts the fields read, so 5 means both brackets and all three numbers were
    // found. The colour RGB(0, 0, 200) prints as C80000 because blue comes first.
    ASSERT_EQ(5, swscanf(stamp[0].c_str(), L"text C80000 %lc%2d:%2d:%2d%lc", &open, &h, &m, &s, &close))
        << stamp[0];
    EXPECT_EQ(L'［', open);
    EXPECT_EQ(L'］', close);
    // %2d accepts a single digit as well, so the length settles it: 12 characters up to the
    // colour's blank, 8 for hh:mm:ss and 2 brackets make 22. It also rules out a line break at the
    // end.
    EXPECT_EQ(22u, stamp[0].size()) << "two digits each";
    EXPECT_TRUE(h >= 0 && h < 24 && m >= 0 && m < 60 && s >= 0 && s < 60) << stamp[0];
}

TEST_F(MessageProxyTest, FirstLineOfAnEmptyEditFollowsAnEmptyLine) {
    // Lambdas that capture nothing convert to this plain function pointer, so six calls with
    // different parameters fit one loop.
    typedef bool (*Insert)(IMessageProxy*);
    Insert inserts[] = {
        [](IMessageProxy* p) { return p->InsertSystemString(L"s", 0); },
        [](IMessageProxy* p) { return p->InsertFaceString(L"f", 0, 0, false); },
        [](IMessageProxy* p) { return p->InsertGeneralString(L"g", 0, 0, false); },
        [](IMessageProxy* p) { return p->InsertWhisper(L"a", L"b", L"w", 0, 0, false, false); },
        [](IMessageProxy* p) { return p->InsertUserChat(L"a", L"c", 0, 0, false, false); },
        [](IMessageProxy* p) { return p->InsertBugleMessage(L"a", L"b", 0, 0, false); },
    };
    for (Insert insert : inserts) {
        // This sets the edit's length back to zero, which brings the empty line back for the next
        // insert; Take then drops the "clean" line it recorded.
        proxy_->CleanScreen();
        edit_->Take();
        EXPECT_TRUE(insert(proxy_));
        Lines lines = edit_->Take();
        // Both lines are indexed next, so a shorter list has to end the test here.
        ASSERT_GE(lines.size(), 2u);
        // The empty line has a colour of its own, red 154, green 0, blue 2, although the inserts
        // that take a colour pass 0.
        EXPECT_EQ(L"text 02009A \n", lines[0]);
        EXPECT_NE(L"text 02009A \n", lines[1]) << "one empty line only";
        // The edit holds text now: no further empty line.
        EXPECT_TRUE(insert(proxy_));
        EXPECT_NE(L"text 02009A \n", edit_->Take().at(0));
    }
    // Names and time stamps alone are not preceded by one.
    proxy_->CleanScreen();
    edit_->Take();
    EXPECT_TRUE(proxy_->InsertUserName(L"n"));
    // No chat option is set in this test, so the name takes the proxy's initial colour, black.
    EXPECT_EQ(L"text 000000 ［", edit_->Take().at(0));
}

TEST_F(MessageProxyTest, EditOperationsPassThrough) {
    EXPECT_TRUE(proxy_->HasEditControl(0));
    EXPECT_EQ(edit_.get(), proxy_->GetEditControl());
    EXPECT_TRUE(proxy_->LoadMessage(L"a.rtf"));
    EXPECT_FALSE(proxy_->SaveMessage(L"b.rtf")) << "the edit's answer";
    EXPECT_TRUE(proxy_->CleanScreen());
    // A bitmap without a handle will do, since the recorder looks at nothing but the pointer.
    CBitmap bitmap;
    EXPECT_TRUE(proxy_->InsertImage(&bitmap));
    // The edit is empty during these calls, yet no empty line appears among them: these operations
    // don't add one.
    EXPECT_EQ((Lines{L"load a.rtf", L"save b.rtf", L"clean", L"bitmap"}), edit_->Take());
}

TEST_F(MessageProxyTest, MissingEditOrTextWritesNothing) {
    IMessageProxy* bare = NewProxy();
    ASSERT_NE(nullptr, bare);
    // Refused, so the proxy goes on without an edit; the calls below pass valid texts, which
    // leaves the edit as the reason for their failure.
    EXPECT_FALSE(bare->SetEditControl(nullptr));
    EXPECT_FALSE(bare->HasEditControl(0));
    EXPECT_EQ(nullptr, bare->GetEditControl());
    EXPECT_FALSE(bare->CleanScreen());
    EXPECT_FALSE(bare->LoadMessage(L"a"));
    EXPECT_FALSE(bare->SaveMessage(L"a"));
    EXPECT_FALSE(bare->InsertImage(nullptr));
    EXPECT_FALSE(bare->InsertTimeStamp(0));
    EXPECT_FALSE(bare->InsertUserName(L"n"));
    EXPECT_FALSE(bare->InsertSystemString(L"s", 0));
    EXPECT_FALSE(bare->InsertFaceString(L"f", 0, 0, true));
    EXPECT_FALSE(bare->InsertGeneralString(L"g", 0, 0, true));
    EXPECT_FALSE(bare->InsertWhisper(L"a", L"b", L"c", 0, 0, true, true));
    EXPECT_FALSE(bare->InsertUserChat(L"a", L"b", 0, 0, true, true));
    EXPECT_FALSE(bare->InsertBugleMessage(L"a", L"b", 0, 0, true));
    bare->Release();
    // The log already holds lines from the calls above, so the exact count further down is taken
    // relative to this one.
    const int nAfterBare = LogLines();
    EXPECT_GE(nAfterBare, 8) << "each missing edit is logged";

    // With an edit, missing texts and names are refused before anything is written.
    EXPECT_FALSE(proxy_->InsertUserName(nullptr));
    EXPECT_FALSE(proxy_->InsertSystemString(nullptr, 0));
    EXPECT_FALSE(proxy_->InsertFaceString(nullptr, 0, 0, true));
    EXPECT_FALSE(proxy_->InsertGeneralString(nullptr, 0, 0, true));
    EXPECT_FALSE(proxy_->InsertWhisper(L"a", nullptr, L"c", 0, 0, false, false));
    EXPECT_FALSE(proxy_->InsertUserChat(nullptr, L"b", 0, 0, false, false));
    EXPECT_FALSE(proxy_->InsertBugleMessage(L"a", nullptr, 0, 0, false));
    // Nobody has filled this edit, so an insert that wrote its leading empty line before checking
    // the pointers would show here.
    EXPECT_TRUE(edit_->Take().empty());
    EXPECT_EQ(nAfterBare + 7, LogLines()) << "one line per missing pointer";
    EXPECT_TRUE(proxy_->HasEditControl(0)) << "a refused edit keeps the one set";
}

TEST(MessageProxyVersions, FactoryAndQueryAnswerUpToSubTwo) {
    // The third byte is the sub version: IMessageProxy is answered for 1 and 2 but not 3, and
    // IZQUnknown for 1 alone. A different second byte, as in 0x01020100, is refused whatever the
    // sub version.
    struct Case {
        const GUID* iid;
        DWORD version;
        bool answered;
    } cases[] = {
        {&IID_IMessageProxy, 0x01010100, true},  {&IID_IMessageProxy, 0x01010200, true},
        {&IID_IMessageProxy, 0x01010300, false}, {&IID_IMessageProxy, 0x01020100, false},
        {&IID_IZQUnknown, 0x01010100, true},     {&IID_IZQUnknown, 0x01010200, false},
        {&IID_IEditControl, 0x01010100, false},
    };
    IMessageProxy* proxy = NewProxy();
    ASSERT_NE(nullptr, proxy);
    for (const Case& c : cases) {
        void* made = CreateMessageProxy(*c.iid, c.version);
        EXPECT_EQ(c.answered, made != nullptr) << std::hex << c.version;
        // An answered factory call makes a proxy of its own, which has to be released here.
        if (made != nullptr) static_cast<IZQUnknown*>(made)->Release();
        // The same row is put to an existing proxy, so factory and query must agree on each pair.
        EXPECT_EQ(c.answered, proxy->QueryInterface(*c.iid, c.version) != nullptr) << std::hex << c.version;
    }
    EXPECT_TRUE(proxy->IsValid());
    proxy->Release();
}

}  // namespace
