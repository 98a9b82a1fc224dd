/*
 * Edits the item list by object or by position and draws random selections from it, working on
 * references, so the items themselves are never created or destroyed here.
 */
#include "battle/template/items.h"

#include <algorithm>

#include "platform/describe.h"

void Item::describe(eng::TypeBuilder<Item>& t) {
    t.name("Item")
        .field("itemName", &Item::itemName)
        .field("itemIcon", &Item::itemIcon)
        .field("itemColor", &Item::itemColor);
}

// A live item is added once; null skips the duplicate test, so empty entries can be appended
// repeatedly.
void ItemManger::AddItem(Item* addItem) {
    for (auto& i : items)
        if (i.get() == addItem && addItem) return;
    items.emplace_back(addItem);
}

void ItemManger::RemoveItem(Item* removeItem) {
    if (!removeItem) return;
    for (auto it = items.begin(); it != items.end(); ++it)
        if (it->get() == removeItem) { items.erase(it); return; }
}

void ItemManger::RemoveItemAt(int inex) {
    if (inex < 0 || inex >= itemCount()) return;
    if (Item* live = items[inex].get()) RemoveItem(live);  // by value: the first entry of that item
    else items.erase(items.begin() + inex);                // an empty or destroyed entry, by place
}

Item* ItemManger::GetItem(int inex) const {
    if (inex < 0 || inex >= itemCount()) return nullptr;
    return items[inex].get();
}

std::vector<eng::Ref<Item>> ItemManger::GetRandomItems(int count) const {
    if (count >= itemCount()) return items;
    std::vector<eng::Ref<Item>> result;
    if (count < 1) return result;
    // Draws without replacement from a copy, so the list itself keeps its order. Picking 2 of 5
    // draws an index from 0 to 4, then one from 0 to 3.
    std::vector<eng::Ref<Item>> left = items;
    for (int n = 0; n < count; ++n) {
        int i = eng::Random::range(0, static_cast<int>(left.size()));
        result.push_back(left[i]);
        left.erase(left.begin() + i);
    }
    return result;
}

void ItemManger::describe(eng::TypeBuilder<ItemManger>& t) {
    t.name("ItemManger").field("items", &ItemManger::items);
}
