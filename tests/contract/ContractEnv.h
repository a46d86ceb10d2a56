// What a contract test needs from the backend under test: the machine, a scratch folder and a
// scratch registry key. The host test main provides it over the simulated machine, the Windows
// test main over the real one.
#pragma once

#include <functional>
#include <string>

#include "platform/Platform.h"

struct ContractEnv {
    platform::Machine* machine = nullptr;
    std::string scratchDir;  // Windows path of an existing empty folder, with trailing backslash
    platform::RootKey scratchRoot = platform::RootKey::CurrentUser;
    std::string scratchKey;  // a key path below scratchRoot that tests may create and delete
    const char* backendName = "";
    // Sets a file's read-only attribute from outside the interface, as another program would.
    std::function<void(const std::string& path)> makeReadOnly;
};

// A fresh environment for one test (new scratch folder and key each call).
ContractEnv MakeContractEnv();
