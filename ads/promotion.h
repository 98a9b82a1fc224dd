// The cross-promotion document and its cache in the data folder, checked before anything is kept.
//
// The document: {"pocet": n, "data": {"adresy": [n store ids], "obrazky": [n image addresses]}}.
// Cache: "json.json" (the document as downloaded), "0.jpg", "1.jpg", ... (item pictures, re-encoded).
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ads {

inline constexpr size_t kMaxDocumentBytes = 64 * 1024;
inline constexpr int kMaxItems = 64;
inline constexpr size_t kMaxPictureBytes = 2 * 1024 * 1024;
inline constexpr int kMaxPictureSide = 2048;
inline constexpr size_t kMaxImageAddress = 2048;

struct Promotion {
    int pocet = 0;
    std::vector<std::string> adresy;   // store ids, "pocet" of them
    std::vector<std::string> obrazky;  // picture addresses, "pocet" of them
};

// Checks a downloaded document; on failure returns false and says why in `error`.
bool parse_promotion(std::string_view body, Promotion& out, std::string& error);
// 1 to 150 letters, digits, '.' or '_'.
bool valid_store_id(std::string_view id);
// http(s), at most 2048 characters, no spaces or control characters.
bool valid_image_address(std::string_view url);

// Writes a whole file atomically (a temporary beside it, then a rename). False, logged, on failure.
bool write_file_atomically(const std::filesystem::path& file, std::string_view bytes);

}  // namespace ads
