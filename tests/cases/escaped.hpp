// Bytes written as the table of cases quotes them (cases.txt): \n \r \t \v \f,
// \0, \z for Ctrl-Z, \\ and \", and any other byte outside printable ASCII as
// \xHH. For messages about inputs and outputs.
#pragma once

#include <string>
#include <string_view>

namespace test {

inline std::string escaped(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\v':
            out += "\\v";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\0':
            out += "\\0";
            break;
        case '\x1a':
            out += "\\z";
            break;
        case '\\':
        case '"':
            out += '\\';
            out += c;
            break;
        default:
            if (byte < 0x20 || byte > 0x7e) {
                out += "\\x";
                out += "0123456789abcdef"[byte >> 4];
                out += "0123456789abcdef"[byte & 15];
            } else {
                out += c;
            }
        }
    }
    return out;
}

} // namespace test
