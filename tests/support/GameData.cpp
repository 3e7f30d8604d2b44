/*
 * Writes a complete set of small game data into a test's folder: configuration, pictures, sounds
 * and one map. TestConfigXml names the picture files and WriteGameData creates them, so a file
 * name changed in one must be changed in the other. The pictures are single colours from
 * `colours`, and the sounds all hold the same short tone.
 */
#include "support/GameData.h"

#include <cmath>
#include <vector>

#include "sound/Sound.h"
#include "support/Bmp.h"
#include "tools/wav/WavWriter.h"

namespace testsupport {

namespace {

// The order counts: the position is the picture number given to RedPicture and GreenPicture, so 3
// is Down2 and redDown2.bmp is filled with 0xE00003. The names serve both as XML attributes and as
// parts of file names.
const char* const kPictureNames[] = { "Up1", "Up2", "Down1", "Down2", "Left1", "Left2", "Right1", "Right2" };

// The three flags are written as numbers, 0 or 1, in the order pass, destroy, eat. Nothing is
// escaped, so `bitmap` and `equip` must not hold quotes or other XML special characters.
std::string CellXml(int index, int canPass, int canDestroy, int canEat, const char* bitmap, const char* equip)
{
    return "      <Cell Index=\"" + std::to_string(index) +
           "\" RowCells=\"1\" ColumnCells=\"1\" LeftCells=\"0\" TopCells=\"0\" CanPass=\"" + std::to_string(canPass) +
           "\" CanDestroy=\"" + std::to_string(canDestroy) + "\" CanEat=\"" + std::to_string(canEat) +
           "\" Bitmap=\"" + bitmap + "\" EquipType=\"" + equip + "\"/>\n";
}

// One element with eight attributes, such as Up1="redUp1.bmp". The prefix must match the one
// WriteGameData puts before the picture names.
std::string PlayerXml(const char* element, const char* prefix)
{
    std::string xml = "    <" + std::string(element);
    for (const char* name : kPictureNames) {
        xml += ' ';
        xml += name;
        xml += "=\"" + std::string(prefix) + name + ".bmp\"";
    }
    return xml + "/>\n";
}

// 20 ms of a quiet 440 Hz tone.
std::string ShortTone()
{
    // 882 samples at 44100 a second are 0.02 seconds.
    std::vector<float> samples(882);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.2f * std::sin(static_cast<float>(i) * 2.0f * 3.14159265f * 440.0f / 44100.0f);
    return EncodeWav16(samples, 44100);
}

}  // namespace

// The first line is the background index, then come 13 rows of 15 squares. MapWith without cells
// gives the same text.
std::string OpenFieldMap()
{
    std::string text = "0\n";
    for (int row = 0; row < 13; ++row)
        text += "0-0-0-0-0-0-0-0-0-0-0-0-0-0-0\n";
    return text;
}

std::string TestConfigXml(const Timings& timings)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Config>\n";
    xml += "  <StepInterval>" + std::to_string(timings.stepInterval) + "</StepInterval>\n";
    xml += "  <Bombs>\n";
    xml += "    <BombInterval>" + std::to_string(timings.bombInterval) + "</BombInterval>\n";
    xml += "    <BombChangeInterval>" + std::to_string(timings.bombChangeInterval) + "</BombChangeInterval>\n";
    xml += "    <BombPowerInterval>" + std::to_string(timings.bombPowerInterval) + "</BombPowerInterval>\n";
    xml += "    <Pictures>\n";
    xml += "      <Start Bitmap=\"bomb_start.bmp\"/>\n      <Act Bitmap=\"bomb_act.bmp\"/>\n";
    xml += "      <MStop Bitmap=\"blast_centre.bmp\"/>\n      <RStop Bitmap=\"blast_arm.bmp\"/>\n";
    xml += "      <CStop Bitmap=\"blast_end.bmp\"/>\n";
    xml += "    </Pictures>\n  </Bombs>\n";
    xml += "  <Map>\n    <Cells>\n";
    // Cells 0, 101 and 102 can be walked on and eaten, 1 is solid and 2 can only be destroyed.
    // TestRules in PlayFixture.cpp holds the same five cells for tests without files, so keep the
    // two in step.
    xml += CellXml(0, 1, 0, 1, "bg.bmp", "bg");
    xml += CellXml(1, 0, 0, 0, "wall.bmp", "bg");
    xml += CellXml(2, 0, 1, 0, "block.bmp", "bg");
    xml += CellXml(101, 1, 0, 1, "morebomb.bmp", "morebomb");
    xml += CellXml(102, 1, 0, 1, "biggerpower.bmp", "biggerpower");
    xml += "    </Cells>\n  </Map>\n";
    xml += "  <Players>\n" + PlayerXml("Red", "red") + PlayerXml("Green", "green") + "  </Players>\n";
    xml += "  <ControlPanel Bitmap=\"panel.bmp\"/>\n";
    xml += "</Config>\n";
    return xml;
}

void WriteGameData(const TempAppFolder& folder, const Timings& timings, const std::string& mapText)
{
    folder.Write("Config.xml", TestConfigXml(timings));
    folder.Write("Image/bg.bmp", MakeSolidBmp24(40, 40, colours::Background));
    folder.Write("Image/wall.bmp", MakeSolidBmp24(40, 40, colours::Wall));
    folder.Write("Image/block.bmp", MakeSolidBmp24(40, 40, colours::Block));
    folder.Write("Image/morebomb.bmp", MakeSolidBmp24(40, 40, colours::MoreBomb));
    folder.Write("Image/biggerpower.bmp", MakeSolidBmp24(40, 40, colours::BiggerPower));
    // Bombs, blasts and players have pictures 80 high, twice the height of a cell's.
    folder.Write("Image/bomb_start.bmp", MakeSolidBmp24(40, 80, colours::BombStart));
    folder.Write("Image/bomb_act.bmp", MakeSolidBmp24(40, 80, colours::BombAct));
    folder.Write("Image/blast_centre.bmp", MakeSolidBmp24(40, 80, colours::BombMStop));
    folder.Write("Image/blast_arm.bmp", MakeSolidBmp24(40, 80, colours::BombRStop));
    folder.Write("Image/blast_end.bmp", MakeSolidBmp24(40, 80, colours::BombCStop));
    folder.Write("Image/panel.bmp", MakeSolidBmp24(160, 600, colours::Panel));
    for (int picture = 0; picture < 8; ++picture) {
        folder.Write("Image/red" + std::string(kPictureNames[picture]) + ".bmp",
                     MakeSolidBmp24(40, 80, colours::RedPicture(picture)));
        folder.Write("Image/green" + std::string(kPictureNames[picture]) + ".bmp",
                     MakeSolidBmp24(40, 80, colours::GreenPicture(picture)));
    }
    // The file names come from SoundFileOf, so a new cue counted by kCueCount gets its tone
    // without a change here.
    for (int cue = 0; cue < kCueCount; ++cue)
        folder.Write("Sound/" + std::string(SoundFileOf(static_cast<Cue>(cue))), ShortTone());
    // An empty text writes no map file at all, which lets a test start without this map.
    if (!mapText.empty())
        folder.Write("map/only.map", mapText);
}

}  // namespace testsupport
