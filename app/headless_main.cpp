// quartel built without its window (PLK_BUILD_GUI=OFF): only the arguments
// that need no window (--version, --help, --layout ...) are served.
#include <cstdio>

#include "app/cli.h"

int main(int argc, char** argv) {
    const int status = plk::run_cli(argc, argv);
    if (status >= 0) return status;
    std::fprintf(stderr, "This quartel was built without its window; try quartel --layout DESIGN.pk1 (see --help).\n");
    return 1;
}
