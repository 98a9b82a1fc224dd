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

// Turns the loaded scenes' walkable geometry into a Detour mesh, and reads and writes baked
// meshes. Marking the world dirty costs nothing until a query calls ensure_mesh, which runs the
// build. The build gathers triangles into a soup, fingerprints it, and then either takes a
// finished baked mesh with the same fingerprint or runs the Recast steps. Both ways end in
// make_detour, which fills the mesh and query of the one World returned here. A build first drops
// the previous mesh and bumps the generation, so polygon references from before it no longer
// apply.
World& world() {
    static World w;
    return w;
}

// The query goes first because it points into the mesh. Clearing both pointers lets this run again
// with nothing to free, and lets nearest_poly see that there is no mesh.
void free_mesh() {
    World& w = world();
    if (w.query) dtFreeNavMeshQuery(w.query);
    if (w.mesh) dtFreeNavMesh(w.mesh);
    w.query = nullptr;
    w.mesh = nullptr;
}

bool ensure_mesh() {
    World& w = world();
    // The build clears dirty before it does anything else, so a build that fails is not repeated
    // by each later query; it runs again once something marks the world dirty.
    if (w.dirty) navigation::build();
    return w.mesh != nullptr;
}

// Does not build: a caller that may meet a dirty world calls ensure_mesh first, as sample_position
// does. Returns 0 without a mesh or for a non-finite point, and writes nearest only on success.
dtPolyRef nearest_poly(Vec3 p, Vec3 half_extents, Vec3* nearest) {
    World& w = world();
    if (!w.query || !p.is_finite()) return 0;
    float c[3], e[3], out[3];
    to_f(p, c);
    to_f(half_extents, e);
    dtPolyRef ref = 0;
    // Detour reports success even when no polygon lies in the box and then leaves the reference 0,
    // so both the status and the reference are tested.
    if (dtStatusFailed(w.query->findNearestPoly(c, e, &w.filter, &ref, out)) || !ref) return 0;
    if (nearest) *nearest = from_f(out);
    return ref;
}

namespace {

// Triangles to rasterise, with one area per triangle (walkable or not).
struct Soup {
    // Three floats per vertex here, three indices per triangle in tris, one entry per triangle in
    // areas. Counts come from dividing the sizes, so the three lists must grow in step.
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    // The box starts inside out, so the first vertex sets both corners. With no vertices it stays
    // infinite, which is why build_mesh returns on an empty soup before using it.
    Vec3 bmin{INFINITY, INFINITY, INFINITY}, bmax{-INFINITY, -INFINITY, -INFINITY};

    int add_vertex(Vec3 v) {
        verts.push_back(v.x);
        verts.push_back(v.y);
        verts.push_back(v.z);
        bmin = Vec3::min(bmin, v);
        bmax = Vec3::max(bmax, v);
        // Index of the vertex just added: with 9 floats stored there are 3 vertices and the result
        // is 2.
        return static_cast<int>(verts.size() / 3 - 1);
    }
    void add_triangle(int a, int b, int c, bool walkable, float cos_slope) {
        tris.push_back(a);
        tris.push_back(b);
        tris.push_back(c);
        // A triangle that is not walkable still goes into the soup. It is rasterised as solid
        // matter, so it can block the space above a floor without becoming floor itself.
        unsigned char area = RC_NULL_AREA;
        if (walkable) {
            Vec3 va = from_f(&verts[a * 3]), vb = from_f(&verts[b * 3]), vc = from_f(&verts[c * 3]);
            // The y of a unit normal is the cosine of the slope. With a limit of 45 degrees
            // cos_slope is about 0.707: a 30 degree ramp gives 0.866 and is walkable, a 60 degree
            // one gives 0.5 and is not.
            Vec3 n = Vec3::cross(vb - va, vc - va).normalized();
            // Either winding counts: asset meshes do not agree on one.
            if (std::fabs(n.y) > cos_slope) area = RC_WALKABLE_AREA;
        }
        areas.push_back(area);
    }
    // A null transform means the vertices are already in world space, as for a scene's baked
    // geometry. The indices count from the geometry's own first vertex, so they are shifted by the
    // number of vertices already in the soup.
    void add_geometry(const NavGeometry& g, const Transform* t, bool walkable, float cos_slope) {
        int base = static_cast<int>(verts.size() / 3);
        for (Vec3 v : g.vertices) add_vertex(t ? t->transform_point(v) : v);
        // Comparing i + 2 with the size skips an incomplete last triple and also copes with an
        // empty list, where size() - 2 would wrap around.
        for (size_t i = 0; i + 2 < g.triangles.size(); i += 3)
            add_triangle(base + g.triangles[i], base + g.triangles[i + 1], base + g.triangles[i + 2], walkable,
                         cos_slope);
    }
    void add_box(const Transform& t, Vec3 center, Vec3 size, bool walkable, float cos_slope) {
        Vec3 h = size * 0.5f;
        int base = static_cast<int>(verts.size() / 3);
        for (int i = 0; i < 8; ++i) {
            // The three low bits of i choose the sign on x, y and z: corner 5 is binary 101, so it
            // lies at +x, -y, +z. The face table below relies on this numbering.
            Vec3 local{i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z};
            add_vertex(t.transform_point(center + local));
        }
        // Two triangles per side, in the order +y, -y, -x, +x, -z, +z. The top, for instance, uses
        // corners 2, 3, 6 and 7, the ones with the y bit set.
        static const int faces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4}, {0, 4, 6}, {0, 6, 2},
                                         {1, 3, 7}, {1, 7, 5}, {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
        for (auto& f : faces) add_triangle(base + f[0], base + f[1], base + f[2], walkable, cos_slope);
    }
};

// The soup's bounds decide the size of the grid, so a single infinite coordinate would spoil the
// build for the other surfaces too. Position, scale and rotation are therefore checked before a
// vertex is made from them.
bool finite_transform(const Transform& t) {
    Quat r = t.rotation();
    return t.position().is_finite() && t.lossy_scale().is_finite() && std::isfinite(r.x) && std::isfinite(r.y) &&
           std::isfinite(r.z) && std::isfinite(r.w);
}

using Finished = std::vector<std::pair<std::string, std::shared_ptr<BakedNavMesh>>>;

// The soup to rasterise, and the loaded scenes' finished baked meshes (taken instead of building when
// one was made from this very soup).
void gather(Soup& soup, float cos_slope, Finished& finished) {
    std::set<const Scene*> baked;
    for (Scene* s : scenes::loaded()) {
        if (!s || s->name.empty()) continue;
        std::string path = "NavMeshes/" + s->name;
        if (!Resources::exists(path)) continue;
        auto b = Resources::load<BakedNavMesh>(path);
        if (!b) {
            log::warning("navigation: the baked mesh '" + path + "' does not read; building the mesh");
        } else if (b->finished) {
            finished.emplace_back(path, b);
        } else {
            soup.add_geometry(b->geometry, nullptr, true, cos_slope);
            // Remembers scenes whose geometry is already in the soup, so the loop below does not
            // add their surfaces a second time.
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
        // A mesh takes precedence over the box; center and size then have no effect on the shape.
        if (surf->mesh) soup.add_geometry(*surf->mesh, &t, surf->walkable, cos_slope);
        else soup.add_box(t, surf->center, surf->size, surf->walkable, cos_slope);
    }
}

// Bumped whenever the build itself changes (its steps or parameters), so meshes baked by an older
// build read as made from other input.
constexpr uint64_t kBuildVersion = 1;

// FNV-1a over the build's version, its settings and the soup. Coordinates count to a tenth of a
// millimetre, so the last bit of a transform's arithmetic does not make a baked mesh look stale.
struct Fingerprint {
    uint64_t h = 0xcbf29ce484222325ull;
    void add(uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            // Takes the bytes from the lowest up by shifting, so the result does not depend on the
            // machine's byte order and a mesh baked on one platform matches on another.
            h ^= (v >> (8 * i)) & 0xff;
            h *= 0x100000001b3ull;
        }
    }
    // Rounds to whole ten-thousandths: 0.25 counts as 2500, and 1.00001 and 1.00002 both count as
    // 10000. A negative number wraps to a large unsigned one, which is well defined and
    // repeatable.
    void add_float(float f) { add(static_cast<uint64_t>(std::llround(static_cast<double>(f) * 10000.0))); }
    std::string hex() const {
        static const char* digits = "0123456789abcdef";
        std::string out(16, '0');
        // Fills from the right, the lowest four bits into the last character, so the text reads
        // highest digit first and keeps its leading zeros at a fixed 16 characters.
        for (int i = 0; i < 16; ++i) out[15 - i] = digits[(h >> (4 * i)) & 0xf];
        return out;
    }
};

// The list sizes go in before the lists, so values cannot slide from one list into the next and
// give the same byte stream. Order counts as well: the same surfaces gathered in another order
// give another fingerprint. Changing what is added here, or its order, makes existing baked meshes
// read as stale.
std::string fingerprint(const Soup& soup, const NavBuildSettings& s) {
    Fingerprint f;
    f.add(kBuildVersion);
    for (float v : {s.agent_radius, s.agent_height, s.max_climb, s.max_slope, s.cell_size, s.cell_height})
        f.add_float(v);
    f.add(soup.verts.size());
    for (float v : soup.verts) f.add_float(v);
    f.add(soup.tris.size());
    for (int i : soup.tris) f.add(static_cast<uint64_t>(i));
    for (unsigned char a : soup.areas) f.add(a);
    return f.hex();
}

// Makes the Detour mesh and its query object from finished mesh data.
bool make_detour(const NavMeshData& d) {
    World& w = world();
    auto fail = [](const char* step) {
        log::error(std::string("navigation: mesh build failed at ") + step);
        return false;
    };
    // The parameters only point into d. Detour copies what it needs into a block of its own, so d
    // has to outlive just the dtCreateNavMeshData call.
    dtNavMeshCreateParams p{};
    p.verts = d.verts.data();
    p.vertCount = static_cast<int>(d.verts.size() / 3);
    p.polys = d.polys.data();
    p.polyAreas = d.areas.data();
    p.polyFlags = d.flags.data();
    p.polyCount = d.polygon_count();
    p.nvp = d.nvp;
    p.detailMeshes = d.detail_meshes.data();
    p.detailVerts = d.detail_verts.data();
    p.detailVertsCount = static_cast<int>(d.detail_verts.size() / 3);
    p.detailTris = d.detail_tris.data();
    // Four bytes per detail triangle: three vertex indices and one byte of edge flags.
    p.detailTriCount = static_cast<int>(d.detail_tris.size() / 4);
    p.walkableHeight = d.walkable_height;
    p.walkableRadius = d.walkable_radius;
    p.walkableClimb = d.walkable_climb;
    rcVcopy(p.bmin, d.bmin);
    rcVcopy(p.bmax, d.bmax);
    p.cs = d.cs;
    p.ch = d.ch;
    // The bounding volume tree lets Detour find the polygons near a point without testing the
    // whole tile.
    p.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&p, &data, &size)) return fail("detour data");
    w.mesh = dtAllocNavMesh();
    if (!w.mesh || dtStatusFailed(w.mesh->init(data, size, DT_TILE_FREE_DATA))) {
        // With DT_TILE_FREE_DATA the mesh owns the block once init succeeds. A failed init has not
        // taken it over, so it is freed here; the query failure below frees just the mesh, and the
        // block goes with it.
        dtFree(data);
        free_mesh();
        return fail("detour mesh");
    }
    w.query = dtAllocNavMeshQuery();
    // 4096 is the most nodes a path search may use. A search that runs out of them ends with a
    // partial path.
    if (!w.query || dtStatusFailed(w.query->init(w.mesh, 4096))) {
        free_mesh();
        return fail("detour query");
    }
    return true;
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

// Everything left by the last build is reset before any step that can fail, so a false return
// means no mesh, no data and an empty origin. The generation rises even then, because references
// into the freed mesh are void either way. With take_baked false, finished baked meshes are
// gathered but not used.
bool build_mesh(bool take_baked) {
    World& w = world();
    w.dirty = false;
    free_mesh();
    ++w.generation;
    w.data = NavMeshData{};
    w.source.clear();
    w.origin.clear();

    const NavBuildSettings& s = w.settings;
    // The clamp to 89 degrees keeps the cosine above zero, so a vertical wall, whose normal has y
    // = 0, does not pass as walkable whatever the setting says.
    const float cos_slope = std::cos(mathf::clamp(s.max_slope, 0.0f, 89.0f) * kDeg2Rad);
    Soup soup;
    Finished finished;
    gather(soup, cos_slope, finished);
    const std::string source = fingerprint(soup, s);
    if (take_baked) {
        // The first match serves the whole world. The fingerprint covers the surfaces of all
        // loaded scenes together, so a mesh baked from one scene does not match while another
        // scene with surfaces is loaded beside it.
        for (auto& [path, baked] : finished) {
            if (baked->source != source) {
                log::warning("navigation: the baked mesh '" + path +
                             "' was made from other surfaces or settings; building the mesh");
                continue;
            }
            if (!make_detour(baked->mesh)) {
                log::warning("navigation: the baked mesh '" + path + "' gives no mesh; building the mesh");
                continue;
            }
            w.data = baked->mesh;
            w.source = source;
            w.origin = path;
            return true;
        }
    }
    // No surfaces at all is an ordinary state, so this returns without logging.
    if (soup.tris.empty()) return false;

    Vec3 ext = soup.bmax - soup.bmin;
    // Without a set cell size, half the agent's radius is used but at least 0.1: a radius of 0.5
    // gives 0.25. The next line may raise it: surfaces 600 units across need at least 600 / 1500 =
    // 0.4.
    float cs = s.cell_size > 0 ? s.cell_size : std::max(0.1f, s.agent_radius / 2);
    cs = std::max(cs, std::max(ext.x, ext.z) / 1500.0f);  // keeps the grid to a size a phone builds quickly
    const float ch = s.cell_height > 0 ? s.cell_height : 0.1f;

    rcConfig cfg{};
    cfg.cs = cs;
    cfg.ch = ch;
    cfg.walkableSlopeAngle = s.max_slope;
    // Agent sizes become whole cells, rounded against the agent: height and radius up, climb down.
    // With ch 0.1 and cs 0.2, a height of 1.85 becomes 19 cells, a climb of 0.45 becomes 4 and a
    // radius of 0.5 becomes 3. Recast needs a walkable height of at least 3.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(s.agent_height / ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(s.max_climb / ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(s.agent_radius / cs)));
    // Long border edges are split at 12 world units, given in cells: 48 at a cell size of 0.25.
    cfg.maxEdgeLen = static_cast<int>(12.0f / cs);
    cfg.maxSimplificationError = 1.3f;
    // Counted in cells: isolated regions below 16 cells are dropped, and regions below 400 are
    // merged into a neighbour where possible.
    cfg.minRegionArea = 4 * 4;
    cfg.mergeRegionArea = 20 * 20;
    // Must not exceed DT_VERTS_PER_POLYGON, the limit read_finished also applies to a baked mesh.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cs * 6;
    cfg.detailSampleMaxError = ch;
    // A margin above the highest triangle leaves room for the agent's height.
    Vec3 bmin = soup.bmin, bmax = soup.bmax + Vec3(0, s.agent_height, 0);
    to_f(bmin, cfg.bmin);
    to_f(bmax, cfg.bmax);
    // Width and height here are the grid's cells along x and z, not the vertical extent. The count
    // is rounded, so surfaces narrower than half a cell give 0 and are caught below.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    if (cfg.width < 1 || cfg.height < 1) {  // a flat line of surfaces has no area (and the rasteriser faults on it)
        log::warning("navigation: the walkable surfaces have no area; no mesh");
        return false;
    }

    // Turns off Recast's own logging and timers; failures are reported through the lambda below.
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
    // This filter has to come before the ledge filter. It makes low obstacles such as kerbs
    // walkable when they stand within climbing height of walkable ground, and would otherwise undo
    // what the ledge filter removes.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *im.solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *im.solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *im.solid);
    if (!rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *im.solid, *im.chf))
        return fail("compact heightfield");
    // Shrinks the walkable area by the agent's radius, so an agent's centre may go right up to the
    // mesh's edge without its body entering a wall. It must precede the distance field and
    // regions, which are computed from what is left.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *im.chf)) return fail("erode");
    if (!rcBuildDistanceField(&ctx, *im.chf)) return fail("distance field");
    // Needs the distance field from the step before. The 0 is the border size: the world is one
    // tile, so no edge has to line up with a neighbouring tile.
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
    // Recast leaves the flags at 0, and a Detour filter accepts a polygon only when they share a
    // flag bit. Without this the queries would find nothing.
    for (int i = 0; i < im.pmesh->npolys; ++i) im.pmesh->flags[i] = 1;

    // The finished mesh, kept as plain arrays: what Detour is made from, and what a bake writes.
    const rcPolyMesh& pm = *im.pmesh;
    const rcPolyMeshDetail& dm = *im.dmesh;
    NavMeshData d;
    d.cs = cfg.cs;
    d.ch = cfg.ch;
    rcVcopy(d.bmin, pm.bmin);
    rcVcopy(d.bmax, pm.bmax);
    d.nvp = pm.nvp;
    // These three are in world units as Detour expects, unlike the cell counts in cfg.
    d.walkable_height = s.agent_height;
    d.walkable_radius = s.agent_radius;
    d.walkable_climb = s.max_climb;
    d.verts.assign(pm.verts, pm.verts + pm.nverts * 3);
    // Each polygon takes nvp vertex slots followed by nvp neighbour slots, so with nvp 6 it is 12
    // numbers.
    d.polys.assign(pm.polys, pm.polys + pm.npolys * pm.nvp * 2);
    d.areas.assign(pm.areas, pm.areas + pm.npolys);
    d.flags.assign(pm.flags, pm.flags + pm.npolys);
    d.detail_meshes.assign(dm.meshes, dm.meshes + dm.nmeshes * 4);
    d.detail_verts.assign(dm.verts, dm.verts + dm.nverts * 3);
    d.detail_tris.assign(dm.tris, dm.tris + dm.ntris * 4);
    if (!make_detour(d)) return false;
    // The data is kept only after Detour accepted it, so while a mesh exists, World's data, source
    // and origin describe that mesh.
    w.data = std::move(d);
    w.source = source;
    w.origin = "built";
    return true;
}

}  // namespace nav

// ---------------------------------------------------------------------------------------------

namespace navigation {

// Writing through this reference does not set dirty. A changed setting takes effect at the next
// build, so follow it with mark_dirty or a build call.
NavBuildSettings& settings() { return nav::world().settings; }
bool has_mesh() { return nav::ensure_mesh(); }
void mark_dirty() { nav::world().dirty = true; }

int polygon_count() {
    if (!nav::ensure_mesh()) return 0;
    const dtNavMesh* m = nav::world().mesh;
    int n = 0;
    // Goes over tile slots, not tiles: a slot without a header is unused and is skipped.
    for (int i = 0; i < m->getMaxTiles(); ++i)
        if (const dtMeshTile* t = m->getTile(i); t && t->header) n += t->header->polyCount;
    return n;
}

// Gives "built", the path of the baked resource, or an empty string without a mesh. The reference
// is to World's own string, so a later build changes what it reads.
const std::string& mesh_origin() {
    nav::ensure_mesh();
    return nav::world().origin;
}

bool build() { return nav::build_mesh(true); }
bool build_from_surfaces() { return nav::build_mesh(false); }

std::optional<Vec3> sample_position(Vec3 point, float max_distance) {
    if (!point.is_finite() || !std::isfinite(max_distance) || max_distance < 0) {
        log::warning("navigation: sample_position with a non-finite point or distance");
        return std::nullopt;
    }
    if (!nav::ensure_mesh()) return std::nullopt;
    Vec3 nearest;
    if (!nav::nearest_poly(point, Vec3(max_distance, max_distance, max_distance), &nearest)) return std::nullopt;
    // The search above uses a box, whose corners reach further than max_distance. With a distance
    // of 2, a point offset by (2, 2, 0) is inside the box but 2.83 away, and is rejected here.
    if (Vec3::distance(nearest, point) > max_distance) return std::nullopt;
    return nearest;
}

}  // namespace navigation

// ---------------------------------------------------------------------------------------------
// Geometry resources

namespace {
// Reads vertices either as [x, y, z] triples or as one flat list; the first element decides which,
// and the rest must follow it. Errors can leave g partly filled, so the callers discard it on
// false.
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
    // Checked after narrowing, because a number such as 1e39 is finite as a double but beyond a
    // float's range.
    for (Vec3 p : g.vertices)
        if (!p.is_finite()) return bad("a vertex is not finite");
    const json& t = j["triangles"];
    if (t.size() % 3) return bad("the triangle list is not a multiple of 3");
    for (auto& e : t) {
        if (!e.is_number_integer()) return bad("a triangle index is not an integer");
        long long i = e.get<long long>();
        // Compared as a 64-bit number before the cast, so a huge index cannot wrap into range. The
        // soup looks vertices up by these indices without checking them again.
        if (i < 0 || i >= static_cast<long long>(g.vertices.size())) return bad("a triangle index is out of range");
        g.triangles.push_back(static_cast<int>(i));
    }
    return true;
}

// The finished form. Every count and index is checked here, because Detour trusts them.
bool read_finished(const json& j, BakedNavMesh& b, const std::string& path) {
    auto bad = [&](const std::string& what) {
        log::error("navigation: baked mesh '" + path + "': " + what);
        return false;
    };
    auto number = [&](const char* key, float& out) {
        if (!j.contains(key) || !j[key].is_number()) return false;
        double v = j[key].get<double>();
        if (!std::isfinite(v) || std::fabs(v) > 1e7) return false;
        out = static_cast<float>(v);
        return true;
    };
    auto floats = [&](const char* key, std::vector<float>& out) {
        if (!j.contains(key) || !j[key].is_array()) return false;
        out.clear();
        out.reserve(j[key].size());
        for (auto& e : j[key]) {
            if (!e.is_number()) return false;
            double v = e.get<double>();
            if (!std::isfinite(v) || std::fabs(v) > 1e7) return false;
            out.push_back(static_cast<float>(v));
        }
        return true;
    };
    // The limit is tested before narrowing to the vector's element type; otherwise 65536 would
    // turn into 0 in a 16-bit list and pass the later range checks. Negative numbers and fractions
    // are refused.
    auto ints = [&](const char* key, auto& out, unsigned long long max) {
        if (!j.contains(key) || !j[key].is_array()) return false;
        out.clear();
        out.reserve(j[key].size());
        for (auto& e : j[key]) {
            if (!e.is_number_unsigned() && !(e.is_number_integer() && e.get<long long>() >= 0)) return false;
            unsigned long long v = e.get<unsigned long long>();
            if (v > max) return false;
            out.push_back(static_cast<typename std::decay_t<decltype(out)>::value_type>(v));
        }
        return true;
    };
    if (!j.contains("source") || !j["source"].is_string()) return bad("no \"source\" text");
    b.source = j["source"].get<std::string>();
    NavMeshData& d = b.mesh;
    std::vector<float> box, walkable;
    if (!number("cs", d.cs) || !number("ch", d.ch) || d.cs <= 0 || d.ch <= 0) return bad("bad cell sizes");
    if (!floats("bmin", box) || box.size() != 3) return bad("bad \"bmin\"");
    std::copy(box.begin(), box.end(), d.bmin);
    if (!floats("bmax", box) || box.size() != 3) return bad("bad \"bmax\"");
    std::copy(box.begin(), box.end(), d.bmax);
    if (!floats("walkable", walkable) || walkable.size() != 3) return bad("bad \"walkable\"");
    d.walkable_height = walkable[0];
    d.walkable_radius = walkable[1];
    d.walkable_climb = walkable[2];
    if (!j.contains("nvp") || !j["nvp"].is_number_integer()) return bad("no \"nvp\"");
    d.nvp = j["nvp"].get<int>();
    // Must be settled before the polygons are read, since nvp sets their stride and is divided by
    // below.
    if (d.nvp < 3 || d.nvp > DT_VERTS_PER_POLYGON) return bad("\"nvp\" out of range");
    // The vertex count stays below 0xffff because that value marks an unused slot in a polygon.
    if (!ints("verts", d.verts, 0xffff) || d.verts.empty() || d.verts.size() % 3 || d.verts.size() / 3 >= 0xffff)
        return bad("bad \"verts\"");
    if (!ints("polys", d.polys, 0xffff) || d.polys.empty() || d.polys.size() % (2 * d.nvp))
        return bad("bad \"polys\"");
    // With nvp 6, 24 numbers in polys make 2 polygons. The per-polygon lists below must match this
    // count exactly.
    const size_t npolys = d.polys.size() / (2 * d.nvp), nverts = d.verts.size() / 3;
    // Areas index the filter's cost table, which has DT_MAX_AREAS entries.
    if (!ints("areas", d.areas, DT_MAX_AREAS - 1) || d.areas.size() != npolys) return bad("bad \"areas\"");
    if (!ints("flags", d.flags, 0xffff) || d.flags.size() != npolys) return bad("bad \"flags\"");
    if (!ints("detail_meshes", d.detail_meshes, 0xffffffffull) || d.detail_meshes.size() != npolys * 4)
        return bad("bad \"detail_meshes\"");
    if (!floats("detail_verts", d.detail_verts) || d.detail_verts.size() % 3) return bad("bad \"detail_verts\"");
    if (!ints("detail_tris", d.detail_tris, 0xff) || d.detail_tris.size() % 4) return bad("bad \"detail_tris\"");
    const size_t ndverts = d.detail_verts.size() / 3, ndtris = d.detail_tris.size() / 4;
    for (size_t p = 0; p < npolys; ++p) {
        const uint16_t* poly = &d.polys[p * 2 * d.nvp];
        size_t nv = 0;
        for (int k = 0; k < d.nvp; ++k) {
            if (poly[k] == 0xffff) break;  // unused slots follow the used ones
            if (poly[k] >= nverts) return bad("a polygon's vertex is out of range");
            ++nv;
        }
        if (nv < 3) return bad("a polygon has fewer than three vertices");
        for (size_t k = nv; k < static_cast<size_t>(d.nvp); ++k)
            if (poly[k] != 0xffff) return bad("a polygon's vertex follows an unused slot");
        for (size_t k = 0; k < nv; ++k) {
            uint16_t n = poly[d.nvp + k];
            // 0xffff: no neighbour; 0x8000 and a side: the tile's border; else another polygon.
            if (n != 0xffff && !(n & 0x8000) && n >= npolys) return bad("a polygon's neighbour is out of range");
        }
        // Four numbers per polygon: first detail vertex, vertex count, first detail triangle,
        // triangle count. The polygon's own corners count as its first detail vertices, hence at
        // least nv. The sums are made in 64 bits, since 0xffffffff + 1 would wrap to 0 in 32. At
        // most 255 vertices fit because triangles index them with bytes.
        const uint32_t* m = &d.detail_meshes[p * 4];
        if (m[1] < nv || static_cast<unsigned long long>(m[0]) + m[1] > ndverts ||
            static_cast<unsigned long long>(m[2]) + m[3] > ndtris || m[1] > 255)
            return bad("a polygon's detail mesh is out of range");
        // Indices are relative to this polygon's own detail vertices, so they are compared with
        // its count m[1]. The fourth byte holds flags and is not an index.
        for (uint32_t t = m[2]; t < m[2] + m[3]; ++t)
            for (int k = 0; k < 3; ++k)
                if (d.detail_tris[t * 4 + k] >= m[1]) return bad("a detail triangle's vertex is out of range");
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

// The presence of "polys" tells the finished form from plain geometry. The finished flag set here
// is what gather uses to choose between offering the mesh for use and adding the geometry to the
// soup.
std::shared_ptr<BakedNavMesh> BakedNavMesh::load_resource(const ResourceFile& f) {
    if (!f.json) return nullptr;
    const json& j = *static_cast<const json*>(f.json);
    auto b = std::make_shared<BakedNavMesh>();
    if (j.is_object() && j.contains("polys")) {
        b->finished = true;
        if (!read_finished(j, *b, f.path)) return nullptr;
        return b;
    }
    if (!read_geometry(j, b->geometry, f.path)) return nullptr;
    return b;
}

namespace navigation {

// Writes the current mesh in the form read_finished accepts, so keys and layouts must change in
// both places together. The text includes the source fingerprint, by which a later build
// recognises its input. If the current mesh was itself taken from a bake, that same data is
// written out again; build_from_surfaces makes a fresh one first. Empty when there is no mesh.
std::string baked_mesh_text() {
    if (!nav::ensure_mesh()) return {};
    const nav::World& w = nav::world();
    const NavMeshData& d = w.data;
    auto floats = [](const float* f, size_t n) {
        json a = json::array();
        for (size_t i = 0; i < n; ++i) a.push_back(static_cast<double>(f[i]));  // reads back to the same float
        return a.dump();
    };
    auto ints = [](const auto& v) {
        json a = json::array();
        for (auto x : v) a.push_back(static_cast<unsigned long long>(x));
        return a.dump();
    };
    // The order height, radius, climb is fixed: read_finished takes them by position.
    const float walkable[3] = {d.walkable_height, d.walkable_radius, d.walkable_climb};
    std::string out = "{\"kind\": \"navmesh\",\n";
    out += "\"source\": " + json(w.source).dump() + ",\n";
    out += "\"cs\": " + json(static_cast<double>(d.cs)).dump() + ",\n";
    out += "\"ch\": " + json(static_cast<double>(d.ch)).dump() + ",\n";
    out += "\"bmin\": " + floats(d.bmin, 3) + ",\n";
    out += "\"bmax\": " + floats(d.bmax, 3) + ",\n";
    out += "\"nvp\": " + std::to_string(d.nvp) + ",\n";
    out += "\"walkable\": " + floats(walkable, 3) + ",\n";
    out += "\"verts\": " + ints(d.verts) + ",\n";
    out += "\"polys\": " + ints(d.polys) + ",\n";
    out += "\"areas\": " + ints(d.areas) + ",\n";
    out += "\"flags\": " + ints(d.flags) + ",\n";
    out += "\"detail_meshes\": " + ints(d.detail_meshes) + ",\n";
    out += "\"detail_verts\": " + floats(d.detail_verts.data(), d.detail_verts.size()) + ",\n";
    out += "\"detail_tris\": " + ints(d.detail_tris) + "}\n";
    return out;
}

}  // namespace navigation

// ---------------------------------------------------------------------------------------------
// Surfaces

void NavMeshSurface::on_enable() { navigation::mark_dirty(); }
// Only marks the world, so many surfaces switching together lead to one build at the next query
// instead of one each.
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
