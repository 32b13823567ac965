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
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {
void writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}
} // namespace

int main(int argc, char* argv[]) {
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
    writeText(dir / "done.part", "");
    fs::rename(dir / "done.part", dir / "done");
    return 0;
}
