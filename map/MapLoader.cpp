#include "map/GameMap.h"

#include <fstream>
#include <iterator>
#include <utility>

#include "config/IntegerRule.h"
#include "platform/Files.h"
#include "shell/Log.h"

namespace {

// Hands out the lines of a map file. A line ends at a line feed, and a carriage return just before it
// belongs to the line end. A line is cut after its 199th character, and every line after a cut one, like
// every line after the end of the file, reads as empty.
class MapLines {
public:
    explicit MapLines(std::string bytes) : m_bytes(std::move(bytes)) {}

    std::string Next()
    {
        if (m_cut || m_position >= m_bytes.size())
            return {};
        const size_t feed = m_bytes.find('\n', m_position);
        const size_t end = feed == std::string::npos ? m_bytes.size() : feed;
        std::string line = m_bytes.substr(m_position, end - m_position);
        m_position = end == m_bytes.size() ? end : end + 1;
        if (feed != std::string::npos && !line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > kMaxLineLength) {
            line.resize(kMaxLineLength);
            m_cut = true;
        }
        return line;
    }

private:
    static constexpr size_t kMaxLineLength = 199;
    std::string m_bytes;
    size_t m_position = 0;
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
    if (platform::GetEntryKind(path) == platform::EntryKind::File)
        file.open(path, std::ios::binary);
    if (!file.is_open()) {
        WriteLog("Load map file error");
        return false;
    }
    std::string bytes { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
    MapLines lines(std::move(bytes));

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
