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

// Takes the key when it is one of the handler's and there is a handler, and
// runs the handler once per press: a held key repeats nothing. False when
// the key is left to the control.
inline bool RunOncePerPress(QKeyEvent& event, bool handlersKey,
                            const std::function<void()>& handler) {
    if (!handlersKey || !handler) {
        return false;
    }
    if (!event.isAutoRepeat()) {
        handler();
    }
    event.accept();
    return true;
}

// Qt's buttons take Space themselves; Enter clicks them only in dialogs.
// This clicks the button on Enter too.
inline bool ClickOnEnter(QAbstractButton& button, QKeyEvent& event) {
    return RunOncePerPress(event, IsEnterKey(event), [&button] { button.click(); });
}

}  // namespace mvaddr
