#include "app/ToolTexts.h"

#include "text/CodePage.h"

namespace mvaddr {
namespace {

ToolTexts MakeTexts() {
    return ToolTexts{
        .pasteAndParse = Utf8ToAnsi("一键解析"),
        .copyAddress = Utf8ToAnsi("复制地址"),
        .openVideo = Utf8ToAnsi("查看视频"),
        .pinWindow = Utf8ToAnsi("置顶窗口"),
        .unpinWindow = Utf8ToAnsi("取消置顶"),
        .contact = Utf8ToAnsi("联系作者"),
        .quit = Utf8ToAnsi("退出软件"),
        .copyQuality = {Utf8ToAnsi("复制标清"), Utf8ToAnsi("复制高清"), Utf8ToAnsi("复制超清")},
        .openQuality = {Utf8ToAnsi("查看标清"), Utf8ToAnsi("查看高清"), Utf8ToAnsi("查看超清")},
    };
}

}  // namespace

const ToolTexts& Texts() {
    static const ToolTexts texts = MakeTexts();
    return texts;
}

}  // namespace mvaddr
