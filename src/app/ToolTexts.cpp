/*
 * Builds the tool's fixed texts once, converting each UTF-8 literal to the system's code page.
 * Every later call gets the same object.
 */
#include "app/ToolTexts.h"

#include "text/CodePage.h"

namespace mvaddr {
namespace {

// Each per-quality array holds standard, high and super in that order, because callers index it
// with IndexOf. The tray menu tells its items apart by comparing titles with these texts. Two
// equal menu titles would therefore run whichever command is checked first.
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
        .noAddress = Utf8ToAnsi("搞什么！没地址怎么解析！"),
        .badAddress = Utf8ToAnsi("诶！你这个地址有问题哦！"),
        .parsing = Utf8ToAnsi("马上就好啦！不要着急！"),
        .answerMessage = Utf8ToAnsi("地址有毛病啦！要不重试一下？"),
        .parseSucceeded = Utf8ToAnsi("人品还不错诶！解析成功~"),
        .copied = {Utf8ToAnsi("复制好了拉！标清的！去下载吧！"),
                   Utf8ToAnsi("复制好了拉！高清的！去下载吧！"),
                   Utf8ToAnsi("复制好了拉！超清的！去下载吧！")},
        .nothingToCopy = {Utf8ToAnsi("看不懂提示嘛！木有标清的！"),
                          Utf8ToAnsi("看不懂提示嘛！木有高清的！"),
                          Utf8ToAnsi("看不懂提示嘛！木有超清的！")},
        .nothingToOpen = {Utf8ToAnsi("木有标清的！看不了！"), Utf8ToAnsi("木有高清的！看不了！"),
                          Utf8ToAnsi("木有超清的！看不了！")},
        .addressBoxName = Utf8ToAnsi("视频页地址"),
        .pasteHint = Utf8ToAnsi("粘贴地址"),
        .closeHint = Utf8ToAnsi("关闭到托盘"),
        .copyWithAddress = {Utf8ToAnsi("复制标清地址（有地址）"),
                            Utf8ToAnsi("复制高清地址（有地址）"),
                            Utf8ToAnsi("复制超清地址（有地址）")},
        .copyNoAddress = {Utf8ToAnsi("复制标清地址（无地址）"),
                          Utf8ToAnsi("复制高清地址（无地址）"),
                          Utf8ToAnsi("复制超清地址（无地址）")},
        .openQualityHint = {Utf8ToAnsi("打开标清地址"), Utf8ToAnsi("打开高清地址"),
                            Utf8ToAnsi("打开超清地址")},
    };
}

}  // namespace

const ToolTexts& Texts() {
    // The language makes the first call build the texts exactly once, even when several threads
    // call at the same moment; later calls reuse the result.
    static const ToolTexts texts = MakeTexts();
    return texts;
}

}  // namespace mvaddr
