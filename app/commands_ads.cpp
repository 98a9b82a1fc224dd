// The simulated ad network, the device clock and the data folder's files.
#include <filesystem>

#include "app/commands.h"
#include "platform/ads.h"
#include "platform/device.h"
#include "platform/scenes.h"

namespace dino {

namespace {

// A file name inside the data folder: no path separators that climb out, nothing absolute.
bool data_file(const std::string& name, std::filesystem::path& out, std::string& why) {
    std::filesystem::path p(name);
    if (name.empty() || p.is_absolute()) {
        why = "not a name inside the data folder";
        return false;
    }
    for (const auto& part : p)
        if (part == "..") {
            why = "a name that climbs out of the data folder";
            return false;
        }
    out = eng::data_dir::get() / p;
    return true;
}

CommandRow next_row(size_t n) {
    std::vector<ArgSpec> args(n, choice("finish|skip|fail"));
    return {"ads next", args, [](const Command& c, const Runner&) {
                std::vector<eng::ads::ShowResult> r;
                for (const Arg& a : c.values)
                    r.push_back(a.choice == 0 ? eng::ads::ShowResult::Finished
                                : a.choice == 1 ? eng::ads::ShowResult::Skipped
                                                : eng::ads::ShowResult::Failed);
                eng::ads::queue_results(r);
                return int(kOk);
            }};
}

}  // namespace

CommandGroup ads_commands_group() {
    CommandGroup g;
    g.commands = {
        // Whether adverts are available at all.
        {"ads fill", {choice("on|off")},
         [](const Command& c, const Runner&) {
             eng::ads::set_fill(c.values[0].choice == 0);
             return int(kOk);
         }},
        // The viewer clicks the advert being shown.
        {"ads click", {},
         [](const Command&, const Runner&) {
             eng::ads::click_current();
             return int(kOk);
         }},
        // The device clock, as local time; it then runs on with the frames.
        {"clock set", {word("YYYY-MM-DDTHH:MM:SS")},
         [](const Command& c, const Runner&) {
             eng::device::LocalTime t;
             if (!eng::device::parse_local_time(c.values[0].text, t))
                 return int(fail(c, "a local time like 2027-01-01T10:00:00", c.values[0].text));
             eng::device::set_clock(t);
             return int(kOk);
         }},
        {"clock advance", {real("SECONDS")},
         [](const Command& c, const Runner&) {
             eng::device::advance_clock(c.values[0].real);
             return int(kOk);
         }},
    };
    // How the next shows end, in order: "ads next finish skip fail".
    for (size_t n = 1; n <= 8; ++n) g.commands.push_back(next_row(n));
    g.checks = {
        // Operations of the ad service so far on one placement: show, shown, finished, skipped, failed, clicked.
        {"ads", {word("PLACEMENT"), choice("show|shown|finished|skipped|failed|clicked|loaded"), count()},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             int have = eng::ads::count(a[0].text, a[1].text);
             expected = a[0].text + " " + a[1].text + " " + std::to_string(a[2].integer) + " time(s)";
             seen = std::to_string(have) + " time(s)";
             return have == a[2].integer;
         }},
        {"file", {word("NAME")},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             std::filesystem::path p;
             expected = "a file " + a[0].text + " in the data folder";
             if (!data_file(a[0].text, p, seen)) return false;
             bool there = std::filesystem::is_regular_file(p);
             seen = there ? "it is there" : "no such file";
             return there;
         }},
        {"nofile", {word("NAME")},
         [](const std::vector<Arg>& a, std::string& expected, std::string& seen) {
             std::filesystem::path p;
             expected = "no file " + a[0].text + " in the data folder";
             if (!data_file(a[0].text, p, seen)) return false;
             bool there = std::filesystem::exists(p);
             seen = there ? "it is there" : "no such file";
             return !there;
         }},
    };
    return g;
}

}  // namespace dino
