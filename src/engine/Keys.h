#pragma once

#include "face/model/KeyReading.h"

#include <QString>

class Machine;

// The key path: every calculator key previews at its press and executes at
// its release; a key held past the NULL timeout is cancelled.
namespace Calculator {

// The text a press of face key index 0..38 reads for the keyboard state
// (SHIFT, ALPHA, USER assignments); while a digit prompt is open (KeyState
// 1..5) every key reads its primary text.
QString CurrentKeyText(const Machine& m, int index);

// Key press and release of face key index 0..38.
void ButDown(Machine& m, int index);
void ButUp(Machine& m, int index);

// What a press of face key index 0..38 does now, as ButDown takes it: nothing
// but POWER while the calculator is off, nothing but R/S and POWER while a
// program runs on its timer, nothing for a key the open prompt refuses.
KeyReading::Use KeyUse(const Machine& m, int index);

// A press of face key index 0..38 whose release follows 100 ms later on the
// TKeyUp timer, as a typed key's does (below): what the press shows (a
// function's name, the line SST executes at the release) is shown meanwhile.
// A screen reader's press of a key comes here.
void PressAndRelease(Machine& m, int index);

// A character typed on the computer keyboard: presses the calculator key its
// code is bound to (VarsSimulator.KeyEquiv) and releases it 100 ms later on
// the TKeyUp timer. A key typed while a release is pending releases that key
// at once first, so that every typed key counts, however fast, even the same
// key twice. Only the keyboard's auto-repeat of the key whose release is
// pending (autoRepeat) is ignored. Returns false in every case.
bool Event_KeyDown(Machine& m, const QString& key, bool autoRepeat = false);

// The NULL timer's action: the key held for a second is nulled.
void TNull_Action(Machine& m);
// The TKeyUp timer's action: releases the typed key.
void TKeyUp_Action(Machine& m);
// Releases at once a typed key whose release is still pending, so that it
// acts before whatever comes next: another key, a click or a command.
void FinishTypedKey(Machine& m);

}  // namespace Calculator
