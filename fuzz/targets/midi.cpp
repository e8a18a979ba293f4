// A community folder's notes.mid: read, its guitar part taken at every difficulty, and a
// chart generated around the notes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "import/ChartGenerator.h"
#include "import/MidiReader.h"
#include "import/SongFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto file = CarGame::MidiReader::Read(std::span(data, size), error);
    if (!file) return 0;
    music_analysis::Analysis analysis;
    analysis.duration = 60;
    analysis.bpm = 120;
    for (int d = 0; d <= 3; ++d) {
        const auto notes = CarGame::GuitarPart::Notes(*file, static_cast<CarGame::GuitarDifficulty>(d), 0.1);
        // Real parts hold a few thousand notes; the generator's cost grows with their square.
        if (notes.size() <= 4000)
            (void)CarGame::GenerateChart({&analysis, CarGame::ImportDifficulty::Hard, notes});
    }
    return 0;
}
