// A stand-in for AutoCAD in the tests: records how it was started instead of drawing.
//
// Into the folder named by KESTRUNE_FAKE_ACAD_RECORD it writes
//   args.txt    every argument after the program name, each followed by a line feed;
//   cwd.txt     the folder it was started in;
//   script.scr  a byte copy of the file named after "/b" (absent when there is none);
//   done        written last, so a waiting test knows the other files are complete.
// With KESTRUNE_FAKE_ACAD_PER_SCRIPT set, the files go into a folder below that one named
// after the script's file name, so that several sessions started at once keep theirs apart.
// "-b" names the script as "/b" does.
// With KESTRUNE_FAKE_ACAD_PLAY set it then plays the script as the CAD program would, line by
// line: each "_OPEN" line appends the drawing to opened.txt in the record folder, and each
// progress line (the AutoLISP "((lambda (/ f) ... (open FILE "a") ... (write-line ENTRY f)")
// appends ENTRY with CR LF to FILE, its Lisp escapes undone. With KESTRUNE_FAKE_ACAD_STOP_AT=N
// it ends with status 1 right after the "N,opened" progress line, as a CAD program that hangs
// or crashes on drawing N would. KESTRUNE_FAKE_ACAD_HANG_ON and KESTRUNE_FAKE_ACAD_CRASH_ON
// name drawings by pieces of their paths, "|" between: right after the "opened" line of a
// drawing whose path holds one of them it waits for ever (until it is ended), or ends with
// status 1. Paths, not numbers: a restarted run numbers its drawings from 1 again.
//
// Started with "/i DRAWING" it plays a console CAD program instead, and the drawing's file
// name says how:
//   ...fail...     prints "cannot open DRAWING" to standard error and ends with status 3;
//   ...hang...     starts a helper process and both wait for ever (until they are ended);
//   ...sleepN...   waits N milliseconds, then succeeds;
//   anything else  succeeds at once, printing "processed DRAWING" to standard output.
// With KESTRUNE_FAKE_ACAD_RECORD set it appends, in that folder, the drawing to starts.txt
// and its own process id (and its helper's) to pids.txt, one line each, and writes its
// arguments, each followed by a line feed, to <file name of the drawing>.args, and a byte copy
// of the script named after "/s" (as it was when the program started) to <file name>.scr.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}
void appendLine(const fs::path& path, const std::string& line) {
    // One write per line, so that programs running at once do not mix their lines.
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr)
        return;
    const std::string text = line + "\n";
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
}

// The Lisp string literal starting at `at` (its opening quote), its escapes undone; `at` is
// moved past its closing quote.
std::string lispLiteral(const std::string& line, std::string::size_type& at) {
    std::string out;
    for (++at; at < line.size() && line[at] != '"'; ++at) {
        if (line[at] == '\\' && at + 1 < line.size())
            ++at;
        out += line[at];
    }
    ++at;
    return out;
}

// Whether the progress entry is the "opened" line of a drawing named in the list `variable`.
bool openedOneOf(const std::string& entry, const char* variable) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0' || entry.find(",opened,") == std::string::npos)
        return false;
    const std::string path = entry.substr(entry.find(",opened,") + 8);
    std::string list = value;
    for (std::string::size_type start = 0; start <= list.size();) {
        const std::string::size_type bar = std::min(list.find('|', start), list.size());
        const std::string piece = list.substr(start, bar - start);
        if (!piece.empty() && path.find(piece) != std::string::npos)
            return true;
        start = bar + 1;
    }
    return false;
}

int play(const std::string& script, const fs::path& record) {
    std::ifstream in(script, std::ios::binary);
    const char* stop = std::getenv("KESTRUNE_FAKE_ACAD_STOP_AT");
    const std::string stopAt = stop != nullptr ? stop : "";
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.rfind("_OPEN \"", 0) == 0) {
            appendLine(record / "opened.txt", line.substr(7, line.size() - 8));
            continue;
        }
        if (line.rfind("((lambda (/ f)", 0) != 0)
            continue;
        std::string::size_type at = line.find("(open \"");
        const std::string::size_type entryAt = line.find("(write-line \"");
        if (at == std::string::npos || entryAt == std::string::npos)
            continue;
        at += 6;
        const std::string file = lispLiteral(line, at);
        at = entryAt + 12;
        const std::string entry = lispLiteral(line, at);
        if (std::FILE* out = std::fopen(file.c_str(), "ab")) {
            const std::string text = entry + "\r\n";
            std::fwrite(text.data(), 1, text.size(), out);
            std::fclose(out);
        }
        if (!stopAt.empty() && entry.find("," + stopAt + ",opened,") != std::string::npos)
            return 1;
        if (openedOneOf(entry, "KESTRUNE_FAKE_ACAD_CRASH_ON"))
            return 1;
        if (openedOneOf(entry, "KESTRUNE_FAKE_ACAD_HANG_ON"))
            for (;;)
                ::pause();
    }
    return 0;
}

int console(int argc, char* argv[]) {
    std::string drawing;
    std::string script;
    std::string args;
    for (int i = 1; i < argc; ++i) {
        args += argv[i];
        args += '\n';
        if (std::string(argv[i]) == "/s" && i + 1 < argc)
            script = argv[i + 1];
        if (std::string(argv[i]) == "/i" && i + 1 < argc)
            drawing = argv[i + 1];
    }
    const std::string name = fs::path(drawing).filename().string();
    const bool hang = name.find("hang") != std::string::npos;
    pid_t helper = 0;
    if (hang) {
        helper = ::fork();
        if (helper == 0) {
            for (;;)
                ::pause();
        }
    }
    if (const char* record = std::getenv("KESTRUNE_FAKE_ACAD_RECORD"); record != nullptr && *record != '\0') {
        const fs::path dir(record);
        std::error_code ec;
        fs::create_directories(dir, ec);
        writeText(dir / (name + ".args"), args);
        if (!script.empty())
            fs::copy_file(script, dir / (name + ".scr"), fs::copy_options::overwrite_existing, ec);
        appendLine(dir / "pids.txt", std::to_string(::getpid()));
        if (helper > 0)
            appendLine(dir / "pids.txt", std::to_string(helper));
        appendLine(dir / "starts.txt", drawing);
    }
    if (hang) {
        std::cout << "waiting for ever on " << drawing << std::endl;
        for (;;)
            ::pause();
    }
    if (name.find("fail") != std::string::npos) {
        std::cerr << "cannot open " << drawing << std::endl;
        return 3;
    }
    if (const auto at = name.find("sleep"); at != std::string::npos)
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(name.c_str() + at + 5)));
    std::cout << "processed " << drawing << std::endl;
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]) == "/i")
            return console(argc, argv);
    const char* record = std::getenv("KESTRUNE_FAKE_ACAD_RECORD");
    if (record == nullptr || *record == '\0')
        return 2;
    fs::path dir(record);

    std::string args;
    std::string script;
    for (int i = 1; i < argc; ++i) {
        args += argv[i];
        args += '\n';
        if ((std::string(argv[i]) == "/b" || std::string(argv[i]) == "-b") && i + 1 < argc)
            script = argv[i + 1];
    }
    if (const char* perScript = std::getenv("KESTRUNE_FAKE_ACAD_PER_SCRIPT"); perScript && *perScript) {
        const std::string::size_type cut = script.find_last_of("/\\");
        dir /= cut == std::string::npos ? script : script.substr(cut + 1);
    }
    fs::create_directories(dir);
    writeText(dir / "args.txt", args);
    writeText(dir / "cwd.txt", fs::current_path().string());
    if (!script.empty()) {
        std::error_code ec;
        fs::copy_file(script, dir / "script.scr", fs::copy_options::overwrite_existing, ec);
    }
    int status = 0;
    if (const char* playing = std::getenv("KESTRUNE_FAKE_ACAD_PLAY"); playing && *playing && !script.empty())
        status = play(script, dir);
    writeText(dir / "done.part", "");
    fs::rename(dir / "done.part", dir / "done");
    return status;
}
