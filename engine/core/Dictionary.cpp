/*
 * Entries live in a vector that keeps their order, with a hash map from each key to its position
 * beside it. Lookups go through the map and then the vector, so every change must keep the two in
 * step. Each stored value carries one retain, and it is released only after both containers are
 * updated, so a destructor that reaches back here finds them consistent.
 */
#include "engine/core/Dictionary.h"

#include "engine/core/Array.h"
#include "engine/core/Values.h"

namespace engine {

Dictionary* Dictionary::create() { return autoreleased(new Dictionary()); }

Dictionary::~Dictionary() { removeAllObjects(); }

Object* Dictionary::objectForKey(const std::string& key) const {
    auto found = indexOfKey_.find(key);
    return found == indexOfKey_.end() ? nullptr : entries_[found->second].second;
}

String* Dictionary::valueForKey(const std::string& key) const {
    // A missing key gives a null pointer, which dynamic_cast passes through as null.
    return dynamic_cast<String*>(objectForKey(key));
}

Dictionary* Dictionary::dictionaryForKey(const std::string& key) const {
    return dynamic_cast<Dictionary*>(objectForKey(key));
}

Array* Dictionary::arrayForKey(const std::string& key) const {
    return dynamic_cast<Array*>(objectForKey(key));
}

Array* Dictionary::allKeys() const {
    Array* keys = Array::createWithCapacity(entries_.size());
    for (const Entry& entry : entries_)
        keys->addObject(String::create(entry.first));
    return keys;
}

void Dictionary::setObject(Object* value, const std::string& key) {
    if (!value) {
        removeObjectForKey(key);
        return;
    }
    // Retained before the old value is released, so storing the object already held under this key
    // does not free it.
    value->retain();
    auto found = indexOfKey_.find(key);
    if (found == indexOfKey_.end()) {
        indexOfKey_.emplace(key, entries_.size());
        entries_.emplace_back(key, value);
        return;
    }
    Object* previous = entries_[found->second].second;
    entries_[found->second].second = value;
    previous->release();
}

void Dictionary::removeObjectForKey(const std::string& key) {
    auto found = indexOfKey_.find(key);
    if (found == indexOfKey_.end()) return;
    std::size_t index = found->second;
    Object* removed = entries_[index].second;
    indexOfKey_.erase(found);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    // Entries behind the gap moved down one: with positions 0, 1 and 2, removing 1 turns 2 into 1.
    // Removal therefore costs time linear in the count.
    for (auto& slot : indexOfKey_)
        if (slot.second > index) --slot.second;
    removed->release();
}

void Dictionary::removeAllObjects() {
    std::vector<Entry> removed;
    removed.swap(entries_);
    indexOfKey_.clear();
    for (Entry& entry : removed)
        entry.second->release();
}

} // namespace engine
