// Registry behaviour of the real backend on values that only raw Win32 calls can write: the
// text types as stored, other types refused, and the read-only fallback of an existing key.
#include <gtest/gtest.h>
#include <windows.h>
#include <sddl.h>

#include "contract/ContractEnv.h"

namespace {

class RegistryWin : public testing::Test {
protected:
    ContractEnv env = MakeContractEnv();
    platform::IRegistry& reg = platform::Current().Registry();
    HKEY raw = nullptr;

    void SetUp() override {
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, env.scratchKey.c_str(), 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &raw, nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override {
        if (raw) RegCloseKey(raw);
    }
    void SetRaw(const char* name, DWORD type, const void* data, DWORD size) {
        ASSERT_EQ(RegSetValueExA(raw, name, 0, type, static_cast<const BYTE*>(data), size),
                  ERROR_SUCCESS);
    }
};

TEST_F(RegistryWin, TextValuesAsStored) {
    SetRaw("Expand", REG_EXPAND_SZ, "%SystemRoot%\\x", 15);
    SetRaw("Embedded", REG_SZ, "abc\0def", 8);
    SetRaw("Unterminated", REG_SZ, "xyz", 3);
    SetRaw("Empty", REG_SZ, "", 0);
    auto key = reg.OpenKey(env.scratchRoot, env.scratchKey, platform::KeyOpen::ReadOnly);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ValueType("Expand"), platform::RegType::ExpandString);
    EXPECT_EQ(key->ReadString("Expand"), "%SystemRoot%\\x");  // not expanded
    EXPECT_EQ(key->ReadString("Embedded"), "abc");           // up to the first zero
    EXPECT_EQ(key->ReadString("Unterminated"), "xyz");
    EXPECT_EQ(key->ReadString("Empty"), "");
}

TEST_F(RegistryWin, OtherTypesAreRefusedByName) {
    SetRaw("Bytes", REG_BINARY, "\x01\x02", 2);
    SetRaw("Lines", REG_MULTI_SZ, "a\0b\0", 5);
    SetRaw("NoBytes", REG_BINARY, "", 0);
    auto key = reg.OpenKey(env.scratchRoot, env.scratchKey, platform::KeyOpen::Existing);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->ValueType("Bytes"), platform::RegType::Binary);
    EXPECT_EQ(key->ValueType("Lines"), platform::RegType::MultiString);
    for (const char* name : {"Bytes", "Lines", "NoBytes"}) {
        try {
            key->ReadString(name);
            ADD_FAILURE() << name << " read as text";
        } catch (const platform::PlatformError& error) {
            EXPECT_EQ(std::string(error.what()), std::string("Invalid data type for '") + name + "'");
        }
    }
}

// A key whose access list grants reading only: an open of an existing key falls back to read
// access instead of failing, and writing through it then fails.
TEST_F(RegistryWin, ExistingKeyFallsBackToReading) {
    HKEY sub = nullptr;
    ASSERT_EQ(RegCreateKeyExA(raw, "ReadOnly", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(sub, "v", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2);
    PSECURITY_DESCRIPTOR readOnly = nullptr, open = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA("D:P(A;;KR;;;WD)", SDDL_REVISION_1,
                                                                     &readOnly, nullptr));
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA("D:P(A;;KA;;;WD)", SDDL_REVISION_1,
                                                                     &open, nullptr));
    ASSERT_EQ(RegSetKeySecurity(sub, DACL_SECURITY_INFORMATION, readOnly), ERROR_SUCCESS);
    RegCloseKey(sub);

    std::string path = env.scratchKey + "\\ReadOnly";
    HKEY probe = nullptr;
    bool enforced = RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_ALL_ACCESS, &probe) ==
                    ERROR_ACCESS_DENIED;
    if (probe) RegCloseKey(probe);
    if (enforced) {
        auto key = reg.OpenKey(env.scratchRoot, path, platform::KeyOpen::Existing);
        ASSERT_TRUE(key);
        EXPECT_EQ(key->ReadString("v"), "x");
        EXPECT_THROW(key->WriteString("v", "y"), platform::PlatformError);
    }

    // Give the access back so that the scratch key can be removed.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, WRITE_DAC, &sub) == ERROR_SUCCESS) {
        RegSetKeySecurity(sub, DACL_SECURITY_INFORMATION, open);
        RegCloseKey(sub);
    }
    LocalFree(readOnly);
    LocalFree(open);
    if (!enforced) GTEST_SKIP() << "this system does not enforce the key's access list";
}

}  // namespace
