// The puzzle level generator: places one pair per item on a board, joins each pair by a greedy
// best-first path search with backtracking, then grows the pairs' paths at their ends until the whole
// board is covered. The level record forwards its board and pairs here; the authoring program
// (tools/) runs it with a fixed seed. Every random choice comes from the shared random generator.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "battle/template/lattice.h"
#include "battle/template/target_point.h"

// One step of a search walk: the cell reached and the cells already tried from it (with the step it
// was reached from).
class AStarNote {
public:
    Lattice* lattices = nullptr;
    std::vector<Lattice*> linkLattice;
    explicit AStarNote(Lattice* thisLattice) : lattices(thisLattice) {}
    void SetLattice(Lattice* l) { lattices = l; }
    void AddLinkLattice(Lattice* l);
};

class AStarPath {
public:
    std::vector<LatticeCoord> path;
    int pathLength() const { return static_cast<int>(path.size()); }
};

// What a generation came to.
struct GenerateReport {
    bool covered = false;   // every non-hole cell lies on a pair's path
    int repetitions = 0;    // full tries made (0: no items given)
    int pairs = 0;          // pairs placed by the last try
};

class LevelGenerator {
public:
    static constexpr int kItemAttempts = 101;     // tries to place one item's pair
    static constexpr int kSearchPasses = 1000;    // a search gives up after this many passes + 1
    static constexpr int kDefaultRepetitions = 2000;

    // Generates pairs and paths for `items` (empty entries skipped) until the board is covered, at most
    // `maxRepetitions` times. Without items nothing happens. When the bound is reached the pairs are
    // removed, the board reset, a log line naming `levelName` written, and the report says so.
    static GenerateReport AutoSetTargetPoint(LatticeMatrix& board, std::vector<TargetPointInfo>& targetPoints,
                                             const std::vector<eng::Ref<Item>>& items,
                                             int maxRepetitions = kDefaultRepetitions,
                                             const std::string& levelName = "level");
    // The path from start to target over free cells; none when there is none within the passes.
    static std::optional<AStarPath> GetAStarPath(const LatticeMatrix& board, const std::vector<TargetPointInfo>& targetPoints,
                                                 Lattice* start, Lattice* target);
    // Grows every path at its ends until nothing moves; true when the board is covered.
    static bool LineFullAllLattice(LatticeMatrix& board, std::vector<TargetPointInfo>& targetPoints);
    static bool IsCovered(const LatticeMatrix& board, const std::vector<TargetPointInfo>& targetPoints);
    // Removes every pair (their endpoint cells lose their marks) and resets every cell.
    static void ClearAllTargetPoint(LatticeMatrix& board, std::vector<TargetPointInfo>& targetPoints);
    static float LatticeSistance(const Lattice* lattice01, const Lattice* lattice02);
};
