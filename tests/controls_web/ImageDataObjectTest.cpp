// The static-picture data object: its COM answers, the copies it hands out,
// and pictures inserted into a plain rich edit through it.
#include <gtest/gtest.h>
#include "controls/ImageDataObject.h"
#include "support/TestSupport.h"
#include <algorithm>
#include <string>

namespace {

// A data object that counts its own life through the log of its release.
class CCountedImageData : public CImageDataObject {
public:
    // Goes up in the constructor and down in the virtual destructor, so after the last Release a
    // value of 0 proves that the object deleted itself.
    static int s_nAlive;
    CCountedImageData() { s_nAlive++; }
    ~CCountedImageData() override { s_nAlive--; }
};
int CCountedImageData::s_nAlive = 0;

// Stream-out callback. The control may hand over its RTF in several blocks, so each one is
// appended to the string behind the cookie. Returning 0 lets the stream go on.
DWORD CALLBACK WriteRtf(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* pcb) {
    ((std::string*)cookie)->append((const char*)buf, cb);
    *pcb = cb;
    return 0;
}
struct RtfReader {
    const std::string* s;
    size_t pos;
};
DWORD CALLBACK ReadRtf(DWORD_PTR cookie, LPBYTE buf, LONG cb, LONG* pcb) {
    RtfReader* r = (RtfReader*)cookie;
    // Never copies past the end of the string. With 10 bytes left and room for 4, the calls give
    // 4, 4, 2 and then 0, and a count of 0 tells the control that the stream has ended.
    LONG n = (LONG)std::min((size_t)cb, r->s->size() - r->pos);
    memcpy(buf, r->s->data() + r->pos, n);
    r->pos += n;
    *pcb = n;
    return 0;
}

// Fills every pixel with one colour, so a test can check any point of a copy or count the pixels
// drawn. The caller owns the returned bitmap until it deletes it or passes it on.
HBITMAP MakePicture(int cx, int cy, COLORREF cr) {
    DWORD* pBits = nullptr;
    HBITMAP h = zqtest::CreateDib32(cx, cy, &pBits);
    for (int i = 0; i < cx * cy; i++) pBits[i] = zqtest::PixelOf(cr);
    return h;
}

TEST(ImageDataObject, AnswersAndCopies) {
    CCountedImageData* p = new CCountedImageData;
    // A new object starts with a count of zero, so this first AddRef gives 1. It is the reference
    // that the last Release of the test gives back.
    EXPECT_EQ(1u, p->AddRef());

    struct Iface {
        const IID* iid;
        HRESULT hr;
    };
    const Iface ifaces[] = { { &IID_IUnknown, S_OK }, { &IID_IDataObject, S_OK }, { &IID_IOleObject, E_NOINTERFACE },
                             { &IID_IDispatch, E_NOINTERFACE } };
    for (const Iface& f : ifaces) {
        // Starts as a non-null value, so the null check below proves that a refused QueryInterface
        // cleared the pointer itself.
        void* pv = (void*)1;
        EXPECT_EQ(f.hr, p->QueryInterface(*f.iid, &pv));
        if (f.hr == S_OK) {
            EXPECT_EQ(static_cast<IDataObject*>(p), pv);
            // Gives back the reference a successful QueryInterface took. Without it the count
            // would not reach 0 at the end.
            p->Release();
        } else {
            EXPECT_EQ(nullptr, pv);
        }
    }

    // Nothing stored: no copy to hand out.
    FORMATETC fe = { CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI };
    STGMEDIUM med = {};
    EXPECT_EQ(E_HANDLE, p->GetData(&fe, &med));

    HBITMAP hPicture = MakePicture(12, 8, RGB(10, 200, 30));
    p->SetBitmap(hPicture);   // the object owns it now
    ASSERT_EQ(S_OK, p->GetData(&fe, &med));
    EXPECT_EQ((DWORD)TYMED_GDI, med.tymed);
    // A different handle means the caller got a copy, so releasing the medium leaves the stored
    // bitmap alone.
    EXPECT_NE(hPicture, med.hBitmap);
    BITMAP bm = {};
    ASSERT_TRUE(GetObjectW(med.hBitmap, sizeof(bm), &bm));
    EXPECT_EQ(12, bm.bmWidth);
    EXPECT_EQ(8, bm.bmHeight);
    zqtest::Capture cap(med.hBitmap);
    EXPECT_EQ(zqtest::ColorText(RGB(10, 200, 30)), zqtest::ColorText(cap.At(3, 3)));
    ReleaseStgMedium(&med);

    EXPECT_EQ(E_NOTIMPL, p->QueryGetData(&fe));
    EXPECT_EQ(E_NOTIMPL, p->GetDataHere(&fe, &med));
    EXPECT_EQ(E_NOTIMPL, p->EnumFormatEtc(DATADIR_GET, nullptr));
    EXPECT_EQ(E_NOTIMPL, p->DUnadvise(0));

    // Reaching 0 here also shows that GetData and the refused interfaces left no extra reference
    // behind.
    EXPECT_EQ(0u, p->Release());
    EXPECT_EQ(0, CCountedImageData::s_nAlive);
    // The stored bitmap went with the object.
    EXPECT_EQ(0, GetObjectW(hPicture, sizeof(bm), &bm));
}

TEST(ImageDataObject, PicturesGoIntoARichEdit) {
    ASSERT_TRUE(AfxOleInit());
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, L"图片", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr));
    CRichEditCtrl edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 280, 180), &top, 5));
    CRichEditOleCallback callback;
    edit.SetOLECallback(&callback);
    // The returned interface carries its own reference, which the Release near the end of the test
    // gives back.
    IRichEditOle* pOle = edit.GetIRichEditOle();
    ASSERT_NE(nullptr, pOle);

    // A missing OLE interface or a missing bitmap gives FALSE.
    EXPECT_FALSE(CImageDataObject::InsertBitmap(nullptr, nullptr));
    EXPECT_FALSE(CImageDataObject::InsertBitmap(pOle, nullptr));

    edit.SetWindowText(L"看图");
    // The picture goes in at the selection. The position of 2 checked below needs the insertion
    // point to stand after both characters.
    edit.SetSel(-1, -1);
    HBITMAP hPicture = MakePicture(16, 16, RGB(250, 0, 0));
    ASSERT_TRUE(CImageDataObject::InsertBitmap(pOle, hPicture));
    // The caller keeps its own bitmap.
    BITMAP bm = {};
    EXPECT_NE(0, GetObjectW(hPicture, sizeof(bm), &bm));
    DeleteObject(hPicture);

    EXPECT_EQ(1, pOle->GetObjectCount());
    EXPECT_EQ(3, edit.GetTextLength());   // the picture takes one character
    REOBJECT reo = {};
    // The control reads the structure's size before it fills it in, so this must be set before
    // GetObject.
    reo.cbStruct = sizeof(reo);
    // This flag asks for the object pointer as well, and it comes with a reference that has to be
    // released below.
    ASSERT_EQ(S_OK, pOle->GetObject(0, &reo, REO_GETOBJ_POLEOBJ));
    EXPECT_EQ(2, reo.cp);
    EXPECT_EQ((DWORD)DVASPECT_CONTENT, reo.dvaspect);
    ASSERT_NE(nullptr, reo.poleobj);
    reo.poleobj->Release();
    // The control draws the picture after the text.
    edit.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    zqtest::Capture cap(edit.m_hWnd);
    int nRed = 0;
    for (int y = 0; y < cap.Height(); y++)
        for (int x = 0; x < cap.Width(); x++)
            if (cap.At(x, y) == RGB(250, 0, 0)) nRed++;
    // All 256 pixels must have the exact colour. A clipped or stretched picture would give another
    // count.
    EXPECT_EQ(16 * 16, nRed);
    zqtest::SaveClientShot(edit.m_hWnd, L"rich_edit_static_picture");

    // RTF keeps the text (the picture only where the platform's rich edit
    // writes OLE objects, which Wine's does not).
    std::string rtf;
    EDITSTREAM es = { (DWORD_PTR)&rtf, 0, WriteRtf };
    edit.StreamOut(SF_RTF, es);
    CRichEditCtrl again;
    ASSERT_TRUE(again.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(0, 0, 280, 180), &top, 6));
    CRichEditOleCallback callback2;
    again.SetOLECallback(&callback2);
    RtfReader reader = { &rtf, 0 };
    EDITSTREAM in = { (DWORD_PTR)&reader, 0, ReadRtf };
    again.StreamIn(SF_RTF, in);
    IRichEditOle* pOle2 = again.GetIRichEditOle();
    ASSERT_NE(nullptr, pOle2);
    EXPECT_LE(pOle2->GetObjectCount(), 1);
    // Selects the two text characters only, so the comparison holds whether or not a picture
    // follows them.
    again.SetSel(0, 2);
    EXPECT_STREQ(L"看图", again.GetSelText());
    pOle2->Release();

    pOle->Release();
    // Destroys both edit windows along with their parent while the callbacks are still in scope.
    // The callbacks are declared after the edits, so they would otherwise be destroyed first.
    top.DestroyWindow();
}

}  // namespace
