// A command-line value read as a number, all of it (nothing may follow the digits), in
// no locale.
#pragma once

#include <charconv>
#include <string>

namespace app {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

}  // namespace app
