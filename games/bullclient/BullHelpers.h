// The ox view's pure helpers: money text of the bet list, names of the
// banker queue, the chips of a pile, the widths of the picture numbers and
// the chip places of the coordinate files.
#pragma once
#include <winsock2.h>
#include <windows.h>
#include <string>

// "0"; else the digits of the absolute value in groups of four from the
// right joined by ",", a leading "-" when negative: "1,2345,6789".
std::wstring FormatScore(LONGLONG llScore);

// A name wider than 9 (2 per character from 256 up, else 1) is cut before
// the character that takes the width past 8, with "..." at character 7 (at
// the end of a shorter cut).
std::wstring ShortenApplyName(const std::wstring& strName);

// Chip values, index 0 to 7.
#define JETTON_COUNT 8
extern const LONGLONG g_llJettonValue[JETTON_COUNT];
// A pile draws its newest chips only.
#define MAX_DRAWN_JETTON 200

// The greedy split of an amount into chips, largest first; only the last
// cbMaxChips of them (those a pile draws) are written, as chip indices in
// split order. Returns how many were written; pllTotal (may be null) gets
// the number of chips of the whole split. Nothing for an amount below 1.
int SplitJettonScore(LONGLONG llScore, BYTE cbChips[], int nMaxChips, LONGLONG* pllTotal);

// Widths of the picture numbers from their frame widths. nDigits is the
// number of digits (0 for a value of 0).
int GetBetNumberWidth(int nDigits, int nFrame1, int nFrame2, int nFrame3);
// Framed style.
int GetFramedScoreWidth(int nDigits, int nFrame1, int nFrame2, int nFrame3);
// Plain style: nMultipleDigits 0 when no multiple is shown.
int GetPlainScoreWidth(int nDigits, int nMultipleDigits, int nSignWidth, int nMarkWidth, int nFrame2);
// The left edge for an anchor x: alignment 0 left, 1 centre, 2 right.
int GetNumberLeft(int nX, int nWidth, BYTE cbAlign);
// The digits of |value|, least significant first; returns their count.
int GetNumberDigits(LONGLONG llValue, BYTE cbDigits[20]);

// "<folder>\BullClient\PT\坐标位置<n>.ini" (folder ends with a backslash).
std::wstring GetJettonPointFile(const std::wstring& strFolder, BYTE cbFile);
// Point nPoint (0-199) of a coordinate file; a missing key takes
// rand() % 1025 for x, rand() % 739 for y. True when both keys were found.
bool ReadJettonPoint(const std::wstring& strFile, int nPoint, POINT& pt);
