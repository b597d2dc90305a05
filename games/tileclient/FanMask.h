// CFanMask: a set of fans (three words; a fan constant's top four bits select
// the word, its low 28 bits are its bit there) and the fan table.
#pragma once
#include <windows.h>

#define FAN_ZIMO                 0x00000001UL  // 自摸 1
#define FAN_DANDIAOJIANG         0x00000002UL  // 单钓将 1
#define FAN_KANZHANG             0x00000004UL  // 坎张 1
#define FAN_BIANZHANG            0x00000008UL  // 边张 1
#define FAN_WUZI                 0x00000010UL  // 无字 1
#define FAN_QUEYIMEN             0x00000020UL  // 缺一门 1
#define FAN_MINGGANG             0x00000040UL  // 明杠 1
#define FAN_YAOJIUKE             0x00000080UL  // 幺九刻 1
#define FAN_LAOSHAOFU            0x00000100UL  // 老少副 1
#define FAN_LIANLIU              0x00000200UL  // 连六 1
#define FAN_XIXIANGFENG          0x00000400UL  // 喜相逢 1
#define FAN_YIBANGAO             0x00000800UL  // 一般高 1
#define FAN_TINGPAI              0x22000000UL  // 听牌 1
#define FAN_DUANYAO              0x00001000UL  // 断幺 2
#define FAN_ANGANG               0x00002000UL  // 暗杠 2
#define FAN_SHUANGANKE           0x00004000UL  // 双暗刻 2
#define FAN_SHUANGTONGKE         0x00008000UL  // 双同刻 2
#define FAN_SIGUIYI              0x00010000UL  // 四归一 2
#define FAN_PINGHE               0x00020000UL  // 平和 2
#define FAN_MENQIANQING          0x00040000UL  // 门前清 2
#define FAN_MENFENGKE            0x00080000UL  // 门风刻 2
#define FAN_QUANFENGKE           0x00100000UL  // 圈风刻 2
#define FAN_JIANKE               0x00200000UL  // 箭刻 2
#define FAN_TIANTING             0x21000000UL  // 天听 2
#define FAN_JUEZHANG             0x00400000UL  // 绝张 4
#define FAN_SHUANGMINGGANG       0x00800000UL  // 双明杠 4
#define FAN_BUQIUREN             0x01000000UL  // 不求人 4
#define FAN_QUANDAIYAO           0x02000000UL  // 全带幺 4
#define FAN_SHUANGJIANKE         0x04000000UL  // 双箭刻 6
#define FAN_SHUANGANGANG         0x08000000UL  // 双暗杠 6
#define FAN_QUANQIUREN           0x10000001UL  // 全求人 6
#define FAN_WUMENQI              0x10000002UL  // 五门齐 6
#define FAN_SANSESANBUGAO        0x10000004UL  // 三色三步高 6
#define FAN_HUNYISE              0x10000008UL  // 混一色 6
#define FAN_PENGPENGHE           0x10000010UL  // 碰碰和 6
#define FAN_QIANGGANGHE          0x10000020UL  // 抢杠和 8
#define FAN_GANGSHANGKAIHUA      0x10000040UL  // 杠上开花 8
#define FAN_HAIDILAOYUE          0x10000080UL  // 海底捞月 8
#define FAN_MIAOSHOUHUICHUN      0x10000100UL  // 妙手回春 8
#define FAN_WUFANHE              0x10000200UL  // 无番和 8
#define FAN_SANSESANJIEGAO       0x10000400UL  // 三色三节高 8
#define FAN_SANSESANTONGSHUN     0x10000800UL  // 三色三同顺 8
#define FAN_TUIBUDAO             0x10001000UL  // 推不倒 8
#define FAN_HUALONG              0x10002000UL  // 花龙 8
#define FAN_SANFENGKE            0x10004000UL  // 三风刻 12
#define FAN_XIAOYUWU             0x10008000UL  // 小于五 12
#define FAN_DAYUWU               0x10010000UL  // 大于五 12
#define FAN_ZUHELONG             0x10020000UL  // 组合龙 12
#define FAN_QUANBUKAO            0x10040000UL  // 全不靠 12
#define FAN_SANANKE              0x10080000UL  // 三暗刻 16
#define FAN_SANTONGKE            0x10100000UL  // 三同刻 16
#define FAN_QUANDAIWU            0x10200000UL  // 全带五 16
#define FAN_YISESANBUGAO         0x10400000UL  // 一色三步高 16
#define FAN_SANSESHUANGLONGHUI   0x10800000UL  // 三色双龙会 16
#define FAN_QINGLONG             0x11000000UL  // 清龙 16
#define FAN_QUANXIAO             0x12000000UL  // 全小 24
#define FAN_QUANZHONG            0x14000000UL  // 全中 24
#define FAN_QUANDA               0x18000000UL  // 全大 24
#define FAN_YISESANJIEGAO        0x20000001UL  // 一色三节高 24
#define FAN_YISESANTONGSHUN      0x20000002UL  // 一色三同顺 24
#define FAN_QINGYISE             0x20000004UL  // 清一色 24
#define FAN_QUANSHUANG           0x20000008UL  // 全双 24
#define FAN_QIXINGBUKAO          0x20000010UL  // 七星不靠 24
#define FAN_QIDUI                0x20000020UL  // 七对 24
#define FAN_HUNYAOJIU            0x20000040UL  // 混幺九 32
#define FAN_SANGANG              0x20000080UL  // 三杠 32
#define FAN_YISESIBUGAO          0x20000100UL  // 一色四步高 32
#define FAN_YISESIJIEGAO         0x20000200UL  // 一色四节高 48
#define FAN_YISESITONGSHUN       0x20000400UL  // 一色四同顺 48
#define FAN_YISESHUANGLONGHUI    0x20000800UL  // 一色双龙会 64
#define FAN_SIANKE               0x20001000UL  // 四暗刻 64
#define FAN_ZIYISE               0x20002000UL  // 字一色 64
#define FAN_XIAOSANYUAN          0x20004000UL  // 小三元 64
#define FAN_XIAOSIXI             0x20008000UL  // 小四喜 64
#define FAN_QINGYAOJIU           0x20010000UL  // 清幺九 64
#define FAN_SHISANYAO            0x20020000UL  // 十三幺 88
#define FAN_LIANQIDUI            0x20040000UL  // 连七对 88
#define FAN_SIGANG               0x20080000UL  // 四杠 88
#define FAN_JIULIANBAODENG       0x20100000UL  // 九莲宝灯 88
#define FAN_LVYISE               0x20200000UL  // 绿一色 88
#define FAN_DASANYUAN            0x20400000UL  // 大三元 88
#define FAN_DASIXI               0x20800000UL  // 大四喜 88

#define FAN_COUNT 82

// One row of the fan table, in the order in which fans are listed.
struct tagFanItem {
    DWORD Fan;
    const wchar_t* Name;
    BYTE Value;
};

class CFanMask {
public:
    CFanMask() { Clear(); }

    void Clear() { m_Words[0] = m_Words[1] = m_Words[2] = 0; }
    bool IsEmpty() const { return (m_Words[0] | m_Words[1] | m_Words[2]) == 0; }
    void Add(DWORD dwFan);
    // Keeps at most the fan, or with the complement of a fan removes it.
    CFanMask& operator&=(DWORD dwFan);
    CFanMask operator&(DWORD dwFan) const;
    bool Has(DWORD dwFan) const { return !(*this & dwFan).IsEmpty(); }
    // Up to three words; four or more are refused and leave the mask alone.
    bool Load(const DWORD dwWords[], int nCount);
    DWORD GetWord(int nWord) const { return (nWord >= 0 && nWord < 3) ? m_Words[nWord] : 0; }
    bool operator==(const CFanMask& other) const {
        return m_Words[0] == other.m_Words[0] && m_Words[1] == other.m_Words[1] && m_Words[2] == other.m_Words[2];
    }

    // The 82 fans in listing order.
    static const tagFanItem* GetFanTable();

private:
    DWORD m_Words[3];
};
