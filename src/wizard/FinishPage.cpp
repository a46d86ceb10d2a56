// The closing page: its texts and buttons, and opening the programs of [Starten].
#include <vector>

#include "funcs/InstallRules.h"
#include "funcs/SetFunc.h"
#include "platform/Platform.h"
#include "wizard/SetMainForm.h"
#include "wizard/ShellOpen.h"
#include "wizard/Texts.h"

namespace {

// Prepares the closing page and opens the entries of the script's start section in two passes.
// ShowFinishPage adapts buttons and messages, then opens the entries marked for opening at once;
// the start button opens the others and closes the form. Both passes read the same list, cut to
// MaxStartEntries, so page and button agree on what exists.
std::vector<std::string> StartEntries(TIniList& script) {
    std::vector<std::string> keys;
    script.ReadSection("Starten", &keys);
    if (keys.size() > rules::MaxStartEntries) keys.resize(rules::MaxStartEntries);
    return keys;
}

}  // namespace

void TSetMainForm::ShowFinishPage() {
    namespace texts = wizard::texts;
    finishPageStarted_ = true;
    BtnBeenden.Visible = true;
    ActiveControl = &BtnBeenden;

    const std::vector<std::string> keys = StartEntries(*Script);
    if (!keys.empty()) {
        bool startOffered = false;
        // A single entry with the value 1, or whose value falls back to 1, is enough to keep the
        // close button.
        for (const std::string& key : keys)
            if (Script->ReadInteger("Starten", key, 1) == 1) startOffered = true;
        BtnStarten.Visible = true;
        BtnCancel.Enabled = true;
        if (startOffered) {
            Erfolgsmeldung.Caption += texts::StartOffered;
            Fehlermeldung.Caption += texts::StartOffered;
        } else {
            BtnBeenden.Visible = false;
            ActiveControl = &BtnStarten;
            Erfolgsmeldung.Caption = texts::ErfolgsmeldungStartOnly;
            Fehlermeldung.Caption = texts::FehlermeldungStartOnly;
        }
        // Nobody is there to use what an unattended run would open.
        if (!ui::App().Unattended()) StartProgram(false);
    }
    // After the whole sentence, which the start offer continues.
    if (RestartNeeded) {
        Erfolgsmeldung.Caption += texts::RestartNeeded;
        Fehlermeldung.Caption += texts::RestartNeeded;
    }
    // Hiding this label uncovers Fehlermeldung beneath it, which is why both captions were changed
    // alike above.
    Erfolgsmeldung.Visible = InstallOK;
}

void TSetMainForm::StartProgram(bool ByButton) {
    for (const std::string& key : StartEntries(*Script)) {
        // With ByButton false the entries with atOnce set pass, with true the others, so no entry
        // is opened by both passes.
        const rules::StartEntry start = rules::ReadStartEntry(key, EditInstallDir.Text);
        if (start.atOnce != ByButton) ShellOpenFile(start.path);
    }
}

void TSetMainForm::BtnStartenClick() {
    StartProgram(true);
    ui::App().ProcessMessages();
    platform::Current().System().Sleep(1000);
    Finished = true;
    Close();
}
