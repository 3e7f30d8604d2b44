#include "map/MapText.h"

#include <string>

#include "config/IntegerRule.h"

namespace {

// Hands out the lines of a map text, reading no further than it must.
class MapLines {
public:
    explicit MapLines(std::string_view text) : m_text(text) {}

    std::string Next()
    {
        std::string line;
        if (m_cut)
            return line;
        while (m_position < m_text.size()) {
            const char c = m_text[m_position++];
            if (c == '\n') {
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                break;
            }
            line.push_back(c);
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
    std::string_view m_text;
    size_t m_position = 0;
    bool m_cut = false;
};

int32_t CellIndexOf(const std::string& piece)
{
    return ReadIntegerOr(piece, 0);
}

}  // namespace

void ReadMapText(std::string_view text, Field& field)
{
    MapLines lines(text);
    field.background = CellIndexOf(lines.Next());
    for (int32_t row = 0; row < Field::kRows; ++row) {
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
            field.At(Square{ row, column }) = CellIndexOf(piece);
            if (++column == Field::kColumns)
                break;
        }
    }
}
