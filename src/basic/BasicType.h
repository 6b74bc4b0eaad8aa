#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// The declared type of a script variable or of an array's elements. A Variant
// holds whatever it is given (nothing, a Boolean, a number or a text); every
// other type converts what is stored into it.
enum class BasicType : unsigned char { Variant, Boolean, String, Integer, Double, Single };

namespace BasicTypes {

// The type named after "As", ignoring case; none for an unknown name.
inline std::optional<BasicType> fromName(QStringView name) {
    static constexpr struct {
        const char* name;
        BasicType type;
    } kNames[] = {{"variant", BasicType::Variant}, {"boolean", BasicType::Boolean},
                  {"string", BasicType::String},   {"integer", BasicType::Integer},
                  {"double", BasicType::Double},   {"single", BasicType::Single}};
    for (const auto& entry : kNames) {
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0) return entry.type;
    }
    return std::nullopt;
}

inline QString name(BasicType type) {
    switch (type) {
        case BasicType::Variant:
            return QStringLiteral("Variant");
        case BasicType::Boolean:
            return QStringLiteral("Boolean");
        case BasicType::String:
            return QStringLiteral("String");
        case BasicType::Integer:
            return QStringLiteral("Integer");
        case BasicType::Double:
            return QStringLiteral("Double");
        case BasicType::Single:
            return QStringLiteral("Single");
    }
    return {};
}

inline bool isNumeric(BasicType type) {
    return type == BasicType::Integer || type == BasicType::Double || type == BasicType::Single;
}

}  // namespace BasicTypes
