#pragma once

#include <QString>

// A compile or run-time error: the line of the compile unit (counted from 1),
// the error number and the message. Numbers below 100 are compile errors, 100
// and up run-time errors; they are shown to users beside the message.
struct BasicError {
    enum Number : int {
        // Compile errors
        Syntax = 1,
        Undeclared = 2,
        TypeMismatch = 3,
        Redeclared = 4,
        ArgumentCount = 5,
        NotAnArray = 6,
        Unclosed = 7,
        Unopened = 8,
        ExitOutsideLoop = 9,
        TooComplex = 10,
        BadNumber = 11,
        BadString = 12,
        BadCharacter = 13,
        NotAssignable = 14,
        NotAScalar = 15,
        // Run-time errors
        RunTypeMismatch = 101,
        OutOfBounds = 102,
        DivisionByZero = 103,
        Overflow = 104,
        InvalidArgument = 105,
        ArrayTooLarge = 106,
        StringTooLong = 107,
        TooManySteps = 108,
        NestedTooDeeply = 109,
    };

    int line = 0;
    int number = 0;
    QString message;

    bool operator==(const BasicError&) const = default;
};
