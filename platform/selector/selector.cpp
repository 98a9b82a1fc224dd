/*
 * Keeps a row of copied objects lined up around one focus index. A focus change only moves the
 * index and raises the sliding flag; update() then walks the copies towards x positions derived
 * from that index and drops the flag once they have arrived. ReplaceItems fills the row and places
 * it at once, with no slide. The panel is looked up anew for each round of notices, and the row
 * works without one.
 */
#include "platform/selector.h"

#include <algorithm>
#include <cmath>

#include "platform/describe.h"

namespace eng {

namespace {
// Depth first, with an object's own components before its children's. The cast is needed because
// SelectorPanel is not itself a Component.
SelectorPanel* find_panel(Transform& t) {
    for (auto& c : t.game_object().components())
        if (auto* p = dynamic_cast<SelectorPanel*>(c.get())) return p;
    for (Transform* ch : t.children())
        if (SelectorPanel* p = find_panel(*ch)) return p;
    return nullptr;
}
}  // namespace

void SelectorItemInfo::describe(TypeBuilder<SelectorItemInfo>& t) {
    t.name("SelectorItemInfo").field("amount", &SelectorItemInfo::amount).field("locked", &SelectorItemInfo::locked);
}

SelectorPanel* ItemSelector::Panel() { return find_panel(transform()); }

// Items put in before start() are kept: the group is used only when the row is still empty.
void ItemSelector::start() {
    if (start_items && items_.empty()) ReplaceItems(start_items.get());
    if (SelectorPanel* p = Panel()) {
        p->HideAllItemData(false);
        p->HideHighLight(false);
        // The typed variable picks the GameObject overload even when null; a bare nullptr would be
        // ambiguous.
        GameObject* f = Focused() ? Focused()->object.get() : nullptr;
        p->UpdateSelectedItemUI(f);
        if (f) p->MoveHighlight(f);
    }
}

void ItemSelector::ReplaceItems(GameObject* group) {
    for (auto& it : items_)
        if (GameObject* o = it.object.get()) destroy(o);
    items_.clear();
    focus_ = -1;
    chosen_ = -1;
    if (!group) {
        log::warning(describe_self() + ": no group to take items from; the carousel is empty");
        focus_changed();
        return;
    }
    Transform* root = items_root ? items_root.get() : &transform();
    // A copy of the child list, since with the group itself as root each new copy would join the
    // list being walked.
    std::vector<Transform*> sources = group->transform().children();
    for (Transform* src : sources) {
        GameObject& copy = instantiate(src->game_object(), root);
        copy.set_name(src->game_object().name());
        SelectorItem item;
        item.name = src->game_object().name();
        if (auto* info = src->game_object().get_component<SelectorItemInfo>()) {
            item.amount = info->amount;
            item.locked = info->locked;
        }
        item.object = &copy;
        items_.push_back(item);
    }
    if (!items_.empty()) focus_ = 0;
    // Placement waits for focus_, which target_x subtracts: with spacing 3 and focus 0, three
    // items land at x 0, 3 and 6.
    for (size_t i = 0; i < items_.size(); ++i) {
        Transform& t = items_[i].object->transform();
        t.set_local_position(Vec3(target_x(static_cast<int>(i)), 0, 0));
        items_[i].object->set_active(true);
    }
    sliding_ = false;
    focus_changed();
}

// The result points into items_, so it must not be kept across ReplaceItems.
const SelectorItem* ItemSelector::Focused() const {
    if (focus_ < 0 || focus_ >= static_cast<int>(items_.size())) return nullptr;
    return &items_[static_cast<size_t>(focus_)];
}

const SelectorItem* ItemSelector::ItemOf(const GameObject* object) const {
    if (!object) return nullptr;
    for (auto& it : items_)
        if (it.object.get() == object) return &it;
    return nullptr;
}

// Next() on the last of 5 items asks for 5, is clamped to 4 and returns with no slide and no panel
// call.
void ItemSelector::Focus(int index) {
    if (items_.empty()) return;
    int f = std::clamp(index, 0, static_cast<int>(items_.size()) - 1);
    if (f == focus_) return;
    focus_ = f;
    // Set before focus_changed(), which leaves the highlight alone during a slide; update() moves
    // it at rest.
    sliding_ = true;
    if (SelectorPanel* p = Panel()) p->HideHighLight(true);
    focus_changed();
}

void ItemSelector::Next() { Focus(focus_ + 1); }
void ItemSelector::Previous() { Focus(focus_ - 1); }

void ItemSelector::Select() { chosen_ = focus_; }

void ItemSelector::RestoreDefaults() {
    chosen_ = -1;
    Focus(0);
}

void ItemSelector::focus_changed() {
    SelectorPanel* p = Panel();
    if (!p) return;
    GameObject* f = Focused() ? Focused()->object.get() : nullptr;
    p->UpdateSelectedItemUI(f);
    if (!sliding_ && f) p->MoveHighlight(f);
}

void ItemSelector::update() {
    if (!sliding_) return;
    // At speed 15 and a 0.02 s frame the step is 0.3, so a gap of 3 closes in about ten frames. A
    // gap no larger than the step snaps to the target, which prevents overshoot.
    float step = slide_speed * Time::delta_time();
    bool moving = false;
    for (size_t i = 0; i < items_.size(); ++i) {
        GameObject* o = items_[i].object.get();
        if (!o) continue;
        Vec3 p = o->transform().local_position();
        float tx = target_x(static_cast<int>(i));
        float d = tx - p.x;
        if (std::fabs(d) > step) {
            p.x += d > 0 ? step : -step;
            moving = true;
        } else {
            p.x = tx;
        }
        o->transform().set_local_position(p);
    }
    if (moving) return;
    sliding_ = false;
    if (SelectorPanel* p = Panel()) {
        p->HideHighLight(false);
        if (const SelectorItem* f = Focused(); f && f->object) p->MoveHighlight(f->object.get());
    }
}

void ItemSelector::describe(TypeBuilder<ItemSelector>& t) {
    t.name("ItemSelector")
        .field("spacing", &ItemSelector::spacing, Limits{0, 1000})
        .field("slide_speed", &ItemSelector::slide_speed, Limits{0.01, 100000})
        .field("items_root", &ItemSelector::items_root)
        .field("start_items", &ItemSelector::start_items)
        .method("Next", &ItemSelector::Next)
        .method("Previous", &ItemSelector::Previous)
        .method("Select", &ItemSelector::Select)
        .method("RestoreDefaults", &ItemSelector::RestoreDefaults);
}

void SelectorSwipe::on_pointer_up(const PointerEventData& e) {
    ItemSelector* s = selector.get();
    if (!s) return;
    // Pressed at x 400 and released at 330, dx is -70: past the default 60, so the focus moves one
    // item on, however long the drag.
    float dx = e.position.x - e.press_position.x;
    if (dx <= -min_distance) s->Next();
    else if (dx >= min_distance) s->Previous();
}

void SelectorSwipe::describe(TypeBuilder<SelectorSwipe>& t) {
    t.name("SelectorSwipe").field("selector", &SelectorSwipe::selector).field("min_distance", &SelectorSwipe::min_distance);
}

void register_selector_module() {
    static bool done = false;
    if (done) return;
    done = true;
    register_type<SelectorItemInfo>();
    register_type<ItemSelector>();
    register_type<SelectorSwipe>();
}

}  // namespace eng
