/*
 * A plain-text QLabel whose optional release handler runs on a left release over it, on Space or
 * Enter while it has the focus, or through click(); a focus ring is painted over the text.
 */
#include "kit/Label.h"

#include <QMouseEvent>
#include <QPainter>

#include "kit/ControlAccessibility.h"
#include "kit/FocusRing.h"
#include "kit/KeyActivation.h"
#include "kit/LeftRelease.h"
#include "kit/QtText.h"

namespace mvaddr {

Label::Label(QWidget* parent) : QLabel(parent) {
    EnsureControlAccessibility();
    // Plain text, so that markup characters in the content show as typed.
    setTextFormat(Qt::PlainText);
}

void Label::setContent(const Text& text) {
    setText(ToQString(text));
}

Text Label::content() const {
    return FromQString(text());
}

void Label::setOnRelease(std::function<void()> onRelease) {
    onRelease_ = std::move(onRelease);
    setCursor(onRelease_ ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void Label::click() {
    if (onRelease_) {
        onRelease_();
    }
}

void Label::mouseReleaseEvent(QMouseEvent* event) {
    // A release dragged off the label, a release of another button, or a label without a handler
    // falls through to QLabel.
    if (IsLeftReleaseOver(*this, *event) && onRelease_) {
        onRelease_();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void Label::keyPressEvent(QKeyEvent* event) {
    if (!RunOncePerPress(*event, IsActivationKey(*event), onRelease_)) {
        QLabel::keyPressEvent(event);
    }
}

void Label::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    QPainter painter(this);
    PaintFocusRing(painter, *this);
}

}  // namespace mvaddr
