#pragma once

#include "kit/FormDescription.h"

namespace mvaddr {

// The form names of the main window and its controls (UTF-8, as the form
// stores them).
namespace form {
inline constexpr char kMainWindow[] = "窗口";
inline constexpr char kPasteButton[] = "粘贴内容";
inline constexpr char kContactButton[] = "联系作者";
inline constexpr char kPinButton[] = "界面置顶";
inline constexpr char kStatusLine[] = "提示";
inline constexpr char kSuperPicture[] = "超清结果";
inline constexpr char kHighPicture[] = "高清结果";
inline constexpr char kHighCaption[] = "高清标签";
inline constexpr char kSuperCaption[] = "超清标签";
inline constexpr char kStandardCaption[] = "标清标签";
inline constexpr char kStandardPicture[] = "标清结果";
inline constexpr char kResultGroup[] = "结果分组";
inline constexpr char kStartParseButton[] = "开始解析";
inline constexpr char kAddressBox[] = "解析地址";
inline constexpr char kCloseButton[] = "关闭程序";
inline constexpr char kWindowFrame[] = "窗口EX1";
}  // namespace form

// The main window "窗口": 430 x 396, untitled, skinned by its frame, with its
// fifteen controls in the order of the form, and the keyboard's way through
// them. The address box starts empty; the tool fills in its sample address.
const FormDescription& MainWindowForm();

}  // namespace mvaddr
