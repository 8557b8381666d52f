/*
 * Tests how data and help files are located. data_search_dirs turns a DataDirsInputs into an
 * ordered list of "plankora" folders, and find_data_file and find_help_page return the first place
 * holding a regular file with the name, or a fallback. Tree builds a throwaway installation in a
 * scratch folder so each search order can be checked with real files. EnvVar sets XDG variables
 * for one scope, to show that current_data_dirs_inputs and the one-argument find_data_file read
 * the process environment.
 */
#include "platform/datadirs.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "scratch_dir.h"

namespace plk {
namespace {

using plk::testing::ScratchDir;
using Dirs = std::vector<std::string>;

// Each input row, as the expected lists show, gives the working directory, XDG_DATA_HOME,
// XDG_DATA_DIRS, home and program path. The prefix is the program's folder's parent:
// /opt/pk/bin/quartel gives /opt/pk/share/plankora/, and /bin/quartel gives /share/plankora/. A
// program directly in / gives no prefix entry. A trailing slash as in "/b/" is dropped. When the
// prefix is /usr, /usr/share is listed at the prefix's place and not again among the defaults.
TEST(DataDirs, SearchOrderAndDefaults) {
    struct Case {
        const char* what;
        DataDirsInputs in;
        Dirs expected;
    };
    const Case cases[] = {
        {"everything set",
         {"", "/x/data", "/a:/b/", "/home/u", "/opt/pk/bin/quartel"},
         {"/x/data/plankora/", "/opt/pk/share/plankora/", "/a/plankora/", "/b/plankora/"}},
        {"defaults",
         {"", "", "", "/home/u", ""},
         {"/home/u/.local/share/plankora/", "/usr/local/share/plankora/", "/usr/share/plankora/"}},
        {"relative entries are ignored",
         {"", "data", "rel::/c", "/home/u", "bin/quartel"},
         {"/home/u/.local/share/plankora/", "/c/plankora/"}},
        {"no home and no data home",
         {"", "", "/c", "", ""},
         {"/c/plankora/"}},
        {"a directory appears once, at its first place",
         {"", "", "", "/home/u", "/usr/bin/quartel"},
         {"/home/u/.local/share/plankora/", "/usr/share/plankora/", "/usr/local/share/plankora/"}},
        {"program in a top-level bin",
         {"", "/x", "/c", "", "/bin/quartel"},
         {"/x/plankora/", "/share/plankora/", "/c/plankora/"}},
        {"program in the root directory",
         {"", "/x", "/c", "", "/quartel"},
         {"/x/plankora/", "/c/plankora/"}},
    };
    for (const Case& c : cases) EXPECT_EQ(data_search_dirs(c.in), c.expected) << c.what;
}

// A made-up installation under a scratch directory: a working directory, a
// user data directory, a prefix holding the program, and two system data
// directories.
struct Tree {
    // Only the working directory is created up front; the other folders exist only once make puts
    // a file in them.
    Tree() {
        in.working_dir = at("work");
        in.xdg_data_home = at("userdata");
        in.home = at("home");
        in.exe_path = at("prefix/bin/quartel");
        in.xdg_data_dirs = at("sys1") + ":" + at("sys2");
        std::filesystem::create_directories(in.working_dir);
    }
    Tree(const Tree&) = delete;
    Tree& operator=(const Tree&) = delete;

    std::string at(const std::string& rel) const { return root.file(rel); }

    // Creates root/rel (and its folders) as a small file; returns its path.
    std::string make(const std::string& rel) const {
        const std::filesystem::path p = at(rel);
        std::filesystem::create_directories(p.parent_path());
        // Writes one byte so the path is a regular file.
        std::ofstream(p) << "x";
        return p.string();
    }

    ScratchDir root;
    DataDirsInputs in;
};

// Search order is working directory, user data, installed prefix's share, then each system
// directory in order. A name found nowhere comes back bare.
TEST(DataDirs, DataFileFirstPlaceWins) {
    struct Case {
        const char* what;
        Dirs places;           // folders under root holding the file
        const char* expected;  // folder under root, or nullptr for the bare name
    };
    const Case cases[] = {
        {"nowhere", {}, nullptr},
        {"second system directory", {"sys2/plankora"}, "sys2/plankora"},
        {"first system directory before the second", {"sys2/plankora", "sys1/plankora"}, "sys1/plankora"},
        {"installed prefix before the system", {"sys1/plankora", "prefix/share/plankora"}, "prefix/share/plankora"},
        {"user data before the prefix", {"prefix/share/plankora", "userdata/plankora"}, "userdata/plankora"},
        {"working directory before everything",
         {"sys1/plankora", "prefix/share/plankora", "userdata/plankora", "work"},
         "work"},
        {"beside the program is not a data place", {"prefix/bin"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh tree per row keeps files from earlier rows out of the search.
        Tree tree;  // a tree of its own for each row
        for (const std::string& place : c.places) tree.make(place + "/lcolours.qvp");
        const std::string expected =
            c.expected == nullptr ? std::string("lcolours.qvp") : tree.at(std::string(c.expected) + "/lcolours.qvp");
        EXPECT_EQ(find_data_file("lcolours.qvp", tree.in), expected);
    }
}

// A folder with the wanted name is skipped, and the search goes on.
TEST(DataDirs, OnlyRegularFilesCount) {
    Tree t;
    // A folder with the file's name in the working directory does not hide
    // the installed file.
    std::filesystem::create_directories(t.at("work/quartel.dll"));
    const std::string installed = t.make("prefix/share/plankora/quartel.dll");
    EXPECT_EQ(find_data_file("quartel.dll", t.in), installed);
}

// An absolute name comes back unchanged, even though a file exists under the user data folder at
// the matching relative path; an empty name stays empty.
TEST(DataDirs, AbsoluteAndEmptyNamesAreNotSearched) {
    Tree t;
    t.make("userdata/plankora/etc/passwd");
    EXPECT_EQ(find_data_file("/etc/passwd", t.in), "/etc/passwd");
    EXPECT_EQ(find_data_file("", t.in), "");
}

// A leading '#' is an ordinary character, and names with folders are joined to each data folder as
// they are.
TEST(DataDirs, NamesWithFoldersAndLeadingHash) {
    Tree t;
    const std::string design = t.make("prefix/share/plankora/#example1.pk1");
    EXPECT_EQ(find_data_file("#example1.pk1", t.in), design);
    const std::string sub = t.make("sys2/plankora/help/help.css");
    EXPECT_EQ(find_data_file("help/help.css", t.in), sub);
}

// The prefix follows exe_path at lookup time, so the moved share folder is found and the old one
// is ignored.
TEST(DataDirs, RelocatedPrefixIsFollowed) {
    Tree t;
    t.make("prefix/share/plankora/lcolorT.qvp");
    const std::string moved = t.make("moved/share/plankora/lcolorT.qvp");
    t.in.exe_path = t.at("moved/bin/quartel");
    EXPECT_EQ(find_data_file("lcolorT.qvp", t.in), moved);
}

// Help pages are looked for under help/ in the working directory, beside the program, user data,
// the installed share and the system folders, in that order. When found nowhere, the path beside
// the program comes back.
TEST(DataDirs, HelpPageOrder) {
    struct Case {
        const char* what;
        Dirs places;  // folders under root holding help/pkcreate.htm
        const char* expected;
    };
    const Case cases[] = {
        {"nowhere: the place beside the program", {}, "prefix/bin"},
        {"installed share", {"sys1/plankora", "prefix/share/plankora"}, "prefix/share/plankora"},
        {"user data before the installed share", {"prefix/share/plankora", "userdata/plankora"}, "userdata/plankora"},
        {"beside the program before the data directories", {"userdata/plankora", "prefix/bin"}, "prefix/bin"},
        {"working directory first", {"prefix/bin", "work"}, "work"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tree tree;
        for (const std::string& place : c.places) tree.make(place + "/help/pkcreate.htm");
        EXPECT_EQ(find_help_page("pkcreate.htm", tree.in), tree.at(std::string(c.expected) + "/help/pkcreate.htm"));
    }
}

// With no program path, the fallback becomes the working directory's help folder.
TEST(DataDirs, HelpPageWithoutKnownProgram) {
    Tree t;
    t.in.exe_path.clear();
    EXPECT_EQ(find_help_page("vastrel70.htm", t.in), t.at("work/help/vastrel70.htm"));
    const std::string page = t.make("sys1/plankora/help/vastrel70.htm");
    EXPECT_EQ(find_help_page("vastrel70.htm", t.in), page);
}

// Sets an environment variable for one scope and puts the old value back.
class EnvVar {
public:
    // Remembers any old value before overwriting it, so the destructor can put it back or unset
    // the variable.
    EnvVar(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvVar() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    // Stores the pointer it was given, so the name must outlive the object; the string literals
    // used here do.
    const char* name_;
    std::optional<std::string> old_;
};

// From the environment, the working directory is left empty. The program path is absolute and
// names an existing regular file.
TEST(DataDirs, ProcessInputsComeFromTheEnvironment) {
    Tree t;
    const EnvVar data_home("XDG_DATA_HOME", t.at("userdata"));
    const EnvVar data_dirs("XDG_DATA_DIRS", t.at("sys1"));
    const DataDirsInputs now = current_data_dirs_inputs();
    EXPECT_TRUE(now.working_dir.empty());
    EXPECT_EQ(now.xdg_data_home, t.at("userdata"));
    EXPECT_EQ(now.xdg_data_dirs, t.at("sys1"));
    ASSERT_FALSE(now.exe_path.empty());
    EXPECT_EQ(now.exe_path[0], '/');
    EXPECT_TRUE(std::filesystem::is_regular_file(now.exe_path));

    const std::string sample = t.make("userdata/plankora/plk-datadirs-test.bmp");
    // The one-argument form reads the current process inputs, so the file under XDG_DATA_HOME is
    // found; a missing name comes back bare.
    EXPECT_EQ(find_data_file("plk-datadirs-test.bmp"), sample);
    EXPECT_EQ(find_data_file("plk-datadirs-missing.bmp"), "plk-datadirs-missing.bmp");
}

}  // namespace
}  // namespace plk
