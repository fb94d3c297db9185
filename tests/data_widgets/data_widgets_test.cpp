#include "data/connection.h"
#include "data/conversion_error.h"
#include "data/database_error.h"
#include "data/dataset.h"
#include "data/dataset_model.h"
#include "data/db_bit_field.h"
#include "data/widgets/check_box_bit_field.h"
#include "data/widgets/error_reporting_application.h"
#include "data/widgets/focus_next.h"
#include "data/widgets/grid_hook.h"
#include "data/widgets/title_sorting.h"
#include "support/test_server.h"
#include "ui/scripted_questions.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using namespace mendora;

namespace {

class RecordingApplication : public ErrorReportingApplication
{
public:
    using ErrorReportingApplication::ErrorReportingApplication;
    QStringList errors;

protected:
    void showError(const QString& text) override { errors.append(text); }
};

class Thrower : public QObject
{
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw DatabaseError(QStringLiteral("Table 'x' doesn't exist"));
        if (e->type() == QEvent::Type(QEvent::User + 1))
            throw ConversionError(QStringLiteral("\"abc\" не є цілим числом"));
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
        db = std::make_unique<test::ScratchDatabase>(false);
        connection.open(db->params());
    }

    void init()
    {
        db->connection().execute(
            "DELETE FROM workers; INSERT INTO workers (id, name, active) VALUES "
            "(1, 'b', 1), (2, 'a', 0), (3, 'c', 1)");
    }

    void errorsEndTheCommandAndReachTheErrorBox()
    {
        auto* app = static_cast<RecordingApplication*>(qApp);
        app->errors.clear();
        Thrower thrower;
        QEvent first(QEvent::User);
        QEvent second(QEvent::Type(QEvent::User + 1));
        QCoreApplication::sendEvent(&thrower, &first);
        QCoreApplication::sendEvent(&thrower, &second);
        QCOMPARE(app->errors, QStringList({QStringLiteral("Table 'x' doesn't exist"),
                                           QStringLiteral("\"abc\" не є цілим числом")}));
    }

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
        new GridHook(&grid, &workers, &questions, [&] { return administrator; });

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

    void checkBoxesFollowTheBitsAndSetThemWhenClicked()
    {
        db->connection().execute("UPDATE workers SET rights = 5 WHERE id = 1");
        Dataset workers(connection);
        workers.setTable(QStringLiteral("workers"));
        workers.open();
        TDBBitField rights(&workers, QStringLiteral("rights"));
        QCheckBox one, two, four;
        CheckBoxBitField boxes({&one, &two, &four});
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

    void cleanupTestCase()
    {
        connection.close();
        db.reset();
    }

private:
    std::unique_ptr<test::ScratchDatabase> db;
    Connection connection;
};

int main(int argc, char** argv)
{
    RecordingApplication app(argc, argv);
    DataWidgetsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "data_widgets_test.moc"
