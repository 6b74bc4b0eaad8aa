#include "core/NameMatch.h"
#include "core/BuiltinCatalog.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// A name as the ALPHA keyboard types it: the signs as the calculator's codes.
QString typed(QString name) {
    name.replace(QChar(0x00B5), QChar(12));
    name.replace(QChar(0x2206), QChar(13));
    name.replace(QChar(0x2260), QChar(29));
    name.replace(QChar(0x2211), QChar(126));
    return name;
}

}  // namespace

TEST(NameMatch, NamesDifferingOnlyBySignSpellingOrCaseAreOne) {
    const struct {
        const char* name;
        QString a, b;
        bool same;
    } rows[] = {
        {"code 126 and the summation sign", QString(QChar(126)) + "REG", QStringLiteral("∑REG"),
         true},
        {"Greek capital sigma", QStringLiteral("ΣREG"), QStringLiteral("∑REG"), true},
        {"Greek small sigma, in any case", QStringLiteral("clσ"), QStringLiteral("CL∑"), true},
        {"code 29 and not-equal", QString("x") + QChar(29) + "y?", QStringLiteral("X≠Y?"), true},
        {"code 12 and micro", QString(QChar(12)) + "A", QStringLiteral("µa"), true},
        {"code 13 and increment", QString(QChar(13)) + "T", QStringLiteral("∆T"), true},
        {"letter case alone", "sin", "SIN", true},
        {"a different sign", QStringLiteral("X=Y?"), QStringLiteral("X≠Y?"), false},
        {"sigma is no minus", QStringLiteral("∑+"), "-+", false},
        {"a different length", QStringLiteral("∑REG"), QStringLiteral("∑REGS"), false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(NameMatch::same(row.a, row.b), row.same) << row.name;
        EXPECT_EQ(NameMatch::same(row.b, row.a), row.same) << row.name;
    }
}

// Every built-in name of the catalog, typed on the ALPHA keyboard in either
// case, is spelled back as the catalog spells it.
TEST(NameMatch, EveryCatalogNameTypedIsSpelledAsTheCatalogSpellsIt) {
    for (const QString& name : BuiltinCatalog::names()) {
        for (const QString& keyed : {typed(name), typed(name).toLower()}) {
            EXPECT_TRUE(NameMatch::same(keyed, name)) << name.toStdString();
            EXPECT_EQ(NameMatch::spelled(keyed), name) << name.toStdString();
        }
    }
    EXPECT_EQ(NameMatch::spelled(QStringLiteral("µσx")), QStringLiteral("µ∑X"));
}

// A name searched among many (the label search) skips the sign compare when
// it holds no sign, and must still match as same() does: every character
// against every character that stands for or folds like a sign, each on
// either side. Names compare position by position, so one character a side
// covers what a longer name meets.
TEST(NameMatch, ASearchedNameMatchesAsSameDoes) {
    std::vector<std::pair<QString, NameMatch::Searched>> signLike;
    for (const char16_t s : {12, 13, 29, 126, 0x00B5, 0x03BC, 0x039C, 0x2206, 0x2260, 0x2211,
                             0x03A3, 0x03C3, 0x03C2, int(u'a')}) {
        const QString name = QChar(s);
        signLike.emplace_back(name, NameMatch::Searched(name));
    }
    for (char32_t u = 0; u <= 0xFFFF; ++u) {
        const QString one = QChar(char16_t(u));
        const NameMatch::Searched searched(one);
        for (const auto& [other, searchedOther] : signLike) {
            ASSERT_EQ(searched.matches(other), NameMatch::same(other, one))
                << int(u) << " " << int(other[0].unicode());
            ASSERT_EQ(searchedOther.matches(one), NameMatch::same(one, other))
                << int(other[0].unicode()) << " " << int(u);
        }
    }
}
