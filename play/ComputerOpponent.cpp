/*
 * Moves and draws the chasing character, planning one step at a time with a fresh A* search over
 * the map. UpdateOpponent runs in each one-human frame and calls Decide only while the game is
 * being played and the step time has passed. Decide builds a maze, searches it, and turns the
 * result first into numeric codes and then into squares. One search state carries the maze, its
 * width and both ends through these stages, so their order matters.
 */
#include "play/ComputerOpponent.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "play/CharacterDrawing.h"
#include "play/Game.h"
#include "platform/Clock.h"
#include "shell/Log.h"

namespace {

// The search state has fixed bounds: a maze row holds the map's columns, a carriage return and a
// line feed within its 100 positions.
constexpr int32_t kMazeRows = 100;
constexpr int32_t kMazeRowLength = 100;
constexpr int32_t kMaxMazeColumns = kMazeRowLength - 2;
constexpr int32_t kNoCost = 8192;
constexpr int32_t kHeadKey = -1;
constexpr int32_t kTailKey = 8192;
constexpr size_t kClosedCapacity = 65536;
constexpr size_t kPathCodeCount = 8192;
constexpr int32_t kEndOfPath = -1;

constexpr char kOpen = ' ';
constexpr char kBlocked = 'o';
constexpr char kPathMark = '+';

// One waiting or expanded square: g counts the steps from the start and parent leads back towards
// it, so a node must outlive its children.
struct SearchNode {
    int32_t g;
    int32_t code;
    const SearchNode* parent;
};

struct OpenEntry {
    SearchNode* node;
    int32_t key;
    OpenEntry* next;
};

// Counts moves along rows and columns, so it is never more than the true number of steps: column
// 1, row 1 to column 4, row 3 gives 3 + 2 = 5.
int32_t Distance(int32_t fromColumn, int32_t fromRow, int32_t toColumn, int32_t toRow)
{
    return std::abs(fromColumn - toColumn) + std::abs(fromRow - toRow);
}

struct SearchTables {
    char maze[kMazeRows][kMazeRowLength] = {};
    int32_t width = 0;   // the map's columns plus one
    int32_t height = 0;  // the map's rows
    int32_t cost[kMazeRows][kMazeRowLength] = {};
    OpenEntry head{ nullptr, kHeadKey, nullptr };
    OpenEntry tail{ nullptr, kTailKey, nullptr };
    std::vector<SearchNode*> closed;
    int32_t startColumn = 0;
    int32_t startRow = 0;
    int32_t goalColumn = 0;
    int32_t goalRow = 0;

    // Counts the carriage-return column as inside, because width is one more than the map's
    // columns; BuildMaze therefore tests against columns as well.
    bool InMaze(int32_t column, int32_t row) const
    {
        return row >= 0 && row < height && column >= 0 && column < width;
    }
    bool IsOpen(int32_t column, int32_t row) const { return InMaze(column, row) && maze[row][column] == kOpen; }
    // With a width of 16, row 2 and column 3 give 35; 35 / 16 and 35 % 16 give them back, as long
    // as the width is unchanged.
    int32_t CodeOf(int32_t column, int32_t row) const { return row * width + column; }
    int32_t KeyOf(const SearchNode& node) const
    {
        return node.g + Distance(node.code % width, node.code / width, goalColumn, goalRow);
    }

    // Puts the node ahead of every entry whose key is not smaller, so among equal keys the node
    // inserted last is taken first. Nothing goes behind the tail.
    void Insert(SearchNode* node)
    {
        const int32_t key = KeyOf(*node);
        OpenEntry* before = &head;
        while (before->next != &tail && before->next->key < key)
            before = before->next;
        before->next = new OpenEntry{ node, key, before->next };
    }

    // The node of the first entry, taken out of the list, or none when the list holds no node.
    SearchNode* TakeFirst()
    {
        OpenEntry* first = head.next;
        if (first == &tail)
            return nullptr;
        head.next = first->next;
        SearchNode* node = first->node;
        delete first;
        return node;
    }

    // Has to run before the first Insert, because until then head leads to nothing rather than to
    // the tail. Costs left from an earlier search would also turn away valid routes.
    void Begin()
    {
        closed.clear();
        for (int32_t row = 0; row < height; ++row) {
            for (int32_t column = 0; column < width; ++column)
                cost[row][column] = kNoCost;
        }
        head.next = &tail;
    }

    // Frees expanded and still waiting nodes alike. The goal's chain runs through them, so it must
    // have been copied out before.
    void Release()
    {
        for (SearchNode* node : closed)
            delete node;
        closed.clear();
        while (SearchNode* node = TakeFirst())
            delete node;
    }
};

// Follows the parents back to the start. The start's own cost stays at kNoCost, so this check is
// what keeps a route from returning there.
bool OnChain(const SearchNode& node, int32_t code)
{
    for (const SearchNode* link = &node; link != nullptr; link = link->parent) {
        if (link->code == code)
            return true;
    }
    return false;
}

// Queues a neighbour one step further than its parent and returns whether it did. The new node
// keeps the parent's address, so after a true result the parent must not be freed yet.
bool Offer(SearchTables& search, SearchNode& parent, int32_t column, int32_t row)
{
    if (!search.IsOpen(column, row))
        return false;
    const int32_t code = search.CodeOf(column, row);
    if (OnChain(parent, code))
        return false;
    const int32_t g = parent.g + 1;
    if (g >= search.cost[row][column])
        return false;
    search.cost[row][column] = g;
    search.Insert(new SearchNode{ g, code, &parent });
    return true;
}

// Best-first search from the start to the goal; the goal's node, or none when there is no path (or
// the closed store is full).
const SearchNode* Search(SearchTables& search)
{
    search.Insert(new SearchNode{ 0, search.CodeOf(search.startColumn, search.startRow), nullptr });
    for (;;) {
        SearchNode* node = search.TakeFirst();
        if (node == nullptr)
            return nullptr;
        // This node has left the open list and is not in closed, so Release would miss it.
        if (search.closed.size() == kClosedCapacity) {
            delete node;
            return nullptr;
        }
        search.closed.push_back(node);
        const int32_t column = node->code % search.width;
        const int32_t row = node->code / search.width;
        if (column == search.goalColumn && row == search.goalRow)
            return node;
        bool accepted = Offer(search, *node, column, row - 1);
        // Offer stands to the left of || so that it runs for each neighbour; the other way round,
        // one success would skip the rest.
        accepted = Offer(search, *node, column, row + 1) || accepted;
        accepted = Offer(search, *node, column - 1, row) || accepted;
        accepted = Offer(search, *node, column + 1, row) || accepted;
        // No child points to a node whose offers were all refused, so it can go at once; it is
        // still the last one in closed.
        if (!accepted) {
            search.closed.pop_back();
            delete node;
        }
    }
}

// The codes from the goal back to the start, ended by -1; a path too long for the table counts as
// none.
void WritePathCodes(const SearchNode* goal, std::vector<int32_t>& codes)
{
    size_t count = 0;
    for (const SearchNode* link = goal; link != nullptr; link = link->parent) {
        // One place is kept for the end mark, so at most 8191 codes fit. A null goal skips the
        // loop and leaves just the mark.
        if (count + 1 == kPathCodeCount) {
            count = 0;
            break;
        }
        codes[count++] = link->code;
    }
    codes[count] = kEndOfPath;
}

int32_t FacingTowards(int32_t facing, const Square& from, const Square& to)
{
    if (to.column == from.column && to.row < from.row)
        return FacingUp;
    if (to.column == from.column && to.row > from.row)
        return FacingDown;
    if (to.row == from.row && to.column < from.column)
        return FacingLeft;
    if (to.row == from.row && to.column > from.column)
        return FacingRight;
    return facing;
}

}  // namespace

struct ComputerOpponent::SearchState : SearchTables {};

ComputerOpponent::ComputerOpponent()
    : m_anPathCode(kPathCodeCount, kEndOfPath), m_pSearch(new SearchState)
{
}

ComputerOpponent::~ComputerOpponent()
{
    delete m_pSearch;
}

bool ComputerOpponent::UpdateOpponent(platform::Screen* destination)
{
    if (m_bHit)
        return true;
    if (TheGame().m_nGameStatus == Playing) {
        const uint32_t now = platform::GetTickCount();
        // An interval of 500 allows a step every 1000 ms at the soonest; the unsigned difference
        // stays right when the tick count wraps.
        if (now - m_dwLastStep >= 2u * static_cast<uint32_t>(m_nStepInterval))
            Decide(now);
    }
    DrawCharacter(destination, m_nSide, m_nFacing, m_nLastFacing, m_nRow, m_nColumn);
    return true;
}

void ComputerOpponent::Decide(uint32_t now)
{
    std::vector<Square>().swap(m_vtPath);
    BuildMaze();
    FindPath();
    DumpPath();

    GameMap& map = TheGame().m_GameMap;
    const Square own{ m_nRow, m_nColumn };
    Square target = own;
    // The path runs from the player to the opponent: with three squares, index 0 is the player, 1
    // the next step and 2 the opponent's own square. Two squares mean the player is adjacent and
    // none means no route; the opponent then stays put.
    if (m_vtPath.size() >= 3)
        target = m_vtPath[m_vtPath.size() - 2];
    target = ClampToGrid(target, map);
    m_nFacing = FacingTowards(m_nFacing, own, target);
    const CellType* cell = map.FindCellType(map.m_ppGrid[target.row][target.column]);
    if (cell != nullptr && cell->CanPass) {
        m_nColumn = target.column;
        m_nRow = target.row;
    }
    // Set even when no step was made, so a blocked opponent also waits the full time before
    // searching again.
    m_dwLastStep = now;
    m_nLastFacing = m_nFacing;
}

// The maze covers as much of the grid as the search state holds; squares beyond it are blocked.
void ComputerOpponent::BuildMaze()
{
    Game& game = TheGame();
    GameMap& map = game.m_GameMap;
    SearchState& search = *m_pSearch;
    const int32_t columns = std::min(std::max(map.m_nColumns, 0), kMaxMazeColumns);
    search.width = columns + 1;
    search.height = std::min(std::max(map.m_nRows, 0), kMazeRows);
    for (int32_t row = 0; row < search.height; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            const CellType* cell = map.FindCellType(map.m_ppGrid[row][column]);
            search.maze[row][column] = cell != nullptr && cell->CanPass ? kOpen : kBlocked;
        }
        search.maze[row][columns] = '\r';
        search.maze[row][columns + 1] = '\n';
    }
    const Player& quarry = game.m_vtPlayer[0];
    search.startColumn = m_nColumn;
    search.startRow = m_nRow;
    search.goalColumn = quarry.m_nColumn;
    search.goalRow = quarry.m_nRow;
    // Both ends are opened whatever cell lies there, or FindPath would refuse to search. The test
    // against columns keeps the carriage return from being overwritten.
    if (search.InMaze(search.startColumn, search.startRow) && search.startColumn < columns)
        search.maze[search.startRow][search.startColumn] = kOpen;
    if (search.InMaze(search.goalColumn, search.goalRow) && search.goalColumn < columns)
        search.maze[search.goalRow][search.goalColumn] = kOpen;
}

void ComputerOpponent::FindPath()
{
    SearchState& search = *m_pSearch;
    // An end outside the maze means no search. The mark in the first place is needed, or the codes
    // of the previous path would be read again.
    if (!search.IsOpen(search.startColumn, search.startRow) || !search.IsOpen(search.goalColumn, search.goalRow)) {
        m_anPathCode[0] = kEndOfPath;
        return;
    }
    search.Begin();
    WritePathCodes(Search(search), m_anPathCode);
    search.Release();
}

void ComputerOpponent::DumpPath()
{
    SearchState& search = *m_pSearch;
    for (size_t i = 0; i < kPathCodeCount && m_anPathCode[i] >= 0; ++i) {
        const int32_t code = m_anPathCode[i];
        const int32_t row = code / search.width;
        const int32_t column = code % search.width;
        search.maze[row][column] = kPathMark;
        m_vtPath.push_back(Square{ row, column });
    }
    std::FILE* file = std::fopen((GetAppFolder() + "/result.dat").c_str(), "wb");
    if (file == nullptr)
        return;
    for (int32_t row = 0; row < search.height; ++row)
        std::fwrite(search.maze[row], 1, static_cast<size_t>(search.width), file);
    std::fclose(file);
}
