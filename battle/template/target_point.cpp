/*
 * Keeps the path of one target pair as an ordered list that grows at its back and is cut when it
 * meets itself. AddLineCoords relies on ContainsCoord and RemoveCoordAtCoords, so a path built
 * through it holds no coordinate twice. The readers return copies or an empty optional, which
 * leaves the path unchanged.
 */
#include "battle/template/target_point.h"

void TargetPointInfo::describe(eng::RecordBuilder<TargetPointInfo>& b) {
    b.field("item", &TargetPointInfo::item)
        .field("lattice01Coord", &TargetPointInfo::lattice01Coord)
        .field("lattice02Coord", &TargetPointInfo::lattice02Coord)
        .field("lineLatticeCoords", &TargetPointInfo::lineLatticeCoords);
}

std::optional<LatticeCoord> TargetPointInfo::FirstLatticeCoord() const {
    if (lineLatticeCoords.empty()) return std::nullopt;
    return lineLatticeCoords.front();
}

std::optional<LatticeCoord> TargetPointInfo::LastLatticeCoord() const {
    if (lineLatticeCoords.empty()) return std::nullopt;
    return lineLatticeCoords.back();
}

bool TargetPointInfo::ContainsCoord(const LatticeCoord& coord) const {
    for (auto& c : lineLatticeCoords)
        if (c.Equal(coord)) return true;
    return false;
}

// Erases to the end, not one element, because what follows a removed coordinate would no longer
// join up. An absent coordinate changes nothing.
void TargetPointInfo::RemoveCoordAtCoords(const LatticeCoord& removeCoord) {
    for (size_t i = 0; i < lineLatticeCoords.size(); ++i)
        if (lineLatticeCoords[i].Equal(removeCoord)) {
            lineLatticeCoords.erase(lineLatticeCoords.begin() + static_cast<long>(i), lineLatticeCoords.end());
            return;
        }
}

// Going back over the line shortens it: (0,0) (0,1) (0,2) plus (0,1) is cut to (0,0), then becomes
// (0,0) (0,1).
bool TargetPointInfo::AddLineCoords(const LatticeCoord& addCoord) {
    if (ContainsCoord(addCoord)) RemoveCoordAtCoords(addCoord);
    lineLatticeCoords.push_back(addCoord);
    return true;
}

std::vector<eng::Vec3> TargetPointInfo::GetLineVectors() const {
    std::vector<eng::Vec3> v;
    v.reserve(lineLatticeCoords.size());
    for (auto& c : lineLatticeCoords) v.emplace_back(static_cast<float>(c.x), 0.0f, static_cast<float>(c.y));
    return v;
}

std::vector<std::string> TargetPointInfo::lineCoordsString() const {
    std::vector<std::string> s;
    s.reserve(lineLatticeCoords.size());
    for (auto& c : lineLatticeCoords) s.push_back("(" + std::to_string(c.x) + "," + std::to_string(c.y) + ")");
    return s;
}

// lineLatticeCoords is left out on purpose of the copy, so the new record starts unsolved.
TargetPointInfo TargetPointInfo::GetNewInfo() const {
    TargetPointInfo n;
    n.item = item;
    n.lattice01Coord = lattice01Coord;
    n.lattice02Coord = lattice02Coord;
    return n;
}
