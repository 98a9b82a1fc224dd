#include "battle/template/puzzle_register.h"

#include "battle/template/items.h"
#include "platform/describe.h"

namespace battle {

void register_puzzle_types() {
    eng::register_type<Item>();
    eng::register_type<ItemManger>();
}

}  // namespace battle
