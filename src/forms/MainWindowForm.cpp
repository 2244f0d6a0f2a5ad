/*
 * Builds the main window's form description once and hands it out by reference. The first call to
 * MainWindowForm registers the embedded pictures, builds the fifteen controls from designated
 * fields, and adds the keyboard order and focus colour. Every later call returns that same object.
 * The controls share a few colours and four text looks, which are defined once here. The result
 * group's pictures and captions name kResultGroup as their parent, even though the group is listed
 * after them.
 */
#include "forms/MainWindowForm.h"

#include "forms/FormResources.h"

// The form lists each control by the fields it uses; every other field keeps
// its default. GCC warns about designated initializers that leave members
// out even when those have defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace mvaddr {
namespace {

using enum ControlKind;

// The colours are ARGB with an opaque alpha byte, so kGreen is red 102, green 153 and blue 0. That
// is the same colour a Button takes by default.
constexpr QRgb kGreen = 0xFF669900;      // lettering, icons, captions
// Used as the accent of the result group and the address box.
constexpr QRgb kLineGreen = 0xFF90B546;  // panel borders and box lines
constexpr QRgb kHintGrey = 0xFF7A7A7A;   // the status line
constexpr QRgb kInkGrey = 0xFF333333;    // typed text
// The same face that the application sets as its default font.
constexpr char kFace[] = "微软雅黑";

// Every look uses the face above. Captions alone are centred, and button text keeps the button's
// own colour.
constexpr TextLook kStatusLook{.fontFace = kFace, .fontPixelSize = 12, .colour = kHintGrey};
constexpr TextLook kCaptionLook{
    .fontFace = kFace, .fontPixelSize = 14, .colour = kGreen, .centred = true};
constexpr TextLook kButtonLook{.fontFace = kFace, .fontPixelSize = 14};
constexpr TextLook kEditLook{.fontFace = kFace, .fontPixelSize = 14, .colour = kInkGrey};

// The layout keeps right edges in line. The address box runs from 55 to 375 (55 + 320). The paste
// button ends at 300, and the parse button runs from 304 to 375. The status line ends at 272, just
// before the paste button. Inside the group, the 96-wide captions start at 8, 112 and 216. Each
// 30-wide picture sits centred below its caption: for example, the caption spans 8 to 104 with its
// centre at 56, and the picture spans 41 to 71, also centred at 56. The pin button and close
// button sit side by side at 367 and 392, 13 from the top.
FormDescription MakeMainWindowForm() {
    using namespace form;
    return FormDescription{.name = kMainWindow,
                           .width = 430,
                           .height = 396,
                           .title = "",
                           .controls = {
                               {.name = kPasteButton,
                                .kind = SuperButton,
                                .left = 275,
                                .top = 175,
                                .width = 25,
                                .height = 32,
                                .picture = ":/pictures/PasteButton.png",
                                .selectedPicture = ":/pictures/PasteButtonFilled.png"},
                               {.name = kContactButton,
                                .kind = SuperButton,
                                .left = 206,
                                .top = 317,
                                .width = 17,
                                .height = 17,
                                .picture = ":/pictures/ContactButton.png",
                                .selectedPicture = ":/pictures/ContactButtonFilled.png"},
                               {.name = kPinButton,
                                .kind = SuperButton,
                                .left = 367,
                                .top = 13,
                                .width = 25,
                                .height = 25,
                                .picture = ":/pictures/PinButton.png",
                                .selectedPicture = ":/pictures/PinButtonFilled.png"},
                               {.name = kStatusLine,
                                .kind = Label,
                                .left = 55,
                                .top = 178,
                                .width = 217,
                                .height = 26,
                                .text = "解析后，框框内的文字也可以点击哦~",
                                .look = kStatusLook},
                               {.name = kSuperPicture,
                                .kind = PictureBox,
                                .left = 249,
                                .top = 39,
                                .width = 30,
                                .height = 30,
                                .parent = kResultGroup},
                               {.name = kHighPicture,
                                .kind = PictureBox,
                                .left = 145,
                                .top = 39,
                                .width = 30,
                                .height = 30,
                                .parent = kResultGroup},
                               {.name = kHighCaption,
                                .kind = Label,
                                .left = 112,
                                .top = 8,
                                .width = 96,
                                .height = 32,
                                .parent = kResultGroup,
                                .text = "高清资源",
                                .look = kCaptionLook},
                               {.name = kSuperCaption,
                                .kind = Label,
                                .left = 216,
                                .top = 8,
                                .width = 96,
                                .height = 32,
                                .parent = kResultGroup,
                                .text = "超清资源",
                                .look = kCaptionLook},
                               {.name = kStandardCaption,
                                .kind = Label,
                                .left = 8,
                                .top = 8,
                                .width = 96,
                                .height = 32,
                                .parent = kResultGroup,
                                .text = "标清资源",
                                .look = kCaptionLook},
                               {.name = kStandardPicture,
                                .kind = PictureBox,
                                .left = 41,
                                .top = 39,
                                .width = 30,
                                .height = 30,
                                .parent = kResultGroup},
                               {.name = kResultGroup,
                                .kind = GroupBox,
                                .left = 55,
                                .top = 223,
                                .width = 320,
                                .height = 82,
                                .accent = kLineGreen},
                               {.name = kStartParseButton,
                                .kind = Button,
                                .left = 304,
                                .top = 175,
                                .width = 71,
                                .height = 32,
                                .text = "开始解析",
                                .accent = kGreen,
                                .look = kButtonLook},
                               {.name = kAddressBox,
                                .kind = EditBox,
                                .left = 55,
                                .top = 132,
                                .width = 320,
                                .height = 30,
                                .accent = kLineGreen,
                                .look = kEditLook},
                               {.name = kCloseButton,
                                .kind = SuperButton,
                                .left = 392,
                                .top = 13,
                                .width = 25,
                                .height = 25,
                                .picture = ":/pictures/CloseButton.png",
                                .selectedPicture = ":/pictures/CloseButtonFilled.png"},
                               {.name = kWindowFrame,
                                .kind = WindowFrame,
                                .left = 0,
                                .top = 0,
                                .width = 60,
                                .height = 60,
                                .picture = ":/pictures/WindowBackground.png"},
                           }};
}

// The keyboard's way through the window, in reading order: the address and
// its buttons, the results, the links, then the window's own buttons. The
// focus shows in the window's green.
FormDescription WithKeyboardOrder(FormDescription window) {
    using namespace form;
    // Twelve of the fifteen controls are in the keyboard order. The status line, the result group
    // and the window frame are left out. The pictures and captions go left to right: standard,
    // high, super.
    window.tabOrder = {kAddressBox,   kPasteButton,   kStartParseButton, kStandardPicture,
                       kHighPicture,  kSuperPicture,  kStandardCaption,  kHighCaption,
                       kSuperCaption, kContactButton, kPinButton,        kCloseButton};
    // The focus colour is the window's green, the same value as the captions.
    window.focusColour = kGreen;
    return window;
}

}  // namespace

// EnsureFormResources is called on every call, not only the first, and it registers only once.
const FormDescription& MainWindowForm() {
    EnsureFormResources();
    // The static is built once, on the first call, and every caller shares it.
    static const FormDescription form = WithKeyboardOrder(MakeMainWindowForm());
    return form;
}

}  // namespace mvaddr
