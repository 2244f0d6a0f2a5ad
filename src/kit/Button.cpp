/*
 * A QPushButton with a skin set by a style sheet built from one accent colour. Clicks reach the
 * callback set through setOnClick, and Enter can click the button through the kit's key handling.
 * After Qt paints the face, the kit draws its own focus ring on top.
 */
#include "kit/Button.h"

#include <QColor>
#include <QPainter>

#include "kit/FocusRing.h"
#include "kit/KeyActivation.h"
#include "kit/QtText.h"

namespace mvaddr {

Button::Button(QWidget* parent) : QPushButton(parent) {
    setCursor(Qt::PointingHandCursor);
    // A new button takes no keyboard focus, by click or Tab, until its focus policy is changed.
    setFocusPolicy(Qt::NoFocus);
    // The default accent is the same green as the main window's kGreen (0xFF669900).
    setAccentColour(qRgb(102, 153, 0));
    // The lambda checks for a callback, so a click before setOnClick does nothing.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (onClick_) {
            onClick_();
        }
    });
}

void Button::setContent(const Text& text) {
    setText(ToQString(text));
}

Text Button::content() const {
    return FromQString(text());
}

void Button::setAccentColour(QRgb argb) {
    // The hover and pressed faces come from the accent itself. lighter(115) brightens it by 15
    // percent, and darker(120) divides its value by 1.2. Calling this again replaces the whole
    // style sheet.
    const QColor face = QColor::fromRgba(argb);
    // No outline: the kit draws the keyboard focus itself.
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                 " border-radius: 4px; outline: none; }"
                                 "QPushButton:hover { background: %2; }"
                                 "QPushButton:pressed { background: %3; }")
                      .arg(face.name(), face.lighter(115).name(), face.darker(120).name()));
}

void Button::setOnClick(std::function<void()> onClick) {
    onClick_ = std::move(onClick);
}

void Button::keyPressEvent(QKeyEvent* event) {
    // Keys that ClickOnEnter does not use go on to QPushButton, which keeps Space clicking the
    // button.
    if (!ClickOnEnter(*this, *event)) {
        QPushButton::keyPressEvent(event);
    }
}

void Button::paintEvent(QPaintEvent* event) {
    QPushButton::paintEvent(event);
    QPainter painter(this);
    // The ring is drawn after the base paint, so it lies over the face and its text.
    PaintFocusRing(painter, *this, FocusSurface::Accent);
}

}  // namespace mvaddr
