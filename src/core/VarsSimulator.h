#pragma once

#include "core/OverlayClass.h"
#include "core/PromptStates.h"
#include "core/Timer.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class ModuleClass;

// The simulator around the calculator: timers, entry, prompt and run states,
// active assignments, key equivalences, catalogs and the preferences.
struct VarsSimulator {
    bool bNedit = false;
    bool bAedit = false;
    bool bRun = false;
    // An operand prompt's keyboard (PromptKeys) and step (PromptStep).
    int KeyState = PromptKeys::Normal;
    int state = PromptStep::None;
    int Counter = 1;  // the running indicator of a program run
    // Each timed activity keeps its own counter: the index of the next entry
    // of a catalog listing, and the pixel offset of a scrolling message's next
    // view with the offset of the view on the display (the face draws the
    // display-wide window of the line that begins ScrollView pixels from its
    // left end while flag 50 is set).
    int CatCounter = 0;
    int ScrollOffset = 0;
    int ScrollView = 0;
    // A scroll is about to start: the line is shown from its left end for
    // 200 ms first.
    bool ScrollPending = false;
    // The line a scroll moves: once the display shows another, the scroll
    // is over (a key typed meanwhile never meets a scroll of a line gone).
    QString ScrollLine;
    // ASN's key step reopened for the name: the shifted half chosen before.
    bool AsnShifted = false;
    QString SSTDsp;
    QStringList CurrCatalog;
    bool bOFF = false;
    // The active USER assignments: the very array of the current overlay
    // (General::CurrentOverlay), once the machine is cold-started.
    AsnArray USERASN = OverlayClass::newAsn();
    // The module that held the current overlay when it was last seen, so
    // that the overlay taking its place is found in it when it goes.
    std::weak_ptr<const ModuleClass> OvlHolder;
    QStringList KeyEquiv = QStringList(39);
    QStringList BuildInCatalog = QStringList(117);
    // The face's size in percent of its design, kMinScale..kMaxScale: the
    // user's own (the View menu's sizes), which the preferences file keeps.
    int Scale = 100;
    static constexpr int kMinScale = 50;
    static constexpr int kMaxScale = 300;
    // The largest scale the screen at hand had room for at the last fit
    // (FaceLayout::fitScale): the face is drawn no larger, so that a smaller
    // screen shrinks it without changing the user's size. Not kept.
    int RoomScale = kMaxScale;
    bool bLayOut = false;
    bool bSound = false;
    bool bOnMode = false;
    bool bButHelp = false;
    // The folder where the last run, ended with no one there to answer, kept
    // what was not saved, when the notes this start showed name a file kept
    // there: the next chooser of a memory, program, overlay, module or tape
    // file opens there once, so that the user finds the files in a folder that
    // may be hidden. "" when there is none.
    QString KeptFolder;
    // Whether a run may execute a line's text as it stands (Calculator::
    // RunsAsWritten), read once per text: without the printer and with it,
    // whose functions exist only while it is attached. Derived, never saved.
    QHash<QString, bool> LinesRead[2];

    // The face's timers live with the machine, so a face can be rebuilt at any
    // time without stopping a run, a listing or a scroll.
    std::unique_ptr<Timer> TNull;     // 1000 ms: a held key is nulled
    std::unique_ptr<Timer> TRun;      // 10 ms: one program line per tick
    std::unique_ptr<Timer> TCatalog;  // 200 ms (400 while a key is held)
    std::unique_ptr<Timer> TScroll;   // 100 ms: message scrolling
    // 100 ms: the release of a key typed on the computer keyboard, and the
    // face key index it releases (-1 when none is pending).
    std::unique_ptr<Timer> TKeyUp;
    int KeyUpIndex = -1;
    // Single shots that end a pause of the running program: PSE (1000 ms) and
    // the PACKING message (200 ms). The run timer stays off meanwhile.
    std::unique_ptr<Timer> TPause;
    std::unique_ptr<Timer> TPacking;
    // 100 ms: the pause after TONE; a running program waits for it.
    std::unique_ptr<Timer> TTone;

    // The work one script line may do before it is stopped as endless: steps
    // of the script engine, and milliseconds of the machine's clock. Either
    // alone would do for a sound engine; together no script line holds the
    // application for much more than a second.
    static constexpr long long kDefaultScriptSteps = 5000000;
    long long ScriptSteps = kDefaultScriptSteps;
    qint64 ScriptMs = 1000;
};
