#include "core/NameMatch.h"
#include "core/BuiltinCatalog.h"

#include <gtest/gtest.h>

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
