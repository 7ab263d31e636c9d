#pragma once

#include <string>

#include "engine/core/Object.h"

namespace engine {

// Boxed values: what parsed files (plists, settings) and engine containers hold.

class String : public Object {
  public:
    static String* create(std::string text = {});

    const std::string& str() const { return text_; }
    const char* getCString() const { return text_.c_str(); }
    std::size_t length() const { return text_.size(); }
    bool isEqual(const String* other) const { return other && other->text_ == text_; }

    // Leading-number readings, 0 when the text does not start with one; an
    // integer is read as readInt does (clamped to int's range, logged).
    int intValue() const;
    float floatValue() const;
    // "true", "yes" and any text starting with a non-zero digit read true;
    // "false" and "no" read false without a log line.
    bool boolValue() const;

  private:
    explicit String(std::string text) : text_(std::move(text)) {}
    std::string text_;
};

class Integer : public Object {
  public:
    static Integer* create(int value);
    int getValue() const { return value_; }

  private:
    explicit Integer(int value) : value_(value) {}
    int value_;
};

class Float : public Object {
  public:
    static Float* create(float value);
    float getValue() const { return value_; }

  private:
    explicit Float(float value) : value_(value) {}
    float value_;
};

class Bool : public Object {
  public:
    static Bool* create(bool value);
    bool getValue() const { return value_; }

  private:
    explicit Bool(bool value) : value_(value) {}
    bool value_;
};

} // namespace engine
