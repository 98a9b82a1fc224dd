/*
 * Fills a puzzle board with pairs of endpoints joined by paths that don't cross, until the paths
 * cover all non-hole cells or the repetitions run out. AutoSetTargetPoint clears the board, places
 * a pair for an item when GetAStarPath finds a route between two random free cells, then has
 * LineFullAllLattice lengthen the pairs' ends into what is left. The endpoint marks on the board
 * and the targetPoints list describe the same pairs and must change together. Random choices come
 * from the shared generator, so the order of draws affects the result.
 */
#include "battle/template/level_generator.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Which cells lie on a pair's path, by board index.
class PathCells {
public:
    // A snapshot of the pairs given: later changes to them don't show until mark is called.
    // Coordinates off the board are ignored.
    PathCells(const LatticeMatrix& board, const std::vector<TargetPointInfo>& pairs)
        : w_(board.xCount()), h_(board.yCount()), on_(static_cast<size_t>(std::max(0, w_ * h_)), false) {
        for (auto& p : pairs)
            for (auto& c : p.lineLatticeCoords) mark(c.x, c.y);
    }
    void mark(int x, int y) {
        if (inside(x, y)) on_[static_cast<size_t>(x + y * w_)] = true;
    }
    bool on(int x, int y) const { return inside(x, y) && on_[static_cast<size_t>(x + y * w_)]; }

private:
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    int w_, h_;
    std::vector<bool> on_;
};

int orthogonal_count(const LatticeMatrix& board, const Lattice* l) {
    int n = 0;
    for (auto d : {LatticeMatrixDirection::Up, LatticeMatrixDirection::Down, LatticeMatrixDirection::Left,
                   LatticeMatrixDirection::Right})
        if (!Lattice::IsNull(board.GetLattice(l, d))) ++n;
    return n;
}

bool contains(const std::vector<Lattice*>& v, const Lattice* l) { return std::find(v.begin(), v.end(), l) != v.end(); }

}  // namespace

// Keeps entries distinct, because GetAStarPath compares their number with the number of neighbours
// to see whether a step is used up.
void AStarNote::AddLinkLattice(Lattice* l) {
    if (!contains(linkLattice, l)) linkLattice.push_back(l);
}

float LevelGenerator::LatticeSistance(const Lattice* lattice01, const Lattice* lattice02) {
    if (!lattice01 || !lattice02) return 0;
    return static_cast<float>(std::abs(lattice01->x() - lattice02->x()) + std::abs(lattice01->y() - lattice02->y()));
}

// Walks depth-first, taking the open neighbour nearest the target and backing up from dead ends,
// so the path found need not be the shortest. Start equal to target gives no path, as the walk
// never re-enters its own cells.
std::optional<AStarPath> LevelGenerator::GetAStarPath(const LatticeMatrix& board, const std::vector<TargetPointInfo>& targetPoints,
                                                       Lattice* start, Lattice* target) {
    if (Lattice::IsNull(start) || Lattice::IsNull(target)) return std::nullopt;
    const PathCells onPath(board, targetPoints);
    Item* startItem = start->item();
    std::vector<AStarNote> walk;
    walk.emplace_back(start);
    for (int counter = 0;; ++counter) {
        AStarNote& s = walk.back();
        if (walk.size() >= 2) s.AddLinkLattice(walk[walk.size() - 2].lattices);
        Lattice* best = nullptr;
        long long bestScore = 0;
        for (Lattice* n : board.GetSideLattice(s.lattices->x(), s.lattices->y())) {
            if (onPath.on(n->x(), n->y())) continue;
            if (contains(s.linkLattice, n)) continue;
            // Another item's endpoint blocks the way; with no item on the start cell, any endpoint
            // does.
            if (n->isItemPoint && (!startItem || n->item() != startItem)) continue;
            bool inWalk = false;
            for (auto& step : walk)
                if (step.lattices == n) { inWalk = true; break; }
            if (inWalk) continue;
            // walk.size() is the same for all candidates of a pass, so distance decides. From (2,
            // 2) to (5, 2), (3, 2) scores 1 + 2 = 3 and (2, 3) scores 1 + 3 + 1 = 5. Ties go to
            // the first in GetSideLattice's random order.
            long long score = static_cast<long long>(walk.size()) + std::abs(n->x() - target->x()) + std::abs(n->y() - target->y());
            if (!best || score < bestScore) { best = n; bestScore = score; }
        }
        if (best) {
            // Must come before emplace_back, which may reallocate walk and leave s dangling.
            s.AddLinkLattice(best);
            walk.emplace_back(best);
            if (best == target) {
                AStarPath result;
                result.path.reserve(walk.size());
                for (auto& step : walk) result.path.emplace_back(step.lattices->x(), step.lattices->y());
                return result;
            }
        } else {
            // Back to the latest earlier step that still has untried neighbours.
            int back = static_cast<int>(walk.size()) - 2;
            while (back >= 0 && static_cast<int>(walk[static_cast<size_t>(back)].linkLattice.size()) >=
                                    orthogonal_count(board, walk[static_cast<size_t>(back)].lattices))
                --back;
            if (back < 0) return std::nullopt;
            walk.erase(walk.begin() + back + 1, walk.end());
        }
        // Forward and backward moves both count. The test follows the pass, so up to kSearchPasses
        // + 1 passes run.
        if (counter == kSearchPasses) return std::nullopt;
    }
}

bool LevelGenerator::IsCovered(const LatticeMatrix& board, const std::vector<TargetPointInfo>& targetPoints) {
    const PathCells onPath(board, targetPoints);
    for (int y = 0; y < board.yCount(); ++y)
        for (int x = 0; x < board.xCount(); ++x) {
            Lattice* l = board.GetLattice(x, y);
            if (!Lattice::IsNull(l) && !onPath.on(x, y)) return false;
        }
    return true;
}

// Ends take turns moving one cell into a free neighbour, until a full round moves none. This
// terminates because each move marks a cell that was free.
bool LevelGenerator::LineFullAllLattice(LatticeMatrix& board, std::vector<TargetPointInfo>& targetPoints) {
    PathCells onPath(board, targetPoints);
    for (bool moved = true; moved;) {
        moved = false;
        for (auto& pair : targetPoints)
            for (int end = 0; end < 2; ++end) {
                std::optional<LatticeCoord>& coord = end == 0 ? pair.lattice01Coord : pair.lattice02Coord;
                if (!coord) continue;
                Lattice* old = board.GetLattice(coord->x, coord->y);
                if (Lattice::IsNull(old)) continue;
                Lattice* chosen = nullptr;
                for (Lattice* n : board.GetSideLattice(old->x(), old->y()))
                    if (!onPath.on(n->x(), n->y())) { chosen = n; break; }
                if (!chosen) continue;
                chosen->SetItemPoint(pair.item.get());
                old->ClearItemPoint();
                LatticeCoord next(chosen->x(), chosen->y());
                // Keeps the list running from end to end: when (0, 0) heads the path and moves to
                // (0, 1), the new cell goes in front. The comparison needs the old position, so
                // coord is overwritten afterwards.
                auto first = pair.FirstLatticeCoord();
                if (first && first->Equal(*coord)) pair.lineLatticeCoords.insert(pair.lineLatticeCoords.begin(), next);
                else pair.lineLatticeCoords.push_back(next);
                onPath.mark(next.x, next.y);
                coord = next;
                moved = true;
            }
    }
    return IsCovered(board, targetPoints);
}

void LevelGenerator::ClearAllTargetPoint(LatticeMatrix& board, std::vector<TargetPointInfo>& targetPoints) {
    for (auto& pair : targetPoints)
        for (auto* c : {&pair.lattice01Coord, &pair.lattice02Coord})
            if (*c)
                if (Lattice* l = board.GetLattice((*c)->x, (*c)->y); !Lattice::IsNull(l)) l->ClearItemPoint();
    targetPoints.clear();
    board.ResetAllLattice();
}

GenerateReport LevelGenerator::AutoSetTargetPoint(LatticeMatrix& board, std::vector<TargetPointInfo>& targetPoints,
                                                  const std::vector<eng::Ref<Item>>& items, int maxRepetitions,
                                                  const std::string& levelName) {
    GenerateReport report;
    // Without items the board and its existing pairs stay as they are.
    if (items.empty()) return report;
    while (report.repetitions < maxRepetitions) {
        ++report.repetitions;
        ClearAllTargetPoint(board, targetPoints);
        for (auto& ref : items) {
            Item* item = ref.get();
            if (!item) continue;
            for (int attempt = 0; attempt < kItemAttempts; ++attempt) {
                const PathCells onPath(board, targetPoints);
                std::vector<Lattice*> free;
                // This scan order decides which cell a drawn index means, so changing it changes
                // the boards made from the same random sequence.
                for (int x = 0; x < board.xCount(); ++x)
                    for (int y = 0; y < board.yCount(); ++y) {
                        Lattice* l = board.GetLattice(x, y);
                        if (!Lattice::IsNull(l) && !l->isItemPoint && !onPath.on(x, y)) free.push_back(l);
                    }
                if (free.size() < 2) break;
                int si = eng::Random::range(0, static_cast<int>(free.size()));
                Lattice* start = free[static_cast<size_t>(si)];
                free.erase(free.begin() + si);
                Lattice* target = free[static_cast<size_t>(eng::Random::range(0, static_cast<int>(free.size())))];
                // Endpoints are marked only after a path is found, so a failed attempt leaves the
                // board untouched for the next.
                auto path = GetAStarPath(board, targetPoints, start, target);
                if (!path) continue;
                TargetPointInfo pair;
                pair.item = item;
                pair.lattice01Coord = LatticeCoord(start->x(), start->y());
                pair.lattice02Coord = LatticeCoord(target->x(), target->y());
                pair.lineLatticeCoords = std::move(path->path);
                start->SetItemPoint(item);
                target->SetItemPoint(item);
                targetPoints.push_back(std::move(pair));
                break;
            }
        }
        report.pairs = static_cast<int>(targetPoints.size());
        if (LineFullAllLattice(board, targetPoints)) {
            report.covered = true;
            return report;
        }
    }
    eng::log::warning("Level generator: " + levelName + " not covered after " + std::to_string(report.repetitions) +
                      " repetitions; its pairs were removed");
    ClearAllTargetPoint(board, targetPoints);
    report.pairs = 0;
    return report;
}
