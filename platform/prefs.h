// The per-installation preference store: ints, floats and strings under string keys.
// Values live in memory, so setting one costs no I/O; save() writes every change in one transaction.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace eng::prefs {

int get_int(std::string_view key, int def = 0);
float get_float(std::string_view key, float def = 0.0f);
std::string get_string(std::string_view key, std::string_view def = "");
void set_int(std::string_view key, int v);
void set_float(std::string_view key, float v);
void set_string(std::string_view key, std::string_view v);
bool has_key(std::string_view key);
void delete_key(std::string_view key);
void delete_all();
// Writes what changed since the last save atomically. False (and a log line) when the write failed.
bool save();

// Where the store lives; opening reads it whole. A corrupt file (or one holding anything but our table) is
// moved aside and the store starts empty; a file that may be read but not written keeps its values and
// every save reports failure.
void open(const std::filesystem::path& file);
void close();  // forgets the in-memory values (unsaved changes are lost, as on a kill)
const std::filesystem::path& file();

enum class Type { None, Int, Float, String };
Type type_of(std::string_view key);
// Every key in order, rendered "key = value" (the runner's dump).
std::string dump();

}  // namespace eng::prefs
