// Checks of what the game plays.
#include "app/commands.h"

namespace dino {

CommandGroup audio_commands_group() {
    CommandGroup g;
    g.checks = {
        // An audio source's playing state (a muted source that plays counts as playing).
        {"playing", {word("PATH"), choice("true|false")},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             bool want = a[1].choice == 0;
             expected = "the audio source at " + a[0].text + (want ? " playing" : " not playing");
             if (!services().playing) {
                 seen = "no audio module";
                 return false;
             }
             std::string why;
             std::optional<bool> on = services().playing(a[0].text, why);
             seen = !on ? why : *on ? "playing" : "not playing";
             return on && *on == want;
         }},
    };
    return g;
}

}  // namespace dino
