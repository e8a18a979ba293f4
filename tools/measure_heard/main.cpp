// quorrand-measure-heard: what the player hears, measured from a recording of the game's
// output (SDL's disk driver writes the device's raw frames: float32, interleaved). Finds
// the song in the recording, then each common note's effect sound near the beat it was
// charted on, and prints the offsets' figures as one JSON line: how many notes were
// found, the mean, standard deviation, 5th and 95th percentiles of (effect start - charted
// time) in milliseconds, and their trend over the song in milliseconds per minute.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio/VorbisDecoder.h"
#include "measure_heard/HeardMeasure.h"

namespace {

// The four paths have no usable default, so Parse refuses to go on while one is empty. A
// bufferFrames of 0 means the buffer-boundary share is left out of the report.
struct Options {
    std::string recording, song, chart, clip;
    int rate = 48000;
    int channels = 2;
    int bufferFrames = 0;
    double windowMs = 100.0;
    double minScore = 0.5;
    bool perNote = false;
};

// Writes to stderr so that stdout carries nothing but the JSON line. Being noreturn, it lets
// callers go on to use a stream or decoder right after the check without an else branch.
[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "quorrand-measure-heard: %s\n", message.c_str());
    std::exit(1);
}

void Usage() {
    std::printf(
        "usage: quorrand-measure-heard --recording FILE --song OGG --chart JSON --clip OGG [options]\n"
        "  --recording FILE  the game's output as SDL's disk driver wrote it (float32, interleaved)\n"
        "  --rate HZ         the recording's rate (default 48000)\n"
        "  --channels N      the recording's channels (default 2)\n"
        "  --buffer FRAMES   the device's buffer: also report the share of note sounds that\n"
        "                    start on a buffer boundary of the recording\n"
        "  --song OGG        the song that was played\n"
        "  --chart JSON      its chart: the common notes' start times are looked for\n"
        "  --clip OGG        the note-collect effect sound\n"
        "  --window MS       how far from its beat a note's sound is looked for (default 100)\n"
        "  --min-score S     the least normalized correlation that counts as found (default 0.5)\n"
        "  --per-note        also, on stderr, each stretch's song start and each note found: its\n"
        "                    charted time (s) and offset (ms)\n");
}

// Decodes the whole file into memory and mixes it to one channel, still at the file's own rate;
// main resamples the result.
HeardMeasure::Signal Decode(const std::string& path) {
    std::string error;
    std::unique_ptr<engine::VorbisDecoder> decoder = engine::VorbisDecoder::OpenFile(path, &error);
    if (!decoder) Fail("cannot read " + path + ": " + error);
    const int channels = decoder->GetChannels();
    std::vector<float> frames(static_cast<size_t>(decoder->GetTotalFrames()) * static_cast<size_t>(channels));
    long long done = 0;
    while (done < decoder->GetTotalFrames()) {
        // One read may give fewer frames than asked for, hence the loop. Counts are in frames but
        // the buffer is in floats: with 2 channels and 1000 frames done, writing goes on at float
        // 2000.
        const long long n = decoder->Read(frames.data() + done * channels, decoder->GetTotalFrames() - done);
        if (n < 0) Fail("cannot decode " + path + ": " + decoder->GetError());
        // A stream that ends before its stated total would otherwise keep this loop running
        // forever.
        if (n == 0) break;
        done += n;
    }
    // Passes the frames really decoded, not the buffer's size, so the zeros left after a short
    // stream are not taken as audio.
    return HeardMeasure::ToMono(frames.data(), static_cast<size_t>(done), channels, decoder->GetFrequency());
}

HeardMeasure::Signal ReadRecording(const Options& o) {
    // Opened at its end so that tellg gives the file's size; the seek back to the start must come
    // before the read.
    std::ifstream in(o.recording, std::ios::binary | std::ios::ate);
    if (!in) Fail("cannot read " + o.recording);
    const std::streamsize bytes = in.tellg();
    in.seekg(0);
    // Rounds down to whole frames: at 2 channels a frame is 8 bytes, so 8003 bytes give 1000
    // frames and the last 3 bytes are ignored. Parse has already ruled out a channel count of 0,
    // which would divide by zero here.
    const size_t frames = static_cast<size_t>(bytes) / (sizeof(float) * static_cast<size_t>(o.channels));
    std::vector<float> raw(frames * static_cast<size_t>(o.channels));
    in.read(reinterpret_cast<char*>(raw.data()), static_cast<std::streamsize>(raw.size() * sizeof(float)));
    if (frames == 0) Fail(o.recording + " holds no audio");
    // Raw frames carry no header, so rate and channel count are taken from the options as given.
    return HeardMeasure::ToMono(raw.data(), frames, o.channels, o.rate);
}

// The common notes' charted times, in song seconds (a row's st is milliseconds of the song).
std::vector<double> ReadNotes(const std::string& path) {
    std::ifstream in(path);
    if (!in) Fail("cannot read " + path);
    // With exceptions turned off, malformed JSON comes back as a discarded value, which is not an
    // array and so ends in the same message as a wrong top-level type.
    const nlohmann::json rows = nlohmann::json::parse(in, nullptr, false);
    if (!rows.is_array()) Fail(path + " is not a chart (an array of rows)");
    std::vector<double> notes;
    for (const nlohmann::json& row : rows) {
        // The keys are checked first because operator[] on a const json object must not be given a
        // missing key.
        if (!row.is_object() || !row.contains("t") || !row.contains("st")) continue;
        // A t of integer 0 selects a common note; the type tests come before get, which throws on
        // a mismatched type such as a string. An st of 1500 becomes 1.5 seconds.
        if (row["t"].is_number_integer() && row["t"].get<int>() == 0 && row["st"].is_number())
            notes.push_back(row["st"].get<double>() / 1000.0);
    }
    return notes;
}

Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help") {
            Usage();
            std::exit(0);
        }
        // Options without a value must be handled above this loop's value step, which takes the
        // next argument for whatever reaches it.
        if (a == "--per-note") {
            o.perNote = true;
            continue;
        }
        if (i + 1 >= argc) Fail("option " + a + " needs a value (see --help)");
        const std::string v = argv[++i];
        if (a == "--recording")
            o.recording = v;
        else if (a == "--song")
            o.song = v;
        else if (a == "--chart")
            o.chart = v;
        else if (a == "--clip")
            o.clip = v;
        else if (a == "--rate")
            o.rate = std::atoi(v.c_str());
        else if (a == "--channels")
            o.channels = std::atoi(v.c_str());
        else if (a == "--buffer")
            o.bufferFrames = std::atoi(v.c_str());
        else if (a == "--window")
            o.windowMs = std::atof(v.c_str());
        else if (a == "--min-score")
            o.minScore = std::atof(v.c_str());
        else
            Fail("unknown option " + a + " (see --help)");
    }
    if (o.recording.empty() || o.song.empty() || o.chart.empty() || o.clip.empty())
        Fail("--recording, --song, --chart and --clip are all needed (see --help)");
    // atoi gives 0 for text that is not a number, so "--rate abc" is also stopped here.
    if (o.rate < 1000 || o.channels < 1 || o.channels > 8) Fail("--rate or --channels out of range");
    if (o.windowMs <= 0.0) Fail("--window must be above 0");
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    const Options o = Parse(argc, argv);
    const HeardMeasure::Signal recording = ReadRecording(o);
    // Song and clip are brought to the recording's rate so that one sample means the same time in
    // all three signals, and o.rate alone converts positions to seconds.
    const HeardMeasure::Signal music = HeardMeasure::Resample(Decode(o.song), o.rate);
    const HeardMeasure::Signal clip = HeardMeasure::Resample(Decode(o.clip), o.rate);
    const std::vector<double> notes = ReadNotes(o.chart);

    // The alignment comes first: it places the song in the recording, and both the subtraction and
    // the note search below take it as input.
    const HeardMeasure::Alignment alignment = HeardMeasure::AlignMusic(recording, music);
    if (!alignment.found) Fail("the song is not found in " + o.recording);
    const std::vector<float> residual = HeardMeasure::SubtractMusic(recording, music, alignment);
    // Searches the residual, not the recording, so the music does not compete with the clip. The
    // window goes in as seconds: 100 ms becomes 0.1.
    const HeardMeasure::Offsets offsets = HeardMeasure::MatchNotes(residual, o.rate, clip.samples, alignment,
                                                                   notes, o.windowMs / 1000.0, o.minScore);
    const HeardMeasure::Figures f = HeardMeasure::Summarize(offsets);
    if (o.perNote) {
        // Lags are in samples: 2400 at 48000 Hz prints as 50 ms.
        for (const HeardMeasure::Lag& lag : alignment.segments)
            std::fprintf(stderr, "stretch %.1f s: song start %.3f ms, match %.3f\n", lag.songSeconds,
                         lag.samples * 1000.0 / o.rate, lag.score);
        // noteSeconds and offsetsMs run in parallel, one entry for each note found.
        for (size_t i = 0; i < offsets.offsetsMs.size(); ++i)
            std::fprintf(stderr, "%.3f %.2f\n", offsets.noteSeconds[i], offsets.offsetsMs[i]);
    }

    nlohmann::json report;
    report["song_start_s"] = alignment.start.samples / o.rate;
    report["music_match"] = alignment.start.score;
    report["music_drift_ms"] = alignment.driftMs;
    report["notes_charted"] = offsets.charted;
    report["notes_found"] = f.found;
    report["offset_mean_ms"] = f.meanMs;
    report["offset_sd_ms"] = f.sdMs;
    report["offset_p5_ms"] = f.p5Ms;
    report["offset_p95_ms"] = f.p95Ms;
    report["offset_trend_ms_per_min"] = f.trendMsPerMinute;
    // The found count is also the divisor below, so with no notes found the key is absent from the
    // report.
    if (o.bufferFrames > 0 && f.found > 0) {
        // A sound started where the game asked for it lands anywhere in a buffer; one
        // started with the next mix lands on the buffer's first frame.
        int onGrid = 0;
        for (double at : offsets.startSamples) {
            // The distance is taken to the nearer boundary, before or after. With 1024 frames, a
            // start at 2047.7 has phase 1023.7 and lies 0.3 from the next boundary, so it counts;
            // a start at 2050 lies 2 away and does not.
            const double phase = std::fmod(at, static_cast<double>(o.bufferFrames));
            if (std::min(phase, o.bufferFrames - phase) < 0.5) ++onGrid;
        }
        report["on_buffer_boundary"] = static_cast<double>(onGrid) / f.found;
    }
    std::printf("%s\n", report.dump().c_str());
    // With no note found the report is still printed, but the exit status is 1, the same as Fail
    // gives.
    return f.found > 0 ? 0 : 1;
}
