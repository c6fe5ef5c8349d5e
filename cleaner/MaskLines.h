// The lines of the mask file "mask.txt": one mask per line, in the ANSI code page
// as the file has always been, or in UTF-8 after the byte-order mark when a mask
// does not fit the code page.
#pragma once
#include <string>
#include <string_view>
#include <vector>

// A carriage return, a line feed, or the pair CR LF each end one line, so files
// saved by editors that write line feeds alone load line by line. The last line
// may lack its end; empty lines are entries with empty text; a byte 26 (Ctrl-Z)
// ends the file and nothing after it is read. Bytes in, bytes out.
std::vector<std::string> ParseMaskLines(std::string_view bytes);

// Every line, the last included, followed by CR LF.
std::string FormatMaskLines(const std::vector<std::string>& lines);

// The file's lines as UTF-8 text: read as UTF-8 when the bytes start with the
// UTF-8 byte-order mark (which is no line's part), in the ANSI code page otherwise.
std::vector<std::string> DecodeMaskLines(std::string_view bytes);

// The file's bytes for the lines (UTF-8): in the ANSI code page when every line
// fits it exactly, so a file read and saved again keeps its bytes; otherwise UTF-8
// after the byte-order mark.
std::string EncodeMaskLines(const std::vector<std::string>& lines);
