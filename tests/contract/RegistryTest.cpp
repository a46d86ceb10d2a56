// Contract of the registry interface: open, create, read and write as the installer relies on.
#include <algorithm>

#include <gtest/gtest.h>

#include "contract/ContractEnv.h"

using platform::KeyOpen;
using platform::PlatformError;
using platform::RegType;

namespace {

// Runs the registry interface against whichever backend the environment supplies, checking what
// callers see: returned handles, read values, false results and thrown errors. The fixture's
// members initialise in declaration order, so the environment must come first: the registry
// reference, root and key path are taken from it. Tests usually build keys through the creating
// helper, then look again through the registry or a second handle, so that a result is not merely
// the first handle's own view.
class RegistryContract : public ::testing::Test {
protected:
    ContractEnv env = MakeContractEnv();
    platform::IRegistry& reg = env.machine->Registry();
    platform::RootKey root = env.scratchRoot;
    std::string key = env.scratchKey;

    // Uses EXPECT because gtest's fatal assertions need a void function; a failed open is recorded
    // and the empty pointer still reaches the caller.
    std::unique_ptr<platform::IRegKey> Create(const std::string& path) {
        auto k = reg.OpenKey(root, path, KeyOpen::CreateIfMissing);
        EXPECT_TRUE(k) << path;
        return k;
    }
};

// Compares exactly, unlike the registry's own lookup, so a name must be given in the case it was
// written.
bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

TEST_F(RegistryContract, OpeningAMissingKeyWithoutCreatingFails) {
    for (KeyOpen how : {KeyOpen::Existing, KeyOpen::ReadOnly})
        EXPECT_FALSE(reg.OpenKey(root, key + "\\Missing", how));
    EXPECT_FALSE(reg.KeyExists(root, key + "\\Missing"));
    EXPECT_FALSE(reg.KeyExists(root, key + "\\Missing"));  // and the look did not create it
}

TEST_F(RegistryContract, CreatingMakesEveryMissingLevel) {
    ASSERT_TRUE(Create(key + "\\A\\B\\C"));
    // The last path repeats the deepest key in lower case, so key lookup must ignore case too.
    for (const std::string& path : {key, key + "\\A", key + "\\A\\B", key + "\\a\\b\\c"})
        EXPECT_TRUE(reg.KeyExists(root, path)) << path;
    auto existing = reg.OpenKey(root, key + "\\A", KeyOpen::Existing);
    ASSERT_TRUE(existing);
    // Only direct children are listed, by bare name: below A that is "B", with no trace of C.
    EXPECT_EQ(std::vector<std::string>{"B"}, existing->SubKeyNames());
    EXPECT_TRUE(existing->ValueNames().empty());
}

TEST_F(RegistryContract, ValuesReadBackAsWritten) {
    auto k = Create(key);
    ASSERT_TRUE(k);
    // The empty name addresses the key's default value.
    k->WriteString("", "standard");
    k->WriteString("Name", "C:\\Programme\\Grüße");
    k->WriteDWord("Number", 42);
    EXPECT_EQ("standard", k->ReadString(""));
    EXPECT_EQ(RegType::String, k->ValueType(""));
    EXPECT_EQ("C:\\Programme\\Grüße", k->ReadString("NAME"));  // names ignore case
    EXPECT_EQ(RegType::DWord, k->ValueType("Number"));
    EXPECT_EQ("", k->ReadString("Missing"));
    // A missing value reads as "" just as an empty string would; only the type None tells them
    // apart.
    EXPECT_EQ(RegType::None, k->ValueType("Missing"));
    EXPECT_TRUE(Contains(k->ValueNames(), "Name"));

    k->WriteString("Name", "other");  // replaces
    EXPECT_EQ("other", k->ReadString("Name"));
    EXPECT_TRUE(k->DeleteValue("Name"));
    EXPECT_FALSE(k->DeleteValue("Name"));
    EXPECT_EQ(RegType::None, k->ValueType("Name"));

    // A fresh handle sees the same values.
    auto again = reg.OpenKey(root, key, KeyOpen::ReadOnly);
    ASSERT_TRUE(again);
    EXPECT_EQ("standard", again->ReadString(""));
}

TEST_F(RegistryContract, ANumberReadAsTextFailsNamingTheValue) {
    auto k = Create(key);
    ASSERT_TRUE(k);
    k->WriteDWord("Zahl", 7);
    try {
        k->ReadString("Zahl");
        // FAIL returns from the test instead of throwing PlatformError, so the handler below
        // cannot swallow it.
        FAIL() << "no error";
    } catch (const PlatformError& e) {
        EXPECT_NE(std::string(e.what()).find("Zahl"), std::string::npos) << e.what();
    }
}

TEST_F(RegistryContract, PathsMayStartWithABackslashAndIgnoreCase) {
    Create(key + "\\Sub")->WriteString("v", "x");
    std::string upper = key;
    std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
    for (const std::string& path : {"\\" + key + "\\Sub", upper + "\\SUB"}) {
        auto k = reg.OpenKey(root, path, KeyOpen::Existing);
        ASSERT_TRUE(k) << path;
        EXPECT_EQ("x", k->ReadString("v"));
    }
    EXPECT_TRUE(reg.KeyExists(root, "\\" + key + "\\Sub"));
    // After one backslash is dropped, another still leads the path, and no such key is found.
    EXPECT_FALSE(reg.OpenKey(root, "\\\\" + key, KeyOpen::Existing));  // only one is dropped

    // An empty path, or a lone backslash, opens the root itself.
    for (const std::string& path : {std::string(), std::string("\\")}) {
        auto top = reg.OpenKey(root, path, KeyOpen::Existing);
        ASSERT_TRUE(top) << path;
        auto names = top->SubKeyNames();
        // The name is taken by value so it can be upper-cased here; the root's own spelling may
        // vary.
        EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](std::string n) {
            std::transform(n.begin(), n.end(), n.begin(), ::toupper);
            return n == "SOFTWARE";
        }));
    }
}

TEST_F(RegistryContract, AKeyOpenedForReadingRefusesWrites) {
    Create(key)->WriteString("v", "x");
    auto k = reg.OpenKey(root, key, KeyOpen::ReadOnly);
    ASSERT_TRUE(k);
    EXPECT_THROW(k->WriteString("v", "y"), PlatformError);
    EXPECT_THROW(k->WriteDWord("n", 1), PlatformError);
    // Refusal takes two forms: writes throw, while deleting a value returns false.
    EXPECT_FALSE(k->DeleteValue("v"));
    EXPECT_EQ("x", k->ReadString("v"));
}

TEST_F(RegistryContract, OnlyKeysWithoutSubkeysAreDeleted) {
    Create(key + "\\Parent\\Child");
    // Opened before the deletions so that a live handle outlasts its key.
    auto child = reg.OpenKey(root, key + "\\Parent\\Child", KeyOpen::Existing);
    ASSERT_TRUE(child);
    EXPECT_FALSE(reg.DeleteKey(root, key + "\\Parent"));
    EXPECT_FALSE(reg.DeleteKey(root, key + "\\None"));
    EXPECT_TRUE(reg.DeleteKey(root, key + "\\Parent\\Child"));
    EXPECT_FALSE(reg.KeyExists(root, key + "\\Parent\\Child"));
    EXPECT_THROW(child->WriteString("v", "x"), PlatformError);  // the handle's key is gone
    // The same call failed above while Child existed; deletion has to go from the bottom up,
    // ending with the scratch key.
    EXPECT_TRUE(reg.DeleteKey(root, key + "\\Parent"));
    EXPECT_TRUE(reg.DeleteKey(root, key));
    EXPECT_FALSE(reg.KeyExists(root, key));
}

}  // namespace
