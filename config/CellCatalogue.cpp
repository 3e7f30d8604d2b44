/*
 * Builds the catalogue of map cells from the children of Config/Map/Cells in the loaded XML
 * document. Each child's attributes are first gathered as plain text, then turned into numbers,
 * flags and an item kind, and last joined by the picture loaded from the Image folder. A missing
 * attribute ends the read with false, while an unreadable number or picture does not.
 */
#include <optional>

#include "config/GameConfig.h"
#include "config/IntegerRule.h"
#include "shell/Log.h"

namespace {

// The attribute texts of one child of Cells, in the order they are read.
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

std::optional<std::string> AttributeText(const platform::XmlNode& node, const char* location)
{
    const platform::XmlNode attribute = node.SelectSingleNode(location);
    if (!attribute)
        return std::nullopt;
    return attribute.Text();
}

// False when the node lacks one of the ten attributes (comments and text have none at all).
bool ReadCellTexts(const platform::XmlNode& node, CellTexts& texts)
{
    // Pairs each attribute with the member of the caller's texts that receives it, so one loop
    // reads them all.
    struct Field {
        const char* location;
        std::string* text;
    };
    const Field fields[] = {
        { "@Index", &texts.index },         { "@RowCells", &texts.rowCells },
        { "@ColumnCells", &texts.columnCells }, { "@LeftCells", &texts.leftCells },
        { "@TopCells", &texts.topCells },   { "@CanPass", &texts.canPass },
        { "@CanDestroy", &texts.canDestroy }, { "@CanEat", &texts.canEat },
        { "@Bitmap", &texts.bitmap },       { "@EquipType", &texts.equipType },
    };
    for (const Field& field : fields) {
        std::optional<std::string> text = AttributeText(node, field.location);
        if (!text)
            return false;
        *field.text = std::move(*text);
    }
    return true;
}

// A flag is set unless its text is exactly "0".
bool ReadFlag(const std::string& text)
{
    return text != "0";
}

// Changes only the bytes A to Z, whatever the locale: "MoreBomb" becomes "morebomb", and other
// bytes pass through as they are.
std::string LowerAsciiLetters(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// An unknown kind of item gives nothing when picked up.
int32_t ReadEquipType(const std::string& text)
{
    const std::string lower = LowerAsciiLetters(text);
    if (lower == "bg")
        return EquipNothing;
    if (lower == "morebomb")
        return EquipMoreBomb;
    if (lower == "biggerpower")
        return EquipBiggerPower;
    return EquipNothing;
}

// Integer attributes that cannot be read count as 0.
CellType MakeCellType(const CellTexts& texts)
{
    CellType cell;
    cell.Index = ReadIntegerOr(texts.index, 0);
    cell.RowCells = ReadIntegerOr(texts.rowCells, 0);
    cell.ColumnCells = ReadIntegerOr(texts.columnCells, 0);
    cell.LeftCells = ReadIntegerOr(texts.leftCells, 0);
    cell.TopCells = ReadIntegerOr(texts.topCells, 0);
    cell.CanPass = ReadFlag(texts.canPass);
    cell.CanDestroy = ReadFlag(texts.canDestroy);
    cell.CanEat = ReadFlag(texts.canEat);
    cell.EquipType = ReadEquipType(texts.equipType);
    return cell;
}

}  // namespace

// Appends to the catalogue without clearing it, while eatableCount starts again from 0. On false,
// cells appended before the failing child stay in the catalogue, so a caller must check the result
// before using either.
bool GameConfig::GetMapCellInfo(std::vector<CellType>& catalogue, int32_t& eatableCount) const
{
    if (!m_pXmlDoc)
        return false;
    try {
        const platform::XmlNode cells = m_pXmlDoc->SelectSingleNode("Config/Map/Cells");
        if (!cells)
            return false;
        eatableCount = 0;
        const std::string imageFolder = GetAppFolder() + "/Image/";
        for (platform::XmlNode child = cells.FirstChild(); child; child = child.NextSibling()) {
            CellTexts texts;
            if (!ReadCellTexts(child, texts))
                return false;
            CellType cell = MakeCellType(texts);
            cell.Bitmap = std::make_unique<Dib>();
            // A picture that fails to load is only logged; the cell still enters the catalogue
            // with its rules and an allocated Dib.
            if (!cell.Bitmap->Load_Bitmap_File(imageFolder + texts.bitmap))
                WriteLog("Load_Bitmap_File error\xA3\xBA" + texts.bitmap);
            // The move hands the cell and its picture to the catalogue, so the count below reads
            // the flag from the texts rather than from the moved cell.
            catalogue.push_back(std::move(cell));
            if (ReadFlag(texts.canEat))
                ++eatableCount;
        }
        return true;
    } catch (...) {
        // Whatever is thrown while reading, also by a failed allocation, reaches the caller as a
        // plain false.
        return false;
    }
}
