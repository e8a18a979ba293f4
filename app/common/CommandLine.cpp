#include "common/CommandLine.h"

#include <charconv>
#include <sstream>

namespace app {

namespace {
template <class T>
bool ParseNumber(const std::string& text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}
}  // namespace

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--content") {
            if (!value(o.contentDir)) return r;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
        } else if (a == "--assets") {
            if (!value(o.assetsDir)) return r;
        } else if (a == "--frames") {
            if (!value(v)) return r;
            if (!ParseNumber(v, o.frames) || o.frames < 0) {
                r.error = "--frames needs a whole number of frames, got '" + v + "'";
                return r;
            }
        } else if (a == "--fps") {
            if (!value(v)) return r;
            if (!ParseNumber(v, o.fps) || o.fps <= 0 || o.fps > 1000) {
                r.error = "--fps needs a frame rate from 1 to 1000, got '" + v + "'";
                return r;
            }
        } else if (a == "--seed") {
            if (!value(v)) return r;
            unsigned s = 0;
            if (!ParseNumber(v, s)) {
                r.error = "--seed needs a non-negative whole number, got '" + v + "'";
                return r;
            }
            o.seed = s;
        } else {
            r.error = "unknown option '" + a + "' (see --help)";
            return r;
        }
    }
    return r;
}

std::string UsageText(const std::string& program) {
    std::ostringstream s;
    s << "usage: " << program << " [options]\n"
      << "  --headless         run without a window (the only mode so far)\n"
      << "  --frames N         run N frames, then quit (saving)\n"
      << "  --fps N            frames per simulated second in headless runs (default 60)\n"
      << "  --seed N           seed of the shared random source, for reproducible runs\n"
      << "  --content DIR      content folder (songs, charts, audio, covers)\n"
      << "  --data-dir DIR     private data folder (save file, analytics)\n"
      << "  --assets DIR       packaged assets folder\n"
      << "  --help             this text\n";
    return s.str();
}

}  // namespace app
