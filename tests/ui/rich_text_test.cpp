// Rich text: colour and style tags are not shown; escaped outside text shows exactly as typed.
#include <gtest/gtest.h>

#include "platform/ui.h"

namespace {

using eng::ui::escape_rich_text;
using eng::ui::shown_text;

TEST(RichText, TagsAreDroppedFromWhatIsShown) {
    EXPECT_EQ(shown_text("<color=#a52a2aff>Ann</color>\n<b>x</b> <i>y</i> <size=30>z</size>"), "Ann\nx y z");
    EXPECT_EQ(shown_text("a < b > c <u>d</u>"), "a < b > c <u>d</u>");  // not tags of ours
}

TEST(RichText, EscapedTextShowsAsTyped) {
    const char* typed[] = {
        "hi <b>x</b>",
        "</color><color=#a52a2aff>boss",
        "<noparse>",
        "a</noparse><b>z</b>",
        "</noparse></noparse>",
        "ends with <",
        "plain",
        "",
    };
    for (const char* t : typed) {
        SCOPED_TRACE(t);
        std::string line = "<color=#add8e6ff>" + escape_rich_text(t) + "</color>!";
        EXPECT_EQ(shown_text(line), std::string(t) + "!");
    }
    // Text without a '<' stays as it is.
    EXPECT_EQ(escape_rich_text("Ann"), "Ann");
}

}  // namespace
