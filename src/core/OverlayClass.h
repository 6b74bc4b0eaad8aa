#pragma once

#include "core/FileResult.h"

#include <QString>
#include <QStringList>

#include <memory>

class Machine;
class QIODevice;

// The key-assignment array of an overlay, shared by identity: the active USER
// assignments designate the very array of the overlay in use.
using AsnArray = std::shared_ptr<QStringList>;

// One set of USER key assignments: an entry per assignable key 0..33, each
// "function \0 label \0 shifted function \0 shifted label", "" for none.
class OverlayClass {
  public:
    static constexpr int kKeys = 34;

    OverlayClass();

    QString Name;
    AsnArray ASN;
    bool NeedSave = false;
    QString FilePath;

    // Makes these assignments the active ones (the same array, no copy).
    void Useit(Machine& m) const;

    // As ProgramClass::ProgramFile. A read fills the same ASN array, always
    // with 34 entries, so an active overlay stays the active one.
    FileResult OverlayFile(Machine& m, bool save, bool embedded, QIODevice* stream = nullptr,
                           const QString& fileItem = {});

    // A fresh array of 34 empty entries.
    static AsnArray newAsn();
};

using OverlayPtr = std::shared_ptr<OverlayClass>;
