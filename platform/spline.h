// Spline paths and a follower that moves an object along one.
//
// A SplinePath's points are its child transforms (in child order) when it has children, else its
// `points` list in the path object's local space. It is evaluated by distance along the curve,
// Catmull-Rom through the points or straight segments between them, open or closed.
//
//   follower->set_spline(path);  follower->speed = 8;   // moves every update
//   follower->set_enabled(false); follower->clear_spline();  // stops it, safely, at any time
#pragma once
#include <vector>

#include "platform/engine.h"

namespace eng {

template <class T> class TypeBuilder;

enum class SplineMode { CatmullRom, Linear };

class SplinePath : public Component {
public:
    std::vector<Vec3> points;  // local to the path object; used when it has no children
    bool closed = false;
    SplineMode mode = SplineMode::CatmullRom;

    std::vector<Vec3> world_points() const;
    float length() const;
    // Open paths clamp the distance to [0, length]; closed ones wrap it.
    Vec3 point_at_distance(float d) const;
    Vec3 tangent_at_distance(float d) const;  // unit length; zero for a path of one point
    // t from 0 (start) to 1 (end), by distance.
    Vec3 point_at(float t) const { return point_at_distance(t * length()); }
    // The distance along the path of the sampled point nearest to p.
    float nearest_distance(Vec3 p) const;

    static void describe(TypeBuilder<SplinePath>& t);

private:
    // Arc-length table, rebuilt when the points or settings change.
    struct Table {
        std::vector<Vec3> pts;
        bool closed = false;
        SplineMode mode = SplineMode::CatmullRom;
        std::vector<float> cum;  // cumulative length at each sample
        std::vector<Vec3> samples;
        std::vector<Vec3> scratch;  // the points as read this time, compared with pts
    };
    const Table& table() const;
    void gather_world_points(std::vector<Vec3>& out) const;
    Vec3 segment_point(const std::vector<Vec3>& p, int seg, float u) const;
    mutable Table table_;
};

enum class SplineEnd { Stop, Loop, PingPong };

class SplineFollower : public Component {
public:
    Ref<SplinePath> spline;
    float speed = 5;       // m/s along the path; negative goes backwards
    float distance = 0;    // where the follower is along the path
    bool orient = true;    // face along the tangent
    SplineEnd end = SplineEnd::Loop;  // what an open path does at its ends

    void set_spline(SplinePath* p) { spline = p; }
    void clear_spline() { spline.reset(); }
    // Puts the object on the path at the current distance.
    void apply();

    void update() override;
    static void describe(TypeBuilder<SplineFollower>& t);
};

void register_spline_module();

}  // namespace eng
