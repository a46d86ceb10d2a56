// GoogleTest main of the Windows tests: installs the real machine for the whole run.
#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "platform/win32/Win32Machine.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    auto machine = platform::win32::CreateMachine();
    platform::ScopedMachine installed(*machine);
    return RUN_ALL_TESTS();
}
