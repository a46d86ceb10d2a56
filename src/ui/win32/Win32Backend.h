// The Windows half of the control toolkit: real windows for the control objects.
#pragma once

#include <windows.h>

#include <memory>

#include "ui/Application.h"

namespace ui::win32 {

std::unique_ptr<Backend> CreateBackend();

// The window behind a windowed control once its form is shown, else null (for tests).
HWND WindowOf(const Control& control);

}  // namespace ui::win32
