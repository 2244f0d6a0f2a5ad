#pragma once

#include <memory>

#include "kit/FormDescription.h"
#include "kit/FormWindow.h"

namespace mvaddr {

// Creates the window and its controls from a form description; the window is
// not shown. Controls may be listed before their parents. A control whose
// parent names no control of the form goes onto the window itself.
std::unique_ptr<FormWindow> LoadForm(const FormDescription& form);

// Lets forms name the Windows UI faces they were designed with; fontconfig
// then finds an installed CJK face in their place.
void InstallFontSubstitutes();

}  // namespace mvaddr
