/*
 * Turns Basic source text into a flat list of tokens in one pass from left to right. The loop in
 * run() looks at the first character of each piece and hands over to a scanner, which moves pos_
 * past what it read and appends at most one token. Errors go into the caller's list and scanning
 * carries on, so the tokens cover the source to its end even when parts of it are malformed. The
 * last entry is an EndOfSource token, on which the parser's lookahead relies. A Lexer serves a
 * single run, because run() moves the tokens out.
 */
#include "basic/BasicLexer.h"

#include "basic/BasicConvert.h"
#include "basic/BasicLimits.h"

#include <cmath>

namespace {

// Expects the word in lower case, since the comparison is exact; name() lowers it first. REM has
// no entry because name() turns it into a comment before asking here.
BasicKeyword keywordOf(QStringView key) {
    static constexpr struct {
        const char* text;
        BasicKeyword keyword;
    } kKeywords[] = {
        {"and", BasicKeyword::And},
        {"as", BasicKeyword::As},
        {"case", BasicKeyword::Case},
        {"dim", BasicKeyword::Dim},
        {"do", BasicKeyword::Do},
        {"else", BasicKeyword::Else},
        {"elseif", BasicKeyword::ElseIf},
        {"end", BasicKeyword::End},
        {"exit", BasicKeyword::Exit},
        {"false", BasicKeyword::False},
        {"for", BasicKeyword::For},
        {"if", BasicKeyword::If},
        {"is", BasicKeyword::Is},
        {"loop", BasicKeyword::Loop},
        {"mod", BasicKeyword::Mod},
        {"next", BasicKeyword::Next},
        {"not", BasicKeyword::Not},
        {"or", BasicKeyword::Or},
        {"preserve", BasicKeyword::Preserve},
        {"print", BasicKeyword::Print},
        {"redim", BasicKeyword::ReDim},
        {"select", BasicKeyword::Select},
        {"step", BasicKeyword::Step},
        {"then", BasicKeyword::Then},
        {"to", BasicKeyword::To},
        {"true", BasicKeyword::True},
        {"until", BasicKeyword::Until},
        {"wend", BasicKeyword::Wend},
        {"while", BasicKeyword::While},
        {"xor", BasicKeyword::Xor},
    };
    for (const auto& entry : kKeywords) {
        if (key == QLatin1String(entry.text)) return entry.keyword;
    }
    return BasicKeyword::None;
}

bool isNameStart(QChar c) {
    return c.isLetter() || c == QLatin1Char('_');
}

bool isNamePart(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Accepts ASCII digits only, unlike QChar::isDigit(), which also takes the digits of other
// scripts. Such a digit may stand inside a name through isNamePart(), but at the start of a token
// it ends up in symbol() as an unexpected character.
bool isDigit(QChar c) {
    return c.unicode() >= '0' && c.unicode() <= '9';
}

class Lexer {
  public:
    // The source is only viewed, so its characters must stay alive until run() returns.
    Lexer(QStringView source, QList<BasicError>& errors) : src_(source), errors_(errors) {}

    std::vector<BasicToken> run() {
        while (pos_ < src_.size()) {
            const QChar c = src_[pos_];
            // Line ends have to be tested before isSpace(), which is true for CR and LF as well
            // and would swallow them without an EndOfLine token.
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                endLine();
            } else if (c == QLatin1Char('\'') ||
                       (c == QLatin1Char('/') && peek(1) == QLatin1Char('/'))) {
                // Tested ahead of symbol(), which would read the two slashes as two divisions.
                skipComment();
            } else if (c.isSpace()) {
                ++pos_;
            } else if (isNameStart(c)) {
                name();
            } else if (isDigit(c) || (c == QLatin1Char('.') && isDigit(peek(1)))) {
                // ".5" starts a number, while a dot without a digit after it falls through to
                // symbol() and is reported.
                number();
            } else if (c == QLatin1Char('"')) {
                string();
            } else {
                symbol(c);
            }
        }
        BasicToken end;
        end.type = BasicToken::Type::EndOfSource;
        end.line = line_;
        tokens_.push_back(end);
        // A member is not moved implicitly on return; without std::move the whole vector would be
        // copied.
        return std::move(tokens_);
    }

  private:
    // Past the end this gives a null QChar, which equals none of the characters tested for, so
    // callers need no bounds check of their own.
    QChar peek(qsizetype ahead) const {
        return pos_ + ahead < src_.size() ? src_[pos_ + ahead] : QChar();
    }

    // Once the list holds kMaxErrors entries further messages are dropped, but scanning goes on;
    // the parser, in contrast, stops.
    void error(int number, const QString& message) {
        if (errors_.size() < BasicLimits::kMaxErrors) errors_.append({line_, number, message});
    }

    // The reference points into tokens_ and holds only until the next add(), which may reallocate
    // the vector.
    BasicToken& add(BasicToken::Type type) {
        BasicToken token;
        token.type = type;
        token.line = line_;
        tokens_.push_back(std::move(token));
        return tokens_.back();
    }

    void endLine() {
        if (src_[pos_] == QLatin1Char('\r') && peek(1) == QLatin1Char('\n')) ++pos_;
        ++pos_;
        add(BasicToken::Type::EndOfLine);
        // Raised after add(), so that the EndOfLine token carries the number of the line it
        // closes.
        ++line_;
    }

    // Stops in front of the line end, so that run() still makes the EndOfLine token that
    // terminates a statement before the comment.
    void skipComment() {
        while (pos_ < src_.size() && src_[pos_] != QLatin1Char('\r') &&
               src_[pos_] != QLatin1Char('\n'))
            ++pos_;
    }

    void name() {
        const qsizetype start = pos_;
        while (pos_ < src_.size() && isNamePart(src_[pos_]))
            ++pos_;
        const QStringView spelling = src_.mid(start, pos_ - start);
        const QString key = spelling.toString().toLower();
        // The whole word is compared, so "remark" stays an ordinary name.
        if (key == QLatin1String("rem")) {
            skipComment();
            return;
        }
        const BasicKeyword keyword = keywordOf(key);
        if (keyword != BasicKeyword::None) {
            add(BasicToken::Type::Keyword).keyword = keyword;
            return;
        }
        // Total and TOTAL keep their own spelling in text but share the key "total".
        BasicToken& token = add(BasicToken::Type::Name);
        token.text = spelling.toString();
        token.key = key;
    }

    void number() {
        const qsizetype start = pos_;
        while (pos_ < src_.size() && isDigit(src_[pos_]))
            ++pos_;
        if (pos_ < src_.size() && src_[pos_] == QLatin1Char('.')) {
            ++pos_;
            while (pos_ < src_.size() && isDigit(src_[pos_]))
                ++pos_;
        }
        if (pos_ < src_.size() &&
            (src_[pos_] == QLatin1Char('e') || src_[pos_] == QLatin1Char('E'))) {
            // Looks ahead with k and moves pos_ only if the exponent has a digit. "2e-3" is one
            // number, while "2Else" gives 2 and then the word Else.
            qsizetype k = pos_ + 1;
            if (k < src_.size() && (src_[k] == QLatin1Char('+') || src_[k] == QLatin1Char('-')))
                ++k;
            if (k < src_.size() && isDigit(src_[k])) {
                pos_ = k;
                while (pos_ < src_.size() && isDigit(src_[pos_]))
                    ++pos_;
            }
        }
        const QStringView text = src_.mid(start, pos_ - start);
        double value = 0.0;
        // A token is added even after the error, with the value 0, so that the parser finds an
        // operand here and does not report a second error for the same spot.
        if (!BasicConvert::parseNumber(text, value) || !std::isfinite(value)) {
            error(BasicError::BadNumber,
                  QStringLiteral("Number out of range: %1").arg(text.left(40).toString()));
            value = 0.0;
        }
        add(BasicToken::Type::Number).number = value;
    }

    void string() {
        const int startLine = line_;
        ++pos_;
        QString text;
        for (;;) {
            if (pos_ >= src_.size() || src_[pos_] == QLatin1Char('\r') ||
                src_[pos_] == QLatin1Char('\n')) {
                // The line end stays unread, so the next line is scanned as usual and only the
                // rest of this one is taken into the string.
                error(BasicError::BadString, QStringLiteral("Missing closing quote"));
                break;
            }
            if (src_[pos_] == QLatin1Char('"')) {
                // Two quotes inside a string stand for one: "a""b" gives a"b, and four quotes in a
                // row give a string of one quote.
                if (peek(1) == QLatin1Char('"')) {
                    text += QLatin1Char('"');
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                break;
            }
            text += src_[pos_++];
        }
        // Measured in UTF-16 units after doubled quotes are joined; exactly kMaxStringLength still
        // passes. A longer text becomes an empty string token, so the statement keeps its shape.
        if (text.size() > BasicLimits::kMaxStringLength) {
            error(BasicError::BadString, QStringLiteral("Text too long"));
            text.clear();
        }
        BasicToken& token = add(BasicToken::Type::String);
        token.line = startLine;
        token.text = text;
    }

    void symbol(QChar c) {
        BasicSymbol sym = BasicSymbol::None;
        const QChar next = peek(1);
        int length = 1;
        switch (c.unicode()) {
            case '+':
                sym = BasicSymbol::Plus;
                break;
            case '-':
                sym = BasicSymbol::Minus;
                break;
            case '*':
                sym = BasicSymbol::Star;
                break;
            case '/':
                sym = BasicSymbol::Slash;
                break;
            case '\\':
                sym = BasicSymbol::Backslash;
                break;
            case '^':
                sym = BasicSymbol::Caret;
                break;
            case '&':
                sym = BasicSymbol::Ampersand;
                break;
            case '=':
                sym = BasicSymbol::Equal;
                break;
            case '(':
                sym = BasicSymbol::LeftParen;
                break;
            case ')':
                sym = BasicSymbol::RightParen;
                break;
            case ',':
                sym = BasicSymbol::Comma;
                break;
            case '<':
                // The two-character forms are tried first, so "<=" is one token; "=<" gives Equal
                // and then Less.
                if (next == QLatin1Char('=')) {
                    sym = BasicSymbol::LessEqual;
                    length = 2;
                } else if (next == QLatin1Char('>')) {
                    sym = BasicSymbol::NotEqual;
                    length = 2;
                } else {
                    sym = BasicSymbol::Less;
                }
                break;
            case '>':
                if (next == QLatin1Char('=')) {
                    sym = BasicSymbol::GreaterEqual;
                    length = 2;
                } else {
                    sym = BasicSymbol::Greater;
                }
                break;
            default:
                break;
        }
        // The character is skipped and leaves no token. Unprintable ones are shown by their code,
        // for example 7 as U+0007.
        if (sym == BasicSymbol::None) {
            const QString shown =
                c.isPrint() ? QString(c)
                            : QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            error(BasicError::BadCharacter, QStringLiteral("Unexpected character %1").arg(shown));
            ++pos_;
            return;
        }
        pos_ += length;
        add(BasicToken::Type::Symbol).symbol = sym;
    }

    QStringView src_;
    QList<BasicError>& errors_;
    std::vector<BasicToken> tokens_;
    qsizetype pos_ = 0;
    int line_ = 1;
};

}  // namespace

std::vector<BasicToken> BasicLexer::tokenize(QStringView source, QList<BasicError>& errors) {
    return Lexer(source, errors).run();
}
