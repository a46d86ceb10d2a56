// The simulated registry's own features: denied access, typed fixture values, the dump.
#include <gtest/gtest.h>

#include "platform/sim/SimMachine.h"

using platform::KeyOpen;
using platform::PlatformError;
using platform::RegType;
using platform::RootKey;

namespace {

// Works on a bare SimRegistry without a machine around it, empty at the start of each test.
// Fixture calls on the registry itself, such as Set, CreateKey and the Deny calls, prepare the
// tree, and OpenKey then returns the kind of handle that ordinary code reads and writes through. A
// refused open gives an empty handle, whereas a failed read or write on an open handle throws a
// PlatformError. Key and value names are matched without regard to case throughout.
class SimRegistryTest : public ::testing::Test {
protected:
    platform::sim::SimRegistry reg;
    const RootKey hklm = RootKey::LocalMachine;
};

TEST_F(SimRegistryTest, WriteDeniedKeysOpenForReadingAndRefuseCreationBelow) {
    // The value has to be in place before DenyWrite, so that the denied keys have something to
    // open.
    reg.SetString(hklm, "Software\\Locked\\Inner", "v", "x");
    reg.DenyWrite(hklm, "Software\\Locked");
    // The denial is set on the outer key only, and the inner one must inherit it.
    for (const char* path : {"Software\\Locked", "Software\\Locked\\Inner"}) {
        // Existing still opens the key, so the denial first shows when a value is written.
        auto k = reg.OpenKey(hklm, path, KeyOpen::Existing);
        ASSERT_TRUE(k) << path;
        try {
            k->WriteString("v", "y");
            FAIL() << path;
        } catch (const PlatformError& e) {
            EXPECT_EQ(platform::ERR_ACCESS_DENIED, e.Code());
            EXPECT_NE(std::string(e.what()).find("'v'"), std::string::npos) << e.what();
        }
        // Asking for creation is refused even though the key already exists.
        EXPECT_FALSE(reg.OpenKey(hklm, path, KeyOpen::CreateIfMissing)) << path;
    }
    EXPECT_FALSE(reg.OpenKey(hklm, "Software\\Locked\\New\\Deeper", KeyOpen::CreateIfMissing));
    // A refused path leaves nothing behind, not even its first missing part.
    EXPECT_FALSE(reg.KeyExists(hklm, "Software\\Locked\\New"));
    EXPECT_FALSE(reg.DeleteKey(hklm, "Software\\Locked\\Inner"));
    EXPECT_TRUE(reg.OpenKey(hklm, "Software\\Free", KeyOpen::CreateIfMissing));

    reg.DenyWrite(hklm, "Software\\Locked", false);
    auto k = reg.OpenKey(hklm, "Software\\Locked\\Inner", KeyOpen::Existing);
    ASSERT_TRUE(k);
    // The same write that threw above goes through once the denial is lifted.
    k->WriteString("v", "y");
    EXPECT_EQ("y", k->ReadString("v"));
}

TEST_F(SimRegistryTest, ReadDeniedKeysDoNotOpenAtAll) {
    reg.SetString(hklm, "Software\\Secret\\Inner", "v", "x");
    reg.DenyRead(hklm, "Software\\Secret");
    for (const char* path : {"Software\\Secret", "Software\\Secret\\Inner"})
        for (KeyOpen how : {KeyOpen::Existing, KeyOpen::ReadOnly, KeyOpen::CreateIfMissing})
            EXPECT_FALSE(reg.OpenKey(hklm, path, how)) << path;
    // KeyExists ignores the denial, which proves that the opens failed for lack of access and not
    // because the key was missing.
    EXPECT_TRUE(reg.KeyExists(hklm, "Software\\Secret\\Inner"));
}

TEST_F(SimRegistryTest, TextIsReadUnexpandedUpToItsFirstZeroAndOtherTypesFail) {
    reg.Set(hklm, "K", "Expand", RegType::ExpandString, "%SystemRoot%\\inf");
    // The length 12 counts "before", the zero and "after". Without it the string would end at the
    // zero and the test would prove nothing.
    reg.Set(hklm, "K", "Zero", RegType::String, std::string("before\0after", 12));
    reg.Set(hklm, "K", "Multi", RegType::MultiString, std::string("a\0b\0\0", 5));
    reg.Set(hklm, "K", "Bin", RegType::Binary, "\x01\x02");
    // An empty name means the key's default value. Here it holds a number, so reading it as text
    // must fail as well.
    reg.SetDWord(hklm, "K", "", 5);
    auto k = reg.OpenKey(hklm, "K", KeyOpen::ReadOnly);
    ASSERT_TRUE(k);
    EXPECT_EQ("%SystemRoot%\\inf", k->ReadString("Expand"));
    EXPECT_EQ("before", k->ReadString("Zero"));
    for (const char* name : {"Multi", "Bin", ""}) {
        try {
            k->ReadString(name);
            FAIL() << name;
        } catch (const PlatformError& e) {
            EXPECT_EQ("Invalid data type for '" + std::string(name) + "'", e.what());
        }
    }
}

TEST_F(SimRegistryTest, KeysKeepTheirFirstSpellingAndListInTheSystemsOrder) {
    reg.CreateKey(hklm, "Soft\\Beta");
    reg.CreateKey(hklm, "SOFT\\alpha");
    reg.CreateKey(hklm, "soft\\BETA\\x");
    auto k = reg.OpenKey(hklm, "soft", KeyOpen::Existing);
    ASSERT_TRUE(k);
    // Sorted without regard to case: in plain byte order "Beta" would come first, as a capital B
    // sorts before a small a.
    EXPECT_EQ((std::vector<std::string>{"alpha", "Beta"}), k->SubKeyNames());
    k->WriteString("z", "1");
    k->WriteString("a", "2");
    k->WriteString("Z", "3");  // the same value
    // Values are listed in the order they were first written, unlike the sorted subkeys. Writing
    // "Z" replaces the data of "z" and keeps both its place and its spelling.
    EXPECT_EQ((std::vector<std::string>{"z", "a"}), k->ValueNames());
    EXPECT_EQ("3", k->ReadString("z"));
}

TEST_F(SimRegistryTest, DumpListsKeysAndTypedValuesSorted) {
    reg.SetString(RootKey::ClassesRoot, ".txt", "", "txtfile");
    reg.SetString(hklm, "Software\\X", "Name", "Grüße");
    reg.SetDWord(hklm, "Software\\X", "Count", 42);
    reg.Set(hklm, "Software\\X", "Path", RegType::ExpandString, "%WINDIR%");
    reg.Set(hklm, "Software\\X", "List", RegType::MultiString, std::string("a\0b\0\0", 5));
    // The explicit length keeps the leading zero byte, which the dump has to show as 00.
    reg.Set(hklm, "Software\\X", "Raw", RegType::Binary, std::string("\x00\xFF", 2));
    reg.CreateKey(hklm, "Software\\X\\Sub");
    reg.CreateKey(RootKey::CurrentUser, "Software");
    // Values come out sorted by name although they were set in another order. A key gets its own
    // line even without values, and so does a parent such as HKLM\Software that was only created
    // on the way.
    EXPECT_EQ(
        "HKCR\\.txt\n"
        "HKCR\\.txt\\(default) = REG_SZ \"txtfile\"\n"
        "HKCU\\Software\n"
        "HKLM\\Software\n"
        "HKLM\\Software\\X\n"
        "HKLM\\Software\\X\\Count = REG_DWORD 42\n"
        "HKLM\\Software\\X\\List = REG_MULTI_SZ \"a\" \"b\"\n"
        "HKLM\\Software\\X\\Name = REG_SZ \"Grüße\"\n"
        "HKLM\\Software\\X\\Path = REG_EXPAND_SZ \"%WINDIR%\"\n"
        "HKLM\\Software\\X\\Raw = REG_BINARY 00 ff\n"
        "HKLM\\Software\\X\\Sub\n",
        reg.Dump());
    // The starting key is included, in its stored spelling and not in that of the argument.
    EXPECT_EQ(
        "HKLM\\Software\\X\\Sub\n", reg.Dump(hklm, "SOFTWARE\\x\\sub"));
    EXPECT_EQ("", reg.Dump(hklm, "Software\\None"));
}

TEST_F(SimRegistryTest, AHandleToADeletedKeyReadsNothing) {
    reg.SetString(hklm, "Gone", "v", "x");
    // Opened before the key is deleted, since the point is what the handle does afterwards.
    auto k = reg.OpenKey(hklm, "Gone", KeyOpen::Existing);
    ASSERT_TRUE(k);
    ASSERT_TRUE(reg.DeleteKey(hklm, "Gone"));
    // Reading is quiet and yields an empty string, while writing through the same handle throws.
    EXPECT_EQ("", k->ReadString("v"));
    EXPECT_EQ(RegType::None, k->ValueType("v"));
    try {
        k->WriteDWord("n", 1);
        FAIL();
    } catch (const PlatformError& e) {
        EXPECT_EQ(1018u, e.Code());
    }
    EXPECT_FALSE(reg.DeleteKey(hklm, ""));  // the root stays
}

}  // namespace
