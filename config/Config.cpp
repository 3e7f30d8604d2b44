#include "config/Config.h"

#include <iterator>
#include <memory>
#include <new>
#include <optional>
#include <utility>

#include "config/IntegerRule.h"
#include "platform/Files.h"
#include "platform/Window.h"
#include "platform/XmlDocument.h"
#include "base/Log.h"

namespace {

const char* const kPlayerSetPaths[] = { "Config//Players//Red", "Config//Players//Green" };
const char* const kPlayerPictureTags[] = {
    "@Up1", "@Up2", "@Down1", "@Down2", "@Left1", "@Left2", "@Right1", "@Right2",
};
const char* const kBombPicturePaths[] = {
    "Config//Bombs//Start", "Config//Bombs//Act", "Config//Bombs//MStop", "Config//Bombs//RStop",
    "Config//Bombs//CStop",
};
static_assert(std::size(kPlayerSetPaths) == std::tuple_size_v<decltype(Config::players)>);
static_assert(std::size(kPlayerPictureTags) == std::tuple_size_v<decltype(Config::players)::value_type>);
static_assert(std::size(kBombPicturePaths) == std::tuple_size_v<decltype(Config::bombs)>);

// None when Config.xml is missing or the document object cannot be made; else the document, empty when
// the file could not be read or is not well-formed. An error raised while loading keeps the document
// as the error left it.
std::unique_ptr<platform::XmlDocument> OpenDocument(const std::string& folder)
{
    std::unique_ptr<platform::XmlDocument> document;
    try {
        const std::string path = folder + "/Config.xml";
        if (platform::GetEntryKind(path) != platform::EntryKind::File) {
            platform::MessageBox("Config.xml is not exist,please check it!", "Hint");
            return nullptr;
        }
        try {
            document = std::make_unique<platform::XmlDocument>();
        } catch (const std::bad_alloc&) {
            WriteLog("Create XML COM error");
            return nullptr;
        }
        document->Load(path);
    } catch (...) {
        platform::MessageBox("Init config rror!", "Hint");
    }
    return document;
}

// A timing keeps its default when its text is not a number or the query fails; only a missing element
// is marked.
void ReadTiming(const platform::XmlDocument& document, const char* location, Timing& timing)
{
    try {
        const platform::XmlNode node = document.SelectSingleNode(location);
        if (!node) {
            timing.missing = true;
            return;
        }
        timing.milliseconds = ReadIntegerOr(node.Text(), timing.milliseconds);
    } catch (...) {
    }
}

void ReadTimings(const platform::XmlDocument& document, Timings& timings)
{
    ReadTiming(document, "Config/StepInterval", timings.step);
    ReadTiming(document, "Config/Bombs/BombInterval", timings.bombFuse);
    ReadTiming(document, "Config/Bombs/BombChangeInterval", timings.bombFlicker);
    ReadTiming(document, "Config/Bombs/BombPowerInterval", timings.blast);
}

// The attribute texts of one child of Cells.
struct CellTexts {
    std::string index;
    std::string rowCells;
    std::string columnCells;
    std::string leftCells;
    std::string topCells;
    std::string canPass;
    std::string canDestroy;
    std::string canEat;
    std::string bitmap;
    std::string equipType;
};

// Nothing when the node lacks one of the ten attributes (comments and text have none at all).
std::optional<CellTexts> ReadCellTexts(const platform::XmlNode& node)
{
    CellTexts texts;
    const std::pair<const char*, std::string*> fields[] = {
        { "@Index", &texts.index },           { "@RowCells", &texts.rowCells },
        { "@ColumnCells", &texts.columnCells }, { "@LeftCells", &texts.leftCells },
        { "@TopCells", &texts.topCells },     { "@CanPass", &texts.canPass },
        { "@CanDestroy", &texts.canDestroy }, { "@CanEat", &texts.canEat },
        { "@Bitmap", &texts.bitmap },         { "@EquipType", &texts.equipType },
    };
    for (const auto& [location, text] : fields) {
        const platform::XmlNode attribute = node.SelectSingleNode(location);
        if (!attribute)
            return std::nullopt;
        *text = attribute.Text();
    }
    return texts;
}

// A flag is set unless its text is exactly "0".
bool ReadFlag(const std::string& text)
{
    return text != "0";
}

std::string LowerAsciiLetters(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// "bg", and every kind the game does not know, gives nothing.
Item ReadItem(const std::string& text)
{
    const std::string lower = LowerAsciiLetters(text);
    if (lower == "morebomb")
        return Item::MoreBombs;
    if (lower == "biggerpower")
        return Item::BiggerBlast;
    return Item::None;
}

// Integer attributes that cannot be read count as 0.
CellRule MakeCellRule(const CellTexts& texts)
{
    return { .index = ReadIntegerOr(texts.index, 0),
             .passable = ReadFlag(texts.canPass),
             .destructible = ReadFlag(texts.canDestroy),
             .eatable = ReadFlag(texts.canEat),
             .item = ReadItem(texts.equipType) };
}

CellLook MakeCellLook(const CellTexts& texts)
{
    return { .rowCells = ReadIntegerOr(texts.rowCells, 0),
             .columnCells = ReadIntegerOr(texts.columnCells, 0),
             .leftCells = ReadIntegerOr(texts.leftCells, 0),
             .topCells = ReadIntegerOr(texts.topCells, 0),
             .picture = texts.bitmap };
}

// The children of Config/Map/Cells in document order. False when there is no such element or a child
// lacks an attribute; the children before it stay read.
bool ReadCells(const platform::XmlDocument& document, CellRules& rules, std::vector<CellLook>& looks)
{
    try {
        const platform::XmlNode cells = document.SelectSingleNode("Config/Map/Cells");
        if (!cells)
            return false;
        for (platform::XmlNode child = cells.FirstChild(); child; child = child.NextSibling()) {
            const std::optional<CellTexts> texts = ReadCellTexts(child);
            if (!texts)
                return false;
            rules.cells.push_back(MakeCellRule(*texts));
            looks.push_back(MakeCellLook(*texts));
            if (rules.cells.back().eatable)
                ++rules.eatableCount;
        }
        return true;
    } catch (...) {
        return false;
    }
}

// An error of the document leaves the name empty, without a line.
PictureName FindPictureName(const platform::XmlDocument& document, const std::string& path, const std::string& tag)
{
    try {
        const platform::XmlNode element = document.SelectSingleNode(path);
        if (!element)
            return { "", "Player node path not find: " + path };
        const platform::XmlNode attribute = element.SelectSingleNode(tag);
        if (!attribute)
            return { "", "Player node tag not find: " + tag };
        return { attribute.Text(), "" };
    } catch (...) {
        return {};
    }
}

void ReadPictureNames(const platform::XmlDocument& document, Config& config)
{
    for (size_t set = 0; set < config.players.size(); ++set)
        for (size_t picture = 0; picture < config.players[set].size(); ++picture)
            config.players[set][picture] = FindPictureName(document, kPlayerSetPaths[set], kPlayerPictureTags[picture]);
    for (size_t picture = 0; picture < config.bombs.size(); ++picture)
        config.bombs[picture] = FindPictureName(document, kBombPicturePaths[picture], "@Bitmap");
    config.panel = FindPictureName(document, "Config//ControlPanel", "@Bitmap");
}

}  // namespace

Config LoadConfig(const std::string& folder)
{
    Config config;
    const std::unique_ptr<platform::XmlDocument> document = OpenDocument(folder);
    if (!document)
        return config;
    config.hasDocument = true;
    ReadTimings(*document, config.play.timings);
    config.cellsRead = ReadCells(*document, config.play.cells, config.looks);
    ReadPictureNames(*document, config);
    return config;
}
