#pragma once

#include <QRgb>
#include <vector>

namespace mvaddr {

// A window described as data, the way a form designer stores it. Names and
// texts are UTF-8 (as Qt takes them); pictures are Qt resource paths.

enum class ControlKind { WindowFrame, SuperButton, Button, Label, PictureBox, GroupBox, EditBox };

// How a control shows its text.
struct TextLook {
    const char* fontFace = "";  // "" keeps the application's face
    int fontPixelSize = 0;      // 0 keeps the size
    QRgb colour = 0;            // ARGB; 0 keeps the palette's colour
    bool centred = false;
};

struct ControlDescription {
    const char* name = "";  // the form name; becomes the object name
    ControlKind kind = ControlKind::Label;
    int left = 0;  // in the parent's client area
    int top = 0;
    int width = 0;
    int height = 0;
    const char* parent = "";  // the form name of the parent control; "" is the window
    const char* text = "";
    // A frame's background, a picture box's picture, a super button's plain icon.
    const char* picture = "";
    // A super button's filled icon.
    const char* selectedPicture = "";
    // A button's face, a group box's and an edit box's lines; 0 keeps the kit's.
    QRgb accent = 0;
    TextLook look;
};

struct FormDescription {
    const char* name = "";
    int width = 0;
    int height = 0;
    const char* title = "";
    std::vector<ControlDescription> controls;
    // The form names of the controls that take the keyboard focus, in the
    // order Tab visits them; the first has the focus when the window opens.
    // Controls that a click does not focus (all but the edit box) take the
    // focus from the keyboard alone.
    std::vector<const char*> tabOrder;
    // The colour the keyboard focus is drawn in; 0 keeps the palette's.
    QRgb focusColour = 0;
};

}  // namespace mvaddr
