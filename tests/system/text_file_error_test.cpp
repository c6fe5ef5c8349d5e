// The text-file error: the message for each platform code, as the error box shows it.
#include <gtest/gtest.h>

#include "system/TextFileError.h"
#include "ui/Error.h"

namespace {

// Runs a table of codes through TextFileError and checks that the code is kept, that what() gives
// the message without a full stop, and that the box text adds one.
TEST(TextFileError, MessageFollowsTheCodeAndTheBoxAddsItsFullStop) {
    struct Case {
        int code;
        const char* message;
        const char* shown;
    } cases[] = {
        {2, "File not found", "File not found."},
        {3, "Invalid filename", "Invalid filename."},
        {4, "Too many open files", "Too many open files."},
        {5, "File access denied", "File access denied."},
        {100, "Read beyond end of file", "Read beyond end of file."},
        {101, "Disk full", "Disk full."},
        {106, "Invalid numeric input", "Invalid numeric input."},
        {32, "I/O error 32", "I/O error 32."},
        {0, "I/O error 0", "I/O error 0."},
        {-1, "I/O error -1", "I/O error -1."},
    };
    for (const Case& c : cases) {
        const TextFileError error(c.code);
        EXPECT_EQ(error.Code(), c.code);
        EXPECT_STREQ(error.what(), c.message);
        // The stop belongs to the box text alone: code 32 gives "I/O error 32" above and "I/O
        // error 32." here.
        EXPECT_EQ(ui::ErrorBoxText(error.what()), c.shown);
    }
}

}  // namespace
