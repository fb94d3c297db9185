// The statistics and efficiency windows against the real server: who may choose a
// technician, the sections filled from a run off the interface thread, the chart's lines and
// gaps, and the CSV, PNG and PDF files as other programs read them.

#include "app/desk_data.h"
#include "catalogues/jobbers_form.h"
#include "data/background_task.h"
#include "data/dataset.h"
#include "locale/locales.h"
#include "repair_history.h"
#include "statistics/personal_stats_form.h"
#include "statistics/visual_report_form.h"
#include "statistics/widgets/efficiency_chart.h"
#include "statistics/widgets/period_fields.h"
#include "support/test_server.h"
#include "ui/image_tab.h"
#include "ui/scripted_questions.h"
#include "ui/tab_strip.h"
#include "users/db_user.h"
#include "users/session.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace mendora;

namespace {

// The ids, logins and names match the workers rows that RepairHistory inserts, so the windows find
// these users on the server.
const TDBUser::TRow Administrator{"1", "admin", "Адмін", "0", "323584"};
const TDBUser::TRow Technician{"3", "tech", "Петренко", "0", "2"};
const QDate Day(2014, 3, 10);

// What an independent reader makes of a file: the output of a Python snippet or a tool.
QString readBack(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // If the process fails to start, runs past 30 seconds or exits non-zero, the result is
    // "failed: " plus its standard error, so a failed comparison shows why.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromUtf8(process.readAllStandardError());
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString cell(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    // A cell with no item compares as an empty string instead of dereferencing null.
    return item ? item->text() : QString();
}

} // namespace

// Every fixture is held in a unique_ptr so that init can build fresh ones for each test and
// cleanup can destroy them in a set order.
class StatisticsWindowsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScratchDatabase> db;
    std::unique_ptr<test::RepairHistory> history;
    std::unique_ptr<DeskData> desk;
    std::unique_ptr<ScriptedQuestions> questions;
    std::unique_ptr<TPersonalStatsForm> stats;
    std::unique_ptr<TVisualReportForm> visual;

    // Hiding and then showing the window makes it open again for the user just loaded, which the
    // chooser test relies on.
    void logIn(const TDBUser::TRow& row)
    {
        CurrentUser().LoadFromRow(row);
        stats->hide();
        stats->show();
    }
    void setPeriod(PeriodFields* period, const QString& from, const QString& to)
    {
        period->fromBox()->setText(from);
        period->toBox()->setText(to);
    }
    // Uses the default locale's short date format, the text the period fields take, which is
    // Ukrainian after initTestCase.
    QString day(QDate date) const { return QLocale().toString(date, QLocale::ShortFormat); }

private Q_SLOTS:
    // Dates and decimals as a Ukrainian desk writes them.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Ukrainian, QLocale::Ukraine)); }

    // The database comes first, and the desk data connects to it and opens before the forms are
    // built, because the forms take its users and statistics. The administrator is loaded before
    // the window is shown.
    void init()
    {
        Locales().SetLanguageQuiet(1058);
        db = std::make_unique<test::ScratchDatabase>(false);
        history = std::make_unique<test::RepairHistory>(db->connection());
        desk = std::make_unique<DeskData>(CurrentSession());
        desk->dm.Connect(db->params());
        desk->dm.OpenAfterLogin();
        questions = std::make_unique<ScriptedQuestions>();
        // Captures this, so each call returns the current test's database parameters.
        const auto server = [this] { return db->params(); };
        stats =
            std::make_unique<TPersonalStatsForm>(server, desk->users, desk->statistics, *questions);
        visual =
            std::make_unique<TVisualReportForm>(server, desk->users, desk->statistics, *questions);
        CurrentUser().LoadFromRow(Administrator);
        stats->show();
        QVERIFY(QTest::qWaitForWindowExposed(stats.get()));
    }

    // Objects are destroyed in the reverse order of init, so the forms go before the questions and
    // desk data they were given, and the desk data goes before the database. The current user is
    // cleared so the next test starts with none.
    void cleanup()
    {
        visual.reset();
        stats.reset();
        questions.reset();
        desk.reset();
        history.reset();
        db.reset();
        CurrentUser().Clear();
    }

    // The window opens for the logged-in user; only the full administrator sees and uses
    // the technician chooser.
    void onlyTheAdministratorChoosesAnotherTechnician()
    {
        // A technician sees their own name and id, the chooser is hidden, and clicking it does not
        // bring up a visible list.
        logIn(Technician);
        QCOMPARE(stats->technicianBox()->text(), QStringLiteral("Петренко"));
        QCOMPARE(stats->technicianId(), 3);
        QVERIFY(!stats->chooserButton()->isVisible());
        stats->chooserButton()->click();
        QVERIFY(!stats->technicianList() || !stats->technicianList()->isVisible());

        logIn(Administrator);
        QCOMPARE(stats->technicianBox()->text(), QStringLiteral("Адмін"));
        QVERIFY(stats->chooserButton()->isVisible());
        stats->chooserButton()->click();
        TJobbersForm* list = stats->technicianList();
        QVERIFY(list && list->isVisible());
        QAbstractItemModel* names = list->list()->model();
        // The name may sit in any column of the list's model, so column 0 is searched first and
        // then the others until a match is found.
        const QModelIndexList found = names->match(names->index(0, 0), Qt::DisplayRole,
                                                   QStringLiteral("Коваль"), 1, Qt::MatchExactly);
        QModelIndex name = found.value(0);
        for (int column = 1; !name.isValid() && column < names->columnCount(); ++column)
            name = names
                       ->match(names->index(0, column), Qt::DisplayRole, QStringLiteral("Коваль"),
                               1, Qt::MatchExactly)
                       .value(0);
        QVERIFY(name.isValid());
        // The double-click is emitted directly on the found index, choosing Коваль with id 4,
        // while the second technician box stays empty.
        Q_EMIT list->list()->doubleClicked(name);
        QCOMPARE(stats->technicianBox()->text(), QStringLiteral("Коваль"));
        QCOMPARE(stats->technicianId(), 4);
        QCOMPARE(stats->technicianBox(1)->text(), QString());
    }

    // A refresh runs off the interface thread: the window keeps answering, a second refresh
    // meanwhile is ignored, and the section fills when the run ends.
    void aRefreshRunsInTheBackgroundAndASecondOneIsIgnored()
    {
        // Technician 1 gets three works at 100 and one free work, all issued and done on Day.
        for (int i = 0; i < 4; ++i)
            history->work(history->issued(Day), 1, i < 3 ? "100.00" : "0.00", Day);
        setPeriod(stats->period(), day(Day), day(Day));
        QSignalSpy ended(stats->findChild<BackgroundTask*>(), &BackgroundTask::finished);

        // A second connection holds a write lock on mobileworks, so the query blocks and the run
        // stays in progress while the test clicks again.
        Connection blocker;
        blocker.open(db->params());
        blocker.execute("LOCK TABLES mobileworks WRITE");
        stats->refreshButton(StatsSection::Issued)->click();
        QVERIFY(stats->isRunning());
        QCOMPARE(stats->statusLabel()->text(), QStringLiteral("Виконується запит ..."));
        stats->refreshButton(StatsSection::Completed)->click();
        // After 100 ms the form is still running, because the first query is still blocked and the
        // second click started nothing.
        QTest::qWait(100);
        QVERIFY(stats->isRunning());
        // Releasing the lock lets the blocked query finish, and waitForRun waits for the section
        // to fill.
        blocker.execute("UNLOCK TABLES");
        stats->waitForRun();

        // Exactly one finished signal shows that only the issued run took place.
        QCOMPARE(ended.count(), 1);
        QVERIFY(stats->statusLabel()->text().contains(QStringLiteral("Запит виконано за: ")));
        const QTableWidget* summary = stats->issuedSummary();
        QCOMPARE(cell(summary, 0, 0), QStringLiteral("Видані роботи, кількість"));
        // The expected cells follow from three works at 100 and one at 0: 1 free, 4 in all, a 75 %
        // paid share, 300 of works, and 75 as 300 over four.
        QCOMPARE(cell(summary, 1, 1), QStringLiteral("1"));
        QCOMPARE(cell(summary, 3, 1), QStringLiteral("4"));
        QCOMPARE(cell(summary, 4, 1), QStringLiteral("75"));
        QCOMPARE(cell(summary, 6, 1), QStringLiteral("300"));
        QCOMPARE(cell(summary, 6, 2), QStringLiteral("75"));
        QCOMPARE(stats->issuedGrid()->model()->rowCount(), 1);
        // The completed section was not run by the ignored click.
        QCOMPARE(stats->completedGrid()->model()->rowCount(), 0);
        QCOMPARE(cell(stats->completedSummary(), 1, 1), QString());

        // A date that is no date says so and runs nothing.
        stats->period()->fromBox()->setText(QStringLiteral("32.13.2014"));
        questions->answer(MessageResult::Ok);
        stats->refreshButton(StatsSection::Repair)->click();
        QVERIFY(!stats->isRunning());
        QCOMPARE(questions->asked().size(), 1);
        QCOMPARE(questions->asked().first().kind, MessageKind::Error);
    }

    // The shown report as CSV and the chart as PNG and PDF, read back by other programs.
    void reportsAndChartsSaveToFilesOthersRead()
    {
        // Technician 1 has 1000 of works and 250 of parts on an order issued on Day, plus 500 of
        // works done on Day on an order issued a month later.
        const int cycle = history->issued(Day);
        history->work(cycle, 1, "1000.00", Day);
        history->part(cycle, 1, "250.00", QDateTime(Day, QTime(10, 0)));
        history->work(history->issued(Day.addMonths(1)), 1, "500.00", Day);
        setPeriod(stats->period(), day(Day), day(Day.addMonths(2)));
        stats->RunTechnicianStats(StatsSection::All);
        stats->waitForRun();

        QTemporaryDir folder;
        const QString csv = folder.filePath(QStringLiteral("issued.csv"));
        // An empty string means the file was written without error.
        QCOMPARE(stats->SaveReportCsv(csv), QString());
        // Python's csv reader reads the file as UTF-8. The first data row should hold 1500 of
        // works, 250 of parts and 1750 together, with twelve rows in all and a "Разом" row last.
        QCOMPARE(readBack(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral("-c"),
                           QStringLiteral("import csv,sys\n"
                                          "rows = list(csv.reader(open(sys.argv[1], "
                                          "encoding='utf-8', newline='')))\n"
                                          "print(rows[0][1], rows[1][2], rows[1][3], rows[1][4], "
                                          "len(rows), rows[-1])"),
                           csv}),
                 QStringLiteral("К-сть 1500 250 1750 12 ['Разом', '1750', '875']"));

        // On the charts tab, comparison is ticked and the second row gets technician 1 with a
        // one-day period, so both lines are active after the refresh.
        stats->mainTabs()->tab(TPersonalStatsForm::ChartsTab)->activate();
        stats->compareBox()->setChecked(true);
        stats->setTechnician(1, 1, QStringLiteral("Адмін"));
        setPeriod(stats->period(1), day(Day), day(Day));
        stats->RefreshChart();
        stats->waitForRun();
        EfficiencyChart* chart = stats->chart();
        QVERIFY(chart->isLineActive(0) && chart->isLineActive(1));
        // Both months against their average of 750: +33.3 % and -33.3 %.
        QCOMPARE(chart->segments(0).size(), 1);
        QCOMPARE(chart->segments(0).first()->count(), 2);
        QCOMPARE(chart->pointsTable()->rowCount(), 2);
        // The percent is written with a comma, the Ukrainian decimal separator.
        QCOMPARE(cell(chart->pointsTable(), 0, 1), QStringLiteral("33,3%"));

        const QString png = folder.filePath(QStringLiteral("chart.png"));
        const QString pdf = folder.filePath(QStringLiteral("chart.pdf"));
        QCOMPARE(chart->savePng(png), QString());
        QCOMPARE(chart->savePdf(pdf), QString());
        // Checks the eight-byte PNG signature and that the width in the header is over 100 pixels.
        QCOMPARE(readBack(QStringLiteral("/usr/bin/python3"),
                          {QStringLiteral("-c"),
                           QStringLiteral("import struct,sys\n"
                                          "data = open(sys.argv[1], 'rb').read(24)\n"
                                          "print(data[:8] == b'\\x89PNG\\r\\n\\x1a\\n', "
                                          "struct.unpack('>II', data[16:24])[0] > 100)"),
                           png}),
                 QStringLiteral("True True"));
        // pdftotext writes the PDF's text to standard output, which must hold the chart title and
        // the start date.
        const QString pdfText = readBack(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QVERIFY2(pdfText.contains(QStringLiteral("Дохідність роботи")), qPrintable(pdfText));
        QVERIFY2(pdfText.contains(day(Day)), qPrintable(pdfText));

        // Back on the reports the comparison is off.
        stats->mainTabs()->tab(TPersonalStatsForm::ReportsTab)->activate();
        QVERIFY(!stats->compareBox()->isChecked());
    }

    // The efficiency window: a ticked first row without a technician stops the refresh
    // before either line; only a ticked, complete second row draws only the second line; a
    // month without works is a gap.
    void theEfficiencyWindowDrawsTheTickedCompleteRows()
    {
        // Technician 3 has 300 in January (100 and 200), 100 in February and 100 in April, and
        // nothing in March.
        for (const int month : {1, 2, 4})
            history->work(history->issued(QDate(2014, month, 15)), 3, "100.00");
        history->work(history->issued(QDate(2014, 1, 16)), 3, "200.00");
        visual->show();
        setPeriod(visual->period(0), day(QDate(2014, 1, 1)), day(QDate(2014, 12, 31)));
        setPeriod(visual->period(1), day(QDate(2014, 1, 1)), day(QDate(2014, 12, 31)));
        // Only the second row gets a technician; the first row has none.
        visual->setTechnician(1, 3, QStringLiteral("Петренко"));
        visual->rowBox(0)->setChecked(true);
        visual->rowBox(1)->setChecked(true);
        QSignalSpy changed(&desk->statistics, &StatisticsModule::lineChanged);
        visual->refreshButton()->click();
        // A ticked first row without a technician stops the refresh: nothing runs, no lineChanged
        // is emitted and neither line is active.
        QVERIFY(!visual->isRunning());
        QCOMPARE(changed.count(), 0);
        QVERIFY(!visual->chart()->isLineActive(0) && !visual->chart()->isLineActive(1));

        visual->rowBox(0)->setChecked(false);
        // With the first row unticked, only the second row runs, and it emits one lineChanged.
        visual->refreshButton()->click();
        visual->waitForRun();
        QCOMPARE(changed.count(), 1);
        QVERIFY(!visual->chart()->isLineActive(0));
        QVERIFY(visual->chart()->isLineActive(1));
        QVERIFY(visual->chart()->segments(0).isEmpty());
        // January and February, then April after the gap of March.
        const QList<QLineSeries*> pieces = visual->chart()->segments(1);
        QCOMPARE(pieces.size(), 2);
        QCOMPARE(pieces.at(0)->count(), 2);
        // The average of 300, 100 and 100 is 166.67, so April's 100 is -40 %.
        QCOMPARE(pieces.at(1)->at(0), QPointF(4, -40));
        // The line is named after its period and technician on one line.
        QCOMPARE(pieces.at(0)->name(), day(QDate(2014, 1, 1)) + QStringLiteral(" - ") +
                                           day(QDate(2014, 12, 31)) + QStringLiteral(", Петренко"));
    }
};

QTEST_MAIN(StatisticsWindowsTest)
#include "statistics_windows_test.moc"
