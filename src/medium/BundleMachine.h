// The machine as the wizard sees it when it runs from a bundle: the archive appears as a folder
// named like the bundle ("C:\Downloads\Kasse-Setup.exe\"), which holds Setup.ini and the
// product's files and in which the program itself seems to lie. Nothing is extracted: reading a
// file of that folder reads the archive in place. Everything else is the real machine.
#pragma once

#include <memory>
#include <string>

#include "medium/Bundle.h"
#include "platform/Platform.h"

namespace medium {

class BundleMachine : public platform::Machine {
public:
    BundleMachine(platform::Machine& real, std::unique_ptr<Bundle> bundle);
    ~BundleMachine() override;

    platform::IFiles& Files() override;
    platform::IRegistry& Registry() override { return real_.Registry(); }
    platform::IShell& Shell() override { return real_.Shell(); }
    platform::ISystem& System() override;

    const Bundle& Archive() const { return *bundle_; }

private:
    platform::Machine& real_;
    std::unique_ptr<Bundle> bundle_;
    std::unique_ptr<platform::IFiles> files_;
    std::unique_ptr<platform::ISystem> system_;
};

// The bundle of the machine installed now, when the run reads from one; nullptr otherwise.
const Bundle* Active();

}  // namespace medium
