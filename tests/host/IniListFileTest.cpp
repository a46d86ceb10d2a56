// TIniList Load and Save against the simulated machine: line ends, NUL bytes, errors, big files.
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "platform/sim/SimMachine.h"
#include "script/IniList.h"

using ::testing::ElementsAre;
using platform::PlatformError;
using Lines = std::vector<std::string>;

namespace {

// Opens in binary mode so that CR, LF and NUL bytes reach the test as stored. A missing fixture
// counts as a failure but does not stop the test, which then goes on with an empty string.
std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(SETUP_TEST_DATA) + "/ini/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class IniListFile : public ::testing::Test {
protected:
    // The order of these members matters: scope is built from *machine, so the machine has to
    // exist first, and it is destroyed after scope. GoogleTest builds a new fixture object for
    // each test, so no file or line carries over.
    std::unique_ptr<platform::sim::SimMachine> machine = platform::sim::SimMachine::CreateDefault();
    platform::ScopedMachine scope{*machine};
    TIniList doc;
};

TEST_F(IniListFile, AFreshDocumentSavesAsOneLine) {
    doc.FileName = "C:\\Programme\\Demo\\Uninstall.log";
    machine->Files().CreateFolderTree("C:\\Programme\\Demo\\");
    EXPECT_TRUE(doc.Save());
    EXPECT_EQ("; NoTitle\r\n", machine->GetFile("C:\\Programme\\Demo\\Uninstall.log"));
}

TEST_F(IniListFile, SaveWritesEveryLineWithCrLfUnchanged) {
    doc.WriteString("Programm", "Name", "Grüße");
    doc.WriteBool("Ordner", "C:\\Programme\\Demo\\", true);
    doc.FileName = "C:\\u.log";
    EXPECT_TRUE(doc.Save());
    // The umlaut and the sharp s are written as the single bytes FC and DF, since the whole text
    // fits the code page. The literal is split before the "e" because "e" is a hex digit and would
    // otherwise be read as part of the \xDF escape.
    EXPECT_EQ("; NoTitle\r\n\r\n[Programm]\r\nName=Gr\xFC\xDF" "e\r\n\r\n[Ordner]\r\n"
              "C:\\Programme\\Demo\\=1\r\n",
              machine->GetFile("C:\\u.log"));

    // Saving again replaces the file.
    doc.EraseSection("Programm");
    // Erasing takes the empty line above [Programm] with it and stops at the one above [Ordner],
    // so exactly one empty line is left between the title and [Ordner].
    EXPECT_TRUE(doc.Save());
    EXPECT_EQ("; NoTitle\r\n\r\n[Ordner]\r\nC:\\Programme\\Demo\\=1\r\n", machine->GetFile("C:\\u.log"));
}

TEST_F(IniListFile, LoadSplitsMixedLineEndsAndSaveWritesCrLf) {
    machine->PutFile("C:\\Setup\\Setup.ini", Fixture("mixed_endings.ini"));
    doc.FileName = "C:\\Setup\\Setup.ini";
    ASSERT_TRUE(doc.Load());
    EXPECT_THAT(doc.GetLines(),
                ElementsAre("; Mischung", "[ProgInfos]", "Name=Demo", "Version=1.0", "", "[Dateien]",
                            "A#prog.exe@1=@@INSTDIR@@", "", "letzte=ohne Zeilenende"));
    EXPECT_EQ("Demo", doc.ReadString("ProgInfos", "Name", ""));

    doc.FileName = "C:\\Setup\\Kopie.ini";
    ASSERT_TRUE(doc.Save());
    EXPECT_EQ("; Mischung\r\n[ProgInfos]\r\nName=Demo\r\nVersion=1.0\r\n\r\n[Dateien]\r\n"
              "A#prog.exe@1=@@INSTDIR@@\r\n\r\nletzte=ohne Zeilenende\r\n",
              machine->GetFile("C:\\Setup\\Kopie.ini"));
}

TEST_F(IniListFile, ANulByteEndsTheText) {
    machine->PutFile("C:\\nul.ini", Fixture("nul_byte.ini"));
    doc.FileName = "C:\\nul.ini";
    ASSERT_TRUE(doc.Load());
    EXPECT_THAT(doc.GetLines(), ElementsAre("[ProgInfos]", "Name=Demo", "Rest=abgeschnitten"));
    EXPECT_EQ("", doc.ReadString("Danach", "Name", ""));
}

// Editors save with a byte-order mark or as UTF-16: the text arrives as UTF-8 without the mark,
// so the first header is found, and every character is kept. Save writes what the code page
// cannot hold as UTF-8 with a mark.
TEST_F(IniListFile, AByteOrderMarkIsDroppedAndEveryCharacterKept) {
    for (const char* name : {"bom_utf8.ini", "bom_utf16le.ini", "bom_utf16be.ini"}) {
        machine->PutFile("C:\\Setup.ini", Fixture(name));
        doc.FileName = "C:\\Setup.ini";
        ASSERT_TRUE(doc.Load()) << name;
        EXPECT_THAT(doc.GetLines(), ElementsAre("[ProgInfos]", "Name=Kassenbüch Größe €",
                                                "Firma=Ω Muster 😀!"))
            << name;
        EXPECT_EQ("Kassenbüch Größe €", doc.ReadString("ProgInfos", "Name", "")) << name;
        ASSERT_TRUE(doc.Save());
        // Ω and 😀 have no place in code page 1252, so the whole file is written as UTF-8 behind
        // the mark EF BB BF, including ü and €, which the code page could hold.
        EXPECT_EQ("\xEF\xBB\xBF[ProgInfos]\r\nName=Kassenbüch Größe €\r\nFirma=Ω Muster 😀!\r\n",
                  machine->GetFile("C:\\Setup.ini"))
            << name;
    }

    // Without a mark the text is code page 1252, UTF-8 sequences too.
    machine->PutFile("C:\\Setup.ini", Fixture("no_bom.ini"));
    ASSERT_TRUE(doc.Load());
    // The bytes C3 A4 would be "ä" in UTF-8; read one by one in the code page they are "Ã" and
    // "¤".
    EXPECT_THAT(doc.GetLines(), ElementsAre("[ProgInfos]", "Name=Größe Ã¤"));

    // Broken UTF-16: a lone surrogate and half a character at the end.
    machine->PutFile("C:\\Setup.ini", std::string("\xFF\xFE" "A\0\x00\xD8" "B\0C", 9));
    // The length 9 is given because the literal holds NUL bytes. Behind the little-endian mark FF
    // FE come A, the unit D800 without its partner, B and the single byte "C"; the two broken
    // pieces each become U+FFFD, the bytes EF BF BD.
    ASSERT_TRUE(doc.Load());
    EXPECT_THAT(doc.GetLines(), ElementsAre("A\xEF\xBF\xBD" "B\xEF\xBF\xBD"));
}

TEST_F(IniListFile, AnEmptyFileGivesADocumentWithoutLines) {
    machine->PutFile("C:\\leer.ini", "");
    doc.FileName = "C:\\leer.ini";
    ASSERT_TRUE(doc.Load());
    EXPECT_TRUE(doc.GetLines().empty());
    EXPECT_EQ("d", doc.ReadString("A", "b", "d"));
    ASSERT_TRUE(doc.Save());
    // No lines give no bytes: neither the title line of a fresh document nor a line end is added.
    EXPECT_EQ("", machine->GetFile("C:\\leer.ini"));
}

TEST_F(IniListFile, AnEmptyFileNameDoesNothing) {
    doc.WriteString("S", "k", "v");
    const Lines before = doc.GetLines();
    // An empty name is answered with false, while a failing platform call throws, so a caller
    // meets two kinds of failure.
    EXPECT_FALSE(doc.Load());
    EXPECT_FALSE(doc.Save());
    EXPECT_EQ(before, doc.GetLines());
}

TEST_F(IniListFile, FailuresPassThePlatformErrorOnAndKeepTheLines) {
    doc.WriteString("S", "k", "v");
    const Lines before = doc.GetLines();

    doc.FileName = "C:\\fehlt.ini";
    try {
        doc.Load();
        ADD_FAILURE() << "Load of a missing file returned";
    } catch (const PlatformError& e) {
        EXPECT_EQ(platform::ERR_FILE_NOT_FOUND, e.Code());
    }
    // Load must not drop the old lines before the file has been read, or a failed call would leave
    // the document empty.
    EXPECT_EQ(before, doc.GetLines());
    EXPECT_EQ("v", doc.ReadString("S", "k", ""));

    doc.FileName = "C:\\Fehlt\\Ordner\\a.ini";
    EXPECT_THROW(doc.Load(), PlatformError);
    EXPECT_THROW(doc.Save(), PlatformError);
    EXPECT_FALSE(machine->Files().FileExists(doc.FileName));
    EXPECT_EQ(before, doc.GetLines());
}

TEST_F(IniListFile, ABigFileRoundTrips) {
    // About 50 MB: one [Dateien] section of 1.4 million entries with all three line ends.
    const char* const ends[] = {"\r\n", "\n", "\r"};
    std::string text = "[ProgInfos]\r\nName=Demo\r\n\r\n[Dateien]\r\n";
    std::string saved = text;
    size_t count = 0;
    while (text.size() < 50u * 1024 * 1024) {
        std::string line = "Modul#bin\\datei" + std::to_string(count) + ".dll@1=@@INSTDIR@@bin\\";
        // The ends rotate CR LF, LF, CR. A lone CR is followed by the "M" of the next entry, so it
        // cannot merge with an LF into one line end.
        text += line + ends[count % 3];
        saved += line + "\r\n";
        ++count;
    }
    machine->PutFile("C:\\gross.ini", text);
    doc.FileName = "C:\\gross.ini";
    ASSERT_TRUE(doc.Load());
    // Four lines stand before the entries: [ProgInfos], Name=Demo, the empty line and [Dateien];
    // so entry 0 has index 4.
    ASSERT_EQ(count + 4, doc.GetLines().size());
    EXPECT_EQ("Modul#bin\\datei0.dll@1=@@INSTDIR@@bin\\", doc.GetLines()[4]);
    std::string last = "Modul#bin\\datei" + std::to_string(count - 1) + ".dll@1";
    EXPECT_EQ("@@INSTDIR@@bin\\", doc.ReadString("Dateien", last, ""));
    Lines keys;
    doc.ReadSection("Dateien", &keys);
    ASSERT_EQ(count, keys.size());
    EXPECT_EQ(last, keys.back());

    doc.FileName = "C:\\gross2.ini";
    ASSERT_TRUE(doc.Save());
    // On a mismatch EXPECT_EQ would print both texts, about 50 MB each.
    EXPECT_TRUE(machine->GetFile("C:\\gross2.ini") == saved);
}

TEST_F(IniListFile, LongLines) {
    const std::string longName(100000, 'N');
    const std::string longValue(100000, 'v');
    std::string text = "[" + longName + "]\r\n" + longName + "=" + longValue + "\n" +
                       std::string(100000, ' ') + "\r" + "k=" + longValue + "\r\n" +
                       std::string(100000, 'x') + "\r\n";
    machine->PutFile("C:\\lang.ini", text);
    doc.FileName = "C:\\lang.ini";
    ASSERT_TRUE(doc.Load());
    ASSERT_EQ(5u, doc.GetLines().size());
    EXPECT_EQ(100001u + 100000u, doc.GetLines()[1].size());
    EXPECT_EQ(longValue, doc.ReadString(longName, longName, ""));
    EXPECT_EQ(longValue, doc.ReadString(longName, "K", ""));  // past the line of blanks
    Lines keys;
    doc.ReadSection(longName, &keys);
    // ReadSection stops at the line of blanks, whereas ReadString above looked past it, so "k" is
    // missing here.
    EXPECT_THAT(keys, ElementsAre(longName));

    doc.WriteString(longName, "k", longValue + longValue);
    doc.FileName = "C:\\lang2.ini";
    ASSERT_TRUE(doc.Save());
    TIniList again;
    again.FileName = doc.FileName;
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(doc.GetLines(), again.GetLines());
}

}  // namespace
