// The puzzle board: cells, coordinates, the row-major board with its neighbour queries, and its
// growing and shrinking by whole columns and rows. Plain records, saved with the level that holds them.
//
// x is the column and y the row, both from 0; Up is y + 1 and Right is x + 1. Cell (x, y) is at
// index x + y * xCount. Cells are shared objects: a board hands out the cell itself, so the puzzle's
// views and the generator change the board they read.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/template/items.h"
#include "platform/describe.h"
#include "platform/engine.h"

// One cell.
class Lattice {
public:
    bool isNull = false;       // a hole: not part of the board, never drawn, never on a path
    bool isItemPoint = false;  // an endpoint of a pair
    bool isLinePoint = false;  // a line mark
    eng::Ref<eng::GameObject> latticeObject;  // the cell's view in the puzzle's grid; none elsewhere
    eng::Ref<Item> _item;
    int _x = 0;
    int _y = 0;

    Item* item() const { return _item.get(); }
    void set_item(Item* i) { _item = i; }
    int x() const { return _x; }
    int y() const { return _y; }

    // A new cell with the same marks, item and coordinates; the view is not copied.
    std::shared_ptr<Lattice> GetNewLattice() const;
    void SetXY(int setX, int setY) { _x = setX; _y = setY; }
    void Copy(const Lattice& copyLattice) { isNull = copyLattice.isNull; }  // only the hole mark
    static bool IsNull(const Lattice* thisLattice) { return !thisLattice || thisLattice->isNull; }
    // Different cell objects whose coordinates differ by less than 2 in sum.
    static bool IsSideLattice(const Lattice* currentLattice, const Lattice* sideLattice);
    void SetItemPoint(Item* setItem) { _item = setItem; isItemPoint = true; }
    void ClearItemPoint() { _item = nullptr; isItemPoint = false; }
    void Reset() { _item = nullptr; isItemPoint = false; isLinePoint = false; }

    static void describe(eng::RecordBuilder<Lattice>& b);
};

using LatticePtr = std::shared_ptr<Lattice>;

class LatticeCoord {
public:
    int x = 0;
    int y = 0;
    LatticeCoord() = default;
    LatticeCoord(int setX, int setY) : x(setX), y(setY) {}
    bool Equal(const LatticeCoord* coord) const { return coord && coord->x == x && coord->y == y; }
    bool Equal(const LatticeCoord& coord) const { return coord.x == x && coord.y == y; }
    static void describe(eng::RecordBuilder<LatticeCoord>& b);
};

enum class LatticeMatrixDirection { Up = 0, Down = 1, Left = 2, Right = 3, UpLeft = 4, UpRight = 5, DownLeft = 6, DownRight = 7 };

class LatticeMatrix {
public:
    struct LatticeMatrixLength {
        int startPos = 0;
        int length = 0;
        LatticeMatrixLength() = default;
        LatticeMatrixLength(int matrixLength, int lengthStartPos) : startPos(lengthStartPos), length(matrixLength) {}
    };

    static constexpr long long kMaxCells = 1 << 16;  // a board beyond this is bad data, never made

    std::vector<LatticePtr> lattices;
    int _xCount = 0;
    int _yCount = 0;

    int xCount() const { return _xCount; }
    int yCount() const { return _yCount; }
    int latticeCount() const { return static_cast<int>(lattices.size()); }
    std::vector<LatticePtr>& getAllLattice() { return lattices; }
    const std::vector<LatticePtr>& getAllLattice() const { return lattices; }

    Lattice* GetLattice(int xPos, int yPos) const;
    Lattice* GetLattice(int xPos, int yPos, LatticeMatrixDirection dirction) const;
    Lattice* GetLattice(const Lattice* thisLattice, LatticeMatrixDirection dirction) const;
    // Existing non-hole neighbours in random order (shared random generator): the four orthogonal
    // ones, and with isQuartet false also the four diagonal ones.
    std::vector<Lattice*> GetSideLattice(int xPos, int yPos) const { return GetSideLattice(xPos, yPos, true); }
    std::vector<Lattice*> GetSideLattice(int xPos, int yPos, bool isQuartet) const;
    static Lattice* GetLatticeFromList(int xPos, int yPos, int xLatticeCount, const std::vector<LatticePtr>& list);
    static int GetInexInList(int xPos, int yPos, int xLatticeCount) { return xPos + yPos * xLatticeCount; }
    bool AllLatticeIsFull() const;
    // Start and length of the non-hole span of one row or column, from its first to its last
    // non-hole cell (holes inside the span count); length 0 at start 0 for a row of holes only.
    LatticeMatrixLength GetMatrixWidth(int yPos) const;
    LatticeMatrixLength GetMatrixHeight(int xPos) const;

    // On an empty board: xLatticeCount x yLatticeCount new cells, numbered. On a board that already
    // has cells, or with a count below 1, nothing.
    void CreateLattices(int xLatticeCount, int yLatticeCount);
    LatticeMatrix GetNewLatticeMatrix() const;  // a deep copy
    void SetLattice(int xPos, int yPos, LatticePtr setLattice);
    static std::vector<LatticePtr>& SetLatticeInList(int xPos, int yPos, int xLatticeCount,
                                                      std::vector<LatticePtr>& list, LatticePtr setLattice);
    static std::vector<LatticePtr> GetNewLattices(int xLatticeCount, int yLatticeCount);
    void SetAllLatticeCoord();
    void AddXLattices();
    void AddYLattices();
    void RemoveXLattices();
    void RemoveYLattices();
    void ResetAllLattice();

    static void describe(eng::RecordBuilder<LatticeMatrix>& b);

private:
    bool Sized(const std::vector<LatticePtr>& list) const;  // holds exactly xCount x yCount cells
};

namespace eng {
// A board's cells in asset files: each a cell record; null stays an empty slot.
template <>
struct Codec<LatticePtr> {
    static bool load(LatticePtr& v, const json& j, LoadContext& ctx) {
        if (j.is_null()) { v.reset(); return true; }
        v = std::make_shared<Lattice>();
        return Codec<Lattice>::load(*v, j, ctx);
    }
    static void copy(LatticePtr& d, const LatticePtr& s, CopyContext& c) {
        if (!s) { d.reset(); return; }
        d = std::make_shared<Lattice>();
        Codec<Lattice>::copy(*d, *s, c);
    }
    static json save(const LatticePtr& v) { return v ? Codec<Lattice>::save(*v) : json(); }
};
// An optional coordinate: null when there is none.
template <>
struct Codec<std::optional<LatticeCoord>> {
    static bool load(std::optional<LatticeCoord>& v, const json& j, LoadContext& ctx) {
        if (j.is_null()) { v.reset(); return true; }
        v.emplace();
        return Codec<LatticeCoord>::load(*v, j, ctx);
    }
    static void copy(std::optional<LatticeCoord>& d, const std::optional<LatticeCoord>& s, CopyContext&) { d = s; }
    static json save(const std::optional<LatticeCoord>& v) { return v ? Codec<LatticeCoord>::save(*v) : json(); }
};
template <>
struct EnumNames<LatticeMatrixDirection> {
    static inline const std::vector<std::pair<std::string, LatticeMatrixDirection>> names{
        {"Up", LatticeMatrixDirection::Up},           {"Down", LatticeMatrixDirection::Down},
        {"Left", LatticeMatrixDirection::Left},       {"Right", LatticeMatrixDirection::Right},
        {"UpLeft", LatticeMatrixDirection::UpLeft},   {"UpRight", LatticeMatrixDirection::UpRight},
        {"DownLeft", LatticeMatrixDirection::DownLeft}, {"DownRight", LatticeMatrixDirection::DownRight}};
};
}  // namespace eng
