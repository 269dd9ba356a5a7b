// The checked reader for the JSON files under assets/. Every value read names its file and
// key path when it is not what the game expects:
//   "…/assets/config/settings.json: maxStepsPerFrame: expected a whole number, got a string"
//   "…/assets/config/settings.json: fixedStepSeconds: expected a finite number between 0.001
//    and 0.1, got 1e+300"
// A value with a built-in default (value(key, fallback)) that has the wrong type is reported
// once as a warning and the default is used; anything the game cannot do without (a missing
// or malformed file, a required member, an object that is something else) throws AssetError,
// which ends the game with that message and status 1.
#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

class AssetError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class AssetJson {
  public:
    // A null value read from no file (a default that accepts any value).
    AssetJson();
    // Defaults for members that must be objects or arrays.
    static AssetJson object();
    static AssetJson array();
    // The document assets/<relative>; throws AssetError when it is missing or not JSON.
    static AssetJson Load(const std::string& relative);
    // The same from text, named `file` in messages; a part of a file made over in code says
    // where in the file it came from (`at`, "panel").
    static AssetJson Parse(std::string_view text, const std::string& file,
                           const std::string& at = "");

    bool is_object() const { return node_->is_object(); }
    bool is_array() const { return node_->is_array(); }
    bool is_string() const { return node_->is_string(); }
    bool is_number() const { return node_->is_number(); }
    bool is_boolean() const { return node_->is_boolean(); }
    bool is_null() const { return node_->is_null(); }
    // Members of an object, elements of an array, 0 otherwise.
    size_t size() const;
    bool empty() const { return size() == 0; }
    bool contains(std::string_view key) const;

    // The member under key as T; fallback when it is absent. A member of another type is
    // reported once and the fallback used. With an AssetJson fallback, an object or array
    // fallback asks for a member of that kind and a null one takes anything. Throws when
    // this value is not an object.
    template <class T>
    T value(std::string_view key, const T& fallback) const {
        if (const nlohmann::json* member = Member(key)) {
            if (T out; Convert(*member, out, fallback)) return out;
            WarnOnce(ChildPath(key), Expected(fallback), *member, Describe(fallback));
        }
        return fallback;
    }
    // The same for a number that must lie within [low, high]: one outside (a non-finite
    // number lies outside every range) is reported like a wrong type and the fallback used.
    template <class T>
    T value(std::string_view key, const T& fallback, T low, T high) const {
        if (const nlohmann::json* member = Member(key)) {
            if (T out; Convert(*member, out, fallback) && out >= low && out <= high) return out;
            WarnOnce(ChildPath(key), Between(low, high), *member, Describe(fallback));
        }
        return fallback;
    }
    std::string value(std::string_view key, const char* fallback) const {
        return value<std::string>(key, fallback);
    }
    AssetJson value(std::string_view key, const AssetJson& fallback) const;

    // The member or element the game cannot do without; throws when it is absent.
    AssetJson operator[](std::string_view key) const;
    AssetJson operator[](size_t index) const;
    AssetJson operator[](int index) const { return (*this)[size_t(index)]; }
    // This value as T; throws when it has another type.
    template <class T>
    T get() const {
        T out;
        if (!Convert(*node_, out, T{})) Fail(Expected(T{}));
        return out;
    }
    // This number, which must lie within [low, high]; throws otherwise.
    template <class T>
    T get(T low, T high) const {
        T out;
        if (!Convert(*node_, out, T{}) || out < low || out > high) Fail(Between(low, high));
        return out;
    }
    // Members of an object in file order; throws when this is not an object.
    std::vector<std::pair<std::string, AssetJson>> items() const;
    // Elements of an array; throws when this is not an array.
    std::vector<AssetJson> elements() const;

    // Range-for over an array's elements.
    class Iterator {
      public:
        Iterator(const AssetJson* array, size_t index) : array_(array), index_(index) {}
        AssetJson operator*() const { return (*array_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return index_ != other.index_; }

      private:
        const AssetJson* array_;
        size_t index_;
    };
    Iterator begin() const;
    Iterator end() const;

    // "<file>: <key path>" for messages of the game's own checks.
    std::string where() const;
    // Throws AssetError: "<file>: <key path>: expected <what>, got <this value's kind>".
    [[noreturn]] void Fail(const std::string& expected) const;
    // The same as a warning, once per place, for a value whose default is used instead.
    void Warn(const std::string& expected, const std::string& fallback) const;

  private:
    struct Document;
    AssetJson(std::shared_ptr<const Document> doc, const nlohmann::json* node, std::string path);

    const nlohmann::json* Member(std::string_view key) const;
    std::string ChildPath(std::string_view key) const;
    std::string ElementPath(size_t index) const;
    void WarnOnce(const std::string& path, const std::string& expected, const nlohmann::json& found,
                  const std::string& fallback) const;

    static bool Convert(const nlohmann::json& j, int& out, int);
    static bool Convert(const nlohmann::json& j, float& out, float);
    static bool Convert(const nlohmann::json& j, bool& out, bool);
    static bool Convert(const nlohmann::json& j, double& out, double);
    static bool Convert(const nlohmann::json& j, std::string& out, const std::string&);
    static std::string Expected(int) { return "a whole number"; }
    static std::string Expected(float) { return "a number between -3.4e+38 and 3.4e+38"; }
    static std::string Expected(double) { return "a number"; }
    static std::string Expected(bool) { return "true or false"; }
    static std::string Expected(const std::string&) { return "a string"; }
    static std::string Expected(const AssetJson& fallback);
    template <class T>
    static std::string Between(T low, T high) {
        return std::string(std::is_integral_v<T> ? "a whole" : "a finite") + " number between " +
               Describe(low) + " and " + Describe(high);
    }
    static std::string Describe(int v) { return std::to_string(v); }
    static std::string Describe(float v) { return Describe(double(v)); }
    static std::string Describe(double v);
    static std::string Describe(bool v) { return v ? "true" : "false"; }
    static std::string Describe(const std::string& v) { return "\"" + v + "\""; }
    static std::string Describe(const AssetJson& fallback);

    std::shared_ptr<const Document> doc_;
    const nlohmann::json* node_;
    std::string path_;  // key path inside the file, "" for the whole file
};
