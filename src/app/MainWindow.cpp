#include "app/MainWindow.h"

#include <cstdio>
#include <cstdlib>

#include "app/RunTime.h"
#include "forms/MainWindowForm.h"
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

MainWindow::MainWindow(const Text& sampleAddress)
    : window_(LoadForm(MainWindowForm())),
      addressBox_(Require<EditBox>(*window_, form::kAddressBox)),
      statusLine_(Require<Label>(*window_, form::kStatusLine)),
      startParseButton_(Require<Button>(*window_, form::kStartParseButton)),
      pasteButton_(Require<SuperButton>(*window_, form::kPasteButton)),
      pinButton_(Require<SuperButton>(*window_, form::kPinButton)),
      contactButton_(Require<SuperButton>(*window_, form::kContactButton)),
      closeButton_(Require<SuperButton>(*window_, form::kCloseButton)) {
    for (const Quality quality : kQualities) {
        resultPictures_[IndexOf(quality)] =
            Require<PictureBox>(*window_, PartsOf(quality).pictureBox);
        resultCaptions_[IndexOf(quality)] = Require<Label>(*window_, PartsOf(quality).caption);
    }
    addressBox_->setContent(sampleAddress);
}

MainWindow::~MainWindow() {
    // The icon goes with its window.
    trayIcon_.reset();
}

void MainWindow::setTrayIcon(const ByteSet& iconFile, const Text& tip,
                             std::function<void(int code)> onEvent) {
    trayIcon_ = std::make_unique<TrayIcon>(iconFile, tip, std::move(onEvent));
}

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
