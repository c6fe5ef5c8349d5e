// Reading and saving the mask file, with the text-file errors by the platform's code.
#pragma once
#include <string>
#include <vector>

#include "cleaner/MaskLines.h"

// The table code for a platform error: not found, path not found, too many open
// files and access denied keep theirs, a full disk is 101, every other code stays
// as the platform gave it (and reads "I/O error <code>").
int TextFileCode(unsigned long platformError);

struct MaskFileContent {
    std::vector<std::string> lines;              // those read before any error
    MaskEncoding encoding = MaskEncoding::Ansi;  // how the file stores them
    int error = 0;                               // a TextFileError code, 0 when none
};

// Paths are UTF-8, lines too: the file's bytes are read as DecodeMaskText says.
MaskFileContent ReadMaskFile(const std::string& path);

// Writes the lines in the encoding (as EncodeMaskText says) to a new file beside
// the old one and puts it in the old one's place only once it is complete, so a
// failed save leaves the old file as it was; the old file's attributes and access
// rights pass to the new one. A file with several names (hard links) is written
// through itself instead, so that every name shows the new list. A write-protected
// file is refused with "File access denied". Returns the encoding written; throws
// TextFileError.
MaskEncoding SaveMaskFile(const std::string& path, const std::vector<std::string>& lines,
                          MaskEncoding encoding = MaskEncoding::Ansi);
