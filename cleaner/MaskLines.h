// The lines of the mask file "mask.txt": one mask per line, in the ANSI code page
// as the file has always been, or in the Unicode form the user's editor saved it
// in; a file is written back in the form it was read in.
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

// How the file's text is stored.
enum class MaskEncoding {
    Ansi,        // the ANSI code page, no mark
    Utf8,        // UTF-8 without a mark
    Utf8Marked,  // UTF-8 after its byte-order mark EF BB BF
    Utf16Le,     // UTF-16 little-endian after its mark FF FE
    Utf16Be,     // UTF-16 big-endian after its mark FE FF
};

struct MaskText {
    std::vector<std::string> lines;  // UTF-8
    MaskEncoding encoding = MaskEncoding::Ansi;
    // The last line has no end (nor a Ctrl-Z after it): bytes cut short by a
    // failed read may have cut it too.
    bool lastLineOpen = false;
};

// The file's lines as UTF-8 text, and how they were stored: after a byte-order
// mark (UTF-8, UTF-16 of either byte order) as it says; without one as UTF-8 when
// the bytes are valid UTF-8 and hold a character beyond ASCII (what current editors
// save), in the ANSI code page otherwise. In UTF-16 the line rules count code
// units: a CR, LF or Ctrl-Z is a unit of that value, never a byte of another one.
// Text that is not valid in its encoding becomes U+FFFD.
MaskText DecodeMaskText(std::string_view bytes);

struct MaskBytes {
    std::string bytes;
    MaskEncoding encoding;  // the one written
};

// The file's bytes for the lines (UTF-8) in the encoding, with its mark, every
// line ended by CR LF (in UTF-16, by those units). The ANSI code page is used only
// when every line fits it exactly, so a file read and saved again keeps its bytes;
// otherwise the text turns into UTF-8 after the mark.
MaskBytes EncodeMaskText(const std::vector<std::string>& lines, MaskEncoding encoding);

// DecodeMaskText's lines.
std::vector<std::string> DecodeMaskLines(std::string_view bytes);

// EncodeMaskText's bytes for a file of the code page (or a new one).
std::string EncodeMaskLines(const std::vector<std::string>& lines);
