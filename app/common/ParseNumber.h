// A command-line value read as a number, all of it (nothing may follow the digits), in
// no locale.
#pragma once

#include <charconv>
#include <string_view>

namespace app {

template <class T>
bool ParseNumber(std::string_view text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace app
