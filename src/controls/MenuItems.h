#pragma once

#include <QString>
#include <QStringView>

// The items of the shared menu bar as a menu target's enabling rules see
// them (MenuTarget::enableMenuItems). Items are named as in the bar
// (MEditCut, MFilePrint ...); a name covers every item that carries it, so a
// control array is set whole. What a target sets here overrides the rules that
// ran before it, for this update only.
class MenuItems {
  public:
    virtual void setEnabled(QStringView item, bool enabled) = 0;
    virtual void setChecked(QStringView item, bool checked) = 0;
    virtual void setCaption(QStringView item, const QString& caption) = 0;

  protected:
    ~MenuItems() = default;
};
