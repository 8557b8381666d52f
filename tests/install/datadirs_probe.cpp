// Prints where a program at EXE would find a support file or help page, with
// this process's working directory and environment:
//   datadirs_probe EXE data NAME | EXE help PAGE
// The install test asks it about the installed program's files.
#include <cstdio>
#include <string>

#include "platform/datadirs.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: datadirs_probe EXE data|help NAME\n");
        return 2;
    }
    plk::DataDirsInputs in = plk::current_data_dirs_inputs();
    in.exe_path = argv[1];
    const std::string kind = argv[2];
    if (kind != "data" && kind != "help") return 2;
    const std::string found = kind == "data" ? plk::find_data_file(argv[3], in) : plk::find_help_page(argv[3], in);
    std::printf("%s\n", found.c_str());
    return 0;
}
