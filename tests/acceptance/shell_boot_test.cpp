// The real `dino` binary boots through the loading scene into the menu: the persistent objects come
// along, and the texts are those of the device language on a fresh installation, or of the language
// the player chose.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;

struct Result {
    int code;
    std::string out;
};

Result run_dino(const std::string& env, const std::string& script) {
    static int n = 0;
    fs::path dir = fs::temp_directory_path() / ("dino-shell-boot-" + std::to_string(getpid()) + "-" + std::to_string(++n));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "s.txt") << script;
    std::string cmd = "env LANGUAGE= LC_MESSAGES= " + env + " " + DINO_BINARY + " --data-dir " + (dir / "data").string() +
                      " --script " + (dir / "s.txt").string() + " 2>&1";
    Result r{0, {}};
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 4096> buf{};
    while (size_t k = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), k);
    int st = pclose(p);
    r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    fs::remove_all(dir);
    return r;
}

// Until the runner registers the shell's types, the boot scene's controller cannot load.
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
