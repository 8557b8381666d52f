// Typed lengths: arbitrary bytes as the text of a length, read in each of
// the three ways. A length is finite and not negative; anything else is
// refused with a one-line message that shows control bytes escaped.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "design/length_input.h"
#include "platform/error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const plk::BareLength bare :
         {plk::BareLength::Refused, plk::BareLength::Millimetre, plk::BareLength::Inch}) {
        try {
            const double mm = plk::parse_length(text, bare);
            if (!std::isfinite(mm) || mm < 0) __builtin_trap();
        } catch (const plk::AppError& e) {
            for (const char* c = e.what(); *c != '\0'; ++c)
                if (static_cast<unsigned char>(*c) < 0x20) __builtin_trap();
        }
    }
    return 0;
}
