#pragma once

#include "controls/ElidedField.h"
#include "controls/ReadOnlyTextInterface.h"

#include <QAccessibleWidget>

// A field that shows a text and takes none, as assistive technology reads it:
// read-only and never editable. Qt's own object for a line edit calls every
// line edit editable, a read-only one too, and a reader would offer to edit
// a label. A field built on ElidedField that does more (the viewer's ALPHA
// field is also pressed) derives its own object from this one.
class ElidedFieldAccessible : public QAccessibleWidget, public ReadOnlyTextInterface {
  public:
    explicit ElidedFieldAccessible(ElidedField* field);

    using ReadOnlyTextInterface::text;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

  protected:
    QString shownText() const override { return field()->text(); }
    ElidedField* field() const { return static_cast<ElidedField*>(widget()); }
};
