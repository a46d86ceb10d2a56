// The real Windows backend: one machine bundling files, registry, shell and system.
#pragma once

#include <memory>

#include "platform/Platform.h"

namespace platform::win32 {

std::unique_ptr<Machine> CreateMachine();

}  // namespace platform::win32
