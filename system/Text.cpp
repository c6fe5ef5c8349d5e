#include "system/Text.h"

#include <windows.h>

#include <vector>

namespace {

std::wstring ToWide(UINT codePage, std::string_view text) {
    if (text.empty()) return {};
    const int length = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// The parts of a path after its root, "." and ".." resolved, empty parts dropped.
std::wstring ResolvedParts(std::wstring_view rest) {
    std::vector<std::wstring_view> parts;
    size_t start = 0;
    while (start <= rest.size()) {
        size_t end = start;
        while (end < rest.size() && !IsSeparator(rest[end])) ++end;
        const std::wstring_view part = rest.substr(start, end - start);
        if (part == L"..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != L".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::wstring out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out += L'\\';
        out += parts[i];
    }
    return out;
}

// What the platform makes of a path by its ordinary rules: for "." and "c:." the
// current directory, of the process or of that drive.
std::wstring FullPath(const std::wstring& path) {
    DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    std::wstring full(size, L'\0');
    size = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    full.resize(size);
    return full;
}

bool IsDriveRoot(std::wstring_view path) {
    return path.size() >= 3 && path[1] == L':' && IsSeparator(path[2]) &&
           ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

}  // namespace

std::wstring Widen(std::string_view utf8) { return ToWide(CP_UTF8, utf8); }

std::string Narrow(std::wstring_view wide) {
    std::string text;
    AppendNarrow(text, wide);
    return text;
}

void AppendNarrow(std::string& text, std::wstring_view wide) {
    if (wide.empty()) return;
    // Most names are ASCII: copied as they are, without the two conversion calls.
    const size_t at = text.size();
    size_t ascii = 0;
    while (ascii < wide.size() && wide[ascii] < 0x80) ++ascii;
    text.resize(at + ascii);
    for (size_t i = 0; i < ascii; ++i) text[at + i] = static_cast<char>(wide[i]);
    if (ascii == wide.size()) return;
    const std::wstring_view rest = wide.substr(ascii);
    const int size =
        WideCharToMultiByte(CP_UTF8, 0, rest.data(), static_cast<int>(rest.size()), nullptr, 0, nullptr, nullptr);
    text.resize(at + ascii + static_cast<size_t>(size));
    WideCharToMultiByte(CP_UTF8, 0, rest.data(), static_cast<int>(rest.size()), text.data() + at + ascii, size,
                        nullptr, nullptr);
}

bool IsWholeUtf16(std::wstring_view wide) {
    for (size_t i = 0; i < wide.size(); ++i) {
        const wchar_t c = wide[i];
        if (c < 0xD800 || c > 0xDFFF) continue;
        if (c > 0xDBFF || i + 1 == wide.size() || wide[i + 1] < 0xDC00 || wide[i + 1] > 0xDFFF) return false;
        ++i;
    }
    return true;
}

std::wstring UpperCase(std::wstring_view text) {
    if (text.empty()) return {};
    // Without LCMAP_LINGUISTIC_CASING the mapping is the file system's, not a language's.
    std::wstring upper(text.size(), L'\0');
    const int size = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, text.data(), static_cast<int>(text.size()),
                                   upper.data(), static_cast<int>(upper.size()), nullptr, nullptr, 0);
    if (size <= 0) return std::wstring(text);
    upper.resize(static_cast<size_t>(size));
    return upper;
}

std::string FromAnsi(std::string_view bytes) { return Narrow(ToWide(CP_ACP, bytes)); }

std::optional<std::string> ToAnsi(std::string_view utf8) {
    const std::wstring wide = Widen(utf8);
    if (wide.empty()) return std::string();
    BOOL lossy = FALSE;
    const int size = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, &lossy);
    if (lossy || size <= 0) return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()), bytes.data(), size,
                        nullptr, &lossy);
    if (lossy) return std::nullopt;
    // A replacement can round-trip to a different text without being flagged on
    // some code pages: only an exact round trip counts.
    if (ToWide(CP_ACP, bytes) != wide) return std::nullopt;
    return bytes;
}

std::wstring LongPath(std::string_view path) {
    std::wstring wide = Widen(path);
    if (wide.starts_with(kLongPathPrefix)) return wide;
    if (wide.size() >= 2 && IsSeparator(wide[0]) && IsSeparator(wide[1])) {
        // \\server\share\... : the server and share stay, the rest is resolved.
        return std::wstring(kLongPathPrefix) + L"UNC\\" + ResolvedParts(std::wstring_view(wide).substr(2));
    }
    if (!IsDriveRoot(wide)) {
        // Relative or drive-relative: only the platform knows the current directory.
        // Its rules would drop a trailing dot or space, so only the directory part
        // goes through it.
        if (wide.size() >= 2 && wide[1] == L':') {
            // "c:name" is relative to that drive's current directory.
            wide = FullPath(wide.substr(0, 2) + L".") + L"\\" + wide.substr(2);
        } else if (!wide.empty() && IsSeparator(wide[0])) {
            wide = FullPath(L".").substr(0, 2) + wide;  // rooted on the current drive
        } else {
            wide = FullPath(L".") + L"\\" + wide;
        }
        if (!IsDriveRoot(wide)) return std::wstring(kLongPathPrefix) + wide;
    }
    std::wstring root = wide.substr(0, 2);
    std::wstring rest = ResolvedParts(std::wstring_view(wide).substr(3));
    return std::wstring(kLongPathPrefix) + root + L"\\" + rest;
}
