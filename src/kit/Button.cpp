#include "kit/Button.h"

#include <QColor>

#include "kit/QtText.h"

namespace mvaddr {

Button::Button(QWidget* parent) : QPushButton(parent) {
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAccentColour(qRgb(102, 153, 0));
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
    const QColor face = QColor::fromRgba(argb);
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                 " border-radius: 4px; }"
                                 "QPushButton:hover { background: %2; }"
                                 "QPushButton:pressed { background: %3; }")
                      .arg(face.name(), face.lighter(115).name(), face.darker(120).name()));
}

void Button::setOnClick(std::function<void()> onClick) {
    onClick_ = std::move(onClick);
}

}  // namespace mvaddr
