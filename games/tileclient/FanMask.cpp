// The fan set and the fan table.
#include "games/tileclient/FanMask.h"
#include "components/courier/Courier.h"

#define SOURCE_NAME L".\\FanMask"

namespace {
// Masks off the top four bits of a fan constant, which hold the word number and must not be stored
// as members of the set.
const DWORD FAN_BITS = 0x0FFFFFFF;

// Row order is display order and cannot be derived from the bits: FAN_TINGPAI sits among the
// one-point fans although its constant belongs to word 2. Keep the row count equal to FAN_COUNT,
// since missing rows would be zero-filled and have a null name.
const tagFanItem g_FanTable[FAN_COUNT] = {
    {FAN_ZIMO, L"自摸", 1},
    {FAN_DANDIAOJIANG, L"单钓将", 1},
    {FAN_KANZHANG, L"坎张", 1},
    {FAN_BIANZHANG, L"边张", 1},
    {FAN_WUZI, L"无字", 1},
    {FAN_QUEYIMEN, L"缺一门", 1},
    {FAN_MINGGANG, L"明杠", 1},
    {FAN_YAOJIUKE, L"幺九刻", 1},
    {FAN_LAOSHAOFU, L"老少副", 1},
    {FAN_LIANLIU, L"连六", 1},
    {FAN_XIXIANGFENG, L"喜相逢", 1},
    {FAN_YIBANGAO, L"一般高", 1},
    {FAN_TINGPAI, L"听牌", 1},
    {FAN_DUANYAO, L"断幺", 2},
    {FAN_ANGANG, L"暗杠", 2},
    {FAN_SHUANGANKE, L"双暗刻", 2},
    {FAN_SHUANGTONGKE, L"双同刻", 2},
    {FAN_SIGUIYI, L"四归一", 2},
    {FAN_PINGHE, L"平和", 2},
    {FAN_MENQIANQING, L"门前清", 2},
    {FAN_MENFENGKE, L"门风刻", 2},
    {FAN_QUANFENGKE, L"圈风刻", 2},
    {FAN_JIANKE, L"箭刻", 2},
    {FAN_TIANTING, L"天听", 2},
    {FAN_JUEZHANG, L"绝张", 4},
    {FAN_SHUANGMINGGANG, L"双明杠", 4},
    {FAN_BUQIUREN, L"不求人", 4},
    {FAN_QUANDAIYAO, L"全带幺", 4},
    {FAN_SHUANGJIANKE, L"双箭刻", 6},
    {FAN_SHUANGANGANG, L"双暗杠", 6},
    {FAN_QUANQIUREN, L"全求人", 6},
    {FAN_WUMENQI, L"五门齐", 6},
    {FAN_SANSESANBUGAO, L"三色三步高", 6},
    {FAN_HUNYISE, L"混一色", 6},
    {FAN_PENGPENGHE, L"碰碰和", 6},
    {FAN_QIANGGANGHE, L"抢杠和", 8},
    {FAN_GANGSHANGKAIHUA, L"杠上开花", 8},
    {FAN_HAIDILAOYUE, L"海底捞月", 8},
    {FAN_MIAOSHOUHUICHUN, L"妙手回春", 8},
    {FAN_WUFANHE, L"无番和", 8},
    {FAN_SANSESANJIEGAO, L"三色三节高", 8},
    {FAN_SANSESANTONGSHUN, L"三色三同顺", 8},
    {FAN_TUIBUDAO, L"推不倒", 8},
    {FAN_HUALONG, L"花龙", 8},
    {FAN_SANFENGKE, L"三风刻", 12},
    {FAN_XIAOYUWU, L"小于五", 12},
    {FAN_DAYUWU, L"大于五", 12},
    {FAN_ZUHELONG, L"组合龙", 12},
    {FAN_QUANBUKAO, L"全不靠", 12},
    {FAN_SANANKE, L"三暗刻", 16},
    {FAN_SANTONGKE, L"三同刻", 16},
    {FAN_QUANDAIWU, L"全带五", 16},
    {FAN_YISESANBUGAO, L"一色三步高", 16},
    {FAN_SANSESHUANGLONGHUI, L"三色双龙会", 16},
    {FAN_QINGLONG, L"清龙", 16},
    {FAN_QUANXIAO, L"全小", 24},
    {FAN_QUANZHONG, L"全中", 24},
    {FAN_QUANDA, L"全大", 24},
    {FAN_YISESANJIEGAO, L"一色三节高", 24},
    {FAN_YISESANTONGSHUN, L"一色三同顺", 24},
    {FAN_QINGYISE, L"清一色", 24},
    {FAN_QUANSHUANG, L"全双", 24},
    {FAN_QIXINGBUKAO, L"七星不靠", 24},
    {FAN_QIDUI, L"七对", 24},
    {FAN_HUNYAOJIU, L"混幺九", 32},
    {FAN_SANGANG, L"三杠", 32},
    {FAN_YISESIBUGAO, L"一色四步高", 32},
    {FAN_YISESIJIEGAO, L"一色四节高", 48},
    {FAN_YISESITONGSHUN, L"一色四同顺", 48},
    {FAN_YISESHUANGLONGHUI, L"一色双龙会", 64},
    {FAN_SIANKE, L"四暗刻", 64},
    {FAN_ZIYISE, L"字一色", 64},
    {FAN_XIAOSANYUAN, L"小三元", 64},
    {FAN_XIAOSIXI, L"小四喜", 64},
    {FAN_QINGYAOJIU, L"清幺九", 64},
    {FAN_SHISANYAO, L"十三幺", 88},
    {FAN_LIANQIDUI, L"连七对", 88},
    {FAN_SIGANG, L"四杠", 88},
    {FAN_JIULIANBAODENG, L"九莲宝灯", 88},
    {FAN_LVYISE, L"绿一色", 88},
    {FAN_DASANYUAN, L"大三元", 88},
    {FAN_DASIXI, L"大四喜", 88},
};
}  // namespace

// FAN_WUMENQI, 0x10000002, selects word 1 and sets bit 0x2 there. A constant whose word number is
// 3 or more is ignored without an assertion.
void CFanMask::Add(DWORD dwFan) {
    DWORD dwWord = dwFan >> 28;
    if (dwWord < 3) m_Words[dwWord] |= dwFan & FAN_BITS;
}

// Tells a fan from its complement by the top four bits: 0 to 2 mean a plain fan, 13 to 15 a
// complement. Any other value asserts and leaves the set unchanged.
CFanMask& CFanMask::operator&=(DWORD dwFan) {
    DWORD dwWord = dwFan >> 28;
    if (dwWord < 3) {
        // A plain fan clears the other two words as well, so the result holds that fan or nothing.
        // Has relies on this when it tests for emptiness.
        for (DWORD i = 0; i < 3; i++) m_Words[i] = (i == dwWord) ? (m_Words[i] & dwFan & FAN_BITS) : 0;
        return *this;
    }
    // Inverting recovers the word number. ~FAN_SANSESANBUGAO is 0xEFFFFFFB, whose top bits are 14;
    // inverted they give 1, and the low bits 0x0FFFFFFB remove only bit 0x4 from word 1. The other
    // words stay as they are.
    dwWord = (~dwFan) >> 28;
    if (dwWord < 3) {
        m_Words[dwWord] &= dwFan & FAN_BITS;
        return *this;
    }
    AssertCode(false, SOURCE_NAME, __LINE__);
    return *this;
}

// Works on a copy, so testing for a fan leaves this set unchanged.
CFanMask CFanMask::operator&(DWORD dwFan) const {
    CFanMask result(*this);
    result &= dwFan;
    return result;
}

bool CFanMask::Load(const DWORD dwWords[], int nCount) {
    // All checks come before Clear, so a refused call cannot lose the old contents. A count of
    // zero is accepted even with a null pointer and simply empties the set.
    if (nCount < 0 || nCount >= 4 || (nCount > 0 && dwWords == nullptr)) {
        AssertCode(false, SOURCE_NAME, __LINE__);
        return false;
    }
    Clear();
    // Words beyond nCount keep the zero from Clear, so a shorter array gives a set without fans
    // from the later words.
    for (int i = 0; i < nCount; i++) m_Words[i] = dwWords[i];
    return true;
}

const tagFanItem* CFanMask::GetFanTable() { return g_FanTable; }
