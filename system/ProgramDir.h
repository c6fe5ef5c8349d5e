// Where the running program lies.
#pragma once
#include <string>
#include <string_view>

// Full path of the running program's file, as the system reports it for the main module.
std::string ProgramFile();

// The path cut after its last '\' or ':'; empty when it has neither.
std::string DirectoryOf(std::string_view path);

// DirectoryOf(ProgramFile()): ends with the separator, e.g. "C:\Tools\".
std::string ProgramDirectory();
