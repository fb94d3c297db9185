#pragma once

#include "statistics/monthly_efficiency.h"

#include <array>
#include <QColor>
#include <QList>
#include <QWidget>

class QChart;
class QHBoxLayout;
class QPushButton;
class QChartView;
class QLineSeries;
class QTableWidget;

namespace mendora {

class QuestionService;

// The efficiency chart: a line for each of two technicians (or periods) with a point per
// calendar month, the months named in the interface language along the bottom; a month
// without works is a gap in its line, not a zero. Beside it, the same points as a table that
// a screen reader can read.
class EfficiencyChart : public QWidget
{
    Q_OBJECT

public:
    struct Style
    {
        QStringView title; // base text, translated
        QColor background;
        QColor axisText;
        std::array<QColor, 2> lines;
        bool valueGrid = false; // grid lines of the left axis in #DDDDDD
    };

    explicit EfficiencyChart(const Style& style, QWidget* parent = nullptr);

    // Draws `series` as line `index` (0 or 1) when `active`, else hides that line.
    void setLine(int index, const EfficiencySeries& series, bool active);
    bool isLineActive(int index) const { return m_active.at(index); }
    const EfficiencySeries& line(int index) const { return m_lines.at(index); }
    // The drawn pieces of a line: one series per run of months without a gap.
    QList<QLineSeries*> segments(int index) const;

    QChartView* view() const { return m_view; }
    QChart* chart() const { return m_chart; }
    QTableWidget* pointsTable() const { return m_points; }

    // Save the chart as it is drawn; an empty text on success, else the reason.
    QString savePng(const QString& path) const;
    QString savePdf(const QString& path) const;

    // Draws again in the current language (titles and month names).
    void retranslate();

private:
    void redraw();
    void settle() const;

    Style m_style;
    QChart* m_chart;
    QChartView* m_view;
    QTableWidget* m_points;
    std::array<EfficiencySeries, 2> m_lines;
    std::array<bool, 2> m_active{false, false};
    std::array<QList<QLineSeries*>, 2> m_segments;
};

// The row under a chart: "Зберегти PNG…" and "Зберегти PDF…", which save `chart` where the
// user chooses (a failure is said through `questions`), and `refresh` at the right end. The
// row's texts are registered with the catalogue.
QHBoxLayout* ChartButtonRow(EfficiencyChart& chart, QWidget* parent, QuestionService& questions,
                            QPushButton* refresh);

} // namespace mendora
