#pragma once

#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Array;
class String;

// String keys to Objects, holding a reference to each value and keeping the
// order in which keys were first inserted (plists and settings are read and
// written in that order). Setting an existing key replaces its value in place.
class Dictionary : public Object {
  public:
    static Dictionary* create();
    ~Dictionary() override;

    std::size_t count() const { return entries_.size(); }
    Object* objectForKey(const std::string& key) const;
    // The value as a String, or nullptr when absent or of another kind.
    String* valueForKey(const std::string& key) const;
    // The value as a Dictionary / Array, or nullptr.
    Dictionary* dictionaryForKey(const std::string& key) const;
    Array* arrayForKey(const std::string& key) const;
    // The keys in insertion order, as a new Array of String.
    Array* allKeys() const;

    void setObject(Object* value, const std::string& key);
    void removeObjectForKey(const std::string& key);
    void removeAllObjects();

    using Entry = std::pair<std::string, Object*>;
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

  private:
    Dictionary() = default;
    std::vector<Entry> entries_;
    std::unordered_map<std::string, std::size_t> indexOfKey_;
};

} // namespace engine
