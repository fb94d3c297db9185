/*
 * A Qt Test suite for the data-aware widgets. It covers the application's error box, the grid
 * hook's Ctrl+Delete and wheel handling, title-click sorting, bit-field check boxes, focus moves,
 * and the length limits of bound edits and memos. main creates a RecordingApplication, so each
 * error the application would show is collected in a list instead of a dialog. initTestCase opens
 * one scratch database and a shared Connection, and init resets the workers table to three rows
 * before each test. The length tests build their own scratch databases, because they convert
 * tables to latin1.
 */
#include "data/connection.h"
#include "data/conversion_error.h"
#include "data/database_error.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/db_bit_field.h"
#include "data/widgets/check_box_bit_field.h"
#include "data/widgets/db_memo.h"
#include "data/widgets/error_reporting_application.h"
#include "data/widgets/field_binding.h"
#include "data/widgets/focus_next.h"
#include "data/widgets/grid_hook.h"
#include "data/widgets/title_sorting.h"
#include "support/test_server.h"
#include "ui/scripted_questions.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTextCursor>
#include <stdexcept>

using namespace mendora;

namespace {

// Collects error texts instead of showing them. Tests reach it through qApp, which works because
// main constructs this class.
class RecordingApplication : public ErrorReportingApplication
{
public:
    using ErrorReportingApplication::ErrorReportingApplication;
    QStringList errors;

protected:
    void showError(const QString& text) override { errors.append(text); }
};

// Throws a different exception type for each of four user event types. Sending these events
// through QCoreApplication exercises the application's handling of each kind.
class Thrower : public QObject
{
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw DatabaseError(QStringLiteral("Table 'x' doesn't exist"));
        if (e->type() == QEvent::Type(QEvent::User + 1))
            throw ConversionError(QStringLiteral("\"abc\" не є цілим числом"));
        if (e->type() == QEvent::Type(QEvent::User + 2))
            throw std::runtime_error("vector::at");
        if (e->type() == QEvent::Type(QEvent::User + 3))
            throw 42;
        return QObject::event(e);
    }
};

} // namespace

class DataWidgetsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // One database for the whole class; each test opens its own Datasets on the shared
        // connection.
        db = std::make_unique<test::ScratchDatabase>(false);
        connection.open(db->params());
    }

    void init()
    {
        // Each test starts from ids 1 'b' active, 2 'a' inactive and 3 'c' active, so sorting by
        // name gives a, c's order as a, b, c and the first row is id 1.
        db->connection().executeScript(
            "DELETE FROM workers; INSERT INTO workers (id, name, active) VALUES "
            "(1, 'b', 1), (2, 'a', 0), (3, 'c', 1)");
    }

    // Each sendEvent returns although event() threw, and the next one still runs. DatabaseError
    // and ConversionError show their own text. Other exceptions get a fixed prefix, followed by
    // what() for a std::runtime_error and by nothing for an int.
    void errorsEndTheCommandAndReachTheErrorBox()
    {
        auto* app = static_cast<RecordingApplication*>(qApp);
        app->errors.clear();
        Thrower thrower;
        QEvent first(QEvent::User);
        QEvent second(QEvent::Type(QEvent::User + 1));
        QCoreApplication::sendEvent(&thrower, &first);
        QCoreApplication::sendEvent(&thrower, &second);
        // Any other exception is shown too, and the program goes on.
        QEvent third(QEvent::Type(QEvent::User + 2));
        QEvent fourth(QEvent::Type(QEvent::User + 3));
        QCoreApplication::sendEvent(&thrower, &third);
        QCoreApplication::sendEvent(&thrower, &fourth);
        QCOMPARE(app->errors,
                 QStringList({QStringLiteral("Table 'x' doesn't exist"),
                              QStringLiteral("\"abc\" не є цілим числом"),
                              QStringLiteral("Внутрішня помилка програми; команду перервано: "
                                             "vector::at"),
                              QStringLiteral("Внутрішня помилка програми; команду перервано: ")}));
    }

    // A non-administrator is refused with a message and nothing is deleted. An administrator is
    // asked to confirm: Cancel keeps the row, and Ok removes it from both the dataset and the
    // server table.
    void ctrlDeleteNeedsTheAdministratorAndAConfirmation()
    {
        Dataset workers(connection);
        workers.setTable(QStringLiteral("workers"));
        workers.open();
        DatasetModel model(&workers);
        QTableView grid;
        grid.setModel(&model);
        ScriptedQuestions questions;
        bool administrator = false;
        // The lambda captures administrator by reference, so each key press sees the flag's
        // current value.
        new GridHook(&grid, &workers, &questions, [&] { return administrator; });

        // The answer is set before the press that asks. asked() lists questions in order, so the
        // second press's question is at index 1.
        questions.answer(MessageResult::Ok);
        QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(questions.asked().value(0).text,
                 QStringLiteral("У вас немає прав доступу для виконання цієї операції"));
        QCOMPARE(workers.recordCount(), 3);

        administrator = true;
        questions.answer(MessageResult::Cancel);
        QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(questions.asked().value(1).text, QStringLiteral("Видалити запис?"));
        QCOMPARE(workers.recordCount(), 3);

        questions.answer(MessageResult::Ok);
        QTest::keyClick(&grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(workers.recordCount(), 2);
        QCOMPARE(db->connection().queryValue("SELECT COUNT(*) FROM workers"), QByteArray("2"));
    }

    // A wheel delta of -120 moves down one row and sets the dataset's tag to -2; +120 moves up and
    // sets it to -1. At the first row the position stays put.
    void theWheelMovesOneRowAndMarksTheDirection()
    {
        Dataset workers(connection);
        workers.setTable(QStringLiteral("workers"));
        workers.open();
        QTableView grid;
        DatasetModel model(&workers);
        grid.setModel(&model);
        ScriptedQuestions questions;
        new GridHook(&grid, &workers, &questions, [] { return false; });
        // The wheel event goes to the viewport, which is the widget where a QTableView receives
        // wheel input.
        auto turn = [&](int delta) {
            QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), {}, QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(grid.viewport(), &wheel);
        };
        turn(-120);
        QCOMPARE(workers.currentRow(), 1);
        QCOMPARE(workers.tag, -2);
        turn(120);
        QCOMPARE(workers.currentRow(), 0);
        QCOMPARE(workers.tag, -1);
        turn(120); // already at the first row
        QCOMPARE(workers.currentRow(), 0);
    }

    // Column 1 shows visualname, which sorts by the stored name field, while visualnothing in
    // column 2 has no stored field. Three clicks on one title cycle ascending, descending and
    // unsorted, each with its own header colour; white marks an unsorted title.
    void titleClicksCycleThroughAscendingDescendingAndUnsorted()
    {
        Dataset workers(connection);
        workers.setTable(QStringLiteral("workers"));
        workers.open();
        DatasetModel model(&workers);
        model.setFields(
            {QStringLiteral("id"), QStringLiteral("visualname"), QStringLiteral("visualnothing")});
        QTableView grid;
        grid.setModel(&model);
        TitleSorting sorting(&grid, &model);
        const int name = workers.fieldIndex(QStringLiteral("name"));

        sorting.titleClicked(1);
        QCOMPARE(workers.sortField(), QStringLiteral("name"));
        QCOMPARE(workers.textAt(0, name), QStringLiteral("a"));
        QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
                 QColor(0x195BF5));
        sorting.titleClicked(1);
        QVERIFY(workers.isSortDescending());
        QCOMPARE(workers.textAt(0, name), QStringLiteral("c"));
        QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
                 QColor(0x063EBD));
        sorting.titleClicked(1);
        QVERIFY(workers.sortField().isEmpty());
        QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
                 QColor(Qt::white));

        sorting.titleClicked(2); // no such stored column: nothing happens
        QVERIFY(workers.sortField().isEmpty());
        sorting.titleClicked(1);
        sorting.titleClicked(0); // another column takes over; the old title turns white
        QCOMPARE(workers.sortField(), QStringLiteral("id"));
        QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
                 QColor(Qt::white));
        QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::ForegroundRole).value<QColor>(),
                 QColor(0x195BF5));
    }

    // Row 1 has rights 5, which is bits 1 and 4, so boxes one and four are checked. Clicking two
    // writes 5 | 2 = 7 to the server. Moving to row 2, whose rights are NULL, clears every box and
    // writes nothing back, as the unchanged 7 shows.
    void checkBoxesFollowTheBitsAndSetThemWhenClicked()
    {
        db->connection().execute("UPDATE workers SET rights = 5 WHERE id = 1");
        Dataset workers(connection);
        workers.setTable(QStringLiteral("workers"));
        workers.open();
        TDBBitField rights(&workers, QStringLiteral("rights"));
        QCheckBox one, two, four;
        CheckBoxBitField boxes({&one, &two, &four});
        // Boxes and bits pair in the same order. After connectTo, a user's click reaches the
        // field, and Refresh loads the current row into the boxes.
        rights.Bind(boxes.boxes(), {1, 2, 4});
        boxes.connectTo(&rights);
        rights.Refresh();
        QVERIFY(one.isChecked());
        QVERIFY(!two.isChecked());
        QVERIFY(four.isChecked());
        two.click(); // as the user does; setChecked from the data sends no click
        QCOMPARE(db->connection().queryValue("SELECT rights FROM workers WHERE id = 1"),
                 QByteArray("7"));
        workers.next(); // rights NULL: every box clears
        rights.Refresh();
        QVERIFY(!one.isChecked() && !two.isChecked() && !four.isChecked());
        QCOMPARE(db->connection().queryValue("SELECT rights FROM workers WHERE id = 1"),
                 QByteArray("7"));
    }

    // Focus moves from the given widget to the next one in the list and wraps from the last to the
    // first. A widget outside the list sends focus to the first. The window is shown and active
    // first, so focusWidget reports each move.
    void focusMovesToTheNextControlAndWraps()
    {
        QWidget window;
        auto* a = new QLineEdit(&window);
        auto* b = new QLineEdit(&window);
        auto* outside = new QLineEdit(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        FocusNext(a, {a, b});
        QCOMPARE(QApplication::focusWidget(), b);
        FocusNext(b, {a, b});
        QCOMPARE(QApplication::focusWidget(), a);
        FocusNext(outside, {a, b});
        QCOMPARE(QApplication::focusWidget(), a);
    }

    // A box bound to a column takes no more than the column holds, so that the post
    // succeeds: a VARCHAR counts characters (Cyrillic ones too), a TEXT its bytes in the
    // column's character set, a memo's line break the two characters it is stored as. The
    // old desks' latin1 columns hold one byte per character.
    void boundBoxesTakeNoMoreThanTheColumnHolds_data()
    {
        QTest::addColumn<bool>("oldDesk");
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("inMemo");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<int>("kept");
        // 150 Cyrillic letters, more than VARCHAR(100) takes.
        const QString cyrillicName = QString(150, u'Ж');
        QTest::newRow("Cyrillic into VARCHAR(100)")
            << false << "name" << false << cyrillicName << 100;
        // Each line of three letters and a break is stored as five characters, since the break
        // becomes \r\n; 20 lines fill the 100.
        QTest::newRow("lines into VARCHAR(100)")
            << false << "name" << true << QStringLiteral("абв\n").repeated(30) << 100;
        // TEXT holds 65535 bytes: 65535 Latin letters, or 32767 Cyrillic letters at two UTF-8
        // bytes each (65534 bytes). On a latin1 old desk each letter is one byte, so 65535
        // Cyrillic letters fit.
        QTest::newRow("Latin into TEXT")
            << false << "memo" << true << QString(70000, u'a') << 65535;
        QTest::newRow("Cyrillic into TEXT")
            << false << "memo" << true << QString(70000, u'ж') << 32767;
        QTest::newRow("old desk: Cyrillic into VARCHAR(100)")
            << true << "name" << false << cyrillicName << 100;
        QTest::newRow("old desk: Cyrillic into TEXT")
            << true << "memo" << true << QString(70000, u'ж') << 65535;
    }

    void boundBoxesTakeNoMoreThanTheColumnHolds()
    {
        QFETCH(bool, oldDesk);
        QFETCH(QString, field);
        QFETCH(bool, inMemo);
        QFETCH(QString, pasted);
        QFETCH(int, kept);
        // Its own database, because converting tables to latin1 would affect the other tests.
        test::ScratchDatabase scratch(false);
        if (oldDesk) {
            for (const char* table : {"maindatabase", "workers"})
                scratch.connection().execute(QByteArray("ALTER TABLE ") + table +
                                             " CONVERT TO CHARACTER SET latin1");
        }
        scratch.connection().execute("INSERT INTO workers (id, name, active) VALUES (1, '', 1)");
        Connection desk;
        desk.open(scratch.params());
        QCOMPARE(desk.codec().kind(), oldDesk ? TextKind::Windows1251InLatin1 : TextKind::Unicode);
        Dataset workers(desk);
        workers.setTable(QStringLiteral("workers"));
        workers.open();
        QWidget window;
        auto* edit = new QLineEdit(&window);
        auto* memo = new TDBMemo(&window);
        FieldBinding binding(&workers);
        if (inMemo)
            memo->setDataField(&workers, field);
        else
            binding.bind(edit, field);
        window.show();

        QGuiApplication::clipboard()->setText(pasted);
        // The paste is cut to fit. The key press of ї that follows must then be refused, because
        // the field is already full.
        inMemo ? memo->paste() : edit->paste();
        // Typing at the limit adds nothing either.
        QTest::sendKeyEvent(QTest::Click, inMemo ? static_cast<QWidget*>(memo) : edit,
                            Qt::Key_unknown, QStringLiteral("ї"), Qt::NoModifier);
        const QString stored = workers.text(field);
        // size() counts characters of the stored text, with each break as \r\n, so it equals the
        // column's limit in kept.
        QCOMPARE(stored.size(), kept);
        // With \r\n turned back into \n, the stored text is a prefix of the pasted one, so the
        // paste lost only its end.
        QVERIFY(pasted.startsWith(
            QString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))));
        workers.post();
        // CHAR_LENGTH on the server confirms the post stored every kept character.
        QCOMPARE(desk.queryValue("SELECT CHAR_LENGTH(" + field.toLatin1() +
                                 ") FROM workers WHERE id = 1"),
                 QByteArray::number(kept));
        // The row read back after refresh equals the text held before the post.
        workers.refresh();
        QCOMPARE(workers.text(field), stored);
    }

    // A paste into the middle of a memo loses its own end, not the memo's.
    void aPasteKeepsTheTextAfterIt()
    {
        // The starting name has 14 characters.
        test::ScratchDatabase scratch(false);
        scratch.connection().execute(
            "INSERT INTO workers (id, name, active) VALUES (1, 'Початок кінець', 1)");
        Connection desk;
        desk.open(scratch.params());
        Dataset workers(desk);
        workers.setTable(QStringLiteral("workers"));
        workers.open();
        TDBMemo memo;
        memo.setDataField(&workers, QStringLiteral("name"));
        memo.show();
        QTextCursor cursor = memo.textCursor();
        // Position 8 is just after the first word and its space.
        cursor.setPosition(8);
        memo.setTextCursor(cursor);
        QGuiApplication::clipboard()->setText(QString(200, u'щ'));
        memo.paste();
        // 100 - 14 = 86 of the 200 pasted letters fit; they are inserted at the cursor, and the
        // existing last word is kept.
        QCOMPARE(workers.text(QStringLiteral("name")),
                 QStringLiteral("Початок ") + QString(86, u'щ') + QStringLiteral("кінець"));
        // The cursor ends after the inserted letters: 8 + 86 = 94.
        QCOMPARE(memo.textCursor().position(), 94);
        workers.post();

        // A line appended from a pick list is cut at the limit as well.
        memo.AppendLine(QString(20, u'ю'));
        // The field was already full, and the appended line still leaves it at 100 characters.
        QCOMPARE(workers.text(QStringLiteral("name")).size(), 100);
        workers.post();
    }

    void cleanupTestCase()
    {
        // The shared connection is closed before the scratch database object is destroyed.
        connection.close();
        db.reset();
    }

private:
    // Held by pointer because it is created in initTestCase, not when the test object is
    // constructed.
    std::unique_ptr<test::ScratchDatabase> db;
    Connection connection;
};

int main(int argc, char** argv)
{
    // Must be RecordingApplication, since the error test casts qApp to it. qExec runs the private
    // slots in order, calling init before each test slot.
    RecordingApplication app(argc, argv);
    DataWidgetsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "data_widgets_test.moc"
