#pragma once

#include <array>

#include "text/Text.h"

namespace mvaddr {

// The tool's own texts in the system's code page, made once on first use.
struct ToolTexts {
    Text pasteAndParse;               // 一键解析
    Text copyAddress;                 // 复制地址
    Text openVideo;                   // 查看视频
    Text pinWindow;                   // 置顶窗口
    Text unpinWindow;                 // 取消置顶
    Text contact;                     // 联系作者
    Text quit;                        // 退出软件
    std::array<Text, 3> copyQuality;  // 复制标清, 复制高清, 复制超清
    std::array<Text, 3> openQuality;  // 查看标清, 查看高清, 查看超清
};

const ToolTexts& Texts();

// The video number of the address the address box starts with.
inline constexpr char kSampleVideoNumber[] = "649454";
// The messenger's contact link; the contact number follows it.
inline constexpr char kContactLinkPrefix[] = "tencent://message/?uin=";

}  // namespace mvaddr
