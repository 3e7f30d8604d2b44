#include "play/PathSearch.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Every search ends far within any bound: each square joins the list only with fewer steps than
// before, and no chain of parents passes a square twice.
struct Node {
    int32_t steps;
    Square square;
    int32_t parent;  // index in the search's nodes, -1 for the start
};

struct OpenEntry {
    int32_t node;
    int32_t key;
};

int32_t Distance(Square from, Square to)
{
    return std::abs(from.column - to.column) + std::abs(from.row - to.row);
}

class Search {
public:
    Search(const Maze& maze, Square goal) : m_maze(maze), m_goal(goal)
    {
        m_steps.fill(kNoSteps);
    }

    std::vector<Square> Run(Square start)
    {
        Insert(Node{ 0, start, -1 });
        while (!m_open.empty()) {
            const int32_t index = m_open.back().node;
            m_open.pop_back();
            const Node node = m_nodes[static_cast<size_t>(index)];
            if (node.square == m_goal)
                return PathTo(index);
            const Square at = node.square;
            Offer(index, Square{ at.row - 1, at.column });
            Offer(index, Square{ at.row + 1, at.column });
            Offer(index, Square{ at.row, at.column - 1 });
            Offer(index, Square{ at.row, at.column + 1 });
        }
        return {};
    }

private:
    static constexpr int32_t kNoSteps = 8192;

    int32_t& StepsTo(Square square) { return m_steps[static_cast<size_t>(square.row * Maze::kWidth + square.column)]; }

    bool OnChain(int32_t index, Square square) const
    {
        for (int32_t link = index; link >= 0; link = m_nodes[static_cast<size_t>(link)].parent) {
            if (m_nodes[static_cast<size_t>(link)].square == square)
                return true;
        }
        return false;
    }

    void Offer(int32_t parent, Square square)
    {
        if (!m_maze.IsOpen(square) || OnChain(parent, square))
            return;
        const int32_t steps = m_nodes[static_cast<size_t>(parent)].steps + 1;
        if (steps >= StepsTo(square))
            return;
        StepsTo(square) = steps;
        Insert(Node{ steps, square, parent });
    }

    // The list is kept with its first entry at the back: a new entry goes after every entry whose key
    // is not smaller, so it is taken before them.
    void Insert(const Node& node)
    {
        const int32_t key = node.steps + Distance(node.square, m_goal);
        m_nodes.push_back(node);
        const auto place = std::partition_point(m_open.begin(), m_open.end(),
                                                [key](const OpenEntry& entry) { return entry.key >= key; });
        m_open.insert(place, OpenEntry{ static_cast<int32_t>(m_nodes.size() - 1), key });
    }

    std::vector<Square> PathTo(int32_t index) const
    {
        std::vector<Square> path;
        for (int32_t link = index; link >= 0; link = m_nodes[static_cast<size_t>(link)].parent)
            path.push_back(m_nodes[static_cast<size_t>(link)].square);
        return path;
    }

    const Maze& m_maze;
    Square m_goal;
    std::array<int32_t, Field::kRows * Maze::kWidth> m_steps{};
    std::vector<Node> m_nodes;
    std::vector<OpenEntry> m_open;
};

}  // namespace

std::vector<Square> FindPath(const Maze& maze, Square start, Square goal)
{
    if (!maze.IsOpen(start) || !maze.IsOpen(goal))
        return {};
    return Search(maze, goal).Run(start);
}
