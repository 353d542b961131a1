#pragma once

#include <string_view>

// The captions of the window's form in GBK, spelled as their bytes with the
// characters beside them, like the core's texts.
namespace yanchuan::gbk {

// clang-format off

// Window
inline constexpr std::string_view kWindowTitle = "\xD1\xE2\xB4\xA8\xB8\xDF\xC6\xB5\xB2\xCA v0.3"; // "砚川高频彩 v0.3"

// Buttons
inline constexpr std::string_view kReadPk10Caption
    = "\xB6\xC1\xC8\xA1PK\xCA\xB0\xBF\xAA\xBD\xB1\xBA\xC5\xC2\xEB"; // "读取PK拾开奖号码"
inline constexpr std::string_view kReadChongqingCaption
    = "\xB6\xC1\xC8\xA1\xD6\xD8\xC7\xEC\xCA\xB1\xCA\xB1\xB2\xCA"; // "读取重庆时时彩"
inline constexpr std::string_view kReadVietFiveCaption
    = "\xB6\xC1\xC8\xA1\xD4\xBD\xC4\xCF\xCE\xE5\xB7\xD6\xB2\xCA"; // "读取越南五分彩"
inline constexpr std::string_view kReadIndoFiveCaption
    = "\xB6\xC1\xC8\xA1\xD3\xA1\xC4\xE1\xCE\xE5\xB7\xD6\xB2\xCA"; // "读取印尼五分彩"
inline constexpr std::string_view kReadVietOneCaption
    = "\xB6\xC1\xC8\xA1\xD4\xBD\xC4\xCF\xB7\xD6\xB7\xD6\xB2\xCA"; // "读取越南分分彩"
inline constexpr std::string_view kReadIndoOneCaption
    = "\xB6\xC1\xC8\xA1\xD3\xA1\xC4\xE1\xB7\xD6\xB7\xD6\xB2\xCA"; // "读取印尼分分彩"
inline constexpr std::string_view kAnalysePk10Caption = "\xB7\xD6\xCE\xF6"; // "分析"
inline constexpr std::string_view kAnalyseLastTwoCaption = "\xB7\xD6\xCE\xF6\xBA\xF3\xB6\xFE"; // "分析后二"

// clang-format on

} // namespace yanchuan::gbk
