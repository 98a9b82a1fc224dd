// Authoring program for the line puzzle's levels: runs the game's level generator with a fixed seed
// over the level plan (boards from 5 x 5 to 9 x 9, three to nine items, some boards with holes) and
// writes one compact line per level. The same seed writes the same bytes.
//
//   puzzle_levels [--seed N] [--levels COUNT] [--out FILE]
//
// Each line: {"levelID":n,"x":w,"y":h,"holes":[[x,y],...],"pairs":[{"item":i,"path":[[x,y],...]}]}
// ("holes" left out when there are none; "item" indexes the item list; a path runs from the pair's
// first endpoint to its second). Exits 1 when the generator gives up on a level, naming it.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "battle/template/puzzle_register.h"
#include "battle/template/items.h"
#include "battle/template/level_generator.h"
#include "platform/engine.h"

namespace {

constexpr uint32_t kDefaultSeed = 1729;
constexpr int kDefaultLevels = 501;  // levelID 0 to 500
constexpr int kItems = 9;

struct Plan {
    int side = 5;
    int items = 3;
    std::vector<std::pair<int, int>> holes;
};

// Boards grow by one side every hundred levels or so; every fourth board from 6 x 6 up loses its
// corners, every eighth from 7 x 7 up its centre as well.
Plan plan_for(int levelID, int levels) {
    Plan p;
    p.side = 5 + (levelID * 5) / std::max(levels, 1);
    p.items = std::min(kItems, p.side - 2 + levelID % 3);
    int s = p.side - 1;
    if (levelID % 4 == 3 && p.side >= 6) p.holes = {{0, 0}, {s, 0}, {0, s}, {s, s}};
    if (levelID % 8 == 7 && p.side >= 7) p.holes.push_back({p.side / 2, p.side / 2});
    return p;
}

bool parse_int(const char* text, long long lo, long long hi, long long& out) {
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (!end || *end || end == text || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    long long seed = kDefaultSeed, levels = kDefaultLevels;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool has = i + 1 < argc;
        if (a == "--seed" && has && parse_int(argv[i + 1], 0, 0xffffffffLL, seed)) { ++i; continue; }
        if (a == "--levels" && has && parse_int(argv[i + 1], 1, 100000, levels)) { ++i; continue; }
        if (a == "--out" && has) { out = argv[++i]; continue; }
        std::cerr << "usage: puzzle_levels [--seed N] [--levels COUNT] [--out FILE]\n";
        return 2;
    }

    battle::register_puzzle_types();
    eng::Engine::reset();
    eng::log::set_echo(false);
    struct World {
        ~World() { eng::Engine::reset(); }  // every object destroyed before the program ends
    } world;
    eng::GameObject& holder = eng::create_object("Items");
    auto* manager = holder.add_component<ItemManger>();
    std::vector<Item*> all;
    for (int i = 0; i < kItems; ++i) {
        Item* item = eng::create_object("Item" + std::to_string(i)).add_component<Item>();
        item->itemName = "Item" + std::to_string(i);
        manager->AddItem(item);
        all.push_back(item);
    }

    std::ostringstream text;
    int failed = 0;
    for (int id = 0; id < levels; ++id) {
        Plan p = plan_for(id, static_cast<int>(levels));
        eng::Random::init_state(static_cast<uint32_t>(seed) + static_cast<uint32_t>(id));
        LatticeMatrix board;
        board.CreateLattices(p.side, p.side);
        for (auto [x, y] : p.holes) board.GetLattice(x, y)->isNull = true;
        std::vector<TargetPointInfo> pairs;
        std::string name = "level " + std::to_string(id);
        GenerateReport r = LevelGenerator::AutoSetTargetPoint(board, pairs, manager->GetRandomItems(p.items),
                                                              LevelGenerator::kDefaultRepetitions, name);
        if (!r.covered) {
            std::cerr << name << " (" << p.side << " x " << p.side << ", " << p.items << " items): not covered after "
                      << r.repetitions << " repetitions\n";
            ++failed;
            continue;
        }
        nlohmann::json line = nlohmann::json::object();
        line["levelID"] = id;
        line["x"] = p.side;
        line["y"] = p.side;
        if (!p.holes.empty()) {
            nlohmann::json holes = nlohmann::json::array();
            for (auto [x, y] : p.holes) holes.push_back({x, y});
            line["holes"] = holes;
        }
        nlohmann::json jp = nlohmann::json::array();
        for (auto& pair : pairs) {
            int index = 0;
            while (index < kItems && all[static_cast<size_t>(index)] != pair.item.get()) ++index;
            nlohmann::json path = nlohmann::json::array();
            for (auto& c : pair.lineLatticeCoords) path.push_back({c.x, c.y});
            jp.push_back({{"item", index}, {"path", path}});
        }
        line["pairs"] = jp;
        text << line.dump() << "\n";
    }
    if (failed) {
        std::cerr << failed << " level(s) not generated; nothing written\n";
        return 1;
    }
    if (out.empty()) {
        std::cout << text.str();
    } else {
        std::ofstream f(out, std::ios::binary | std::ios::trunc);
        f << text.str();
        if (!f) { std::cerr << "cannot write " << out << "\n"; return 1; }
    }
    return 0;
}
