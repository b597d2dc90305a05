// The ox view's pure helpers.
#include "games/bullclient/BullHelpers.h"
#include <stdio.h>
#include <stdlib.h>

const LONGLONG g_llJettonValue[JETTON_COUNT] = {1, 10, 100, 1000, 10000, 100000, 1000000, 5000000};

std::wstring FormatScore(LONGLONG llScore) {
    if (llScore == 0) return L"0";
    unsigned long long u = llScore < 0 ? 0ULL - (unsigned long long)llScore : (unsigned long long)llScore;
    wchar_t sz[40];
    int n = 0;
    for (int nDigit = 0; u != 0; nDigit++) {
        if (nDigit > 0 && nDigit % 4 == 0) sz[n++] = L',';
        sz[n++] = (wchar_t)(L'0' + u % 10);
        u /= 10;
    }
    if (llScore < 0) sz[n++] = L'-';
    std::wstring strText(sz, n);
    return std::wstring(strText.rbegin(), strText.rend());
}

std::wstring ShortenApplyName(const std::wstring& strName) {
    auto width = [](wchar_t c) { return c >= 256 ? 2 : 1; };
    int nWidth = 0;
    for (wchar_t c : strName) nWidth += width(c);
    if (nWidth <= 9) return strName;
    size_t nCut = 0;
    for (int w = 0; nCut < strName.size(); nCut++) {
        w += width(strName[nCut]);
        if (w > 8) break;
    }
    std::wstring strShort = strName.substr(0, nCut);
    strShort.insert(strShort.size() < 7 ? strShort.size() : 7, L"...");
    return strShort;
}

int SplitJettonScore(LONGLONG llScore, BYTE cbChips[], int nMaxChips, LONGLONG* pllTotal) {
    LONGLONG llCount[JETTON_COUNT] = {}, llTotal = 0;
    LONGLONG llLeft = llScore;
    for (int i = JETTON_COUNT - 1; i >= 0 && llLeft > 0; i--) {
        llCount[i] = llLeft / g_llJettonValue[i];
        llLeft -= llCount[i] * g_llJettonValue[i];
        llTotal += llCount[i];
    }
    if (pllTotal != nullptr) *pllTotal = llTotal;
    // Skip the chips that come before the last nMaxChips.
    LONGLONG llSkip = llTotal > nMaxChips ? llTotal - nMaxChips : 0;
    int n = 0;
    for (int i = JETTON_COUNT - 1; i >= 0; i--) {
        LONGLONG llTake = llCount[i];
        if (llSkip > 0) {
            LONGLONG s = llSkip < llTake ? llSkip : llTake;
            llSkip -= s, llTake -= s;
        }
        for (LONGLONG k = 0; k < llTake && n < nMaxChips; k++) cbChips[n++] = (BYTE)i;
    }
    return n;
}

int GetBetNumberWidth(int nDigits, int nFrame1, int nFrame2, int nFrame3) {
    return (nDigits > 1 ? nDigits : 1) * nFrame2 + nFrame3 + nFrame1;
}

int GetFramedScoreWidth(int nDigits, int nFrame1, int nFrame2, int nFrame3) {
    return nFrame1 + nFrame2 / 3 + (nDigits > 1 ? nDigits : 1) * nFrame2 + nFrame3;
}

int GetPlainScoreWidth(int nDigits, int nMultipleDigits, int nSignWidth, int nMarkWidth, int nFrame2) {
    return nSignWidth + (nMultipleDigits > 0 ? nMarkWidth / 2 : 0) + (nDigits + nMultipleDigits) * (nFrame2 - 2) - 2;
}

int GetNumberLeft(int nX, int nWidth, BYTE cbAlign) {
    return cbAlign == 1 ? nX - nWidth / 2 : cbAlign == 2 ? nX - nWidth : nX;
}

int GetNumberDigits(LONGLONG llValue, BYTE cbDigits[20]) {
    unsigned long long u = llValue < 0 ? 0ULL - (unsigned long long)llValue : (unsigned long long)llValue;
    int n = 0;
    for (; u != 0; u /= 10) cbDigits[n++] = (BYTE)(u % 10);
    return n;
}

std::wstring GetJettonPointFile(const std::wstring& strFolder, BYTE cbFile) {
    wchar_t sz[MAX_PATH + 64];
    _snwprintf(sz, MAX_PATH + 63, L"%s\\BullClient\\PT\\坐标位置%ld.ini", strFolder.c_str(), (long)cbFile);
    sz[MAX_PATH + 63] = 0;
    return sz;
}

bool ReadJettonPoint(const std::wstring& strFile, int nPoint, POINT& pt) {
    wchar_t szKey[32], szValue[32];
    bool bBoth = true;
    _snwprintf(szKey, 31, L"pt%ldx", (long)nPoint);
    szKey[31] = 0;
    if (GetPrivateProfileStringW(L"Point", szKey, L"", szValue, 32, strFile.c_str()) > 0) pt.x = _wtoi(szValue);
    else pt.x = rand() % 1025, bBoth = false;
    _snwprintf(szKey, 31, L"pt%ldy", (long)nPoint);
    szKey[31] = 0;
    if (GetPrivateProfileStringW(L"Point", szKey, L"", szValue, 32, strFile.c_str()) > 0) pt.y = _wtoi(szValue);
    else pt.y = rand() % 739, bBoth = false;
    return bBoth;
}
