/*
 * Stores the puzzle board as one row-major list of shared cells and answers queries on it by
 * coordinate, direction and span. Lookups by coordinate pass the range check in GetLattice, then
 * the index arithmetic in GetLatticeFromList. Resizing builds a fresh list, carries the surviving
 * cell objects to their new indices and replaces the old list only once the new size is confirmed.
 * Pointers to surviving cells therefore stay valid, and a refused size leaves the board as it was.
 */
#include "battle/template/lattice.h"

#include <cstdlib>

void Lattice::describe(eng::RecordBuilder<Lattice>& b) {
    b.field("isNull", &Lattice::isNull)
        .field("isItemPoint", &Lattice::isItemPoint)
        .field("isLinePoint", &Lattice::isLinePoint)
        .field("latticeObject", &Lattice::latticeObject)
        .field("_item", &Lattice::_item)
        .field("_x", &Lattice::_x)
        .field("_y", &Lattice::_y);
}

void LatticeCoord::describe(eng::RecordBuilder<LatticeCoord>& b) {
    b.field("x", &LatticeCoord::x).field("y", &LatticeCoord::y);
}

void LatticeMatrix::describe(eng::RecordBuilder<LatticeMatrix>& b) {
    b.field("lattices", &LatticeMatrix::lattices)
        .field("_xCount", &LatticeMatrix::_xCount)
        .field("_yCount", &LatticeMatrix::_yCount);
}

LatticePtr Lattice::GetNewLattice() const {
    auto n = std::make_shared<Lattice>();
    n->isNull = isNull;
    n->isItemPoint = isItemPoint;
    n->isLinePoint = isLinePoint;
    n->_item = _item;
    n->_x = _x;
    n->_y = _y;
    return n;
}

bool Lattice::IsSideLattice(const Lattice* currentLattice, const Lattice* sideLattice) {
    if (!currentLattice || !sideLattice || currentLattice == sideLattice) return false;
    // A diagonal step sums to 2 and is refused. A cell and its copy from GetNewLattice sum to 0
    // and pass, because only the same object is excluded above.
    return std::abs(currentLattice->_x - sideLattice->_x) + std::abs(currentLattice->_y - sideLattice->_y) < 2;
}

Lattice* LatticeMatrix::GetLattice(int xPos, int yPos) const {
    // The check on x can't be left to the list lookup: with a width of 4, (5, 0) would give index
    // 5, which is cell (1, 1).
    if (xPos < 0 || yPos < 0 || xPos >= _xCount || yPos >= _yCount) return nullptr;
    return GetLatticeFromList(xPos, yPos, _xCount, lattices);
}

Lattice* LatticeMatrix::GetLattice(int xPos, int yPos, LatticeMatrixDirection dirction) const {
    switch (dirction) {
        case LatticeMatrixDirection::Up: return GetLattice(xPos, yPos + 1);
        case LatticeMatrixDirection::Down: return GetLattice(xPos, yPos - 1);
        case LatticeMatrixDirection::Left: return GetLattice(xPos - 1, yPos);
        case LatticeMatrixDirection::Right: return GetLattice(xPos + 1, yPos);
        case LatticeMatrixDirection::UpLeft: return GetLattice(xPos - 1, yPos + 1);
        case LatticeMatrixDirection::UpRight: return GetLattice(xPos + 1, yPos + 1);
        case LatticeMatrixDirection::DownLeft: return GetLattice(xPos - 1, yPos - 1);
        case LatticeMatrixDirection::DownRight: return GetLattice(xPos + 1, yPos - 1);
    }
    return nullptr;
}

Lattice* LatticeMatrix::GetLattice(const Lattice* thisLattice, LatticeMatrixDirection dirction) const {
    if (!thisLattice) return nullptr;
    return GetLattice(thisLattice->_x, thisLattice->_y, dirction);
}

std::vector<Lattice*> LatticeMatrix::GetSideLattice(int xPos, int yPos, bool isQuartet) const {
    static const int kOffsets[8][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    std::vector<Lattice*> found;
    for (int i = 0; i < (isQuartet ? 4 : 8); ++i) {
        Lattice* l = GetLattice(xPos + kOffsets[i][0], yPos + kOffsets[i][1]);
        if (!Lattice::IsNull(l)) found.push_back(l);
    }
    std::vector<Lattice*> result;
    while (!found.empty()) {
        // Moves a random remaining neighbour to the result until none is left. This uses one draw
        // per neighbour, the last one included, so the number of neighbours affects what later
        // users of the shared generator get.
        int i = eng::Random::range(0, static_cast<int>(found.size()));
        result.push_back(found[i]);
        found.erase(found.begin() + i);
    }
    return result;
}

Lattice* LatticeMatrix::GetLatticeFromList(int xPos, int yPos, int xLatticeCount, const std::vector<LatticePtr>& list) {
    long long i = static_cast<long long>(xPos) + static_cast<long long>(yPos) * xLatticeCount;
    if (i < 0 || i >= static_cast<long long>(list.size())) return nullptr;
    return list[static_cast<size_t>(i)].get();
}

bool LatticeMatrix::AllLatticeIsFull() const {
    for (auto& l : lattices)
        if (l && !l->isItemPoint && !l->isLinePoint) return false;
    return true;
}

LatticeMatrix::LatticeMatrixLength LatticeMatrix::GetMatrixWidth(int yPos) const {
    // -1 means no non-hole cell seen yet. In a row of 6 with holes at x = 0 and 3, first ends at 1
    // and last at 5, giving length 5 from start 1.
    int first = -1, last = -1;
    for (int x = 0; x < _xCount; ++x)
        if (!Lattice::IsNull(GetLattice(x, yPos))) { if (first < 0) first = x; last = x; }
    return first < 0 ? LatticeMatrixLength(0, 0) : LatticeMatrixLength(last - first + 1, first);
}

LatticeMatrix::LatticeMatrixLength LatticeMatrix::GetMatrixHeight(int xPos) const {
    int first = -1, last = -1;
    for (int y = 0; y < _yCount; ++y)
        if (!Lattice::IsNull(GetLattice(xPos, y))) { if (first < 0) first = y; last = y; }
    return first < 0 ? LatticeMatrixLength(0, 0) : LatticeMatrixLength(last - first + 1, first);
}

void LatticeMatrix::CreateLattices(int xLatticeCount, int yLatticeCount) {
    if (!lattices.empty() || xLatticeCount < 1 || yLatticeCount < 1) return;
    lattices = GetNewLattices(xLatticeCount, yLatticeCount);
    // The counts are set after this test, so a size that GetNewLattices refuses leaves the board
    // empty and its counts unchanged.
    if (lattices.empty()) return;
    _xCount = xLatticeCount;
    _yCount = yLatticeCount;
    SetAllLatticeCoord();
}

LatticeMatrix LatticeMatrix::GetNewLatticeMatrix() const {
    LatticeMatrix m;
    m._xCount = _xCount;
    m._yCount = _yCount;
    m.lattices.reserve(lattices.size());
    for (auto& l : lattices) m.lattices.push_back(l ? l->GetNewLattice() : std::make_shared<Lattice>());
    return m;
}

// Replaces the slot's pointer, null included, and leaves the coordinates inside the new cell as
// they are; SetAllLatticeCoord renumbers them.
void LatticeMatrix::SetLattice(int xPos, int yPos, LatticePtr setLattice) {
    if (xPos < 0 || yPos < 0 || xPos >= _xCount || yPos >= _yCount) return;
    SetLatticeInList(xPos, yPos, _xCount, lattices, std::move(setLattice));
}

std::vector<LatticePtr>& LatticeMatrix::SetLatticeInList(int xPos, int yPos, int xLatticeCount,
                                                         std::vector<LatticePtr>& list, LatticePtr setLattice) {
    long long i = static_cast<long long>(xPos) + static_cast<long long>(yPos) * xLatticeCount;
    if (i >= 0 && i < static_cast<long long>(list.size())) list[static_cast<size_t>(i)] = std::move(setLattice);
    return list;
}

std::vector<LatticePtr> LatticeMatrix::GetNewLattices(int xLatticeCount, int yLatticeCount) {
    std::vector<LatticePtr> list;
    if (xLatticeCount < 1 || yLatticeCount < 1) return list;
    long long cells = static_cast<long long>(xLatticeCount) * yLatticeCount;
    // The limit is 65536 cells: 256 x 256 passes, while 257 x 256 = 65792 returns an empty list,
    // which the callers take as a refusal.
    if (cells > kMaxCells) {
        eng::log::error("Puzzle board of " + std::to_string(xLatticeCount) + " x " + std::to_string(yLatticeCount) +
                        " cells is too large; no cells made");
        return list;
    }
    list.reserve(static_cast<size_t>(cells));
    for (long long i = 0; i < cells; ++i) list.push_back(std::make_shared<Lattice>());
    return list;
}

void LatticeMatrix::SetAllLatticeCoord() {
    for (int y = 0; y < _yCount; ++y)
        for (int x = 0; x < _xCount; ++x)
            if (Lattice* l = GetLattice(x, y)) l->SetXY(x, y);
}

bool LatticeMatrix::Sized(const std::vector<LatticePtr>& list) const {
    return _xCount > 0 && _yCount > 0 && static_cast<long long>(list.size()) == static_cast<long long>(_xCount) * _yCount;
}

void LatticeMatrix::AddXLattices() {
    int oldX = _xCount, oldY = _yCount;
    _xCount += 1;
    // A first column needs a row to live in, so an empty board grows to 1 x 1.
    if (_yCount == 0) _yCount = 1;
    std::vector<LatticePtr> next = GetNewLattices(_xCount, _yCount);
    if (!Sized(next)) { _xCount = oldX; _yCount = oldY; return; }
    for (int y = 0; y < _yCount; ++y)
        for (int x = 0; x < _xCount - 1; ++x) {
            // Reads with the old width and writes with the new one. Growing from 3 to 4 columns
            // moves cell (1, 2) from index 7 to 9; the new last column, and slots that were null,
            // keep the fresh cells.
            size_t old = static_cast<size_t>(x + y * oldX);
            if (old < lattices.size() && lattices[old]) next[static_cast<size_t>(x + y * _xCount)] = lattices[old];
        }
    lattices = std::move(next);
    // Fresh cells start at (0, 0), so the board must be renumbered before coordinates are read
    // from them.
    SetAllLatticeCoord();
}

void LatticeMatrix::AddYLattices() {
    int oldX = _xCount, oldY = _yCount;
    _yCount += 1;
    if (_xCount == 0) _xCount = 1;
    std::vector<LatticePtr> next = GetNewLattices(_xCount, _yCount);
    if (!Sized(next)) { _xCount = oldX; _yCount = oldY; return; }
    for (int y = 0; y < _yCount - 1; ++y)
        for (int x = 0; x < _xCount; ++x) {
            // The width is unchanged, so a cell keeps its index and the new row follows at the
            // end.
            size_t old = static_cast<size_t>(x + y * _xCount);
            if (old < lattices.size() && lattices[old]) next[old] = lattices[old];
        }
    lattices = std::move(next);
    SetAllLatticeCoord();
}

void LatticeMatrix::RemoveXLattices() {
    if (_xCount < 2) return;
    int oldX = _xCount;
    _xCount -= 1;
    std::vector<LatticePtr> next = GetNewLattices(_xCount, _yCount);
    if (!Sized(next)) { _xCount = oldX; return; }
    for (int y = 0; y < _yCount; ++y)
        for (int x = 0; x < _xCount; ++x) {
            // Shrinking from 3 to 2 columns moves cell (1, 2) from index 7 to 5; cells at the old
            // x = 2 are not carried over.
            size_t old = static_cast<size_t>(x + y * oldX);
            if (old < lattices.size() && lattices[old]) next[static_cast<size_t>(x + y * _xCount)] = lattices[old];
        }
    lattices = std::move(next);
}

void LatticeMatrix::RemoveYLattices() {
    if (_yCount < 2) return;
    _yCount -= 1;
    std::vector<LatticePtr> next = GetNewLattices(_xCount, _yCount);
    if (!Sized(next)) { _yCount += 1; return; }
    // Row-major order puts the highest row at the end, so copying the first next.size() entries
    // drops exactly that row.
    for (size_t i = 0; i < next.size(); ++i)
        if (i < lattices.size() && lattices[i]) next[i] = lattices[i];
    lattices = std::move(next);
}

void LatticeMatrix::ResetAllLattice() {
    // Holes stay holes, as Reset leaves isNull alone, so the board keeps its shape.
    for (auto& l : lattices)
        if (l) l->Reset();
}
