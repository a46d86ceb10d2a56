// Bundles the win32 implementations of the platform interfaces into one machine.
#include "platform/win32/Win32Machine.h"

#include "platform/win32/Win32Backend.h"

namespace platform::win32 {

namespace {

// Creates the four platform services through their factory functions, in member order, and owns
// them until the machine is destroyed. Callers hold the result of CreateMachine as a Machine and
// reach each service by reference, so no such reference may outlive the machine.
class Win32Machine : public Machine {
public:
    Win32Machine()
        : files_(CreateFiles()), registry_(CreateRegistry()), shell_(CreateShell()),
          system_(CreateSystem()) {}

    IFiles& Files() override { return *files_; }
    IRegistry& Registry() override { return *registry_; }
    IShell& Shell() override { return *shell_; }
    ISystem& System() override { return *system_; }

private:
    std::unique_ptr<IFiles> files_;
    std::unique_ptr<IRegistry> registry_;
    std::unique_ptr<IShell> shell_;
    std::unique_ptr<ISystem> system_;
};

}  // namespace

std::unique_ptr<Machine> CreateMachine() { return std::make_unique<Win32Machine>(); }

}  // namespace platform::win32
