// Any bytes as a map file, read as a new game reads it: the map folder hands out a plain file, no
// more of it than a map file can reach, and that part reads into the field just as the whole file does.
#include <cstdlib>
#include <string_view>

#include "FuzzSupport.h"
#include "map/Field.h"
#include "map/MapFolder.h"
#include "map/MapText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static MapFolder maps(fuzzsupport::AppFolder());
    static Field field;  // one field for the whole run, as the game reads map after map into its one field
    fuzzsupport::WriteFile(fuzzsupport::AppFolder() + "/fuzz.map", data, size);
    Field whole = field;
    ReadMapText(std::string_view(reinterpret_cast<const char*>(data), size), whole);
    const std::optional<std::string> text = maps.Read("fuzz.map");
    if (!text || text->size() > kMapTextLimit)
        std::abort();
    ReadMapText(*text, field);
    if (field != whole)
        std::abort();
    return 0;
}
