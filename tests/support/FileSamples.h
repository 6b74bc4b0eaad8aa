#pragma once

#include "core/ModuleClass.h"

#include <QByteArray>

#include <functional>

class BinaryCodec;
class Machine;

// Records and machine states worth writing, with texts that test the
// encodings: the cell and line separators, characters beyond ASCII, line ends.
namespace FileSamples {

ProgramPtr program(const QString& name = QStringLiteral("AREA"));
OverlayPtr overlay(const QString& name = QStringLiteral("Geometry"));
ModulePtr module(const QString& name = QStringLiteral("Surveying"));

// Fills a cold-started machine with registers (SIZE 010), stack, ALPHA, user
// programs and assignments, settings, key equivalences and window places.
void fillMachine(Machine& m);

// The bytes a writer puts on a buffer.
QByteArray bytesOf(const std::function<void(BinaryCodec&)>& write);
QByteArray memoryImage(Machine& m, bool registers, bool programMemory);

}  // namespace FileSamples
