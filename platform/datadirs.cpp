/*
 * Finds where the program's support files and help pages live. current_data_dirs_inputs gathers
 * $XDG_DATA_HOME, $XDG_DATA_DIRS, $HOME and the executable's path from /proc/self/exe.
 * data_search_dirs turns those inputs into an ordered list of absolute directories with no
 * duplicates. The finders try the working directory, then those directories, and return the first
 * candidate that stat reports as a regular file. The overloads taking DataDirsInputs read nothing
 * from the environment, so tests can pass their own inputs.
 */
#include "platform/datadirs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace plk {

namespace {

constexpr const char* kAppDir = "plankora";

std::string env_or_empty(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : std::string();
}

// dir + "/" + name without doubling a '/' that dir already ends in.
std::string join(const std::string& dir, const std::string& name) {
    // An empty dir gives the bare name, so "x" never becomes "/x".
    if (dir.empty()) return name;
    return dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Everything before the last '/', with the trailing slashes dropped; "" when
// there is no '/' or only the root is left.
std::string parent_of(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    const std::size_t slash = path.rfind('/');
    // Example: "/usr/bin/" trims to "/usr/bin" and gives "/usr", while "/quartel" gives "", which
    // callers map to "/".
    if (slash == std::string::npos || slash == 0) return {};
    path.resize(slash);
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

bool is_regular_file(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The candidate in the working directory: the name as given when no working
// directory was supplied.
std::string in_working_dir(const DataDirsInputs& in, const std::string& name) {
    return in.working_dir.empty() ? name : join(in.working_dir, name);
}

// The running program's directory, ending in '/'; empty when unknown.
std::string program_dir_of(const DataDirsInputs& in) {
    // A relative path gives no directory, because it would depend on an unknown working directory.
    if (in.exe_path.empty() || in.exe_path[0] != '/') return {};
    const std::string dir = parent_of(in.exe_path);
    return dir.empty() ? std::string("/") : dir + "/";
}

}  // namespace

DataDirsInputs current_data_dirs_inputs() {
    DataDirsInputs in;
    in.xdg_data_home = env_or_empty("XDG_DATA_HOME");
    in.xdg_data_dirs = env_or_empty("XDG_DATA_DIRS");
    in.home = env_or_empty("HOME");
    std::string buffer(PATH_MAX, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink writes no terminator, and a result filling the whole buffer may be cut short, so it
    // is dropped and exe_path stays empty.
    if (n > 0 && static_cast<std::size_t>(n) < buffer.size()) {
        buffer.resize(static_cast<std::size_t>(n));
        in.exe_path = buffer;
    }
    return in;
}

std::vector<std::string> data_search_dirs(const DataDirsInputs& in) {
    std::vector<std::string> dirs;
    auto add = [&dirs](const std::string& base) {
        // Relative XDG entries are invalid and would depend on the working directory.
        if (base.empty() || base[0] != '/') return;
        std::string dir = join(base, kAppDir) + "/";
        // Example: with XDG_DATA_HOME=/usr/share, "/usr/share/plankora/" comes first, and the
        // default list's later copy is skipped.
        if (std::find(dirs.begin(), dirs.end(), dir) == dirs.end()) dirs.push_back(std::move(dir));
    };

    // A relative $XDG_DATA_HOME is treated as unset and falls back to $HOME.
    if (!in.xdg_data_home.empty() && in.xdg_data_home[0] == '/')
        add(in.xdg_data_home);
    else if (!in.home.empty())
        add(join(in.home, ".local/share"));

    // <prefix>/bin/quartel -> <prefix>/share/plankora, wherever the prefix was moved.
    const std::string bindir = parent_of(in.exe_path);
    // Example: "/opt/p/bin/quartel" adds "/opt/p/share/plankora/".
    if (!bindir.empty() && in.exe_path[0] == '/') {
        const std::string prefix = parent_of(bindir);
        add(join(prefix.empty() ? std::string("/") : prefix, "share"));
    }

    // An unset or empty $XDG_DATA_DIRS means the default list.
    const std::string list = in.xdg_data_dirs.empty() ? "/usr/local/share:/usr/share" : in.xdg_data_dirs;
    std::size_t start = 0;
    for (;;) {
        const std::size_t colon = list.find(':', start);
        // Empty entries, as in "a::b", give an empty base, which add skips.
        add(list.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    return dirs;
}

std::string find_data_file(const std::string& name, const DataDirsInputs& in) {
    if (name.empty() || name[0] == '/') return name;
    const std::string here = in_working_dir(in, name);
    if (is_regular_file(here)) return here;
    for (const std::string& dir : data_search_dirs(in)) {
        const std::string path = dir + name;
        if (is_regular_file(path)) return path;
    }
    return name;
}

std::string find_data_file(const std::string& name) { return find_data_file(name, current_data_dirs_inputs()); }

std::string find_help_page(const std::string& page, const DataDirsInputs& in) {
    const std::string rel = "help/" + page;
    const std::string program_dir = program_dir_of(in);
    const std::string beside = program_dir.empty() ? in_working_dir(in, rel) : program_dir + rel;
    // An empty page is not probed; the default location is returned.
    if (page.empty()) return beside;
    std::vector<std::string> candidates{in_working_dir(in, rel), beside};
    for (const std::string& dir : data_search_dirs(in)) candidates.push_back(dir + rel);
    for (const std::string& path : candidates)
        if (is_regular_file(path)) return path;
    return beside;
}

std::string find_help_page(const std::string& page) { return find_help_page(page, current_data_dirs_inputs()); }

}  // namespace plk
