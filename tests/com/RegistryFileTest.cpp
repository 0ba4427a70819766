/*
 * Tests the INI-style registry file: how keys, values and comments are parsed, the refusal of
 * values with line breaks, saving into a new folder and loading back, the load results for a
 * missing or unreadable file, and how the file's path is chosen from environment variables.
 */
#include <gtest/gtest.h>

#include "ComTestSupport.h"
#include "engine/com/RegistryFile.h"

namespace quillon::com {
namespace {

using test::ScopedEnv;
using test::TempDir;

TEST(RegistryFile, ParsesKeysValuesAndComments) {
    RegistryFile r = RegistryFile::parse(
        "; comment\r\n"
        "[CLSID\\{X}\\InprocServer32]\r\n"
        "@=/opt/a=b/libquillon.so\r\n"
        "  ThreadingModel = Apartment\n"
        "# another comment\n"
        "\n"
        "[CLSID\\{X}\\Programmable]\n"
        "stray line without equals\n");
    // Keys and value names match regardless of case. The value is split at the first '=' only, so
    // the '=' inside the path stays, and the space after '=' on the next line is kept.
    EXPECT_EQ(r.value("clsid\\{x}\\inprocserver32", "@"), "/opt/a=b/libquillon.so");
    EXPECT_EQ(r.value("CLSID\\{X}\\InprocServer32", "threadingmodel"), " Apartment");
    EXPECT_TRUE(r.hasKey("CLSID\\{X}\\Programmable"));
    // The line without '=' is skipped, so the key exists but has no default value.
    EXPECT_FALSE(r.value("CLSID\\{X}\\Programmable", "@").has_value());
}

TEST(RegistryFile, RefusesLineBreaksInValues) {
    RegistryFile r;
    EXPECT_FALSE(r.setValue("K", "@", "two\nlines"));
    EXPECT_FALSE(r.hasKey("K"));
}

TEST(RegistryFile, SavesAndLoadsThroughANewFolder) {
    TempDir dir;
    const std::string file = dir.file("deep/er/registry.ini");
    RegistryFile r;
    r.setValue("A\\B", "@", "value with = sign ");
    r.createKey("Empty");
    ASSERT_TRUE(r.save(file));
    std::optional<RegistryFile> back = RegistryFile::load(file);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->value("A\\B", "@"), "value with = sign ");
    EXPECT_TRUE(back->hasKey("Empty"));
    EXPECT_EQ(back->text(), r.text());
    // Only the saved file may remain in the folder after save.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "deep/er"), {}), 1)
        << "the temporary file is left behind";
}

TEST(RegistryFile, MissingFileIsEmptyButUnreadableIsAnError) {
    TempDir dir;
    // A missing file loads as an empty registry; only a path that exists but cannot be read gives
    // nullopt.
    ASSERT_TRUE(RegistryFile::load(dir.file("none.ini")).has_value());
    EXPECT_FALSE(RegistryFile::load(dir.path().string()).has_value());  // a folder cannot be read
}

TEST(RegistryFile, PathFollowsEnvironment) {
    ScopedEnv home("HOME", "/home/someone");
    {
        // QUILLON_REGISTRY wins even when XDG_CONFIG_HOME is set. Without it, an absolute
        // XDG_CONFIG_HOME is used, and a relative one is ignored in favour of HOME/.config.
        ScopedEnv explicitFile("QUILLON_REGISTRY", "/x/reg.ini");
        ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(RegistryFile::path(), "/x/reg.ini");
    }
    ScopedEnv noExplicit("QUILLON_REGISTRY", std::nullopt);
    {
        ScopedEnv config("XDG_CONFIG_HOME", "/cfg");
        EXPECT_EQ(RegistryFile::path(), "/cfg/quillon/registry.ini");
    }
    {
        ScopedEnv relative("XDG_CONFIG_HOME", "relative/cfg");
        EXPECT_EQ(RegistryFile::path(), "/home/someone/.config/quillon/registry.ini");
    }
    ScopedEnv noConfig("XDG_CONFIG_HOME", std::nullopt);
    EXPECT_EQ(RegistryFile::path(), "/home/someone/.config/quillon/registry.ini");
}

}  // namespace
}  // namespace quillon::com
