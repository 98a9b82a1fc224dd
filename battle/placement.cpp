/*
 * Runs one battle from choosing units to handing out the reward. awake turns the purchased shop
 * items into `troops`; a pointer press or a grid cell then leads to placeUnit or eraseUnit, which
 * keep `m_Placed`, the troop counts and the cell icons in step. Placed units rest until
 * startBattle wakes them along with the enemy army. From then on each update counts the objects
 * tagged "Knight" and "Enemy", and a side that has run out leads to endGame, by way of victory if
 * the player won.
 */
#include "battle/placement.h"

#include <algorithm>
#include <cmath>

#include "battle/army.h"
#include "battle/camera.h"
#include "battle/economy.h"
#include "battle/rules.h"
#include "battle/skin_variant.h"
#include "battle/eggs.h"
#include "battle/stored_keys.h"
#include "battle/template/level_records.h"
#include "battle/unit.h"
#include "platform/animation.h"
#include "platform/audio.h"
#include "platform/describe.h"
#include "platform/input.h"
#include "platform/navigation.h"
#include "platform/physics.h"
#include "platform/prefs.h"
#include "platform/primitives.h"
#include "platform/rendering.h"
#include "platform/star_effect.h"
#include "platform/template_values.h"
#include "platform/ui.h"

using namespace eng;

namespace battle {
GameObject* unwrap_unit(GameObject* copy);  // army.cpp
}

// Weights for the three egg kinds; each row adds up to 100. The number in a name is the highest
// level index served by that row, except that the last row also serves everything above 50.
const std::array<int, 3> CharacterPlacement::EggProbabilities10 = {85, 10, 5};
const std::array<int, 3> CharacterPlacement::EggProbabilities20 = {60, 35, 5};
const std::array<int, 3> CharacterPlacement::EggProbabilities30 = {30, 35, 35};
const std::array<int, 3> CharacterPlacement::EggProbabilities40 = {20, 35, 45};
const std::array<int, 3> CharacterPlacement::EggProbabilities50 = {20, 20, 60};
// Losses of the current battle, in the order in which each kind was first lost, which is also the
// order of the rows in endGame. Being static they outlive the scene object, so startBattle and
// on_destroy both empty them.
std::vector<std::pair<std::string, int>> CharacterPlacement::s_Casualties;
std::vector<std::pair<std::string, int>> CharacterPlacement::s_CasualtiesById;

// ---------------------------------------------------------------------------------------------
// Result rules

namespace battle::results {

// Rates a win by the share of units still standing, with both limits included: 6 of 8 is 0.75 and
// gives three stars, 4 of 8 gives two, 3 of 8 gives one. An initial count of 0 is treated as a
// share of 0, so the result is never below one star.
int stars(int standing, int initial) {
    float share = initial > 0 ? static_cast<float>(standing) / static_cast<float>(initial) : 0;
    if (share >= 0.75f) return 3;
    if (share >= 0.5f) return 2;
    return 1;
}

// Level index 0 adds a tenth to the base and each further level another tenth: 300 at level 4
// becomes 1.5 * 300 = 450. In the default rounding mode halves go to the even number, so 15 at
// level 4 is 22.5 and pays 22.
int coins(int base, int level) {
    double f = (static_cast<double>(level) + 1) / 10.0 + 1;
    return static_cast<int>(std::nearbyint(f * base));
}

// Coin range, egg chance and egg range, with both ends of a range included because victory adds 1
// to the upper bounds. Three stars pay 300 to 500 coins before the level factor and have a 70%
// chance of 5 to 10 eggs.
Reward reward_for(int stars) {
    if (stars >= 3) return {300, 500, 0.7f, 5, 10};
    if (stars == 2) return {100, 200, 0.4f, 3, 6};
    return {10, 100, 0.1f, 1, 5};
}

const std::array<int, 3>& egg_weights(int level) {
    if (level <= 10) return CharacterPlacement::EggProbabilities10;
    if (level <= 20) return CharacterPlacement::EggProbabilities20;
    if (level <= 30) return CharacterPlacement::EggProbabilities30;
    if (level <= 40) return CharacterPlacement::EggProbabilities40;
    return CharacterPlacement::EggProbabilities50;
}

// Entry 0 is a real speed of 0, so -1 is the mark for an entry outside 0 to 4; callers have to
// test for a negative result, not for zero.
float speed_for_entry(int entry) {
    static const float speeds[] = {0, 0.5f, 1, 1.5f, 2};
    return entry >= 0 && entry < 5 ? speeds[entry] : -1;
}

}  // namespace battle::results

namespace {

ui::Text* first_text(GameObject* g) { return g ? g->get_component_in_children<ui::Text>(true) : nullptr; }

GameObject* first_child(GameObject* g) {
    return g && g->transform().child_count() > 0 ? &g->transform().child(0)->game_object() : nullptr;
}

// The icon of a unit template: its own `DinoIcon`, or that of a variant's base creature.
std::string icon_of(const Template& t) {
    if (auto icon = read_template_component<DinoIcon>(t)) return icon->Icon;
    // A variant is followed one step: if its base creature has no icon component either, the
    // result is an empty string.
    if (auto v = read_template_component<CloneDinoWithDifferentSkin>(t))
        if (v->Dino.asset)
            if (auto icon = read_template_component<DinoIcon>(*v->Dino.asset)) return icon->Icon;
    return {};
}

// Recolours the materials under `g`, inactive children included, after moving them to a shader
// that can fade. With `keep_own_rgb` the colour `c` is ignored and the alpha follows the
// brightness: (0.9, 0.6, 0.3) with factor 0.5 gets alpha 0.3, so dark parts fade more. Otherwise
// `c` is used as it is and the factor is ignored.
void set_color_under(GameObject* g, Color c, bool keep_own_rgb, float alpha_factor) {
    if (!g) return;
    for (Renderer* r : g->get_components_in_children<Renderer>(true))
        for (auto& m : r->materials()) {
            if (!m) continue;
            m->shader = "Unlit/UnlitAlphaWithFade";
            if (keep_own_rgb) {
                Color own = m->color();
                m->set_color(Color(own.r, own.g, own.b, (own.r + own.g + own.b) / 3 * alpha_factor));
            } else {
                m->set_color(c);
            }
        }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation

void CharacterPlacement::awake() {
    s_Instance = this;
    troops.clear();
    std::vector<ShopItem*> owned;
    for (auto& item : ShopItem::GetAll())
        if (PurchaseManager::GetPurchasedCount(*item) > 0) owned.push_back(item.get());
    for (ShopItem* item : owned) {
        Troop t;
        t.troopCosts = 0;
        t.deployableTroops = item->Prefab;
        t.Level = PurchaseManager::GetLevel(*item);
        t.Count = PurchaseManager::GetPurchasedCount(*item);
        t.buttonImage = item->Prefab ? icon_of(*item->Prefab) : std::string();
        t.ShopItemId = item->Id;
        // From here on the position in this list identifies the troop: button names, `selected`
        // and the placed records all store it. Reordering or shortening the list later would send
        // counts back to the wrong troop.
        troops.push_back(std::move(t));
    }
    levelData = LevelData::Load();
    mobile = find_object_of_type<CamJoystick>(true) != nullptr;
    m_CellSize = static_cast<float>(levelData->CellSize);
    // On mobile, update returns before the pointer code, so units are placed through the grid
    // cells alone. That is why the grid is forced on here, ahead of the test below that decides
    // whether to build it.
    if (mobile) {
        levelData->grid = true;  // stays so for the rest of the run
        if (gridButtonText) gridButtonText->set_text("3D view");
        if (grid) grid->set_bool("show", true);
        if (eraseButton) eraseButton->game_object().set_active(false);
    }
    // The level data holds half the number of cells per side: 5 gives a square of 10 by 10. The
    // doubled size is even, so the n / 2 in the cell formulas divides without a remainder.
    gridSize = 2 * levelData->gridSize;
    if (auto* army = find_object_of_type<EnemyArmy>(true)) {
        Vec3 p = army->transform().position();
        // The player's square mirrors the enemy army across x = 0: an army at x = -20 puts the
        // centre at x = 20. Without an army the centre keeps the value it had.
        gridCenter = Vec3(-p.x, p.y, p.z);
    }
    if (levelData->grid) {
        // Both calls rely on the size worked out above, and the border on the centre and cell size
        // too, so they have to stay below those lines.
        createBorder();
        initializeGrid();
    } else if (gridButton) {
        gridButton->set_active(false);
    }
    bool dev = Engine::development_build();
    for (auto& b : debugButtons)
        if (b) b->set_active(dev);
}

void CharacterPlacement::start() {
    if (CasualtiesPanel) CasualtiesPanel->set_active(false);
    if (Stars) Stars->game_object().set_active(false);
    // Taken before anything recolours the button; erasingMode puts this colour back when erasing
    // ends.
    if (eraseButton) eraseStartColor = eraseButton->color;
    start_routine(troop_buttons(), "troop_buttons");
    // Set to true first so that the call below sees a change and paints both buttons. That call
    // also flips the two panels, so the set_active lines after it fix their opening state whatever
    // the scene had stored.
    characterStats = true;
    switchPanelContent(false);
    if (characterStatsPanel) characterStatsPanel->set_active(false);
    if (topDownMapPanel) topDownMapPanel->set_active(true);
    setStats(0);
}

// Adds the troop buttons one after another, spreading the effect time over them: 2 seconds for ten
// troops is 0.2 seconds each. With no troops the loop body is never entered, so the division by
// `n` never sees zero.
Routine CharacterPlacement::troop_buttons() {
    int n = static_cast<int>(troops.size());
    for (int i = 0; i < n; ++i) {
        if (button && characterPanel) {
            GameObject* b = instantiate(*button, &characterPanel->transform());
            if (b) {
                if (auto* o = b->get_component<ui::Outline>()) {
                    o->effect_color = levelData->buttonHighlight;
                    // Outlines the first troop, matching the card that start shows for index 0.
                    o->set_enabled(i == 0);
                }
                if (auto* img = b->get_component<ui::Image>()) img->sprite = troops[static_cast<size_t>(i)].buttonImage;
                // The name carries the troop index; CharacterSelector::Select reads it back when
                // the button is pressed.
                b->set_name(std::to_string(i));
                if (auto* t = first_text(b)) t->set_text(std::to_string(troops[static_cast<size_t>(i)].Count));
                troops[static_cast<size_t>(i)].button = b;
            }
        }
        co_await seconds(levelData->buttonEffectTime / static_cast<float>(n));
    }
    if (!mobile) changeDemo();
}

// ---------------------------------------------------------------------------------------------
// Troops and the stats card

void CharacterPlacement::selectTroop(int index) {
    if (index < 0 || index >= static_cast<int>(troops.size())) {
        log::error("selectTroop: no troop " + std::to_string(index));
        return;
    }
    for (auto& t : troops)
        if (t.button)
            if (auto* o = t.button->get_component<ui::Outline>()) o->set_enabled(false);
    if (auto& b = troops[static_cast<size_t>(index)].button)
        if (auto* o = b->get_component<ui::Outline>()) o->set_enabled(true);
    selected = index;
    // Has to be cleared before changeDemo, because newTile removes the first child of the tile for
    // as long as `erasing` is true.
    erasing = false;
    if (!mobile) changeDemo();
    if (eraseButton) eraseButton->color = Color::white();
    setStats(index);
}

void CharacterPlacement::setStats(int index) {
    if (troops.empty()) {
        log::error("Nejsou dinosauri");
        return;
    }
    if (index < 0 || index >= static_cast<int>(troops.size())) return;
    const Troop& t = troops[static_cast<size_t>(index)];
    // The card reads the template (for a variant: its base creature) without making an object.
    std::unique_ptr<Unit> own;
    // Borrowed from `own`, which keeps the component alive until the texts are set. If neither the
    // template nor the base creature of a variant has a Unit, the card keeps its earlier text.
    Unit* u = nullptr;
    if (t.deployableTroops) {
        own = read_template_component<Unit>(*t.deployableTroops);
        u = own.get();
        if (!u)
            if (auto v = read_template_component<CloneDinoWithDifferentSkin>(*t.deployableTroops)) {
                if (v->Dino.asset) own = read_template_component<Unit>(*v->Dino.asset);
                u = own.get();
            }
    }
    if (!u) return;
    if (statsName) statsName->set_text(u->Name);
    if (StatsDescription) StatsDescription->set_text(u->GetDescription(t.Level));
}

void CharacterPlacement::switchPanelContent(bool statsButtonActive) {
    // Acts only if the requested side differs from `characterStats`; pressing the button of the
    // open side changes nothing. The panels are toggled rather than set, which works because start
    // leaves them in opposite states.
    Color sel = levelData ? levelData->selectedPanelColor : Color::white();
    auto paint = [](const Ref<ui::Image>& img, Color button, Color text) {
        if (!img) return;
        img->color = button;
        if (auto* t = first_text(&img->game_object())) t->color = text;
    };
    bool changed = false;
    if (statsButtonActive && !characterStats) {
        paint(statsButton, Color::white(), sel);
        paint(topDownButton, sel, Color::white());
        changed = true;
    } else if (!statsButtonActive && characterStats) {
        paint(statsButton, sel, Color::white());
        paint(topDownButton, Color::white(), sel);
        changed = true;
    }
    if (!changed) return;
    characterStats = !characterStats;
    if (characterStatsPanel) characterStatsPanel->set_active(!characterStatsPanel->active_self());
    if (topDownMapPanel) topDownMapPanel->set_active(!topDownMapPanel->active_self());
}

// ---------------------------------------------------------------------------------------------
// Geometry

Vec3 CharacterPlacement::index_to_grid_point(int index) const {
    // Rows run along x and columns along z, and the result is the middle of the cell at height 0.
    // With 10 cells a side, cell size 2 and the centre at x = 20, z = 0, index 37 is row 3, column
    // 7: x = 20 + 1 + 2 * (3 - 5) = 17 and z = 0 + 1 + 2 * (7 - 5) = 5.
    int n = std::max(gridSize, 1);
    int row = index / n, col = index % n;
    float c = m_CellSize;
    return Vec3(gridCenter.x + c / 2 + c * static_cast<float>(row - n / 2), 0,
                gridCenter.z + c / 2 + c * static_cast<float>(col - n / 2));
}

// Takes the height from the first collider below y = 100. A miss gives the zero vector, the same
// value getPosition returns for no place.
Vec3 CharacterPlacement::index_to_position(int index) const {
    Vec3 p = index_to_grid_point(index);
    auto hit = physics::raycast(Vec3(p.x, 100, p.z), Vec3::down());
    return hit ? hit->point : Vec3();
}

// Reverses index_to_grid_point: with the same square, (17, 5) gives row (17 - 20 - 1) / 2 + 5 = 3
// and column (5 - 0 - 1) / 2 + 5 = 7, so 37 again. The result is -1 where no cell applies.
int CharacterPlacement::position_to_index(Vec3 p) const {
    int n = std::max(gridSize, 1);
    float c = m_CellSize;
    // Rounding to whole units first absorbs small drift in a hit point. At x = 16.999 the row
    // would otherwise come out as 2.9995 and be cut down to 2 instead of 3.
    float a = std::nearbyint(p.x), b = std::nearbyint(p.z);
    float fr = (a - gridCenter.x - c / 2) / c + static_cast<float>(n / 2);
    float fc = (b - gridCenter.z - c / 2) / c + static_cast<float>(n / 2);
    int row = static_cast<int>(std::trunc(fr)), col = static_cast<int>(std::trunc(fc));
    // Truncation folds -0.5 into 0: a point outside the square touches no cell.
    if (fr <= -1 || fc <= -1 || row < 0 || col < 0 || row >= n || col >= n) return -1;
    return n * row + col;
}

bool CharacterPlacement::inside_square(Vec3 p) const {
    if (!levelData || !levelData->grid) return true;
    // Ten cells of size 2 reach 10 units to either side of the centre, edges included. Without the
    // grid the test above lets every point through.
    float half = static_cast<float>(gridSize) * m_CellSize / 2;
    return p.x >= gridCenter.x - half && p.x <= gridCenter.x + half && p.z >= gridCenter.z - half &&
           p.z <= gridCenter.z + half;
}

bool CharacterPlacement::is_demo(const GameObject* g) const {
    GameObject* demo = currentDemoCharacter.get();
    if (!demo || !g) return false;
    return g == demo || g->transform().is_child_of(demo->transform());
}

// Returns the first unit found closer than `checkRange`, which need not be the nearest. Height
// counts in the distance, and units on inactive objects are looked at too.
GameObject* CharacterPlacement::unitsInRange(Vec3 p) const {
    float range = levelData ? levelData->checkRange : 0;
    for (Unit* u : find_objects_of_type<Unit>(true)) {
        // A unit on its way out no longer blocks its spot, so something new can be placed there at
        // once.
        if (u->is_destroying() || u->game_object().is_destroying()) continue;
        if (is_demo(&u->game_object())) continue;  // the preview never blocks its own placing
        if (Vec3::distance(u->transform().position(), p) < range) return &u->game_object();
    }
    return nullptr;
}

void CharacterPlacement::updateRotation(GameObject* unit) const {
    if (!unit) return;
    // Replaces the y angle alone, so a tilt of the model in x or z is kept.
    Vec3 e = unit->transform().local_euler_angles();
    unit->transform().set_local_euler_angles(Vec3(e.x, static_cast<float>(rotation), e.z));
}

int CharacterPlacement::placed_troop(GameObject* unit) const {
    for (auto& p : m_Placed)
        if (p.unit.get() == unit) return p.troop;
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Placing and erasing

bool CharacterPlacement::canPlace(Vec3 p, bool placingGridCell) const {
    if (selected < 0 || selected >= static_cast<int>(troops.size())) return false;
    if (troops[static_cast<size_t>(selected)].Count <= 0 || unitsInRange(p) || !inside_square(p)) return false;
    // A press on a grid cell happens over the UI and is not tied to where the camera stands, so
    // the two tests below would wrongly refuse it.
    if (placingGridCell) return true;
    if (input::pointer_over_ui()) return false;
    Camera* cam = Camera::main();
    return cam && Vec3::distance(cam->transform().position(), p) <= static_cast<float>(levelData->placeRange);
}

// Callers keep the object that comes back, not the copy they passed in, and have to expect null.
GameObject* CharacterPlacement::unwrap(GameObject* copy) const { return battle::unwrap_unit(copy); }

void CharacterPlacement::set_button_count(const Troop& t) const {
    if (auto* text = first_text(t.button.get())) text->set_text(std::to_string(t.Count));
}

// A null `icon` hides the cell's child and any other shows it with that sprite. Since gridClick
// reads the child's active state as "occupied", this call has to follow each change to a cell. An
// index of -1 is ignored.
void CharacterPlacement::set_cell_icon(int index, const std::string* icon) const {
    if (index < 0 || index >= static_cast<int>(m_Cells.size())) return;
    GameObject* child = first_child(m_Cells[static_cast<size_t>(index)].get());
    if (!child) return;
    child->set_active(icon != nullptr);
    if (icon)
        if (auto* img = child->get_component<ui::Image>()) img->sprite = *icon;
}

void CharacterPlacement::placeUnit(Vec3 p, bool placingGridCell, int gridIndex) {
    if (!canPlace(p, placingGridCell)) return;
    Troop& t = troops[static_cast<size_t>(selected)];
    // Tested before the count goes down, so a troop without a template costs the player nothing.
    if (!t.deployableTroops) return;
    if (auto* src = get_component<AudioSource>(); src && PlaceUnitSound) src->play_one_shot(PlaceUnitSound);
    --t.Count;
    set_button_count(t);
    GameObject* g = unwrap(instantiate(*t.deployableTroops, p, Quat::identity()));
    if (!g) return;
    if (Unit* u = g->get_component<Unit>()) {
        // The level, shop id and icon travel with the unit; the id and icon are what
        // AddDeathToStats needs when the unit is lost.
        u->SetLevel(t.Level);
        u->SetShopItemId(t.ShopItemId);
        u->SetIcon(t.buttonImage);
    }
    // A unit placed with the pointer has a `gridIndex` of -1, so its cell is worked out from the
    // position to let the grid view show it as well. `m_PlacedObjects` holds grid placings only,
    // while `m_Placed` records both kinds.
    int cell = levelData->grid ? position_to_index(p) : -1;
    if (gridIndex != -1) {
        m_PlacedObjects[gridIndex] = g;
        m_SourceTroops[gridIndex] = selected;
    }
    m_Placed.push_back({g, selected, gridIndex != -1 ? gridIndex : cell});
    disableUnit(g);
    updateRotation(g);
    placedUnits.emplace_back(g);
    log::info(eng::format("placed {0} at {1:0.00} {2:0.00} facing {3}", std::string_view(t.ShopItemId), p.x, p.z,
                          rotation));
    if (levelData->grid) set_cell_icon(cell, &t.buttonImage);
}

void CharacterPlacement::eraseUnit(Vec3 p, bool clearing, bool erasingGridCell, int gridIndex) {
    GameObject* candidate = unitsInRange(p);
    // Working out the cell here lets the pointer find a unit that was placed through the grid,
    // too.
    if (gridIndex == -1) gridIndex = position_to_index(p);
    // The unit recorded for the cell takes precedence over one that merely stands near the point.
    // The reference is tested because the unit may be gone while its entry remains.
    if (auto it = m_PlacedObjects.find(gridIndex); it != m_PlacedObjects.end() && it->second)
        candidate = it->second.get();
    if (!candidate || candidate->compare_tag("Enemy")) return;
    // Blocks a pointer press that falls on the UI. Grid cells are themselves UI, and clear can run
    // while the pointer rests on a button, so both are let through.
    if (input::pointer_over_ui() && !clearing && !erasingGridCell) return;
    auto rec = std::find_if(m_Placed.begin(), m_Placed.end(), [&](const Placed& x) { return x.unit.get() == candidate; });
    if (rec == m_Placed.end()) return;  // not one of ours (a unit of the scene, or already gone)
    // While clearing, the sound is left out so it does not play once per unit, and clear empties
    // `placedUnits` itself at the end.
    if (!clearing) {
        if (auto* src = get_component<AudioSource>(); src && EraseUnitSound) src->play_one_shot(EraseUnitSound);
        std::erase_if(placedUnits, [&](const Ref<GameObject>& r) { return r.get() == candidate; });
    }
    // Copied out because the erase below invalidates `rec`.
    int troop = rec->troop;
    int cell = rec->cell;
    m_Placed.erase(rec);
    destroy(candidate);
    for (auto it = m_PlacedObjects.begin(); it != m_PlacedObjects.end();)
        if (it->second.get() == candidate) {
            // Both maps share their keys. This entry goes first, while `it->first` can still be
            // read.
            m_SourceTroops.erase(it->first);
            it = m_PlacedObjects.erase(it);
        } else {
            ++it;
        }
    // Each unit gives its own troop its count back, however it was placed.
    if (troop >= 0 && troop < static_cast<int>(troops.size())) {
        ++troops[static_cast<size_t>(troop)].Count;
        set_button_count(troops[static_cast<size_t>(troop)]);
    }
    if (levelData->grid) set_cell_icon(cell >= 0 ? cell : position_to_index(p), nullptr);
}

void CharacterPlacement::clear() {
    std::vector<Ref<GameObject>> units = placedUnits;
    // Goes through eraseUnit for each unit so that every troop gets its count back and the cell
    // icons disappear. The -1 has the cell worked out from the unit's position.
    for (auto& u : units)
        if (u) eraseUnit(u->transform().position(), true, false, -1);
    placedUnits.clear();
    if (cameraAnimator) cameraAnimator->set_trigger("shake");
}

// ---------------------------------------------------------------------------------------------
// Rest and wake

void CharacterPlacement::disableUnit(GameObject* unit) const {
    // Puts a unit to rest for the time before the battle and also serves the preview. With its
    // collider off, the unit's own object no longer stops the ray that looks for the ground under
    // the pointer.
    if (!unit) return;
    if (auto* a = unit->get_component<NavMeshAgent>()) a->set_enabled(false);
    if (auto* u = unit->get_component<Unit>()) {
        // Written while the unit is being switched off, so the value is in place when enableUnit
        // turns it on.
        u->spread = levelData && levelData->spreadUnits;
        u->set_enabled(false);
    }
    if (auto* c = unit->get_component<Collider>()) c->set_enabled(false);
    if (auto* a = unit->get_component<Archer>()) a->set_enabled(false);
    // A particle system on the unit's own object is passed over, since deactivating that object
    // would hide the whole unit.
    for (ParticleSystem* ps : unit->get_components_in_children<ParticleSystem>(true))
        if (&ps->game_object() != unit) ps->game_object().set_active(false);
    for (Animator* an : unit->get_components_in_children<Animator>(true)) an->set_bool("Start", false);
}

void CharacterPlacement::enableUnit(GameObject* unit) const {
    // Counterpart of disableUnit: a component switched off there has to be switched on here, or it
    // stays off for the battle. Starting the unit's sound has no counterpart at rest.
    if (!unit) return;
    if (auto* a = unit->get_component<NavMeshAgent>()) a->set_enabled(true);
    if (auto* u = unit->get_component<Unit>()) u->set_enabled(true);
    if (auto* c = unit->get_component<Collider>()) c->set_enabled(true);
    if (auto* s = unit->get_component<AudioSource>()) s->play();
    if (auto* a = unit->get_component<Archer>()) a->set_enabled(true);
    for (ParticleSystem* ps : unit->get_components_in_children<ParticleSystem>(true))
        if (&ps->game_object() != unit) ps->game_object().set_active(true);
    for (Animator* an : unit->get_components_in_children<Animator>(true)) an->set_bool("Start", true);
}

// ---------------------------------------------------------------------------------------------
// Grid view

void CharacterPlacement::initializeGrid() {
    int n = std::max(gridSize, 1);
    if (!gridPanel || !gridCell) return;
    if (auto* layout = gridPanel->game_object().get_component<ui::GridLayout>()) {
        // Divides a width of 400 among the cells, so 10 a side gives cells of 40. The gaps shrink
        // with the number of cells as well, to about 4.95 across and 4.73 down for 10.
        layout->cell_size = Vec2(400.0f / static_cast<float>(n), 400.0f / static_cast<float>(n));
        layout->spacing = Vec2(2.6f / (1.05f * static_cast<float>(n)) * 20, 2.6f / (1.1f * static_cast<float>(n)) * 20);
    }
    m_Cells.clear();
    for (int i = 0; i < n * n; ++i) {
        GameObject* cell = instantiate(*gridCell, gridPanel.get());
        if (!cell) continue;
        if (GameObject* child = first_child(cell)) child->set_active(false);
        cell->set_name(std::to_string(i));
        // The listener holds a reference rather than a raw pointer, so a click that arrives after
        // the cell is gone does nothing.
        Ref<GameObject> ref = cell;
        if (auto* b = cell->get_component<ui::Button>())
            b->on_click.add_listener([this, ref] {
                if (!ref) return;
                gridClick(std::stoi(ref->name()), ref.get());
            });
        m_Cells.emplace_back(cell);
    }
    // Moves the arrow behind the n * n cells, so it does not take a cell's place in the layout.
    if (gridArrow) gridArrow->set_sibling_index(n * n);
}

void CharacterPlacement::gridClick(int clickedIndex, GameObject* cell) {
    Vec3 p = index_to_position(clickedIndex);
    // The active child marks an occupied cell: a click there erases, and a click on an empty cell
    // places the selected troop.
    GameObject* child = first_child(cell);
    if (child && child->active_self()) eraseUnit(p, false, true, clickedIndex);
    else placeUnit(p, true, clickedIndex);
}

// Visits the (n + 1) by (n + 1) corner points of the cells and keeps those on the rim, which makes
// 40 for 10 cells a side. Each piece is dropped onto the terrain by a ray from 100 above the
// centre's height; where the ray hits nothing, the piece is left out.
void CharacterPlacement::createBorder() {
    int n = gridSize;
    float c = m_CellSize;
    GameObject& b = create_object("3D grid Border");
    b.transform().set_position(gridCenter);
    border = &b;
    Vec3 origin = gridCenter + Vec3(-static_cast<float>(n) * c / 2, 100, -static_cast<float>(n) * c / 2);
    for (int zi = 0; zi <= n; ++zi)
        for (int xi = 0; xi <= n; ++xi) {
            bool edge_x = zi == 0 || zi == n;  // an edge running along x
            bool edge_z = xi == 0 || xi == n;
            if (!edge_x && !edge_z) continue;
            Vec3 from = origin + Vec3(static_cast<float>(xi) * c, 0, static_cast<float>(zi) * c);
            auto hit = physics::raycast(from, Vec3::down());
            if (!hit) continue;
            GameObject& piece = create_cube(&b.transform());
            piece.transform().set_position(hit->point);
            // Removed at once, not at some later point, because the next rays of this loop could
            // otherwise hit the piece instead of the ground.
            if (auto* col = piece.get_component<Collider>()) destroy_immediate(col);
            if (auto* r = piece.get_component<Renderer>()) {
                auto m = r->material();
                if (m) {
                    m->shader = "Unlit/UnlitAlphaWithFade";
                    m->set_color(levelData->borderColor);
                }
            }
            // Corners get a cube, and the pieces between them a thin bar whose long side, 0.7,
            // follows its edge.
            Vec3 scale = edge_x && edge_z ? Vec3(0.4f, 0.4f, 0.4f) : edge_x ? Vec3(0.7f, 0.2f, 0.1f) : Vec3(0.1f, 0.2f, 0.7f);
            piece.transform().set_local_scale(scale);
        }
}

void CharacterPlacement::showHideLeftPanel() {
    if (!leftPanelAnimator) return;
    bool hide = !leftPanelAnimator->get_bool("hide panel");
    leftPanelAnimator->set_bool("hide panel", hide);
    if (Scrollbar)
        for (auto* img : Scrollbar->get_components_in_children<ui::Image>(true)) img->set_enabled(!hide);
    // On mobile the grid opens and closes with the panel. Elsewhere pointer_step has destroyed the
    // preview while the panel was hidden, so reopening the panel has to build a new one.
    if (mobile) {
        if (grid) grid->set_bool("show", !hide);
    } else if (!hide) {
        changeDemo();
    }
}

void CharacterPlacement::showGrid() {
    if (battleStarted) return;
    if (mobile) {
        showHideLeftPanel();
        return;
    }
    if (gridButtonText)
        gridButtonText->set_text(gridButtonText->text == "Grid Layout" ? "Default 3D Layout" : "Grid Layout");
    if (grid) grid->set_bool("show", !grid->get_bool("show"));
}

// ---------------------------------------------------------------------------------------------
// Pointer path

GameObject* CharacterPlacement::newTile(Color c) {
    if (!indicator) return nullptr;
    GameObject* tile = instantiate(*indicator);
    if (!tile) return nullptr;
    tile->transform().set_local_scale(Vec3(2, 0.1f, 2));
    set_color_under(tile, c, false, 1);
    if (erasing)
        if (GameObject* child = first_child(tile)) destroy(child);
    return tile;
}

void CharacterPlacement::changeDemo() {
    // The old preview goes first, so an empty troop list or a troop without a template leaves no
    // preview at all.
    if (currentDemoCharacter) destroy(currentDemoCharacter.get());
    currentDemoCharacter.reset();
    if (troops.empty() || selected < 0 || selected >= static_cast<int>(troops.size())) return;
    const Troop& t = troops[static_cast<size_t>(selected)];
    if (!t.deployableTroops) return;
    GameObject* demo = unwrap(instantiate(*t.deployableTroops));
    if (!demo) return;
    currentDemoCharacter = demo;
    demo->set_name("demo");
    // Without this the preview would keep the tag of its template, and a "Knight" would be counted
    // as a standing unit by battle_step.
    demo->set_tag("Untagged");
    disableUnit(demo);
    set_color_under(demo, Color(), true, levelData->demoCharacterAlpha);
    // Attached after the recolouring above, so the tile keeps its own colour instead of fading by
    // brightness. As a child it follows the unit under the pointer.
    if (GameObject* tile = newTile(levelData->tileColor)) tile->transform().set_parent(&demo->transform(), false);
    updateRotation(demo);
}

void CharacterPlacement::erasingMode() {
    erasing = !erasing;
    if (!erasing) {
        changeDemo();
        if (eraseButton) eraseButton->color = eraseStartColor;
        return;
    }
    if (currentDemoCharacter) destroy(currentDemoCharacter.get());
    // While erasing, the bare tile takes the role of the preview, so pointer_step moves it and
    // is_demo recognises it without a special case. `erasing` is already set, so newTile strips
    // the tile's first child.
    currentDemoCharacter = newTile(levelData->removeColor);
    if (eraseButton) eraseButton->color = levelData->eraseButtonColor;
}

Vec3 CharacterPlacement::snap(Vec3 hit) {
    // Moves x and z to the nearest odd whole number and keeps the height of the hit: 6.2 gives
    // 2.6, rounded to 3, then 3 * 2 + 1 = 7. Ties go to the even half, so 4 becomes 5 and 2
    // becomes 1. The step is fixed at 2, so the results are cell middles for cells of size 2
    // around an even centre.
    Vec3 q = (hit - Vec3(1, 1, 1)) / 2;
    q.x = std::nearbyint(q.x);
    q.z = std::nearbyint(q.z);
    Vec3 r = q * 2 + Vec3(1, 1, 1);
    return Vec3(r.x, hit.y, r.z);
}

Vec3 CharacterPlacement::getPosition() {
    Camera* cam = Camera::main();
    std::optional<RaycastHit> hit;
    Vec2 pointer = input::mouse_position();
    if (cam) {
        // The demo unit under the pointer never hides the ground from its own ray.
        Ray ray = cam->screen_point_to_ray(pointer);
        // Stopping at the first hit that is not the preview relies on the hits coming in order of
        // distance.
        for (auto& h : physics::raycast_all(ray.origin, ray.direction, INFINITY, physics::kDefaultRaycastLayers,
                                            QueryTriggers::Ignore)) {
            if (h.collider && is_demo(&h.collider->game_object())) continue;
            hit = h;
            break;
        }
    }
    // The first thing hit has to be the ground itself; a unit or a prop in front of it makes the
    // spot unusable. The preview is then hidden and the zero vector returned, which pointer_step
    // rejects by asking for x > 0.
    bool ground = hit && hit->collider && hit->collider->game_object().compare_tag("Battle ground");
    if (!ground || input::pointer_over_ui()) {
        if (currentDemoCharacter) currentDemoCharacter->set_active(false);
        return Vec3();
    }
    if (currentDemoCharacter) currentDemoCharacter->set_active(true);
    // With the grid on, snapping always applies; without it, only while the key is held. The test
    // for an empty name avoids asking for a key that was never set.
    if ((!levelData->snappingKey.empty() && input::get_key(levelData->snappingKey)) || levelData->grid)
        return snap(hit->point);
    return hit->point;
}

void CharacterPlacement::pointer_step() {
    // A hidden left panel means nothing is being placed, so the preview goes and the rest of the
    // step is skipped.
    if (leftPanelAnimator && leftPanelAnimator->game_object().active_in_hierarchy() &&
        leftPanelAnimator->get_bool("hide panel")) {
        if (currentDemoCharacter) destroy(currentDemoCharacter.get());
        currentDemoCharacter.reset();
        return;
    }
    // Holding x erases for as long as it is down: the press enters erase mode and the release
    // leaves it. If the mode was already on through the button, the press is ignored and
    // `erasingUsingKey` stays false, so the release does not end it.
    if (input::get_key_down("x") && !erasing) {
        erasingUsingKey = !erasingUsingKey;
        erasingMode();
    } else if (input::get_key_up("x") && erasingUsingKey) {
        erasingUsingKey = false;
        erasingMode();
    }
    // Read after the key handling, which may just have replaced the preview.
    GameObject* demo = currentDemoCharacter.get();
    if (!demo) return;
    Vec3 p = getPosition();
    demo->transform().set_position(p);
    if (!erasing) {
        if (input::get_mouse_button_down(1)) {
            rotation += levelData->rotationStep;
            updateRotation(demo);
        }
        // x > 0 keeps placing on the player's side and also filters out the zero vector for no
        // place. The button counts for as long as it is held, so dragging sets a row of units,
        // spaced by the range test in canPlace.
        if (input::get_mouse_button(0) && p.x > 0) placeUnit(p, false, -1);
        Camera* cam = Camera::main();
        // Decides the colour of the tile and nothing else; whether a unit may be placed is settled
        // by canPlace.
        bool invalid = p.x < 0 || unitsInRange(p) ||
                       (cam && Vec3::distance(cam->transform().position(), p) > static_cast<float>(levelData->placeRange)) ||
                       !inside_square(p);
        // The tile is found by the name its copy gets, so renaming the indicator template would
        // stop the recolouring.
        if (Transform* tile = demo->transform().find("Indicator(Clone)"))
            set_color_under(&tile->game_object(), invalid ? levelData->invalidPosition : levelData->tileColor, false, 1);
    } else if (input::get_mouse_button(0) || erasingUsingKey) {
        eraseUnit(p, false, false, -1);
    }
    if (demo->active_in_hierarchy())
        if (auto* an = demo->get_component<Animator>(); an && an->get_bool("Start"))
            for (Animator* a : demo->get_components_in_children<Animator>(true)) a->set_bool("Start", false);
}

// ---------------------------------------------------------------------------------------------
// The battle

int CharacterPlacement::PlayCount() { return battle::keys::read_at_least_zero(battle::keys::kPlayCount, 0); }

void CharacterPlacement::SetPlayCount(int n) {
    prefs::set_int(battle::keys::kPlayCount, n);
    prefs::save();
}

void CharacterPlacement::SetCurrentLevel(int level) {
    m_CurrentLevel = level;
    if (auto* ts = find_object_of_type<TerrainSelector>(true)) {
        // Levels count from 0, and the label adds 1: index 0 reads "Level 1". An index outside the
        // list falls back to terrain 0.
        int terrain = 0;
        if (levelData && level >= 0 && level < static_cast<int>(levelData->levels.size()))
            terrain = levelData->levels[static_cast<size_t>(level)].terrain;
        ts->SelectTerrain(terrain);
    }
    if (LevelText) LevelText->set_text(eng::format("Level {0}", level + 1));
}

void CharacterPlacement::startBattle() {
    // endGame sets `m_Ended`, so once a battle has ended this object does not start a second one;
    // a retry reloads the scene.
    if (battleStarted || m_Ended) return;
    SetPlayCount(PlayCount() + 1);
    m_KilledEnemyCount = 0;
    s_Casualties.clear();
    s_CasualtiesById.clear();
    m_Revived = false;
    if (LevelText) LevelText->game_object().set_active(false);
    log::info("level " + std::to_string(m_CurrentLevel));
    if (SettingsButton) SettingsButton->set_active(true);
    if (Scrollbar) destroy(Scrollbar.get());
    if (currentDemoCharacter) destroy(currentDemoCharacter.get());
    currentDemoCharacter.reset();
    Unit::ResetAuras();
    for (auto& u : placedUnits)
        if (u) enableUnit(u.get());
    // Counted once, before any fighting, as the base for the stars: victory compares the survivors
    // with this number. It goes by tag, so a "Knight" that was already in the scene counts too.
    m_InitialCount = static_cast<int>(find_all_with_tag("Knight").size());
    if (auto* army = find_object_of_type<EnemyArmy>(true)) army->startEnemies();
    start_routine(battle_interface(), "battle_interface");
    battleStarted = true;
    if (border) destroy(border.get());
}

Routine CharacterPlacement::battle_interface() {
    if (leftPanelAnimator && !leftPanelAnimator->get_bool("hide panel")) leftPanelAnimator->set_bool("hide panel", true);
    if (grid) grid->set_bool("show", false);
    // Gives the hide animation half a second before the panel's object is switched off.
    co_await seconds(0.5);
    if (leftPanelAnimator) leftPanelAnimator->game_object().set_active(false);
    if (buttonsAnimator) buttonsAnimator->set_bool("hide", true);
    if (gamePanel) gamePanel->set_bool("show", true);
}

float CharacterPlacement::balance_fill() const { return battleIndicator ? battleIndicator->fill_amount : 0; }

void CharacterPlacement::update() {
    battle_step();
    if (mobile) return;
    pointer_step();
}

void CharacterPlacement::battle_step() {
    int k = static_cast<int>(find_all_with_tag("Knight").size());
    int e = static_cast<int>(find_all_with_tag("Enemy").size());
    // Remembered because endGame clears `battleStarted`; on the frame that ends the battle the bar
    // still moves by the running rule.
    bool was_running = battleStarted;
    if (battleStarted) {
        auto* army = find_object_of_type<EnemyArmy>(true);
        // A field without enemies is a win only when the army has no more to bring; otherwise a
        // moment with none standing would end the battle too early.
        bool army_done = !army || army->finishedSpawning();
        // Tested first, so if both sides are gone in the same frame it is a defeat, and victory is
        // reached with at least one unit standing.
        if (k == 0) {
            if (endPanel) endPanel->set_trigger("defeat");
            log::info("defeat");
            endGame();
        } else if (e == 0 && army_done) {
            log::info("victory");
            victory(k);
            endGame();
        }
    }
    if (!battleIndicator) return;
    float fill = battleIndicator->fill_amount;
    float dt = Time::delta_time();
    if (was_running) {
        // Heads for the player's share of all units at no more than 0.1 a second: 6 against 2 aims
        // at 0.75, which takes 2.5 seconds from 0.5. With nobody left the target is the present
        // value, which avoids dividing by zero.
        float target = k + e > 0 ? static_cast<float>(k) / static_cast<float>(k + e) : fill;
        fill = fill < target ? std::min(target, fill + 0.1f * dt) : std::max(target, fill - 0.1f * dt);
    } else if (!m_Ended) {
        // Before the battle an empty player side drains the bar, and otherwise an empty enemy side
        // fills it, both at 0.5 a second. After the end it stays where it is.
        if (k == 0) fill -= 0.5f * dt;
        else if (e == 0) fill += 0.5f * dt;
    }
    battleIndicator->set_fill_amount(std::clamp(fill, 0.0f, 1.0f));
}

void CharacterPlacement::victory(int standing) {
    int stars = battle::results::stars(standing, m_InitialCount);
    if (Stars) {
        Stars->game_object().set_active(true);
        Stars->Play(stars);
    }
    GameLevel::SaveStarCount(m_CurrentLevel, stars);
    // Reward.
    battle::results::Reward r = battle::results::reward_for(stars);
    int base = battle::dice::range(r.coin_min, r.coin_max + 1);
    int eggs = 0;
    if (battle::dice::value() < r.egg_chance) eggs = battle::dice::range(r.egg_min, r.egg_max + 1);
    int coins = battle::results::coins(base, m_CurrentLevel);
    PurchaseManager::Coins(PurchaseManager::Coins() + coins);
    const auto& weights = battle::results::egg_weights(m_CurrentLevel);
    // Called even when no eggs were won, with a count of 0, so the reward panel gets its table
    // either way.
    std::map<int, int> egg_counts =
        LootboxManager::AddRandomEggs(eggs, std::vector<int>(weights.begin(), weights.end()));
    if (eggs > 0) log::info("eggs won: " + std::to_string(eggs));
    // Coins and eggs are credited by now; the routine just shows them, so leaving the scene during
    // the star animation loses nothing.
    start_routine(reward_routine(std::move(egg_counts), coins), "reward");
    if (endPanel) endPanel->set_trigger("victory");
    int stored = battle::keys::read_at_least_zero(battle::keys::kLevel, 0);
    int count = levelData ? static_cast<int>(levelData->levels.size()) : 0;
    // Progress moves only on a win at the furthest open level, so replaying an earlier one opens
    // nothing. The last level has no successor: with 30 levels, a win at index 29 stores no new
    // progress.
    if (m_CurrentLevel == stored && m_CurrentLevel < count - 1) {
        prefs::set_int(battle::keys::level_open(stored + 1), 1);
        prefs::set_int(battle::keys::kLevel, stored + 1);
        prefs::save();  // progress is kept at once, as stars and coins are
    }
}

// Takes the table by value because the routine goes on waiting after victory has returned and its
// own copy is gone.
Routine CharacterPlacement::reward_routine(std::map<int, int> eggs, int coins) {
    while (Stars && !Stars->finished()) co_await next_frame();
    if (!RewardPanel) co_return;
    RewardPanel->set_active(true);
    if (auto* t = first_text(RewardPanel.get())) t->set_text(eng::format("REWARD\r\n{0} coins\r\n", coins));
    Transform* holder = RewardPanel->transform().find("Eggs");
    if (!holder) co_return;
    const auto& kinds = EggConfig::All();
    int i = 0;
    std::string shown;
    // Images are matched to egg kinds by their order under "Eggs", not by name. A child without an
    // image uses up no kind, and an image beyond the last kind shows 0x.
    for (Transform* ch : holder->children()) {
        auto* img = ch->game_object().get_component<ui::Image>();
        if (!img) continue;
        int count = 0;
        if (i < static_cast<int>(kinds.size())) {
            img->sprite = kinds[static_cast<size_t>(i)]->Icon;
            if (auto it = eggs.find(kinds[static_cast<size_t>(i)]->Id); it != eggs.end()) count = it->second;
        }
        if (auto* t = first_text(&ch->game_object())) t->set_text(eng::format("{0}x", count));
        shown += " " + std::to_string(count);
        ++i;
    }
    log::info("reward panel eggs:" + shown);
}

void CharacterPlacement::endGame() {
    m_Ended = true;
    // With no unit left to field, a retry would be pointless, so the button and its picture and
    // text are switched off. ReviveDinos switches the same four things back on, so the two places
    // have to change together.
    if (!PurchaseManager::AnyItemPurchased(ShopItem::GetAll()) && RetryButton) {
        log::info("retry disabled: no unit is owned");
        RetryButton->interactable = false;
        RetryButton->set_enabled(false);
        if (auto* img = RetryButton->get_component<ui::Image>()) img->set_enabled(false);
        if (auto* t = first_text(&RetryButton->game_object())) t->set_enabled(false);
    }
    for (auto& o : ObjectsToDisableAfterGame)
        if (o) o->set_active(false);
    if (!s_Casualties.empty() && CasualtiesPanel) {
        CasualtiesPanel->set_active(true);
        if (CasualtiesItemTemplate) {
            // Rows are copied beside the template, which is destroyed after the last one so that
            // it does not show as an entry. Each copy is activated because it takes over the
            // template's state, which may be hidden.
            Transform* parent = CasualtiesItemTemplate->transform().parent();
            for (auto& [icon, count] : s_Casualties) {
                GameObject& row = instantiate(*CasualtiesItemTemplate, parent);
                row.set_active(true);
                row.transform().set_local_scale(Vec3::one());
                if (Transform* ic = row.transform().find("Icon"))
                    if (auto* img = ic->game_object().get_component<ui::Image>()) img->sprite = icon;
                if (auto* t = first_text(&row)) t->set_text(eng::format("{0}x", count));
            }
            destroy(CasualtiesItemTemplate.get());
        }
    }
    battleStarted = false;
    if (gamePanel) gamePanel->set_bool("show", false);
}

void CharacterPlacement::OnEnemyKilled() {
    ++m_KilledEnemyCount;
    // Every fifth kill speaks: kill 5 takes entry 1, kill 10 entry 2. Once the list runs out,
    // further kills are silent.
    if (m_KilledEnemyCount % 5 != 0) return;
    size_t i = static_cast<size_t>(m_KilledEnemyCount / 5);
    if (i < KillVoiceMessages.size() && KillVoiceMessages[i])
        if (auto* src = get_component<AudioSource>()) src->play_one_shot(KillVoiceMessages[i]);
}

void CharacterPlacement::AddDeathToStats(const std::string& id, const std::string& icon) {
    log::info("unit lost: " + id);
    // Each table keeps its own entries: two kinds that share an icon still give back their own units.
    auto by_icon = std::find_if(s_Casualties.begin(), s_Casualties.end(), [&](auto& p) { return p.first == icon; });
    if (by_icon == s_Casualties.end()) {
        s_Casualties.emplace_back(icon, 0);
        // Adding an entry may move the list in memory, which would leave the old iterator
        // dangling, so it is fetched again.
        by_icon = s_Casualties.end() - 1;
    }
    ++by_icon->second;
    auto by_id = std::find_if(s_CasualtiesById.begin(), s_CasualtiesById.end(), [&](auto& p) { return p.first == id; });
    if (by_id == s_CasualtiesById.end()) {
        s_CasualtiesById.emplace_back(id, 0);
        by_id = s_CasualtiesById.end() - 1;
    }
    ++by_id->second;
}

void CharacterPlacement::ReviveDinos() {
    // The loss table is not emptied by giving units back, so without this flag a second press
    // would hand out the same units again. startBattle clears it for the next battle.
    if (m_Revived) {
        log::warning("ReviveDinos: the units of this battle were given back already");
        return;
    }
    m_Revived = true;
    for (auto& [id, count] : s_CasualtiesById) PurchaseManager::IncreasePurchasedCount(id, count);
    if (!s_CasualtiesById.empty() && RetryButton) {
        RetryButton->interactable = true;
        RetryButton->set_enabled(true);
        if (auto* img = RetryButton->get_component<ui::Image>()) img->set_enabled(true);
        if (auto* t = first_text(&RetryButton->game_object())) t->set_enabled(true);
    }
}

void CharacterPlacement::setSpeed(int entry) {
    float s = battle::results::speed_for_entry(entry);
    // An unknown entry leaves speed and volume as they are.
    if (s < 0) return;
    Time::set_time_scale(s);
    // Running, the listener takes the player's chosen volume ("volume", 1 when none is stored), so a
    // muted player stays muted; stopped, it is silent.
    float volume = prefs::has_key("volume") ? prefs::get_float("volume", 1) : 1.0f;
    // A stored value that is infinite or not a number falls back to full volume.
    if (!std::isfinite(volume)) volume = 1;
    AudioListener::set_volume(s != 0 ? volume : 0.0f);
    // Kept because the pause panel sets the clock to 0 and reads this value when it closes.
    TimeScale = s;
}

void CharacterPlacement::reloadScene() { scenes::load(scenes::active().name); }

void CharacterPlacement::nextLevel() { start_routine(next_level_routine(), "next_level"); }

Routine CharacterPlacement::next_level_routine() {
    if (transition) transition->set_trigger("fade");
    int count = levelData ? static_cast<int>(levelData->levels.size()) : 0;
    bool next = m_CurrentLevel + 1 < count;
    // Set on a static member so that the choice outlives the scene change. After the last level it
    // is left alone and the map is loaded instead, as it also is when the next level names no
    // scene.
    if (next) EnemyArmy::SelectedLevel = m_CurrentLevel + 1;
    co_await seconds(0.5);
    std::string scene = next ? levelData->levels[static_cast<size_t>(m_CurrentLevel + 1)].scene : std::string();
    scenes::load(scene.empty() ? std::string("Levels") : scene);
}

void CharacterPlacement::menu() { scenes::load("ZTShop"); }

void CharacterPlacement::DebugWin() {
    for (GameObject* g : find_all_with_tag("Enemy")) destroy(g);
}

void CharacterPlacement::DebugKill() {
    int n = 0;
    for (GameObject* g : find_all_with_tag("Enemy")) {
        // Stops after three enemies. OnEnemyKilled is called by hand here, so two presses with
        // enough enemies reach the fifth kill and its voice message.
        if (n++ >= 3) break;
        OnEnemyKilled();
        destroy(g);
    }
}

void CharacterPlacement::DebugLose() {
    for (GameObject* g : find_all_with_tag("Knight")) {
        // The loss is recorded before the object goes, so the casualties panel and ReviveDinos
        // have something to work with.
        if (auto* u = g->get_component<Unit>()) AddDeathToStats(u->ShopItemId(), u->Icon());
        destroy(g);
    }
}

void CharacterPlacement::on_destroy() {
    // Another object may have registered itself in the meantime, and its entry must not be wiped.
    if (s_Instance == this) s_Instance = nullptr;
    s_Casualties.clear();
    s_CasualtiesById.clear();
    // The clock belongs to the whole game, so a battle left at speed 0 or 2 would otherwise carry
    // that into the next scene.
    Time::set_time_scale(1);
    TimeScale = 1;
}

void CharacterPlacement::describe(TypeBuilder<CharacterPlacement>& t) {
    t.name("CharacterPlacement")
        .field("RetryButton", &CharacterPlacement::RetryButton)
        .field("PlaceUnitSound", &CharacterPlacement::PlaceUnitSound)
        .field("EraseUnitSound", &CharacterPlacement::EraseUnitSound)
        .field("KillVoiceMessages", &CharacterPlacement::KillVoiceMessages)
        .field("CasualtiesPanel", &CharacterPlacement::CasualtiesPanel)
        .field("CasualtiesItemTemplate", &CharacterPlacement::CasualtiesItemTemplate)
        .field("ObjectsToDisableAfterGame", &CharacterPlacement::ObjectsToDisableAfterGame)
        .field("LevelText", &CharacterPlacement::LevelText)
        .field("Scrollbar", &CharacterPlacement::Scrollbar)
        .field("SettingsButton", &CharacterPlacement::SettingsButton)
        .field("Stars", &CharacterPlacement::Stars)
        .field("RewardPanel", &CharacterPlacement::RewardPanel)
        .field("leftPanelAnimator", &CharacterPlacement::leftPanelAnimator)
        .field("endPanel", &CharacterPlacement::endPanel)
        .field("buttonsAnimator", &CharacterPlacement::buttonsAnimator)
        .field("gamePanel", &CharacterPlacement::gamePanel)
        .field("grid", &CharacterPlacement::grid)
        .field("transition", &CharacterPlacement::transition)
        .field("cameraAnimator", &CharacterPlacement::cameraAnimator)
        .field("characterPanel", &CharacterPlacement::characterPanel)
        .field("button", &CharacterPlacement::button)
        .field("indicator", &CharacterPlacement::indicator)
        .field("characterStatsPanel", &CharacterPlacement::characterStatsPanel)
        .field("topDownMapPanel", &CharacterPlacement::topDownMapPanel)
        .field("gridCell", &CharacterPlacement::gridCell)
        .field("gridButton", &CharacterPlacement::gridButton)
        .field("eraseButton", &CharacterPlacement::eraseButton)
        .field("statsButton", &CharacterPlacement::statsButton)
        .field("topDownButton", &CharacterPlacement::topDownButton)
        .field("battleIndicator", &CharacterPlacement::battleIndicator)
        .field("statsName", &CharacterPlacement::statsName)
        .field("StatsDescription", &CharacterPlacement::StatsDescription)
        .field("gridButtonText", &CharacterPlacement::gridButtonText)
        .field("speedSetting", &CharacterPlacement::speedSetting)
        .field("gridPanel", &CharacterPlacement::gridPanel)
        .field("gridArrow", &CharacterPlacement::gridArrow)
        .field("debugButtons", &CharacterPlacement::debugButtons)
        .field("rotation", &CharacterPlacement::rotation)
        .method("selectTroop", &CharacterPlacement::selectTroop)
        .method("switchPanelContent", &CharacterPlacement::switchPanelContent)
        .method("clear", &CharacterPlacement::clear)
        .method("erasingMode", &CharacterPlacement::erasingMode)
        .method("showHideLeftPanel", &CharacterPlacement::showHideLeftPanel)
        .method("showGrid", &CharacterPlacement::showGrid)
        .method("startBattle", &CharacterPlacement::startBattle)
        .method("setSpeed", &CharacterPlacement::setSpeed)
        .method("reloadScene", &CharacterPlacement::reloadScene)
        .method("nextLevel", &CharacterPlacement::nextLevel)
        .method("menu", &CharacterPlacement::menu)
        .method("DebugWin", &CharacterPlacement::DebugWin)
        .method("DebugKill", &CharacterPlacement::DebugKill)
        .method("DebugLose", &CharacterPlacement::DebugLose)
        .method("ReviveDinos", &CharacterPlacement::ReviveDinos);
}

// ---------------------------------------------------------------------------------------------

void CharacterSelector::start() { characterPlacer = find_object_of_type<CharacterPlacement>(true); }

void CharacterSelector::Select() {
    if (!characterPlacer) return;
    const std::string& n = game_object().name();
    int index = 0;
    // Checked before std::stoi, which throws on a name without leading digits and on a number too
    // large for an int. Six digits reach at most 999999, which fits. Whether such a troop exists
    // is left to selectTroop.
    if (n.empty() || !std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }) || n.size() > 6) {
        log::error("CharacterSelector: the button name '" + n + "' is no troop index");
        return;
    }
    index = std::stoi(n);
    characterPlacer->selectTroop(index);
}

void CharacterSelector::describe(TypeBuilder<CharacterSelector>& t) {
    t.name("CharacterSelector").method("Select", &CharacterSelector::Select);
}

void TerrainSelector::SelectTerrain(int index) {
    // Shows the terrain at `index` and hides the others; an index outside the list hides them all.
    // An empty entry is skipped but keeps its place in the numbering.
    for (size_t i = 0; i < Terrains.size(); ++i)
        if (Terrains[i]) Terrains[i]->set_active(static_cast<int>(i) == index);
}

void TerrainSelector::describe(TypeBuilder<TerrainSelector>& t) {
    t.name("TerrainSelector").field("Terrains", &TerrainSelector::Terrains).method("SelectTerrain", &TerrainSelector::SelectTerrain);
}
