// How the lines of a document are reached by its reads: the tools explain a script with it, so
// it must agree with what ReadString and ReadSection actually find.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/IniLayout.h"
#include "script/IniList.h"

namespace {

using ini::LineRole;

TEST(IniLayout, RolesAgreeWithTheReads) {
    TIniList doc;
    doc.SetLines({
        "; comment before any section",  // 0 Outside
        "Stray=1",                       // 1 Outside, no body ended
        "[ProgInfos]",                   // 2 Header
        "Name=Demo",                     // 3 Body
        "",                              // 4 Empty
        "Version=2.0",                   // 5 Outside, behind the blank line
        "[Dateien]",                     // 6 Header
        "a.txt=",                        // 7 Body
        "   ",                           // 8 Body (blanks only: the key search goes on)
        "b.txt=",                        // 9 Body
        "[PROGINFOS]",                   // 10 SecondHeader (names compare ignoring case)
        "Version=3.0",                   // 11 SecondBody
        "[ProgInfos] ",                  // 12 Header of another name: "ProgInfos] "
    });
    const std::vector<ini::LineInfo> info = ini::DescribeLines(doc);
    ASSERT_EQ(info.size(), 13u);
    const LineRole want[] = {LineRole::Outside, LineRole::Outside,      LineRole::Header,
                             LineRole::Body,    LineRole::Empty,        LineRole::Outside,
                             LineRole::Header,  LineRole::Body,         LineRole::Body,
                             LineRole::Body,    LineRole::SecondHeader, LineRole::SecondBody,
                             LineRole::Header};
    for (size_t i = 0; i < info.size(); ++i) EXPECT_EQ(info[i].role, want[i]) << "line " << i;

    EXPECT_EQ(info[1].endedBy, -1);
    EXPECT_EQ(info[5].endedBy, 4);
    EXPECT_EQ(info[9].header, 6);
    EXPECT_EQ(info[10].firstHeader, 2);
    EXPECT_EQ(info[11].firstHeader, 2);

    // The reads agree: the line behind the blank and the second section are not read, a key
    // behind a line of blanks is.
    EXPECT_EQ(doc.ReadString("ProgInfos", "Version", "default"), "default");
    EXPECT_EQ(doc.ReadString("ProgInfos", "Name", ""), "Demo");
    int header = doc.FindSection("Dateien");
    EXPECT_EQ(doc.FindKeyFrom(header, "b.txt"), 9);
}

TEST(IniLayout, EmptyDocumentAndHeaderOnly) {
    TIniList doc;
    doc.SetLines({});
    EXPECT_TRUE(ini::DescribeLines(doc).empty());
    doc.SetLines({"[A]", "[A]", "[B]"});
    const auto info = ini::DescribeLines(doc);
    EXPECT_EQ(info[0].role, LineRole::Header);
    EXPECT_EQ(info[1].role, LineRole::SecondHeader);
    EXPECT_EQ(info[1].firstHeader, 0);
    EXPECT_EQ(info[2].role, LineRole::Header);
}

}  // namespace
