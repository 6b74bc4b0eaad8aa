#include "engine/Catalog.h"

#include "core/Catalogs.h"
#include "core/Cell.h"
#include "core/Decimal.h"
#include "core/ErrorCode.h"
#include "core/FaceView.h"
#include "core/Machine.h"
#include "core/NumberText.h"
#include "core/PromptStates.h"
#include "engine/Display.h"
#include "engine/Speak.h"
#include "face/model/DisplayLine.h"
#include "printer/model/PrintTape.h"

#include <algorithm>
#include <optional>

namespace Calculator {

namespace {

constexpr int kCatalogPeriod = 200;
constexpr int kScrollPeriod = 100;
constexpr int kScrollStartDelay = 200;

// The number an operand asks for, whole and without its sign, as the
// operand or the register holds it (a text cell reads as 0); nothing, with
// the error code in *error, when it names none.
std::optional<Decimal> catalogNumber(const Machine& m, const QStringList& words, int* error) {
    if (words.size() == 2) return Decimal::read(words[1]).trunc().abs();
    if (words.size() != 3) {
        *error = ErrorCode::Nonexistent;
        return std::nullopt;
    }
    const double r = NumberText::read(words[2]);
    if (r < 0 || r > 999 || r >= double(m.calc.MREG.size())) {
        *error = ErrorCode::Nonexistent;
        return std::nullopt;
    }
    const QString& cell = m.calc.MREG[qsizetype(r)];
    return Cell::isNumber(cell) ? Cell::decimal(cell).trunc().abs() : Decimal();
}

// The listing is over: the display returns to what the state shows.
void endListing(Machine& m) {
    VarsSimulator& s = m.sim;
    s.TCatalog->stop();
    s.CatCounter = 0;
    m.setFlag(Flags::Catalog, false);
    s.CurrCatalog.clear();
    m.calc.DispReg.clear();
}

// The program location an entry carries, moved onto the pointer. False when
// it names a module, program or line that is no longer there.
bool moveToEntry(Machine& m, const QStringList& fields) {
    VarsCalculator& c = m.calc;
    int location[3] = {c.currMod, c.currPrg, c.currLine};
    for (int i = 0; i < 3; ++i) {
        const qsizetype field = i + 1;
        if (field < fields.size() && !fields[field].isEmpty()) location[i] = fields[field].toInt();
    }
    if (fields.size() > 1) {
        const auto [mod, prg, line] = location;
        if (mod < 0 || mod >= int(c.CModules.size())) return false;
        const ModuleClass& module = *c.CModules[size_t(mod)];
        if (prg < 0 || prg > module.lastPrg()) return false;
        if (line < -1 || line > module.Prg[size_t(prg)]->lastLine()) return false;
    }
    c.currMod = location[0];
    c.currPrg = location[1];
    c.currLine = location[2];
    return true;
}

}  // namespace

int CAT(Machine& m, bool execute) {
    VarsCalculator& c = m.calc;
    VarsSimulator& s = m.sim;
    if (!execute) {
        c.Sequence = QStringLiteral("CAT");
        c.DispReg = Cell::text(QStringLiteral("CAT _"));
        Speak(m, QStringLiteral("Catalog"), true);
        c.DownAction = true;
        s.KeyState = PromptKeys::DigitsOrInd;
        s.state = PromptStep::OneDigit;
        m.setFlag(Flags::Prompt, true);
        m.setFlag(Flags::Shift, false);
        return 0;
    }

    int result = 0;
    int n = 0;
    const std::optional<Decimal> asked =
        catalogNumber(m, c.Sequence.split(QLatin1Char(' '), Qt::SkipEmptyParts), &result);
    if (asked) {
        // The display shows its usual content until the first entry.
        c.DispReg = c.Stack[VarsCalculator::X];
        QString number;
        if (*asked >= Decimal(10)) {
            result = ErrorCode::DataError;
            // The number asked for, however large, as it was held.
            number = NumberText::wholeDigits(*asked, 1);
        } else {
            n = std::min(int(asked->toInt64()), 3);
            if (n == 0) n = 3;
            number = QString::number(n);
        }
        General::PrintTape(m, QStringLiteral("Catalog ") + number, true);
    }
    if (result == 0) {
        General::CatalogBuild(m, n);
        s.CatCounter = 0;
        m.setFlag(Flags::Catalog, true);
        s.TCatalog->start(kCatalogPeriod, Timer::Mode::Multiple);
    }
    // A failed CAT closes its prompt too: the instruction is used up.
    c.bLift = true;
    s.bNedit = false;
    s.bAedit = false;
    for (int f : {Flags::ExponentEntry, Flags::Prompt, Flags::Shift})
        m.setFlag(f, false);
    c.Sequence.clear();
    return result;
}

void TCatalog_Action(Machine& m) {
    VarsSimulator& s = m.sim;
    const int last = int(s.CurrCatalog.size()) - 1;
    bool ended = s.CatCounter < 0 || s.CatCounter > last || !m.flag(Flags::Catalog);
    QString text;
    if (s.CatCounter >= 0 && s.CatCounter <= last) {
        const QStringList fields = s.CurrCatalog[s.CatCounter].split(QChar(0));
        text = fields[0];
        // An entry whose program has gone (a module unplugged, programs
        // cleared meanwhile) ends the listing.
        if (!moveToEntry(m, fields)) ended = true;
    }
    if (ended) {
        endListing(m);
    } else {
        m.calc.DispReg = Cell::text(text);
        General::PrintTape(m, text, true);
        ++s.CatCounter;
    }
    Display(m);
}

bool CatalogRunStop(Machine& m) {
    Timer& t = *m.sim.TCatalog;
    if (t.mode() == Timer::Mode::Multiple) {
        t.stop();
        return false;
    }
    t.setPeriod(kCatalogPeriod);
    t.setMode(Timer::Mode::Multiple);
    t.reset();
    return true;
}

void CatalogStep(Machine& m, int direction) {
    VarsSimulator& s = m.sim;
    if (direction < 0) s.CatCounter = std::max(0, s.CatCounter - 2);
    s.TCatalog->setPeriod(kCatalogPeriod);
    s.TCatalog->setMode(Timer::Mode::Single);
    s.TCatalog->reset();
}

void StartScroll(Machine& m) {
    VarsSimulator& s = m.sim;
    s.ScrollLine = DisplayText(m);
    s.ScrollView = 0;
    if (FaceView* view = m.view()) view->scrollMoved();
    s.ScrollPending = true;
    s.TScroll->start(kScrollStartDelay, Timer::Mode::Single);
}

void StopScroll(Machine& m) {
    VarsSimulator& s = m.sim;
    s.TScroll->stop();
    s.ScrollPending = false;
    s.ScrollOffset = 0;
    s.ScrollView = 0;
    s.ScrollLine.clear();
    m.setFlag(Flags::Scrolling, false);
}

bool ScrollUnderWay(const Machine& m) {
    return m.flag(Flags::Scrolling) || m.sim.ScrollPending;
}

void TScroll_Action(Machine& m) {
    VarsSimulator& s = m.sim;
    if (s.ScrollPending) {
        // The line has been shown from its left end long enough: it moves.
        s.ScrollPending = false;
        m.setFlag(Flags::Scrolling, true);
        s.ScrollOffset = 0;
        s.TScroll->start(kScrollPeriod, Timer::Mode::Multiple);
        return;
    }
    const int overhang = DisplayOverhang(m);
    if (s.ScrollOffset > overhang || !m.flag(Flags::Scrolling)) {
        s.TScroll->stop();
        s.ScrollOffset = 0;
        s.ScrollView = std::max(0, overhang);
        m.setFlag(Flags::Scrolling, false);
        Display(m);
        return;
    }
    s.ScrollView = s.ScrollOffset;
    s.ScrollOffset += DisplayLine::kScrollStep;
    if (FaceView* view = m.view()) view->scrollMoved();
}

}  // namespace Calculator
