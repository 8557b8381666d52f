#pragma once
// Where the program finds its support files (canvas, wood samples, tile, cube
// picture, example designs) and its help pages when they are not in the
// working directory: an installed copy keeps them under <prefix>/share/plankora.
#include <string>
#include <vector>

namespace plk {

// What the search depends on, gathered once so tests can supply their own.
struct DataDirsInputs {
    // Directory that bare names are relative to; empty means the process's
    // working directory (the name is then tried and returned as given).
    std::string working_dir;
    std::string xdg_data_home;  // $XDG_DATA_HOME, empty when unset
    std::string xdg_data_dirs;  // $XDG_DATA_DIRS, empty when unset
    std::string home;           // $HOME, empty when unset
    std::string exe_path;       // the running program's file; empty when unknown
};

// The support files the program reads, by their names in the working directory.
inline constexpr const char* kSupportFileNames[] = {"quartel.dll", "lcolours.qvp", "lcolorT.qvp", "defcube5.pic",
                                                    "logo.bmp"};
// The example designs installed with the program.
inline constexpr const char* kExampleDesignNames[] = {"#example1.pk1", "#example2.pk1", "#example3.pk1"};

// The inputs of this process: the environment and /proc/self/exe.
DataDirsInputs current_data_dirs_inputs();

// The installed data directories in search order, each ending in '/':
// $XDG_DATA_HOME/plankora (default ~/.local/share/plankora), then
// <bindir>/../share/plankora, then <dir>/plankora for each entry of
// $XDG_DATA_DIRS (default /usr/local/share:/usr/share). Relative entries are
// skipped, as the XDG rules require; a directory appears once.
std::vector<std::string> data_search_dirs(const DataDirsInputs& in);

// The support file `name`: the working directory first, then the data
// directories. Returns the first candidate that is a regular file, or `name`
// unchanged when there is none (so "Cannot open file <name>" still names it).
// A name with a leading '/' is returned as given.
std::string find_data_file(const std::string& name, const DataDirsInputs& in);
std::string find_data_file(const std::string& name);

// The help page `page` (e.g. "pkcreate.htm") in a "help/" folder: in the
// working directory, beside the program, then in the data directories.
// Returns the first that exists; when none does, the path beside the program,
// where help pages lived before there was an installed copy.
std::string find_help_page(const std::string& page, const DataDirsInputs& in);
std::string find_help_page(const std::string& page);

}  // namespace plk
