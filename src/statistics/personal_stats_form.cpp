/*
 * Builds the personal statistics window: a technician and period row, a reports tab with issued,
 * completed and repair pages, and a charts tab whose income chart can add a second technician and
 * period. Every refresh goes through one BackgroundTask that takes a single run at a time. The
 * worker lambda fills m_result or m_chartResult on its connection, the completion lambda shows
 * that result, and finished() writes the elapsed time or reports the error. Before each run a
 * non-administrator is put back to his own technician, and each non-spontaneous show re-applies
 * the logged-in user. What is on screen is copied to m_shown, so a language change can refill the
 * summaries from it.
 */
#include "statistics/personal_stats_form.h"

#include "catalogues/jobbers_form.h"
#include "data/background_task.h"
#include "data/connection.h"
#include "data/dataset.h"
#include "locale/message_format.h"
#include "locale/text_registration.h"
#include "statistics/statistics_module.h"
#include "statistics/stats_csv.h"
#include "statistics/technician_stats.h"
#include "statistics/widgets/efficiency_chart.h"
#include "statistics/widgets/period_fields.h"
#include "statistics/widgets/stats_tables.h"
#include "ui/accessibility.h"
#include "ui/command_errors.h"
#include "ui/date_form.h"
#include "ui/image_tab.h"
#include "ui/question_service.h"
#include "ui/tab_strip.h"
#include "ui/window_chrome.h"
#include "users/db_user.h"
#include "users/role_masks.h"
#include "users/users_module.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTime>
#include <QToolButton>
#include <QVBoxLayout>

namespace mendora {

namespace {

// Texts the window shows or reports; registerTexts hands all of them to the translation, and
// RunDone's %d takes the whole seconds of a run.
constexpr QStringView Running = u"Виконується запит ...";
constexpr QStringView RunDone = u"Запит виконано за: %d сек.";
constexpr QStringView ReturnedTitle = u"Моделі пристроїв без ремонту";
constexpr QStringView SaveFailed = u"Не вдалося записати файл";
constexpr QStringView CsvFiles = u"Файли CSV (*.csv)";

QString translated(QStringView text)
{
    return Locales().TranslateMessage(text);
}

// Decides who may choose technicians and what the grid models get through setShowsOverpaid.
bool isAdministrator()
{
    return CurrentUser().HasRole(roles::Administrator);
}

// The rows of a grid as it shows them, its titles first.
QList<QStringList> gridRows(const QTableView* grid)
{
    const QAbstractItemModel* model = grid->model();
    QList<QStringList> rows;
    QStringList titles;
    // The header row comes first, then every model row read through the display role, so a column
    // drawn by a delegate exports the text the model gives it.
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    rows << titles;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data(Qt::DisplayRole).toString();
        rows << cells;
    }
    return rows;
}

// A summary table has no header row; a missing item becomes an empty string, so each row keeps the
// table's column count.
QList<QStringList> summaryRows(const QTableWidget* table)
{
    QList<QStringList> rows;
    for (int r = 0; r < table->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table->columnCount(); ++c)
            cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
        rows << cells;
    }
    return rows;
}

} // namespace

// m_task gets the connection parameters for its runs. m_result is written by the worker, while
// m_shown keeps what the tables display, so the two are separate objects.
TPersonalStatsForm::TPersonalStatsForm(std::function<ConnectionParams()> server, UsersModule& users,
                                       StatisticsModule& statistics, QuestionService& questions,
                                       QWidget* parent)
    : QWidget(parent, Qt::Window), m_task(new BackgroundTask(std::move(server), this)),
      m_users(users), m_statistics(statistics), m_questions(questions),
      m_chrome(new TWindowChrome(this, {WindowMove::System, WindowSnap::Windows, false})),
      m_issuedModel(new StateGridModel(this)), m_completedModel(new StateGridModel(this)),
      m_returnedModel(new ReturnedModelsModel(this)), m_shown(std::make_unique<TechnicianStats>()),
      m_result(std::make_unique<TechnicianStats>())
{
    setObjectName(QStringLiteral("PersonalStatsForm"));
    setWindowTitle(QStringLiteral("Статистика"));
    resize(720, 560);

    auto* layout = new QVBoxLayout(this);
    // Leaves TitleStripHeight plus 6 pixels free above the content.
    layout->setContentsMargins(8, TitleStripHeight + 6, 8, 6);
    auto* top = new QHBoxLayout;
    top->addWidget(buildTechnicianRow(0, this));
    // Both period fields ask calendar() for the date form, which is created only on first use and
    // then shared.
    m_periods[0] = new PeriodFields([this] { return calendar(); }, true, this);
    m_periods[0]->setToday();
    auto* periodLabel = new QLabel(QStringLiteral("Період"), this);
    periodLabel->setObjectName(QStringLiteral("PeriodLabel"));
    periodLabel->setBuddy(m_periods[0]->fromBox());
    top->addWidget(periodLabel);
    top->addWidget(m_periods[0]);
    top->addStretch(1);
    layout->addLayout(top);

    auto* mainPages = new QStackedWidget(this);
    m_mainTabs = new TTabStrip(mainPages, this);
    m_mainTabs->setObjectName(QStringLiteral("StatsTabs"));
    auto* reports = new QWidget;
    auto* reportsLayout = new QVBoxLayout(reports);
    reportsLayout->setContentsMargins(0, 4, 0, 0);
    auto* reportPages = new QStackedWidget(reports);
    m_reportTabs = new TTabStrip(reportPages, reports);
    m_reportTabs->setObjectName(QStringLiteral("ReportTabs"));
    // The numbers given to addTab are what activeNumber() returns later when choosing the CSV rows
    // and the F5 action.
    m_reportTabs->addTab(IssuedTab, QStringLiteral("Видані"), buildIssuedPage());
    m_reportTabs->addTab(CompletedTab, QStringLiteral("Виконані"), buildCompletedPage());
    m_reportTabs->addTab(RepairTab, QStringLiteral("Ремонт"), buildRepairPage());
    m_reportTabs->setFixedHeight(22);
    reportsLayout->addWidget(m_reportTabs);
    reportsLayout->addWidget(reportPages, 1);
    m_csvButton = new QPushButton(QStringLiteral("Зберегти в CSV…"), reports);
    m_csvButton->setObjectName(QStringLiteral("SaveCsv"));
    connect(m_csvButton, &QPushButton::clicked, this, &TPersonalStatsForm::saveCsv);
    auto* csvRow = new QHBoxLayout;
    csvRow->addStretch(1);
    csvRow->addWidget(m_csvButton);
    reportsLayout->addLayout(csvRow);
    m_mainTabs->addTab(ReportsTab, QStringLiteral("Звіти"), reports);
    m_mainTabs->addTab(ChartsTab, QStringLiteral("Графіки"), buildChartsPage());
    m_mainTabs->setFixedHeight(22);
    connect(m_mainTabs, &TTabStrip::tabActivated, this, &TPersonalStatsForm::mainTabActivated);
    layout->addWidget(m_mainTabs);
    layout->addWidget(mainPages, 1);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("StatusLine"));
    m_status->setAccessibleName(QStringLiteral("Status"));
    layout->addWidget(m_status);

    // finished() only reports the time or the error; the results themselves reach the window
    // through each run's completion lambda.
    connect(m_task, &BackgroundTask::finished, this, &TPersonalStatsForm::finished);
    // Any change of a statistics line is redrawn at once, keeping whether that line is active on
    // the chart.
    connect(&m_statistics, &StatisticsModule::lineChanged, this, [this](int index) {
        m_chart->setLine(index, m_statistics.line(index), m_chart->isLineActive(index));
    });
    // Comes last because it registers widgets built above.
    registerTexts();
}

TPersonalStatsForm::~TPersonalStatsForm()
{
    // The worker lambdas write into this form's members, so the destructor waits for a run before
    // those members are destroyed.
    m_task->wait();
}

// Builds the row of technician field 0 (the reports and the chart's first line) or 1 (the chart's
// comparison). Object names count from 1, and the box and chooser button are stored at index
// field.
QWidget* TPersonalStatsForm::buildTechnicianRow(int field, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* label = new QLabel(QStringLiteral("Майстер"), row);
    label->setObjectName(QStringLiteral("TechnicianLabel%1").arg(field + 1));
    auto* box = new QLineEdit(row);
    box->setObjectName(QStringLiteral("Technician%1").arg(field + 1));
    // Read-only: a technician changes only through the chooser or setTechnician.
    box->setReadOnly(true);
    box->setFixedWidth(150);
    label->setBuddy(box);
    auto* button = new QToolButton(row);
    button->setObjectName(QStringLiteral("ChooseTechnician%1").arg(field + 1));
    button->setText(QStringLiteral("…"));
    button->setFixedSize(20, 20);
    SetAccessibleCaption(button, u"Вибрати майстра");
    connect(button, &QToolButton::clicked, this, [this, field] { chooseTechnician(field); });
    layout->addWidget(label);
    layout->addWidget(box);
    layout->addWidget(button);
    TextRegistration().label(label);
    m_technicianBoxes[field] = box;
    m_chooserButtons[field] = button;
    return row;
}

// The object name carries the section's number, which refreshButton() searches by; each button
// runs only its own section.
QPushButton* TPersonalStatsForm::refreshButtonFor(QWidget* parent, StatsSection section)
{
    auto* button = new QPushButton(QStringLiteral("Оновити дані"), parent);
    button->setObjectName(QStringLiteral("Refresh%1").arg(int(section)));
    connect(button, &QPushButton::clicked, this, [this, section] { RunTechnicianStats(section); });
    m_refreshButtons << button;
    return button;
}

QWidget* TPersonalStatsForm::buildIssuedPage()
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    m_issuedGrid = MakeStatsGrid(m_issuedModel, QStringLiteral("IssuedGrid"), page);
    m_issuedGrid->setItemDelegateForColumn(StateGridModel::StatusColumn,
                                           new StateIconDelegate(m_issuedGrid));
    SetAccessibleCaption(m_issuedGrid, u"Видані", false);
    m_issuedSummary = MakeSummaryTable(QStringLiteral("IssuedSummary"), page);
    SetAccessibleCaption(m_issuedSummary, u"Видані роботи", false);
    // An empty result fills the summary's rows, so the table has its rows before the first run.
    FillSummaryTable(m_issuedSummary, IssuedSummaryRows(std::nullopt));
    // The grid spans both rows of the first column; the summary sits top right and the refresh
    // button bottom right.
    layout->addWidget(m_issuedGrid, 0, 0, 2, 1);
    layout->addWidget(m_issuedSummary, 0, 1, Qt::AlignTop);
    layout->addWidget(refreshButtonFor(page, StatsSection::Issued), 1, 1,
                      Qt::AlignBottom | Qt::AlignRight);
    return page;
}

QWidget* TPersonalStatsForm::buildCompletedPage()
{
    auto* page = new QWidget;
    auto* layout = new QGridLayout(page);
    m_completedGrid = MakeStatsGrid(m_completedModel, QStringLiteral("CompletedGrid"), page);
    m_completedGrid->setItemDelegateForColumn(StateGridModel::StatusColumn,
                                              new StateIconDelegate(m_completedGrid));
    SetAccessibleCaption(m_completedGrid, u"Виконані", false);
    m_completedSummary = MakeSummaryTable(QStringLiteral("CompletedSummary"), page);
    SetAccessibleCaption(m_completedSummary, u"Виконані роботи", false);
    FillSummaryTable(m_completedSummary, CompletedSummaryRows(std::nullopt));
    layout->addWidget(m_completedGrid, 0, 0, 2, 1);
    layout->addWidget(m_completedSummary, 0, 1, Qt::AlignTop);
    layout->addWidget(refreshButtonFor(page, StatsSection::Completed), 1, 1,
                      Qt::AlignBottom | Qt::AlignRight);
    return page;
}

QWidget* TPersonalStatsForm::buildRepairPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* title = new QLabel(ReturnedTitle.toString(), page);
    title->setObjectName(QStringLiteral("ReturnedTitle"));
    m_returnedGrid = MakeStatsGrid(m_returnedModel, QStringLiteral("ReturnedGrid"), page);
    SetAccessibleCaption(m_returnedGrid, ReturnedTitle, false);
    title->setBuddy(m_returnedGrid);
    m_repeatedOnly = new QCheckBox(QStringLiteral("Більше 1 разу"), page);
    m_repeatedOnly->setObjectName(QStringLiteral("RepeatedOnly"));
    // Checked by default; its state is read at the start of each run, not when it is toggled.
    m_repeatedOnly->setChecked(true);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_repeatedOnly);
    bottom->addStretch(1);
    bottom->addWidget(refreshButtonFor(page, StatsSection::Repair));
    layout->addWidget(title);
    layout->addWidget(m_returnedGrid, 1);
    layout->addLayout(bottom);
    TextRegistration().label(title).checkBox(m_repeatedOnly);
    return page;
}

QWidget* TPersonalStatsForm::buildChartsPage()
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 4, 0, 0);
    auto* pages = new QStackedWidget(page);
    m_chartTabs = new TTabStrip(pages, page);
    m_chartTabs->setObjectName(QStringLiteral("ChartTabs"));
    m_chartTabs->setFixedHeight(22);

    auto* income = new QWidget;
    auto* incomeLayout = new QVBoxLayout(income);
    m_comparison = new QWidget(income);
    auto* comparison = new QHBoxLayout(m_comparison);
    comparison->setContentsMargins(0, 0, 0, 0);
    m_compare = new QCheckBox(QStringLiteral("Порівняти з"), m_comparison);
    m_compare->setObjectName(QStringLiteral("Compare"));
    comparison->addWidget(m_compare);
    // The comparison row holds technician field 1 and the second period, set to today like the
    // first.
    comparison->addWidget(buildTechnicianRow(1, m_comparison));
    m_periods[1] = new PeriodFields([this] { return calendar(); }, true, m_comparison);
    m_periods[1]->setToday();
    comparison->addWidget(m_periods[1]);
    comparison->addStretch(1);
    incomeLayout->addWidget(m_comparison);
    m_chart = new EfficiencyChart({u"Дохідність роботи",
                                   Qt::black,
                                   Qt::white,
                                   {QColor(0x00, 0x80, 0xFF), QColor(0xFF, 0x80, 0xC0)},
                                   false},
                                  income);
    incomeLayout->addWidget(m_chart, 1);
    m_chartRefresh = new QPushButton(QStringLiteral("Оновити дані"), income);
    m_chartRefresh->setObjectName(QStringLiteral("RefreshChart"));
    // The chart's button row takes the refresh button, which is connected to RefreshChart below.
    incomeLayout->addLayout(ChartButtonRow(*m_chart, income, m_questions, m_chartRefresh));
    connect(m_chartRefresh, &QPushButton::clicked, this, &TPersonalStatsForm::RefreshChart);
    TextRegistration().checkBox(m_compare);

    // The quality chart is not drawn yet.
    auto* quality = new QWidget;
    // The quality tab is an empty page; the chart tabs are numbered 101 and 102.
    m_chartTabs->addTab(101, QStringLiteral("Дохідність"), income);
    m_chartTabs->addTab(102, QStringLiteral("Якість"), quality);
    layout->addWidget(m_chartTabs);
    layout->addWidget(pages, 1);
    return page;
}

TDateForm* TPersonalStatsForm::calendar()
{
    if (!m_calendar)
        m_calendar = new TDateForm(this);
    return m_calendar;
}

// Finds a button by the name refreshButtonFor gave it; a section without its own button, such as
// All, gives nullptr.
QPushButton* TPersonalStatsForm::refreshButton(StatsSection section) const
{
    for (QPushButton* button : m_refreshButtons) {
        if (button->objectName() == QStringLiteral("Refresh%1").arg(int(section)))
            return button;
    }
    return nullptr;
}

// Id 0 with an empty name stands for no technician chosen.
void TPersonalStatsForm::setTechnician(int field, int id, const QString& name)
{
    m_technicianIds[field] = id;
    m_technicianBoxes[field]->setText(name);
}

// Field 0 always becomes the logged-in user; only the administrator's field 1 is emptied, so a
// comparison needs an explicit choice.
void TPersonalStatsForm::openForCurrentUser()
{
    const TCurrentUser& user = CurrentUser();
    setTechnician(0, user.Id.toInt(), user.Name);
    const bool administrator = isAdministrator();
    m_chooserButtons[0]->setVisible(administrator);
    m_chooserButtons[1]->setVisible(administrator);
    // The chart's second technician: the user himself, or for the administrator none yet
    // (never the one of whoever logged in before).
    if (administrator)
        setTechnician(1, 0, QString());
    else
        setTechnician(1, user.Id.toInt(), user.Name);
    m_issuedModel->setShowsOverpaid(administrator);
    m_completedModel->setShowsOverpaid(administrator);
}

void TPersonalStatsForm::showEvent(QShowEvent* event)
{
    // Spontaneous shows come from the window system, such as restoring a minimised window, and
    // keep the chosen technicians; a show() call resets them to the user.
    if (!event->spontaneous())
        openForCurrentUser();
    QWidget::showEvent(event);
}

void TPersonalStatsForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // F5 refreshes the chart on the charts tab and every report section on any other tab.
    if (event->key() == Qt::Key_F5) {
        if (m_mainTabs->activeNumber() == ChartsTab)
            RefreshChart();
        else
            RunTechnicianStats(StatsSection::All);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TPersonalStatsForm::chooseTechnician(int field)
{
    // Only the full administrator sees other technicians' figures.
    if (!isAdministrator())
        return;
    // The list window is made once and bound to the active workers. The workers are reopened on
    // each choice so the list is current, and a failed open makes RunReported return false and
    // ends the choice.
    if (!m_technicianList) {
        m_technicianList = new TJobbersForm(this);
        m_technicianList->setDataSource(m_users.activeWorkers());
    }
    if (!RunReported(m_questions, failures::Read, [this] { m_users.activeWorkers()->open(); }))
        return;
    // The list opens under the field's chooser button and puts the picked id and name into that
    // same field.
    m_technicianList->ShowForHandler(
        m_technicianList->PointUnder(m_chooserButtons[field]), this,
        [this, field](int id, const QString& name) { setTechnician(field, id, name); });
}

bool TPersonalStatsForm::isRunning() const
{
    return m_task->isRunning();
}

// Spins the event loop in slices of at most 20 ms while the task runs, so signals queued to this
// thread are delivered during the wait.
void TPersonalStatsForm::waitForRun()
{
    while (m_task->isRunning())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void TPersonalStatsForm::RunTechnicianStats(StatsSection section)
{
    // A second request while one runs is dropped, not queued.
    if (m_task->isRunning())
        return;
    StatsRequest request;
    request.section = section;
    request.repeatedOnly = m_repeatedOnly->isChecked();
    // A non-administrator always gets his own figures, whatever the box held.
    if (!isAdministrator())
        setTechnician(0, CurrentUser().Id.toInt(), CurrentUser().Name);
    request.technicianId = m_technicianIds[0];
    // Reading the period goes through RunReported; when it returns false, or the period is empty,
    // no query starts.
    if (!RunReported(m_questions, failures::Read, [&] { request.period = m_periods[0]->period(); }))
        return;
    if (request.period.isEmpty())
        return;
    m_chartRun = false;
    // The request is captured by value for the worker, and mendora:: picks the free query function
    // over this member of the same name. The completion lambda shows m_result.
    const bool running = m_task->start(
        [this, request](Connection& connection) {
            *m_result = mendora::RunTechnicianStats(connection, request);
        },
        [this] { showStats(*m_result); });
    // The status line says running only when the task really started.
    if (running)
        started();
}

void TPersonalStatsForm::RefreshChart()
{
    if (m_task->isRunning())
        return;
    if (!isAdministrator()) {
        setTechnician(0, CurrentUser().Id.toInt(), CurrentUser().Name);
        setTechnician(1, CurrentUser().Id.toInt(), CurrentUser().Name);
    }
    const bool compare = m_compare->isChecked();
    // Without comparison, the second period stays default and is never read.
    StatsPeriod periods[2];
    if (!RunReported(m_questions, failures::Read, [&] {
            periods[0] = m_periods[0]->period();
            if (compare)
                periods[1] = m_periods[1]->period();
        }))
        return;
    // The ids are copied so the worker never reads the member array while the user may change it.
    const int ids[2] = {m_technicianIds[0], m_technicianIds[1]};
    m_chartRun = true;
    const bool running = m_task->start(
        [this, compare, periods, ids](Connection& connection) {
            // Both lines use the default two-line title; a nullopt result means that line's period
            // was empty or there was no comparison.
            m_chartResult[0] = MonthlyEfficiencyQuery(connection, ids[0], periods[0]);
            m_chartResult[1] =
                compare ? MonthlyEfficiencyQuery(connection, ids[1], periods[1]) : std::nullopt;
        },
        [this, compare] {
            m_chart->setLine(0, m_statistics.line(0), true);
            m_chart->setLine(1, m_statistics.line(1), compare);
            for (int line = 0; line < 2; ++line) {
                if (m_chartResult[line])
                    m_statistics.setLine(line, *m_chartResult[line]);
            }
        });
    if (running)
        started();
}

void TPersonalStatsForm::started()
{
    m_status->setText(translated(Running));
    // repaint() paints the text immediately instead of waiting for the event loop.
    m_status->repaint();
}

void TPersonalStatsForm::finished(qint64 elapsedMs, const QString& error)
{
    // On error, the status line is emptied and the failure is asked as an error with an OK button.
    if (!error.isEmpty()) {
        m_status->clear();
        m_questions.ask(FailureText(failures::Read, error), MessageKind::Error, OkButton);
        return;
    }
    // Prefixes the finish time. For example, 2500 ms shows as 2 seconds, since the division drops
    // the fraction.
    m_status->setText(QStringLiteral("[%1] ").arg(QTime::currentTime().toString(u"HH:mm:ss")) +
                      FormatMessage(translated(RunDone), {QString::number(elapsedMs / 1000)}));
}

void TPersonalStatsForm::showStats(const TechnicianStats& stats)
{
    // Only the sections the result includes replace what is shown, and m_shown keeps them for
    // retranslation. The repair grid keeps its rows when the result has no returned list.
    if (stats.includes(StatsSection::Issued)) {
        m_shown->issued = stats.issued;
        m_issuedModel->setRows(stats.issuedStates);
        FillSummaryTable(m_issuedSummary, IssuedSummaryRows(stats.issued));
    }
    if (stats.includes(StatsSection::Completed)) {
        m_shown->completed = stats.completed;
        m_completedModel->setRows(stats.completedStates);
        FillSummaryTable(m_completedSummary, CompletedSummaryRows(stats.completed));
    }
    if (stats.includes(StatsSection::Repair) && stats.returned)
        m_returnedModel->setRows(*stats.returned);
}

void TPersonalStatsForm::mainTabActivated(int number)
{
    // The comparison belongs to the charts; back on the reports it is off.
    if (number == ReportsTab)
        m_compare->setChecked(false);
}

QList<QStringList> TPersonalStatsForm::shownReportRows() const
{
    // The CSV takes the active report tab: its grid, an empty row, then its summary. The repair
    // tab has no summary, and any other number falls back to the issued page.
    switch (m_reportTabs->activeNumber()) {
    case CompletedTab:
        return gridRows(m_completedGrid) + QList<QStringList>{{}} + summaryRows(m_completedSummary);
    case RepairTab:
        return gridRows(m_returnedGrid);
    default:
        return gridRows(m_issuedGrid) + QList<QStringList>{{}} + summaryRows(m_issuedSummary);
    }
}

// Returns SaveCsvRows' error text; saveCsv treats an empty text as success.
QString TPersonalStatsForm::SaveReportCsv(const QString& path) const
{
    return SaveCsvRows(path, shownReportRows());
}

void TPersonalStatsForm::saveCsv()
{
    const QString path =
        QFileDialog::getSaveFileName(this, m_csvButton->text(), {}, translated(CsvFiles));
    // A cancelled dialog gives an empty path and saves nothing.
    if (path.isEmpty())
        return;
    const QString error = SaveReportCsv(path);
    if (!error.isEmpty())
        m_questions.ask(translated(SaveFailed) + QStringLiteral(": ") + error, MessageKind::Error,
                        OkButton);
}

void TPersonalStatsForm::registerTexts()
{
    TextRegistration texts;
    texts.windowTitle(this).buttons({m_csvButton});
    for (QPushButton* button : m_refreshButtons)
        texts.button(button);
    // Only tab numbers 101 to 103 are looked up in each strip, and a number a strip lacks gives
    // null and is skipped.
    for (TTabStrip* strip : {m_mainTabs, m_reportTabs, m_chartTabs}) {
        for (const int number : {101, 102, 103}) {
            TImageTab* tab = strip->tab(number);
            if (!tab)
                continue;
            QLabel* caption = tab->label();
            // The setter also resizes the tab to the new text's width, keeping its height, so a
            // longer translation is not cut off.
            texts.caption(
                caption, [caption] { return caption->text(); },
                [tab, caption](const QString& text) {
                    caption->setText(text);
                    tab->resize(tab->sizeHint().width(), tab->height());
                });
        }
    }
    texts.messages({Running, RunDone, SaveFailed, CsvFiles, u"Місяць", u"Дохідність роботи",
                    u"Точки графіка"});
    RegisterStatsTableTexts();
    // On a language change, the summaries are refilled from m_shown, not m_result, so they keep
    // the figures on screen. The header signal for every column makes the views read their titles
    // again.
    texts.onLanguageChange(this, [this] {
        m_chart->retranslate();
        FillSummaryTable(m_issuedSummary, IssuedSummaryRows(m_shown->issued));
        FillSummaryTable(m_completedSummary, CompletedSummaryRows(m_shown->completed));
        for (auto* model : {static_cast<QAbstractItemModel*>(m_issuedModel),
                            static_cast<QAbstractItemModel*>(m_completedModel),
                            static_cast<QAbstractItemModel*>(m_returnedModel)})
            Q_EMIT model->headerDataChanged(Qt::Horizontal, 0, model->columnCount() - 1);
    });
}

} // namespace mendora
