#pragma once

#include <QChar>
#include <QString>
#include <QTest>
#include <QWidget>

namespace mendora::test {

// Types a letter of any alphabet (QTest::keyClick takes Latin-1 keys only), as the keyboard
// sends it: the upper-case key code, and the letter as text unless Alt is held.
inline void typeLetter(QWidget* widget, QChar letter,
                       Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const auto key = Qt::Key(letter.toUpper().unicode());
    const QString text = modifiers & Qt::AltModifier ? QString() : QString(letter.toLower());
    QTest::sendKeyEvent(QTest::Press, widget, key, text, modifiers);
    QTest::sendKeyEvent(QTest::Release, widget, key, text, modifiers);
}

} // namespace mendora::test
