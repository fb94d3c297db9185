#pragma once

#include "statistics/monthly_efficiency.h"

#include <functional>
#include <optional>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace mendora {

class EfficiencyChart;
class PeriodFields;
class QuestionService;
class StatisticsModule;
class BackgroundTask;
class TDateForm;
class TJobbersForm;
class TWindowChrome;
class UsersModule;
struct ConnectionParams;

// The efficiency window: two rows of a technician and a period, each with its check box
// "Майстер", and a line per ticked row with a point per month. Non-modal; the queries run
// off the interface thread.
class TVisualReportForm : public QWidget
{
    Q_OBJECT

public:
    TVisualReportForm(std::function<ConnectionParams()> server, UsersModule& users,
                      StatisticsModule& statistics, QuestionService& questions,
                      QWidget* parent = nullptr);
    ~TVisualReportForm() override;

    // "Оновити дані": each ticked row with a technician draws its line; a ticked first row
    // without a technician stops the refresh before either line.
    void Refresh();
    bool isRunning() const;
    void waitForRun();

    void setTechnician(int row, int id, const QString& name);
    int technicianId(int row) const { return m_technicianIds[row]; }

    // Where the window opens beside the main window whose frame is `main`: its left edge 1 px
    // right of the button row's left edge (`rowLeft`, in the main window), its bottom level
    // with the main window's bottom.
    static QPoint PlaceBesideMain(const QRect& main, int rowLeft, QSize size);
    void placeBeside(const QWidget* mainWindow);

    QCheckBox* rowBox(int row) const { return m_rowBoxes[row]; }
    QLineEdit* technicianBox(int row) const { return m_technicianBoxes[row]; }
    QToolButton* chooserButton(int row) const { return m_chooserButtons[row]; }
    PeriodFields* period(int row) const { return m_periods[row]; }
    QPushButton* refreshButton() const { return m_refresh; }
    EfficiencyChart* chart() const { return m_chart; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildRow(int row);
    void chooseTechnician(int row);
    TDateForm* calendar();

    BackgroundTask* m_task;
    UsersModule& m_users;
    StatisticsModule& m_statistics;
    QuestionService& m_questions;
    TWindowChrome* m_chrome;
    int m_technicianIds[2] = {0, 0};
    QCheckBox* m_rowBoxes[2] = {};
    QLineEdit* m_technicianBoxes[2] = {};
    QToolButton* m_chooserButtons[2] = {};
    PeriodFields* m_periods[2] = {};
    QPushButton* m_refresh = nullptr;
    EfficiencyChart* m_chart = nullptr;
    TDateForm* m_calendar = nullptr;
    TJobbersForm* m_technicianList = nullptr;
    std::optional<EfficiencySeries> m_results[2];
};

} // namespace mendora
