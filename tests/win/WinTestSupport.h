// Helpers of the Windows tests: the folder of the test program and a scratch folder per test.
#pragma once

#include <string>

#include "contract/ContractEnv.h"
#include "platform/Platform.h"

namespace wintest {

// Folder of win_tests.exe with a trailing backslash; the fixture programs are built there.
inline std::string ProgramFolder() {
    std::string exe = platform::Current().System().ExecutablePath();
    return exe.substr(0, exe.find_last_of('\\') + 1);
}

}  // namespace wintest
