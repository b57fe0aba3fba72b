// Runs the table of end-to-end cases (cases.txt) against one built program and
// reports every mismatch with its case and input.
//
//   case_runner TABLE PROGRAM PLATFORM COMMAND...
//   case_runner TABLE PROGRAM PLATFORM --list
//
// PROGRAM is plomit, plomvar or plomsen: the row of the table to hold the
// program to. PLATFORM picks the rows written for one platform (linux,
// windows, wasi). COMMAND runs the program: its path, after an emulator when
// the build has one. Exits 0 when every case passes, 1 on any mismatch, 2 when
// the table cannot be read. The project's version, which {version} in an
// expected output stands for, is PLOM_VERSION as this runner was built.
//
// --list runs nothing: it writes each run with what is expected of it, one
// JSON object a line, for a harness that runs the programs its own way (the
// test of the page). Its strings hold one character a byte, U+0000 to U+00FF.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "escaped.hpp"
#include "process.hpp"

namespace {

struct expectation {
    int status = 0;
    std::string out;
    std::string err;
};

struct test_case {
    std::string name;
    int line = 0;
    std::vector<std::string> inputs;
    std::vector<std::vector<std::string>> argument_lists; // none: no arguments
    bool bytewise = false;
    test::stream in = test::stream::pipe;
    test::stream out = test::stream::pipe;
    bool close_after_prompt = false;
    std::optional<std::string> rest; // what a file as standard input holds after the run
    std::map<std::string, expectation> expected; // by "program" or "program@platform"
};

struct table {
    std::vector<test_case> cases;
    std::map<std::string, std::string> texts; // by "NAME" or "NAME@platform"
};

struct table_error : std::runtime_error {
    table_error(int line, const std::string& what)
        : std::runtime_error("line " + std::to_string(line) + ": " + what) {}
};

// Reads one quoted string with its escapes from `in`.
std::string quoted(std::istringstream& in, int line) {
    char c = 0;
    if (!(in >> c) || c != '"') {
        throw table_error(line, "expected a quoted string");
    }
    std::string s;
    for (;;) {
        if (!in.get(c)) {
            throw table_error(line, "unterminated string");
        }
        if (c == '"') {
            return s;
        }
        if (c != '\\') {
            s += c;
            continue;
        }
        if (!in.get(c)) {
            throw table_error(line, "unterminated escape");
        }
        switch (c) {
        case 'n':
            s += '\n';
            break;
        case 'r':
            s += '\r';
            break;
        case 't':
            s += '\t';
            break;
        case 'v':
            s += '\v';
            break;
        case 'f':
            s += '\f';
            break;
        case '0':
            s += '\0';
            break;
        case 'z':
            s += '\x1a';
            break;
        case '\\':
        case '"':
            s += c;
            break;
        case 'x': {
            char hex[3] = {};
            if (!in.get(hex[0]) || !in.get(hex[1])) {
                throw table_error(line, "short \\x escape");
            }
            s += static_cast<char>(std::stoi(hex, nullptr, 16));
            break;
        }
        default:
            throw table_error(line, std::string("unknown escape \\") + c);
        }
    }
}

// Reads one value from `in`: a quoted string, or several joined by "+", each
// repeated N times when "*N" follows it.
std::string value(std::istringstream& in, int line) {
    std::string v;
    for (;;) {
        const std::string piece = quoted(in, line);
        std::size_t times = 1;
        if ((in >> std::ws).peek() == '*' && !(in.ignore() >> times)) {
            throw table_error(line, "expected a count after *");
        }
        for (; times > 0; --times) {
            v += piece;
        }
        if ((in >> std::ws).peek() != '+') {
            return v;
        }
        in.ignore();
    }
}

bool at_end(std::istringstream& in) {
    in >> std::ws;
    return in.eof();
}

table parse(std::istream& file) {
    table t;
    std::vector<test_case>& cases = t.cases;
    std::string text;
    for (int line = 1; std::getline(file, text); ++line) {
        std::istringstream in(text);
        std::string word;
        if (!(in >> word) || word[0] == '#') {
            continue;
        }
        if (word == "case") {
            std::getline(in >> std::ws, word);
            test_case c;
            c.name = word;
            c.line = line;
            cases.push_back(std::move(c));
            continue;
        }
        if (word == "text" || word.starts_with("text@")) {
            std::string name;
            if (!(in >> name)) {
                throw table_error(line, "expected a name after \"text\"");
            }
            const std::size_t at = word.find('@');
            t.texts[at == std::string::npos ? name : name + word.substr(at)] = value(in, line);
            if (!at_end(in)) {
                throw table_error(line, "unexpected text at the end");
            }
            continue;
        }
        if (cases.empty()) {
            throw table_error(line, "\"" + word + "\" before the first case");
        }
        test_case& c = cases.back();
        if (word == "input") {
            while (!at_end(in)) {
                c.inputs.push_back(value(in, line));
            }
        } else if (word == "args") {
            std::vector<std::string> args;
            while (!at_end(in)) {
                args.push_back(value(in, line));
            }
            c.argument_lists.push_back(std::move(args));
        } else if (word == "bytewise") {
            c.bytewise = true;
        } else if (word == "stdin") {
            in >> word;
            if (word == "closed") {
                c.in = test::stream::closed;
            } else if (word == "null") {
                c.in = test::stream::dev_null;
            } else if (word == "file") {
                c.in = test::stream::file;
            } else {
                throw table_error(line, "stdin is closed, null or file");
            }
        } else if (word == "rest") {
            c.rest = value(in, line);
        } else if (word == "stdout") {
            in >> word;
            if (word == "closed") {
                c.out = test::stream::closed;
            } else if (word == "full") {
                c.out = test::stream::dev_full;
            } else if (word == "closed-after-prompt") {
                c.close_after_prompt = true;
            } else {
                throw table_error(line, "stdout is closed, full or closed-after-prompt");
            }
        } else {
            expectation e;
            if (!(in >> e.status)) {
                throw table_error(line, "expected an exit status after \"" + word + "\"");
            }
            e.out = value(in, line);
            e.err = value(in, line);
            c.expected[word] = e;
        }
        if (!at_end(in)) {
            throw table_error(line, "unexpected text at the end");
        }
    }
    return t;
}

// `s` escaped and in quotes; a long one only its start and its length.
std::string shown(const std::string& s) {
    constexpr std::size_t most = 200;
    if (s.size() <= most) {
        return '"' + test::escaped(s) + '"';
    }
    return '"' + test::escaped(s.substr(0, most)) + "\"... (" + std::to_string(s.size()) +
           " bytes)";
}

void replace(std::string& text, const std::string& name, const std::string& value) {
    for (std::size_t at = 0; (at = text.find(name, at)) != std::string::npos; at += value.size()) {
        text.replace(at, name.size(), value);
    }
}

// The expectation of `c` for `program` on `platform`: a row of the program's
// own before one for all three, a row for the platform before a general one;
// each {NAME} of `texts` in it replaced by the platform's text of that name,
// or else by the general one.
std::optional<expectation> expected(const test_case& c, const std::string& program,
                                    const std::string& platform,
                                    const std::map<std::string, std::string>& texts) {
    const std::string at_platform = "@" + platform;
    for (const std::string& key :
         {program + at_platform, "all" + at_platform, program, std::string("all")}) {
        if (const auto found = c.expected.find(key); found != c.expected.end()) {
            expectation e = found->second;
            for (std::string* text : {&e.out, &e.err}) {
                // A text may name another: replaced until none is left.
                for (std::string before; before != *text;) {
                    before = *text;
                    for (const auto& [key, value] : texts) {
                        const std::string name = key.substr(0, key.find('@'));
                        if (key == name + at_platform ||
                            (key == name && !texts.contains(name + at_platform))) {
                            replace(*text, "{" + name + "}", value);
                        }
                    }
                }
                replace(*text, "{program}", program);
                replace(*text, "{version}", PLOM_VERSION);
            }
            return e;
        }
    }
    return std::nullopt;
}

// Runs `command` with `args` on `input` as case `c` says and reports a
// mismatch with `e`; true when there is none.
bool run_one(const char* table, const test_case& c, const expectation& e,
             const std::vector<std::string>& command, const std::vector<std::string>& args,
             const std::string& input) {
    std::vector<std::string> words = command;
    words.insert(words.end(), args.begin(), args.end());
    const int file = c.rest ? test::temporary_file(input) : -1;
    const test::outcome o = test::run({.command = words,
                                       .input = input,
                                       .in = c.in,
                                       .out = c.out,
                                       .file = file,
                                       .bytewise = c.bytewise,
                                       .close_after_prompt = c.close_after_prompt});
    const std::string rest = c.rest ? test::rest_of(file) : "";
    if (file >= 0) {
        ::close(file);
    }
    if (o.status == e.status && o.out == e.out && o.err == e.err && rest == c.rest.value_or("")) {
        return true;
    }
    std::string shown_args;
    for (const std::string& arg : args) {
        shown_args += ' ';
        shown_args += shown(arg);
    }
    std::printf("FAIL %s:%d: %s, input %s%s%s\n", table, c.line, c.name.c_str(),
                shown(input).c_str(), args.empty() ? "" : ", arguments", shown_args.c_str());
    const auto show = [](const char* what, const std::string& want, const std::string& got) {
        if (want != got) {
            std::printf("  %s: expected %s\n  %*s       got %s\n", what, shown(want).c_str(),
                        static_cast<int>(std::strlen(what)), "", shown(got).c_str());
        }
    };
    show("status", std::to_string(e.status), std::to_string(o.status));
    show("stdout", e.out, o.out);
    show("stderr", e.err, o.err);
    show("rest", c.rest.value_or(""), rest);
    return false;
}

// `s` as a JSON string, one character a byte.
std::string json(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte >= 127 || c == '"' || c == '\\') {
            char escape[7];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Writes the run of `c` with `args` on `input`, expected to end as `e`.
void list_one(const test_case& c, const expectation& e, const std::vector<std::string>& args,
              const std::string& input) {
    const auto stream_name = [](test::stream s) {
        switch (s) {
        case test::stream::pipe:
            return "pipe";
        case test::stream::closed:
            return "closed";
        case test::stream::dev_null:
            return "null";
        case test::stream::dev_zero:
            return "zero";
        case test::stream::dev_full:
            return "full";
        case test::stream::file:
            return "file";
        }
        return "";
    };
    std::string shown_args;
    for (const std::string& arg : args) {
        if (!shown_args.empty()) {
            shown_args += ',';
        }
        shown_args += json(arg);
    }
    std::printf("{\"case\":%s,\"line\":%d,\"args\":[%s],\"input\":%s,\"bytewise\":%s,"
                "\"stdin\":\"%s\",\"stdout\":\"%s\",\"status\":%d,\"out\":%s,\"err\":%s}\n",
                json(c.name).c_str(), c.line, shown_args.c_str(), json(input).c_str(),
                c.bytewise ? "true" : "false", stream_name(c.in),
                c.close_after_prompt ? "closed-after-prompt" : stream_name(c.out), e.status,
                json(e.out).c_str(), json(e.err).c_str());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s TABLE PROGRAM PLATFORM COMMAND...\n", argv[0]);
        return 2;
    }
    const std::string program = argv[2];
    const std::string platform = argv[3];
    const std::vector<std::string> command(argv + 4, argv + argc);
    const bool list = command == std::vector<std::string>{"--list"};

    table t;
    try {
        std::ifstream file(argv[1]);
        if (!file) {
            throw std::runtime_error("cannot be opened");
        }
        t = parse(file);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 2;
    }

    const std::vector<std::vector<std::string>> no_arguments{{}};
    int runs = 0;
    int failed = 0;
    for (const test_case& c : t.cases) {
        const std::optional<expectation> e = expected(c, program, platform, t.texts);
        if (!e || c.inputs.empty() || (c.in == test::stream::file) != c.rest.has_value()) {
            std::fprintf(stderr,
                         "%s:%d: case \"%s\" has no input, nothing for %s, or a file without "
                         "the rest it leaves or the other way round\n",
                         argv[1], c.line, c.name.c_str(), program.c_str());
            return 2;
        }
        for (const auto& args : c.argument_lists.empty() ? no_arguments : c.argument_lists) {
            for (const std::string& input : c.inputs) {
                if (list) {
                    list_one(c, *e, args, input);
                    continue;
                }
                ++runs;
                failed += run_one(argv[1], c, *e, command, args, input) ? 0 : 1;
            }
        }
    }
    if (list) {
        return 0;
    }
    std::printf("%s on %s: %zu cases, %d runs, %d failed\n", program.c_str(), platform.c_str(),
                t.cases.size(), runs, failed);
    return failed == 0 ? 0 : 1;
}
