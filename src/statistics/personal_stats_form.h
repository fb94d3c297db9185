#pragma once

#include "statistics/monthly_efficiency.h"
#include "statistics/stats_section.h"

#include <functional>
#include <memory>
#include <optional>
#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTableWidget;
class QToolButton;

namespace mendora {

class EfficiencyChart;
class PeriodFields;
class QuestionService;
class ReturnedModelsModel;
class StateGridModel;
class StatisticsModule;
class BackgroundTask;
class TDateForm;
class TJobbersForm;
class TTabStrip;
class TWindowChrome;
class UsersModule;
struct ConnectionParams;
struct TechnicianStats;

// The statistics window: what one technician did in a period. The reports tab shows the
// issued repairs (counts, shares, sums and per-repair averages), the work completed by
// repair state and the models given back without repair; the charts tab the monthly
// efficiency, optionally against a second technician or period. It opens for the logged-in
// user; only the full administrator role may choose another technician. The queries run
// on a thread of their own; a refresh while one runs is ignored.
class TPersonalStatsForm : public QWidget
{
    Q_OBJECT

public:
    static constexpr int ReportsTab = 101;
    static constexpr int ChartsTab = 102;
    static constexpr int IssuedTab = 101;
    static constexpr int CompletedTab = 102;
    static constexpr int RepairTab = 103;

    TPersonalStatsForm(std::function<ConnectionParams()> server, UsersModule& users,
                       StatisticsModule& statistics, QuestionService& questions,
                       QWidget* parent = nullptr);
    ~TPersonalStatsForm() override;

    // Runs a section (All: every section) for the chosen technician and period, off the
    // interface thread. Nothing happens while a run goes on or when the period is empty.
    void RunTechnicianStats(StatsSection section);
    // The chart tab's refresh: the first line, and the second when "Порівняти з" is ticked.
    void RefreshChart();
    bool isRunning() const;
    // Waits for the running queries to end and shows their results (for tests).
    void waitForRun();

    // Sets the technician of the first (0) or the second (1) field.
    void setTechnician(int field, int id, const QString& name);
    int technicianId(int field = 0) const { return m_technicianIds[field]; }

    QLineEdit* technicianBox(int field = 0) const { return m_technicianBoxes[field]; }
    QToolButton* chooserButton(int field = 0) const { return m_chooserButtons[field]; }
    PeriodFields* period(int field = 0) const { return m_periods[field]; }
    TTabStrip* mainTabs() const { return m_mainTabs; }
    TTabStrip* reportTabs() const { return m_reportTabs; }
    QPushButton* refreshButton(StatsSection section) const;
    QPushButton* chartRefreshButton() const { return m_chartRefresh; }
    QCheckBox* repeatedOnlyBox() const { return m_repeatedOnly; }
    QCheckBox* compareBox() const { return m_compare; }
    QTableView* issuedGrid() const { return m_issuedGrid; }
    QTableView* completedGrid() const { return m_completedGrid; }
    QTableView* returnedGrid() const { return m_returnedGrid; }
    QTableWidget* issuedSummary() const { return m_issuedSummary; }
    QTableWidget* completedSummary() const { return m_completedSummary; }
    EfficiencyChart* chart() const { return m_chart; }
    QLabel* statusLabel() const { return m_status; }
    TJobbersForm* technicianList() const { return m_technicianList; }

    // The reports sub-tab that is shown, as rows of cells for a CSV file.
    QList<QStringList> shownReportRows() const;
    // Saves them; the reason on failure, empty on success.
    QString SaveReportCsv(const QString& path) const;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildTechnicianRow(int field, QWidget* parent);
    QWidget* buildIssuedPage();
    QWidget* buildCompletedPage();
    QWidget* buildRepairPage();
    QWidget* buildChartsPage();
    QPushButton* refreshButtonFor(QWidget* parent, StatsSection section);
    void openForCurrentUser();
    void chooseTechnician(int field);
    void started();
    void finished(qint64 elapsedMs, const QString& error);
    void showStats(const TechnicianStats& stats);
    void mainTabActivated(int number);
    void saveCsv();
    void registerTexts();
    TDateForm* calendar();

    BackgroundTask* m_task;
    UsersModule& m_users;
    StatisticsModule& m_statistics;
    QuestionService& m_questions;
    TWindowChrome* m_chrome;
    int m_technicianIds[2] = {0, 0};
    QLineEdit* m_technicianBoxes[2] = {};
    QToolButton* m_chooserButtons[2] = {};
    PeriodFields* m_periods[2] = {};
    TTabStrip* m_mainTabs = nullptr;
    TTabStrip* m_reportTabs = nullptr;
    TTabStrip* m_chartTabs = nullptr;
    QWidget* m_comparison = nullptr;
    QCheckBox* m_compare = nullptr;
    QCheckBox* m_repeatedOnly = nullptr;
    StateGridModel* m_issuedModel;
    StateGridModel* m_completedModel;
    ReturnedModelsModel* m_returnedModel;
    QTableView* m_issuedGrid = nullptr;
    QTableView* m_completedGrid = nullptr;
    QTableView* m_returnedGrid = nullptr;
    QTableWidget* m_issuedSummary = nullptr;
    QTableWidget* m_completedSummary = nullptr;
    QList<QPushButton*> m_refreshButtons;
    QPushButton* m_chartRefresh = nullptr;
    QPushButton* m_csvButton = nullptr;
    EfficiencyChart* m_chart = nullptr;
    QLabel* m_status = nullptr;
    TDateForm* m_calendar = nullptr;
    TJobbersForm* m_technicianList = nullptr;
    // What the section tables show, for their texts in another language.
    std::unique_ptr<TechnicianStats> m_shown;
    // What the running work hands back.
    std::unique_ptr<TechnicianStats> m_result;
    std::optional<EfficiencySeries> m_chartResult[2];
    bool m_chartRun = false;
};

} // namespace mendora
