// quartel: the floor planner. Arguments that need no window (--version,
// --help, --layout ...) are handled headless; anything else opens the window,
// with an optional design file named on the command line. The window and the
// PDF writer live in a library of their own, loaded only when a run needs
// them: a headless layout without --pdf never loads Qt.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/cli.h"
#include "app/window_entry.h"
#include "platform/error.h"

namespace {

// The folder of the running program ("" when it cannot be told).
std::string program_folder() {
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    const std::string s(path, static_cast<std::size_t>(n));
    const std::size_t slash = s.rfind('/');
    return slash == std::string::npos ? std::string() : s.substr(0, slash);
}

// The window library, looked for beside the program (the build tree) and in
// the installed library folder, by full path: a search through the program's
// run path is not reliable when dlopen is called through an interposer (the
// sanitizers), so the name alone is only the last resort.
void* open_window_library() {
    const std::string folder = program_folder();
    if (!folder.empty()) {
        for (const std::string& dir : {folder, folder + "/../" PLK_INSTALL_LIBDIR}) {
            if (void* library = dlopen((dir + "/" PLK_WINDOW_LIBRARY).c_str(), RTLD_NOW | RTLD_LOCAL)) return library;
        }
    }
    return dlopen(PLK_WINDOW_LIBRARY, RTLD_NOW | RTLD_LOCAL);
}

// The named entry point of the window library; nullptr with `error` set when
// the library or the entry cannot be loaded. The library stays loaded.
void* window_entry(const char* name, std::string& error) {
    static void* library = nullptr;
    if (library == nullptr) library = open_window_library();
    if (library == nullptr) {
        const char* why = dlerror();
        error = std::string("Cannot load the window library: ") + (why ? why : PLK_WINDOW_LIBRARY);
        return nullptr;
    }
    void* entry = dlsym(library, name);
    if (entry == nullptr) error = std::string("The window library has no ") + name;
    return entry;
}

}  // namespace

int main(int argc, char** argv) {
    const int status = plk::run_cli(argc, argv, [](const plk::LayoutReport& report) {
        std::string error;
        auto pdf = reinterpret_cast<PlkPdfReport>(window_entry(PLK_PDF_REPORT, error));
        if (pdf == nullptr) throw plk::AppError(error);
        std::vector<std::uint8_t> bytes;
        pdf(report, bytes);
        return bytes;
    });
    if (status >= 0) return status;

    std::string error;
    auto window_main = reinterpret_cast<PlkWindowMain>(window_entry(PLK_WINDOW_MAIN, error));
    if (window_main == nullptr) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return window_main(argc, argv);
}
