// The puzzle's items: the coloured symbol that marks a pair of endpoints, and the list of items that
// levels are generated from.
#pragma once
#include <string>
#include <vector>

#include "platform/engine.h"

namespace eng {
template <class T> class TypeBuilder;
}

class Item : public eng::Behaviour {
public:
    std::string itemName;
    std::string itemIcon;  // sprite name or resource path; empty: no icon
    eng::Color itemColor = eng::Color::white();

    // The icon's texture, or the empty text without an icon.
    std::string GetUIShowTexture() const { return itemIcon; }
    static void describe(eng::TypeBuilder<Item>& t);
};

class ItemManger : public eng::Behaviour {
public:
    std::vector<eng::Ref<Item>> items;

    int itemCount() const { return static_cast<int>(items.size()); }
    void AddItem(Item* addItem);
    void RemoveItem(Item* removeItem);
    void RemoveItemAt(int inex);
    Item* GetItem(int inex) const;
    std::vector<eng::Ref<Item>>& GetAllItemList() { return items; }
    // All items in list order when `count` is not below the count; otherwise `count` distinct entries
    // picked at random from the shared random generator. Below 1: an empty list.
    std::vector<eng::Ref<Item>> GetRandomItems(int count) const;
    static void describe(eng::TypeBuilder<ItemManger>& t);
};
