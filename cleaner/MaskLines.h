// The lines of the mask file "mask.txt": one mask per line, ANSI text.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// A carriage return, a line feed, or the pair CR LF each end one line, so files
// saved by editors that write line feeds alone load line by line. The last line
// may lack its end; empty lines are entries with empty text; a byte 26 (Ctrl-Z)
// ends the file and nothing after it is read.
std::vector<std::string> ParseMaskLines(std::string_view bytes);

// Every line, the last included, followed by CR LF.
std::string FormatMaskLines(const std::vector<std::string>& lines);
