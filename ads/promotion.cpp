#include "ads/promotion.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "platform/engine.h"
#include "platform/http.h"
#include "platform/json.h"

namespace ads {

bool valid_store_id(std::string_view id) {
    if (id.empty() || id.size() > 150) return false;
    for (unsigned char c : id)
        if (!(std::isalnum(c) || c == '.' || c == '_')) return false;
    return true;
}

bool valid_image_address(std::string_view url) {
    return url.size() <= kMaxImageAddress && eng::http::acceptable_url(url);
}

bool parse_promotion(std::string_view body, Promotion& out, std::string& error) {
    namespace js = eng::json_io;
    if (body.empty()) {
        error = "the document is empty";
        return false;
    }
    if (body.size() > kMaxDocumentBytes) {
        error = "the document is larger than 64 KiB";
        return false;
    }
    auto doc = js::parse(body);
    if (!doc) {
        error = "the document is " + doc.error;
        return false;
    }
    auto pocet = js::get_int(doc.value, "pocet");
    if (!pocet) {
        error = "\"pocet\" " + std::string(js::describe(pocet.error));
        return false;
    }
    if (*pocet < 0 || *pocet > kMaxItems) {
        error = "\"pocet\" " + std::to_string(*pocet) + " is outside 0..64";
        return false;
    }
    js::ReadError why{};
    const js::Doc* data = js::get_object(doc.value, "data", &why);
    if (!data) {
        error = "\"data\" " + std::string(js::describe(why));
        return false;
    }
    auto ids = js::get_strings(*data, "adresy");
    auto pics = js::get_strings(*data, "obrazky");
    if (!ids || !pics) {
        error = !ids ? "\"data\".\"adresy\" " + std::string(js::describe(ids.error)) + " (a string array is needed)"
                     : "\"data\".\"obrazky\" " + std::string(js::describe(pics.error)) + " (a string array is needed)";
        return false;
    }
    size_t n = static_cast<size_t>(*pocet);
    if (ids->size() < n || pics->size() < n) {
        error = "\"pocet\" " + std::to_string(n) + " is more than the lists hold (" + std::to_string(ids->size()) +
                " ids, " + std::to_string(pics->size()) + " pictures)";
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (!valid_store_id((*ids)[i])) {
            error = "store id " + std::to_string(i) + " is not 1-150 letters, digits, '.' or '_'";
            return false;
        }
        if (!valid_image_address((*pics)[i])) {
            error = "picture address " + std::to_string(i) + " is not an http(s) address of at most 2048 characters";
            return false;
        }
    }
    out.pocet = static_cast<int>(n);
    out.adresy.assign(ids->begin(), ids->begin() + static_cast<std::ptrdiff_t>(n));
    out.obrazky.assign(pics->begin(), pics->begin() + static_cast<std::ptrdiff_t>(n));
    return true;
}

bool write_file_atomically(const std::filesystem::path& file, std::string_view bytes) {
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) {
            eng::log::error("promotion: cannot write " + tmp.string());
            return false;
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            eng::log::error("promotion: writing " + tmp.string() + " failed");
            out.close();
            std::error_code ec;
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) {
        eng::log::error("promotion: cannot move " + tmp.string() + " into place: " + ec.message());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace ads
