#pragma once

#include <memory>

#include "kit/FormDescription.h"
#include "kit/FormWindow.h"

namespace mvaddr {

// Creates the window and its controls from a form description; the window is
// not shown. Controls may be listed before their parents. A control whose
// parent names no control of the form goes onto the window itself. Forms may
// name the Windows UI faces they were designed with ("微软雅黑"); an installed
// CJK face stands in for them, for the whole application.
std::unique_ptr<FormWindow> LoadForm(const FormDescription& form);

}  // namespace mvaddr
