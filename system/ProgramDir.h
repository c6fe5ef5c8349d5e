// Where the running program lies.
#pragma once
#include <string>
#include <string_view>

// Full path of the running program's file, as the system reports it for the main module,
// whole whatever its length, in UTF-8.
std::string ProgramFile();
// The same, asked first with room for `firstRoom` characters (ProgramFile: MAX_PATH)
// and asked again with more until the whole path fits.
std::string ProgramFile(unsigned long firstRoom);

// The path cut after its last '\' or ':'; empty when it has neither.
std::string DirectoryOf(std::string_view path);

// DirectoryOf(ProgramFile()): ends with the separator, e.g. "C:\Tools\".
std::string ProgramDirectory();
