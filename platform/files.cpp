#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <optional>
#include <random>
#include <string>

#include "platform/error.h"

namespace plk {

namespace {

// Closes a descriptor on every path out of a function.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { close(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Closes now and reports whether the close succeeded (a late write error
    // on some file systems shows up only here).
    bool close() {
        if (fd_ < 0) return true;
        const int r = ::close(fd_);
        fd_ = -1;
        return r == 0;
    }

private:
    int fd_;
};

bool write_all(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// The file a path names once symbolic links are followed, so that replacing
// a linked file keeps the link and updates what it points at.
std::string resolved_target(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr) return path;  // dangling link: replace the link itself
    std::string out(real);
    std::free(real);
    return out;
}

// Opens a new, unique file beside target; fills temp_path with its name. The
// name is short (".plk" and six letters or digits) so that it fits wherever
// the target's own name does, however long that is. Opened with the given
// mode, which the umask trims as for any new file (mkstemp would force 0600).
int create_temp_beside(const std::string& target, mode_t mode, std::string& temp_path) {
    static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    const std::size_t slash = target.rfind('/');
    const std::string dir = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    std::random_device entropy;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::uint32_t bits = entropy();
        std::string tag;
        for (int i = 0; i < 6; ++i, bits /= 36) tag += kDigits[bits % 36];
        temp_path = dir + ".plk" + tag;
        const int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) return fd;
        if (errno != EEXIST) return -1;
    }
    return -1;
}

// Rewrites an existing regular file through its own descriptor: emptied,
// written, flushed. False when it cannot be opened for writing or any step
// fails.
bool write_in_place(const std::string& target, const std::uint8_t* data, std::size_t size) {
    // Non-blocking, so that a named pipe put there in the meantime cannot make
    // the open wait; it is refused below as not a regular file.
    Fd fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    if (!fd.ok() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    bool ok = ::ftruncate(fd.get(), 0) == 0 && write_all(fd.get(), data, size) && ::fsync(fd.get()) == 0;
    if (!fd.close()) ok = false;
    return ok;
}

// Whether an existing regular file can be opened for writing; it is left as it is.
bool writable_in_place(const std::string& target) {
    Fd fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    return fd.ok() && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode);
}

AppError cannot_create(const std::string& path) { return AppError("Cannot create file " + path); }

// Why an existing target cannot be replaced by a new file, or nothing: a
// folder cannot be written as a file (renaming over it would fail anyway),
// and a device, named pipe or socket would be replaced by a plain file.
// Symbolic links are followed; an absent target is fine.
std::optional<AppError> unwritable_target(const std::string& target, const std::string& path) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return std::nullopt;
    if (S_ISDIR(st.st_mode)) return cannot_create(path);
    return AppError(path + " is not a regular file");
}

}  // namespace

bool file_exists(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool copy_file_over(const std::string& src, const std::string& dst) {
    try {
        write_file_atomic(dst, read_file_bytes(src));
        return true;
    } catch (const AppError&) {
        return false;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

namespace {

// Reads at most max_bytes of a regular file; file_size gets its length.
std::vector<std::uint8_t> read_regular_file(const std::string& path, std::size_t max_bytes,
                                            std::uint64_t& file_size) {
    // Non-blocking open: a named pipe would otherwise wait here for a writer.
    Fd fd(path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat st {};
    // Only regular files: a directory cannot be read, a device may never end.
    if (!fd.ok() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        throw AppError("Cannot open file " + path);
    file_size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(file_size, max_bytes)));
    std::uint8_t buffer[65536];
    while (bytes.size() < max_bytes) {
        const ssize_t n = ::read(fd.get(), buffer, std::min(sizeof buffer, max_bytes - bytes.size()));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw AppError("Cannot open file " + path);
        }
        if (n == 0) break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    // A file that grew while it was read: what was read is its length now.
    file_size = std::max<std::uint64_t>(file_size, bytes.size());
    return bytes;
}

}  // namespace

std::vector<std::uint8_t> read_file_bytes(const std::string& path) {
    std::uint64_t size = 0;
    return read_regular_file(path, std::numeric_limits<std::size_t>::max(), size);
}

std::vector<std::uint8_t> read_file_head(const std::string& path, std::size_t max_bytes, std::uint64_t& file_size) {
    return read_regular_file(path, max_bytes, file_size);
}

void check_output_file(const std::string& path) {
    if (path.empty()) return;
    if (std::optional<AppError> e = unwritable_target(resolved_target(path), path)) throw *e;
}

void write_file_atomic(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    OutputBatch batch;
    batch.stage(path, bytes);
    batch.commit();
}

void write_file_atomic(const std::string& path, const std::string& text) {
    OutputBatch batch;
    batch.stage(path, text);
    batch.commit();
}

OutputBatch::~OutputBatch() { discard(); }

void OutputBatch::discard() {
    for (const Staged& s : staged_)
        if (!s.temp.empty()) ::unlink(s.temp.c_str());
    staged_.clear();
}

void OutputBatch::stage(const std::string& path, const std::string& text) {
    stage(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void OutputBatch::stage(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (path.empty()) throw cannot_create(path);
    Staged s{path, resolved_target(path), {}, {}};
    // An existing file keeps its permissions; a new one gets 0644 less the umask.
    mode_t mode = 0644;
    bool exists = false;
    struct stat st {};
    if (std::optional<AppError> e = unwritable_target(s.target, path)) throw *e;
    if (::stat(s.target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
        exists = true;
    }
    Fd fd(create_temp_beside(s.target, mode, s.temp));
    if (!fd.ok()) {
        const int err = errno;
        s.temp.clear();
        // The folder refuses new files (not writable, or a read-only mount),
        // yet a writable file already there should still be updatable, as the
        // user expects: it is rewritten in place at commit. That gives up what
        // the rename protects against, a failure part-way leaving the file cut
        // short, but there is no other way to update it.
        if (exists && (err == EACCES || err == EPERM || err == EROFS) && writable_in_place(s.target)) {
            s.in_place.assign(bytes.begin(), bytes.end());
            staged_.push_back(std::move(s));
            return;
        }
        throw cannot_create(path);
    }
    bool ok = write_all(fd.get(), bytes.data(), bytes.size());
    if (ok && exists) ok = ::fchmod(fd.get(), mode) == 0;
    // Flushed before the rename so a crash cannot leave an empty file in place
    // of the old one.
    if (ok) ok = ::fsync(fd.get()) == 0;
    if (!fd.close()) ok = false;
    if (!ok) {
        ::unlink(s.temp.c_str());
        throw cannot_create(path);
    }
    staged_.push_back(std::move(s));
}

void OutputBatch::commit() {
    // A target that has become a device or a pipe since it was staged is
    // still refused before anything is replaced.
    for (const Staged& s : staged_)
        if (std::optional<AppError> e = unwritable_target(s.target, s.path)) throw *e;
    // Files rewritten in place first: they can still fail for want of room,
    // and no other target has been touched yet.
    for (const Staged& s : staged_)
        if (s.temp.empty() && !write_in_place(s.target, s.in_place.data(), s.in_place.size()))
            throw cannot_create(s.path);
    for (Staged& s : staged_) {
        if (s.temp.empty()) continue;
        if (::rename(s.temp.c_str(), s.target.c_str()) != 0) throw cannot_create(s.path);
        s.temp.clear();
    }
    staged_.clear();
}

std::string program_directory() {
    std::string buffer(PATH_MAX, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return "./";
    buffer.resize(static_cast<std::size_t>(n));
    const std::size_t slash = buffer.rfind('/');
    if (slash == std::string::npos) return "./";
    return buffer.substr(0, slash + 1);
}

std::string file_name_part(const std::string& path) {
    const std::size_t cut = path.find_last_of("/\\");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

namespace {

std::filesystem::path normalised_path(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path, ec);
    if (ec) p = path;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : resolved.lexically_normal();
}

}  // namespace

bool same_file(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return false;
    struct stat sa {};
    struct stat sb {};
    if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return normalised_path(a) == normalised_path(b);
}

}  // namespace plk
