#pragma once

#include <string_view>

// The GBK texts the core writes: the lotteries' names, the tables' headers,
// the fixed pieces of the kill logs and the record. The system works on GBK
// bytes throughout; each text is spelled as its bytes with the characters
// beside it.
namespace yanchuan::gbk {

// clang-format off

// Lotteries
inline constexpr std::string_view kPk10Name = "\xB1\xB1\xBE\xA9\xC8\xFC\xB3\xB5PK\xCA\xB0"; // "北京赛车PK拾"
inline constexpr std::string_view kChongqingName = "\xD6\xD8\xC7\xEC\xCA\xB1\xCA\xB1\xB2\xCA"; // "重庆时时彩"
inline constexpr std::string_view kVietFiveName = "\xD4\xBD\xC4\xCF\xCE\xE5\xB7\xD6\xB2\xCA"; // "越南五分彩"
inline constexpr std::string_view kIndoFiveName = "\xD3\xA1\xC4\xE1\xCE\xE5\xB7\xD6\xB2\xCA"; // "印尼五分彩"
inline constexpr std::string_view kVietOneName = "\xD4\xBD\xC4\xCF\xB7\xD6\xB7\xD6\xB2\xCA"; // "越南分分彩"
inline constexpr std::string_view kIndoOneName = "\xD3\xA1\xC4\xE1\xB7\xD6\xB7\xD6\xB2\xCA"; // "印尼分分彩"

// Table headers
inline constexpr std::string_view kHeaderNumber = "\xD0\xF2\xBA\xC5"; // "序号"
inline constexpr std::string_view kHeaderPeriod = "\xC6\xDA\xBA\xC5"; // "期号"
inline constexpr std::string_view kHeaderFirst = "\xB9\xDA\xBE\xFC"; // "冠军"
inline constexpr std::string_view kHeaderSecond = "\xD1\xC7\xBE\xFC"; // "亚军"
inline constexpr std::string_view kHeaderThird = "\xC8\xFD"; // "三"
inline constexpr std::string_view kHeaderFourth = "\xCB\xC4"; // "四"
inline constexpr std::string_view kHeaderFifth = "\xCE\xE5"; // "五"
inline constexpr std::string_view kHeaderSixth = "\xC1\xF9"; // "六"
inline constexpr std::string_view kHeaderSeventh = "\xC6\xDF"; // "七"
inline constexpr std::string_view kHeaderEighth = "\xB0\xCB"; // "八"
inline constexpr std::string_view kHeaderNinth = "\xBE\xC5"; // "九"
inline constexpr std::string_view kHeaderTenth = "\xCA\xAE"; // "十"
inline constexpr std::string_view kHeaderDrawTime = "\xBF\xAA\xBD\xB1\xCA\xB1\xBC\xE4"; // "开奖时间"
inline constexpr std::string_view kHeaderTenThousands = "\xCD\xF2"; // "万"
inline constexpr std::string_view kHeaderThousands = "\xC7\xA7"; // "千"
inline constexpr std::string_view kHeaderHundreds = "\xB0\xD9"; // "百"
inline constexpr std::string_view kHeaderTens = "\xCA\xAE"; // "十"
inline constexpr std::string_view kHeaderUnits = "\xB8\xF6"; // "个"
inline constexpr std::string_view kHeaderTime = "\xCA\xB1\xBC\xE4"; // "时间"

// Kill logs
inline constexpr std::string_view kPeriodMark = "\xC6\xDA"; // "期"
inline constexpr std::string_view kLastTwoKill = "\xC6\xDA\xBA\xF3\xB6\xFE\xC9\xB1\xA3\xBA"; // "期后二杀："
inline constexpr std::string_view kLastTwoHeld = "\xD7\xBC"; // "准"
inline constexpr std::string_view kLastTwoFailed = "\xA8w"; // "╳"
inline constexpr std::string_view kReadFirstMessage = "\xC7\xEB\xCF\xC8\xB6\xC1\xC8\xA1\xBF\xAA\xBD\xB1\xBA\xC5\xC2\xEB"
                                                      "\xA3\xAC\xD4\xD9\xB7\xD6\xCE\xF6\xA1\xA3"; // "请先读取开奖号码，再分析。"
inline constexpr std::string_view kPk10LineStart = "\xB5\xDA"; // "第"
inline constexpr std::string_view kPk10PeriodsEnd = "\xC6\xDA"
                                                    "3--8\xC3\xFB\xA3\xBA"; // "期3--8名："
inline constexpr std::string_view kPk10Hit = " \xD6\xD0\r\n"; // " 中\r\n"
inline constexpr std::string_view kPk10Miss = " \xA8w\r\n"; // " ╳\r\n"

// Forecast record
inline constexpr std::string_view kPk10HitSign = "\xD6\xD0"; // "中"
inline constexpr std::string_view kRecordNotJudged = "\xCE\xB4\xC5\xD0"; // "未判"
inline constexpr std::string_view kRecordHitRate = "\xC3\xFC\xD6\xD0\xC2\xCA"; // "命中率"
inline constexpr std::string_view kRecordChance = "\xCB\xE6\xBB\xFA"; // "随机"
inline constexpr std::string_view kRecordAllTime = "\xC0\xFA\xCA\xB7"; // "历史"
inline constexpr std::string_view kRecordLongestMisses = "\xD7\xEE\xB3\xA4\xC1\xAC\xB4\xED"; // "最长连错"

// clang-format on

} // namespace yanchuan::gbk
