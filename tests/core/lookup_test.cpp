// Component lookups by type: a base finds its derived types, other types are passed over, an interface
// beside the component is found with its own address, and asking again gives the same answers.
#include <gtest/gtest.h>

#include "platform/describe.h"
#include "platform/engine.h"

using namespace eng;

namespace {

struct Shape : Behaviour {
    static void describe(TypeBuilder<Shape>& t) { t.name("Test.Shape"); }
};
struct Round : Shape {
    static void describe(TypeBuilder<Round>& t) { t.name("Test.Round").inherit<Shape>(); }
};
struct Ball final : Round {
    static void describe(TypeBuilder<Ball>& t) { t.name("Test.Ball").inherit<Round>(); }
};
struct Label : Behaviour {
    static void describe(TypeBuilder<Label>& t) { t.name("Test.Label"); }
};
struct Hearing {
    virtual ~Hearing() = default;
    int heard = 0;
};
struct Ear final : Behaviour, Hearing {
    static void describe(TypeBuilder<Ear>& t) { t.name("Test.Ear"); }
};

struct LookupTest : ::testing::Test {
    void SetUp() override {
        register_type<Shape>();
        register_type<Round>();
        register_type<Ball>();
        register_type<Label>();
        register_type<Ear>();
        log::set_echo(false);
        Engine::reset();
    }
    void TearDown() override {
        Engine::reset();
        log::set_echo(true);
    }
};

TEST_F(LookupTest, BasesFindDerivedTypesAndOthersArePassedOver) {
    for (int pass = 0; pass < 3; ++pass) {  // the first pass learns, the others read what was learnt
        SCOPED_TRACE(pass);
        GameObject& a = create_object("a");
        Label* label = a.add_component<Label>();
        Ball* ball = a.add_component<Ball>();
        GameObject& b = create_object("b");
        Round* round = b.add_component<Round>();
        Ear* ear = b.add_component<Ear>();

        EXPECT_EQ(a.get_component<Shape>(), ball);
        EXPECT_EQ(a.get_component<Round>(), ball);
        EXPECT_EQ(a.get_component<Ball>(), ball);
        EXPECT_EQ(a.get_component<Label>(), label);
        EXPECT_EQ(a.get_component<Ear>(), nullptr);
        EXPECT_EQ(b.get_component<Shape>(), round);
        EXPECT_EQ(b.get_component<Ball>(), nullptr);
        EXPECT_EQ(b.get_component<Label>(), nullptr);
        EXPECT_EQ(a.get_components<Shape>().size(), 1u);
        EXPECT_EQ(a.get_components<Behaviour>().size(), 2u);
        EXPECT_EQ(b.get_components<Behaviour>().size(), 2u);
        // An interface beside Component: the address is the interface's own, not the component's.
        Hearing* h = b.get_component<Hearing>();
        ASSERT_NE(h, nullptr);
        EXPECT_EQ(h, static_cast<Hearing*>(ear));
        EXPECT_EQ(a.get_component<Hearing>(), nullptr);
        EXPECT_EQ(ear->get_component<Round>(), round);
        EXPECT_EQ(find_objects_of_type<Round>(false).size(), 2u);
        Engine::reset();
    }
}

}  // namespace
