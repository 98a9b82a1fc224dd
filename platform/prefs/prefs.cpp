// The preference store keeps every value in memory and remembers which keys changed since the last
// save; save() replays exactly those changes in one SQLite transaction. The file is opened in WAL mode
// with synchronous=FULL, so a commit that returned is on disk and a kill mid-save leaves the previous
// state intact (SQLite discards the unfinished transaction on the next open).
#include "platform/prefs.h"

#include <sqlite3.h>

#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <system_error>
#include <utility>
#include <variant>

#include "platform/engine.h"

namespace eng::prefs {
namespace {

using Value = std::variant<int, float, std::string>;  // index + 1 == the stored type code

// Type codes in the "type" column; they match Type's values so a row maps straight onto it.
constexpr int kInt = static_cast<int>(Type::Int);
constexpr int kFloat = static_cast<int>(Type::Float);
constexpr int kString = static_cast<int>(Type::String);

struct Store {
    std::map<std::string, Value, std::less<>> values;
    std::set<std::string, std::less<>> dirty;  // keys to write (or delete when absent) on save
    bool cleared = false;                      // delete_all since the last save
    std::filesystem::path file;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    bool read_only = false;  // opened without write access: values are kept, saves fail
    bool warned_no_file = false;
};

Store& S() {
    static Store s;
    return s;
}

std::string sqlite_message(sqlite3* db, int rc) {
    return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
}

// Runs a statement without results; false with the reason in *why when it failed.
bool exec(sqlite3* db, const char* sql, std::string* why) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        if (why) *why = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        return false;
    }
    return true;
}

void close_db(Store& s) {
    sqlite3_finalize(s.upsert);
    sqlite3_finalize(s.erase);
    s.upsert = s.erase = nullptr;
    if (s.db) sqlite3_close_v2(s.db);
    s.db = nullptr;
}

bool is_text(sqlite3_stmt* st, int col) { return sqlite3_column_type(st, col) == SQLITE_TEXT; }

std::string column_text(sqlite3_stmt* st, int col) {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    int n = sqlite3_column_bytes(st, col);
    return p ? std::string(p, static_cast<size_t>(n)) : std::string();
}

// Why opening failed. A content fault (not a database, damaged pages, a table that is not ours) means
// the file really is unreadable; anything else (permissions, a read-only file system, a lock) is the
// file's surroundings and never a reason to move the player's values aside.
struct Fault {
    std::string why;
    bool content = false;
};

bool content_code(int code) {
    code &= 0xff;
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB || code == SQLITE_FORMAT;
}

// Records the connection's last error as the fault.
bool sql_fault(sqlite3* db, Fault* f) {
    f->why = sqlite3_errmsg(db);
    f->content = content_code(sqlite3_extended_errcode(db));
    return false;
}

bool mismatch(Fault* f, std::string why) {
    f->why = std::move(why);
    f->content = true;
    return false;
}

// The one table every store of ours has held, as SQLite keeps its text. Anything else in the file
// (other types, another key, a collation, a check, a trigger, an index, a view) could drop values or
// refuse every save, so the file is not ours to write into.
constexpr const char* kTableSql =
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";
constexpr const char* kKeyIndex = "sqlite_autoindex_prefs_1";

// Does the file hold exactly our table (or nothing at all, as a fresh file does)?
bool check_schema(sqlite3* db, bool* empty, Fault* f) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema", -1, &st, nullptr) !=
        SQLITE_OK)
        return sql_fault(db, f);
    int rc;
    bool table = false, index = false;
    std::string odd;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string type = column_text(st, 0), name = column_text(st, 1), owner = column_text(st, 2);
        bool has_sql = sqlite3_column_type(st, 3) != SQLITE_NULL;
        if (type == "table" && name == "prefs" && has_sql && column_text(st, 3) == kTableSql) {
            table = true;
        } else if (type == "index" && name == kKeyIndex && owner == "prefs" && !has_sql) {
            index = true;
        } else if (odd.empty()) {
            odd = type + " \"" + name + "\"";
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return sql_fault(db, f);
    *empty = !table && !index && odd.empty();
    if (*empty) return true;
    if (!odd.empty()) return mismatch(f, "unexpected " + odd + " in the file");
    if (!table) return mismatch(f, "no preference table of the expected shape");
    if (!index) return mismatch(f, "the preference table has no key index");
    return true;
}

bool integrity_ok(sqlite3* db, Fault* f) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) != SQLITE_OK) return sql_fault(db, f);
    int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW) {
        sql_fault(db, f);
        sqlite3_finalize(st);
        return false;
    }
    std::string first = column_text(st, 0);
    sqlite3_finalize(st);
    if (first != "ok") {
        // The report can run to many lines; the first part is enough to say what broke.
        for (char& c : first)
            if (c == '\n') c = ' ';
        if (first.size() > 160) first = first.substr(0, 160) + "...";
        return mismatch(f, "integrity check: " + first);
    }
    return true;
}

// Reads every row. A row whose type and value disagree is skipped and deleted on the next save;
// it is one bad value, not a reason to throw the whole store away.
bool read_rows(Store& s, Fault* f) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(s.db, "SELECT key, type, value FROM prefs", -1, &st, nullptr) != SQLITE_OK)
        return sql_fault(s.db, f);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (!is_text(st, 0)) {  // a key we never write; nothing can name it, so it stays in the file
            log::warning("preference store: skipping a row whose key is not text");
            continue;
        }
        std::string key = column_text(st, 0);
        // The code is read whole: a 32-bit read would take 4294967297 for an int.
        bool coded = sqlite3_column_type(st, 1) == SQLITE_INTEGER;
        long long type = coded ? sqlite3_column_int64(st, 1) : -1;
        int vt = sqlite3_column_type(st, 2);
        bool ok = false;
        if (type == kInt && vt == SQLITE_INTEGER) {
            long long v = sqlite3_column_int64(st, 2);
            if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
                s.values[key] = static_cast<int>(v);
                ok = true;
            }
        } else if (type == kFloat && vt == SQLITE_FLOAT) {
            double v = sqlite3_column_double(st, 2);
            if (!std::isfinite(v) || std::fabs(v) <= std::numeric_limits<float>::max()) {
                s.values[key] = static_cast<float>(v);
                ok = true;
            }
        } else if (type == kString && vt == SQLITE_TEXT) {
            s.values[key] = column_text(st, 2);
            ok = true;
        }
        if (!ok) {
            bool known = type == kInt || type == kFloat || type == kString;
            log::warning("preference store: dropping malformed value of key \"" + key + "\"" +
                         (known    ? std::string()
                          : coded ? " (unknown type code " + std::to_string(type) + ")"
                                  : " (no type code)"));
            s.dirty.insert(key);
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        sql_fault(s.db, f);
        s.values.clear();
        s.dirty.clear();
        return false;
    }
    return true;
}

// "file:" URI of a path, for opening a file SQLite may not create its side files next to.
std::string file_uri(const std::filesystem::path& p) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file:";
    for (unsigned char c : std::filesystem::absolute(p).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out + "?immutable=1";
}

enum class Access { Write, Read, Frozen };  // read-write; read-only; read-only without side files
enum class Opened { Ok, Locked, Unwritable, Unreadable };

// Opens the file and loads it; anything but Ok leaves the connection closed and memory empty, with
// the reason in *why. Unwritable means a read-only open may still work; Unreadable means the
// file's content is broken (or not ours).
Opened try_open(Store& s, Access access, std::string* why) {
    Fault f;
    auto failed = [&] {
        int code = s.db ? sqlite3_errcode(s.db) & 0xff : SQLITE_CANTOPEN;
        close_db(s);
        s.values.clear();
        s.dirty.clear();
        *why = f.why;
        if (f.content) return Opened::Unreadable;
        return code == SQLITE_BUSY || code == SQLITE_LOCKED ? Opened::Locked : Opened::Unwritable;
    };
    int rc = access == Access::Write
                 ? sqlite3_open_v2(s.file.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
             : access == Access::Read
                 ? sqlite3_open_v2(s.file.c_str(), &s.db, SQLITE_OPEN_READONLY, nullptr)
                 : sqlite3_open_v2(file_uri(s.file).c_str(), &s.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        f.why = sqlite_message(s.db, rc);
        f.content = content_code(rc);
        return failed();
    }
    sqlite3_extended_result_codes(s.db, 1);
    sqlite3_busy_timeout(s.db, 500);
    // SQLite quietly opens a file it may not write read-only; say so rather than fail every save.
    if (access == Access::Write && sqlite3_db_readonly(s.db, "main") == 1) {
        f.why = "the file is read-only";
        return failed();
    }
    bool empty = false;
    bool ok = (access != Access::Write ||
               ((exec(s.db, "PRAGMA journal_mode=WAL", &f.why) && exec(s.db, "PRAGMA synchronous=FULL", &f.why)) ||
                sql_fault(s.db, &f))) &&
              check_schema(s.db, &empty, &f) && integrity_ok(s.db, &f);
    if (ok && empty && access == Access::Write)
        ok = exec(s.db, kTableSql, &f.why) || sql_fault(s.db, &f);
    if (ok && !(empty && access != Access::Write)) ok = read_rows(s, &f);
    if (ok && access == Access::Write) {
        ok = sqlite3_prepare_v3(s.db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1,
                                SQLITE_PREPARE_PERSISTENT, &s.upsert, nullptr) == SQLITE_OK &&
             sqlite3_prepare_v3(s.db, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                &s.erase, nullptr) == SQLITE_OK;
        if (!ok) sql_fault(s.db, &f);
    }
    return ok ? Opened::Ok : failed();
}

// Renames the file (and whatever journal lies next to it) to "<file>.corrupt-<n>" with the first free n.
std::filesystem::path move_aside(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return {};  // a directory or device is not ours to move
    for (int n = 1; n < 10000; ++n) {
        std::filesystem::path aside = file;
        aside += ".corrupt-" + std::to_string(n);
        if (std::filesystem::exists(aside, ec)) continue;
        std::filesystem::rename(file, aside, ec);
        if (ec) return {};
        for (const char* side : {"-wal", "-journal"}) {
            std::filesystem::path from = file, to = aside;
            from += side;
            to += side;
            if (std::filesystem::exists(from, ec)) std::filesystem::rename(from, to, ec);
        }
        std::filesystem::path shm = file;
        shm += "-shm";
        std::filesystem::remove(shm, ec);  // shared-memory index only; rebuilt from the journal
        return aside;
    }
    return {};
}

template <class T>
const T* find_as(std::string_view key) {
    auto& v = S().values;
    auto it = v.find(key);
    return it == v.end() ? nullptr : std::get_if<T>(&it->second);
}

bool same(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (auto* fa = std::get_if<float>(&a))  // bitwise, so 0 and -0 both persist as given
        return std::bit_cast<uint32_t>(*fa) == std::bit_cast<uint32_t>(std::get<float>(b));
    return a == b;
}

void put(std::string_view key, Value v) {
    auto& s = S();
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        if (same(it->second, v)) return;  // unchanged: nothing to write on the next save
        it->second = std::move(v);
    } else {
        it = s.values.emplace(std::string(key), std::move(v)).first;
    }
    if (!s.dirty.contains(key)) s.dirty.insert(it->first);
}

bool bind_value(sqlite3_stmt* st, const Value& v) {
    int rc = sqlite3_bind_int(st, 2, static_cast<int>(v.index()) + 1);
    if (rc != SQLITE_OK) return false;
    if (auto* i = std::get_if<int>(&v)) return sqlite3_bind_int(st, 3, *i) == SQLITE_OK;
    if (auto* f = std::get_if<float>(&v)) return sqlite3_bind_double(st, 3, *f) == SQLITE_OK;
    const std::string& str = std::get<std::string>(v);
    return sqlite3_bind_text64(st, 3, str.data(), str.size(), SQLITE_STATIC, SQLITE_UTF8) == SQLITE_OK;
}

bool run(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc == SQLITE_DONE;
}

bool write_changes(Store& s) {
    if (s.cleared && !exec(s.db, "DELETE FROM prefs", nullptr)) return false;
    for (const std::string& key : s.dirty) {
        auto it = s.values.find(key);
        sqlite3_stmt* st = it == s.values.end() ? s.erase : s.upsert;
        if (sqlite3_bind_text64(st, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8) != SQLITE_OK)
            return false;
        if (it != s.values.end() && !bind_value(st, it->second)) {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            return false;
        }
        if (!run(st)) return false;
    }
    return true;
}

std::string render(const Value& v) {
    if (auto* i = std::get_if<int>(&v)) return std::to_string(*i);
    if (auto* f = std::get_if<float>(&v)) return format("{0}", *f);
    std::string out;
    for (char c : std::get<std::string>(v)) {  // keep one key per line
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

}  // namespace

int get_int(std::string_view key, int def) {
    const int* v = find_as<int>(key);
    return v ? *v : def;
}
float get_float(std::string_view key, float def) {
    const float* v = find_as<float>(key);
    return v ? *v : def;
}
std::string get_string(std::string_view key, std::string_view def) {
    const std::string* v = find_as<std::string>(key);
    return v ? *v : std::string(def);
}

void set_int(std::string_view key, int v) { put(key, v); }
void set_float(std::string_view key, float v) {
    // SQLite stores NaN as NULL, and a NaN setting is a bug upstream anyway: keep the old value.
    if (std::isnan(v)) {
        log::warning("preference store: ignoring NaN for key \"" + std::string(key) + "\"");
        return;
    }
    put(key, v);
}
void set_string(std::string_view key, std::string_view v) { put(key, std::string(v)); }

bool has_key(std::string_view key) { return S().values.find(key) != S().values.end(); }

void delete_key(std::string_view key) {
    auto& s = S();
    auto it = s.values.find(key);
    if (it == s.values.end()) return;
    s.values.erase(it);
    if (s.cleared) {
        // The table is emptied first on the next save; a pending write of the key just goes.
        auto d = s.dirty.find(key);
        if (d != s.dirty.end()) s.dirty.erase(d);
    } else if (!s.dirty.contains(key)) {
        s.dirty.emplace(key);
    }
}

void delete_all() {
    auto& s = S();
    s.values.clear();
    s.dirty.clear();
    s.cleared = true;
}

bool save() {
    auto& s = S();
    if (s.read_only) {
        if (!s.warned_no_file) {
            log::warning("preference store: " + s.file.string() + " is read-only, nothing saved");
            s.warned_no_file = true;
        }
        return false;
    }
    if (!s.db) {
        if (!s.warned_no_file) {
            log::warning(s.file.empty() ? "preference store: no file opened, nothing saved"
                                        : "preference store: " + s.file.string() + " is not open, nothing saved");
            s.warned_no_file = true;
        }
        return false;
    }
    if (!s.cleared && s.dirty.empty()) return true;
    std::string why;
    if (!exec(s.db, "BEGIN IMMEDIATE", &why)) {
        log::warning("preference store: saving " + s.file.string() + " failed: " + why);
        return false;
    }
    if (!write_changes(s)) {
        why = sqlite3_errmsg(s.db);
        exec(s.db, "ROLLBACK", nullptr);
        log::warning("preference store: saving " + s.file.string() + " failed: " + why);
        return false;
    }
    if (!exec(s.db, "COMMIT", &why)) {
        exec(s.db, "ROLLBACK", nullptr);
        log::warning("preference store: saving " + s.file.string() + " failed: " + why);
        return false;
    }
    s.dirty.clear();
    s.cleared = false;
    return true;
}

void open(const std::filesystem::path& path) {
    close();
    auto& s = S();
    s.file = path;
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    std::string why;
    Opened r = try_open(s, Access::Write, &why);
    if (r == Opened::Ok) return;
    if (r == Opened::Unwritable && std::filesystem::is_regular_file(path, ec)) {
        // A store we may read but not write keeps its values; only the saves fail.
        std::string write_why = why;
        r = try_open(s, Access::Read, &why);
        if (r == Opened::Unwritable) r = try_open(s, Access::Frozen, &why);
        if (r == Opened::Ok) {
            s.read_only = true;
            log::warning("preference store: " + path.string() + " cannot be written (" + write_why +
                         "); opened it read-only, saves will fail");
            return;
        }
    }
    if (r == Opened::Locked) {  // in use by another process, not broken: leave the file alone
        log::warning("preference store: " + path.string() + " is locked (" + why +
                     "); keeping preferences in memory only");
        return;
    }
    if (r == Opened::Unwritable) {  // not the file's fault: leave it where it is for a later run
        log::warning("preference store: cannot open " + path.string() + " (" + why +
                     "); keeping preferences in memory only");
        return;
    }
    std::filesystem::path aside = move_aside(path);
    if (aside.empty()) {
        log::warning("preference store: " + path.string() + " is unreadable (" + why +
                     ") and could not be moved aside; keeping preferences in memory only");
        return;
    }
    log::warning("preference store: " + path.string() + " is unreadable (" + why + "); moved it to " +
                 aside.string() + " and starting empty");
    if (try_open(s, Access::Write, &why) != Opened::Ok)
        log::warning("preference store: cannot create " + path.string() + " (" + why +
                     "); keeping preferences in memory only");
}

void close() {
    auto& s = S();
    close_db(s);
    s.values.clear();
    s.dirty.clear();
    s.cleared = false;
    s.file.clear();
    s.read_only = false;
    s.warned_no_file = false;
}

const std::filesystem::path& file() { return S().file; }

Type type_of(std::string_view key) {
    auto it = S().values.find(key);
    return it == S().values.end() ? Type::None : static_cast<Type>(it->second.index() + 1);
}

std::string dump() {
    std::string out;
    for (const auto& [key, v] : S().values) out += key + " = " + render(v) + "\n";
    return out;
}

}  // namespace eng::prefs
