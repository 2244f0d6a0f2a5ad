/*
 * A QLineEdit that filters user input against a restriction bit set and runs an Enter handler.
 * Typed keys, keyboard pastes, middle-button selection pastes, drops and input-method commits each
 * pass their whole text through isRefused before Qt's own handler sees it, so one offending
 * character blocks the whole insertion. Text set through setContent or setText never meets the
 * filter.
 */
#include "kit/EditBox.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>

#include "kit/KeyActivation.h"
#include "kit/QtText.h"

namespace mvaddr {

EditBox::EditBox(QWidget* parent) : QLineEdit(parent) {}

void EditBox::setContent(const Text& text) {
    setText(ToQString(text));
}

Text EditBox::content() const {
    return FromQString(text());
}

void EditBox::setInputRestriction(int bits) {
    restriction_ = bits;
    // The menu flag takes effect at once through the context-menu policy; the two typing flags are
    // only read later, by isRefused.
    setContextMenuPolicy((bits & kNoContextMenu) != 0 ? Qt::NoContextMenu : Qt::DefaultContextMenu);
}

void EditBox::setOnEnter(std::function<void()> onEnter) {
    onEnter_ = std::move(onEnter);
}

bool EditBox::isRefused(const QString& input) const {
    const bool noSpace = (restriction_ & kNoTypedSpace) != 0;
    const bool noDoubleByte = (restriction_ & kNoTypedDoubleByte) != 0;
    for (const QChar c : input) {
        // Example: with kNoTypedSpace set, "a b" is refused at its second character; U+00E9 passes
        // kNoTypedDoubleByte, U+4E2D does not.
        if ((noSpace && c == u' ') || (noDoubleByte && c.unicode() > 0xFF)) {
            return true;
        }
    }
    return false;
}

void EditBox::keyPressEvent(QKeyEvent* event) {
    // Enter is tested first, so with a handler the line edit never sees it; without a handler it
    // falls through to the checks below.
    if (RunOncePerPress(*event, IsEnterKey(*event), onEnter_)) {
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        if (isRefused(QGuiApplication::clipboard()->text(QClipboard::Clipboard))) {
            event->accept();
            return;
        }
    } else if (isRefused(event->text())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void EditBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton &&
        isRefused(QGuiApplication::clipboard()->text(QClipboard::Selection))) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void EditBox::dropEvent(QDropEvent* event) {
    if (event->mimeData() != nullptr && isRefused(event->mimeData()->text())) {
        event->ignore();
        return;
    }
    QLineEdit::dropEvent(event);
}

void EditBox::inputMethodEvent(QInputMethodEvent* event) {
    if (isRefused(event->commitString())) {
        QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
        QLineEdit::inputMethodEvent(&withoutCommit);
        return;
    }
    QLineEdit::inputMethodEvent(event);
}

}  // namespace mvaddr
