// The program's one text type is UTF-8 in std::string; the platform's wide calls
// take UTF-16. These are the only conversions between the two, and between them
// and the ANSI code page that stored files may use.
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// UTF-8 to UTF-16 for a wide call. Invalid bytes become U+FFFD.
std::wstring Widen(std::string_view utf8);

// UTF-16 from a wide call to UTF-8. An unpaired surrogate becomes U+FFFD.
std::string Narrow(std::wstring_view wide);

// Narrow, appended to text: a walk builds every reported path this way.
void AppendNarrow(std::string& text, std::wstring_view wide);

// False when the text holds an unpaired surrogate: its UTF-8 form would name a
// different text (U+FFFD in its place), so a name like that cannot be passed on.
bool IsWholeUtf16(std::wstring_view wide);

// The text with its letters in upper case by the file system's rules, the same
// in every locale: two names that equal each other this way name one file.
std::wstring UpperCase(std::wstring_view text);

// Text stored in the ANSI code page, to UTF-8.
std::string FromAnsi(std::string_view bytes);

// UTF-8 to the ANSI code page, or nothing when a character has no exact place in
// it: the platform's best fit ("ő" as "o") would store a different text.
std::optional<std::string> ToAnsi(std::string_view utf8);

// What starts the long form of a path, and the platform's limit for one in UTF-16
// units, the prefix included.
inline constexpr std::wstring_view kLongPathPrefix = L"\\\\?\\";
inline constexpr std::size_t kLongestPath = 32767;

// The "\\?\" form of a path, for every file call on a path the program found or
// the user typed: no MAX_PATH limit, and a trailing dot or space stays part of the
// name instead of being dropped. "c:\a\b" gives "\\?\c:\a\b", "\\srv\share\x" gives
// "\\?\UNC\srv\share\x"; a path already in that form is kept. Forward slashes count
// as separators, "." and ".." parts are resolved by text and empty parts dropped,
// and nothing else of a name is changed. A relative path is made absolute first.
std::wstring LongPath(std::string_view path);
