// The avatar view: built-in faces, custom face files beside the library,
// the frame behind and the offline veil over a face.
#include "components/avatarview/AvatarViewImpl.h"
#include <stdio.h>
#include <wchar.h>

namespace {
// Custom faces are small pictures: anything larger is refused unread.
const LONGLONG MAX_CUSTOM_FACE_BYTES = 1024 * 1024;
// Longest side in pixels, checked after decoding: a small compressed file can still hold a very
// large picture.
const int MAX_CUSTOM_FACE_SIDE = 512;
}  // namespace

CAvatarView::CAvatarView() : m_cbFaceCount(AVATAR_FACE_COUNT) {
    m_szLibraryFolder[0] = 0;
    HINSTANCE hModule = GetAvatarModule();
    for (int i = 0; i < AVATAR_FACE_COUNT; i++) {
        wchar_t szName[16];
        // Resource names count from 1 and indexes from 0, so index 0 loads FACE_1 and index 19
        // loads FACE_20.
        _snwprintf(szName, 15, L"FACE_%ld", (long)(i + 1));
        szName[15] = 0;
        if (hModule != nullptr) m_FaceImages[i].LoadImageW(hModule, szName);
    }
    if (hModule != nullptr) {
        m_FaceFrame.LoadImageW(hModule, L"FACE_FRAME");
        m_OffLineFrame.LoadImageW(hModule, L"OFFLINE_FRAME");
        DWORD n = ::GetModuleFileNameW(hModule, m_szLibraryFolder, MAX_PATH);
        // A result of MAX_PATH means the path was cut off. It is dropped like a failure, leaving
        // the folder empty.
        if (n == 0 || n >= MAX_PATH) n = 0;
        m_szLibraryFolder[n] = 0;
        // The folder keeps its trailing backslash.
        if (wchar_t* pName = wcsstr(m_szLibraryFolder, L"AvatarView.dll")) *pName = 0;
    }
}

CAvatarView::~CAvatarView() {}

void* CAvatarView::QueryInterface(const IID& Guid, DWORD dwQueryVer) {
    ZQ_QUERYINTERFACE(IAvatarView, Guid, dwQueryVer);
    ZQ_QUERYINTERFACE_IZQUNKNOWN(IAvatarView, Guid, dwQueryVer);
    return nullptr;
}

bool CAvatarView::LoadCustomFace(const wchar_t* pszFileName, CImage& Image) {
    // Drops an earlier picture first, so that Image is empty whenever the result is false.
    Image.Destroy();
    if (pszFileName == nullptr) return false;
    HANDLE hFile = ::CreateFileW(pszFileName, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size = {};
    // An empty file is refused here as well, before the decoder sees it.
    const bool bSizeOk = ::GetFileSizeEx(hFile, &size) && size.QuadPart > 0 && size.QuadPart <= MAX_CUSTOM_FACE_BYTES;
    ::CloseHandle(hFile);
    if (!bSizeOk) return false;
    // A bad file may show up as a failed result, an empty image or an exception. The three end the
    // same way, with Image emptied.
    try {
        if (FAILED(Image.Load(pszFileName)) || Image.IsNull()) {
            Image.Destroy();
            return false;
        }
    } catch (...) {
        Image.Destroy();
        return false;
    }
    const int cx = Image.GetWidth(), cy = Image.GetHeight();
    if (cx <= 0 || cy <= 0 || cx > MAX_CUSTOM_FACE_SIDE || cy > MAX_CUSTOM_FACE_SIDE) {
        Image.Destroy();
        return false;
    }
    return true;
}

void CAvatarView::DrawUserFace(CDC* pDC, int nXPos, int nYPos, BYTE cbFaceIndex, DWORD dwUserID,
                               BYTE cbCustomFaceVer, bool bOffLine, bool bFramed) {
    if (pDC == nullptr || pDC->GetSafeHdc() == nullptr) return;
    // An index out of range falls back to the first face, which also keeps the array access below
    // within bounds.
    if (cbFaceIndex >= m_cbFaceCount) cbFaceIndex = 0;
    // The frame starts 2 pixels up and left of the face and has to be drawn first, since the face
    // goes on top.
    if (bFramed && !m_FaceFrame.IsNull()) m_FaceFrame.DrawImage(pDC, nXPos - 2, nYPos - 2);

    // Version 0 means no custom face. User 1234 with version 3 looks for 1234_3.bmp in
    // ZQCustomFace, so a new version means a new file name.
    if (cbCustomFaceVer != 0) {
        wchar_t szFileName[MAX_PATH + 64];
        _snwprintf(szFileName, MAX_PATH + 63, L"%s\\ZQCustomFace\\%ld_%ld.bmp", m_szLibraryFolder, (long)dwUserID,
                   (long)cbCustomFaceVer);
        szFileName[MAX_PATH + 63] = 0;
        CImage Face;
        if (LoadCustomFace(szFileName, Face)) {
            HDC hDC = pDC->GetSafeHdc();
            // HALFTONE averages pixels when shrinking, and Windows asks for the brush origin to be
            // set after choosing it. Both settings belong to the caller's DC and are put back
            // below.
            const int nOldMode = ::SetStretchBltMode(hDC, HALFTONE);
            POINT ptOldOrg;
            ::SetBrushOrgEx(hDC, 0, 0, &ptOldOrg);
            Face.StretchBlt(hDC, nXPos, nYPos, GetFaceWidth(), GetFaceHeight(), 0, 0, Face.GetWidth(),
                            Face.GetHeight(), SRCCOPY);
            ::SetStretchBltMode(hDC, nOldMode);
            ::SetBrushOrgEx(hDC, ptOldOrg.x, ptOldOrg.y, nullptr);
            Face.Destroy();
            // The offline picture goes over the finished face. The return that follows keeps the
            // built-in face from covering the custom one.
            if (bOffLine && !m_OffLineFrame.IsNull()) m_OffLineFrame.DrawImage(pDC, nXPos, nYPos);
            return;
        }
    }
    // Reached without a custom face or when its file could not be loaded, so a missing file still
    // shows a built-in face.
    if (!m_FaceImages[cbFaceIndex].IsNull()) m_FaceImages[cbFaceIndex].DrawImage(pDC, nXPos, nYPos);
    if (bOffLine && !m_OffLineFrame.IsNull()) m_OffLineFrame.DrawImage(pDC, nXPos, nYPos);
}
