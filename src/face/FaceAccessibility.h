#pragma once

// What assistive technology sees of the face: each key is a push button named
// by what a press does now and described by its two halves (KeyReading,
// CalculatorFace::updateKeyNames), whose press action presses and releases it
// as a typed key does; the display, the annunciators and the shifted-function
// strips are texts named by what they show, and the display also gives its
// whole line as its text, in words (CalculatorFace::nameDisplay). The face
// itself, which has the keyboard, is named by the display's line. Installed
// once per process, before the first face is shown.
namespace FaceAccessibility {

void install();

}  // namespace FaceAccessibility
