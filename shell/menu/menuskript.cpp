// menuskript: creation, the species / skin-variant / human-pair choice, the lock display and the
// experience rule. The scene flow and the windows are in menuskript_flow.cpp.
#include "shell/menu/menuskript.h"

#include <algorithm>
#include <cmath>

#include "platform/prefs.h"
#include "platform/rendering.h"
#include "platform/ui.h"
#include "shell/instantiate_from_resources.h"
#include "shell/localization.h"
#include "shell/menu/menu_rules.h"
#include "shell/menu/options.h"
#include "shell/seams.h"
#include "shell/small_pieces.h"
#include "shell/stored_keys.h"

namespace {

eng::widget::Label* first_label(eng::GameObject* g) {
    return g ? g->get_component_in_children<eng::widget::Label>(true) : nullptr;
}

void set_label(eng::widget::Label* l, std::string text) {
    if (l) l->set_text(std::move(text));
}

std::string text(int id) { return shell::LocalizationManager::Instance().GetText(id); }

shell::SkinVariant* variant_of(eng::GameObject* g) { return g ? g->get_component<shell::SkinVariant>() : nullptr; }

// The first component of that type name on the object or above it, inactive ones included.
eng::Component* component_in_parent(eng::GameObject* g, std::string_view type_name) {
    for (eng::Transform* t = g ? &g->transform() : nullptr; t; t = t->parent())
        if (eng::Component* c = t->game_object().get_component(type_name)) return c;
    return nullptr;
}

}  // namespace

menuskript::menuskript()
    : nazvy{"Carnotaurus",  "Ankylosaurus",  "Velociraptor", "Stegosaurus",     "Apatosaurus",  "Triceratops",
            "Tyrannosaurus", "Spinosaurus",  "Parasaurolophus", "Dilophosaurus", "Brachiosaurus", "Compsognathus",
            "Diemetradon",  "Oviraptor",     "Parasaurolophus", "Raptor",        "T-Rex",        "Spinosaurus",
            "Stegosaurus",  "Triceratops",   "Ankylosaurus", "Troodon",         "Styracosaurus", "Protoceratops",
            "Pachycephalosaurus", "Ouranosaurus", "Kentrosaurus", "Iguanodon",  "Gallimimus",   "Carnotaurus",
            "Baryonyx",     "Argentinosaurus"},
      levelReq{0, 0, 2, 2, 3, 3, 4, 4, 6, 6, 8, 8, 10, 10, 13, 13, 17, 17, 22, 22, 27, 27, 32, 32, 38, 38, 44, 44,
               51, 51, 60, 60} {}

// ---------------------------------------------------------------------------------------------
// Creation

void menuskript::awake() {
    // The species list: the editor entries, then every skin variant beside the first entry.
    m_FirstVipDinoIndex = 0;
    std::erase_if(dinosauri, [](const eng::Ref<eng::GameObject>& r) { return !r; });
    if (!dinosauri.empty()) {
        int editor_entries = static_cast<int>(dinosauri.size());
        eng::Transform* holder = dinosauri.front()->transform().parent();
        std::vector<shell::SkinVariant*> found;
        if (holder) found = holder->game_object().get_components_in_children<shell::SkinVariant>(true);
        for (auto* v : found) dinosauri.emplace_back(&v->variant_object());
        if (!found.empty()) m_FirstVipDinoIndex = editor_entries;
    } else {
        eng::log::error("menuskript: the species list is empty");
    }
    m_MinDinoIndex = 0;
    // Without skin variants the base list is the whole list (its upper bound would be -1).
    m_MaxDinoIndex = m_FirstVipDinoIndex > 0 ? m_FirstVipDinoIndex - 1 : static_cast<int>(dinosauri.size()) - 1;

    // The stored human pair.
    m_HumanPairIndex = shell::keys::selected_pair.index(static_cast<int>(HumanPairs.size()));
    UpdateHumanPrefs(HumanPairs, m_HumanPairIndex);

    // The store-variant flag.
    shell::keys::amazon.set(amazon ? 1 : 0);

    // Time runs (the ad manager is reached through shell::Adverts), the screen stays awake.
    eng::Time::set_time_scale(1);
    eng::screen::set_sleep_timeout(eng::screen::kNeverSleep);

    // First run, after the store-variant flag, so "amazon" reads 0 until the next creation.
    if (!shell::keys::ad_counter.stored()) {
        shell::keys::ad_counter.set(0);
        shell::keys::show_toast.set(0);
        shell::keys::remind_value.set(0);
        shell::keys::best_score.set(0);
        shell::keys::quality_level.set(0.5f);
        shell::keys::level.set(0);
        shell::keys::experience.set(0);
        shell::keys::selected_dino.set(0);
        shell::keys::dino_skin.set("");
        shell::keys::amazon.set(0);
    }

    // The options screen and the language.
    uiOptionsController = eng::find_object_of_type<UIOptionsController>(true);
    if (shell::keys::language_chosen.get() == 1) shell::LocalizationManager::Instance().ReloadLanguage(false);
    nastavit();

    if (!shell::keys::single.stored()) shell::keys::single.set(1);
    if (shell::keys::best_score.get() > 0) show_best_score();
    if (shell::menu_rules::rate_window_due(shell::keys::best_score.get(), shell::keys::show_toast.get(),
                                           shell::keys::remind_value.get()))
        rateOkno();
    if (slider) slider->set_value(shell::keys::experience.get());
    set_label(levelLabel.get(), shell::LocalizationManager::Instance().Format(1020, shell::keys::level.get()));
    invoke_repeating("updateLabel", 0, 0.5f);
    if (daily) timedRewardsInterface = component_in_parent(daily.get(), "TimedRewardsInterface");
    invoke_repeating("UpdateLabel", 1, 1);
    ActivateSelectedDino();
    set_label(nazevDino.get(), CurrentDinoName());
    if (shell::keys::battle_entry.get() == 1) show_section(9, false);
    eng::prefs::save();
}

// ---------------------------------------------------------------------------------------------
// Entries

std::string menuskript::CurrentDinoName() const {
    if (indexDynosaura >= 0 && indexDynosaura < 32 && indexDynosaura < static_cast<int>(nazvy.size()))
        return eng::to_upper_invariant(nazvy[indexDynosaura]);
    if (auto* p = CurrentDinoParams()) return eng::to_upper_invariant(p->Name);
    return {};
}

DinoParams* menuskript::CurrentDinoParams() const {
    if (indexDynosaura < 0 || indexDynosaura >= static_cast<int>(dinosauri.size())) return nullptr;
    auto* g = dinosauri[indexDynosaura].get();
    return g ? g->get_component<DinoParams>() : nullptr;
}

int menuskript::CurrentRequiredLevel() const {
    if (indexDynosaura >= 0 && indexDynosaura < 32 && indexDynosaura < static_cast<int>(levelReq.size()))
        return levelReq[indexDynosaura];
    if (auto* p = CurrentDinoParams()) return p->RequiredLevel;
    eng::log::error("menuskript: the entry " + std::to_string(indexDynosaura) + " has no DinoParams");
    return 0;
}

int menuskript::base_index_of(int entry) const {
    if (entry < 0 || entry >= static_cast<int>(dinosauri.size())) return 0;
    if (auto* v = variant_of(dinosauri[entry].get())) {
        for (size_t i = 0; i < dinosauri.size(); ++i)
            if (dinosauri[i].get() == v->base_creature()) return static_cast<int>(i);
        eng::log::error("menuskript: the skin variant " + dinosauri[entry]->name() + " names no species of the list");
        return 0;
    }
    return entry;
}

void menuskript::ActivateSelectedDino() {
    int count = static_cast<int>(dinosauri.size());
    if (count == 0) return;
    int index = shell::keys::selected_dino.index(count);
    std::string skin = shell::keys::dino_skin.get();
    if (!skin.empty()) {
        for (int i = 0; i < count; ++i) {
            auto* v = variant_of(dinosauri[i].get());
            if (v && v->base_creature() == dinosauri[index].get() && v->skin_path() == skin) {
                index = i;
                break;
            }
        }
    }
    if (m_FirstVipDinoIndex > 0 && index >= m_FirstVipDinoIndex) m_VIP = true;
    indexDynosaura = index;
    UpdateVIP(m_VIP);
    UpdateLabel();
}

void menuskript::UpdateVIP(bool vip) {
    if (vip && m_FirstVipDinoIndex == 0) {
        eng::log::warning("menuskript: this menu has no skin variants");
        vip = m_VIP = false;
    }
    if (VIPToggleButton) set_label(VIPToggleButton->caption(), text(vip ? 1026 : 1023));
    if (vip) {
        m_MinDinoIndex = m_FirstVipDinoIndex;
        m_MaxDinoIndex = static_cast<int>(dinosauri.size()) - 1;
    } else {
        m_MinDinoIndex = 0;
        m_MaxDinoIndex = m_FirstVipDinoIndex > 0 ? m_FirstVipDinoIndex - 1 : static_cast<int>(dinosauri.size()) - 1;
    }
    indexDynosaura = m_MinDinoIndex;
    UpdateDino();
}

void menuskript::ToggleVIP() {
    m_VIP = !m_VIP;
    UpdateVIP(m_VIP);
}

void menuskript::UpdateDino() {
    for (auto& d : dinosauri)
        if (d) d->set_active(false);
    UpdateLabel();
    if (indexDynosaura >= 0 && indexDynosaura < static_cast<int>(dinosauri.size()) && dinosauri[indexDynosaura])
        dinosauri[indexDynosaura]->set_active(true);
    set_label(nazevDino.get(), CurrentDinoName());
    SaveSelectedDinoPref();
}

void menuskript::SaveSelectedDinoPref() {
    if (indexDynosaura < 0 || indexDynosaura >= static_cast<int>(dinosauri.size())) return;
    auto* v = variant_of(dinosauri[indexDynosaura].get());
    int base = v ? base_index_of(indexDynosaura) : indexDynosaura;
    shell::keys::selected_dino.set(base);
    shell::keys::dino_skin.set(v ? v->skin_path() : std::string());
    shell::keys::dino_name.set(dinosauri[base] ? dinosauri[base]->name() : std::string());
    eng::prefs::save();
}

void menuskript::UpdateHumanPrefs(const std::vector<eng::Ref<eng::GameObject>>& pairs, int index) {
    if (index < 0 || index >= static_cast<int>(pairs.size()) || !pairs[index]) {
        eng::log::error("menuskript: there is no human pair " + std::to_string(index));
        return;
    }
    auto path_of = [&](const char* child) -> std::string {
        eng::Transform* c = pairs[index]->transform().find(child);
        auto* from = c ? c->game_object().get_component<InstantiateFromResources>() : nullptr;
        if (!from) {
            eng::log::error("menuskript: the pair " + pairs[index]->name() + " has no " + child +
                            " with InstantiateFromResources");
            return {};
        }
        return from->ResourcePath;
    };
    std::string male = path_of("Male");
    if (male.empty()) return;
    std::string female = path_of("Female");
    if (female.empty()) return;
    shell::keys::selected_pair.set(index);
    shell::keys::male.set(male);
    shell::keys::female.set(female);
    eng::prefs::save();
}

// ---------------------------------------------------------------------------------------------
// Browsing

void menuskript::next() {
    if (m_SelectionState == SelectionState::Human) return NextHuman();
    if (m_MaxDinoIndex < m_MinDinoIndex) return;
    indexDynosaura = indexDynosaura >= m_MaxDinoIndex ? m_MinDinoIndex : indexDynosaura + 1;
    UpdateDino();
}

void menuskript::prev() {
    if (m_SelectionState == SelectionState::Human) return PrevHuman();
    if (m_MaxDinoIndex < m_MinDinoIndex) return;
    indexDynosaura = indexDynosaura <= m_MinDinoIndex ? m_MaxDinoIndex : indexDynosaura - 1;
    UpdateDino();
}

void menuskript::NextHuman() {
    int n = static_cast<int>(HumanPairs.size());
    if (n == 0) return;
    if (HumanPairs[m_HumanPairIndex]) HumanPairs[m_HumanPairIndex]->set_active(false);
    m_HumanPairIndex = (m_HumanPairIndex + 1) % n;
    if (HumanPairs[m_HumanPairIndex]) HumanPairs[m_HumanPairIndex]->set_active(true);
    UpdateLabel();
    UpdateHumanPrefs(HumanPairs, m_HumanPairIndex);
}

void menuskript::PrevHuman() {
    int n = static_cast<int>(HumanPairs.size());
    if (n == 0) return;
    if (HumanPairs[m_HumanPairIndex]) HumanPairs[m_HumanPairIndex]->set_active(false);
    m_HumanPairIndex = (m_HumanPairIndex - 1 + n) % n;
    if (HumanPairs[m_HumanPairIndex]) HumanPairs[m_HumanPairIndex]->set_active(true);
    UpdateLabel();
    UpdateHumanPrefs(HumanPairs, m_HumanPairIndex);
}

bool menuskript::entry_locked() const { return shell::keys::level.get() < CurrentRequiredLevel(); }

bool menuskript::pair_locked() const {
    if (m_HumanPairIndex < 0 || m_HumanPairIndex >= static_cast<int>(HumansRequiredLevels.size())) return false;
    return shell::keys::level.get() < HumansRequiredLevels[m_HumanPairIndex];
}

void menuskript::OnHumanDinoSwitchClicked() {
    bool leaving_species = m_SelectionState == SelectionState::Dino;
    m_SelectionState = leaving_species ? SelectionState::Human : SelectionState::Dino;
    if (leaving_species && entry_locked()) {
        shell::keys::selected_dino.set(0);
        shell::keys::dino_skin.set("");
        shell::keys::dino_name.set(!dinosauri.empty() && dinosauri[0] ? dinosauri[0]->name() : std::string());
        eng::prefs::save();
    } else if (!leaving_species && pair_locked()) {
        UpdateHumanPrefs(HumanPairs, 0);
    }
    bool species = m_SelectionState == SelectionState::Dino;
    if (indexDynosaura >= 0 && indexDynosaura < static_cast<int>(dinosauri.size()) && dinosauri[indexDynosaura])
        dinosauri[indexDynosaura]->set_active(species);
    if (m_HumanPairIndex < static_cast<int>(HumanPairs.size()) && HumanPairs[m_HumanPairIndex])
        HumanPairs[m_HumanPairIndex]->set_active(!species);
    if (VIPToggleButton) VIPToggleButton->game_object().set_active(species);
    UpdateLabel();
}

// ---------------------------------------------------------------------------------------------
// Lock display and the experience rule

void menuskript::UpdateLabel() {
    if (!section_active(1)) return;
    bool species = m_SelectionState == SelectionState::Dino;
    if (HumanDinoSwitch) set_label(HumanDinoSwitch->caption(), text(species ? 1022 : 1025));
    int required = 0;
    if (species) {
        set_label(nazevDino.get(), CurrentDinoName());
        required = CurrentRequiredLevel();
    } else {
        set_label(nazevDino.get(), text(1024) + " " + std::to_string(m_HumanPairIndex + 1));
        required = m_HumanPairIndex < static_cast<int>(HumansRequiredLevels.size())
                       ? HumansRequiredLevels[m_HumanPairIndex] : 0;
    }
    if (shell::keys::level.get() >= required) {
        if (levelReqq) levelReqq->set_active(false);
        show_section(5, true);
        if (shell::keys::best_score.get() > 0) show_section(6, true);
    } else {
        ShowRequiredLevel(required);
        show_section(5, false);
        show_section(6, false);
    }
}

void menuskript::ShowRequiredLevel(int requiredLevel) {
    if (!levelReqq) return;
    levelReqq->set_active(true);
    set_label(first_label(levelReqq.get()), shell::LocalizationManager::Instance().Format(1027, requiredLevel));
}

void menuskript::updateLabel() {
    if (!shell::keys::experience.finite()) {
        eng::log::warning("menuskript: stored xp is not a number; reset to 0");
        shell::keys::experience.set(0);
    }
    float xp = shell::keys::experience.get();
    if (slider) slider->set_value(xp);
    if (shell::menu_rules::converts_xp(xp)) {
        shell::keys::level.set(shell::keys::level.get() + shell::menu_rules::levels_for_xp(xp));
        shell::keys::experience.set(0);
        if (slider) slider->set_value(0);
        eng::prefs::save();
    }
    set_label(levelLabel.get(), shell::LocalizationManager::Instance().Format(1020, shell::keys::level.get()));
}

// ---------------------------------------------------------------------------------------------
// Small helpers

void menuskript::show_section(int index, bool on) {
    if (index >= 0 && index < static_cast<int>(sekce.size()) && sekce[index]) sekce[index]->set_active(on);
}

bool menuskript::section_active(int index) const {
    return index >= 0 && index < static_cast<int>(sekce.size()) && sekce[index] && sekce[index]->active_self();
}

void menuskript::show_best_score() {
    set_label(first_label(bestskore.get()), shell::LocalizationManager::Instance().Format(1019, shell::keys::best_score.get()));
}
