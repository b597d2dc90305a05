// The file dialog answered through its hook, and the rich edit's OLE
// callback and object helpers on a plain rich edit.
#include <gtest/gtest.h>
#include "framework/framework.h"
#include "support/TestSupport.h"
#include <string>
#include <vector>

using zqtest::Record;
using zqtest::TakeLog;
// Checks how CFileDialog turns a scripted answer into a result and path parts, then calls the rich
// edit's OLE callback directly and sets it on a live control. The hook stands in for the dialog
// window: it writes the request it was given to the shared log and answers from two globals, so
// both must be set before DoModal. TakeLog hands over the lines gathered so far and empties the
// log, which lets every step compare just its own lines.
typedef std::vector<std::wstring> Lines;

namespace {

// Null leaves the dialog's starting name in the buffer, while an empty string overwrites it; the
// tests use both.
const wchar_t* g_pszAnswer = nullptr;
BOOL g_bAnswer = FALSE;

BOOL CALLBACK AnswerFileDialog(OPENFILENAMEW* pOfn, BOOL bOpen) {
    std::wstring filter;
    // The filter is a run of null-terminated strings closed by an empty one. The dialog has
    // already split it at the bars, so "文本文件(*.RTF)|*.RTF||" arrives as two strings and is logged
    // as "文本文件(*.RTF);*.RTF;".
    for (const wchar_t* p = pOfn->lpstrFilter; p != nullptr && *p != 0; p += wcslen(p) + 1) filter += std::wstring(p) + L";";
    Record(L"%s filter %s ext %s flags %s%s start '%s'", bOpen ? L"open" : L"save", filter.c_str(),
           pOfn->lpstrDefExt ? pOfn->lpstrDefExt : L"-", (pOfn->Flags & OFN_HIDEREADONLY) ? L"hide-read-only " : L"",
           (pOfn->Flags & OFN_OVERWRITEPROMPT) ? L"confirm-overwrite" : L"", pOfn->lpstrFile);
    // lstrcpynW cuts the answer to nMaxFile characters including the terminator, so a long answer
    // cannot overrun the dialog's buffer.
    if (g_pszAnswer != nullptr) lstrcpynW(pOfn->lpstrFile, g_pszAnswer, pOfn->nMaxFile);
    return g_bAnswer;
}

TEST(FileDialog, AnsweredThroughTheHook) {
    AfxSetFileDialogHook(AnswerFileDialog);
    struct Case {
        const wchar_t* answer;
        BOOL ok;
        INT_PTR result;
        const wchar_t *path, *name, *ext, *title;
    };
    // The second row has a dot in the folder name only: "C:\\a.b\\noext" must give an empty
    // extension, so the search for the dot may not go past the last backslash.
    const Case cases[] = {
        { L"C:\\聊天\\记录.RTF", TRUE, IDOK, L"C:\\聊天\\记录.RTF", L"记录.RTF", L"RTF", L"记录" },
        { L"C:\\a.b\\noext", TRUE, IDOK, L"C:\\a.b\\noext", L"noext", L"", L"noext" },
        { L"C:\\x.rtf", FALSE, IDCANCEL, nullptr, nullptr, nullptr, nullptr },
        // OK without a file is no choice.
        { L"", TRUE, IDCANCEL, nullptr, nullptr, nullptr, nullptr },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        g_pszAnswer = c.answer;
        g_bAnswer = c.ok;
        CFileDialog dlg(FALSE, L"RTF", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, L"文本文件(*.RTF)|*.RTF||");
        EXPECT_EQ(c.result, dlg.DoModal());
        EXPECT_EQ(Lines{ L"save filter 文本文件(*.RTF);*.RTF; ext RTF flags hide-read-only confirm-overwrite start ''" },
                  TakeLog());
        // The cancelled rows hold null expectations, so the path checks below apply to IDOK rows
        // only.
        if (c.result != IDOK) continue;
        EXPECT_STREQ(c.path, dlg.GetPathName());
        EXPECT_STREQ(c.name, dlg.GetFileName());
        EXPECT_STREQ(c.ext, dlg.GetFileExt());
        EXPECT_STREQ(c.title, dlg.GetFileTitle());
    }
    // An open dialog with a starting name and no filter.
    g_pszAnswer = nullptr;
    // With no answer text the hook accepts what the buffer already holds, so the starting name
    // comes back as the path, without a folder.
    g_bAnswer = TRUE;
    CFileDialog open(TRUE, nullptr, L"start.txt", OFN_FILEMUSTEXIST);
    EXPECT_EQ(IDOK, open.DoModal());
    EXPECT_EQ(Lines{ L"open filter  ext - flags  start 'start.txt'" }, TakeLog());
    EXPECT_STREQ(L"start.txt", open.GetPathName());
    // Setting a new hook returns the previous one. Passing null also takes the hook out, so later
    // tests do not get its answers.
    EXPECT_EQ(AnswerFileDialog, AfxSetFileDialogHook(nullptr));
}

TEST(RichEditOle, CallbackGivesStoragesAndAcceptsObjects) {
    ASSERT_TRUE(AfxOleInit());
    CRichEditOleCallback callback;
    IRichEditOleCallback* p = nullptr;
    ASSERT_EQ(S_OK, callback.QueryInterface(IID_IRichEditOleCallback, (void**)&p));
    IDataObject* pNo = nullptr;
    // A refused interface must also leave the out pointer null, because COM callers may test the
    // pointer alone.
    EXPECT_EQ(E_NOINTERFACE, callback.QueryInterface(IID_IDataObject, (void**)&pNo));
    EXPECT_EQ(nullptr, pNo);

    // A fresh storage a stream can be written to.
    IStorage* pStorage = nullptr;
    ASSERT_EQ(S_OK, p->GetNewStorage(&pStorage));
    ASSERT_NE(nullptr, pStorage);
    IStream* pStream = nullptr;
    EXPECT_EQ(S_OK, pStorage->CreateStream(L"s", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &pStream));
    if (pStream != nullptr) pStream->Release();
    pStorage->Release();
    EXPECT_EQ(E_INVALIDARG, p->GetNewStorage(nullptr));
    EXPECT_EQ(S_OK, p->QueryInsertObject(nullptr, nullptr, 0));
    // The handle starts as a non-null dummy so that the check below proves the failing call
    // cleared it. The object pointer further down is set to 1 for the same reason.
    HMENU hMenu = (HMENU)1;
    EXPECT_EQ(E_NOTIMPL, p->GetContextMenu(SEL_TEXT, nullptr, nullptr, &hMenu));
    EXPECT_EQ(nullptr, hMenu);
    p->Release();

    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, L"富文本", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    // Locals are destroyed in reverse order, so the callback declared at the top outlives the edit
    // control that is given its address.
    CRichEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 200, 100), &top, 5));
    EXPECT_TRUE(edit.SetOLECallback(&callback));
    IRichEditOle* pOle = edit.GetIRichEditOle();
    ASSERT_NE(nullptr, pOle);
    // Nothing to insert is refused before the control is asked.
    EXPECT_EQ(E_INVALIDARG, AfxRichEditInsertObject(pOle, nullptr, nullptr, nullptr));
    EXPECT_EQ(E_INVALIDARG, AfxRichEditInsertObject(nullptr, nullptr, nullptr, nullptr));
    IOleObject* pObj = (IOleObject*)1;
    EXPECT_EQ(E_INVALIDARG, AfxCreateStaticFromData(nullptr, CF_BITMAP, nullptr, nullptr, &pObj));
    EXPECT_EQ(nullptr, pObj);
    // The refused calls must not have left a half-inserted object in the control.
    EXPECT_EQ(0, pOle->GetObjectCount());
    pOle->Release();
    top.DestroyWindow();
}

}  // namespace
