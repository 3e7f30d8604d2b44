// Any bytes as a catalogue of the drawn texts: it is read whole or not at all, and every text looked up
// is either a translation it held or the text as written.
#include <cstdlib>

#include "FuzzSupport.h"
#include "graphics/Texts.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = fuzzsupport::AppFolder() + "/kabloom.mo";
    fuzzsupport::WriteFile(path, data, size);
    std::string problem;
    const Texts texts = Texts::Load(path, problem);
    if (!problem.empty() && texts.Count() != 0)
        std::abort();
    for (const char* text : { kRedWinsText, kBlueWinsText, kDrawText, kStatusLabel, kMillisecondsUnit }) {
        const std::string_view shown = texts(text);
        if (shown.empty() || (shown != text && texts.Find(text) != shown))
            std::abort();
    }
    return 0;
}
