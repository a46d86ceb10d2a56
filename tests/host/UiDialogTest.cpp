// The message dialog's keys, the application object, and the headless backend's scripts.
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include "ui/Application.h"
#include "ui/Controls.h"
#include "UiTestSupport.h"

using testing::ElementsAre;
using testing::HasSubstr;
using ui::Form;
using ui::MsgButton;
using ui::MsgKind;
using ui::headless::HeadlessBackend;

namespace {

// Tests how a message box maps Enter and Esc to its buttons, how the application object hands
// calls to its backend, and how the headless backend plays a script. A test queues the boxes and
// folder browsers it expects together with their answers, then runs code that asks for them;
// mismatches are kept and reported by ExpectNoDialogFailures. The UiRun tests go through the
// message loop as well: paints and posted actions write to a shared log, whose order is what they
// check.
TEST(UiMessageKeys, EnterAndEscForEveryButtonSet) {
    // Enter takes OK, else Yes; Esc takes Cancel, else No, else OK. So Yes, No and OK together
    // give OK for Enter and No for Esc, and 0 means that the key has no button.
    const struct {
        unsigned buttons;
        unsigned enter, esc;
    } cases[] = {
        {ui::mbOK, ui::mbOK, ui::mbOK},
        {ui::mbOK | ui::mbCancel, ui::mbOK, ui::mbCancel},
        {ui::mbYes | ui::mbNo, ui::mbYes, ui::mbNo},
        {ui::mbYes | ui::mbNo | ui::mbCancel, ui::mbYes, ui::mbCancel},
        {ui::mbYes | ui::mbNo | ui::mbCancel | ui::mbAll, ui::mbYes, ui::mbCancel},
        {ui::mbYes | ui::mbNo | ui::mbOK, ui::mbOK, ui::mbNo},
        {ui::mbYes, ui::mbYes, 0},
        {ui::mbAll, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.enter, ui::EnterButton(c.buttons)) << c.buttons;
        EXPECT_EQ(c.esc, ui::EscapeButton(c.buttons)) << c.buttons;
    }
}

TEST(UiApplication, InstallsItselfForItsLifetimeAndForwards) {
    EXPECT_FALSE(ui::HasApp());
    // Declared before the applications, which refer to them and so must be destroyed first.
    HeadlessBackend outerBackend, innerBackend;
    ui::Application outer(outerBackend);
    {
        // Takes the place of outer while it lives. Its end must put outer back, so applications
        // have to be destroyed in the reverse order of their creation, as the block does here.
        ui::Application inner(innerBackend);
        EXPECT_EQ(&inner, &ui::App());
        inner.SetTitle("Installation");
        inner.SetCursor(ui::Cursor::HourGlass);
        inner.ProcessMessages();
        inner.Terminate();
        EXPECT_EQ("Installation", inner.Title());
        EXPECT_EQ(ui::Cursor::HourGlass, inner.CurrentCursor());
        EXPECT_TRUE(inner.Terminated());
    }
    EXPECT_EQ(&outer, &ui::App());
    EXPECT_THAT(innerBackend.Titles, ElementsAre("Installation"));
    EXPECT_THAT(innerBackend.Cursors, ElementsAre(ui::Cursor::HourGlass));
    EXPECT_EQ(1, innerBackend.ProcessMessagesCount);
    EXPECT_EQ(1, innerBackend.TerminateCount);
    // While inner was installed, nothing may have gone to the outer backend.
    EXPECT_TRUE(outerBackend.Titles.empty());
    EXPECT_FALSE(outer.Terminated());
}

TEST_F(HeadlessUiTest, ScriptedBoxesAreAnsweredInOrder) {
    // Kind, text and buttons must match the call; the last argument is the answer to give.
    backend.ExpectBox(MsgKind::Confirmation, "Überschreiben?", ui::mbYes | ui::mbNo | ui::mbCancel | ui::mbAll,
                      ui::mbAll);
    backend.ExpectBox(MsgKind::Error, "Fehlt.", ui::mbOK | ui::mbCancel, ui::mbCancel);
    EXPECT_EQ(ui::mbAll, ui::MessageDlg("Überschreiben?", MsgKind::Confirmation,
                                        ui::mbYes | ui::mbNo | ui::mbCancel | ui::mbAll));
    EXPECT_EQ(ui::mbCancel, ui::MessageDlg("Fehlt.", MsgKind::Error, ui::mbOK | ui::mbCancel));
    // Guards the access to element 1 below.
    ASSERT_EQ(2u, backend.Shown().size());
    EXPECT_EQ(ui::mbCancel, backend.Shown()[1].answer);
}

// Runs check on a backend's script and returns the failures it reported.
std::vector<std::string> ReportedFailures(const HeadlessBackend& backend) {
    testing::TestPartResultArray results;
    {
        // Catches failures of this thread for as long as it lives, so they land in results instead
        // of failing the running test. The block ends before results is read.
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        ExpectNoDialogFailures(backend);
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i) {
        std::string message = results.GetTestPartResult(i).message();
        const std::string prefix = "Failed\n";  // what ADD_FAILURE puts in front
        if (message.compare(0, prefix.size(), prefix) == 0) message.erase(0, prefix.size());
        messages.push_back(message);
    }
    return messages;
}

TEST(UiHeadlessBackend, ReportsUnexpectedDifferingAndMissingDialogs) {
    HeadlessBackend backend;
    ui::Application app(backend);
    const std::string question =
        "Die Installation ist noch nicht vollständig. Möchten Sie diese wirklich abbrechen?";
    backend.ExpectBox(MsgKind::Confirmation, question, ui::mbYes | ui::mbNo, ui::mbYes);
    backend.ExpectBox(MsgKind::Information, "nie gezeigt", ui::mbOK, ui::mbOK);

    // Same text, other buttons: answered as Esc would, and the expected box stays queued.
    EXPECT_EQ(ui::mbCancel, ui::MessageDlg(question, MsgKind::Confirmation, ui::mbYes | ui::mbNo | ui::mbCancel));
    // Matches the box still at the head of the queue, which is now used up.
    EXPECT_EQ(ui::mbYes, ui::MessageDlg(question, MsgKind::Confirmation, ui::mbYes | ui::mbNo));
    // The next one differs in its kind only; then the queue is empty.
    EXPECT_EQ(ui::mbOK, ui::MessageDlg("nie gezeigt", MsgKind::Warning, ui::mbOK));
    // The set has no Cancel, No or OK, and Yes is the expected answer. In the report the line
    // breaks appear as \r and \n, so the message stays on one line.
    EXPECT_EQ(ui::mbYes, ui::MessageDlg("Zeile 1\r\nZeile 2\r\r\n", MsgKind::Error, ui::mbYes | ui::mbAll));
    // No browser is queued yet: the call gives an empty path and counts as a failure.
    EXPECT_EQ("", backend.BrowseForFolder(2, "Verzeichnis wählen", "C:\\Programme\\"));
    // Queued too late for the call above, so it ends up in the report as not shown.
    backend.ExpectBrowse("D:\\Ziel\\");

    EXPECT_THAT(
        ReportedFailures(backend),
        ElementsAre(
            "unexpected box: Bestätigen [&Ja|&Nein|Abbrechen] \"Die Installation ist noch nicht "
            "vollständig. Möchten Sie diese wirklich abbrechen?\"\n"
            "  next expected: Bestätigen [&Ja|&Nein] \"Die Installation ist noch nicht "
            "vollständig. Möchten Sie diese wirklich abbrechen?\"",
            "unexpected box: Warnung [OK] \"nie gezeigt\"\n"
            "  next expected: Information [OK] \"nie gezeigt\"",
            "unexpected box: Fehler [&Ja|&Alles] \"Zeile 1\\r\\nZeile 2\\r\\r\\n\"\n"
            "  next expected: Information [OK] \"nie gezeigt\"",
            "unexpected folder browser: root 2, title \"Verzeichnis wählen\", initial \"C:\\Programme\\\"",
            "expected box never shown: Information [OK] \"nie gezeigt\"",
            "expected folder browser never shown (would return \"D:\\Ziel\\\")"));
    // Records boxes whether they were expected or not: one matched, three did not.
    EXPECT_EQ(4u, backend.Shown().size());
    EXPECT_EQ(1u, backend.Browsed().size());
}

TEST_F(HeadlessUiTest, ExpectedBrowsersReturnTheirResultAndRecordTheCall) {
    backend.ExpectBrowse("D:\\Kasse");
    EXPECT_EQ("D:\\Kasse", backend.BrowseForFolder(17, "Zielverzeichnis", "C:\\Programme\\Kasse\\"));
    ASSERT_EQ(1u, backend.Browsed().size());
    EXPECT_EQ(17, backend.Browsed()[0].rootCsidl);
    EXPECT_EQ("Zielverzeichnis", backend.Browsed()[0].title);
    EXPECT_EQ("C:\\Programme\\Kasse\\", backend.Browsed()[0].initial);
}

// A form with two buttons that write to log: Weiter just leaves its name, Abbruch also closes the
// form and so ends the loop.
class UiRun : public HeadlessUiTest {
protected:
    Form form{"Form"};
    ui::Button weiter{&form, "BtnWeiter"};
    ui::Button abbruch{&form, "BtnCancel"};
    std::vector<std::string> log;

    void SetUp() override {
        form.OnPaint = [this] { log.push_back("paint"); };
        weiter.OnClick = [this] { log.push_back("weiter"); };
        abbruch.OnClick = [this] {
            log.push_back("abbruch");
            form.Close();
        };
    }
};

TEST_F(UiRun, DeliversTheFirstPaintAndPostedActionsUntilTheFormCloses) {
    // Posted before the loop starts, so the actions wait in the backend; the form's first paint
    // still comes ahead of them.
    backend.PostAction([this] { ui::Click(weiter); });
    backend.PostAction([this] { ui::Click(abbruch); });
    backend.PostAction([this] { ui::Click(weiter); });  // after the close: never delivered
    ui::App().Run(form);
    EXPECT_THAT(log, ElementsAre("paint", "weiter", "abbruch"));
    EXPECT_THAT(backend.ShownForms, ElementsAre(&form));
    EXPECT_TRUE(form.Closed());

    // With nothing left to do the loop returns at once.
    Form idle("Idle");
    ui::App().Run(idle);
    // Both calls of Run reached the backend, though the second had no action to deliver.
    EXPECT_EQ(2, backend.RunCount);
}

TEST_F(UiRun, ATerminatedApplicationShowsNothing) {
    // Comes before Run, which must then neither show nor paint the form.
    ui::App().Terminate();
    ui::App().Run(form);
    EXPECT_TRUE(backend.ShownForms.empty());
    EXPECT_TRUE(log.empty());
}

TEST_F(UiRun, APaintDueWhenTheFormIsDestroyedIsDropped) {
    {
        Form gone("Gone");
        gone.OnPaint = [this] { log.push_back("gone"); };
        // Leaves a paint waiting when the block ends and gone is destroyed. Delivering it later
        // would call into a form that no longer exists.
        backend.ShowForm(gone);
    }
    backend.ShowForm(form);
    ui::App().ProcessMessages();
    EXPECT_THAT(log, ElementsAre("paint"));
}

TEST_F(UiRun, AnOpenBoxLetsPaintsThrough) {
    // The first paint asks a question; the form is repainted while the box is open.
    bool firstPaint = true;
    form.OnPaint = [&] {
        log.push_back("paint");
        if (!firstPaint) return;
        // Cleared before the box opens, because the repaint runs this same handler while
        // MessageDlg is still waiting; otherwise that paint would ask again.
        firstPaint = false;
        ui::MessageDlg("Frage?", MsgKind::Confirmation, ui::mbYes | ui::mbNo);
        log.push_back("answered");
    };
    backend.ExpectBox(MsgKind::Confirmation, "Frage?", ui::mbYes | ui::mbNo, ui::mbNo);
    backend.OnBoxShown = [&](const ui::headless::BoxCall& box) {
        log.push_back("open " + box.text);
        // Asks for a paint from inside the open box. It must be delivered before the answer comes
        // back, hence the second paint between open and answered.
        backend.Repaint(form);
    };
    ui::App().Run(form);
    EXPECT_THAT(log, ElementsAre("paint", "open Frage?", "paint", "answered"));
}

TEST_F(UiRun, AHandlerThatLetsMessagesRunCanBeInterrupted) {
    // A step's work lets messages through; a test presses a button in the middle of it.
    bool busy = false;
    weiter.OnClick = [&] {
        if (busy) {
            log.push_back("ignored");
            return;
        }
        // Set before messages are let through, so the click that arrives meanwhile finds it and
        // returns.
        busy = true;
        log.push_back("work");
        ui::App().ProcessMessages();
        busy = false;
    };
    int pressed = 0;
    backend.OnProcessMessages = [&] {
        // Clicks on the first pass only. The inner click returns before it reaches
        // ProcessMessages, which is why the count below is 1.
        if (pressed++ == 0) ui::Click(weiter);
    };
    ui::Click(weiter);
    EXPECT_THAT(log, ElementsAre("work", "ignored"));
    EXPECT_EQ(1, backend.ProcessMessagesCount);
}

}  // namespace
