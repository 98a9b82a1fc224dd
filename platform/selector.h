// The item carousel: a row of item objects that slides so that one item at a time stands in front,
// focused. Its items are copies of the children of a group object (each named like its source); a
// panel beside it (any component under the carousel's object that implements SelectorPanel) is told
// what happens. Focus moves with a horizontal swipe over a SelectorSwipe area, or with Next and
// Previous, which buttons can bind, so scripts can click through it.
//
//   carousel->ReplaceItems(tier_group);          // copies of the group's children, the first focused
//   if (const SelectorItem* it = carousel->Focused()) show(it->object.get());
//   carousel->OnItemChosen.add([](GameObject* o) { ... });
#pragma once
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/pointer_events.h"

namespace eng {

template <class T> class TypeBuilder;

// One carousel item, as a panel reads it.
struct SelectorItem {
    std::string name;     // the source object's name
    int amount = 1;       // the carousel's own count of the item (SelectorItemInfo sets it)
    bool locked = false;  // (SelectorItemInfo sets it)
    Ref<GameObject> object;
};

// Optional on a source item: its amount and locked flag for the carousel's record.
class SelectorItemInfo : public Component {
public:
    int amount = 1;
    bool locked = false;
    static void describe(TypeBuilder<SelectorItemInfo>& t);
};

// What the carousel tells its panel, in this slot order.
class SelectorPanel {
public:
    virtual ~SelectorPanel() = default;
    virtual void UpdateSelectedItemUI(GameObject* item) = 0;          // at start and on every focus change
    virtual void UpdateSelectedItemUI(const SelectorItem* item) = 0;  // the record form
    virtual void HideHighLight(bool hide) = 0;                        // true while the row slides
    virtual void HideAllItemData(bool hide) = 0;                      // false once the carousel is open
    virtual void MoveHighlight(GameObject* item) = 0;                 // where the row came to rest
    virtual void Purchase() = 0;
    virtual void SelectItem(const SelectorItem* item) = 0;
    virtual void ResetPurchase() = 0;
    virtual void HideName(bool hide) = 0;
};

class ItemSelector : public Behaviour {
public:
    float spacing = 3;        // world units between neighbouring items along the row's x
    float slide_speed = 15;   // world units per second while the row slides into place
    Ref<Transform> items_root;  // where the copies go; empty: this object
    Ref<GameObject> start_items;  // a group whose children become the items at start (optional)
    Signal<GameObject*> OnItemChosen;  // raised through RaiseItemChosen

    void start() override;
    void update() override;

    // Every item removed, then copies of the group's children (active, named like their sources).
    void ReplaceItems(GameObject* group);
    const std::vector<SelectorItem>& Items() const { return items_; }
    const SelectorItem* Focused() const;
    int FocusedIndex() const { return focus_; }
    const SelectorItem* ItemOf(const GameObject* object) const;  // null for no item's object
    void Focus(int index);  // clamped into the items
    void Next();
    void Previous();
    bool Sliding() const { return sliding_; }
    // Marks the focused item chosen; RestoreDefaults forgets the choice and focuses the first item.
    void Select();
    void RestoreDefaults();
    int ChosenIndex() const { return chosen_; }
    void RaiseItemChosen(GameObject* object) { OnItemChosen(object); }
    SelectorPanel* Panel();  // the first panel under this object, or null

    static void describe(TypeBuilder<ItemSelector>& t);

private:
    void focus_changed();
    float target_x(int i) const { return spacing * static_cast<float>(i - focus_); }
    std::vector<SelectorItem> items_;
    int focus_ = -1;
    int chosen_ = -1;
    bool sliding_ = false;
};

// A swipe area under a canvas: a horizontal drag of at least `min_distance` pixels moves the
// carousel's focus by one (a drag to the left shows the next item).
class SelectorSwipe : public Behaviour, public PointerHandler {
public:
    Ref<ItemSelector> selector;
    float min_distance = 60;
    void on_pointer_up(const PointerEventData& e) override;
    static void describe(TypeBuilder<SelectorSwipe>& t);
};

void register_selector_module();

}  // namespace eng
