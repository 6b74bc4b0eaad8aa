#pragma once

#include "basic/BasicError.h"
#include "basic/BasicToken.h"

#include <QList>
#include <QStringView>

#include <vector>

// Splits a source into tokens. CR, LF and CRLF each end a line; comments ("//",
// "'" and REM, also after code) run to the end of their line and leave no token.
// Malformed numbers and strings and stray characters are reported as compile
// errors and skipped, so the parser still sees every line.
class BasicLexer {
  public:
    static std::vector<BasicToken> tokenize(QStringView source, QList<BasicError>& errors);
};
