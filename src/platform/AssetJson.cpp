/*
 * Parses JSON text into one shared document and hands out small views of it: a view holds a node
 * pointer, a share in the document and the key path that led there. Load reads a file and passes
 * its text to Parse, which makes the root view; indexing, value, items and elements then derive
 * child views whose longer paths let messages name the exact place. Reads without a default end in
 * an AssetError when they do not fit, while reads with one go through WarnOnce and carry on with
 * the fallback. The Convert overloads decide what counts as a fit.
 */
#include "platform/AssetJson.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/OncePerRun.h"

using nlohmann::json;

// Views point straight into root, so it must not change once Parse has made the first view. The
// shared ownership keeps those pointers valid after the root view is gone.
struct AssetJson::Document {
    json root;
    std::string file;
};

namespace {
// Views without a document point at this value or the two below. As function statics they keep
// their addresses for the whole run, so node_ is never a null pointer.
const json& Null() {
    static const json j;
    return j;
}
const json& EmptyObject() {
    static const json j = json::object();
    return j;
}
const json& EmptyArray() {
    static const json j = json::array();
    return j;
}

// Stream formatting keeps six significant digits, so a float limit of 0.1 widened to double still
// prints as 0.1, not 0.10000000149.
std::string NumberText(double v) {
    std::ostringstream text;
    text << v;
    return text.str();
}

std::string Kind(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::object:
            return "an object";
        case json::value_t::array:
            return "an array";
        case json::value_t::string:
            return "a string";
        case json::value_t::boolean:
            return "true or false";
        case json::value_t::number_float:
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return NumberText(j.get<double>());  // "got 1e+300" says more than "got a number"
        default:
            return "something else";
    }
}
}  // namespace

AssetJson::AssetJson() : node_(&Null()) {}

AssetJson::AssetJson(std::shared_ptr<const Document> doc, const json* node, std::string path)
    : doc_(std::move(doc)), node_(node), path_(std::move(path)) {}

AssetJson AssetJson::object() {
    return AssetJson(nullptr, &EmptyObject(), "");
}

AssetJson AssetJson::array() {
    return AssetJson(nullptr, &EmptyArray(), "");
}

AssetJson AssetJson::Load(const std::string& relative) {
    const std::string path = Assets::Path(relative);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError(path + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

AssetJson AssetJson::Parse(std::string_view text, const std::string& file, const std::string& at) {
    auto doc = std::make_shared<Document>();
    doc->file = file;
    try {
        doc->root = json::parse(text);
    } catch (const json::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 5: ..." without
        // the library's prefix; a number too large for a double ("1e999") is one too.
        std::string what = e.what();
        // Cuts through the first "] "; a message without one is kept whole.
        if (size_t at = what.find("] "); at != std::string::npos) what.erase(0, at + 2);
        throw AssetError(file + ": not valid JSON: " + what);
    }
    // Taken before the call because arguments have no fixed order: &doc->root written beside
    // std::move(doc) could read an emptied pointer. The move leaves the Document itself where it
    // is.
    const json* root = &doc->root;
    return AssetJson(std::move(doc), root, at);
}

size_t AssetJson::size() const {
    // The library gives a size of 1 for a string or number, hence the test of the kind first.
    return node_->is_object() || node_->is_array() ? node_->size() : 0;
}

bool AssetJson::contains(std::string_view key) const {
    return node_->is_object() && node_->find(key) != node_->end();
}

// A null result means the key is absent. A member written as null is still found, so value("a", 1)
// on {"a": null} warns "got null" before it returns 1.
const json* AssetJson::Member(std::string_view key) const {
    if (!node_->is_object()) Fail("an object");
    auto it = node_->find(key);
    return it == node_->end() ? nullptr : &*it;
}

AssetJson AssetJson::operator[](std::string_view key) const {
    const json* member = Member(key);
    if (!member) throw AssetError(where() + ": " + std::string(key) + " is missing");
    return AssetJson(doc_, member, ChildPath(key));
}

AssetJson AssetJson::operator[](size_t index) const {
    if (!node_->is_array()) Fail("an array");
    // Index 2 in an array of two reports "expected at least 3 elements, got 2".
    if (index >= node_->size())
        throw AssetError(where() + ": expected at least " + std::to_string(index + 1) +
                         " elements, got " + std::to_string(node_->size()));
    return AssetJson(doc_, &(*node_)[index], ElementPath(index));
}

std::vector<std::pair<std::string, AssetJson>> AssetJson::items() const {
    if (!node_->is_object()) Fail("an object");
    std::vector<std::pair<std::string, AssetJson>> out;
    for (auto it = node_->begin(); it != node_->end(); ++it)
        out.emplace_back(it.key(), AssetJson(doc_, &it.value(), ChildPath(it.key())));
    return out;
}

std::vector<AssetJson> AssetJson::elements() const {
    if (!node_->is_array()) Fail("an array");
    std::vector<AssetJson> out;
    for (size_t i = 0; i < node_->size(); ++i) out.push_back((*this)[i]);
    return out;
}

// The iterator keeps a pointer to this view, not a copy, so the view must outlive the loop. A
// range-for calls begin before end, so a value that is not an array throws here.
AssetJson::Iterator AssetJson::begin() const {
    if (!node_->is_array()) Fail("an array");
    return Iterator(this, 0);
}

AssetJson::Iterator AssetJson::end() const {
    return Iterator(this, node_->is_array() ? node_->size() : 0);
}

std::string AssetJson::where() const {
    const std::string file = doc_ ? doc_->file : "a built-in default";
    return path_.empty() ? file : file + ": " + path_;
}

void AssetJson::Fail(const std::string& expected) const {
    throw AssetError(where() + ": expected " + expected + ", got " + Kind(*node_));
}

void AssetJson::Warn(const std::string& expected, const std::string& fallback) const {
    WarnOnce(path_, expected, *node_, fallback);
}

// At the root the key stands alone, without a leading dot: "panel", then "panel.width" below it.
std::string AssetJson::ChildPath(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

std::string AssetJson::ElementPath(size_t index) const {
    return path_ + "[" + std::to_string(index) + "]";
}

// Takes the path and the value found separately, so that a parent can report a member without
// making a view of it. The whole message is the key for repeats, so the same place with another
// fallback is logged again.
void AssetJson::WarnOnce(const std::string& path, const std::string& expected, const json& found,
                         const std::string& fallback) const {
    const std::string message = (doc_ ? doc_->file : std::string("a built-in default")) + ": " +
                                path + ": expected " + expected + ", got " + Kind(found) +
                                "; using " + fallback;
    // Once per run, from any thread: the files do not change while the game runs.
    static OncePerRun<std::string> said;
    if (!said.First(message)) return;
    Log::Warning(message);
}

bool AssetJson::Convert(const json& j, int& out, int) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    // 3.0 passes as 3 and 3.5 is refused. The range is tested before the cast, since casting a
    // double that does not fit an int is undefined; a double holds each 32-bit integer exactly, so
    // 2147483647 passes and 2147483648 does not.
    if (v != std::floor(v) || v < -2147483648.0 || v > 2147483647.0) return false;
    out = int(v);
    return true;
}

bool AssetJson::Convert(const json& j, float& out, float) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    // Tested after narrowing: 1e300 is finite as a double but not as a float.
    if (!std::isfinite(float(v))) return false;
    out = float(v);
    return true;
}

bool AssetJson::Convert(const json& j, bool& out, bool) {
    if (!j.is_boolean()) return false;
    out = j.get<bool>();
    return true;
}

bool AssetJson::Convert(const json& j, std::string& out, const std::string&) {
    if (!j.is_string()) return false;
    out = j.get<std::string>();
    return true;
}

bool AssetJson::Convert(const json& j, double& out, double) {
    if (!j.is_number() || !std::isfinite(j.get<double>())) return false;
    out = j.get<double>();
    return true;
}

AssetJson AssetJson::value(std::string_view key, const AssetJson& fallback) const {
    if (const json* member = Member(key)) {
        // Each half matters only when the fallback is of that kind. With an array() fallback, an
        // object member passes the first half and fails the second, so it is reported and [] is
        // used; a null fallback accepts any member.
        if ((!fallback.is_object() || member->is_object()) &&
            (!fallback.is_array() || member->is_array()))
            return AssetJson(doc_, member, ChildPath(key));
        WarnOnce(ChildPath(key), Expected(fallback), *member, Describe(fallback));
    }
    // A default of its own kind stands in this file's place, so its readers name the place.
    return fallback.doc_ ? fallback : AssetJson(doc_, fallback.node_, ChildPath(key));
}

std::string AssetJson::Expected(const AssetJson& fallback) {
    return fallback.is_object() ? "an object" : fallback.is_array() ? "an array" : "a value";
}

std::string AssetJson::Describe(double v) {
    return NumberText(v);
}

std::string AssetJson::Describe(const AssetJson& fallback) {
    return fallback.is_object() ? "{}" : fallback.is_array() ? "[]" : "nothing";
}
