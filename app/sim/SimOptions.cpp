/*
 * Turns the simulator's command-line arguments into SimOptions and holds the help text that
 * describes them. Parsing goes through the arguments once, checks numbers as they are read and
 * stops at the first bad argument, leaving a message in the result's error. Rules that involve two
 * options are checked after the loop, so options may come in any order. The help text repeats
 * limits and names by hand, so a change to an option needs one there too.
 */
#include "sim/SimOptions.h"

#include <cmath>
#include <sstream>

#include "common/ParseNumber.h"

namespace sim {

using app::ParseNumber;

// args must not include the program name, as a word that is no known option is an error. After a
// failure the options hold whatever was parsed before it. A repeated option with a value
// overwrites the earlier one.
SimParseResult ParseSimCommandLine(const std::vector<std::string>& args) {
    SimParseResult r;
    SimOptions& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string v;
        // Captures by reference so that it can advance i; the loop's own ++i then moves past the
        // value, while a still names the option. The next word is taken as it stands, so "--song
        // --fps" fails with '--fps' as the song id.
        auto value = [&] {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        // Help and version only set a flag; the words after them are still checked, so an unknown
        // option there is an error.
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--ad-ready") {
            o.adReady = true;
        } else if (a == "--content") {
            if (!value()) return r;
            o.contentDir = v;
        } else if (a == "--data-dir") {
            if (!value()) return r;
            o.dataDir = v;
        } else if (a == "--assets") {
            if (!value()) return r;
            o.assetsDir = v;
        } else if (a == "--steer") {
            if (!value()) return r;
            // Only the path is kept; the script is not opened here.
            o.steerFile = v;
        } else if (a == "--song") {
            if (!value()) return r;
            int id = 0;
            if (!ParseNumber(v, id) || id <= 0) {
                r.error = "--song needs a song id (a positive whole number), got '" + v + "'";
                return r;
            }
            // Stays unset when not given: the runner then takes the first song of the list, or a
            // new player's own song.
            o.song = id;
        } else if (a == "--fps") {
            if (!value()) return r;
            // The runner divides 1.0 by this to get a frame's length, so zero must not get
            // through; 1000 means frames of 1 ms.
            if (!ParseNumber(v, o.fps) || o.fps <= 0 || o.fps > 1000) {
                r.error = "--fps needs a frame rate from 1 to 1000, got '" + v + "'";
                return r;
            }
        } else if (a == "--jitter") {
            if (!value()) return r;
            // NaN compares false with everything, so the sign test alone would let it pass;
            // isfinite stops it, and infinity too. The upper limit waits until after the loop, as
            // --fps may still follow.
            if (!ParseNumber(v, o.jitterMs) || !std::isfinite(o.jitterMs) || o.jitterMs < 0.0) {
                r.error = "--jitter needs a non-negative number of milliseconds, got '" + v + "'";
                return r;
            }
        } else if (a == "--revive") {
            if (!value()) return r;
            if (!ParseNumber(v, o.revives) || o.revives < 0) {
                r.error = "--revive needs a non-negative whole number, got '" + v + "'";
                return r;
            }
        } else if (a == "--seed") {
            if (!value()) return r;
            unsigned s = 0;
            if (!ParseNumber(v, s)) {
                r.error = "--seed needs a non-negative whole number, got '" + v + "'";
                return r;
            }
            // An explicit 0 is kept apart from no seed, for which the runner's jitter starts from
            // 1.
            o.seed = s;
        } else if (a == "--max-seconds") {
            if (!value()) return r;
            double s = 0.0;
            if (!ParseNumber(v, s) || !std::isfinite(s) || s <= 0.0) {
                r.error = "--max-seconds needs a positive number of seconds, got '" + v + "'";
                return r;
            }
            // The runner compares this with the sum of frame lengths, not with wall time.
            o.maxSeconds = s;
        } else if (a == "--soak") {
            if (!value()) return r;
            double s = 0.0;
            if (!ParseNumber(v, s) || !std::isfinite(s) || s <= 0.0) {
                r.error = "--soak needs a positive number of seconds, got '" + v + "'";
                return r;
            }
            // Stays unset without --soak, which is how the check after the loop knows whether a
            // soak was asked for.
            o.soakSeconds = s;
        } else if (a == "--max-songs") {
            if (!value()) return r;
            int n = 0;
            if (!ParseNumber(v, n) || n <= 0) {
                r.error = "--max-songs needs a positive whole number, got '" + v + "'";
                return r;
            }
            o.maxSongs = n;
        } else {
            // Option and value must be separate words: --fps=60 matches no name above and ends
            // here.
            r.error = "unknown option '" + a + "' (see --help)";
            return r;
        }
    }
    // These checks do not return, so when several fail the last message is the one reported.
    if (o.autoplay && !o.steerFile.empty()) r.error = "--steer and --autoplay both steer: give one of them";
    if (o.maxSongs && !o.soakSeconds) r.error = "--max-songs is for a soak: give --soak too";
    // A jitter as long as the frame could give a frame of no length. At 60 fps a frame is 16.67
    // ms, so 16 passes and 17 is refused.
    if (o.jitterMs >= 1000.0 / o.fps)
        r.error = "--jitter must stay below a frame's length (" + std::to_string(1000.0 / o.fps) +
                  " ms at --fps " + std::to_string(o.fps) + ")";
    return r;
}

// Only builds the text; printing is left to the caller. The 12 road units a second are
// SimFinger::kMaxUnitsPerSecond, statuses 0 and 2 to 5 match LevelRunner::Outcome, and the report
// keys match RunReport::ToJson, so these must change together.
std::string SimUsageText() {
    std::ostringstream s;
    s << "usage: quorrand-sim [options]\n"
      << "Plays one song through the real game and its screens, headless, as fast as the\n"
      << "machine allows, and prints a JSON report as the last line of standard output.\n"
      << "\n"
      << "  --content DIR      content folder (songs, charts, audio, covers)\n"
      << "  --data-dir DIR     private data folder (save file, analytics); created when missing\n"
      << "  --assets DIR       packaged assets folder (tables, templates, pictures, sounds)\n"
      << "  --song ID          the song to play (default: a new player's first song, else the\n"
      << "                     first song of the list); for a new player it must be that song\n"
      << "  --fps N            frames per simulated second (default 60); each lasts exactly 1/N s\n"
      << "  --jitter MS        uneven frames: each lasts 1/N s plus an amount drawn evenly from\n"
      << "                     -MS..+MS milliseconds (below a frame's length), from the seed\n"
      << "  --steer FILE       steering script: lines '<ms> <lane>' (lane 1 to 5) or '<ms> z=<z>';\n"
      << "                     from that moment of the game clock a finger drags the car there,\n"
      << "                     at most 12 road units a second; blank lines and '#' lines ignored\n"
      << "  --autoplay         steer by itself toward notes, cups, gold and keys and away from\n"
      << "                     obstacles, through the same finger and limit\n"
      << "  --revive N         on a fail, revive while fewer than N revives were used (default 0)\n"
      << "  --seed N           seed of the shared random source\n"
      << "  --ad-ready         rewarded adverts are ready: take the two extra hearts first\n"
      << "  --max-seconds S    give up after S simulated seconds (default 900; in a soak, on\n"
      << "                     one song)\n"
      << "  --soak S           a soak instead of one song: songs back to back for S seconds of\n"
      << "                     wall-clock time (the song under way when they are over is left\n"
      << "                     unfinished), each settlement left by its next-song button and\n"
      << "                     every second one by its home button and the next song's entry,\n"
      << "                     with a loss of focus (which saves) after each song\n"
      << "  --max-songs N      a soak also stops after N songs\n"
      << "  --verbose          the game's debug lines on the console too (they always go to\n"
      << "                     quorrand.log in the data folder)\n"
      << "  --version          print the version\n"
      << "  --help             this text\n"
      << "\n"
      << "Report keys: song, result (completed, failed, none), revives, score, stars, gold,\n"
      << "notes, gold_props, combo, hearts, keys, clock_s, clock_gap_ms_max, frames, wall_ms, "
         "allocs_in_run.\n"
      << "Exit status: 0 the settlement was reached; 2 a usage error; 3 gave up at\n"
      << "--max-seconds; 4 the game gave up (start-up or song loading could not complete);\n"
      << "5 stopped by SIGTERM or SIGINT (the game saved once; a second signal ends it at\n"
      << "once, without saving, with 128 + the signal); 6 the save at quit failed.\n"
      << "\n"
      << "A soak prints one JSON line per song as it ends: soak_song (1, 2, ...), song,\n"
      << "result, revives, score, stars, gold, clock_s, frames, wall_s (since the soak began),\n"
      << "rss_kb and hwm_kb (VmRSS and VmHWM), open_files, save (\"ok\" or why the focus\n"
      << "loss's save was not written), saves (written so far) and allocs_in_run (so far);\n"
      << "then a summary as the last line: soak \"summary\", stopped (time, songs, or why),\n"
      << "wall_s, songs, completed, failed, rss_start_kb, rss_first_song_kb, rss_end_kb,\n"
      << "rss_growth_kb_per_hour (after the first song to the end; null before a second),\n"
      << "rss_halfway_kb and rss_growth_second_half_kb_per_hour (from the song halfway\n"
      << "through), hwm_kb, open_files_start, max_open_files, saves, save_failures,\n"
      << "last_save_failure, quit_save, allocs_in_run. Exit status: 0 the time or the songs\n"
      << "were played; 3 one song outlasted --max-seconds; 4, 5 as above; 6 a save failed.\n";
    return s.str();
}

}  // namespace sim
