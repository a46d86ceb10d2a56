// The message box's layout measured with a fixed-width font: wrapping at blanks, backslashes
// and anywhere, and a box that stays inside the work area with its buttons in view.
#include <algorithm>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/MessageLayout.h"

namespace {

using testing::ElementsAre;
using Lines = std::vector<std::string>;

// Every character 7 pixels wide, a tab too.
int Width(const std::string& text) { return static_cast<int>(text.size()) * 7; }

TEST(UiMessageLayout, WrapsAtBlanksThenBackslashesThenAnywhere) {
    const int max = 10 * 7;  // ten characters
    const struct {
        const char* name;
        Lines in;
        Lines out;
    } cases[] = {
        {"fits", {"kurz", "", "zwei"}, {"kurz", "", "zwei"}},
        {"exactly ten", {"0123456789"}, {"0123456789"}},
        {"at blanks, dropping them", {"Soll die  Datei ersetzt werden?"},
         {"Soll die", "Datei", "ersetzt", "werden?"}},
        {"a word that fits after the blank", {"abcde fghij"}, {"abcde", "fghij"}},
        {"a path at its backslashes", {"C:\\Programme\\Muster\\Kassenbuch\\"},
         {"C:\\", "Programme\\", "Muster\\", "Kassenbuch", "\\"}},
        {"a path starts on a line of its own", {"Ordner C:\\Programme\\Muster"},
         {"Ordner", "C:\\", "Programme\\", "Muster"}},
        {"a word without backslash anywhere", {"Donaudampfschifffahrt"},
         {"Donaudampf", "schifffahr", "t"}},
        {"leading blanks stay when the line fits", {"  ab"}, {"  ab"}},
        {"leading blanks before a long word", {"  0123456789ab"}, {"  01234567", "89ab"}},
        {"blanks past the edge go with the break", {"abcdefghij   "}, {"abcdefghij"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::WrapText(c.in, max, Width), c.out) << c.name;

    // Every wrapped line fits, and nothing but the blanks at breaks is lost.
    const std::string text =
        "Der Ordner C:\\Dokumente und Einstellungen\\Benutzer\\Anwendungsdaten\\Muster GmbH\\"
        "Kassenbuch 2000\\Vorlagen\\Ein sehr langer Ordnername ohne Ende kann nicht angelegt werden.";
    std::string joined;
    for (const std::string& line : ui::WrapText({text}, 20 * 7, Width)) {
        EXPECT_LE(Width(line), 20 * 7) << line;
        EXPECT_FALSE(line.empty());
        joined += line;
    }
    std::string withoutBlanks;
    for (char c : text)
        if (c != ' ') withoutBlanks += c;
    joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
    EXPECT_EQ(joined, withoutBlanks);
}

ui::MessageMetrics Screen(int buttons) {
    ui::MessageMetrics m;
    m.workWidth = 1024;
    m.workHeight = 738;
    m.frameWidth = 8;
    m.frameHeight = 30;
    m.lineHeight = 13;
    m.scrollBarWidth = 16;
    m.buttonWidths.assign(static_cast<size_t>(buttons), 75);
    return m;
}

// The box inside the work area, the text above the buttons, the buttons inside the box.
void ExpectFits(const ui::MessageLayout& layout, const ui::MessageMetrics& m) {
    EXPECT_LE(layout.clientWidth + m.frameWidth, m.workWidth);
    EXPECT_LE(layout.clientHeight + m.frameHeight, m.workHeight);
    EXPECT_LE(layout.text.Right, layout.clientWidth);
    for (const ui::Rect& b : layout.buttons) {
        EXPECT_GE(b.Left, 0);
        EXPECT_LE(b.Right, layout.clientWidth);
        EXPECT_LE(b.Bottom, layout.clientHeight);
        EXPECT_GE(b.Top, layout.text.Bottom);
    }
}

TEST(UiMessageLayout, ALongPathGrowsTheBoxInHeightNotWidth) {
    std::string path = "C:\\Programme";
    while (path.size() < 400) path += "\\Ordner" + std::to_string(path.size());
    const ui::MessageMetrics m = Screen(1);
    const ui::MessageLayout layout =
        ui::LayoutMessage({"Der Ordner " + path + " konnte nicht angelegt werden."}, m, Width);
    ExpectFits(layout, m);
    EXPECT_FALSE(layout.scrolls);
    EXPECT_LE(layout.text.Width(), m.workWidth / 2);
    EXPECT_GT(layout.lines.size(), 4u);
    EXPECT_EQ(layout.text.Height(), static_cast<int>(layout.lines.size()) * m.lineHeight);

    // A short text keeps the small box: as wide as its text, the icon beside it.
    const ui::MessageLayout small = ui::LayoutMessage({"Frage?"}, Screen(2), Width);
    EXPECT_THAT(small.lines, ElementsAre("Frage?"));
    EXPECT_EQ(small.text.Width(), Width("Frage?"));
    EXPECT_FALSE(small.scrolls);
    ExpectFits(small, Screen(2));
}

TEST(UiMessageLayout, AVeryLongTextScrollsInABoxAsHighAsTheWorkArea) {
    Lines lines;
    for (int i = 0; i < 300; ++i) lines.push_back("Zeile " + std::to_string(i) + " eines langen Textes");
    const ui::MessageMetrics m = Screen(2);
    const ui::MessageLayout layout = ui::LayoutMessage(lines, m, Width);
    EXPECT_TRUE(layout.scrolls);
    ExpectFits(layout, m);
    EXPECT_EQ(layout.lines.size(), 300u);
    EXPECT_EQ(layout.text.Height() % m.lineHeight, 0);
    EXPECT_GT(layout.clientHeight + m.frameHeight, m.workHeight - 2 * m.lineHeight - 12);
    // The bar stands beside the longest line.
    EXPECT_EQ(layout.text.Width(), Width(lines[299]) + m.scrollBarWidth);

    // A work area too narrow for five buttons: they shrink and stay inside.
    ui::MessageMetrics narrow = Screen(5);
    narrow.workWidth = 300;
    ExpectFits(ui::LayoutMessage({"x"}, narrow, Width), narrow);
}

}  // namespace
