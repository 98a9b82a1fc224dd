// The real `dino` binary boots through the loading scene into the menu: the persistent objects come
// along, and the texts are those of the device language on a fresh installation, or of the language
// the player chose.
#include <gtest/gtest.h>

#include <string>

#include "run_dino.h"

namespace {
using Result = dino_test::RunResult;

// The device language comes from the locale; the test picks it, so LANGUAGE and LC_MESSAGES are cleared.
Result run_dino(const std::string& env, const std::string& script) {
    return dino_test::run_script(script, "", "LANGUAGE= LC_MESSAGES= " + env);
}

TEST(ShellBoot, FreshInstallationBootsIntoTheMenuInTheDeviceLanguage) {
    Result r = run_dino("LC_ALL=de_DE.UTF-8", R"(expect scene Boot
expect exists /GameController
until scene LoadingStart within 2
expect log "device language German"
expect pref language == 2
expect nopref applicationLanguage1
expect scene LoadingStart
until scene menu within 6
expect log "load done"
expect log "GameController: texts in 'de'"
expect exists /GameController
expect exists /KeepAlive
expect missing /Loading
)");
    EXPECT_EQ(r.code, 0) << r.out;
}

TEST(ShellBoot, AChosenLanguageWinsOverTheDevice) {
    Result r = run_dino("LC_ALL=de_DE.UTF-8", R"(pref applicationLanguage1 1
pref language 9
until scene menu within 8
expect log "GameController: texts in 'ru'"
expect pref language == 9
)");
    EXPECT_EQ(r.code, 0) << r.out;
}

}  // namespace
