#include "support/type_letter.h"
#include "ui/custom_tab_control.h"
#include "ui/image_tab.h"
#include "ui/menu_caption.h"
#include "ui/skin_artwork.h"
#include "ui/skin_button.h"
#include "ui/tab_strip.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

using namespace mendora;

namespace {

using test::typeLetter;

// A window with a strip of three pages, each holding a box, and a box outside the pages.
struct StripWindow
{
    QWidget window;
    QLineEdit* outside = new QLineEdit(&window);
    QStackedWidget* pages = new QStackedWidget(&window);
    TTabStrip* strip = new TTabStrip(pages, &window);
    QList<QLineEdit*> boxes;

    StripWindow()
    {
        strip->setGeometry(0, 30, 300, 22);
        pages->setGeometry(0, 52, 300, 100);
        const QStringList captions{QStringLiteral("Несправності"), QStringLiteral("Ремонт"),
                                   QStringLiteral("Запчастини")};
        for (int i = 0; i < captions.size(); ++i) {
            auto* page = new QWidget;
            boxes << new QLineEdit(page);
            strip->addTab(201 + i, captions[i], page);
        }
        window.resize(320, 160);
        window.show();
    }
};

// A panel of image tabs as the order list's state tabs are made.
struct CustomTabs
{
    QWidget window;
    QWidget* panel = new QWidget(&window);
    TCustomTabControl* control;

    CustomTabs()
    {
        const QStringList captions{QStringLiteral("Всі"), QStringLiteral("Прийняті"),
                                   QStringLiteral("В ремонті")};
        for (int i = 0; i < captions.size(); ++i) {
            auto* tab = new TImageTab(captions[i], panel);
            tab->setObjectName(QStringLiteral("Tab%1").arg(i));
            tab->setGeometry(i * 80, 0, 78, 22);
        }
        control =
            new TCustomTabControl(panel, &skin::ActiveTabImages(), &skin::InactiveTabImages());
        window.resize(300, 60);
        window.show();
    }

    TImageTab* tab(int index) const { return qobject_cast<TImageTab*>(control->tab(index).Panel); }
};

} // namespace

class KeyboardPathsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only the active tab is a stop of the Tab key; the arrows there walk the tabs and stop
    // at the ends; the focus stays on the strip.
    void arrowsWalkTheTabsOfAStrip()
    {
        StripWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        w.outside->setFocus();
        QTest::keyClick(w.outside, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.strip->tab(201));
        QCOMPARE(w.strip->tab(202)->focusPolicy(), Qt::NoFocus);

        const struct
        {
            Qt::Key key;
            int active;
        } steps[] = {{Qt::Key_Right, 202}, {Qt::Key_Down, 203}, {Qt::Key_Right, 203},
                     {Qt::Key_Left, 202},  {Qt::Key_Up, 201},   {Qt::Key_Left, 201}};
        for (const auto& step : steps) {
            QTest::keyClick(QApplication::focusWidget(), step.key);
            QCOMPARE(w.strip->activeNumber(), step.active);
            QCOMPARE(w.pages->currentIndex(), step.active - 201);
            QCOMPARE(QApplication::focusWidget(), w.strip->tab(step.active));
            QVERIFY(w.strip->tab(step.active)->isSelected());
        }
        // Arrows with Ctrl, Shift or Alt are not the strip's.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::ShiftModifier);
        QCOMPARE(w.strip->activeNumber(), 201);
    }

    // Ctrl+Tab and Ctrl+Shift+Tab on a page select the next and previous tab, round the ends,
    // and the focus goes into the new page.
    void ctrlTabCyclesThePagesFromInsideThem()
    {
        StripWindow w;
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        w.boxes[0]->setFocus();
        QTest::keyClick(w.boxes[0], Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(w.strip->activeNumber(), 202);
        QCOMPARE(QApplication::focusWidget(), w.boxes[1]);
        QTest::keyClick(w.boxes[1], Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClick(w.boxes[2], Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(w.strip->activeNumber(), 201);
        QCOMPARE(QApplication::focusWidget(), w.boxes[0]);
        QTest::keyClick(w.boxes[0], Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(w.strip->activeNumber(), 203);
        QCOMPARE(QApplication::focusWidget(), w.boxes[2]);
        // From a box outside the pages the window's strip is meant; on the strip the focus
        // stays on the tabs.
        w.outside->setFocus();
        QTest::keyClick(w.outside, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(w.strip->activeNumber(), 201);
        w.strip->tab(201)->setFocus();
        QTest::keyClick(w.strip->tab(201), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), w.strip->tab(202));
        // Plain Tab still moves the focus and changes no tab.
        QTest::keyClick(w.strip->tab(202), Qt::Key_Tab);
        QCOMPARE(w.strip->activeNumber(), 202);
    }

    // The order list's tab controls: Tab reaches the current tab, arrows and Ctrl+Tab select.
    void customTabControlsFollowTheKeys()
    {
        CustomTabs t;
        QVERIFY(QTest::qWaitForWindowExposed(&t.window));
        QSignalSpy changed(t.control, &TCustomTabControl::currentChanged);
        QCOMPARE(t.tab(0)->focusPolicy(), Qt::TabFocus);
        QCOMPARE(t.tab(1)->focusPolicy(), Qt::NoFocus);
        t.tab(0)->setFocus();
        QTest::keyClick(t.tab(0), Qt::Key_Right);
        QCOMPARE(t.control->currentIndex(), 1);
        QCOMPARE(QApplication::focusWidget(), t.tab(1));
        QVERIFY(t.tab(1)->isSelected() && !t.tab(0)->isSelected());
        QTest::keyClick(t.tab(1), Qt::Key_Tab, Qt::ControlModifier);
        QTest::keyClick(t.tab(2), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(t.control->currentIndex(), 0);
        QTest::keyClick(t.tab(0), Qt::Key_Left);
        QCOMPARE(t.control->currentIndex(), 0);
        QCOMPARE(changed.count(), 3);
        QCOMPARE(changed.last().first().toInt(), 0);
    }

    // A shortcut runs a skinned button only while it is shown and enabled, and the hint shows
    // it; the access key underlines the caption's first letter in every language.
    void buttonShortcutsAndHints()
    {
        QWidget window;
        QWidget* place = SkinButtonPlaceholder(&window, QStringLiteral("Прийняти"), 1);
        place->setGeometry(10, 10, 96, 23);
        TSkinButton button(place, SkinCaptionStyle, CommandButtonColors, nullptr);
        button.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_1));
        QCOMPARE(button.hint(), QStringLiteral("Прийняти (Ctrl+1)"));
        QCOMPARE(button.panel()->toolTip(), button.hint());
        QSignalSpy clicked(&button, &TSkinButton::clicked);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::keyClick(&window, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(clicked.count(), 1);
        button.setEnabled(false);
        QTest::keyClick(&window, Qt::Key_1, Qt::ControlModifier);
        button.setEnabled(true);
        button.setVisible(false);
        QTest::keyClick(&window, Qt::Key_1, Qt::ControlModifier);
        QCOMPARE(clicked.count(), 1);
        button.setVisible(true);

        button.setAccessKeyFromCaption(true);
        QCOMPARE(button.accessKey(), QChar(u'П'));
        typeLetter(&window, QChar(0x41F), Qt::AltModifier);
        QCOMPARE(clicked.count(), 2);
        // A new caption (a language switch) brings its own letter.
        button.setProperty("caption", QStringLiteral("Accept"));
        QCOMPARE(button.accessKey(), QChar(u'A'));
        QCOMPARE(button.hint(), QStringLiteral("Accept (Ctrl+1, Alt+A)"));
        QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier);
        QCOMPARE(clicked.count(), 3);
    }

    // A menu caption opens its menu by Enter, Space and Down when focused, by F10 and by
    // Alt with its first letter; a click too unless the window keeps that to itself.
    void aMenuCaptionOpensItsMenuFromTheKeyboard()
    {
        QWidget window;
        auto* other = new QLineEdit(&window);
        auto* label = new QLabel(QStringLiteral("Файл"), &window);
        label->setGeometry(0, 30, 60, 20);
        QMenu menu;
        QAction* first = menu.addAction(QStringLiteral("Користувачі"));
        menu.addAction(QStringLiteral("Закрити"));
        TMenuCaption caption(label, &menu, {.click = true, .accessKey = true, .f10 = true});
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(caption.accessKey(), QChar(u'Ф'));
        QVERIFY(label->toolTip().contains(QStringLiteral("F10")));

        const auto opened = [&menu] {
            const bool shown = menu.isVisible();
            menu.hide();
            return shown;
        };
        other->setFocus();
        QTest::keyClick(other, Qt::Key_F10);
        QCOMPARE(menu.activeAction(), first);
        QVERIFY(opened());
        typeLetter(other, QChar(0x424), Qt::AltModifier);
        QVERIFY(opened());
        QTest::keyClick(other, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), label);
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space, Qt::Key_Down}) {
            QTest::keyClick(label, key);
            QVERIFY2(opened(), qPrintable(QKeySequence(key).toString()));
        }
        QTest::mouseClick(label, Qt::LeftButton);
        QVERIFY(opened());
        // Another letter, or the letter without Alt, opens nothing.
        typeLetter(other, QChar(0x414), Qt::AltModifier);
        QVERIFY(!opened());
    }
};

QTEST_MAIN(KeyboardPathsTest)
#include "keyboard_paths_test.moc"
