#pragma once

#include "core/KeyTable.h"
#include "support/KeyPress.h"

#include <QHash>
#include <QString>

#include <gtest/gtest.h>

#include <vector>

// The calculator's keys that type a text on the ALPHA keyboard, and the key
// sequences built from them, for tests that key programs as a user does.
namespace AlphaTyping {

using Keys = std::vector<int>;

// The key and the SHIFT that type a character on the ALPHA keyboard.
struct AlphaKey {
    int code = 0;
    bool shifted = false;
};

inline const QHash<QChar, AlphaKey>& alphaKeys() {
    static const QHash<QChar, AlphaKey> keys = [] {
        QHash<QChar, AlphaKey> map;
        for (const KeyTable::Key& key : KeyTable::keys()) {
            for (const bool shifted : {false, true}) {
                const QString text = shifted ? key.AF : key.AK;
                bool ok = false;
                const int code = text.startsWith(QLatin1String("a@")) ? text.mid(2).toInt(&ok) : 0;
                if (ok) map.insert(QChar(code), {key.KeyCode, shifted});
            }
        }
        return map;
    }();
    return keys;
}

// Every character the ALPHA keyboard types, in key order.
inline const QString& alphaCharacters() {
    static const QString all = [] {
        QString text;
        for (const KeyTable::Key& key : KeyTable::keys()) {
            for (const QString& t : {key.AK, key.AF}) {
                bool ok = false;
                const int code = t.startsWith(QLatin1String("a@")) ? t.mid(2).toInt(&ok) : 0;
                if (ok) text += QChar(code);
            }
        }
        return text;
    }();
    return all;
}

// The keys that type text in ALPHA (ALPHA itself is not among them): SHIFT
// before a shifted character, the character's key.
inline Keys typing(QStringView text) {
    Keys keys;
    for (const QChar c : text) {
        // The names of functions write the signs the keys type as codes.
        const QChar code = c == QChar(0x2211) ? QChar(126) : c == QChar(0x2260) ? QChar(29) : c;
        const AlphaKey key = alphaKeys().value(code);
        EXPECT_NE(key.code, 0) << "no ALPHA key types " << QString(c).toStdString();
        if (key.shifted) keys.push_back(Key::Shift);
        keys.push_back(key.code);
    }
    return keys;
}

inline Keys operator+(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ALPHA, the name, ALPHA: a name given to a prompt.
inline Keys named(QStringView name) {
    return Keys{Key::Alpha} + typing(name) + Keys{Key::Alpha};
}

// XEQ and a function's name: the function as if its key were pressed.
inline Keys byName(QStringView name) {
    return Keys{Key::Xeq} + named(name);
}

// Presses and releases each key in turn.
inline void press(Machine& m, const Keys& keys) {
    for (const int code : keys) {
        keyDown(m, code);
        keyUp(m, code);
    }
}

}  // namespace AlphaTyping
