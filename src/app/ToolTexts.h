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

    // Status line texts of a parse.
    Text noAddress;       // 搞什么！没地址怎么解析！
    Text badAddress;      // 诶！你这个地址有问题哦！
    Text parsing;         // 马上就好啦！不要着急！
    Text answerMessage;   // 地址有毛病啦！要不重试一下？
    Text parseSucceeded;  // 人品还不错诶！解析成功~
    // Status line texts of the results, by quality.
    std::array<Text, 3> copied;         // 复制好了拉！标清的！去下载吧！ ...
    std::array<Text, 3> nothingToCopy;  // 看不懂提示嘛！木有标清的！ ...
    std::array<Text, 3> nothingToOpen;  // 木有标清的！看不了！ ...

    // What the controls tell the mouse pointer and screen readers.
    Text addressBoxName;                  // 视频页地址
    Text pasteHint;                       // 粘贴地址
    Text closeHint;                       // 关闭到托盘
    std::array<Text, 3> copyWithAddress;  // 复制标清地址（有地址） ...
    std::array<Text, 3> copyNoAddress;    // 复制标清地址（无地址） ...
    std::array<Text, 3> openQualityHint;  // 打开标清地址 ...
};

const ToolTexts& Texts();

// The video number of the address the address box starts with.
inline constexpr char kSampleVideoNumber[] = "649454";
// The messenger's contact link; the contact number follows it.
inline constexpr char kContactLinkPrefix[] = "tencent://message/?uin=";

}  // namespace mvaddr
