// The preference store: typed values with defaults, deletes, persistence, recovery from a corrupt
// file, and a save that survives the process being killed at any moment.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <thread>

#include "platform/engine.h"
#include "platform/prefs.h"

namespace fs = std::filesystem;
namespace prefs = eng::prefs;

namespace {

// Joins the captured log into one string, streamed into failed expectations so that the report
// shows what was really logged.
std::string log_text() {
    std::string out;
    for (const auto& l : eng::log::lines()) out += l.text + "\n";
    return out;
}

class PrefsStore : public ::testing::Test {
protected:
    // Each test starts with no store open, since the store's state is shared by the whole process.
    // Nothing is opened here: a test opens the file itself, or skips that to see how the store
    // behaves without one.
    void SetUp() override {
        prefs::close();
        eng::log::set_echo(false);
        eng::log::clear();
        // The process id and test name keep tests that run at the same time in separate folders.
        dir = fs::temp_directory_path() /
              ("dino-prefs-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A folder left by an earlier process that had the same id would otherwise bring old files
        // into this test.
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = dir / "prefs.sqlite";
    }
    // The store is closed before its folder is deleted, so no open database outlives its file.
    void TearDown() override {
        prefs::close();
        eng::log::set_echo(true);
        fs::remove_all(dir);
    }
    // Closing drops whatever was not saved, so values read after this came from the file and not
    // from memory.
    void reopen() {
        prefs::close();
        prefs::open(path);
    }
    // The temporary stream is destroyed at the end of the statement, which flushes and closes it,
    // so the bytes are in the file on return. Existing contents are replaced.
    static void write_file(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }
    // Goes through SQLite directly, past the preference store, to build files the store would not
    // write itself. sqlite3_open creates a missing file, which the callers that have just removed
    // it rely on. ASSERT needs a void function and leaves only this helper, not the calling test.
    static void run_sql(const fs::path& p, const char* sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }
    fs::path dir, path;
};

TEST_F(PrefsStore, ValuesReadOnlyAsTheirOwnType) {
    prefs::open(path);
    prefs::set_int("i", 7);
    prefs::set_float("f", 1.5f);
    prefs::set_string("s", "text");
    struct Row {
        const char* key;
        prefs::Type type;
        int as_int;
        float as_float;
        const char* as_string;
    };
    // Defaults used below: -1, -2.5, "def".
    const Row rows[] = {
        {"i", prefs::Type::Int, 7, -2.5f, "def"},
        {"f", prefs::Type::Float, -1, 1.5f, "def"},
        {"s", prefs::Type::String, -1, -2.5f, "text"},
        {"missing", prefs::Type::None, -1, -2.5f, "def"},
    };
    // The same table is checked against memory first and then against the file. The save at the
    // end of the second pass has no changes to write and must still succeed.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "in memory" : "after save and reopen");
        for (const Row& r : rows) {
            SCOPED_TRACE(r.key);
            EXPECT_EQ(prefs::type_of(r.key), r.type);
            EXPECT_EQ(prefs::has_key(r.key), r.type != prefs::Type::None);
            EXPECT_EQ(prefs::get_int(r.key, -1), r.as_int);
            // Exact comparison works because 1.5 and -2.5 have exact binary forms.
            EXPECT_EQ(prefs::get_float(r.key, -2.5f), r.as_float);
            EXPECT_EQ(prefs::get_string(r.key, "def"), r.as_string);
        }
        ASSERT_TRUE(prefs::save());
        reopen();
    }
    // Setting a key as another type replaces it.
    prefs::set_string("i", "now text");
    // The old 7 is gone and the text is not converted, so the caller's default of 3 comes back.
    EXPECT_EQ(prefs::get_int("i", 3), 3);
    EXPECT_EQ(prefs::type_of("i"), prefs::Type::String);
}

TEST_F(PrefsStore, DeletesPersistAndUnsavedChangesAreLostOnClose) {
    prefs::open(path);
    prefs::set_int("a", 1);
    prefs::set_int("b", 2);
    prefs::set_int("c", 3);
    ASSERT_TRUE(prefs::save());

    prefs::delete_key("b");
    // Deleting a key that does not exist must do nothing, and must not spoil the save that
    // follows.
    prefs::delete_key("never-there");
    EXPECT_FALSE(prefs::has_key("b"));
    ASSERT_TRUE(prefs::save());
    reopen();
    EXPECT_EQ(prefs::dump(), "a = 1\nc = 3\n");

    prefs::delete_all();
    EXPECT_EQ(prefs::dump(), "");
    reopen();  // not saved: everything is still stored
    EXPECT_EQ(prefs::dump(), "a = 1\nc = 3\n");

    // One save has to carry a wipe together with later changes: a and c must vanish from the file,
    // d must survive the wipe that came before it, and e, set and deleted between two saves, must
    // never appear.
    prefs::delete_all();
    prefs::set_int("d", 4);
    prefs::set_int("e", 5);
    prefs::delete_key("e");
    ASSERT_TRUE(prefs::save());
    reopen();
    EXPECT_EQ(prefs::dump(), "d = 4\n");
    EXPECT_TRUE(prefs::save());  // nothing changed: still a success
}

TEST_F(PrefsStore, ReopenReadsEveryValueBackExactly) {
    prefs::open(path);
    // The explicit length of 3 matters: built from the literal alone, the string would end at the
    // NUL and the key would be just "a". The later has_key("a") check catches a store that cuts
    // the key there.
    const std::string nul_key("a\0b", 3);
    const std::string long_text(100000, 'x');
    prefs::set_int("min", std::numeric_limits<int>::min());
    prefs::set_int("max", std::numeric_limits<int>::max());
    prefs::set_float("tiny", 1e-30f);
    prefs::set_float("big", std::numeric_limits<float>::max());
    prefs::set_float("inf", std::numeric_limits<float>::infinity());
    prefs::set_float("negzero", -0.0f);
    prefs::set_float("third", 1.0f / 3.0f);
    prefs::set_string("", "empty key");
    prefs::set_string("jméno ключ 名前", "Rex \"the\" king\nline two");
    // If keys were pasted into the SQL text, this one would close the string literal and drop the
    // table, so it proves that keys travel as plain data.
    prefs::set_string("x'); DROP TABLE prefs; --", "quoted");
    prefs::set_string(nul_key, "nul");
    prefs::set_string("long", long_text);
    prefs::set_float("nan", std::nanf(""));  // refused with a warning
    EXPECT_TRUE(eng::log::contains("NaN"));
    // Taken after the NaN was refused, so the comparison after reopening covers just the accepted
    // values.
    const std::string before = prefs::dump();
    ASSERT_TRUE(prefs::save());
    reopen();

    EXPECT_EQ(prefs::dump(), before);
    EXPECT_EQ(prefs::get_int("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(prefs::get_int("max"), std::numeric_limits<int>::max());
    // Floats are compared by bit pattern because -0.0f == 0.0f is true: an ordinary comparison
    // would miss a lost sign.
    for (const char* key : {"tiny", "big", "inf", "negzero", "third"}) {
        float expected = std::string_view(key) == "tiny"      ? 1e-30f
                         : std::string_view(key) == "big"     ? std::numeric_limits<float>::max()
                         : std::string_view(key) == "inf"     ? std::numeric_limits<float>::infinity()
                         : std::string_view(key) == "negzero" ? -0.0f
                                                              : 1.0f / 3.0f;
        EXPECT_EQ(std::bit_cast<uint32_t>(prefs::get_float(key)), std::bit_cast<uint32_t>(expected)) << key;
    }
    EXPECT_EQ(prefs::get_string(""), "empty key");
    EXPECT_EQ(prefs::get_string("jméno ключ 名前"), "Rex \"the\" king\nline two");
    EXPECT_EQ(prefs::get_string("x'); DROP TABLE prefs; --"), "quoted");
    EXPECT_EQ(prefs::get_string(nul_key), "nul");
    EXPECT_FALSE(prefs::has_key("a"));
    EXPECT_EQ(prefs::get_string("long"), long_text);
    EXPECT_FALSE(prefs::has_key("nan"));
}

TEST_F(PrefsStore, DumpListsKeysInOrder) {
    // Keys are set out of order to show that dump sorts them. A whole float prints like an integer
    // (2.0f gives "2"), so dump alone cannot tell the two types apart.
    prefs::set_int("b", 2);
    prefs::set_float("a", 1.5f);
    prefs::set_string("c", "hi there");
    prefs::set_float("d", 2.0f);
    EXPECT_EQ(prefs::dump(), "a = 1.5\nb = 2\nc = hi there\nd = 2\n");
}

TEST_F(PrefsStore, WithoutAFileValuesLiveInMemoryAndSaveFails) {
    prefs::set_int("level", 3);
    EXPECT_EQ(prefs::get_int("level"), 3);
    EXPECT_FALSE(prefs::save());
    EXPECT_FALSE(prefs::save());
    int lines = 0;
    for (const auto& l : eng::log::lines()) lines += l.level == eng::LogLevel::Warning;
    EXPECT_EQ(lines, 1);  // said once, not on every save
    EXPECT_TRUE(prefs::file().empty());
}

TEST_F(PrefsStore, CorruptStoreIsMovedAsideAndStartsEmpty) {
    // One way to spoil a store: apply leaves a bad file at the given path, where none exists
    // beforehand.
    struct Damage {
        const char* name;
        std::function<void(const fs::path&)> apply;
    };
    const Damage cases[] = {
        {"not a database", [](const fs::path& p) { write_file(p, std::string(5000, '\x5a') + "garbage"); }},
        {"another program's tables",
         [](const fs::path& p) { run_sql(p, "CREATE TABLE scores(name TEXT, points INTEGER)"); }},
        {"wrong columns", [](const fs::path& p) { run_sql(p, "CREATE TABLE prefs(k TEXT PRIMARY KEY, v)"); }},
        {"damaged pages",
         [](const fs::path& p) {
             // Starts from a genuine store: 300 values of 200 bytes make 60000 bytes of text, so
             // the data must spread well past the start of the file.
             prefs::open(p);
             for (int i = 0; i < 300; ++i) prefs::set_string("key" + std::to_string(i), std::string(200, 'v'));
             ASSERT_TRUE(prefs::save());
             // Closed so that no connection is open while the file's bytes are replaced underneath
             // it.
             prefs::close();
             std::string bytes;
             {
                 std::ifstream in(p, std::ios::binary);
                 bytes.assign(std::istreambuf_iterator<char>(in), {});
             }
             ASSERT_GT(bytes.size(), 8192u);
             // The first 4096 bytes stay intact, so the SQLite header still marks the file as a
             // database and the damage shows up only further in. The filler is the low byte of i *
             // 31: 0 at offset 4096, 31 at 4097.
             for (size_t i = 4096; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31);
             write_file(p, bytes);
         }},
    };
    int n = 0;
    for (const Damage& d : cases) {
        SCOPED_TRACE(d.name);
        ++n;
        // Only the store itself is removed. Files set aside in earlier rounds stay in the folder,
        // so the suffix climbs with n and the third case ends up in ".corrupt-3".
        fs::remove(path);
        d.apply(path);
        // Cleared after the damage is done, because one case opens the store while preparing it.
        // The messages checked below then belong to the open under test.
        eng::log::clear();
        prefs::open(path);
        EXPECT_EQ(prefs::dump(), "");
        EXPECT_TRUE(eng::log::contains("moved it to"));
        EXPECT_TRUE(fs::exists(path.string() + ".corrupt-" + std::to_string(n)));
        // The fresh store works.
        prefs::set_int("level", n);
        EXPECT_TRUE(prefs::save());
        reopen();
        EXPECT_EQ(prefs::get_int("level"), n);
        prefs::close();
    }
}

TEST_F(PrefsStore, UnusableLocationKeepsValuesInMemory) {
    write_file(dir / "plain-file", "x");
    // A path that runs through a plain file cannot be created by anybody, root included, so this
    // works whoever runs the tests.
    prefs::open(dir / "plain-file" / "prefs.sqlite");
    EXPECT_TRUE(eng::log::contains("in memory only"));
    prefs::set_int("coins", 10);
    EXPECT_EQ(prefs::get_int("coins"), 10);
    EXPECT_FALSE(prefs::save());

    fs::create_directories(dir / "folder.sqlite" / "keep");  // a folder where the file should be
    prefs::open(dir / "folder.sqlite");
    // The folder is not empty and must stay where it is: being unable to open something is no
    // reason to move it aside.
    EXPECT_TRUE(fs::exists(dir / "folder.sqlite" / "keep"));
    EXPECT_FALSE(prefs::save());
}

TEST_F(PrefsStore, StoreLockedByAnotherWriterIsLeftAlone) {
    prefs::open(path);
    prefs::set_int("level", 4);
    ASSERT_TRUE(prefs::save());
    prefs::close();

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // The WHERE 0 matches no rows, so the lock is taken without changing data. In WAL mode BEGIN
    // EXCLUSIVE alone still lets readers in, hence the exclusive locking mode as well.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; DELETE FROM prefs WHERE 0",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    prefs::open(path);
    EXPECT_TRUE(eng::log::contains("is locked"));
    // A busy file is healthy, so it must not be treated as corrupt. The store starts without the
    // saved level, and the reopen below finds it once the other connection has let go.
    EXPECT_FALSE(fs::exists(path.string() + ".corrupt-1"));
    EXPECT_FALSE(prefs::has_key("level"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    reopen();
    EXPECT_EQ(prefs::get_int("level"), 4);
}

// Runs body as an ordinary user: root may write any file, so a read-only store is only read-only
// below it. Failures inside the child print as they happen and fail the child's exit status.
bool as_ordinary_user(const std::function<void()>& body) {
    // Without root the body runs right here. HasFailure covers the whole current test, so a
    // failure from an earlier round also gives false.
    if (geteuid() != 0) {
        body();
        return !::testing::Test::HasFailure();
    }
    // Output still buffered at the fork would be printed by both processes.
    fflush(stdout);
    pid_t pid = fork();
    if (pid == 0) {
        // The group has to change first, because a process that has given up root may no longer
        // change its group.
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(5);
        body();
        fflush(stdout);
        // _exit ends the child at once, so it never returns into the test runner or runs the
        // parent's cleanup. It does not flush stdio, hence the fflush before it.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    // A failed fork is caught before waitpid is called with a negative id. A child that dies from
    // a signal also counts as a failure.
    if (pid < 0 || waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(PrefsStore, StoreThatCannotBeWrittenKeepsItsValuesAndSavesFail) {
    struct Lock {
        const char* name;
        fs::perms file, folder;
    };
    // Two ways to lose write access: the file itself refuses writes, or the file allows them but
    // its folder refuses the side files SQLite creates there. The folder keeps its execute bits,
    // without which the file could not be reached at all.
    const Lock cases[] = {
        {"read-only file", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, fs::perms::all},
        {"read-only folder", fs::perms::all, fs::perms::owner_read | fs::perms::owner_exec |
                                                 fs::perms::group_read | fs::perms::group_exec |
                                                 fs::perms::others_read | fs::perms::others_exec},
    };
    for (const Lock& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing a file needs write access to its folder, which the previous round may have
        // taken away.
        fs::permissions(dir, fs::perms::all);
        fs::remove(path);
        prefs::open(path);
        prefs::set_int("level", 4);
        prefs::set_string("name", "Rex");
        ASSERT_TRUE(prefs::save());
        prefs::close();
        // With no write-ahead log left over, the saved values are all in the main file, the one
        // whose permissions change next.
        ASSERT_FALSE(fs::exists(path.string() + "-wal"));
        fs::permissions(path, c.file);
        fs::permissions(dir, c.folder);

        // As root this runs in a forked child, so the level of 5 and the log lines exist only
        // there. The parent learns just the result and checks the file for itself afterwards.
        const bool ok = as_ordinary_user([&] {
            eng::log::clear();
            prefs::open(path);
            EXPECT_TRUE(eng::log::contains("opened it read-only")) << log_text();
            EXPECT_EQ(prefs::dump(), "level = 4\nname = Rex\n");
            prefs::set_int("level", 5);
            EXPECT_EQ(prefs::get_int("level"), 5);  // play goes on in memory
            EXPECT_FALSE(prefs::save());
            EXPECT_TRUE(eng::log::contains("is read-only, nothing saved"));
            EXPECT_FALSE(prefs::save());
            prefs::close();
        });
        EXPECT_TRUE(ok) << "the store misbehaved without write access";

        // Access is given back before reopening, and also so that TearDown can delete the folder.
        fs::permissions(dir, fs::perms::all);
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_FALSE(fs::exists(path.string() + ".corrupt-1"));
        reopen();
        // Level is still 4: the 5 set without write access never reached the file.
        EXPECT_EQ(prefs::dump(), "level = 4\nname = Rex\n");
        prefs::close();
    }
}

// A file with a table of our name but another shape would drop values or refuse saves for good; it is
// set aside like a corrupt one, and a fresh store takes its place.
TEST_F(PrefsStore, TableOfAnotherShapeIsSetAside) {
    // The table shape the store accepts. Cases that start with it differ only in the trigger,
    // index or view added after it, so that addition must be what gets the file rejected.
    const char* ours = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);";
    struct Shape {
        std::string name, sql;
    };
    const Shape cases[] = {
        {"type column of REAL", "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type REAL NOT NULL, value);"
                                "INSERT INTO prefs VALUES('level', 1, 3)"},
        {"integer key", "CREATE TABLE prefs(key INTEGER PRIMARY KEY, type INTEGER NOT NULL, value);"
                        "INSERT INTO prefs VALUES(7, 1, 3)"},
        {"no key", "CREATE TABLE prefs(key TEXT, type INTEGER NOT NULL, value)"},
        {"keys without case",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL COLLATE NOCASE, type INTEGER NOT NULL, value)"},
        {"a check that refuses values",
         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL CHECK(type > 5), value)"},
        {"a trigger that aborts inserts",
         std::string(ours) + "CREATE TRIGGER no_saves BEFORE INSERT ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END"},
        {"a trigger that deletes rows",
         std::string(ours) + "CREATE TRIGGER eat AFTER INSERT ON prefs BEGIN DELETE FROM prefs; END"},
        {"a unique index on values", std::string(ours) + "CREATE UNIQUE INDEX one_value ON prefs(value)"},
        {"a view beside it", std::string(ours) + "CREATE VIEW everything AS SELECT * FROM prefs"},
    };
    int n = 0;
    for (const Shape& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        fs::remove(path);
        run_sql(path, c.sql.c_str());
        eng::log::clear();
        prefs::open(path);
        EXPECT_TRUE(eng::log::contains("is unreadable")) << log_text();
        EXPECT_TRUE(eng::log::contains("moved it to"));
        EXPECT_TRUE(fs::exists(path.string() + ".corrupt-" + std::to_string(n)));
        EXPECT_EQ(prefs::dump(), "");
        // Three equal values would collide under a unique index on value, and "Level0" next to
        // "level0" would collide if keys ignored case. Both must fit in the fresh store.
        for (int i = 0; i < 3; ++i) prefs::set_int("level" + std::to_string(i), 2);
        prefs::set_string("Level0", "two");
        ASSERT_TRUE(prefs::save());
        reopen();
        // Capitals come first because keys sort by byte: 'L' is 0x4C and 'l' is 0x6C.
        EXPECT_EQ(prefs::dump(), "Level0 = two\nlevel0 = 2\nlevel1 = 2\nlevel2 = 2\n");
        prefs::close();
    }
}

TEST_F(PrefsStore, UnknownTypeCodesAreRejectedWhole) {
    prefs::open(path);
    prefs::set_int("kept", 9);
    ASSERT_TRUE(prefs::save());
    prefs::close();
    // Codes that would pass if cut to 32 bits: 4294967297 is 2^32 + 1 and would become 1, and
    // -4294967294 is -2^32 + 2 and would become 2. The text 'int' stays text in an INTEGER column,
    // because SQLite converts only what looks like a number.
    run_sql(path,
            "INSERT INTO prefs VALUES('wide', 4294967297, 1);"   // Int's code plus 2^32
            "INSERT INTO prefs VALUES('negative', -4294967294, 'x');"
            "INSERT INTO prefs VALUES('four', 4, 1);"
            "INSERT INTO prefs VALUES('untyped', 'int', 1)");
    eng::log::clear();
    prefs::open(path);
    // Bad rows are skipped one by one: the good row survives, and the file is not set aside.
    EXPECT_EQ(prefs::dump(), "kept = 9\n");
    EXPECT_TRUE(eng::log::contains("\"wide\" (unknown type code 4294967297)")) << log_text();
    EXPECT_TRUE(eng::log::contains("\"negative\" (unknown type code -4294967294)"));
    EXPECT_TRUE(eng::log::contains("\"four\" (unknown type code 4)"));
    EXPECT_TRUE(eng::log::contains("\"untyped\" (no type code)"));
    EXPECT_FALSE(eng::log::contains("moved it to"));
}

// A child saves a counter over and over and is killed at random moments; every time the store must
// open cleanly and hold the last save the child finished (or the one it was finishing).
TEST_F(PrefsStore, KillDuringSavesNeverLosesACompletedSave) {
    // The seed goes into the failure trace so the same sleep lengths can be used again, though
    // where each kill lands still depends on timing.
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // The text follows from n alone, so the parent can rebuild what any save should hold. For n =
    // 200 the length is 7400 % 6000 = 1400 and the letter is 's' (200 % 26 = 18). The changing
    // length makes saves differ in size.
    auto blob = [](int n) { return std::string(static_cast<size_t>(n * 37 % 6000), static_cast<char>('a' + n % 26)); };
    int last = 0;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // The store is closed in the parent at this point, as it must be: an SQLite connection may
        // not be carried across a fork.
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // 1 MiB holds 262144 four-byte reports. In a full pipe the child would block in write and
        // stop saving.
        fcntl(fds[1], F_SETPIPE_SZ, 1 << 20);
        if (pid == 0) {
            ::close(fds[0]);
            prefs::open(path);
            // Carries on from the stored number, so the counter keeps growing from round to round.
            int n = prefs::get_int("counter");
            for (;;) {
                ++n;
                prefs::set_int("counter", n);
                prefs::set_string("blob", blob(n));
                // The counter, the blob and this key change together in one save. If a save could
                // be half applied, they would disagree after the kill.
                prefs::set_int("done", n);
                if (!prefs::save()) _exit(3);
                // Reported only after save has succeeded, so each number in the pipe stands for a
                // completed save.
                if (write(fds[1], &n, sizeof n) != sizeof n) _exit(4);
            }
        }
        ::close(fds[1]);
        // Sleep rather than wait on the pipe, so the kill is not lined up with the child's reports.
        // The pipe holds far more reports than the child can make in that time.
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + rng() % 50000));
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        // Once the child has been reaped its file locks are gone, so the open below cannot run
        // into them.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // False if the child left through _exit(3) or _exit(4), that is, when a save or a report
        // failed.
        EXPECT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
        int buf[1024];
        // Keeps the last number of each chunk: 12 bytes are three reports, so buf[2] is taken. The
        // read returns 0 only when every write end is closed, which is why the parent closed its
        // own. With no reports, last keeps its value from the round before.
        for (ssize_t got; (got = read(fds[0], buf, sizeof buf)) > 0;)
            last = buf[got / static_cast<ssize_t>(sizeof(int)) - 1];
        ::close(fds[0]);

        eng::log::clear();
        prefs::open(path);
        EXPECT_FALSE(eng::log::contains("unreadable"));
        int counter = prefs::get_int("counter");
        EXPECT_EQ(prefs::get_int("done"), counter);
        // The kill can land between a finished save and its report: with 41 reported, 42 may
        // already be stored. Anything lower is a lost save.
        EXPECT_TRUE(counter == last || counter == last + 1) << "stored " << counter << ", last completed " << last;
        EXPECT_TRUE(prefs::get_string("blob") == (counter ? blob(counter) : ""))
            << "stored text of " << prefs::get_string("blob").size() << " bytes does not belong to save " << counter;
        // The next child continues from the stored number, not the reported one. Without this,
        // unreported saves from two rounds could add up and break the check above.
        last = counter;
        prefs::close();
    }
    // Guards against an empty pass in which every child was killed before it completed a save.
    EXPECT_GT(last, 0);
}

}  // namespace
