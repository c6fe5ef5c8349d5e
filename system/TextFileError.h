// Errors of the text-file routines, by the platform's error code.
#pragma once
#include <stdexcept>
#include <string>

// The text for a code: "File not found", "Invalid filename", ..., "I/O error %d".
std::string TextFileMessage(int code);

class TextFileError : public std::runtime_error {
public:
    explicit TextFileError(int code) : std::runtime_error(TextFileMessage(code)), code_(code) {}
    int Code() const { return code_; }

private:
    int code_;
};
