// quartel: the floor planner. Arguments that need no window (--version,
// --help, --layout ...) are handled headless; anything else opens the window,
// with an optional design file named on the command line. The window and the
// PDF writer live in a library of their own, loaded only when a run needs
// them: a headless layout without --pdf never loads Qt.
#include <dlfcn.h>

#include <cstdio>
#include <string>

#include "app/cli.h"
#include "app/window_entry.h"
#include "platform/error.h"

namespace {

// The named entry point of the window library; nullptr with `error` set when
// the library or the entry cannot be loaded. The library stays loaded.
void* window_entry(const char* name, std::string& error) {
    static void* library = nullptr;
    if (library == nullptr) library = dlopen(PLK_WINDOW_LIBRARY, RTLD_NOW | RTLD_LOCAL);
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
