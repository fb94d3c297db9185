/*
 * Draws the monthly efficiency of up to two technicians on one chart, each row with its own
 * technician and period. The series are stored in StatisticsModule. Refresh reads the ticked rows,
 * runs MonthlyEfficiencyQuery for each on the BackgroundTask thread and stores the results with
 * setLine, whose lineChanged signal then redraws the chart. The technician list and the calendar
 * are built on first use, and the destructor waits for the task.
 */
#include "statistics/visual_report_form.h"

#include "catalogues/jobbers_form.h"
#include "data/background_task.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "locale/text_registration.h"
#include "statistics/statistics_module.h"
#include "statistics/widgets/efficiency_chart.h"
#include "statistics/widgets/period_fields.h"
#include "ui/accessibility.h"
#include "ui/command_errors.h"
#include "ui/date_form.h"
#include "ui/question_service.h"
#include "ui/window_chrome.h"
#include "users/users_module.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace mendora {

namespace {} // namespace

TVisualReportForm::TVisualReportForm(std::function<ConnectionParams()> server, UsersModule& users,
                                     StatisticsModule& statistics, QuestionService& questions,
                                     QWidget* parent)
    : QWidget(parent, Qt::Window), m_task(new BackgroundTask(std::move(server), this)),
      m_users(users), m_statistics(statistics), m_questions(questions),
      m_chrome(new TWindowChrome(this, {WindowMove::System, WindowSnap::Windows, false}))
{
    setObjectName(QStringLiteral("VisualReportForm"));
    setWindowTitle(QStringLiteral("Ефективність роботи"));
    resize(640, 480);
    auto* layout = new QVBoxLayout(this);
    // The top margin clears TitleStripHeight, leaving room for the title strip.
    layout->setContentsMargins(8, TitleStripHeight + 6, 8, 6);
    layout->addWidget(buildRow(0));
    layout->addWidget(buildRow(1));
    m_chart = new EfficiencyChart({u"Ефективність роботи",
                                   Qt::white,
                                   Qt::black,
                                   {QColor(0xFF, 0x00, 0x00), QColor(0x00, 0x80, 0x00)},
                                   true},
                                  this);
    layout->addWidget(m_chart, 1);
    m_refresh = new QPushButton(QStringLiteral("Оновити дані"), this);
    m_refresh->setObjectName(QStringLiteral("Refresh"));
    layout->addLayout(ChartButtonRow(*m_chart, this, m_questions, m_refresh));
    connect(m_refresh, &QPushButton::clicked, this, &TVisualReportForm::Refresh);
    // The line's current visibility is kept, so data stored by another window changes what is
    // drawn but not which lines are shown.
    connect(&m_statistics, &StatisticsModule::lineChanged, this, [this](int index) {
        m_chart->setLine(index, m_statistics.line(index), m_chart->isLineActive(index));
    });

    TextRegistration texts;
    texts.windowTitle(this);
    texts.messages({u"Ефективність роботи"});
    texts.onLanguageChange(this, [this] { m_chart->retranslate(); });
}

TVisualReportForm::~TVisualReportForm()
{
    // Blocks until background work ends; the worker lambda writes m_results through this, so it
    // must finish before the members go away.
    m_task->wait();
}

QWidget* TVisualReportForm::buildRow(int row)
{
    auto* line = new QWidget(this);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* box = new QCheckBox(QStringLiteral("Майстер"), line);
    box->setObjectName(QStringLiteral("Technician%1Shown").arg(row + 1));
    auto* technician = new QLineEdit(line);
    technician->setObjectName(QStringLiteral("Technician%1").arg(row + 1));
    technician->setReadOnly(true);
    technician->setFixedWidth(150);
    SetAccessibleCaption(technician, row == 0 ? u"Перший майстер" : u"Другий майстер", false);
    auto* choose = new QToolButton(line);
    choose->setObjectName(QStringLiteral("ChooseTechnician%1").arg(row + 1));
    choose->setText(QStringLiteral("…"));
    choose->setFixedSize(20, 20);
    SetAccessibleCaption(choose, u"Вибрати майстра");
    connect(choose, &QToolButton::clicked, this, [this, row] { chooseTechnician(row); });
    auto* issued = new QLabel(QStringLiteral("Видано"), line);
    // Both rows share one calendar, which calendar() creates on first use.
    m_periods[row] = new PeriodFields([this] { return calendar(); }, false, line);
    issued->setBuddy(m_periods[row]->fromBox());
    layout->addWidget(box);
    layout->addWidget(technician);
    layout->addWidget(choose);
    layout->addWidget(issued);
    layout->addWidget(m_periods[row]);
    layout->addStretch(1);
    TextRegistration().checkBox(box).label(issued);
    m_rowBoxes[row] = box;
    m_technicianBoxes[row] = technician;
    m_chooserButtons[row] = choose;
    return line;
}

TDateForm* TVisualReportForm::calendar()
{
    if (!m_calendar)
        m_calendar = new TDateForm(this);
    return m_calendar;
}

void TVisualReportForm::setTechnician(int row, int id, const QString& name)
{
    // Only the id decides what Refresh queries; the name is only displayed.
    m_technicianIds[row] = id;
    m_technicianBoxes[row]->setText(name);
}

void TVisualReportForm::chooseTechnician(int row)
{
    // The list is created once and bound to the active workers dataset; later calls reuse it.
    if (!m_technicianList) {
        m_technicianList = new TJobbersForm(this);
        m_technicianList->setDataSource(m_users.activeWorkers());
    }
    // The dataset is opened again on every choice. A failure is reported as a read error, and no
    // list is shown.
    if (!RunReported(m_questions, failures::Read, [this] { m_users.activeWorkers()->open(); }))
        return;
    // The list pops up under this row's button and hands the pick to setTechnician for the same
    // row.
    m_technicianList->ShowForHandler(
        m_technicianList->PointUnder(m_chooserButtons[row]), this,
        [this, row](int id, const QString& name) { setTechnician(row, id, name); });
}

QPoint TVisualReportForm::PlaceBesideMain(const QRect& main, int rowLeft, QSize size)
{
    // Aligns the bottom edges. With a main bottom of 700 and a height of 480, the top is 700 + 1 -
    // 480 = 221, because QRect::bottom is one less than top + height.
    return {main.left() + rowLeft + 1, main.bottom() + 1 - size.height()};
}

void TVisualReportForm::placeBeside(const QWidget* mainWindow)
{
    if (!mainWindow)
        return;
    move(PlaceBesideMain(mainWindow->frameGeometry(), 0, frameGeometry().size()));
}

bool TVisualReportForm::isRunning() const
{
    return m_task->isRunning();
}

void TVisualReportForm::waitForRun()
{
    // Handles pending events in slices of up to 20 ms while waiting, so completion handling can
    // still run.
    while (m_task->isRunning())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void TVisualReportForm::Refresh()
{
    // A refresh while queries run is dropped, not queued.
    if (m_task->isRunning())
        return;
    const bool shown[2] = {m_rowBoxes[0]->isChecked(), m_rowBoxes[1]->isChecked()};
    // A ticked first row without its technician stops the whole refresh.
    if (shown[0] && m_technicianIds[0] == 0)
        return;
    // The second row runs only when it is ticked and has a technician; unlike the first row, a
    // missing technician only skips that row.
    const bool runs[2] = {shown[0], shown[1] && m_technicianIds[1] != 0};
    StatsPeriod periods[2];
    // Reading a period can throw for a text that is no date. RunReported shows this as a read
    // failure, and the refresh stops before the chart or the task is touched.
    if (!RunReported(m_questions, failures::Read, [&] {
            for (int row = 0; row < 2; ++row) {
                if (runs[row])
                    periods[row] = m_periods[row]->period();
            }
        }))
        return;
    // Before any query runs, each chart line is redrawn from its stored series, with visibility
    // taken from its row's tick.
    for (int row = 0; row < 2; ++row)
        m_chart->setLine(row, m_statistics.line(row), shown[row]);
    // Ids and periods are copied into the worker lambda, so edits in the rows during the run do
    // not affect it.
    const int ids[2] = {m_technicianIds[0], m_technicianIds[1]};
    m_task->start(
        [this, runs, periods, ids](Connection& connection) {
            // Runs on the task's connection. A row that does not run gets nullopt, so its stored
            // line stays as it was.
            for (int row = 0; row < 2; ++row)
                m_results[row] = runs[row]
                                     ? MonthlyEfficiencyQuery(connection, ids[row], periods[row],
                                                              SeriesTitle::OneLine)
                                     : std::nullopt;
        },
        [this] {
            // Only rows that produced a series update StatisticsModule, and its lineChanged signal
            // redraws the chart.
            for (int row = 0; row < 2; ++row) {
                if (m_results[row])
                    m_statistics.setLine(row, *m_results[row]);
            }
        });
    // This connection is made once per refresh and ends after its first emission, so each run's
    // error is reported once and handlers do not pile up.
    connect(
        m_task, &BackgroundTask::finished, this,
        [this](qint64, const QString& error) {
            if (!error.isEmpty())
                m_questions.ask(FailureText(failures::Read, error), MessageKind::Error, OkButton);
        },
        Qt::SingleShotConnection);
}

void TVisualReportForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (event->key() == Qt::Key_F5) {
        Refresh();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace mendora
