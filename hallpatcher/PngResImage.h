// A PNG resource held as a GDI+ image.
#pragma once
#include "framework/framework.h"

namespace Gdiplus { class Image; }

// Owns at most one GDI+ image and deletes it when destroyed; copying is barred because two owners
// would delete the same image.
class CPngResImage {
public:
    CPngResImage();
    ~CPngResImage();
    CPngResImage(const CPngResImage&) = delete;
    CPngResImage& operator=(const CPngResImage&) = delete;

    bool LoadImage(HINSTANCE hInstance, LPCWSTR pszName);
    int GetWidth() const;
    int GetHeight() const;
    bool DrawImage(CDC* pDC, int x, int y) const;
    void DestroyImage();

private:
    Gdiplus::Image* m_pImage;
};
