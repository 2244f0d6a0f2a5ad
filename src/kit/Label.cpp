#include "kit/Label.h"

#include <QMouseEvent>

#include "kit/LeftRelease.h"
#include "kit/QtText.h"

namespace mvaddr {

Label::Label(QWidget* parent) : QLabel(parent) {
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

void Label::mouseReleaseEvent(QMouseEvent* event) {
    if (IsLeftReleaseOver(*this, *event) && onRelease_) {
        onRelease_();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

}  // namespace mvaddr
