/*
 * Builds a FormWindow from a FormDescription. Each control description becomes the matching kit
 * widget, named after its form name, given its TextLook and placed at its rectangle. Top-level
 * controls come first, then nested ones in repeated passes until their parents exist, and any left
 * over go onto the window. The focus colour, the tab order and the mapping from the form's Windows
 * font names to installed CJK faces are applied around that; object names are what parents and the
 * tab order are later found by.
 */
#include "kit/FormLoader.h"

#include <QFont>

#include "kit/Button.h"
#include "kit/EditBox.h"
#include "kit/GroupBox.h"
#include "kit/Label.h"
#include "kit/PictureBox.h"
#include "kit/ScalablePicture.h"
#include "kit/SuperButton.h"
#include "kit/WindowFrame.h"

namespace mvaddr {
namespace {

void ApplyLook(QWidget& widget, const TextLook& look) {
    QFont font = widget.font();
    // The font is always copied and set back; an empty face, or a size of 0 or less, leaves that
    // part of the inherited font.
    if (*look.fontFace != '\0') {
        font.setFamily(QString::fromUtf8(look.fontFace));
    }
    if (look.fontPixelSize > 0) {
        font.setPixelSize(look.fontPixelSize);
    }
    widget.setFont(font);
    if (look.colour != 0) {
        // WindowText colours labels and Text colours the edit box, so one colour serves both
        // kinds.
        QPalette palette = widget.palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgba(look.colour));
        palette.setColor(QPalette::Text, QColor::fromRgba(look.colour));
        widget.setPalette(palette);
    }
}

QWidget* MakeEditBox(const ControlDescription& control, QWidget* parent) {
    auto* box = new EditBox(parent);
    box->setText(QString::fromUtf8(control.text));
    // Without an accent the kit's default line colour is used; %1 fills the border and the
    // selection, %2 the focused border in a darker shade of it.
    const QColor line = QColor::fromRgba(control.accent != 0 ? control.accent : qRgb(144, 181, 70));
    box->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid %1;"
                                      " border-radius: 3px; padding: 0px 6px;"
                                      " selection-background-color: %1; }"
                                      "QLineEdit:focus { border-color: %2; }")
                           .arg(line.name(), line.darker(130).name()));
    return box;
}

QWidget* MakeLabel(const ControlDescription& control, QWidget* parent) {
    auto* label = new Label(parent);
    label->setText(QString::fromUtf8(control.text));
    label->setAlignment(control.look.centred ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

QWidget* MakeControl(const ControlDescription& control, QWidget* parent) {
    switch (control.kind) {
        case ControlKind::WindowFrame: {
            // A frame is always parented to the top-level window, whatever parent it was listed
            // under, and CreateControl leaves its geometry alone.
            auto* frame = new WindowFrame(parent->window());
            frame->setBackground(ScalablePicture::FromFile(QString::fromUtf8(control.picture)));
            return frame;
        }
        case ControlKind::SuperButton: {
            auto* button = new SuperButton(parent);
            button->setIcons(ScalablePicture::FromFile(QString::fromUtf8(control.picture)),
                             ScalablePicture::FromFile(QString::fromUtf8(control.selectedPicture)));
            return button;
        }
        case ControlKind::Button: {
            auto* button = new Button(parent);
            button->setText(QString::fromUtf8(control.text));
            if (control.accent != 0) {
                button->setAccentColour(control.accent);
            }
            return button;
        }
        case ControlKind::Label:
            return MakeLabel(control, parent);
        case ControlKind::PictureBox:
            return new PictureBox(parent);
        case ControlKind::GroupBox: {
            auto* group = new GroupBox(parent);
            if (control.accent != 0) {
                group->setLineColour(control.accent);
            }
            return group;
        }
        case ControlKind::EditBox:
            return MakeEditBox(control, parent);
    }
    // Reached only for a kind value outside the enumerators; CreateControl then creates nothing.
    return nullptr;
}

// Lets forms name the Windows UI faces they were designed with; fontconfig
// then finds an installed CJK face in their place.
void InstallFontSubstitutes() {
    const QStringList cjkFaces{QStringLiteral("Noto Sans CJK SC"),
                               QStringLiteral("WenQuanYi Micro Hei"),
                               QStringLiteral("Droid Sans Fallback")};
    QFont::insertSubstitutions(QStringLiteral("微软雅黑"), cjkFaces);
    QFont::insertSubstitutions(QStringLiteral("Microsoft YaHei"), cjkFaces);
}

void CreateControl(const ControlDescription& control, QWidget* parent) {
    QWidget* widget = MakeControl(control, parent);
    if (widget == nullptr) {
        return;
    }
    // FormWindow::control, the nested-parent lookup and the tab order all find the widget by this
    // name.
    widget->setObjectName(QString::fromUtf8(control.name));
    ApplyLook(*widget, control.look);
    if (control.kind != ControlKind::WindowFrame) {
        widget->setGeometry(control.left, control.top, control.width, control.height);
    }
}

// Lets the keyboard reach the listed controls in that order. A control that
// takes no focus takes it from the keyboard only, so that clicks move the
// focus as they did.
void ApplyTabOrder(const FormWindow& window, const std::vector<const char*>& order) {
    QWidget* previous = nullptr;
    for (const char* name : order) {
        // findChild searches the whole tree by object name; a name that matches no control is
        // skipped and the chain continues from the previous one.
        QWidget* control = window.control<QWidget>(name);
        if (control == nullptr) {
            continue;
        }
        // Only NoFocus is raised to TabFocus; a control that already takes click focus, such as
        // the edit box, keeps its policy.
        if (control->focusPolicy() == Qt::NoFocus) {
            control->setFocusPolicy(Qt::TabFocus);
        }
        // Example: order {"ok", "missing", "name"} gives ok the focus and chains ok to name.
        if (previous == nullptr) {
            control->setFocus();
        } else {
            QWidget::setTabOrder(previous, control);
        }
        previous = control;
    }
}

void ApplyFocusColour(QWidget& window, QRgb colour) {
    if (colour == 0) {
        return;
    }
    QPalette palette = window.palette();
    palette.setColor(QPalette::Highlight, QColor::fromRgba(colour));
    window.setPalette(palette);
}

}  // namespace

std::unique_ptr<FormWindow> LoadForm(const FormDescription& form) {
    InstallFontSubstitutes();
    auto window = std::make_unique<FormWindow>(form.width, form.height);
    window->setObjectName(QString::fromUtf8(form.name));
    window->setWindowTitle(QString::fromUtf8(form.title));
    // Before the controls, which take their palettes from the window.
    ApplyFocusColour(*window, form.focusColour);
    // Parents first: a form may list a group's members before the group.
    std::vector<const ControlDescription*> nested;
    for (const ControlDescription& control : form.controls) {
        if (*control.parent == '\0') {
            CreateControl(control, window.get());
        } else {
            nested.push_back(&control);
        }
    }
    // Each pass creates the controls whose parent now exists. Example: a member listed before
    // group g, and g inside top-level panel p: pass one creates g, pass two the member.
    while (!nested.empty()) {
        const auto placed = std::erase_if(nested, [&window](const ControlDescription* control) {
            QWidget* parent = window->control<QWidget>(control->parent);
            if (parent != nullptr) {
                CreateControl(*control, parent);
            }
            return parent != nullptr;
        });
        // A pass that places nothing means the rest name absent controls, or each other in a
        // cycle, so they go onto the window and the loop ends.
        if (placed == 0) {
            for (const ControlDescription* orphan : nested) {
                CreateControl(*orphan, window.get());
            }
            break;
        }
    }
    // Last, so that every named control already exists; the first one listed gets the focus.
    ApplyTabOrder(*window, form.tabOrder);
    return window;
}

}  // namespace mvaddr
