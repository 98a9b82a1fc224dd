// Building the navigation mesh from the world's walkable geometry, with Recast, into a Detour mesh.
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <set>

#include "platform/describe.h"
#include "platform/navigation/nav_world.h"
#include "platform/scenes.h"

namespace eng {
namespace nav {

World& world() {
    static World w;
    return w;
}

void free_mesh() {
    World& w = world();
    if (w.query) dtFreeNavMeshQuery(w.query);
    if (w.mesh) dtFreeNavMesh(w.mesh);
    w.query = nullptr;
    w.mesh = nullptr;
}

bool ensure_mesh() {
    World& w = world();
    if (w.dirty) navigation::build();
    return w.mesh != nullptr;
}

dtPolyRef nearest_poly(Vec3 p, Vec3 half_extents, Vec3* nearest) {
    World& w = world();
    if (!w.query || !p.is_finite()) return 0;
    float c[3], e[3], out[3];
    to_f(p, c);
    to_f(half_extents, e);
    dtPolyRef ref = 0;
    if (dtStatusFailed(w.query->findNearestPoly(c, e, &w.filter, &ref, out)) || !ref) return 0;
    if (nearest) *nearest = from_f(out);
    return ref;
}

namespace {

// Triangles to rasterise, with one area per triangle (walkable or not).
struct Soup {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    Vec3 bmin{INFINITY, INFINITY, INFINITY}, bmax{-INFINITY, -INFINITY, -INFINITY};

    int add_vertex(Vec3 v) {
        verts.push_back(v.x);
        verts.push_back(v.y);
        verts.push_back(v.z);
        bmin = Vec3::min(bmin, v);
        bmax = Vec3::max(bmax, v);
        return static_cast<int>(verts.size() / 3 - 1);
    }
    void add_triangle(int a, int b, int c, bool walkable, float cos_slope) {
        tris.push_back(a);
        tris.push_back(b);
        tris.push_back(c);
        unsigned char area = RC_NULL_AREA;
        if (walkable) {
            Vec3 va = from_f(&verts[a * 3]), vb = from_f(&verts[b * 3]), vc = from_f(&verts[c * 3]);
            Vec3 n = Vec3::cross(vb - va, vc - va).normalized();
            // Either winding counts: asset meshes do not agree on one.
            if (std::fabs(n.y) > cos_slope) area = RC_WALKABLE_AREA;
        }
        areas.push_back(area);
    }
    void add_geometry(const NavGeometry& g, const Transform* t, bool walkable, float cos_slope) {
        int base = static_cast<int>(verts.size() / 3);
        for (Vec3 v : g.vertices) add_vertex(t ? t->transform_point(v) : v);
        for (size_t i = 0; i + 2 < g.triangles.size(); i += 3)
            add_triangle(base + g.triangles[i], base + g.triangles[i + 1], base + g.triangles[i + 2], walkable,
                         cos_slope);
    }
    void add_box(const Transform& t, Vec3 center, Vec3 size, bool walkable, float cos_slope) {
        Vec3 h = size * 0.5f;
        int base = static_cast<int>(verts.size() / 3);
        for (int i = 0; i < 8; ++i) {
            Vec3 local{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
            add_vertex(t.transform_point(center + local));
        }
        static const int faces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4}, {0, 4, 6}, {0, 6, 2},
                                         {1, 3, 7}, {1, 7, 5}, {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
        for (auto& f : faces) add_triangle(base + f[0], base + f[1], base + f[2], walkable, cos_slope);
    }
};

bool finite_transform(const Transform& t) {
    Quat r = t.rotation();
    return t.position().is_finite() && t.lossy_scale().is_finite() && std::isfinite(r.x) && std::isfinite(r.y) &&
           std::isfinite(r.z) && std::isfinite(r.w);
}

void gather(Soup& soup, float cos_slope) {
    std::set<const Scene*> baked;
    for (Scene* s : scenes::loaded()) {
        if (!s || s->name.empty()) continue;
        std::string path = "NavMeshes/" + s->name;
        if (!Resources::exists(path)) continue;
        if (auto b = Resources::load<BakedNavMesh>(path)) {
            soup.add_geometry(b->geometry, nullptr, true, cos_slope);
            baked.insert(s);
        }
    }
    for (auto* surf : find_objects_of_type<NavMeshSurface>(false)) {
        if (!surf->is_active_and_enabled()) continue;
        if (baked.count(surf->game_object().scene())) continue;
        const Transform& t = surf->transform();
        if (!finite_transform(t) || !surf->size.is_finite() || !surf->center.is_finite()) {
            log::warning("navigation: " + surf->describe_self() + " has a non-finite pose; left out");
            continue;
        }
        if (surf->mesh) soup.add_geometry(*surf->mesh, &t, surf->walkable, cos_slope);
        else soup.add_box(t, surf->center, surf->size, surf->walkable, cos_slope);
    }
}

// Owns the Recast intermediates so every exit path frees them.
struct Intermediates {
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    ~Intermediates() {
        rcFreeHeightField(solid);
        rcFreeCompactHeightfield(chf);
        rcFreeContourSet(cset);
        rcFreePolyMesh(pmesh);
        rcFreePolyMeshDetail(dmesh);
    }
};

}  // namespace
}  // namespace nav

// ---------------------------------------------------------------------------------------------

namespace navigation {

NavBuildSettings& settings() { return nav::world().settings; }
bool has_mesh() { return nav::ensure_mesh(); }
void mark_dirty() { nav::world().dirty = true; }

int polygon_count() {
    if (!nav::ensure_mesh()) return 0;
    const dtNavMesh* m = nav::world().mesh;
    int n = 0;
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

bool build() {
    using namespace nav;
    World& w = world();
    w.dirty = false;
    free_mesh();
    ++w.generation;

    const NavBuildSettings& s = w.settings;
    const float cos_slope = std::cos(mathf::clamp(s.max_slope, 0.0f, 89.0f) * kDeg2Rad);
    Soup soup;
    gather(soup, cos_slope);
    if (soup.tris.empty()) return false;

    Vec3 ext = soup.bmax - soup.bmin;
    float cs = s.cell_size > 0 ? s.cell_size : std::max(0.1f, s.agent_radius / 2);
    cs = std::max(cs, std::max(ext.x, ext.z) / 1500.0f);  // keeps the grid to a size a phone builds quickly
    const float ch = s.cell_height > 0 ? s.cell_height : 0.1f;

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = s.max_slope;
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agent_height / ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(s.max_climb / ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agent_radius / cs)));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 4 * 4;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cs * 6;
    cfg.detailSampleMaxError = ch;
    // A margin above the highest triangle leaves room for the agent's height.
    Vec3 bmin = soup.bmin, bmax = soup.bmax + Vec3(0, s.agent_height, 0);
    to_f(bmin, cfg.bmin);
    to_f(bmax, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width < 1 || cfg.height < 1) {  // a flat line of surfaces has no area (and the rasteriser faults on it)
        log::warning("navigation: the walkable surfaces have no area; no mesh");
        return false;
    }

    rcContext ctx(false);
    Intermediates im;
    const int nverts = static_cast<int>(soup.verts.size() / 3), ntris = static_cast<int>(soup.areas.size());
    auto fail = [](const char* step) {
        log::error(std::string("navigation: mesh build failed at ") + step);
        return false;
    };
    if (!rcCreateHeightfield(&ctx, *im.solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("heightfield");
    if (!rcRasterizeTriangles(&ctx, soup.verts.data(), nverts, soup.tris.data(), soup.areas.data(), ntris,
                              *im.solid, cfg.walkableClimb))
        return fail("rasterise");
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *im.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *im.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *im.solid);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *im.solid, *im.chf))
        return fail("compact heightfield");
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *im.chf)) return fail("erode");
    if (!rcBuildDistanceField(&ctx, *im.chf)) return fail("distance field");
    if (!rcBuildRegions(&ctx, *im.chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return fail("regions");
    if (!rcBuildContours(&ctx, *im.chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *im.cset))
        return fail("contours");
    if (!rcBuildPolyMesh(&ctx, *im.cset, cfg.maxVertsPerPoly, *im.pmesh)) return fail("polygons");
    if (!rcBuildPolyMeshDetail(&ctx, *im.pmesh, *im.chf, cfg.detailSampleDist, cfg.detailSampleMaxError,
                               *im.dmesh))
        return fail("detail");
    if (im.pmesh->npolys == 0) {
        log::warning("navigation: no walkable area in the surfaces (too small or too steep?)");
        return false;
    }
    for (int i = 0; i < im.pmesh->npolys; ++i) im.pmesh->flags[i] = 1;

    dtNavMeshCreateParams p{};
    p.verts = im.pmesh->verts;
    p.vertCount = im.pmesh->nverts;
    p.polys = im.pmesh->polys;
    p.polyAreas = im.pmesh->areas;
    p.polyFlags = im.pmesh->flags;
    p.polyCount = im.pmesh->npolys;
    p.nvp = im.pmesh->nvp;
    p.detailMeshes = im.dmesh->meshes;
    p.detailVerts = im.dmesh->verts;
    p.detailVertsCount = im.dmesh->nverts;
    p.detailTris = im.dmesh->tris;
    p.detailTriCount = im.dmesh->ntris;
    p.walkableHeight = s.agent_height;
    p.walkableRadius = s.agent_radius;
    p.walkableClimb = s.max_climb;
    rcVcopy(p.bmin, im.pmesh->bmin);
    rcVcopy(p.bmax, im.pmesh->bmax);
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    p.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return fail("detour data");
    w.mesh = dtAllocNavMesh();
    if (!w.mesh || dtStatusFailed(w.mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        free_mesh();
        return fail("detour mesh");
    }
    w.query = dtAllocNavMeshQuery();
    if (!w.query || dtStatusFailed(w.query->init(w.mesh, 4096))) {
        free_mesh();
        return fail("detour query");
    }
    return true;
}

std::optional<Vec3> sample_position(Vec3 point, float max_distance) {
    if (!point.is_finite() || !std::isfinite(max_distance) || max_distance < 0) {
        log::warning("navigation: sample_position with a non-finite point or distance");
        return std::nullopt;
    }
    if (!nav::ensure_mesh()) return std::nullopt;
    Vec3 nearest;
    if (!nav::nearest_poly(point, Vec3(max_distance, max_distance, max_distance), &nearest)) return std::nullopt;
    if (Vec3::distance(nearest, point) > max_distance) return std::nullopt;
    return nearest;
}

}  // namespace navigation

// ---------------------------------------------------------------------------------------------
// Geometry resources

namespace {
bool read_geometry(const json& j, NavGeometry& g, const std::string& path) {
    auto bad = [&](const char* what) {
        log::error("navigation: resource '" + path + "': " + what);
        return false;
    };
    if (!j.contains("vertices") || !j["vertices"].is_array()) return bad("no \"vertices\" array");
    if (!j.contains("triangles") || !j["triangles"].is_array()) return bad("no \"triangles\" array");
    const json& v = j["vertices"];
    if (!v.empty() && v[0].is_array()) {
        for (auto& e : v) {
            if (!e.is_array() || e.size() != 3 || !e[0].is_number() || !e[1].is_number() || !e[2].is_number())
                return bad("a vertex is not [x, y, z]");
            g.vertices.push_back({e[0].get<float>(), e[1].get<float>(), e[2].get<float>()});
        }
    } else {
        if (v.size() % 3) return bad("the flat vertex list is not a multiple of 3");
        for (size_t i = 0; i < v.size(); i += 3) {
            if (!v[i].is_number() || !v[i + 1].is_number() || !v[i + 2].is_number()) return bad("a vertex is not numeric");
            g.vertices.push_back({v[i].get<float>(), v[i + 1].get<float>(), v[i + 2].get<float>()});
        }
    }
    for (Vec3 p : g.vertices)
        if (!p.is_finite()) return bad("a vertex is not finite");
    const json& t = j["triangles"];
    if (t.size() % 3) return bad("the triangle list is not a multiple of 3");
    for (auto& e : t) {
        if (!e.is_number_integer()) return bad("a triangle index is not an integer");
        long long i = e.get<long long>();
        if (i < 0 || i >= static_cast<long long>(g.vertices.size())) return bad("a triangle index is out of range");
        g.triangles.push_back(static_cast<int>(i));
    }
    return true;
}
}  // namespace

std::shared_ptr<NavGeometry> NavGeometry::load_resource(const ResourceFile& f) {
    if (!f.json) return nullptr;
    auto g = std::make_shared<NavGeometry>();
    if (!read_geometry(*static_cast<const json*>(f.json), *g, f.path)) return nullptr;
    return g;
}

std::shared_ptr<BakedNavMesh> BakedNavMesh::load_resource(const ResourceFile& f) {
    if (!f.json) return nullptr;
    auto b = std::make_shared<BakedNavMesh>();
    if (!read_geometry(*static_cast<const json*>(f.json), b->geometry, f.path)) return nullptr;
    return b;
}

// ---------------------------------------------------------------------------------------------
// Surfaces

void NavMeshSurface::on_enable() { navigation::mark_dirty(); }
void NavMeshSurface::on_disable() { navigation::mark_dirty(); }

void NavMeshSurface::describe(TypeBuilder<NavMeshSurface>& t) {
    t.name("NavMeshSurface")
        .field("size", &NavMeshSurface::size, Limits{0, 100000})
        .field("center", &NavMeshSurface::center)
        .field("mesh", &NavMeshSurface::mesh)
        .field("walkable", &NavMeshSurface::walkable);
}

void NavMeshSource::describe(TypeBuilder<NavMeshSource>& t) { t.name("NavMeshSource").inherit<NavMeshSurface>(); }

}  // namespace eng
