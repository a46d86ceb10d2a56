// Test side of the headless toolkit: an application over scripted dialogs, and the check that
// every box and folder browser went as the script said.
#pragma once

#include <gtest/gtest.h>

#include "text/AnsiText.h"
#include "ui/Application.h"
#include "ui/headless/HeadlessBackend.h"

// Adds a test failure for every unexpected or differing box or browser, and for every expected
// one that never came.
inline void ExpectNoDialogFailures(const ui::headless::HeadlessBackend& backend) {
    for (const std::string& failure : backend.Failures()) ADD_FAILURE() << failure;
    for (const ui::headless::BoxCall& box : backend.PendingBoxes())
        ADD_FAILURE() << "expected box never shown: "
                      << ui::headless::HeadlessBackend::Describe(box.kind, box.text, box.buttons);
    for (const std::string& result : backend.PendingBrowses())
        ADD_FAILURE() << "expected folder browser never shown (would return \"" << result << "\")";
}

// A headless application for one test; usable as a member next to other fixture parts.
// Checks the dialog script when it goes out of scope.
struct HeadlessUi {
    ui::headless::HeadlessBackend backend;
    ui::Application app{backend};
    bool checkOnExit = true;

    ~HeadlessUi() {
        if (checkOnExit) ExpectNoDialogFailures(backend);
    }
};

// A fixture with a headless application.
class HeadlessUiTest : public ::testing::Test {
protected:
    HeadlessUi headlessUi;
    ui::headless::HeadlessBackend& backend = headlessUi.backend;
};
