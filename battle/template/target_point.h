// One endpoint pair of a puzzle level and the path of coordinates that joins it. The level record
// names it GameLevel::TargetPointInfo.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "battle/template/lattice.h"

class TargetPointInfo {
public:
    eng::Ref<Item> item;
    std::optional<LatticeCoord> lattice01Coord;
    std::optional<LatticeCoord> lattice02Coord;
    std::vector<LatticeCoord> lineLatticeCoords;  // from the endpoint where it was begun

    std::optional<LatticeCoord> FirstLatticeCoord() const;
    std::optional<LatticeCoord> LastLatticeCoord() const;
    bool ContainsCoord(const LatticeCoord& coord) const;
    // Cuts the path at the first equal coordinate: it and everything after it go.
    void RemoveCoordAtCoords(const LatticeCoord& removeCoord);
    // Cuts at the coordinate when the path holds it, then appends it. Always true.
    bool AddLineCoords(const LatticeCoord& addCoord);
    void ClearLineCoords() { lineLatticeCoords.clear(); }
    std::vector<eng::Vec3> GetLineVectors() const;  // (x, 0, y) per coordinate
    std::vector<std::string> lineCoordsString() const;  // "(x,y)" per coordinate
    // The same item and endpoints, an empty path.
    TargetPointInfo GetNewInfo() const;

    static void describe(eng::RecordBuilder<TargetPointInfo>& b);
};
