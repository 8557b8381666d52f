// Feeds arbitrary bytes to the BMP reader: it must either return a bitmap
// whose size matches its pixel buffer and the reader's limit, or throw
// AppError, never read outside the input or crash. The size read from the
// headers alone (the file's start and its length, as the canvas is sized)
// must agree with the decoder.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/bmp.h"
#include "platform/error.h"

namespace {

// The verdict of a call: the size it gave, or its message.
template <typename F>
std::string verdict(F&& call) {
    try {
        const plk::BmpSize s = call();
        return std::to_string(s.width) + "x" + std::to_string(s.height);
    } catch (const plk::AppError& e) {
        return e.what();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    const plk::BmpLimit limit{};
    const std::string decoded = verdict([&] {
        const plk::Bitmap bmp = plk::decode_bmp(file, limit);
        if (bmp.empty() || bmp.bits().size() != static_cast<std::size_t>(bmp.stride()) * bmp.height())
            std::abort();
        if (static_cast<std::int64_t>(bmp.width()) * bmp.height() > limit.max_pixels) std::abort();
        // Touch the corners through the public reader, palette lookups included.
        volatile plk::Color sink = bmp.pixel(0, 0) ^ bmp.pixel(bmp.width() - 1, bmp.height() - 1);
        (void)sink;
        return plk::BmpSize{bmp.width(), bmp.height()};
    });
    // The whole file checked, and only its first 4 KB with the file's length.
    const std::string checked = verdict([&] { return plk::check_bmp(file); });
    const std::string from_head =
        verdict([&] { return plk::check_bmp(file.first(std::min<std::size_t>(size, 4096)), size, limit); });
    if (checked != from_head) std::abort();
    // A size the headers allow may still fail to decode (a run-length stream
    // that breaks off), but a picture that decodes has the headers' size.
    if (decoded.find('x') != std::string::npos && decoded.find(' ') == std::string::npos && decoded != checked)
        std::abort();
    return 0;
}
