// Test fixture for the wizard: a simulated machine with the installer on C:\CD, a headless
// application with scripted boxes, and the form built over them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "funcs/SetFunc.h"
#include "platform/Platform.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimShellLink.h"
#include "wizard/SetMainForm.h"
#include "wizard/Texts.h"

inline std::string ReadTestData(const std::string& name) {
    std::ifstream in(std::string(SETUP_TEST_DATA) + "/" + name, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing test data " << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A script with lines added at the top of one of its sections.
inline std::string AddLines(std::string script, const std::string& section,
                            const std::string& lines) {
    const std::string header = "[" + section + "]\r\n";
    const size_t at = script.find(header);
    EXPECT_NE(at, std::string::npos) << section;
    if (at != std::string::npos) script.insert(at + header.size(), lines);
    return script;
}

// The test product's script with lines added to [ProgInfos] and sections added at the end.
inline std::string KasseScript(const std::string& progInfos = "", const std::string& sections = "") {
    return AddLines(ReadTestData("wizard/Kasse.ini"), "ProgInfos", progInfos) + sections;
}

// A BMP of the given size, 24 bits, one colour.
inline std::string MakeBmp(int width, int height) {
    const int rowSize = (width * 3 + 3) / 4 * 4;
    const int dataSize = rowSize * height;
    std::string bmp(54 + dataSize, '\0');
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, static_cast<uint32_t>(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    bmp[26] = 1;
    bmp[28] = 24;
    put32(34, static_cast<uint32_t>(dataSize));
    for (size_t i = 54; i < bmp.size(); ++i) bmp[i] = '\x40';
    return bmp;
}

// Every file (with its content) and folder of the machine, by host path below its root.
inline std::map<std::string, std::string> FileSnapshot(platform::sim::SimMachine& machine) {
    namespace fs = std::filesystem;
    std::map<std::string, std::string> files;
    const fs::path root = machine.HostRoot();
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).generic_string();
        if (entry.is_directory()) {
            files[name + "/"] = "";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            files[name] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return files;
}

// The target and arguments of a shortcut, "(none)" when there is none.
inline std::string LinkTarget(platform::sim::SimMachine& machine, const std::string& path) {
    if (!machine.Files().FileExists(path)) return "(none)";
    platform::sim::ShellLinkData data;
    EXPECT_TRUE(platform::sim::ParseShellLinkFile(machine.GetFile(path), data)) << path;
    return data.targetPath + (data.arguments.empty() ? "" : " " + data.arguments);
}

class WizardTest : public ::testing::Test {
protected:
    static constexpr const char* ExePath = "C:\\CD\\Setup.exe";
    static constexpr const char* ScriptPath = "C:\\CD\\Setup.ini";

    WizardTest() { ResetRunState(); }
    ~WizardTest() override {
        form.reset();
        ResetRunState();
    }

    // Writes the script (unless null) and creates the form, which runs its creation.
    void Start(const char* script, std::vector<std::string> args = {}) {
        machine->SetCommandLine(ExePath, std::move(args));
        if (script) machine->PutFile(ScriptPath, script);
        machine->PutFile("C:\\CD\\QUIBUninstall.exe", "MZ");
        if (!machine->Files().FileExists("C:\\CD\\Kasse.exe")) machine->PutFile("C:\\CD\\Kasse.exe", "Kasse");
        form = std::make_unique<TSetMainForm>();
    }
    void Start(const std::string& script, std::vector<std::string> args = {}) {
        Start(script.c_str(), std::move(args));
    }
    void Paint() { ui::Dispatch([this] { form->FormPaint(); }); }
    void Press(ui::Control& control) { EXPECT_TRUE(ui::Click(control)) << control.Name; }
    // Entering the program group step asks its question; tests of other steps answer it with
    // shortcutAnswer (0: the test scripts it itself).
    void Weiter() {
        if (WizardStep == 2 && shortcutAnswer) ExpectShortcutQuestion(shortcutAnswer);
        Press(form->BtnWeiter);
    }
    void ExpectShortcutQuestion(ui::MsgButton answer) {
        Box(ui::MsgKind::Confirmation,
            std::string(ProgramGroupDir.empty() ? wizard::texts::ShortcutsQuestion
                                                : wizard::texts::ShortcutsQuestionGroup) +
                form->LblProgName.Caption + wizard::texts::ShortcutsQuestionEnd,
            ui::mbYes | ui::mbNo, answer);
    }
    ui::MsgButton shortcutAnswer = ui::mbYes;
    void Box(ui::MsgKind kind, const std::string& text, unsigned buttons, ui::MsgButton answer) {
        backend.ExpectBox(kind, text, buttons, answer);
    }
    void ExpectCloseQuestion(ui::MsgButton answer) {
        Box(ui::MsgKind::Confirmation, wizard::texts::CloseQuestion, ui::mbYes | ui::mbNo, answer);
    }
    // The names of the visible controls among the given ones, for compact assertions.
    static std::string Shown(std::initializer_list<const ui::Control*> controls) {
        std::string names;
        for (const ui::Control* c : controls)
            if (c->Visible) names += (names.empty() ? "" : " ") + c->Name;
        return names;
    }
    std::string ShownButtons() const {
        const TSetMainForm& f = *form;
        return Shown({&f.BtnYes, &f.BtnOK, &f.BtnStarten, &f.BtnWeiter, &f.BtnNo, &f.BtnBeenden,
                      &f.BtnCancel});
    }
    std::string ShownPages() const {
        const TSetMainForm& f = *form;
        return Shown({&f.MemoInfos, &f.PanelVerzWahl, &f.PanelAuswahl, &f.PanelKopieren,
                      &f.PanelPrgGruppe});
    }

    // A new empty machine for the next case of a table (the form is dropped first).
    void FreshMachine() {
        form.reset();
        scoped.reset();
        machine = platform::sim::SimMachine::CreateDefault();
        scoped = std::make_unique<platform::ScopedMachine>(*machine);
    }

    std::unique_ptr<platform::sim::SimMachine> machine = platform::sim::SimMachine::CreateDefault();
    std::unique_ptr<platform::ScopedMachine> scoped =
        std::make_unique<platform::ScopedMachine>(*machine);
    HeadlessUi ui;
    ui::headless::HeadlessBackend& backend = ui.backend;
    std::unique_ptr<TSetMainForm> form;
};
