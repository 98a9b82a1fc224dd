// The item carousel: items copied from a group, focus by Next / Previous and by a swipe, the slide
// into place, and what the panel beside it is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/describe.h"
#include "platform/input.h"
#include "platform/pointer_events.h"
#include "platform/selector.h"
#include "platform/ui.h"

namespace {

using namespace eng;

// A panel that writes down every call, in order.
class PanelProbe : public Behaviour, public SelectorPanel {
public:
    // All the overrides append to this one list, so a test can compare the order of different
    // calls as well as their content. The two `UpdateSelectedItemUI` overloads write different
    // words, "card" and "record", and a null item is written as "-".
    std::vector<std::string> calls;
    void UpdateSelectedItemUI(GameObject* item) override { calls.push_back("card " + (item ? item->name() : "-")); }
    void UpdateSelectedItemUI(const SelectorItem* item) override { calls.push_back("record " + (item ? item->name : "-")); }
    void HideHighLight(bool hide) override { calls.push_back(hide ? "hide highlight" : "show highlight"); }
    void HideAllItemData(bool hide) override { calls.push_back(hide ? "hide data" : "show data"); }
    void MoveHighlight(GameObject* item) override { calls.push_back("highlight " + item->name()); }
    void Purchase() override { calls.push_back("purchase"); }
    void SelectItem(const SelectorItem*) override { calls.push_back("select"); }
    void ResetPurchase() override { calls.push_back("reset"); }
    void HideName(bool hide) override { calls.push_back(hide ? "hide name" : "show name"); }
    // `SetUp` registers the probe with the engine as a type, and this supplies the name it is
    // registered under.
    static void describe(TypeBuilder<PanelProbe>& t) { t.name("Test.PanelProbe"); }
};

// Builds the same small scene before each test: a group of three source items, a carousel, and a
// probe below it. The pointers refer to objects the engine owns, so they are valid until
// `TearDown` resets it.
struct Carousel : ::testing::Test {
    void SetUp() override {
        register_input_module();
        register_rendering_module();
        register_ui_module();
        register_pointer_events_module();
        register_selector_module();
        register_type<PanelProbe>();
        // Clears objects left by an earlier test before the scene is built; a reset further down
        // would wipe the new objects.
        Engine::reset();
        log::set_echo(false);
        group = &create_object("Group");
        for (const char* n : {"Red", "Green", "Blue"}) create_object(n, &group->transform());
        // Green alone carries item data, with an amount of 0. Red and Blue have none, which lets a
        // test see the default amount of 1.
        group->transform().find("Green")->game_object().add_component<SelectorItemInfo>()->amount = 0;
        // The sources are hidden, so an active item in the carousel shows that the copy was
        // switched on.
        group->set_active(false);
        GameObject& g = create_object("Carousel");
        sel = g.add_component<ItemSelector>();
        sel->spacing = 4;
        sel->slide_speed = 40;
        // The probe is never assigned to `sel`; the selector has to find it by itself, and it is
        // placed below the carousel for that.
        GameObject& ui_obj = create_object("Panel", &g.transform());
        panel = ui_obj.add_component<PanelProbe>();
    }
    void TearDown() override { Engine::reset(); }
    GameObject* group = nullptr;
    ItemSelector* sel = nullptr;
    PanelProbe* panel = nullptr;
};

TEST_F(Carousel, ItemsAreActiveCopiesNamedLikeTheirSources) {
    sel->ReplaceItems(group);
    ASSERT_EQ(sel->Items().size(), 3u);
    EXPECT_EQ(sel->Items()[0].name, "Red");
    EXPECT_EQ(sel->Items()[1].object->name(), "Green");
    EXPECT_EQ(sel->Items()[1].amount, 0);
    EXPECT_EQ(sel->Items()[0].amount, 1);
    EXPECT_TRUE(sel->Items()[2].object->active_in_hierarchy());
    EXPECT_EQ(sel->Items()[2].object->transform().parent(), &sel->transform());
    // An item stands at (its index - the focused index) * spacing: with Red focused, Blue is at (2
    // - 0) * 4 = 8.
    EXPECT_FLOAT_EQ(sel->Items()[2].object->transform().local_position().x, 8);
    EXPECT_EQ(sel->Focused()->name, "Red");
    EXPECT_EQ(group->transform().child_count(), 3);  // the sources stay

    // A second group replaces every item.
    GameObject& other = create_object("Other");
    create_object("Yellow", &other.transform());
    sel->ReplaceItems(&other);
    // The lookup of Red waits for a frame, so that the replaced copies have had the chance to
    // leave the hierarchy.
    Engine::step_frames(1);
    ASSERT_EQ(sel->Items().size(), 1u);
    EXPECT_EQ(sel->Items()[0].name, "Yellow");
    EXPECT_EQ(sel->transform().find("Red"), nullptr);
}

TEST_F(Carousel, FocusMovesClampedAndThePanelHearsEverySelection) {
    // Lets the selector's start run while it is empty. Its calls to the panel, and those of the
    // replacement, are then cleared, so the list holds just what the focus changes cause.
    Engine::step_frames(1);  // start: no items yet
    sel->ReplaceItems(group);
    panel->calls.clear();
    sel->Previous();  // already first
    EXPECT_TRUE(panel->calls.empty());
    sel->Next();
    EXPECT_EQ(sel->Focused()->name, "Green");
    // The highlight is hidden while the items slide and the card changes at once. The highlight
    // moves to Green after the slide has ended, which is why it is checked after the frames below.
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"hide highlight", "card Green"}));
    EXPECT_TRUE(sel->Sliding());
    Engine::step_frames(30);
    EXPECT_FALSE(sel->Sliding());
    EXPECT_FLOAT_EQ(sel->Items()[1].object->transform().local_position().x, 0);
    // With Green focused, Red is at (0 - 1) * 4 = -4.
    EXPECT_FLOAT_EQ(sel->Items()[0].object->transform().local_position().x, -4);
    EXPECT_EQ(panel->calls.back(), "highlight Green");
    sel->Next();
    sel->Next();  // past the last
    EXPECT_EQ(sel->FocusedIndex(), 2);
    // Moving the focus does not choose an item; `Select` stores the focused index as the chosen
    // one. -1 stands for no choice, and `RestoreDefaults` also returns the focus to the first
    // item.
    sel->Select();
    EXPECT_EQ(sel->ChosenIndex(), 2);
    sel->RestoreDefaults();
    EXPECT_EQ(sel->ChosenIndex(), -1);
    EXPECT_EQ(sel->FocusedIndex(), 0);
}

TEST_F(Carousel, StartTellsThePanelTheFocusedItem) {
    // Has to be set before the first frame, because the selector reads it when it starts.
    sel->start_items = group;
    Engine::step_frames(1);
    ASSERT_EQ(sel->Items().size(), 3u);
    ASSERT_GE(panel->calls.size(), 2u);
    EXPECT_EQ(panel->calls[0], "card Red");  // from the items' replacement
    // Searched for anywhere in the list, since its place among the start calls is not fixed by
    // this test.
    EXPECT_NE(std::find(panel->calls.begin(), panel->calls.end(), "show data"), panel->calls.end());
}

TEST_F(Carousel, NextAndPreviousCanBeBoundToButtonsAndSwipesMoveTheFocus) {
    sel->ReplaceItems(group);
    GameObject& canvas = create_object("Canvas");
    canvas.add_component<ui::Canvas>()->reference_resolution = Vec2(1280, 720);
    canvas.add_component<ui::RectTransform>()->size_delta = Vec2(1280, 720);
    GameObject& area = create_object("Swipe", &canvas.transform());
    area.add_component<ui::RectTransform>()->size_delta = Vec2(1280, 720);
    area.add_component<ui::Image>();
    area.add_component<SelectorSwipe>()->selector = sel;
    GameObject& next = create_object("Next", &canvas.transform());
    next.add_component<ui::RectTransform>()->anchored_position = Vec2(500, 0);
    next.add_component<ui::Image>();
    auto* b = next.add_component<ui::Button>();
    // The call is bound by type name and method name as strings, so renaming `Next` or its type
    // would break this at run time and not at compile time.
    b->on_click.calls.push_back(BoundCall{&sel->game_object(), "ItemSelector", "Next", {}});
    Engine::step_frames(1);
    ASSERT_TRUE(ui::click("/Canvas/Next"));
    EXPECT_EQ(sel->FocusedIndex(), 1);

    // Plays a drag as four steps with a frame after each, so that every phase is handled before
    // the next arrives. The move goes through the midpoint: for 400 to 200 the pointer is at 400,
    // 300 and 200.
    auto drag = [](float from, float to) {
        input::pointer(from, 360, input::PointerPhase::Down);
        Engine::step_frames(1);
        input::pointer((from + to) / 2, 360, input::PointerPhase::Move);
        Engine::step_frames(1);
        input::pointer(to, 360, input::PointerPhase::Move);
        Engine::step_frames(1);
        input::pointer(to, 360, input::PointerPhase::Up);
        Engine::step_frames(1);
    };
    drag(400, 200);  // to the left: the next item
    EXPECT_EQ(sel->FocusedIndex(), 2);
    // 30 to the right is below the swipe distance. The focus is on the last item, so a swipe
    // counted by mistake would show as index 1.
    drag(200, 230);  // too short
    EXPECT_EQ(sel->FocusedIndex(), 2);
    drag(200, 500);  // to the right: the previous item
    EXPECT_EQ(sel->FocusedIndex(), 1);
}

}  // namespace
