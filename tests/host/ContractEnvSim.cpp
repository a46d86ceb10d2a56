// The contract tests' environment on the host: a fresh default simulated machine per test,
// installed as the current machine until the next test asks for its own.
#include <memory>
#include <string>

#include "contract/ContractEnv.h"
#include "platform/sim/SimMachine.h"

namespace {

struct Installed {
    // The scope goes before the machine it points to.
    std::unique_ptr<platform::ScopedMachine> scope;
    std::unique_ptr<platform::sim::SimMachine> machine;

    void Replace(std::unique_ptr<platform::sim::SimMachine> next) {
        scope.reset();
        machine = std::move(next);
        scope = std::make_unique<platform::ScopedMachine>(*machine);
    }
    ~Installed() { scope.reset(); }
};

Installed installed;
unsigned counter = 0;

}  // namespace

ContractEnv MakeContractEnv() {
    installed.Replace(platform::sim::SimMachine::CreateDefault());
    ContractEnv env;
    env.machine = installed.machine.get();
    env.backendName = "sim";
    platform::sim::SimMachine* machine = installed.machine.get();
    env.makeReadOnly = [machine](const std::string& path) { machine->SetReadOnly(path); };
    std::string stem = std::to_string(++counter);
    env.scratchDir = "C:\\scratch" + stem + "\\";
    if (env.machine->Files().CreateFolder(env.scratchDir) != 0)
        throw platform::PlatformError("cannot create " + env.scratchDir);
    env.scratchRoot = platform::RootKey::CurrentUser;
    env.scratchKey = "Software\\SetupContract" + stem;
    return env;
}
