/*
 * Builds the main window from its built-in form and gives each named control a typed pointer,
 * aborting when one is missing. It then connects the window to the parse workers through a
 * WindowLink: edits of the address box are copied into the link, and a socket notifier on the
 * link's wake descriptor runs the workers' posts on this thread. The destructor closes the link,
 * so later posts are dropped. ShowStatus writes to whichever main window is loaded and does
 * nothing when there is none.
 */
#include "app/MainWindow.h"

#include <QSocketNotifier>
#include <cstdio>
#include <cstdlib>

#include "app/RunTime.h"
#include "app/ToolTexts.h"
#include "forms/MainWindowForm.h"
#include "kit/ControlHints.h"
#include "kit/FormLoader.h"

namespace mvaddr {
namespace {

// The form is built into the program, so a missing control is a build fault.
template <class Control>
Control* Require(const FormWindow& window, const char* name) {
    Control* control = window.control<Control>(name);
    if (control == nullptr) {
        std::fprintf(stderr, "mvaddr: the main window's form lacks the control %s\n", name);
        std::abort();
    }
    return control;
}

}  // namespace

// window_ is declared before the control pointers, so it is loaded before Require looks them up.
MainWindow::MainWindow(const Text& sampleAddress)
    : window_(LoadForm(MainWindowForm())),
      addressBox_(Require<EditBox>(*window_, form::kAddressBox)),
      statusLine_(Require<Label>(*window_, form::kStatusLine)),
      startParseButton_(Require<Button>(*window_, form::kStartParseButton)),
      pasteButton_(Require<SuperButton>(*window_, form::kPasteButton)),
      pinButton_(Require<SuperButton>(*window_, form::kPinButton)),
      contactButton_(Require<SuperButton>(*window_, form::kContactButton)),
      closeButton_(Require<SuperButton>(*window_, form::kCloseButton)) {
    // Each quality fills its slot at IndexOf in both arrays.
    for (const Quality quality : kQualities) {
        resultPictures_[IndexOf(quality)] =
            Require<PictureBox>(*window_, PartsOf(quality).pictureBox);
        resultCaptions_[IndexOf(quality)] = Require<Label>(*window_, PartsOf(quality).caption);
    }
    // Runs before the sample address is set, so the textChanged connection already exists when the
    // box first changes.
    connectLink();
    describeControls();
    addressBox_->setContent(sampleAddress);
}

MainWindow::~MainWindow() {
    // Workers outlive the window: from here on their posts are dropped.
    link_->close();
    // The icon goes with its window.
    trayIcon_.reset();
}

void MainWindow::connectLink() {
    link_ = std::make_shared<WindowLink>();
    QObject::connect(addressBox_, &QLineEdit::textChanged, window_.get(),
                     [link = link_, box = addressBox_] { link->setAddressText(box->content()); });
    // With a negative descriptor no notifier is made.
    if (link_->wakeDescriptor() >= 0) {
        linkNotifier_ =
            std::make_unique<QSocketNotifier>(link_->wakeDescriptor(), QSocketNotifier::Read);
        QObject::connect(linkNotifier_.get(), &QSocketNotifier::activated, window_.get(),
                         [link = link_.get()] { link->runPosted(); });
    }
}

void MainWindow::describeControls() {
    SetAccessibleName(*addressBox_, Texts().addressBoxName);
    SetHint(*pasteButton_, Texts().pasteHint);
    SetHint(*pinButton_, Texts().pinWindow);
    SetHint(*contactButton_, Texts().contact);
    SetHint(*closeButton_, Texts().closeHint);
    for (const Quality quality : kQualities) {
        SetAccessibleDescription(resultCaption(quality), Texts().openQualityHint[IndexOf(quality)]);
    }
}

void MainWindow::showResultPicture(Quality quality, ResultPicture picture) {
    resultPicture(quality).setPicture(ResultPictureBytes(picture));
    // Only the Available picture gets the "with address" hint; Missing and Neutral get the "no
    // address" one.
    SetHint(resultPicture(quality), picture == ResultPicture::Available
                                        ? Texts().copyWithAddress[IndexOf(quality)]
                                        : Texts().copyNoAddress[IndexOf(quality)]);
}

void MainWindow::setTrayIcon(const ByteSet& iconFile, const Text& tip,
                             std::function<void(int code)> onEvent, TrayDesktop desktop) {
    // Replaces any earlier icon, which is destroyed.
    trayIcon_ = std::make_unique<TrayIcon>(iconFile, tip, std::move(onEvent), std::move(desktop));
}

// Keeps the object, so trayIcon() still returns it.
void MainWindow::removeTrayIcon() {
    if (trayIcon_) {
        trayIcon_->remove();
    }
}

void ShowStatus(const Text& text) {
    if (MainWindow* window = LoadedMainWindow()) {
        window->statusLine().setContent(text);
    }
}

}  // namespace mvaddr
