#pragma once

#include <QString>

// One script value: nothing (a Variant never assigned), a Boolean, a number or a
// text. Numbers are Doubles whatever the declared type; Integer and Single
// variables hold numbers already rounded to their type. A value is cheap to copy
// (texts are shared until changed).
class BasicValue {
  public:
    enum class Kind : unsigned char { Empty, Boolean, Number, String };

    BasicValue() = default;
    static BasicValue boolean(bool b) { return BasicValue(Kind::Boolean, b ? 1.0 : 0.0); }
    static BasicValue number(double d) { return BasicValue(Kind::Number, d); }
    static BasicValue string(const QString& s) {
        BasicValue v(Kind::String, 0.0);
        v.str_ = s;
        return v;
    }

    Kind kind() const { return kind_; }
    bool isEmpty() const { return kind_ == Kind::Empty; }
    bool isBoolean() const { return kind_ == Kind::Boolean; }
    bool isNumber() const { return kind_ == Kind::Number; }
    bool isString() const { return kind_ == Kind::String; }

    // The stored payloads, as they are: the Boolean of a Boolean, the number of a
    // number, the text of a text.
    bool asBool() const { return num_ != 0.0; }
    double asNumber() const { return num_; }
    const QString& asString() const { return str_; }

    // For hosts reading results: anything that is not a text as a number
    // (True is 1, False and nothing are 0; a text gives 0).
    double toNumber() const { return kind_ == Kind::String ? 0.0 : num_; }
    // The text Print shows: numbers in their shortest form ("2", "0.5", "1E+20"),
    // Booleans as "True" or "False", nothing as "".
    QString toText() const;

    // The shortest text of a number with up to 15 significant digits.
    static QString formatNumber(double d);

    bool operator==(const BasicValue& other) const {
        return kind_ == other.kind_ && num_ == other.num_ && str_ == other.str_;
    }

  private:
    BasicValue(Kind kind, double num) : kind_(kind), num_(num) {}

    Kind kind_ = Kind::Empty;
    double num_ = 0.0;
    QString str_;
};
