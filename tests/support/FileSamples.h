#pragma once

#include "core/ModuleClass.h"

#include <QByteArray>

#include <functional>

class BinaryCodec;
class Machine;
struct WorkbenchSettings;

// Records and machine states worth writing, with texts that test the
// encodings: the cell and line separators, characters beyond ASCII, line ends.
namespace FileSamples {

ProgramPtr program(const QString& name = QStringLiteral("AREA"));
OverlayPtr overlay(const QString& name = QStringLiteral("Geometry"));
ModulePtr module(const QString& name = QStringLiteral("Surveying"));

// Fills a cold-started machine with registers (SIZE 010), stack, ALPHA, user
// programs and assignments, settings and key equivalences.
void fillMachine(Machine& m);
// The workbench's font, window places and open memory viewer, as the
// preferences file keeps them.
void fillSettings(WorkbenchSettings& w);

// The bytes a writer puts on a buffer.
QByteArray bytesOf(const std::function<void(BinaryCodec&)>& write);
QByteArray memoryImage(Machine& m, bool registers, bool programMemory);

}  // namespace FileSamples
