/*
 * Builds the enemy side of a battle from level data and drives the archers' shots. LevelData loads
 * and repairs its resource so that EnemyArmy can rely on full grids. EnemyArmy picks a level,
 * drops one unit per filled cell onto the ground over time and holds each disabled until
 * startEnemies. An Archer spawns an arrow near the end of its attack animation and pushes it in
 * late_update; the Arrow then sticks to an opponent or vanishes on the ground. CharacterPlacement
 * enables and disables the units.
 */
#include "battle/army.h"

#include <algorithm>
#include <cmath>

#include "battle/placement.h"
#include "battle/skin_variant.h"
#include "battle/stored_keys.h"
#include "battle/unit.h"
#include "platform/animation.h"
#include "platform/describe.h"
#include "platform/physics.h"
#include "platform/prefs.h"

using namespace eng;

namespace {

// Searches the object tree depth first and stops at the first component typed Unit or
// CloneDinoWithDifferentSkin. The second counts because unwrap_variant later takes the creature
// out of such a wrapper. Entries of the wrong JSON kind are skipped.
bool names_unit(const json& objects) {
    if (!objects.is_array()) return false;
    for (const auto& o : objects) {
        if (!o.is_object()) continue;
        if (o.contains("components") && o["components"].is_array())
            for (const auto& c : o["components"]) {
                std::string type = c.is_object() ? c.value("type", "") : "";
                if (type == "Unit" || type == "CloneDinoWithDifferentSkin") return true;
            }
        if (o.contains("children") && names_unit(o["children"])) return true;
    }
    return false;
}

bool template_has_unit(const Template& t) {
    const json* doc = static_cast<const json*>(t.doc.get());
    return doc && doc->is_object() && doc->contains("objects") && names_unit((*doc)["objects"]);
}

// A skin-variant copy is unwrapped: its creature is detached and the wrapper goes.
GameObject* unwrap_variant(GameObject* copy) {
    if (!copy || copy->get_component<Unit>()) return copy;
    auto* wrapper = copy->get_component<CloneDinoWithDifferentSkin>();
    // Prefers the instance the wrapper recorded, then the first child; with neither, the copy
    // itself is returned.
    GameObject* child = wrapper && wrapper->m_DinoInstance ? wrapper->m_DinoInstance.get() : nullptr;
    if (!child && copy->transform().child_count() > 0) child = &copy->transform().child(0)->game_object();
    if (!child) return copy;
    // Detached first, because destroying copy would take its children with it.
    child->transform().set_parent(nullptr, true);
    if (wrapper) wrapper->DestroyInstanceOnDisable = false;
    destroy(copy);
    return child;
}

}  // namespace

namespace battle {
GameObject* unwrap_unit(GameObject* copy) { return unwrap_variant(copy); }
}  // namespace battle

// ---------------------------------------------------------------------------------------------
// Level data

void EnemyArmyLevel::describe(RecordBuilder<EnemyArmyLevel>& b) {
    b.field("gridSize", &EnemyArmyLevel::gridSize)
        .field("units", &EnemyArmyLevel::units)
        .field("playerCoins", &EnemyArmyLevel::playerCoins)
        .field("scene", &EnemyArmyLevel::scene)
        .field("terrain", &EnemyArmyLevel::terrain);
}

void LevelData::describe(RecordBuilder<LevelData>& b) {
    b.field("CellSize", &LevelData::CellSize)
        .field("levels", &LevelData::levels)
        .field("armyToEdit", &LevelData::armyToEdit)
        .field("customImages", &LevelData::customImages)
        .field("spawnDelay", &LevelData::spawnDelay)
        .field("grid", &LevelData::grid)
        .field("buttonHighlight", &LevelData::buttonHighlight)
        .field("tileColor", &LevelData::tileColor)
        .field("invalidPosition", &LevelData::invalidPosition)
        .field("removeColor", &LevelData::removeColor)
        .field("eraseButtonColor", &LevelData::eraseButtonColor)
        .field("selectedPanelColor", &LevelData::selectedPanelColor)
        .field("borderColor", &LevelData::borderColor)
        .field("demoCharacterAlpha", &LevelData::demoCharacterAlpha)
        .field("buttonEffectTime", &LevelData::buttonEffectTime)
        .field("checkRange", &LevelData::checkRange)
        .field("rotationStep", &LevelData::rotationStep)
        .field("placeRange", &LevelData::placeRange)
        .field("gridSize", &LevelData::gridSize)
        .field("snappingKey", &LevelData::snappingKey)
        .field("spreadUnits", &LevelData::spreadUnits);
}

std::shared_ptr<LevelData> LevelData::load_resource(const ResourceFile& f) {
    if (!f.json) return nullptr;
    // A separate copy, since keys are erased from it before decoding. Neither erased key has a
    // field in describe().
    json doc = *static_cast<const json*>(f.json);
    doc.erase("kind");
    doc.erase("customEnemyImages");
    auto d = std::make_shared<LevelData>();
    LoadContext ctx;
    ctx.file = f.path;
    ctx.object = f.path;
    if (!Codec<LevelData>::load(*d, doc, ctx)) {
        log::error(f.path + ": the level data could not be read");
        return nullptr;
    }
    std::string where = f.path + ": ";
    if (d->CellSize < 1) {
        log::error(where + "CellSize " + std::to_string(d->CellSize) + " is below 1; using 1");
        d->CellSize = 1;
    }
    if (d->gridSize < 1) {
        log::error(where + "gridSize " + std::to_string(d->gridSize) + " is below 1; using 1");
        d->gridSize = 1;
    }
    if (d->levels.empty()) log::error(where + "no levels");
    for (size_t i = 0; i < d->levels.size(); ++i) {
        EnemyArmyLevel& l = d->levels[i];
        std::string at = where + "level " + std::to_string(i) + ": ";
        if (l.gridSize < 1) {
            log::error(at + "gridSize " + std::to_string(l.gridSize) + " is below 1; using 1");
            l.gridSize = 1;
        }
        // Widened before multiplying so a large gridSize does not overflow int. A grid of 8 needs
        // 64 cells; 60 entries get 4 empty ones appended, while surplus entries stay and spawn()
        // does not reach them.
        size_t cells = static_cast<size_t>(l.gridSize) * static_cast<size_t>(l.gridSize);
        if (l.units.size() < cells) {
            log::error(at + std::to_string(l.units.size()) + " entries for " + std::to_string(cells) +
                       " cells; the missing cells stay empty");
            l.units.resize(cells);
        }
        // Templates without a unit are cleared here, so spawn() treats the cell as empty.
        for (size_t k = 0; k < l.units.size(); ++k)
            if (l.units[k] && !template_has_unit(*l.units[k])) {
                log::error(at + "entry " + std::to_string(k) + " (" + l.units[k]->path + ") carries no unit; the cell stays empty");
                l.units[k].reset();
            }
    }
    return d;
}

// Does not return null: a missing resource gives an empty level list, which start() handles by
// spawning nothing.
std::shared_ptr<LevelData> LevelData::Load() {
    auto d = Resources::load<LevelData>("Level data");
    if (!d) {
        log::error("Level data: missing; a battle without levels");
        d = std::make_shared<LevelData>();
        d->gridSize = 1;
    }
    return d;
}

// ---------------------------------------------------------------------------------------------
// Enemy army

Vec3 EnemyArmy::cell_offset(int n, float c, int x, int z) {
    // Offsets begin at plus half the grid width and decrease: with n = 4 and c = 2, half is 4, so
    // x = 0 gives 4 and x = 3 gives -2. spawn() places its cells by the same formula.
    float half = static_cast<float>(n) * 0.5f * c;
    return Vec3(half - static_cast<float>(x) * c, 0, half - static_cast<float>(z) * c);
}

void EnemyArmy::start() {
    levelData = LevelData::Load();
    int count = static_cast<int>(levelData->levels.size());
    int index = SelectedLevel;
    // -1 means no level was chosen, so the stored one is used. With 10 levels a stored 12 becomes
    // 9 and is written back, so the next start reads a valid value.
    if (index == -1) {
        index = battle::keys::read_at_least_zero(battle::keys::kLevel, 0);
        if (count > 0 && index >= count) {
            log::warning("stored __level " + std::to_string(index) + " is past the last level; using " +
                         std::to_string(count - 1));
            index = count - 1;
            prefs::set_int(battle::keys::kLevel, index);
            prefs::save();
        }
    } else if (count > 0 && (index < 0 || index >= count)) {
        // An explicit choice is clamped for this battle without touching the stored level.
        index = std::clamp(index, 0, count - 1);
    }
    m_Level = count > 0 ? index : -1;
    characterPlacement = find_object_of_type<CharacterPlacement>(true);
    if (characterPlacement) characterPlacement->SetCurrentLevel(std::max(index, 0));
    log::info("spawning enemies, level " + std::to_string(index));
    if (index >= 0 && index < count) {
        start_routine(spawn(index), "spawn");
    } else {
        m_FinishedSpawning = true;
    }
}

Routine EnemyArmy::spawn(int level) {
    // Copied: the routine outlives no asset, but the list must not change under it.
    const EnemyArmyLevel& l = levelData->levels[static_cast<size_t>(level)];
    int n = l.gridSize;
    float c = static_cast<float>(levelData->CellSize);
    Vec3 p = transform().position();
    // The corner with the highest x and z, at height 100 so the ray in spawnNew starts above the
    // ground; the army's own height is ignored.
    Vec3 start(p.x + (static_cast<float>(n) * 0.5f) * c, 100, p.z + (static_cast<float>(n) * 0.5f) * c);
    // k follows units with x outer and z inner: for n = 4, x = 1, z = 2 it is 6. It also advances
    // over empty cells, which are skipped without a delay.
    size_t k = 0;
    for (int x = 0; x < n; ++x)
        for (int z = 0; z < n; ++z, ++k) {
            if (k >= l.units.size() || !l.units[k]) continue;
            Vec3 point(start.x - static_cast<float>(x) * c, 100, start.z - static_cast<float>(z) * c);
            spawnNew(point, *l.units[k]);
            co_await seconds(levelData->spawnDelay);
        }
    m_FinishedSpawning = true;
}

void EnemyArmy::spawnNew(Vec3 position, const Template& tmpl) {
    // The ray finds the ground height; without a hit the cell yields no unit.
    auto hit = physics::raycast(position, Vec3::down());
    if (!hit) return;
    GameObject* g = instantiate(tmpl, hit->point, Quat::euler(0, 90, 0));
    g = unwrap_variant(g);
    if (!g) return;
    spawnedEnemies.emplace_back(g);
    g->set_tag("Enemy");
    if (auto* u = g->get_component<Unit>()) u->attackTag = "Knight";
    CharacterPlacement* cp = characterPlacement ? characterPlacement.get() : CharacterPlacement::Instance();
    if (!cp) return;
    // Held disabled until startEnemies, so units that spawn early do not fight yet.
    cp->disableUnit(g);
    // An enemy that arrives after the start joins the running battle at once.
    if (m_Started) cp->enableUnit(g);
}

void EnemyArmy::startEnemies() {
    // Tells spawnNew to enable units that arrive later; the loop below covers those already
    // present and passes over destroyed ones.
    m_Started = true;
    CharacterPlacement* cp = characterPlacement ? characterPlacement.get() : CharacterPlacement::Instance();
    if (!cp) return;
    for (auto& e : spawnedEnemies)
        if (e) cp->enableUnit(e.get());
}

void EnemyArmy::describe(TypeBuilder<EnemyArmy>& t) {
    t.name("EnemyArmy").method("startEnemies", &EnemyArmy::startEnemies);
}

// ---------------------------------------------------------------------------------------------
// Archers and arrows

Vec3 Archer::ArrowForce(float d, float height) { return Vec3(0, 12 * d + 45 * height, 55 * d); }

void Archer::awake() {
    if (!animator) animator = get_component_in_children<Animator>(true);
}

void Archer::update() {
    if (!animator) return;
    // normalized_time counts loops, so 3.97 becomes 0.97 of the current one.
    float t = std::fmod(animator->current_state_info(0).normalized_time, 1.0f);
    // Fires in the last 5% of the clip; shooting keeps the following frames of that window from
    // firing again.
    if (animator->get_bool("Attacking") && t >= 0.95f && !shooting) start_routine(shoot(), "shoot");
    if (animationArrow) animationArrow->set_active(t > 0.25f && t < 0.95f);
}

Routine Archer::shoot() {
    shooting = true;
    if (arrow && arrowSpawner) {
        GameObject* a = instantiate(*arrow, arrowSpawner->position(), arrowSpawner->rotation());
        newArrow = a;
        if (a)
            if (auto* ar = a->get_component<Arrow>()) ar->arrowOwner = &game_object();
        addArrowForce = true;
    }
    // Half a second outlasts the 5% window for any loop shorter than 10 s, so such a loop fires
    // once.
    co_await seconds(0.5);
    shooting = false;
}

void Archer::late_update() {
    if (!addArrowForce) return;
    auto* u = get_component<Unit>();
    // The flag stays set on this return, so the push is tried again next frame.
    if (!u || !u->currentTarget || !newArrow || !arrowSpawner) return;
    Vec3 me = transform().position(), target = u->currentTarget->position();
    float d = Vec3::distance(me, target);
    shootingForce = d;
    // The force grows with distance and with the target's height above the archer: d = 10 and
    // height 2 give (0, 210, 550) in local space, turned here into world space.
    if (auto* rb = newArrow->get_component<Rigidbody>())
        rb->add_force(transform().transform_direction(ArrowForce(d, target.y - me.y)));
    addArrowForce = false;
}

void Archer::describe(TypeBuilder<Archer>& t) {
    t.name("Archer")
        .field("arrow", &Archer::arrow)
        .field("arrowSpawner", &Archer::arrowSpawner)
        .field("animationArrow", &Archer::animationArrow)
        .field("animator", &Archer::animator);
}

void Arrow::start() {
    // The tag is copied because the archer may be destroyed while the arrow flies.
    if (arrowOwner) archerTag = arrowOwner->tag();
    destroy(&game_object(), 5);
}

void Arrow::on_trigger_enter(Collider& other) {
    GameObject& o = other.game_object();
    // Units with the archer's own tag are passed through; for an Enemy archer, a Knight counts as
    // a hit.
    if ((o.compare_tag("Enemy") || o.compare_tag("Knight")) && !o.compare_tag(archerTag)) {
        if (auto* rb = get_component<Rigidbody>()) {
            rb->set_velocity(Vec3());
            rb->set_is_kinematic(true);
        }
        transform().set_parent(&o.transform(), true);
    } else if (o.compare_tag("Battle ground")) {
        destroy(&game_object());
    }
}

void Arrow::describe(TypeBuilder<Arrow>& t) { t.name("Arrow").field("arrowOwner", &Arrow::arrowOwner); }
