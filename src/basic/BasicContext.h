#pragma once

#include "basic/BasicType.h"
#include "basic/BasicValue.h"
#include "basic/BasicVariable.h"

#include <QString>
#include <QStringView>

#include <vector>

// The object a script runs against: named properties, scalars or arrays of a
// declared type, that the script reads and writes by name as if it had declared
// them. The host defines them before compiling, fills them before a run and
// reads them after it. Names ignore case.
//
// An array property is shared by reference: when the script assigns the
// property's array to a variable of its own (SR = SS) the two names are one
// array, and when it assigns one of its arrays to the property (SS = SR) the
// property takes that array.
class BasicContext {
  public:
    // Defining a name again replaces it; the new property starts empty.
    void defineScalar(const QString& name, BasicType type);
    void defineArray(const QString& name, BasicType elementType);

    bool has(QStringView name) const { return indexOf(name) >= 0; }

    // A scalar property; stores convert to its type (a value that does not
    // convert stores the type's default). Unknown names read as nothing and
    // ignore stores.
    BasicValue scalar(QStringView name) const;
    void setScalar(QStringView name, const BasicValue& value);

    // An array property's elements. Storing makes a new array (elements
    // converted to the element type, at most BasicLimits::kMaxArrayElements).
    const std::vector<BasicValue>& array(QStringView name) const;
    void setArray(QStringView name, const std::vector<BasicValue>& items);

    // Changes whenever a property is defined, so a compiled script can tell that
    // the names it resolved may have changed.
    int generation() const { return generation_; }

    // For the compiler and the interpreter.
    int indexOf(QStringView name) const;
    int size() const { return int(vars_.size()); }
    const BasicVariable& at(int index) const { return vars_[size_t(index)]; }
    BasicVariable& at(int index) { return vars_[size_t(index)]; }

  private:
    void define(const QString& name, BasicType type, bool isArray);

    std::vector<BasicVariable> vars_;
    int generation_ = 0;
};
