/*
 * Tests the file helpers (existence checks, whole and partial reads, atomic writes, the
 * all-or-nothing OutputBatch, copying and path splitting) against real files in a fresh ScratchDir
 * per test. Each write is checked for its content, its permission bits and leftover temporary
 * entries, which are found by counting the directory's entries afterwards. Failures are compared
 * by their exact AppError text through error_text. Tests that need a file size cap, or limits that
 * root would bypass, fork a child process so the setrlimit or setuid change never reaches the test
 * runner itself.
 */
#include "tests/support/error_text.h"
#include "platform/files.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>

#include "platform/error.h"
#include "scratch_dir.h"

namespace plk {
namespace {

using Bytes = std::vector<std::uint8_t>;
using plk::testing::ScratchDir;

using plk::testing::error_text;

// Reads back through read_file_bytes, so the helper under test also serves as the checker; every
// byte is kept, NUL included.
std::string text_of(const std::string& path) {
    const Bytes b = read_file_bytes(path);
    return std::string(b.begin(), b.end());
}

// Counts every entry (files, links, pipes and folders alike), so a leftover temporary file of any
// kind raises the count; directory_iterator skips only "." and "..".
int entries_in(const std::string& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

// Masks with 07777 to keep the permission, setuid, setgid and sticky bits and drop the file-type
// bits; the stat result is not checked, so a missing path yields 0 from the zeroed struct.
mode_t mode_of(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

TEST(Files, FileExists) {
    ScratchDir dir;
    write_file_atomic(dir.file("a.txt"), std::string("x"));
    struct Case {
        std::string path;
        bool exists;
    };
    const Case cases[] = {
        {dir.file("a.txt"), true},
        {dir.file("b.txt"), false},
        {dir.path(), false},  // a directory is not a file
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(file_exists(c.path), c.exists) << c.path;
}

// The content mixes NUL, 0xff, CR and LF, which text-mode or C-string handling would alter or cut
// short; an empty file must read back as an empty vector rather than fail.
TEST(Files, ReadFileBytesKeepsEveryByte) {
    ScratchDir dir;
    const Bytes content{0, 1, 0xff, '\n', '\r', 0, 'x'};
    write_file_atomic(dir.file("bin"), content);
    EXPECT_EQ(read_file_bytes(dir.file("bin")), content);
    write_file_atomic(dir.file("empty"), Bytes{});
    EXPECT_TRUE(read_file_bytes(dir.file("empty")).empty());
}

TEST(Files, ReadFileBytesRefusesWhatIsNotAReadableFile) {
    ScratchDir dir;
    const std::string fifo = dir.file("pipe");
    // The relative path in the loop below checks that the message repeats the path exactly as
    // given, not a resolved absolute one.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The named pipe has no writer: reading it must fail, not wait forever.
    for (const std::string& path : {dir.file("absent"), dir.path(), fifo, std::string("relative/absent.pk1")})
        EXPECT_EQ(error_text([&] { read_file_bytes(path); }), "Cannot open file " + path);
}

TEST(Files, WriteAtomicCreatesAndReplaces) {
    ScratchDir dir;
    const std::string path = dir.file("design.pk1");
    // The umask is fixed at 022 so the new file's mode is predictable (0644 less 022 is 0644), and
    // the old mask is restored straight after this one call.
    const mode_t old_mask = ::umask(022);
    write_file_atomic(path, std::string("first"));
    ::umask(old_mask);
    EXPECT_EQ(text_of(path), "first");
    EXPECT_EQ(mode_of(path), 0644u);

    // Replacing keeps the file's own permissions.
    ::chmod(path.c_str(), 0600);
    write_file_atomic(path, std::string("second, longer"));
    EXPECT_EQ(text_of(path), "second, longer");
    EXPECT_EQ(mode_of(path), 0600u);
    // An empty replacement must truncate to zero bytes rather than keep the tail of the longer old
    // text.
    write_file_atomic(path, std::string(""));
    EXPECT_EQ(text_of(path), "");
    // Three writes leave only design.pk1.
    EXPECT_EQ(entries_in(dir.path()), 1) << "a temporary file was left behind";
}

TEST(Files, WriteAtomicThroughSymbolicLinkKeepsTheLink) {
    ScratchDir dir;
    const std::string real = dir.file("real.pk1");
    const std::string link = dir.file("link.pk1");
    write_file_atomic(real, std::string("old"));
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    // Writing through the link must replace the target's content and keep the link a link, rather
    // than putting a new regular file in the link's place.
    write_file_atomic(link, std::string("new"));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(text_of(real), "new");
}

TEST(Files, WriteAtomicFailureNamesThePathAndKeepsTheOldFile) {
    ScratchDir dir;
    // The parent folder is missing; the message names the full path exactly as passed.
    const std::string in_missing_dir = dir.file("nope/out.pk1");
    EXPECT_EQ(error_text([&] { write_file_atomic(in_missing_dir, std::string("x")); }),
              "Cannot create file " + in_missing_dir);

    // A directory in the way is left alone.
    const std::string sub = dir.file("sub");
    std::filesystem::create_directory(sub);
    std::filesystem::create_directory(sub + "/inside");
    // A folder as the target is refused with the create message, and its contents survive, as the
    // next check shows.
    EXPECT_EQ(error_text([&] { write_file_atomic(sub, std::string("x")); }), "Cannot create file " + sub);
    EXPECT_TRUE(std::filesystem::is_directory(sub + "/inside"));

    // With an empty path the message ends right after "file ".
    EXPECT_EQ(error_text([&] { write_file_atomic("", std::string("x")); }), "Cannot create file ");

    // Only "sub" remains: none of the three failures left a temporary file.
    EXPECT_EQ(entries_in(dir.path()), 1);
}

// check_output_file and write_file_atomic must agree: each case expects the same text from both,
// and "(no error)" cases are then written with "new".
TEST(Files, AnOutputThatIsNotARegularFileIsLeftAlone) {
    ScratchDir dir;
    const std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const std::string link = dir.file("link.gif");
    ASSERT_EQ(::symlink(fifo.c_str(), link.c_str()), 0);
    const std::string folder = dir.file("folder");
    std::filesystem::create_directory(folder);
    const std::string regular = dir.file("regular.csv");
    write_file_atomic(regular, std::string("old"));
    // A device node of our own: root can make one (never /dev/null itself,
    // which a failing test would replace for the whole machine).
    const std::string device = dir.file("null");
    // mknod needs privilege, so have_device is false for an ordinary user; the device case is then
    // skipped and the final count drops by one.
    const bool have_device = ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    struct Case {
        std::string path;
        std::string error;  // "(no error)" when it may be written
    } cases[] = {
        {fifo, fifo + " is not a regular file"},
        {link, link + " is not a regular file"},
        {device, device + " is not a regular file"},
        {folder, "Cannot create file " + folder},
        {regular, "(no error)"},
        {dir.file("absent.csv"), "(no error)"},
    };
    for (const Case& c : cases) {
        if (c.path == device && !have_device) continue;
        EXPECT_EQ(error_text([&] { check_output_file(c.path); }), c.error) << c.path;
        // The check runs first and the write second, so for a refused path both calls see the same
        // untouched object.
        EXPECT_EQ(error_text([&] { write_file_atomic(c.path, std::string("new")); }), c.error) << c.path;
    }
    struct stat st {};
    // lstat rather than stat, so the FIFO itself is inspected and nothing is opened.
    EXPECT_TRUE(::lstat(fifo.c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    if (have_device) {
        EXPECT_TRUE(std::filesystem::is_character_file(device));
    }
    EXPECT_EQ(text_of(regular), "new");
    // The six above (the absent file now written), and no temporary file.
    EXPECT_EQ(entries_in(dir.path()), have_device ? 6 : 5);
}

TEST(Files, OutputBatchReplacesAllOrNothing) {
    ScratchDir dir;
    const std::string a = dir.file("a.csv"), b = dir.file("b.gif"), c = dir.file("c.pdf");
    write_file_atomic(a, std::string("old a"));
    write_file_atomic(b, std::string("old b"));
    // A file that cannot be staged: the ones staged before it stay unwritten.
    {
        // The batch goes out of scope with a and b staged and never committed; the checks after
        // the blocks show that neither target changed.
        OutputBatch batch;
        batch.stage(a, std::string("new a"));
        batch.stage(b, std::string("new b"));
        // A missing folder fails at stage time, not at commit, and names the full target path.
        EXPECT_EQ(error_text([&] { batch.stage(dir.file("no/such/dir/c.pdf"), std::string("c")); }),
                  "Cannot create file " + dir.file("no/such/dir/c.pdf"));
    }
    // Staged and never committed.
    {
        OutputBatch batch;
        batch.stage(a, std::string("new a"));
        batch.stage(c, std::string("new c"));
        // Staging alone leaves the target untouched until commit.
        EXPECT_EQ(text_of(a), "old a");
    }
    EXPECT_EQ(text_of(a), "old a");
    EXPECT_EQ(text_of(b), "old b");
    EXPECT_FALSE(file_exists(c));
    // Only a.csv and b.gif exist: c was never created, and neither abandoned batch left a staged
    // temporary behind.
    EXPECT_EQ(entries_in(dir.path()), 2) << "a temporary file was left behind";
    // A target that turns into a pipe after it was staged: nothing is replaced.
    {
        OutputBatch batch;
        batch.stage(a, std::string("new a"));
        batch.stage(c, std::string("new c"));
        // mkfifo succeeds only because staging created nothing at c's own name.
        ASSERT_EQ(::mkfifo(c.c_str(), 0644), 0);
        // Commit re-checks every target before replacing any; c is now a FIFO, so a, staged first,
        // keeps its old text too.
        EXPECT_EQ(error_text([&] { batch.commit(); }), c + " is not a regular file");
    }
    EXPECT_EQ(text_of(a), "old a");
    // The FIFO is removed so the final batch can create c as a regular file.
    std::filesystem::remove(c);
    // Committed: every target at once.
    OutputBatch batch;
    batch.stage(a, std::string("new a"));
    batch.stage(b, std::string("new b"));
    batch.stage(c, std::string("new c"));
    batch.commit();
    EXPECT_EQ(text_of(a), "new a");
    EXPECT_EQ(text_of(b), "new b");
    EXPECT_EQ(text_of(c), "new c");
    // Exactly the three targets remain, with no staged temporaries.
    EXPECT_EQ(entries_in(dir.path()), 3);
}

TEST(Files, ReadFileHeadGivesTheStartAndTheLength) {
    ScratchDir dir;
    const std::string path = dir.file("long.bin");
    write_file_atomic(path, std::string(100000, 'x') + "end");
    std::uint64_t size = 0;
    // read_file_head returns at most the requested count and sets size to the whole length: 100000
    // x's plus "end" gives 100003.
    EXPECT_EQ(read_file_head(path, 10, size), Bytes(10, 'x'));
    EXPECT_EQ(size, 100003u);
    // Asking for 1 << 20 (1048576) bytes returns just the file's 100003, with no padding.
    EXPECT_EQ(read_file_head(path, 1 << 20, size).size(), 100003u);
    EXPECT_EQ(error_text([&] { read_file_head(dir.path(), 10, size); }), "Cannot open file " + dir.path());
}

TEST(Files, WriteAtomicTakesNamesUpToTheLimit) {
    ScratchDir dir;
    // Under umask 077 a new file gets 0644 & ~077 = 0600, which is checked below.
    const mode_t old_mask = ::umask(077);
    for (const std::size_t length : {250u, 255u}) {
        // length - 4 'n's plus ".pk1" gives a name of exactly length characters; 255 is the usual
        // per-name limit (NAME_MAX) on Linux, so a temporary name made by lengthening this one
        // would not fit.
        const std::string path = dir.file(std::string(length - 4, 'n') + ".pk1");
        write_file_atomic(path, std::string("first"));
        write_file_atomic(path, std::string("second"));
        EXPECT_EQ(text_of(path), "second") << length;
        EXPECT_EQ(mode_of(path), 0600u) << "a new file gets 0644 less the umask";
    }
    ::umask(old_mask);
    EXPECT_EQ(entries_in(dir.path()), 2) << "a temporary file was left behind";
    // 256 characters is one past that limit, so even creating the file fails.
    const std::string too_long = dir.file(std::string(256, 'n'));
    EXPECT_EQ(error_text([&] { write_file_atomic(too_long, std::string("x")); }), "Cannot create file " + too_long);
}

// Runs body in a child process without root's power to ignore permissions
// (as the unprivileged user "nobody" when the tests run as root) and returns
// its exit status, or -1 when privileges cannot be dropped.
int run_unprivileged(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        // Supplementary groups are dropped first, then setgid before setuid, because once the uid
        // is no longer root the group can't be changed; exit code 99 reports that dropping failed.
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(99);
        ::_exit(body());
    }
    int status = 0;
    // A child killed by a signal, or a body that itself returns 99, is also reported as -1.
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) == 99) return -1;
    return WEXITSTATUS(status);
}

// A folder at 0555 allows no new entries, yet an existing file that its owner may write can still
// be rewritten in place.
TEST(Files, WriteInFolderThatRefusesNewFilesRewritesAWritableTargetInPlace) {
    // Root ignores permission bits, so the writes run as an ordinary user; the
    // folder and files then belong to that user, as a user's own would.
    ScratchDir dir;
    const std::string locked = dir.file("locked");
    std::filesystem::create_directory(locked);
    const std::string writable = locked + "/fdraw.gif";
    const std::string read_only = locked + "/design.pk1";
    const std::string absent = locked + "/new.pk1";
    write_file_atomic(writable, std::string("old picture"));
    write_file_atomic(read_only, std::string("old design"));
    ::chmod(writable.c_str(), 0640);
    ::chmod(read_only.c_str(), 0444);
    if (::geteuid() == 0) {
        ::chmod(dir.path().c_str(), 0755);
        // As root, the folder and files go to 65534 so the child owns them, and the scratch dir is
        // opened to 0755 so the child can reach them.
        for (const std::string& p : {locked, writable, read_only}) ASSERT_EQ(::chown(p.c_str(), 65534, 65534), 0);
    }
    ::chmod(locked.c_str(), 0555);

    // Bit i of the exit status: write i failed with the usual message.
    const int failed = run_unprivileged([&] {
        // Bit 0 is the writable file, bit 1 the read-only file and bit 2 the absent one.
        int bits = 0;
        const std::string paths[] = {writable, read_only, absent};
        for (int i = 0; i < 3; ++i) {
            try {
                write_file_atomic(paths[i], std::string("new"));
            } catch (const AppError& e) {
                if (std::string(e.what()) == "Cannot create file " + paths[i]) bits |= 1 << i;
            }
        }
        return bits;
    });
    ::chmod(locked.c_str(), 0755);
    if (failed < 0) GTEST_SKIP() << "cannot run as an unprivileged user here";
    EXPECT_EQ(failed & 1, 0) << "the writable file was not updated";
    EXPECT_EQ(text_of(writable), "new");
    // The in-place rewrite keeps the file's 0640 mode.
    EXPECT_EQ(mode_of(writable), 0640u);
    EXPECT_EQ(failed & 2, 2) << "a read-only file must still be refused";
    EXPECT_EQ(text_of(read_only), "old design");
    EXPECT_EQ(failed & 4, 4) << "a new file cannot be made in the folder";
    // The folder still holds just the two original files, with no temporary file left.
    EXPECT_EQ(entries_in(locked), 2);
}

TEST(Files, WriteAtomicFailingMidWriteKeepsTheOldFile) {
    ScratchDir dir;
    const std::string path = dir.file("design.pk1");
    write_file_atomic(path, std::string("old design"));
    // In a child process, cap the file size so the write itself fails half-way.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // A cap of 16 bytes, both soft and hard; with SIGXFSZ ignored, a write past it fails with
        // EFBIG instead of killing the child.
        const rlimit limit{16, 16};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            // 1000 bytes exceed the 16-byte cap, so writing the new data stops partway.
            write_file_atomic(path, std::string(1000, 'n'));
        } catch (const AppError& e) {
            ::_exit(std::string(e.what()) == "Cannot create file " + path ? 0 : 2);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the write did not fail, 2: wrong message";
    // The parent sees the old content intact after the child's failed write.
    EXPECT_EQ(text_of(path), "old design");
    EXPECT_EQ(entries_in(dir.path()), 1) << "a temporary file was left behind";
}

TEST(Files, CopyFileOver) {
    ScratchDir dir;
    const std::string src = dir.file("defcube5.pic");
    const std::string dst = dir.file("newcube5.bmp");
    write_file_atomic(src, std::string("texture"));
    write_file_atomic(dst, std::string("edited"));
    // copy_file_over returns true and overwrites a destination that already exists.
    EXPECT_TRUE(copy_file_over(src, dst));
    EXPECT_EQ(text_of(dst), "texture");

    // A missing source copies nothing and reports it.
    write_file_atomic(dst, std::string("edited"));
    EXPECT_FALSE(copy_file_over(dir.file("absent"), dst));
    EXPECT_EQ(text_of(dst), "edited");
    // A missing destination folder also gives false.
    EXPECT_FALSE(copy_file_over(src, dir.file("no/dir/x")));
}

TEST(Files, ProgramDirectoryHoldsTheRunningProgram) {
    const std::string dir = program_directory();
    ASSERT_FALSE(dir.empty());
    // The result is absolute and ends in '/', so the executable's bare name can be appended
    // directly.
    EXPECT_EQ(dir.back(), '/');
    EXPECT_EQ(dir.front(), '/');
    char self[4096] = {};
    // readlink writes no terminator; the zeroed buffer with sizeof - 1 keeps one.
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    EXPECT_TRUE(file_exists(dir + file_name_part(self)));
}

TEST(Files, FileNamePart) {
    struct Case {
        const char* path;
        const char* name;
    };
    const Case cases[] = {
        {"/a/b/c.pk1", "c.pk1"},   {"c:\\designs\\room.pk1", "room.pk1"},
        {"plain.pk1", "plain.pk1"}, {"mixed\\dir/x.pk1", "x.pk1"},
        {"dir/", ""},              {"", ""},
        {"/", ""},
    };
    // Both '/' and '\\' count as separators; a trailing separator, a lone "/" and the empty path
    // all give "".
    for (const Case& c : cases) EXPECT_EQ(file_name_part(c.path), c.name) << c.path;
}

}  // namespace
}  // namespace plk
