/*
 * Tests TSkinButton through CreateSkinButtons, which turns placeholder widgets made by
 * SkinButtonPlaceholder into skinned buttons that draw and take input on a panel. ButtonWindow
 * builds a row of three such buttons for most cases. The tests drive the panel with QtTest mouse
 * and key events and watch the button's pressed and clicked signals. They cover the caption and
 * tag a button takes over from its placeholder, which mouse buttons and keys run it, the disabled
 * state and tab order, visibility and the painted states.
 */
#include "ui/skin_artwork.h"
#include "ui/skin_button.h"

#include <QSignalSpy>
#include <QtTest>

using namespace mendora;

namespace {

// A window with three skinned buttons in a row.
struct ButtonWindow
{
    QWidget window;
    QList<TSkinButton*> buttons;

    ButtonWindow()
    {
        window.resize(300, 40);
        QList<QWidget*> places;
        for (int i = 0; i < 3; ++i) {
            // The third argument is the tag, 10 + i, so each button's tag differs from its index.
            QWidget* place =
                SkinButtonPlaceholder(&window, QStringLiteral("Кнопка %1").arg(i), 10 + i);
            place->setGeometry(4 + 92 * i, 8, 88, 23);
            places << place;
        }
        CreateSkinButtons(places, 0, SkinCaptionStyle, CommandButtonColors,
                          &skin::CommandButtonImages(), buttons);
    }
};

} // namespace

class SkinButtonTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void takesOverThePlaceholder()
    {
        QWidget window;
        QWidget* first = SkinButtonPlaceholder(&window, QStringLiteral("Прийняти"), 1);
        QWidget* second = SkinButtonPlaceholder(&window, QStringLiteral("Ремонтувати"), 2);
        // The list starts with one null slot and the start index is 1, so the two new buttons land
        // at 1 and 2 and slot 0 is left as it was.
        QList<TSkinButton*> buttons{nullptr};
        CreateSkinButtons({first, second}, 1, SkinCaptionStyle, CommandButtonColors,
                          &skin::CommandButtonImages(), buttons);
        QCOMPARE(buttons.size(), 3);
        QCOMPARE(buttons[0], nullptr);
        QCOMPARE(buttons[1]->text(), QStringLiteral("Прийняти"));
        QCOMPARE(buttons[2]->text(), QStringLiteral("Ремонтувати"));
        // The placeholder's tag, 2, is copied to the button and to its panel's tag property.
        QCOMPARE(buttons[2]->tag(), 2);
        QCOMPARE(buttons[2]->panel()->property("tag").toInt(), 2);
        // The placeholder gives up its caption and leads to its button.
        QVERIFY(!first->property("caption").isValid());
        QCOMPARE(SkinButtonOf(first), buttons[1]);
        QCOMPARE(SkinButtonOf(second), buttons[2]);
        QVERIFY(buttons[1]->isEnabled());
        // The caption is reachable as a property, as the translation catalogue writes it.
        buttons[1]->setProperty("caption", QStringLiteral("Accept"));
        QCOMPARE(buttons[1]->text(), QStringLiteral("Accept"));
    }

    void aPressMovedOffTheButtonStillRunsOnRelease()
    {
        ButtonWindow w;
        TSkinButton* button = w.buttons[0];
        QSignalSpy pressed(button, &TSkinButton::pressed);
        QSignalSpy clicked(button, &TSkinButton::clicked);
        // Input goes to the panel, where the button takes its mouse and key events.
        QTest::mousePress(button->panel(), Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(clicked.count(), 0);
        QVERIFY(button->panel()->isPressed());
        // The release at (250, -40) is well off the 88 by 23 panel, yet the click still fires and
        // the press ends.
        QTest::mouseRelease(button->panel(), Qt::LeftButton, {}, QPoint(250, -40));
        QCOMPARE(clicked.count(), 1);
        QVERIFY(!button->panel()->isPressed());
    }

    void otherMouseButtonsDoNothing()
    {
        ButtonWindow w;
        QSignalSpy clicked(w.buttons[0], &TSkinButton::clicked);
        QTest::mouseClick(w.buttons[0]->panel(), Qt::RightButton);
        QTest::mouseClick(w.buttons[0]->panel(), Qt::MiddleButton);
        QCOMPARE(clicked.count(), 0);
    }

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("runs");
        // Plain Space and Return run the button, and so does keypad Enter with its keypad
        // modifier; Ctrl, Shift or Alt with the key, or any other key, do not.
        QTest::newRow("Space") << int(Qt::Key_Space) << Qt::KeyboardModifiers() << true;
        QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << true;
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
        QTest::newRow("Ctrl+Space")
            << int(Qt::Key_Space) << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
        QTest::newRow("Shift+Space")
            << int(Qt::Key_Space) << Qt::KeyboardModifiers(Qt::ShiftModifier) << false;
        QTest::newRow("Alt+Enter")
            << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::AltModifier) << false;
        QTest::newRow("letter") << int(Qt::Key_A) << Qt::KeyboardModifiers() << false;
    }

    void keys()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, runs);
        ButtonWindow w;
        TSkinButtonPanel* panel = w.buttons[1]->panel();
        QSignalSpy pressed(w.buttons[1], &TSkinButton::pressed);
        QSignalSpy clicked(w.buttons[1], &TSkinButton::clicked);
        QTest::keyPress(panel, Qt::Key(key), modifiers);
        QCOMPARE(panel->isPressed(), runs);
        // A press signals pressed at once, while clicked waits for the key release.
        QCOMPARE(pressed.count(), runs ? 1 : 0);
        QCOMPARE(clicked.count(), 0);
        QTest::keyRelease(panel, Qt::Key(key), modifiers);
        QCOMPARE(clicked.count(), runs ? 1 : 0);
        QVERIFY(!panel->isPressed());
    }

    // A key that comes up without having gone down on the button (the focus arrived while it
    // was held) runs nothing.
    void aReleaseWithoutAPressDoesNothing()
    {
        ButtonWindow w;
        QSignalSpy clicked(w.buttons[0], &TSkinButton::clicked);
        QTest::keyRelease(w.buttons[0]->panel(), Qt::Key_Space);
        QCOMPARE(clicked.count(), 0);
    }

    void aDisabledButtonIgnoresInputAndIsOutOfTheTabOrder()
    {
        ButtonWindow w;
        TSkinButton* middle = w.buttons[1];
        middle->setEnabled(false);
        QVERIFY(!middle->isEnabled());
        QSignalSpy clicked(middle, &TSkinButton::clicked);
        QTest::mouseClick(middle->panel(), Qt::LeftButton);
        QTest::keyClick(middle->panel(), Qt::Key_Space);
        QCOMPARE(clicked.count(), 0);

        // The window must be shown and active before setFocus and Tab can move the focus.
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QApplication::setActiveWindow(&w.window);
        w.buttons[0]->panel()->setFocus();
        QVERIFY(w.buttons[0]->panel()->hasFocus());
        // With the middle button disabled, Tab goes from the first button straight to the third.
        QTest::keyClick(w.buttons[0]->panel(), Qt::Key_Tab);
        QVERIFY(w.buttons[2]->panel()->hasFocus());

        middle->setEnabled(true);
        w.buttons[0]->panel()->setFocus();
        QTest::keyClick(w.buttons[0]->panel(), Qt::Key_Tab);
        // Once enabled again, the middle button is back in the tab order.
        QVERIFY(middle->panel()->hasFocus());
    }

    void visibilityFollowsThePlaceholder()
    {
        ButtonWindow w;
        w.window.show();
        QVERIFY(w.buttons[2]->isVisible());
        w.buttons[2]->setVisible(false);
        // Hiding the button also hides its placeholder, and showing it shows the placeholder
        // again.
        QVERIFY(!w.buttons[2]->placeholder()->isVisible());
        QVERIFY(!w.buttons[2]->isVisible());
        w.buttons[2]->setVisible(true);
        QVERIFY(w.buttons[2]->placeholder()->isVisible());
    }

    // Pressed, released and disabled buttons look different, and the focus adds its frame.
    void paintsItsStates()
    {
        ButtonWindow w;
        TSkinButton* button = w.buttons[0];
        const QImage up = button->panel()->grab().toImage();
        QTest::mousePress(button->panel(), Qt::LeftButton);
        const QImage down = button->panel()->grab().toImage();
        QTest::mouseRelease(button->panel(), Qt::LeftButton);
        // The release comes first, so the disabled picture is of an unpressed button.
        button->setEnabled(false);
        const QImage disabled = button->panel()->grab().toImage();
        QVERIFY(up != down);
        QVERIFY(up != disabled);
        QVERIFY(down != disabled);
    }

    void imageStyleDrawsOneImage()
    {
        QWidget window;
        QWidget* place = SkinButtonPlaceholder(&window, QString());
        // 14 by 23 is the size of the drop-down arrow on the skin sheet.
        place->resize(14, 23);
        QList<TSkinButton*> buttons;
        CreateSkinButtons({place}, 0, SkinImageStyle, CommandButtonColors,
                          &skin::DropDownButtonImages(), buttons);
        QCOMPARE(buttons[0]->style(), int(SkinImageStyle));
        const QImage image = buttons[0]->panel()->grab().toImage();
        QVERIFY(!image.isNull());
        QSignalSpy clicked(buttons[0], &TSkinButton::clicked);
        // A button in image style still clicks like a caption button.
        QTest::mouseClick(buttons[0]->panel(), Qt::LeftButton);
        QCOMPARE(clicked.count(), 1);
    }
};

QTEST_MAIN(SkinButtonTest)
#include "skin_button_test.moc"
