#pragma once

#include "basic/BasicType.h"
#include "basic/BasicValue.h"

#include <QStringView>

// The conversions between script values. Each returns 0 on success or the
// run-time error number (BasicError) of the failure; they never throw.
//
// - To a number: a number as it is, True 1, False and nothing 0, a text only
//   when it is a whole number text ("12", " -1.5E3 "), else a type mismatch.
// - To a Boolean: a number is True when not 0, a text "True"/"False" (any case)
//   or a number text, nothing is False.
// - To a text: never fails (BasicValue::toText).
// - Integer keeps the integral part (a value a hair below an integer through
//   rounding error counts as that integer) and must fit 32 bits; Single rounds
//   to single precision.
namespace BasicConvert {

int toNumber(const BasicValue& value, double& out);
int toBoolean(const BasicValue& value, bool& out);
int toType(const BasicValue& value, BasicType type, BasicValue& out);

// The value a variable of the type holds before anything is stored in it.
BasicValue defaultFor(BasicType type);

// The integral part of x with the guard against rounding error described above.
double integral(double x);

// A whole text as a number: blanks around it, optional sign, digits with at most
// one ".", an optional exponent. False for anything else.
bool parseNumber(QStringView text, double& out);
// The longest number at the start of a text, after blanks; 0 when there is none
// (what Val returns).
double leadingNumber(QStringView text);

}  // namespace BasicConvert
