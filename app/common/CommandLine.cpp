/*
 * Turns the argument list into Options in one pass, then checks the options against each other,
 * and holds the help text. The pass stops at the first bad argument with a message in error.
 * Options that need the window also note their name in windowOption, so the checks after the loop
 * can refuse them with --headless whichever came first. Several numeric limits appear three times,
 * in a test, in its message and in UsageText, and have to be changed together.
 */
#include "common/CommandLine.h"

#include <algorithm>
#include <sstream>

#include "common/ParseNumber.h"

namespace app {

ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    ParseResult r;
    // An alias into the result, so an early return still carries what was parsed before the error.
    // Callers need to look at error before they use the options.
    Options& o = r.options;
    std::string windowOption;  // the first option that needs the window, for the refusal
    // Shared by the options that take one moment in seconds, from 0 to 1000000 inclusive. The test
    // is written as !(out >= 0.0) because from_chars accepts "nan", which compares false with
    // everything: out < 0.0 would let it through.
    auto seconds = [&](const std::string& name, const std::string& v, double& out) {
        if (!ParseNumber(v, out) || !(out >= 0.0) || out > 1.0e6) {
            r.error = name + " needs a number of seconds, got '" + v + "'";
            return false;
        }
        return true;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, so "--data-dir --verbose" makes
        // "--verbose" the folder. Moving i on keeps the loop from reading the value as an option;
        // a stays bound to the option's own name for the messages.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        // Parsing goes on after --help and --version, so a bad argument later in the line still
        // sets error.
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--no-rewards") {
            o.noRewards = true;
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
            // 0 is accepted. Negative counts are refused, which leaves the default -1 to mean that
            // no limit was given.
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
            // Parsing into an unsigned refuses a minus sign and any value too big for the type.
            // The seed is optional, so an explicit 0 is still told apart from no seed.
            if (!ParseNumber(v, s)) {
                r.error = "--seed needs a non-negative whole number, got '" + v + "'";
                return r;
            }
            o.seed = s;
        } else if (a == "--window") {
            if (!value(v)) return r;
            const size_t x = v.find('x');
            int w = 0, h = 0;
            // "720x1440" splits at index 3 into 720 and 1440. The npos test has to come first, as
            // x + 1 would wrap round to 0. Only the first lower-case x splits: "720x1440x2" leaves
            // "1440x2" for the height, which fails because ParseNumber wants the whole text used.
            if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
                w < 64 || h < 64 || w > 16384 || h > 16384) {
                r.error = "--window needs WIDTHxHEIGHT, each from 64 to 16384, got '" + v + "'";
                return r;
            }
            o.windowWidth = w;
            o.windowHeight = h;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
            windowOption = a;
        } else if (a == "--autoplay") {
            o.autoplay = true;
            windowOption = a;
        } else if (a == "--steer") {
            if (!value(o.steerFile)) return r;
            windowOption = a;
        } else if (a == "--screenshot") {
            if (!value(o.screenshotFile)) return r;
            windowOption = a;
        } else if (a == "--screenshot-at") {
            // The seconds helper writes its own message, so both failures return with error
            // already set.
            if (!value(v) || !seconds(a, v, o.screenshotAt)) return r;
            windowOption = a;
        } else if (a == "--screenshot-burst" || a == "--screenshot-burst-song") {
            if (!value(v)) return r;
            // FIRST_S:COUNT:STEP_S
            const size_t c1 = v.find(':');
            // With no first colon c2 becomes npos too, so the single test on c2 below covers both
            // colons.
            const size_t c2 = c1 == std::string::npos ? c1 : v.find(':', c1 + 1);
            Options::ScreenshotBurst b;
            // "2:10:0.5" has its colons at 1 and 4, giving first 2, count 10 (two characters from
            // index 2) and step 0.5. The ranges are asked for positively and then negated, so a
            // "nan" is refused as well. The step must be above 0, or all the pictures would fall
            // on one moment.
            if (c2 == std::string::npos || !ParseNumber(v.substr(0, c1), b.first) ||
                !ParseNumber(v.substr(c1 + 1, c2 - c1 - 1), b.count) || !ParseNumber(v.substr(c2 + 1), b.step) ||
                !(b.first >= 0.0 && b.first <= 1.0e6) || b.count < 1 || b.count > 1000 ||
                !(b.step > 0.0 && b.step <= 3600.0)) {
                r.error = a + " needs FIRST_S:COUNT:STEP_S (seconds from 0, 1 to 1000 pictures, a step above 0), got '" +
                          v + "'";
                return r;
            }
            b.onSongClock = a == "--screenshot-burst-song";
            // Both burst options fill the same field, so a second one is refused, even the same
            // option repeated. Its value is checked first, so a malformed second burst is reported
            // for its format instead.
            if (o.screenshotBurst) {
                r.error = "only one of --screenshot-burst and --screenshot-burst-song, once";
                return r;
            }
            o.screenshotBurst = b;
            windowOption = a;
        } else if (a == "--quit-after") {
            // Parsed into a local so that quitAfter stays empty unless the value is good; an
            // explicit 0 is a real moment and not the same as none.
            double s = 0.0;
            if (!value(v) || !seconds(a, v, s)) return r;
            o.quitAfter = s;
            windowOption = a;
        } else if (a == "--render-scale") {
            double scale = 0.0;
            if (!value(v)) return r;
            // Checked as a double before it is narrowed. Both limits are exact in a float, so the
            // rounding cannot push an accepted scale outside them.
            if (!ParseNumber(v, scale) || !(scale >= 0.5 && scale <= 1.0)) {
                r.error = "--render-scale needs a scale from 0.5 to 1, got '" + v + "'";
                return r;
            }
            o.renderScale = static_cast<float>(scale);
            windowOption = a;
        } else {
            r.error = "unknown option '" + a + "' (see --help)";
            return r;
        }
    }
    // These rules wait until every argument is read, so the order on the command line does not
    // matter. The chain reports one conflict at most, the first that matches.
    if (o.headless && !windowOption.empty()) {
        r.error = windowOption + " needs the window; it cannot be used with --headless";
    } else if (o.autoplay && !o.steerFile.empty()) {
        r.error = "--steer and --autoplay cannot be used together: the script steers instead of the autopilot";
    } else if (o.screenshotFile.empty() && std::find(args.begin(), args.end(), "--screenshot-at") != args.end()) {
        r.error = "--screenshot-at needs --screenshot FILE";
    } else if (o.screenshotFile.empty() && o.screenshotBurst) {
        r.error = "a screenshot burst needs --screenshot FILE";
    } else if (o.screenshotBurst && std::find(args.begin(), args.end(), "--screenshot-at") != args.end()) {
        r.error = "a screenshot burst and --screenshot-at cannot be used together";
    }
    return r;
}

// The defaults and ranges here are plain text, not taken from Options or the parser: "default 60"
// repeats Options::fps, and the log file's name repeats AppLog::kFileName.
std::string UsageText(const std::string& program) {
    std::ostringstream s;
    s << "usage: " << program << " [options]\n"
      << "  --headless         run without a window\n"
      << "  --frames N         run N frames, then quit (saving)\n"
      << "  --fps N            frames a second: exact in headless runs, the window's target\n"
      << "                     until the game sets its own (default 60)\n"
      << "  --window WxH       the window's size (default: as last time, else 1:2 as tall as the\n"
      << "                     display allows); headless, the screen is the game's part of it\n"
      << "  --fullscreen       fill the screen\n"
      << "  --autoplay         the game plays itself: starts, steers, and goes on to the next song\n"
      << "  --steer FILE       as --autoplay, but the car steered by a script of lines '<ms> <lane>'\n"
      << "                     or '<ms> z=<z>' (as quorrand-sim's --steer)\n"
      << "  --screenshot FILE  write a PNG of the window --screenshot-at seconds after start\n"
      << "  --screenshot-at S  when to take it, seconds of the game clock (default 0: the first frame)\n"
      << "  --screenshot-burst FIRST_S:COUNT:STEP_S\n"
      << "                     COUNT screenshots instead, from FIRST_S seconds every STEP_S seconds,\n"
      << "                     FILE numbered from 01 before its extension (shot-01.png, shot-02.png, ...)\n"
      << "  --screenshot-burst-song FIRST_S:COUNT:STEP_S\n"
      << "                     the same, begun on the first frame of a run whose clock (the chart's\n"
      << "                     times) has reached FIRST_S, then every STEP_S seconds of game time\n"
      << "  --quit-after S     quit (saving) S seconds after start\n"
      << "  --render-scale S   draw the 3D scene at S (0.5 to 1) of the window's resolution;\n"
      << "                     default: chosen from the frame times, between 0.5 and 1\n"
      << "  --seed N           seed of the shared random source, for reproducible runs\n"
      << "  --content DIR      content folder (songs, charts, audio, covers)\n"
      << "  --data-dir DIR     private data folder (save file, analytics)\n"
      << "  --assets DIR       packaged assets folder\n"
      << "  --no-rewards       rewarded adverts are never ready (no extra hearts on the ready screen)\n"
      << "  --verbose          the game's debug lines on the console too (they always go to the log file)\n"
      << "  --version          print the version\n"
      << "  --help             this text\n"
      << "\n"
      << "controls:\n"
      << "  Left/Right or A/D      steer (a tap moves one lane, holding keeps sliding)\n"
      << "  Enter or Space         the screen's main button (Start, Continue, Next song, Revive)\n"
      << "  Escape                 pause a run, resume it; back or close on other pages\n"
      << "  Tab                    move the focus through the page's buttons (Enter presses it)\n"
      << "  F11 or Alt+Enter       fullscreen on or off\n"
      << "  mouse                  the left button is a finger: drag to steer, click buttons;\n"
      << "                         the wheel scrolls lists\n"
      << "\n"
      << "The log file is quorrand.log in the data folder (quorrand.log.1 holds the one before).\n";
    return s.str();
}

}  // namespace app
