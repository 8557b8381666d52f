#pragma once
// Small file and process helpers.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace plk {

bool file_exists(const std::string& path);
// Copies src over dst; false when it fails (nothing thrown).
bool copy_file_over(const std::string& src, const std::string& dst);
// Whole file as bytes; throws AppError("Cannot open file <path>").
std::vector<std::uint8_t> read_file_bytes(const std::string& path);
// The first `max_bytes` of a file (all of a shorter one), and its whole
// length in file_size. Errors as read_file_bytes's.
std::vector<std::uint8_t> read_file_head(const std::string& path, std::size_t max_bytes, std::uint64_t& file_size);
// Refuses an output path that names something other than a regular file,
// also through a symbolic link: a device, a named pipe or a socket gives
// AppError("<path> is not a regular file") (a new file renamed over it would
// replace it), a folder AppError("Cannot create file <path>"). An absent
// path passes: writing creates it.
void check_output_file(const std::string& path);

// Writes bytes to a temporary file in the same directory, then renames it over
// path, so the old file survives any failure. When the directory refuses the
// temporary file but path is an existing writable file, that file is rewritten
// in place instead. Throws check_output_file's errors for a target that is
// not a regular file, else AppError("Cannot create file <path>").
void write_file_atomic(const std::string& path, const std::vector<std::uint8_t>& bytes);
void write_file_atomic(const std::string& path, const std::string& text);

// Several output files written as one: stage() checks each target as
// write_file_atomic does and writes its bytes to a temporary file beside it;
// commit() then renames them all over their targets. Until commit() nothing of
// the user's is touched, and a batch destroyed uncommitted removes its
// temporary files, so a failure anywhere leaves every target as it was. Only
// the renames themselves come after the first target is replaced. Errors are
// write_file_atomic's.
class OutputBatch {
public:
    OutputBatch() = default;
    ~OutputBatch();
    OutputBatch(const OutputBatch&) = delete;
    OutputBatch& operator=(const OutputBatch&) = delete;

    void stage(const std::string& path, std::span<const std::uint8_t> bytes);
    void stage(const std::string& path, const std::string& text);
    // Replaces every staged target. A batch commits once; staging after that
    // starts a new batch.
    void commit();

private:
    struct Staged {
        std::string path;    // as given, for messages
        std::string target;  // where it goes, symbolic links followed
        std::string temp;    // the temporary file; empty when written in place
        std::vector<std::uint8_t> in_place;  // the bytes to write in place
    };
    void discard();
    std::vector<Staged> staged_;
};
// Directory of the running program, ending in '/'.
std::string program_directory();
// The last path component ("/a/b/c.pk1" -> "c.pk1"; also splits on '\\').
std::string file_name_part(const std::string& path);
// True when both paths name the same file: the same device and inode when
// both exist (so links and other spellings count), else the same absolute
// path once "." and ".." and the symbolic links of existing folders are
// resolved (for a file that is yet to be written).
bool same_file(const std::string& a, const std::string& b);

}  // namespace plk
