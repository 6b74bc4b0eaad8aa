/*
 * Turns a menu id into text through Qt's meta-enum, without a table.
 */
#include "core/MenuId.h"

#include <QMetaEnum>

namespace MenuIds {

QString name(Id id) {
    return QString::fromLatin1(QMetaEnum::fromType<Id>().valueToKey(int(id)));
}

}  // namespace MenuIds
