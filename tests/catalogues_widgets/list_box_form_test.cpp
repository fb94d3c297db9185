/*
 * Tests the drop-down list window in its two modes. ShowTextList lists fixed strings and hands the
 * QListWidget to its handler; ShowDatasetList shows a Dataset in a grid and hands the dataset to
 * its handler. The helpers open the text list, click or double-click a row at its cell centre, and
 * dismiss the window by Escape, a Leave event or a WindowDeactivate event. Data-driven tests run
 * every way of choosing and of closing. Others check preselection, width and position, column
 * widths, the owner guard on handlers, and wheel scrolling of the dataset's current row. Each test
 * builds its own form and, where it needs one, its own scratch database.
 */
#include "data/dataset.h"
#include "support/test_server.h"
#include "ui/list_box_form.h"
#include "ui/scripted_questions.h"

#include <QListWidget>
#include <QTableView>
#include <QtTest>

using namespace mendora;

namespace {

// Three item texts; the choosing tests pick index 2 and compare with Types[2].
const QStringList Types{QStringLiteral("Телефон"), QStringLiteral("Планшет"),
                        QStringLiteral("Ноутбук")};

// What a handler received: the chosen text or the row's fields, or nothing.
struct Received
{
    // Counts handler calls, so tests can prove a choice arrives once or not at all.
    int calls = 0;
    QString text;
};

// Opens the text list with the handler writing into `received`.
void showTypes(TListBoxForm& form, QObject& owner, Received& received,
               const QString& preselected = {})
{
    // The last argument, 120, is the window width that the preselection test checks.
    form.ShowTextList(
        QPoint(10, 10), preselected, &owner,
        [&received](QListWidget* list) {
            ++received.calls;
            // An empty text stands for a call made with no current item.
            received.text = list->currentItem() ? list->currentItem()->text() : QString();
        },
        Types, 120);
}

void clickRow(QAbstractItemView* view, int row, bool doubleClick)
{
    const QRect cell = view->visualRect(view->model()->index(row, 0));
    // An unlaid row gives an invalid rect; QVERIFY then fails the test and leaves this helper.
    QVERIFY(cell.isValid());
    // A double-click arrives as a click, then a second press reported as a double-click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    if (doubleClick) {
        // The double-click press is followed by its release, completing the gesture the view
        // expects.
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, cell.center());
    }
}

// Closes the window without a choice in the given way.
void dismiss(TListBoxForm& form, const QString& how)
{
    if (how == QLatin1String("escape")) {
        // Escape goes to whichever view is visible, the text list or the grid.
        QWidget* focused =
            form.textList()->isVisible() ? static_cast<QWidget*>(form.textList()) : form.grid();
        QTest::keyClick(focused, Qt::Key_Escape);
    } else if (how == QLatin1String("leave")) {
        QEvent leave(QEvent::Leave);
        // Leave is sent to the text list only; no grid row in the data table uses it.
        QCoreApplication::sendEvent(form.textList(), &leave);
    } else {
        // Any other value of how deactivates the window, as a click elsewhere would.
        QEvent deactivate(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(&form, &deactivate);
    }
}

} // namespace

class ListBoxFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void preselectsTheFirstEqualTextIgnoringCase()
    {
        TListBoxForm form;
        QObject owner;
        Received received;
        // The lowercase "планшет" matches "Планшет" on row 1, because case is ignored.
        showTypes(form, owner, received, QStringLiteral("планшет"));
        QVERIFY(form.textList()->isVisible());
        QVERIFY(!form.grid()->isVisible());
        QCOMPARE(form.textList()->currentRow(), 1);
        QCOMPARE(form.width(), 120);
        QCOMPARE(form.pos(), QPoint(10, 10));
        // The same form is reopened with a text that matches nothing, which leaves no current row
        // (-1).
        showTypes(form, owner, received, QStringLiteral("інше"));
        QCOMPARE(form.textList()->currentRow(), -1);
    }

    void choosingATextHandsItBackOnceAfterClosing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click") << QStringLiteral("click");
        QTest::newRow("double-click") << QStringLiteral("double-click");
        QTest::newRow("enter") << QStringLiteral("enter");
    }

    void choosingATextHandsItBackOnceAfterClosing()
    {
        QFETCH(QString, how);
        TListBoxForm form;
        QObject owner;
        Received received;
        // Starts true and is set inside the handler, so false proves the window was already hidden
        // when the handler ran.
        bool visibleInHandler = true;
        form.ShowTextList(
            QPoint(10, 10), {}, &owner,
            [&](QListWidget* list) {
                ++received.calls;
                // No null check is needed, because every way of choosing here leaves row 2
                // current.
                received.text = list->currentItem()->text();
                visibleInHandler = form.isVisible();
            },
            Types, 120);
        if (how == QLatin1String("enter")) {
            // Enter takes the current row, so it is set first; a click sets it by itself.
            form.textList()->setCurrentRow(2);
            QTest::keyClick(form.textList(), Qt::Key_Return);
        } else {
            clickRow(form.textList(), 2, how == QLatin1String("double-click"));
        }
        QCOMPARE(received.calls, 1);
        QCOMPARE(received.text, Types[2]);
        QVERIFY(!visibleInHandler);
        QVERIFY(!form.isVisible());
    }

    void closingWithoutAChoiceHandsNothingBack_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("grid");
        QTest::newRow("text list, Escape") << QStringLiteral("escape") << false;
        QTest::newRow("text list, click elsewhere") << QStringLiteral("deactivate") << false;
        QTest::newRow("text list, mouse leaves") << QStringLiteral("leave") << false;
        QTest::newRow("grid, Escape") << QStringLiteral("escape") << true;
        QTest::newRow("grid, click elsewhere") << QStringLiteral("deactivate") << true;
    }

    void closingWithoutAChoiceHandsNothingBack()
    {
        QFETCH(QString, how);
        QFETCH(bool, grid);
        test::ScratchDatabase db;
        Dataset types(db.connection());
        // Reads the scratch database's devicename rows whose idparent is 0.
        types.setSql(QStringLiteral("select name from devicename where idparent = 0 order by id"));
        types.open();
        TListBoxForm form;
        QObject owner;
        int calls = 0;
        // Both modes use width 105 here, so only the way of closing differs between rows.
        if (grid)
            form.ShowDatasetList(
                QPoint(0, 0), &owner, [&](Dataset*) { ++calls; }, {QStringLiteral("name")}, &types,
                105);
        else
            form.ShowTextList(
                QPoint(0, 0), {}, &owner, [&](QListWidget*) { ++calls; }, Types, 105);
        QVERIFY(form.isVisible());
        dismiss(form, how);
        QVERIFY(!form.isVisible());
        // A later click on the hidden list must not reach the forgotten handler either.
        if (grid)
            clickRow(form.grid(), 0, false);
        else
            clickRow(form.textList(), 0, false);
        QCOMPARE(calls, 0);
    }

    void aHandlerWhoseOwnerIsGoneIsNotCalled()
    {
        TListBoxForm form;
        // Allocated with new so it can be deleted before the click; the guarded handler is
        // skipped, but the form still hides.
        auto* owner = new QObject;
        Received received;
        showTypes(form, *owner, received);
        delete owner;
        clickRow(form.textList(), 0, false);
        QCOMPARE(received.calls, 0);
        QVERIFY(!form.isVisible());
    }

    void listsTheDatasetColumnsAndHandsBackTheChosenRow_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click") << QStringLiteral("click");
        QTest::newRow("double-click") << QStringLiteral("double-click");
        QTest::newRow("enter") << QStringLiteral("enter");
    }

    void listsTheDatasetColumnsAndHandsBackTheChosenRow()
    {
        QFETCH(QString, how);
        test::ScratchDatabase db;
        // The inactive worker is dropped by the SQL, leaving two rows.
        db.connection().execute("INSERT INTO workers (id, name, login, active, userrole) VALUES "
                                "(1, 'Адмін', 'admin', 1, 0), (2, 'Майстер', 'tech', 1, 0), "
                                "(3, 'Звільнений', 'gone', 0, 0)");
        Dataset workers(db.connection());
        workers.setSql(
            QStringLiteral("select id, name, login from workers where active = 1 order by id"));
        workers.open();

        TListBoxForm form;
        QObject owner;
        QString chosen;
        int calls = 0;
        form.ShowDatasetList(
            QPoint(5, 5), &owner,
            [&](Dataset* source) {
                ++calls;
                // Reads login from the dataset's current row, so the choice must have moved the
                // dataset onto row 1, which gives "tech".
                chosen = source->text(QStringLiteral("login"));
            },
            {QStringLiteral("login"), QStringLiteral("name")}, &workers, 227);
        QTableView* grid = form.grid();
        QVERIFY(grid->isVisible());
        QVERIFY(!form.textList()->isVisible());
        QCOMPARE(grid->model()->rowCount(), 2);
        QCOMPARE(grid->model()->index(0, 0).data().toString(), QStringLiteral("admin"));
        QCOMPARE(grid->model()->index(1, 1).data().toString(), QStringLiteral("Майстер"));
        // Width 227 less 19, split evenly between two fields: (227 - 19) / 2 = 104 each.
        QCOMPARE(grid->columnWidth(0), (227 - 19) / 2);
        QCOMPARE(grid->columnWidth(1), (227 - 19) / 2);

        if (how == QLatin1String("enter")) {
            grid->setCurrentIndex(grid->model()->index(1, 0));
            QTest::keyClick(grid, Qt::Key_Return);
        } else {
            clickRow(grid, 1, how == QLatin1String("double-click"));
        }
        QCOMPARE(calls, 1);
        QCOMPARE(chosen, QStringLiteral("tech"));
        QVERIFY(!form.isVisible());
    }

    void theWheelMovesTheCurrentRowOfTheDataset()
    {
        test::ScratchDatabase db;
        Dataset types(db.connection());
        types.setSql(QStringLiteral("select id, name from devicename where idparent = 0"));
        types.open();
        // At least two rows are needed for the wheel to move from row 0 to row 1.
        QVERIFY(types.recordCount() > 1);
        ScriptedQuestions questions;
        TListBoxForm form;
        form.UseGridBehaviour(&questions, [] { return false; });
        QObject owner;
        form.ShowDatasetList(
            QPoint(0, 0), &owner, [](Dataset*) {}, {QStringLiteral("name")}, &types, 105);
        QCOMPARE(types.currentRow(), 0);
        const QPoint centre = form.grid()->viewport()->rect().center();
        // An angle delta of -120 is one notch down, which moves the dataset's current row from 0
        // to 1.
        QWheelEvent down(centre, form.grid()->viewport()->mapToGlobal(centre), QPoint(),
                         QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(form.grid()->viewport(), &down);
        QCOMPARE(types.currentRow(), 1);
    }

    void oneFieldFillsTheWidth()
    {
        test::ScratchDatabase db;
        Dataset types(db.connection());
        types.setSql(QStringLiteral("select id, name from devicename where idparent = 0"));
        types.open();
        QVERIFY(types.recordCount() > 0);
        TListBoxForm form;
        QObject owner;
        form.ShowDatasetList(
            QPoint(0, 0), &owner, [](Dataset*) {}, {QStringLiteral("name")}, &types, 105);
        QTableView* grid = form.grid();
        QCOMPARE(grid->model()->rowCount(), types.recordCount());
        // The grid's column 0 shows name, which is column 1 of the dataset because id comes first.
        QCOMPARE(grid->model()->index(0, 0).data().toString(), types.textAt(0, 1));
        // A single field takes all the width: 105 - 19 = 86.
        QCOMPARE(grid->columnWidth(0), 105 - 19);
        // Every dataset column not listed, id here, is hidden.
        for (int column = 1; column < grid->model()->columnCount(); ++column)
            QVERIFY(grid->isColumnHidden(column));
    }
};

QTEST_MAIN(ListBoxFormTest)
#include "list_box_form_test.moc"
