#pragma once

// What each fuzz target does with one input, shared with the tests that
// replay the seed corpus. Each reader runs on a fresh cold-started machine
// without dialogs; whatever it accepts must write out again and read back to
// the very same bytes.

#include "core/BinaryCodec.h"
#include "core/ColdStart.h"
#include "core/Machine.h"
#include "core/MemFile.h"
#include "core/Preferences.h"
#include "core/WorkbenchSettings.h"

#include <QBuffer>

#include <functional>

namespace FuzzReaders {

enum class Outcome { Refused, Read, Unstable };

namespace detail {

inline QByteArray written(const std::function<void(QIODevice&)>& write) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    write(out);
    return out.data();
}

// read(machine, device) -> accepted?; write(machine, device) writes what was read.
inline Outcome check(const QByteArray& input, const std::function<bool(Machine&, QIODevice&)>& read,
                     const std::function<void(Machine&, QIODevice&)>& write) {
    Machine m;
    General::Initialize(m);
    QBuffer in;
    in.setData(input);
    in.open(QIODevice::ReadOnly);
    if (!read(m, in)) return Outcome::Refused;
    const QByteArray once = written([&](QIODevice& d) { write(m, d); });

    Machine again;
    General::Initialize(again);
    QBuffer in2;
    in2.setData(once);
    in2.open(QIODevice::ReadOnly);
    if (!read(again, in2)) return Outcome::Unstable;
    const QByteArray twice = written([&](QIODevice& d) { write(again, d); });
    return once == twice ? Outcome::Read : Outcome::Unstable;
}

}  // namespace detail

inline Outcome program(const QByteArray& input) {
    auto p = std::make_shared<ProgramClass>();
    return detail::check(
        input,
        [&](Machine& m, QIODevice& d) {
            p = std::make_shared<ProgramClass>();
            return p->ProgramFile(m, false, true, &d) == FileResult::Done;
        },
        [&](Machine& m, QIODevice& d) { p->ProgramFile(m, true, true, &d); });
}

inline Outcome overlay(const QByteArray& input) {
    auto o = std::make_shared<OverlayClass>();
    return detail::check(
        input,
        [&](Machine& m, QIODevice& d) {
            o = std::make_shared<OverlayClass>();
            return o->OverlayFile(m, false, true, &d) == FileResult::Done;
        },
        [&](Machine& m, QIODevice& d) { o->OverlayFile(m, true, true, &d); });
}

inline Outcome module(const QByteArray& input) {
    auto mod = std::make_shared<ModuleClass>();
    return detail::check(
        input,
        [&](Machine& m, QIODevice& d) {
            mod = std::make_shared<ModuleClass>();
            return mod->ModuleFile(m, false, true, &d) == FileResult::Done;
        },
        [&](Machine& m, QIODevice& d) { mod->ModuleFile(m, true, true, &d); });
}

inline Outcome memory(const QByteArray& input) {
    return detail::check(
        input, [](Machine& m, QIODevice& d) { return General::MemFile(m, false, &d); },
        [](Machine& m, QIODevice& d) { General::MemFile(m, true, &d, true, true); });
}

// A module plugged in from a listed path, without the file system: an empty
// module that remembers the path (none for an empty path, as a file chooser
// would then open).
inline ModulePtr moduleAt(Machine&, const QString& path) {
    if (path.isEmpty()) return nullptr;
    auto module = std::make_shared<ModuleClass>();
    module->FilePath = path;
    return module;
}

// The settings, assignments, module paths and memory image must come back
// whole; the listed modules never reach the file system.
inline Outcome preferences(const QByteArray& input) {
    // Each machine's read is followed by its write: one set of workbench
    // settings, cold-started before each read, serves both machines.
    WorkbenchSettings w;
    return detail::check(
        input,
        [&](Machine& m, QIODevice& d) {
            w = WorkbenchSettings();
            w.coldStart();
            return General::PrefRead(m, w, d, moduleAt) != General::PrefReadResult::Refused;
        },
        [&](Machine& m, QIODevice& d) { General::PrefWrite(m, w, d); });
}

}  // namespace FuzzReaders
