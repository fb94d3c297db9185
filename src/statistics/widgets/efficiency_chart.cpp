/*
 * Draws two monthly efficiency lines on a Qt chart, repeats their points in a table, and saves the
 * drawn chart as PNG or PDF. Both setLine and retranslate end in redraw, which throws away every
 * series and axis and rebuilds the axes, line segments, value range and table from m_lines and
 * m_active. Each line is split into segments at months without a percent, so a gap shows instead
 * of a zero, and only the first segment keeps its legend marker. Saving first runs settle so the
 * file shows the last redraw, and ChartButtonRow wires the save buttons to a file dialog and
 * reports failures through the question service.
 */
#include "statistics/widgets/efficiency_chart.h"

#include "locale/date_locale.h"
#include "locale/locales.h"
#include "locale/text_registration.h"
#include "ui/accessibility.h"
#include "ui/question_service.h"

#include <cmath>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QTableWidget>
#include <QValueAxis>
#include <QVBoxLayout>

namespace mendora {

namespace {

// One decimal in the default locale, e.g. 87.26 gives "87.3", or "87,3" where the comma is the
// decimal separator; redraw appends the percent sign.
QString percentText(double value)
{
    return QLocale().toString(value, 'f', 1);
}

} // namespace

// The chart is created without a parent and handed to the QChartView, which takes it over; the
// table is a child of this widget. Both lines start inactive, so the closing redraw sets up only
// the title, axes and empty table.
EfficiencyChart::EfficiencyChart(const Style& style, QWidget* parent)
    : QWidget(parent), m_style(style), m_chart(new QChart), m_points(new QTableWidget(this))
{
    m_chart->setBackgroundBrush(style.background);
    m_chart->setTitleBrush(style.axisText);
    m_chart->legend()->setLabelColor(style.axisText);
    m_chart->legend()->setAlignment(Qt::AlignBottom);
    m_view = new QChartView(m_chart, this);
    m_view->setObjectName(QStringLiteral("EfficiencyChartView"));
    m_view->setRenderHint(QPainter::Antialiasing);
    // The points are read from the table below it; the picture itself takes no focus.
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->viewport()->setFocusPolicy(Qt::NoFocus);
    SetAccessibleCaption(m_view, style.title, false);

    m_points->setObjectName(QStringLiteral("EfficiencyPoints"));
    // Column 0 holds the month, columns 1 and 2 the first and second line's percents.
    m_points->setColumnCount(3);
    m_points->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_points->verticalHeader()->hide();
    m_points->horizontalHeader()->setStretchLastSection(true);
    m_points->setMaximumHeight(110);
    SetAccessibleCaption(m_points, u"Точки графіка", false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_points);
    redraw();
}

// Returns a copy of the list; the series in it belong to the chart and are deleted by the next
// redraw.
QList<QLineSeries*> EfficiencyChart::segments(int index) const
{
    return m_segments.at(index);
}

// std::array::at checks `index`, so anything but 0 or 1 throws std::out_of_range before the chart
// changes. The series is stored even when inactive, so line() still returns it.
void EfficiencyChart::setLine(int index, const EfficiencySeries& series, bool active)
{
    m_lines.at(index) = series;
    m_active.at(index) = active;
    redraw();
}

// Nothing is kept per language; redraw reads the title and month names anew.
void EfficiencyChart::retranslate()
{
    redraw();
}

void EfficiencyChart::redraw()
{
    // removeAllSeries deletes the old series and each old axis is removed and deleted, so the
    // pointers in m_segments are stale until the loop below refills them.
    m_chart->removeAllSeries();
    for (QAbstractAxis* axis : m_chart->axes()) {
        m_chart->removeAxis(axis);
        delete axis;
    }
    m_chart->setTitle(Locales().TranslateMessage(m_style.title));
    const QLocale months = InterfaceLocale(Locales().CurrentLanguage()); // month names

    auto* x = new QCategoryAxis;
    // Labels sit on the values 1 to 12; the range 0.5 to 12.5 leaves half a month on each side so
    // January and December points are not on the edges.
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    for (int month = 1; month <= 12; ++month)
        x->append(months.standaloneMonthName(month, QLocale::ShortFormat), month);
    x->setRange(0.5, 12.5);
    x->setGridLineVisible(false);
    x->setMinorGridLineVisible(false);
    x->setLabelsColor(m_style.axisText);
    auto* y = new QValueAxis;
    y->setLabelsColor(m_style.axisText);
    y->setGridLineVisible(m_style.valueGrid);
    y->setGridLineColor(QColor(0xDD, 0xDD, 0xDD));
    y->setLabelFormat(QStringLiteral("%.0f"));
    m_chart->addAxis(x, Qt::AlignBottom);
    m_chart->addAxis(y, Qt::AlignLeft);

    // Both bounds start at 0, so the value range always includes zero even when every percent is
    // positive.
    double low = 0;
    double high = 0;
    for (int line = 0; line < 2; ++line) {
        m_segments.at(line).clear();
        if (!m_active.at(line))
            continue;
        const EfficiencySeries& series = m_lines.at(line);
        QLineSeries* current = nullptr;
        // The month of the last drawn point, or -1 after a month without a percent, so the next
        // point starts a new segment.
        int previous = -1;
        // Every segment of a line gets the same pen and name so the pieces read as one line; the
        // axes are attached after addSeries puts the series on the chart.
        const auto newSegment = [&] {
            current = new QLineSeries;
            current->setPen(QPen(m_style.lines.at(line), 2));
            current->setPointsVisible(true);
            // Line breaks in the title become spaces in the legend.
            current->setName(QString(series.title).replace(u'\n', u' '));
            m_chart->addSeries(current);
            current->attachAxis(x);
            current->attachAxis(y);
            m_segments.at(line) << current;
        };
        for (const EfficiencyPoint& point : series.points) {
            if (!point.percent) {
                previous = -1;
                continue;
            }
            // A segment starts at the first drawn point, after an empty month, or where months
            // skip, e.g. points for months 1, 2 and 4 give segments {1, 2} and {4}.
            if (!current || previous < 0 || point.month != previous + 1)
                newSegment();
            current->append(point.month, *point.percent);
            previous = point.month;
            // Only drawn points widen the range; empty months are ignored.
            low = std::min(low, *point.percent);
            high = std::max(high, *point.percent);
        }
        // A line without points still shows its title in the legend.
        if (m_segments.at(line).isEmpty())
            newSegment();
        // Markers from the second segment on are hidden, leaving one legend entry per line.
        for (int i = 1; i < m_segments.at(line).size(); ++i) {
            for (QLegendMarker* marker : m_chart->legend()->markers(m_segments.at(line).at(i)))
                marker->setVisible(false);
        }
    }
    // The margin is a tenth of the spread but at least 10, and the bounds are rounded outward to
    // multiples of 10, e.g. low 0 and high 150 give margin 15 and the range -20 to 170.
    const double margin = std::max(10.0, (high - low) * 0.1);
    y->setRange(std::floor((low - margin) / 10) * 10, std::ceil((high + margin) / 10) * 10);

    // The same points in words.
    m_points->clear();
    // clear drops the items and header labels but keeps the rows, so the row count is reset as
    // well.
    m_points->setRowCount(0);
    QStringList headers{Locales().TranslateMessage(u"Місяць")};
    // An inactive line gets an empty header; its column is hidden at the end anyway.
    for (int line = 0; line < 2; ++line)
        headers << (m_active.at(line) ? QString(m_lines.at(line).title).replace(u'\n', u' ')
                                      : QString());
    m_points->setHorizontalHeaderLabels(headers);
    // A month gets a row only when an active line has a percent for it. If a line holds several
    // points for one month, the last one with a percent wins.
    for (int month = 1; month <= 12; ++month) {
        QStringList cells;
        bool any = false;
        for (int line = 0; line < 2; ++line) {
            QString text;
            if (m_active.at(line)) {
                for (const EfficiencyPoint& point : m_lines.at(line).points) {
                    if (point.month == month && point.percent) {
                        text = percentText(*point.percent) + u'%';
                        any = true;
                    }
                }
            }
            cells << text;
        }
        if (!any)
            continue;
        const int row = m_points->rowCount();
        m_points->insertRow(row);
        // The table uses the long month name, the axis the short one.
        m_points->setItem(row, 0, new QTableWidgetItem(months.standaloneMonthName(month)));
        m_points->setItem(row, 1, new QTableWidgetItem(cells.at(0)));
        m_points->setItem(row, 2, new QTableWidgetItem(cells.at(1)));
    }
    m_points->setColumnHidden(2, !m_active.at(1));
    m_points->setColumnHidden(1, !m_active.at(0));
}

void EfficiencyChart::settle() const
{
    // The scene lays itself out on the event loop; a file written at once would show the
    // layout before the last redraw.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QString EfficiencyChart::savePng(const QString& path) const
{
    settle();
    // grab renders the view at its size on screen; a null picture and a failed save give the same
    // translated message.
    const QPixmap picture = m_view->grab();
    if (picture.isNull() || !picture.save(path, "PNG"))
        return Locales().TranslateMessage(u"Не вдалося записати файл");
    return {};
}

QString EfficiencyChart::savePdf(const QString& path) const
{
    settle();
    QPdfWriter writer(path);
    writer.setResolution(96);
    writer.setTitle(m_chart->title());
    writer.setPageOrientation(QPageLayout::Landscape);
    QPainter painter;
    // A path that cannot be opened makes begin fail, the only failure savePdf reports; with no
    // target rectangle render fits the whole view onto the landscape page.
    if (!painter.begin(&writer))
        return Locales().TranslateMessage(u"Не вдалося записати файл");
    m_view->render(&painter);
    painter.end();
    return {};
}

namespace {

// Filter texts, translated when the dialog opens and registered in ChartButtonRow.
constexpr QStringView PngFiles = u"Зображення PNG (*.png)";
constexpr QStringView PdfFiles = u"Документи PDF (*.pdf)";

void saveChart(EfficiencyChart& chart, QuestionService& questions, bool pdf)
{
    // The dialog belongs to the chart's top-level window and takes its title; an empty path means
    // the user cancelled.
    const QString path =
        QFileDialog::getSaveFileName(chart.window(), chart.window()->windowTitle(), {},
                                     Locales().TranslateMessage(pdf ? PdfFiles : PngFiles));
    if (path.isEmpty())
        return;
    const QString error = pdf ? chart.savePdf(path) : chart.savePng(path);
    if (!error.isEmpty())
        questions.ask(error, MessageKind::Error, OkButton);
}

} // namespace

// The buttons are children of `parent`, but the returned layout has none, so the caller installs
// it. The chart is the connection context, so the clicks stop working when the chart is destroyed;
// `questions` is captured by reference and must outlive the chart.
QHBoxLayout* ChartButtonRow(EfficiencyChart& chart, QWidget* parent, QuestionService& questions,
                            QPushButton* refresh)
{
    auto* row = new QHBoxLayout;
    auto* png = new QPushButton(QStringLiteral("Зберегти PNG…"), parent);
    png->setObjectName(QStringLiteral("SavePng"));
    auto* pdf = new QPushButton(QStringLiteral("Зберегти PDF…"), parent);
    pdf->setObjectName(QStringLiteral("SavePdf"));
    row->addWidget(png);
    row->addWidget(pdf);
    row->addStretch(1);
    row->addWidget(refresh);
    QObject::connect(png, &QPushButton::clicked, &chart,
                     [&chart, &questions] { saveChart(chart, questions, false); });
    QObject::connect(pdf, &QPushButton::clicked, &chart,
                     [&chart, &questions] { saveChart(chart, questions, true); });
    // The captions set above are the base texts, and `refresh` is registered here with the save
    // buttons.
    TextRegistration().buttons({png, pdf, refresh}).messages({PngFiles, PdfFiles});
    return row;
}

} // namespace mendora
