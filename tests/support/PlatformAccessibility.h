#pragma once

// Qt switches its accessibility on only from the platform's side, when a
// screen reader appears, and gives out no event before; the offscreen
// platform never does. Qt's own tests switch it on through the platform's
// object, as these declarations of three functions Qt exports let a test (or
// a benchmark) do without the platform's headers, which are not installed.
class QPlatformAccessibility {
  public:
    void setActive(bool active);
};
class QPlatformIntegration {
  public:
    QPlatformAccessibility* accessibility() const;
};
class QGuiApplicationPrivate {
  public:
    static QPlatformIntegration* platform_integration;
};

// Switches Qt's accessibility on or off as a screen reader appearing or
// leaving does.
inline void setPlatformAccessibility(bool active) {
    if (QPlatformIntegration* platform = QGuiApplicationPrivate::platform_integration)
        if (QPlatformAccessibility* accessibility = platform->accessibility())
            accessibility->setActive(active);
}
