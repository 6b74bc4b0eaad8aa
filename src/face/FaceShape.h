#pragma once

#include <QRegion>

class QImage;

// The outline of the face: the backdrop is drawn on a dark surround that
// fills the corners outside the rounded body (and the notches between the
// two bodies of the horizontal layout). A window without a frame takes the
// backdrop less that surround as its shape, so that it floats on the desktop
// as the calculator itself.
namespace FaceShape {

// The backdrop's area without the surround reached from its edges, in shown
// pixels whatever the backdrop's device pixel ratio.
QRegion outline(const QImage& backdrop);

}  // namespace FaceShape
