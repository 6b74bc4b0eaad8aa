#pragma once

#include <QString>

enum class BasicKeyword : unsigned char {
    None,
    And,
    As,
    Case,
    Dim,
    Do,
    Else,
    ElseIf,
    End,
    Exit,
    False,
    For,
    If,
    Is,
    Loop,
    Mod,
    Next,
    Not,
    Or,
    Preserve,
    Print,
    ReDim,
    Select,
    Step,
    Then,
    To,
    True,
    Until,
    Wend,
    While,
    Xor,
};

enum class BasicSymbol : unsigned char {
    None,
    Plus,
    Minus,
    Star,
    Slash,
    Backslash,
    Caret,
    Ampersand,
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    LeftParen,
    RightParen,
    Comma,
};

// One token of a script. Names keep their spelling for messages and a lower-case
// key for look-up; every line end is a token of its own.
struct BasicToken {
    enum class Type : unsigned char {
        Number,
        String,
        Name,
        Keyword,
        Symbol,
        EndOfLine,
        EndOfSource
    };

    Type type = Type::EndOfSource;
    int line = 1;
    BasicKeyword keyword = BasicKeyword::None;
    BasicSymbol symbol = BasicSymbol::None;
    double number = 0.0;
    QString text;  // a string literal's text or a name's spelling
    QString key;   // a name in lower case

    bool is(BasicKeyword k) const { return type == Type::Keyword && keyword == k; }
    bool is(BasicSymbol s) const { return type == Type::Symbol && symbol == s; }
    bool endsStatement() const { return type == Type::EndOfLine || type == Type::EndOfSource; }
};
