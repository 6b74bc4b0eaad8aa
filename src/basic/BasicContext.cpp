/*
 * Keeps a flat list of named variables and gives access to them by name or by index. define fills
 * an entry with a default value or an empty array; the accessors by name find it through indexOf,
 * and for an unknown name or one of the other kind they return an empty result or ignore the
 * store. Entries are replaced in place and not removed, so an index stays in range although the
 * type behind it may change.
 */
#include "basic/BasicContext.h"

#include "basic/BasicConvert.h"
#include "basic/BasicLimits.h"

#include <algorithm>

void BasicContext::defineScalar(const QString& name, BasicType type) {
    define(name, type, false);
}

void BasicContext::defineArray(const QString& name, BasicType elementType) {
    define(name, elementType, true);
}

void BasicContext::define(const QString& name, BasicType type, bool isArray) {
    BasicVariable var;
    var.name = name;
    var.type = type;
    var.isArray = isArray;
    if (isArray) {
        var.array = std::make_shared<BasicArray>();
        var.array->elementType = type;
    } else {
        var.value = BasicConvert::defaultFor(type);
    }
    const int index = indexOf(name);
    if (index >= 0) {
        vars_[size_t(index)] = std::move(var);
    } else {
        vars_.push_back(std::move(var));
    }
    ++generation_;
}

int BasicContext::indexOf(QStringView name) const {
    for (size_t i = 0; i < vars_.size(); ++i) {
        if (name.compare(vars_[i].name, Qt::CaseInsensitive) == 0) return int(i);
    }
    return -1;
}

BasicValue BasicContext::scalar(QStringView name) const {
    const int index = indexOf(name);
    if (index < 0 || vars_[size_t(index)].isArray) return {};
    return vars_[size_t(index)].value;
}

void BasicContext::setScalar(QStringView name, const BasicValue& value) {
    const int index = indexOf(name);
    if (index < 0 || vars_[size_t(index)].isArray) return;
    BasicVariable& var = vars_[size_t(index)];
    // A failed conversion leaves var.value as it was, so without the explicit default the old
    // value would survive.
    if (BasicConvert::toType(value, var.type, var.value) != 0) {
        var.value = BasicConvert::defaultFor(var.type);
    }
}

const std::vector<BasicValue>& BasicContext::array(QStringView name) const {
    // Static, so that the returned reference outlives the call.
    static const std::vector<BasicValue> kNone;
    const int index = indexOf(name);
    if (index < 0 || !vars_[size_t(index)].isArray) return kNone;
    return vars_[size_t(index)].array->items;
}

void BasicContext::setArray(QStringView name, const std::vector<BasicValue>& items) {
    const int index = indexOf(name);
    if (index < 0 || !vars_[size_t(index)].isArray) return;
    BasicVariable& var = vars_[size_t(index)];
    // Filling a new array leaves script variables that share the old one unchanged, and items may
    // even be this property's current elements.
    auto array = std::make_shared<BasicArray>();
    array->elementType = var.type;
    const size_t n = std::min(items.size(), size_t(BasicLimits::kMaxArrayElements));
    array->items.resize(n);
    for (size_t i = 0; i < n; ++i) {
        if (BasicConvert::toType(items[i], var.type, array->items[i]) != 0) {
            array->items[i] = BasicConvert::defaultFor(var.type);
        }
    }
    var.array = std::move(array);
}
