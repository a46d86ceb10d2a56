// The control objects: tree and z-order, sorted list boxes, keyboard buttons, clicks, closing,
// the dispatcher and the memo's file loading.
#include <functional>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/PlatformError.h"
#include "platform/sim/SimMachine.h"
#include "ui/Controls.h"
#include "UiTestSupport.h"

using testing::ElementsAre;
using testing::ElementsAreArray;
using ui::Button;
using ui::Control;
using ui::Form;
using ui::ListBox;
using ui::MsgKind;
using ui::Panel;

namespace {

// Exercises the control objects without a real window: the tests build small trees, change
// properties or call methods, and compare names, positions, selections and pressed buttons with
// lists written out in full. A control gets its parent at construction and is found through that
// parent from then on, so parents are declared before their children. The close and error tests
// use the headless backend, which holds the expected message boxes and records closed forms; the
// memo tests read files from a simulated machine. Names turns control pointers into names, so that
// a failed comparison can be read.
std::vector<std::string> Names(const std::vector<Control*>& controls) {
    std::vector<std::string> names;
    for (const Control* c : controls) names.push_back(c->Name);
    return names;
}

TEST(UiControlFocus, TargetIsTheActiveControlElseFirstInputElseDefaultButton) {
    // A page over a row of buttons; inputs in tab order, not in z-order.
    Form form("Form");
    Panel page(&form, "Page");
    Panel bottom(&form, "Bottom");
    page.TabOrder = 0;
    bottom.TabOrder = 1;
    ui::ListBox second(&page, "Second");
    ui::Edit first(&page, "First");
    // Second is created before First but comes after it in tab order, so a list built in creation
    // order would fail the check below.
    second.TabOrder = 1;
    first.TabOrder = 0;
    ui::SpeedButton flat(&page, "Flat");  // takes no focus
    Button cancel(&bottom, "Cancel");
    cancel.Cancel = true;
    Button next(&bottom, "Next");
    next.Default = true;
    // The panels' tab order counts before that of the controls inside them: both inputs of Page
    // (0) come ahead of the buttons of Bottom (1).
    EXPECT_THAT(Names(form.TabOrderList()), ElementsAre("First", "Second", "Cancel", "Next"));

    // The rows build on each other: apply changes the one form, and what it changes stays changed
    // for the rows after it. Once Cancel is hidden, ActiveControl still points at it, yet the
    // target falls back to First; disabling First moves it to Second, and hiding the page leaves
    // the default button Next. Moving or inserting a row changes what the later ones test.
    const struct {
        const char* change;
        std::function<void()> apply;
        const Control* target;
    } cases[] = {
        {"first input", [] {}, &first},
        {"active control wins", [&] { form.ActiveControl = &cancel; }, &cancel},
        {"active control hidden", [&] { cancel.Visible = false; }, &first},
        {"first input disabled", [&] { first.Enabled = false; }, &second},
        {"page hidden: default button", [&] { page.Visible = false; }, &next},
        {"default button's panel disabled", [&] { bottom.Enabled = false; }, nullptr},
        {"form as active control", [&] { bottom.Enabled = true; form.ActiveControl = &form; }, &next},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        EXPECT_EQ(form.FocusTarget(), c.target);
    }
}

TEST(UiControlAccess, ReaderSeesShowingControlsNamedByTheirCaptionsAndLabels) {
    Form form("Form");
    ui::Label behind(&form, "Behind");  // under the page: not seen
    behind.Caption = "Fehler";
    behind.Left = 10, behind.Top = 10, behind.Width = 50, behind.Height = 20;
    ui::Label result(&form, "Result");  // an opaque label over it hides it too
    result.Caption = "Erfolg";
    result.Transparent = false;
    // The same rectangle as Behind, so the opaque Result covers it whole and only Erfolg is read
    // out.
    result.Left = 10, result.Top = 10, result.Width = 50, result.Height = 20;
    Panel page(&form, "Page");
    page.Left = 0, page.Top = 40, page.Width = 200, page.Height = 100;
    ui::Label folder(&page, "FolderLabel");
    // The ampersand marks Z as the access letter. The label itself is read as "Zielordner:", while
    // the edit below it takes the name without the colon, and the letter with it.
    folder.Caption = "&Zielordner:";
    folder.Left = 8, folder.Top = 4;
    ui::Edit edit(&page, "Edit");
    edit.Text = "C:\\Programme";
    edit.Left = 8, edit.Top = 20;
    ui::Label other(&page, "Other");  // above the list: names it
    // The blank before the colon has to go as well: the list is named "Nicht installieren", the
    // label keeps its full text.
    other.Caption = "Nicht installieren :";
    other.Left = 100, other.Top = 4;
    ListBox list(&page, "List");
    list.Left = 100, list.Top = 40;
    list.Add("Hilfe");
    list.Add("Beispiele");
    ui::Memo memo(&page, "Memo");
    memo.Lines = {"Zeile 1", "Zeile 2"};
    Button next(&form, "Next");
    // Neither the ampersand nor the trailing dots belong to the name: "&Weiter.." is read as
    // Weiter with the letter W.
    next.Caption = "&Weiter..";
    Button hidden(&form, "Hidden");
    hidden.Caption = "&Ja";
    hidden.Visible = false;

    std::vector<std::string> seen;
    // Flattens an item to "role name|value|letter", with " ro" behind it if read-only, so one
    // comparison covers order and content. A zero accessKey means no letter and must not become a
    // string holding a NUL.
    for (const Form::AccessItem& item : form.AccessItems())
        seen.push_back(std::to_string(static_cast<int>(item.info.role)) + " " + item.info.name + "|" +
                       item.info.value + "|" + (item.info.accessKey ? std::string(1, item.info.accessKey) : "") +
                       (item.info.readOnly ? " ro" : ""));
    using R = ui::AccessRole;
    // Builds the expected text from the enum, so the test does not depend on the roles' numbers.
    auto line = [](R role, const std::string& rest) { return std::to_string(static_cast<int>(role)) + " " + rest; };
    EXPECT_THAT(seen, ElementsAre(line(R::Text, "Erfolg||"), line(R::Text, "Zielordner:||Z"),
                                  line(R::Edit, "Zielordner|C:\\Programme|Z"),
                                  line(R::Text, "Nicht installieren :||"), line(R::List, "Nicht installieren||"),
                                  line(R::ListItem, "Beispiele||"), line(R::ListItem, "Hilfe||"),
                                  line(R::Edit, "|Zeile 1\r\nZeile 2| ro"), line(R::Button, "Weiter||W")));
}

TEST(UiControlTree, ChildrenInZOrderAndPositionsInTheForm) {
    Form form("Form");
    form.Left = 300;  // the form's place on the screen is not part of client positions
    Panel top(&form, "Top");
    Panel main(&form, "Main");
    main.Left = 4;
    main.Top = 57;
    Button a(&main, "A");
    a.Left = 10;
    a.Top = 8;
    Button b(&main, "B");
    // Held by pointer so that it can be destroyed in the middle of the test while its siblings
    // live on.
    auto c = std::make_unique<Button>(&main, "C");

    EXPECT_THAT(Names(main.Children()), ElementsAre("A", "B", "C"));
    EXPECT_THAT(Names(form.AllControls()), ElementsAre("Top", "Main", "A", "B", "C"));
    // Main's 4 plus A's 10; downwards it is 57 + 8 = 65.
    EXPECT_EQ(14, a.ClientLeft());
    EXPECT_EQ(65, a.ClientTop());
    EXPECT_EQ(0, form.ClientLeft());
    EXPECT_EQ(&form, a.OwnerForm());
    EXPECT_EQ(&form, form.OwnerForm());

    // The last child is the front one: BringToFront moves A to the end of the list, SendToBack
    // then moves C to its start.
    a.BringToFront();
    EXPECT_THAT(Names(main.Children()), ElementsAre("B", "C", "A"));
    c->SendToBack();
    EXPECT_THAT(Names(main.Children()), ElementsAre("C", "B", "A"));

    form.ActiveControl = c.get();
    // Destroying a control has to take it out of its parent's list and clear the form's
    // ActiveControl, which would otherwise point at freed memory.
    c.reset();
    EXPECT_THAT(Names(main.Children()), ElementsAre("B", "A"));
    EXPECT_EQ(nullptr, form.ActiveControl);

    EXPECT_TRUE(a.Showing());
    // A's own Visible is not touched; it stops showing because its parent is hidden. Top is a
    // sibling of Main and goes on showing.
    main.Visible = false;
    EXPECT_FALSE(a.Showing());
    EXPECT_TRUE(top.Showing());
}

TEST(UiListBox, KeepsItemsSortedIgnoringCaseWithEqualTextsInArrivalOrder) {
    ListBox list(nullptr, "Liste");
    struct Step {
        const char* text;
        int index;  // where Add puts it
    };
    // The ANSI table folds umlauts too: "ä" (a umlaut) equals "Ä"; both sort by their
    // upper-case byte, after the plain letters.
    const Step steps[] = {
        {"beta", 0},          {"Alpha", 0},          {"ärger", 2},  {"Zulu", 2},
        {"ALPHA", 1},         {"alpha", 2},          {"Äpfel", 5},  {"äpfel", 6},
        {"Apfel", 3},         {"b", 4},
    };
    // Checks the place at every step, not just the final order. With Alpha, beta, Zulu, ärger in
    // the list, ALPHA equals Alpha and goes behind it at 1, and alpha behind both at 2.
    for (const Step& s : steps) EXPECT_EQ(s.index, list.Add(s.text)) << s.text;
    EXPECT_THAT(list.Items(), ElementsAre("Alpha", "ALPHA", "alpha", "Apfel", "b", "beta", "Zulu",
                                          "Äpfel", "äpfel", "ärger"));

    ListBox unsorted(nullptr, "Unsortiert");
    unsorted.Sorted = false;
    for (const char* t : {"b", "a", "c"}) unsorted.Add(t);
    EXPECT_THAT(unsorted.Items(), ElementsAre("b", "a", "c"));
}

TEST(UiListBox, SelectionFollowsItsItems) {
    ListBox list(nullptr, "Liste");
    for (const char* t : {"Hilfe", "Beispiele", "Treiber", "Extras"}) list.Add(t);
    // Beispiele, Extras, Hilfe, Treiber
    list.SetSelected(1, true);
    // Extras (1) and Treiber (3) are now selected.
    list.SetSelected(3, true);
    EXPECT_EQ(2, list.SelCount());

    // Anhang sorts to the front, so Extras moves from 1 to 2 and Treiber from 3 to 4; the
    // selection must move with them.
    EXPECT_EQ(0, list.Add("Anhang"));  // new items come unselected and shift the others
    EXPECT_FALSE(list.Selected(0));
    EXPECT_TRUE(list.Selected(2));
    EXPECT_TRUE(list.Selected(4));

    // Removes Extras together with its selection. Treiber slips from 4 to 3 and stays selected,
    // which leaves a count of 1.
    list.Delete(2);
    EXPECT_THAT(list.Items(), ElementsAre("Anhang", "Beispiele", "Hilfe", "Treiber"));
    EXPECT_EQ(1, list.SelCount());
    EXPECT_TRUE(list.Selected(3));

    // Four items are left, so 4 is the first index past the end, as -1 is the first before the
    // start.
    EXPECT_THROW(list.Delete(4), ui::EListError);
    EXPECT_THROW(list.Selected(-1), ui::EListError);
    list.Clear();
    EXPECT_EQ(0, list.Count());
    EXPECT_EQ(0, list.SelCount());
}

// Adding many at once must give what adding them one by one gives, equal texts included, and
// keep the selection of the items already there; deleting the selection keeps the rest in order.
TEST(UiListBox, BulkAddAndDeleteSelectedMatchSingleSteps) {
    // A fixed seed draws the same texts in every run, so a failing round can be repeated.
    std::mt19937 random(11);
    // Few letters in both cases and with umlauts, so that many texts are equal ignoring case.
    const std::string letters[] = {"a", "A", "b", "ä", "Ä", "z"};
    auto text = [&] {
        std::string t;
        for (int n = 1 + static_cast<int>(random() % 2); n > 0; --n) t += letters[random() % 6];
        // Ignoring case, the letters come down to A, B, Ä and Z. One or two of them and a digit 0
        // or 1 give at most (4 + 16) * 2 = 40 different texts, so repeats are frequent.
        return t + std::to_string(random() % 100 < 70 ? 0 : 1);
    };
    for (int round = 0; round < 50; ++round) {
        ListBox bulk(nullptr, "Bulk"), single(nullptr, "Single");
        std::vector<std::string> first, second;
        // Draws 0 to 29 texts, so either batch can be empty.
        for (int i = static_cast<int>(random() % 30); i > 0; --i) first.push_back(text());
        for (int i = static_cast<int>(random() % 30); i > 0; --i) second.push_back(text());
        bulk.AddMany(first);
        for (const std::string& t : first) single.Add(t);
        for (int i = 0; i < single.Count(); ++i) {
            // Drawn once and given to both lists; a draw for each would leave them with different
            // selections.
            const bool selected = random() % 3 == 0;
            single.SetSelected(i, selected);
            bulk.SetSelected(i, selected);
        }
        bulk.AddMany(second);
        for (const std::string& t : second) single.Add(t);
        // Stops the test on a difference, because the loop below uses single's indexes on bulk.
        ASSERT_EQ(bulk.Items(), single.Items()) << "round " << round;
        // The expected rest is gathered from single, which is not deleted from, before bulk loses
        // its selected items.
        std::vector<std::string> kept;
        for (int i = 0; i < single.Count(); ++i) {
            ASSERT_EQ(bulk.Selected(i), single.Selected(i)) << "round " << round << " item " << i;
            if (!single.Selected(i)) kept.push_back(single.Item(i));
        }
        bulk.DeleteSelected();
        EXPECT_EQ(bulk.Items(), kept);
        EXPECT_EQ(0, bulk.SelCount());
    }

    ListBox unsorted(nullptr, "Unsortiert");
    unsorted.Sorted = false;
    unsorted.Add("b");
    // With sorting off the batch goes behind b, and c stays ahead of a.
    unsorted.AddMany({"c", "a"});
    EXPECT_THAT(unsorted.Items(), ElementsAre("b", "c", "a"));
}

// The bottom row of the wizard: buttons that share a place, default and cancel roles.
struct ButtonRow {
    // Form and panel are declared ahead of the buttons: members are built in this order, so the
    // parents exist when the buttons are attached, and they are destroyed after them.
    Form form{"Form"};
    Panel bottom{&form, "PanelBottom"};
    Button starten{&bottom, "BtnStarten"};
    Button weiter{&bottom, "BtnWeiter"};
    Button nein{&bottom, "BtnNo"};
    Button beenden{&bottom, "BtnBeenden"};
    Button abbruch{&bottom, "BtnCancel"};
    std::vector<std::string> pressed;

    // Starts with the five buttons hidden, so a test shows just those it needs. Several share a
    // role, three as default and two as cancel, and which one answers a key depends on what is
    // showing and enabled.
    ButtonRow() {
        starten.Default = weiter.Default = beenden.Default = true;
        nein.Cancel = abbruch.Cancel = true;
        for (Button* b : {&starten, &weiter, &nein, &beenden, &abbruch}) {
            b->Visible = false;
            // The handler keeps this and writes to this row's pressed, so a ButtonRow must stay
            // where it was built: a copy's buttons would report to the original.
            b->OnClick = [this, b] { pressed.push_back(b->Name); };
        }
    }
};

TEST(UiForm, EnterAndEscPressTheShowingEnabledDefaultAndCancelButtons) {
    const struct {
        const char* name;
        std::vector<std::string> visible;
        std::vector<std::string> disabled;
        bool bottomVisible;
        const char* enter;  // nullptr: Enter presses nothing
        const char* esc;
    } cases[] = {
        {"wizard start", {"BtnWeiter", "BtnCancel"}, {}, true, "BtnWeiter", "BtnCancel"},
        {"finish page", {"BtnBeenden", "BtnCancel"}, {"BtnCancel"}, true, "BtnBeenden", nullptr},
        {"start button", {"BtnStarten", "BtnCancel"}, {}, true, "BtnStarten", "BtnCancel"},
        {"info page with Nein", {"BtnNo"}, {}, true, nullptr, "BtnNo"},
        {"info page ends", {"BtnBeenden", "BtnNo"}, {}, true, "BtnBeenden", "BtnNo"},
        {"disabled default", {"BtnWeiter", "BtnCancel"}, {"BtnWeiter"}, true, nullptr, "BtnCancel"},
        {"hidden parent", {"BtnWeiter", "BtnCancel"}, {}, false, nullptr, nullptr},
        {"nothing visible", {}, {}, true, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh row for each case, so neither visibility nor presses carry over.
        ButtonRow row;
        row.bottom.Visible = c.bottomVisible;
        for (Control* ctl : row.form.AllControls()) {
            // The old value is or-ed in because a control is compared with one name after another;
            // plain assignment would let a later name hide it again. It also keeps the panel as
            // set above.
            for (const auto& n : c.visible) ctl->Visible = ctl->Visible || ctl->Name == n;
            for (const auto& n : c.disabled) ctl->Enabled = ctl->Enabled && ctl->Name != n;
        }
        // The result says whether a button was pressed; pressed says which one. Enter comes first,
        // so its name must come first in expected too.
        EXPECT_EQ(c.enter != nullptr, row.form.PressDefault());
        EXPECT_EQ(c.esc != nullptr, row.form.PressCancel());
        std::vector<std::string> expected;
        if (c.enter) expected.push_back(c.enter);
        if (c.esc) expected.push_back(c.esc);
        EXPECT_EQ(expected, row.pressed);
    }
}

TEST(UiForm, ClickNeedsAShowingEnabledControlAndItsEnabledParents) {
    ButtonRow row;
    row.weiter.Visible = true;
    EXPECT_TRUE(ui::Click(row.weiter));
    // The button itself stays enabled here; the click is refused because of its parent.
    row.bottom.Enabled = false;
    EXPECT_FALSE(ui::Click(row.weiter));
    row.bottom.Enabled = true;
    row.weiter.Enabled = false;
    EXPECT_FALSE(ui::Click(row.weiter));
    EXPECT_FALSE(ui::Click(row.abbruch));  // hidden
    // One entry for four clicks: those refused must not reach OnClick either.
    EXPECT_THAT(row.pressed, ElementsAre("BtnWeiter"));
}

// A form to close and a counter that a test's own query handler raises. The fixture's backend
// records the forms that were really closed.
class UiFormClose : public HeadlessUiTest {
protected:
    Form form{"Form"};
    int queries = 0;
};

TEST_F(UiFormClose, TheQueryDecides) {
    // Captured by reference, so the same handler first refuses and later agrees.
    bool allow = false;
    form.OnCloseQuery = [&](bool& canClose) {
        ++queries;
        canClose = allow;
    };
    form.Close();
    EXPECT_FALSE(form.Closed());
    EXPECT_TRUE(backend.ClosedForms.empty());

    allow = true;
    form.Close();
    EXPECT_TRUE(form.Closed());
    EXPECT_THAT(backend.ClosedForms, ElementsAre(&form));

    form.Close();  // closed once only
    // Three calls of Close but two questions: a closed form must not ask again.
    EXPECT_EQ(2, queries);
    EXPECT_EQ(1u, backend.ClosedForms.size());
}

TEST_F(UiFormClose, ACloseRequestWhileTheQueryIsOpenIsDropped) {
    form.OnCloseQuery = [&](bool& canClose) {
        ++queries;
        // Has to return without asking, or the handler would call itself without end. The form is
        // still open at this point; the outer Close closes it once the handler has set canClose.
        form.Close();  // the close box pressed again while the question is up
        EXPECT_FALSE(form.Closed());
        canClose = true;
    };
    form.Close();
    EXPECT_EQ(1, queries);
    EXPECT_TRUE(form.Closed());
}

TEST_F(UiFormClose, AFailingQueryShowsTheErrorAndKeepsTheFormOpen) {
    // Queued before Close, since the box appears while Close is running.
    backend.ExpectBox(MsgKind::Error, "Zugriff verweigert", ui::mbOK, ui::mbOK);
    form.OnCloseQuery = [](bool&) { throw platform::PlatformError("Zugriff verweigert", 5); };
    form.Close();
    EXPECT_FALSE(form.Closed());
}

TEST_F(HeadlessUiTest, DispatchShowsEscapingErrorsInTheErrorBox) {
    backend.ExpectBox(MsgKind::Error, "Das System kann die angegebene Datei nicht finden.", ui::mbOK, ui::mbOK);
    // The text of bad_alloc is up to the library, so it is asked for rather than written out.
    backend.ExpectBox(MsgKind::Error, std::bad_alloc().what(), ui::mbOK, ui::mbOK);
    backend.ExpectBox(MsgKind::Error, "Unbekannter Fehler.", ui::mbOK, ui::mbOK);

    Form form("Form");
    Button button(&form, "Btn");
    bool after = false;
    button.OnClick = [&] {
        throw platform::PlatformError("Das System kann die angegebene Datei nicht finden.", 2);
        after = true;
    };
    EXPECT_NO_THROW(ui::Click(button));
    EXPECT_FALSE(after);
    EXPECT_NO_THROW(ui::Dispatch([] { throw std::bad_alloc(); }));
    // An int carries no message, so the box shows the general text.
    EXPECT_NO_THROW(ui::Dispatch([] { throw 42; }));
    int ran = 0;
    ui::Dispatch([&] { ++ran; });
    EXPECT_EQ(1, ran);
    EXPECT_EQ(3u, backend.Shown().size());
}

TEST(UiDispatch, WithoutAnApplicationTheErrorPassesOn) {
    // No Application exists in this test, hence no backend to show a box; swallowing the error
    // would lose it.
    EXPECT_THROW(ui::Dispatch([] { throw platform::PlatformError("x"); }), platform::PlatformError);
}

class UiMemo : public ::testing::Test {
protected:
    // Declared before scope, which refers to it: the machine must exist first and be destroyed
    // last.
    std::unique_ptr<platform::sim::SimMachine> machine = platform::sim::SimMachine::CreateDefault();
    platform::ScopedMachine scope{*machine};
    ui::Memo memo{nullptr, "MemoInfos"};
};

TEST_F(UiMemo, SplitsLinesAtEveryKindOfBreak) {
    const struct {
        std::string content;
        std::vector<std::string> lines;
    } cases[] = {
        {"eins\r\nzwei\rdrei\nvier\r\n", {"eins", "zwei", "drei", "vier"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\r\nb\n\r", {"a", "", "b", ""}},
        {"\r\n", {""}},
        {"", {}},
        {"Grüße\tTab", {"Grüße\tTab"}},
    };
    // A break ends a line and does not open another, so "\r\n" gives one empty line and an empty
    // file none. In "a\r\r\nb\n\r" the first \r ends a, \r\n ends an empty line, \n ends b and the
    // last \r ends another empty line.
    for (const auto& c : cases) {
        machine->PutFile("C:\\Info.txt", c.content);
        // Stops on failure, as Lines could still hold the row before.
        ASSERT_TRUE(memo.LoadFromFile("C:\\Info.txt"));
        EXPECT_THAT(memo.Lines, ElementsAreArray(c.lines)) << testing::PrintToString(c.content);
    }
}

TEST_F(UiMemo, AnUnreadableFileLeavesTheLinesAlone) {
    // One empty line is not the same as no lines, so a failed load that cleared the memo would be
    // noticed.
    memo.Lines = {""};
    EXPECT_FALSE(memo.LoadFromFile("C:\\fehlt.txt"));
    EXPECT_FALSE(memo.LoadFromFile("C:\\WINDOWS"));  // a folder
    EXPECT_THAT(memo.Lines, ElementsAre(""));
}

}  // namespace
