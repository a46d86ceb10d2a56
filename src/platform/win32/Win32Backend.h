// The pieces of the win32 machine, one factory per platform interface.
#pragma once

#include <memory>

#include "platform/Platform.h"

namespace platform::win32 {

std::unique_ptr<IFiles> CreateFiles();
std::unique_ptr<IRegistry> CreateRegistry();
std::unique_ptr<IShell> CreateShell();
std::unique_ptr<ISystem> CreateSystem();

}  // namespace platform::win32
