/*
 * Checks that restoring form positions moves only a widget whose object name has stored Left and
 * Top values in the Settings group. A widget without stored values stays where it was, and syncing
 * the store writes no entry for it. The desktop work area must also be non-empty.
 */
#include "settings/form_positions.h"
#include "settings_test_support.h"

#include <QtTest>
#include <QWidget>

using namespace mendora;

class FormPositionsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void movesWindowsToTheirPresetPositionOnly()
    {
        ScratchSettings scratch;
        auto store = scratch.open();
        store->writeText(QStringLiteral("Settings"), QStringLiteral("MainForm.Left"),
                         QStringLiteral("150"));
        store->writeText(QStringLiteral("Settings"), QStringLiteral("MainForm.Top"),
                         QStringLiteral("60"));

        QWidget main;
        main.setObjectName(QStringLiteral("MainForm"));
        main.move(10, 20);
        QWidget other;
        other.setObjectName(QStringLiteral("ClientsForm"));
        other.move(30, 40);
        RestoreFormPositions(*store, {&main, &other});

        // The stored texts 150 and 60 become the position of MainForm, while ClientsForm keeps
        // (30, 40).
        QCOMPARE(main.pos(), QPoint(150, 60));
        QCOMPARE(other.pos(), QPoint(30, 40));
        QVERIFY(!DesktopWorkArea().isEmpty());
        QVERIFY(store->sync());
        QVERIFY(!scratch.fileContent().contains("ClientsForm"));
    }
};

QTEST_MAIN(FormPositionsTest)
#include "form_positions_test.moc"
