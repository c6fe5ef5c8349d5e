#include <gtest/gtest.h>

#include "system/ProgramDir.h"

namespace {

TEST(DirectoryOf, CutsAfterTheLastSeparatorOrColon) {
    struct Case {
        const char* path;
        const char* directory;
    } cases[] = {
        {"C:\\Tools\\tockmere.exe", "C:\\Tools\\"},
        {"C:\\Program Files\\Tock.mere\\tockmere.exe", "C:\\Program Files\\Tock.mere\\"},
        {"C:tockmere.exe", "C:"},
        {"\\\\server\\share\\tockmere.exe", "\\\\server\\share\\"},
        {"tockmere.exe", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DirectoryOf(c.path), c.directory) << c.path;
}

TEST(ProgramDirectory, IsTheRunningProgramsFolder) {
    const std::string file = ProgramFile();
    const std::string directory = ProgramDirectory();
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(directory.back(), '\\');
    EXPECT_EQ(file.substr(0, directory.size()), directory);
    EXPECT_EQ(file.substr(directory.size()), "os_services_test.exe");
}

}  // namespace
