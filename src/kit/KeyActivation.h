#pragma once

#include <QAbstractButton>
#include <QKeyEvent>
#include <functional>

namespace mvaddr {

// Return, or the keypad's Enter.
inline bool IsEnterKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
}

// The keys that activate the focused control as a click does: Space and
// Enter, as on desktop buttons.
inline bool IsActivationKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Space || IsEnterKey(event);
}

// Qt's buttons take Space themselves; Enter clicks them only in dialogs.
// This clicks the button on Enter, once per press (a held key repeats
// nothing); false for other keys.
inline bool ClickOnEnter(QAbstractButton& button, QKeyEvent& event) {
    if (!IsEnterKey(event)) {
        return false;
    }
    if (!event.isAutoRepeat()) {
        button.click();
    }
    event.accept();
    return true;
}

// Runs the control's click handler on Space or Enter, once per press; false
// for other keys, and when the control has no handler.
inline bool RunOnActivationKey(QKeyEvent& event, const std::function<void()>& onClick) {
    if (!onClick || !IsActivationKey(event)) {
        return false;
    }
    if (!event.isAutoRepeat()) {
        onClick();
    }
    event.accept();
    return true;
}

}  // namespace mvaddr
