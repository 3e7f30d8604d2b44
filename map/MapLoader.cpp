#include "map/GameMap.h"

#include <fstream>

#include "config/IntegerRule.h"
#include "platform/Files.h"
#include "shell/Log.h"

namespace {

// Hands out the lines of a map file, reading no further than it must. A line ends at a line feed,
// and a carriage return just before it belongs to the line end. A line is cut after its 199th
// character, and every line after a cut one, like every line after the end of the file, reads as empty.
class MapLines {
public:
    explicit MapLines(std::istream& file) : m_file(file) {}

    std::string Next()
    {
        std::string line;
        if (m_cut)
            return line;
        for (int c = m_file.get(); c != std::char_traits<char>::eof(); c = m_file.get()) {
            if (c == '\n') {
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                break;
            }
            line.push_back(static_cast<char>(c));
            if (line.size() > kMaxLineLength + 1)  // room for a carriage return before the line feed
                break;
        }
        if (line.size() > kMaxLineLength) {
            line.resize(kMaxLineLength);
            m_cut = true;
        }
        return line;
    }

private:
    static constexpr size_t kMaxLineLength = 199;
    std::istream& m_file;
    bool m_cut = false;
};

// A piece that holds no number is read as 0.
int32_t CellIndexOf(const std::string& piece)
{
    return ReadIntegerOr(piece, 0);
}

}  // namespace

bool GameMap::LoadMap(const std::string& path)
{
    std::ifstream file;
    if (platform::IsRegularFile(path))
        file.open(path, std::ios::binary);
    if (!file.is_open()) {
        WriteLog("Load map file error");
        return false;
    }
    MapLines lines(file);

    m_nBackgroundIndex = CellIndexOf(lines.Next());
    for (int32_t row = 0; row < m_nRows; ++row) {
        std::string remaining = lines.Next();
        int32_t column = 0;
        while (!remaining.empty()) {
            // A '-' at the very start is the sign of a number, and that number ends the line.
            const size_t dash = remaining.find('-');
            std::string piece;
            if (dash != std::string::npos && dash > 0) {
                piece = remaining.substr(0, dash);
                remaining.erase(0, dash + 1);
            } else {
                piece = std::move(remaining);
                remaining.clear();
            }
            m_ppGrid[row][column] = CellIndexOf(piece);
            if (++column == m_nColumns)
                break;
        }
    }
    return true;
}
