/*
 * Shows a modal Qt message box laid out from a numeric style and returns the button that was
 * pressed. OwnedMessageBox first checks that an X display is reachable and that widgets may be
 * made on this thread. It then finds an owner window when none is given and makes a QApplication
 * only if the process lacks one. ShowBox builds the box through the caption, role and icon
 * mappings, and looks the clicked widget back up in a widget-to-button map.
 */
#include "sysui/OwnedMessageBox.h"

#include <unistd.h>
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QWindow>
#include <map>
#include <memory>

#include "sys/DisplayConnection.h"
#include "sys/MessageBoxStyle.h"
#include "sys/ProcessListing.h"
#include "sys/WindowSearch.h"
#include "text/CodePage.h"

namespace mvaddr {
namespace {

// "友情提醒"
const Text kDefaultTitle = "\xD3\xD1\xC7\xE9\xCC\xE1\xD0\xD1";

QString ToQString(const Text& text) {
    return QString::fromUtf8(AnsiToUtf8(text));
}

// The captions a Chinese desktop gives these buttons, with their access keys.
QString CaptionOf(BoxButton button) {
    switch (button) {
        case BoxButton::Ok:
            return QString::fromUtf8("\xE7\xA1\xAE\xE5\xAE\x9A");  // 确定
        case BoxButton::Cancel:
            return QString::fromUtf8("\xE5\x8F\x96\xE6\xB6\x88");  // 取消
        case BoxButton::Abort:
            return QString::fromUtf8("\xE4\xB8\xAD\xE6\xAD\xA2(&A)");  // 中止(&A)
        case BoxButton::Retry:
            return QString::fromUtf8("\xE9\x87\x8D\xE8\xAF\x95(&R)");  // 重试(&R)
        case BoxButton::Ignore:
            return QString::fromUtf8("\xE5\xBF\xBD\xE7\x95\xA5(&I)");  // 忽略(&I)
        case BoxButton::Yes:
            return QString::fromUtf8("\xE6\x98\xAF(&Y)");  // 是(&Y)
        case BoxButton::No:
            return QString::fromUtf8("\xE5\x90\xA6(&N)");  // 否(&N)
    }
    // Reached only for a value outside the enumerators, and gives an empty caption.
    return {};
}

QMessageBox::ButtonRole RoleOf(BoxButton button) {
    switch (button) {
        case BoxButton::Ok:
        case BoxButton::Retry:
            return QMessageBox::AcceptRole;
        case BoxButton::Yes:
            return QMessageBox::YesRole;
        case BoxButton::No:
            return QMessageBox::NoRole;
        case BoxButton::Cancel:
        case BoxButton::Abort:
            return QMessageBox::RejectRole;
        case BoxButton::Ignore:
            // Ignore counts as an action, so it neither accepts nor rejects the box.
            return QMessageBox::ActionRole;
    }
    return QMessageBox::ActionRole;
}

QMessageBox::Icon QtIconOf(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::Stop:
            return QMessageBox::Critical;
        case BoxIcon::Question:
            return QMessageBox::Question;
        case BoxIcon::Exclamation:
            return QMessageBox::Warning;
        case BoxIcon::Information:
            return QMessageBox::Information;
        case BoxIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// A Qt application for the length of one box, when the process runs none.
class TemporaryApplication {
  public:
    TemporaryApplication() {
        if (QCoreApplication::instance() == nullptr) {
            application_ = std::make_unique<QApplication>(argc_, argv_);
        }
    }

  private:
    // QApplication holds on to argc and argv, so both live as members for as long as the
    // application does; the arguments select the xcb platform.
    char name_[7] = "mvaddr";
    char platformOption_[10] = "-platform";
    char platform_[4] = "xcb";
    char* argv_[4] = {name_, platformOption_, platform_, nullptr};
    int argc_ = 3;
    // Declared last so that it is destroyed first, before the argument buffers it refers to.
    std::unique_ptr<QApplication> application_;
};

// Widgets live on the thread of the process's Qt application; without one,
// the box's own application may only run on the process's main thread.
bool CanShowWidgetsHere() {
    auto* application = QCoreApplication::instance();
    if (application == nullptr) {
        // With no application yet, a box may be shown only where the thread id equals the process
        // id, that is, on the main thread.
        return gettid() == getpid();
    }
    // An existing QCoreApplication or QGuiApplication cannot host widgets, so it gives false.
    return qobject_cast<QApplication*>(application) != nullptr &&
           application->thread() == QThread::currentThread();
}

int ShowBox(const Text& message, int style, const Text& title, WindowId owner) {
    const MessageBoxLayout layout = LayoutOfStyle(style);
    QMessageBox box;
    box.setWindowTitle(ToQString(title));
    box.setText(ToQString(message));
    box.setIcon(QtIconOf(layout.icon));
    box.setWindowModality(Qt::ApplicationModal);
    std::map<QAbstractButton*, BoxButton> results;
    for (const BoxButton button : layout.buttons) {
        QPushButton* widget = box.addButton(CaptionOf(button), RoleOf(button));
        results.emplace(widget, button);
        // The first listed button becomes the default: with buttons {Yes, No, Cancel}, Yes is the
        // default and Cancel the escape button.
        if (button == layout.buttons.front()) {
            box.setDefaultButton(widget);
        }
        // Escape means Cancel, or the only button there is.
        if (button == BoxButton::Cancel || layout.buttons.size() == 1) {
            box.setEscapeButton(widget);
        }
    }
    std::unique_ptr<QWindow> ownerWindow;
    if (owner > 0) {
        ownerWindow.reset(QWindow::fromWinId(static_cast<WId>(owner)));
        // winId makes the native window now, so that windowHandle is not null when the transient
        // parent is set.
        box.winId();
        box.windowHandle()->setTransientParent(ownerWindow.get());
    }
    box.exec();
    const auto pressed = results.find(box.clickedButton());
    // A null clicked button, or one not in the map, gives -1.
    return pressed == results.end() ? -1 : static_cast<int>(pressed->second);
}

}  // namespace

int OwnedMessageBox(const std::optional<Text>& message, std::optional<int> style,
                    const std::optional<Text>& title, std::optional<WindowId> owner) {
    // The DisplayConnection is opened only as a check and closed again at once.
    if (!DisplayConnection().IsOpen() || !CanShowWidgetsHere()) {
        return -1;
    }
    // An owner given by the caller, 0 included, skips the window search.
    const WindowId ownerWindow = owner ? *owner
                                       : FindProcessWindow(CurrentProcessId(), std::nullopt,
                                                           std::nullopt, kShortWindowSearchMs);
    // Kept alive until ShowBox returns, because exec needs a running application.
    TemporaryApplication application;
    return ShowBox(message.value_or(Text()), style.value_or(kStyleInformation),
                   title.value_or(kDefaultTitle), ownerWindow);
}

}  // namespace mvaddr
