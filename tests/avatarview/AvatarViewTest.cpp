// The avatar view draws built-in faces, custom face files beside the library
// (and falls back on missing or malformed ones), the frame and the offline
// veil; the face picker lays out its grid, hit-tests clicks, scrolls, and
// posts the chosen face to the caller's window.
#include <winsock2.h>
#include <windows.h>
#include <gtest/gtest.h>
#include "support/TestSupport.h"
#include "framework/framework.h"
#include "components/avatarview/IAvatarView.h"
#include "controls/SkinResourceManager.h"
#include <stdio.h>
#include <string>
#include <vector>

namespace {

// Exercises the avatar view and the face picker from outside, through their factories. The face
// tests write picture files into a folder beside the library, draw onto a memory surface and
// compare pixels with a colour or with another drawing. The picker tests send mouse, scroll and
// command messages to its windows; its answer is posted to an owner window, whose procedure turns
// it into a log line that the test takes back. Show has to run before Click, because it looks up
// the grid window that Click sends to, and messages must be drained before the log is read.
const COLORREF SKIN_0 = RGB(255, 220, 185);  // the centre pixel of faces 1 to 5
const COLORREF SKIN_1 = RGB(235, 190, 150);  // faces 6 to 10

// The cast is not checked at run time, so T has to fit the interface asked for through iid. A
// refused request comes back as null, and the cast keeps it null for the caller to test.
template <class T>
T* Make(ZQ_CREATE_FUNCTION create, const GUID& iid, DWORD version) {
    return static_cast<T*>(create(iid, version));
}

TEST(AvatarViewFactory, VersionsAnswered) {
    // A row asks one factory for one interface at one version, and made says whether an object
    // should come back. Changing 0x01010100 to 0x01010200 is enough for a refusal, and so is
    // asking the avatar factory for the picker's interface.
    struct Case {
        ZQ_CREATE_FUNCTION create;
        const GUID* iid;
        DWORD version;
        bool made;
    } cases[] = {
        {CreateAvatarView, &IID_IAvatarView, 0x01010100, true},
        {CreateAvatarView, &IID_IAvatarView, 0x01010200, false},
        {CreateAvatarView, &IID_IZQUnknown, 0x01010100, true},
        {CreateAvatarView, &IID_IFaceSelectControl, 0x01010100, false},
        {CreateFaceSelectControl, &IID_IFaceSelectControl, 0x01010100, true},
        {CreateFaceSelectControl, &IID_IFaceSelectControl, 0x01010200, false},
        {CreateFaceSelectControl, &IID_IZQUnknown, 0x01010100, true},
    };
    for (const Case& c : cases) {
        IZQUnknown* p = Make<IZQUnknown>(c.create, *c.iid, c.version);
        EXPECT_EQ(c.made, p != nullptr) << std::hex << c.version;
        // Rows that expect a refusal end here with null; an object that was made is released
        // within its own row.
        if (p != nullptr) {
            EXPECT_TRUE(p->IsValid());
            p->Release();
        }
    }
    IAvatarView* view = Make<IAvatarView>(CreateAvatarView, IID_IAvatarView, VER_IAvatarView);
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(20, view->GetFaceCount());
    // Draw and SameFace rely on this size: a face drawn at 4 covers the pixels 4 to 51.
    EXPECT_EQ(48, view->GetFaceWidth());
    EXPECT_EQ(48, view->GetFaceHeight());
    view->Release();
}

// A 24-bit bottom-up BMP file of one colour.
bool WriteSolidBmp(const std::wstring& path, int cx, int cy, COLORREF cr) {
    // Rows of a BMP are padded to a multiple of 4 bytes. A width of 5 needs 15 bytes and gets (15
    // + 3) & ~3 = 16; a width of 40 needs 120 and stays at 120.
    const int stride = (cx * 3 + 3) & ~3;
    BITMAPFILEHEADER fh = {};
    BITMAPINFOHEADER ih = {};
    // The letters "BM" as a little-endian word, the signature of a BMP file.
    fh.bfType = 0x4D42;
    // The pixels follow the two headers directly, 14 + 40 = 54 bytes into the file. There is no
    // colour table at 24 bits.
    fh.bfOffBits = sizeof(fh) + sizeof(ih);
    fh.bfSize = fh.bfOffBits + stride * cy;
    ih.biSize = sizeof(ih);
    ih.biWidth = cx;
    // A positive height means the bottom row comes first. With identical rows the order makes no
    // difference to the picture.
    ih.biHeight = cy;
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    std::vector<BYTE> row(stride, 0);
    for (int x = 0; x < cx; x++) {
        // The bytes of a pixel go blue, green, red, the reverse of the order in RGB(). RGB(20,
        // 180, 40) is stored as 40, 180, 20.
        row[x * 3] = GetBValue(cr);
        row[x * 3 + 1] = GetGValue(cr);
        row[x * 3 + 2] = GetRValue(cr);
    }
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (f == nullptr) return false;
    fwrite(&fh, sizeof(fh), 1, f);
    fwrite(&ih, sizeof(ih), 1, f);
    for (int y = 0; y < cy; y++) fwrite(row.data(), 1, stride, f);
    fclose(f);
    return true;
}

// An empty vector still leaves a file of length 0, because opening with "wb" creates or truncates
// it before anything is written.
bool WriteBytes(const std::wstring& path, const std::vector<BYTE>& bytes) {
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (f == nullptr) return false;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    return true;
}

// The "ZQCustomFace" folder beside AvatarView.dll, emptied again at the end.
class AvatarViewFaces : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t path[MAX_PATH] = {};
        // The path comes from the module already loaded in this process, so the folder lies beside
        // the very library under test.
        GetModuleFileNameW(GetModuleHandleW(L"AvatarView.dll"), path, MAX_PATH);
        std::wstring dll = path;
        // The + 1 keeps the backslash, and the folder name ends in one too, so that File can
        // append a bare name.
        folder_ = dll.substr(0, dll.rfind(L'\\') + 1) + L"ZQCustomFace\\";
        // The result is ignored on purpose of the flow: a folder that exists already serves just
        // as well.
        CreateDirectoryW(folder_.c_str(), nullptr);
        view_ = Make<IAvatarView>(CreateAvatarView, IID_IAvatarView, VER_IAvatarView);
        ASSERT_NE(nullptr, view_);
    }
    // Runs even when an assertion in SetUp failed, hence the null check. The files have to go
    // before the folder, since RemoveDirectoryW removes an empty directory only; a folder holding
    // other files stays.
    void TearDown() override {
        if (view_ != nullptr) view_->Release();
        for (const std::wstring& f : written_) DeleteFileW(f.c_str());
        RemoveDirectoryW(folder_.c_str());
    }
    // Notes the path for TearDown before the file exists. Deleting a path that was never written
    // just fails without effect.
    std::wstring File(const wchar_t* name) {
        written_.push_back(folder_ + name);
        return folder_ + name;
    }
    // Draws one avatar at (4, 4) on a white surface.
    std::unique_ptr<zqtest::Surface> Draw(BYTE face, DWORD user, BYTE version, bool offline, bool framed) {
        // White all around makes untouched pixels recognisable, and the 4 pixels before the face
        // leave room for the frame, which starts 2 pixels outside it.
        std::unique_ptr<zqtest::Surface> s(new zqtest::Surface(60, 60, RGB(255, 255, 255)));
        // FromHandle wraps the device context without owning it; the surface keeps the handle.
        view_->DrawUserFace(CDC::FromHandle(s->hdc()), 4, 4, face, user, version, offline, framed);
        return s;
    }
    // Compares the 48 x 48 face pixels and leaves the surroundings out, so a frame around one of
    // the two would not count. Temporaries passed as *Draw(...) live until the whole expression is
    // done.
    static bool SameFace(const zqtest::Surface& a, const zqtest::Surface& b) {
        for (int y = 4; y < 52; y++)
            for (int x = 4; x < 52; x++)
                if (a.At(x, y) != b.At(x, y)) return false;
        return true;
    }

    std::wstring folder_;
    std::vector<std::wstring> written_;
    // Null until SetUp has made the view, so that TearDown can tell whether there is something to
    // release.
    IAvatarView* view_ = nullptr;
};

TEST_F(AvatarViewFaces, BuiltInFacesFrameAndVeil) {
    auto face0 = Draw(0, 0, 0, false, false);
    // The centre of the face: 4 + 48 / 2 = 28.
    EXPECT_EQ(SKIN_0, face0->At(28, 28)) << zqtest::ColorText(face0->At(28, 28));
    EXPECT_EQ(RGB(255, 255, 255), face0->At(2, 2)) << "no frame";
    EXPECT_TRUE(SameFace(*face0, *Draw(20, 0, 0, false, false))) << "index 20 draws the first face";
    EXPECT_TRUE(SameFace(*face0, *Draw(255, 0, 0, false, false)));
    auto face5 = Draw(5, 0, 0, false, false);
    // Face numbers passed to Draw start at 0, so index 5 is the sixth face and the first with the
    // second skin colour.
    EXPECT_EQ(SKIN_1, face5->At(28, 28));
    EXPECT_FALSE(SameFace(*face0, *face5));

    auto framed = Draw(0, 0, 0, false, true);
    EXPECT_EQ(RGB(120, 140, 165), framed->At(28, 2)) << "the frame's top edge, 2 pixels above the face";
    EXPECT_EQ(SKIN_0, framed->At(28, 28)) << "the face lies over the frame";

    auto veiled = Draw(0, 0, 0, true, false);
    COLORREF v = veiled->At(28, 28);
    // The three channels of the first skin colour add up to 255 + 220 + 185 = 660, so the veiled
    // pixel must sum to less than 600. The exact blend is left open.
    EXPECT_LT(GetRValue(v) + GetGValue(v) + GetBValue(v), GetRValue(SKIN_0) + GetGValue(SKIN_0) + GetBValue(SKIN_0) - 60)
        << "the offline veil darkens the face: " << zqtest::ColorText(v);
}

TEST_F(AvatarViewFaces, CustomFaceFileOrBuiltInFallback) {
    const COLORREF own = RGB(20, 180, 40);
    // The file name is the user number, an underscore and the custom face version. At 40 x 40 the
    // picture is smaller than a face, so the corner checks below prove the stretching.
    ASSERT_TRUE(WriteSolidBmp(File(L"1001_3.bmp"), 40, 40, own));
    ASSERT_TRUE(WriteBytes(File(L"1001_5.bmp"), std::vector<BYTE>(300, 0x42)));  // not a picture
    {
        std::vector<BYTE> huge(1024 * 1024 + 16, 0);  // larger than any face file
        ASSERT_TRUE(WriteBytes(File(L"1001_6.bmp"), huge));
    }
    ASSERT_TRUE(WriteSolidBmp(File(L"1001_7.bmp"), 2000, 2, own));  // a strip, not a face
    ASSERT_TRUE(WriteBytes(File(L"1001_8.bmp"), {}));

    // Built-in face 5 is passed along as well; the file for version 3 takes precedence over it.
    auto custom = Draw(5, 1001, 3, false, false);
    EXPECT_EQ(own, custom->At(28, 28)) << zqtest::ColorText(custom->At(28, 28));
    EXPECT_EQ(own, custom->At(4, 4));
    EXPECT_EQ(own, custom->At(51, 51)) << "stretched to 48 x 48";
    // The first pixel past the face, 4 + 48 = 52, must stay white.
    EXPECT_EQ(RGB(255, 255, 255), custom->At(52, 52));
    EXPECT_NE(own, Draw(5, 1001, 3, true, false)->At(28, 28)) << "veiled when offline";

    // The reference for the rows below: the built-in face drawn with no user and no custom
    // version.
    auto face5 = Draw(5, 0, 0, false, false);
    // A row asks for face 5 with a custom version that cannot be used, and the result must equal
    // the built-in face pixel for pixel. Version 0 means no custom face, even for a user who has
    // files.
    struct Case {
        DWORD user;
        BYTE version;
        const char* what;
    } fallbacks[] = {{1001, 4, "missing"}, {1002, 3, "other user"}, {1001, 5, "garbage"}, {1001, 6, "too large"},
                     {1001, 7, "odd size"}, {1001, 8, "empty"}, {1001, 0, "no custom face"}};
    for (const Case& c : fallbacks) EXPECT_TRUE(SameFace(*face5, *Draw(5, c.user, c.version, false, false))) << c.what;
}

// ---- the picker ----

const UINT WM_FACE_CHOSEN = WM_USER + 77;

// Stands in for the caller's window. The chosen face arrives in both wParam and lParam, and
// logging both lets the tests see that they agree: face 2 is logged as "face 2 2".
LRESULT CALLBACK NotifyProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_FACE_CHOSEN) {
        zqtest::Record(L"face %d %d", (int)wParam, (int)lParam);
        return 0;
    }
    return DefWindowProcW(hWnd, message, wParam, lParam);
}

// Finds the grid among the picker's child windows by control id and client size together. The
// height of 107 is also the page that the scrolling test counts with.
struct FindGrid {
    HWND grid = nullptr;
    static BOOL CALLBACK Proc(HWND hWnd, LPARAM lParam) {
        CRect rc;
        GetClientRect(hWnd, &rc);
        if (GetDlgCtrlID(hWnd) == 100 && rc.Width() == 278 && rc.Height() == 107)
            reinterpret_cast<FindGrid*>(lParam)->grid = hWnd;
        return TRUE;
    }
};

class FacePicker : public ::testing::Test {
protected:
    // Once for the whole suite, before the first picker is created.
    static void SetUpTestSuite() { CSkinResourceManager::LoadSkinResource(); }
    void SetUp() override {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = NotifyProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"FacePickerOwner";
        // Repeated for each test without unregistering: from the second time on the call fails
        // because the class exists, and CreateWindowExW uses the existing one.
        RegisterClassW(&wc);
        owner_ = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 100, 100, 400, 300, nullptr,
                                 nullptr, wc.hInstance, nullptr);
        ASSERT_NE(nullptr, owner_);
        picker_ = Make<IFaceSelectControl>(CreateFaceSelectControl, IID_IFaceSelectControl, VER_IFaceSelectControl);
        ASSERT_NE(nullptr, picker_);
        // Empties the log, so that lines recorded earlier do not count as answers of this test's
        // picker.
        zqtest::TakeLog();
    }
    // The picker goes first, while the window it was told to notify still exists. Draining at the
    // end handles leftover messages before the next test begins.
    void TearDown() override {
        if (picker_ != nullptr) picker_->Release();
        if (owner_ != nullptr) DestroyWindow(owner_);
        zqtest::DrainMessages();
    }
    // Shows the picker for a user with the current face (or a custom one).
    HWND Show(BYTE current, BYTE custom) {
        tagFaceSelectInfo info = {};
        info.ptPosition = {10, 20};
        info.cbCurrentFace = current;
        info.dwUserID = 7;
        info.cbCustomFace = custom;
        // WM_USER + 77 is 1101, so it fits the 16-bit field unchanged.
        info.wNotifyMessage = (WORD)WM_FACE_CHOSEN;
        info.pNotifyWnd = CWnd::FromHandle(owner_);
        EXPECT_TRUE(picker_->ShowFaceSelect(info));
        zqtest::DrainMessages();
        // Looked up afresh at each showing. Null means no child matched, which the first showing
        // of a test checks with an assertion.
        FindGrid find;
        EnumChildWindows(PickerWindow(), FindGrid::Proc, (LPARAM)&find);
        grid_ = find.grid;
        return grid_;
    }
    // "#32770" is the class name Windows gives to dialogs. Returning FALSE stops the enumeration
    // at the first one found.
    static BOOL CALLBACK FindPicker(HWND hWnd, LPARAM lParam) {
        wchar_t cls[16] = {};
        GetClassNameW(hWnd, cls, 16);
        if (wcscmp(cls, L"#32770") == 0) {
            *reinterpret_cast<HWND*>(lParam) = hWnd;
            return FALSE;
        }
        return TRUE;
    }
    // Hidden windows are enumerated too, so this still finds the picker after OK or Cancel, and
    // the tests can ask whether it is visible.
    HWND PickerWindow() {
        HWND found = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), FindPicker, (LPARAM)&found);
        return found;
    }
    // The button messages are handled before SendMessageW returns, but the answer to the owner is
    // posted, hence the draining. MAKELPARAM keeps 16 bits per coordinate, so -5 travels as 0xFFFB
    // and has to be read back as signed.
    void Click(int x, int y) {
        SendMessageW(grid_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
        SendMessageW(grid_, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
        zqtest::DrainMessages();
    }
    // Drains first, so that an answer still waiting in the queue is logged before the log is taken
    // and emptied.
    std::vector<std::wstring> Taken() {
        zqtest::DrainMessages();
        return zqtest::TakeLog();
    }

    HWND owner_ = nullptr;
    HWND grid_ = nullptr;
    IFaceSelectControl* picker_ = nullptr;
};

typedef std::vector<std::wstring> Lines;

TEST_F(FacePicker, GridLayoutAndHitTest) {
    ASSERT_NE(nullptr, Show(3, 0));
    HWND picker = PickerWindow();
    CRect rc;
    GetWindowRect(picker, &rc);
    EXPECT_EQ(CSize(296, 145), rc.Size());
    POINT origin = {10, 20};
    ClientToScreen(owner_, &origin);
    EXPECT_EQ(CPoint(origin), rc.TopLeft()) << "placed at the position in the owner's client";
    // Paints at once rather than at the next paint message, so the saved shot shows the finished
    // picker.
    RedrawWindow(picker, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    zqtest::SaveClientShot(picker, L"avatar_face_picker");
    EXPECT_TRUE(Taken().empty());

    // 5 columns of 55 pixels from a margin of 1, 4 rows.
    struct Case {
        // The column is (x - 1) / 55, the row y / 55, and the face row * 5 + column. For x = 271,
        // y = 60 that is column 4, row 1, face 9. At x = 277 the column would be 5, and at y = 225
        // the row would be 4: both lie outside the grid.
        int x, y;
        const wchar_t* posted;  // null: no face there
    } cases[] = {
        {1 + 2 * 55 + 10, 10, L"face 2 2"},  {0, 10, nullptr},         {1 + 5 * 55 + 1, 10, nullptr},
        {1 + 10, 55 + 10, L"face 5 5"},      {1 + 4 * 55 + 50, 60, L"face 9 9"},
        {1 + 4 * 55 + 5, 3 * 55 + 5, L"face 19 19"}, {1 + 4 * 55 + 6, 3 * 55 + 6, nullptr},  // the same face
        {10, 4 * 55 + 5, nullptr}, {10, -5, nullptr},
    };
    for (const Case& c : cases) {
        Click(c.x, c.y);
        // A null entry expects an empty log. The second click on face 19 posts nothing, because
        // that face is already selected.
        EXPECT_EQ(c.posted ? Lines{c.posted} : Lines{}, Taken()) << c.x << "," << c.y;
    }
    // Pixels: the cell frame at the corner, the face in it, the selection frame.
    Click(1 + 10, 10);
    EXPECT_EQ(Lines{L"face 0 0"}, Taken());
    RedrawWindow(grid_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    zqtest::Capture shot(grid_);
    zqtest::SaveClientShot(grid_, L"avatar_face_grid");
    EXPECT_EQ(RGB(189, 204, 219), shot.At(0, 30)) << "background left of the margin";
    // A margin of 1, a cell frame of 2 and half a face of 24 lead to x = 27; vertically there is
    // no margin, so y = 26.
    EXPECT_EQ(SKIN_0, shot.At(1 + 2 + 24, 2 + 24)) << "face 0 in its frame";
    EXPECT_EQ(RGB(240, 120, 20), shot.At(1 + 1 + 25, 1)) << "selection frame";
    // The second cell starts at x = 1 + 55 = 56, and y = 0 is its top edge. Face 1 is not
    // selected, so the plain frame colour shows.
    EXPECT_EQ(RGB(120, 140, 165), shot.At(56 + 26, 0)) << "cell frame of face 1";
    EXPECT_EQ(SKIN_1, shot.At(1 + 55 * 0 + 2 + 24, 55 + 2 + 24)) << "face 5 in the second row";
}

TEST_F(FacePicker, ScrollingMovesTheHitRows) {
    ASSERT_NE(nullptr, Show(3, 0));
    // The rows build on each other: the scroll position left by one is where the next begins. The
    // clicks at x = 12 hit column 0, so the face is 5 * ((position + y) / 55). After the page down
    // that is (107 + 10) / 55 = 2, face 10; at the bottom (113 + 106) / 55 = 3, face 15.
    struct Case {
        UINT message;
        WPARAM wParam;
        int y;
        const wchar_t* posted;
    } cases[] = {
        {WM_VSCROLL, SB_PAGEDOWN, 10, L"face 10 10"},  // position 107
        {WM_VSCROLL, SB_TOP, 10, L"face 0 0"},
        {WM_VSCROLL, SB_BOTTOM, 106, L"face 15 15"},  // 220 - 107 = 113 at most
        {WM_VSCROLL, SB_LINEUP, 0, L"face 5 5"},      // 103
        {WM_KEYDOWN, VK_HOME, 60, L"face 5 5"},
        {WM_KEYDOWN, VK_NEXT, 0, L"face 5 5"},        // 107
        {WM_KEYDOWN, VK_HOME, 0, L"face 0 0"},
        {WM_KEYDOWN, VK_DOWN, 46, L"face 5 5"},       // 10 + 46 = 56
        {WM_MOUSEWHEEL, MAKEWPARAM(0, (WORD)(short)-120), 0, L"face 5 5"},  // 10 + 60 = 70
        {WM_KEYDOWN, VK_END, 0, L"face 10 10"},       // 113
        {WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 55), 0, L"face 5 5"},
    };
    for (const Case& c : cases) {
        SendMessageW(grid_, c.message, c.wParam, 0);
        Click(12, c.y);
        // Clicking the face already chosen posts nothing: choose another one in between.
        Lines got = Taken();
        EXPECT_EQ(Lines{c.posted}, got) << c.message << " " << c.wParam;
        // Selects the face in column 4 of the same row. Without it, consecutive rows that both
        // expect face 5 would get no answer the second time.
        Click(1 + 4 * 55 + 10, c.y);
        Taken();
    }
}

TEST_F(FacePicker, OkCancelAndShowingAgain) {
    // At the first showing OK without any click reports 255.
    ASSERT_NE(nullptr, Show(3, 0));
    SendMessageW(PickerWindow(), WM_COMMAND, IDOK, 0);
    // 255 stands for no selection. The current face 3 passed to Show does not count as one.
    EXPECT_EQ(Lines{L"face 255 255"}, Taken());
    EXPECT_FALSE(IsWindowVisible(PickerWindow())) << "OK hides the picker";

    // Cancel reports the face given; the selection survives the showing.
    Show(3, 0);
    EXPECT_TRUE(IsWindowVisible(PickerWindow()));
    Click(1 + 55 + 10, 10);
    EXPECT_EQ(Lines{L"face 1 1"}, Taken());
    // Cancel ignores the click on face 1 and answers with the current face that was handed to
    // Show.
    SendMessageW(PickerWindow(), WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(Lines{L"face 3 3"}, Taken());
    Show(4, 0);
    // OK without a new click: the answer is face 1, selected before the cancel, and not the
    // current face 4.
    SendMessageW(PickerWindow(), WM_COMMAND, IDOK, 0);
    EXPECT_EQ(Lines{L"face 1 1"}, Taken()) << "the selection of the previous showing";

    // A custom face: cancel reports 255, and clicking the selected face posts.
    Show(4, 1);
    // Face 1 is still selected from before. Without a custom face this click would post nothing.
    Click(1 + 55 + 10, 10);
    EXPECT_EQ(Lines{L"face 1 1"}, Taken());
    // Showing again while showing closes like cancel.
    Show(4, 1);
    EXPECT_EQ(Lines{L"face 255 255"}, Taken());
    EXPECT_FALSE(IsWindowVisible(PickerWindow()));
}

TEST_F(FacePicker, AvatarViewOfThePicker) {
    IAvatarView* view = picker_->GetAvatarView();
    ASSERT_NE(nullptr, view);
    // The same 20 faces that fill the picker's 4 rows of 5.
    EXPECT_EQ(20, view->GetFaceCount());
}

}  // namespace
