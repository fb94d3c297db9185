#pragma once

#include "reports/report_data.h"

#include <QHash>
#include <QString>

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;

namespace mendora {

// Writes a report's rows into one .xlsx sheet (kinds 1 to 3), as the workbook of the old
// desks held them: an order row on the light fill in bold, its number filled with the
// colour of its state and its client with the colour of the client's group; then, with the
// history, per repair cycle a received row, an issued row, its work rows and its parts rows.
// Every value is written as text. Throws ReportError.
class XlsxReportWriter
{
public:
    // `groupColours`: the client groups' colours by id, red in the low byte.
    XlsxReportWriter(const QString& file, ReportKind kind, bool history,
                     const QHash<int, qint32>& groupColours);
    ~XlsxReportWriter();
    XlsxReportWriter(const XlsxReportWriter&) = delete;
    XlsxReportWriter& operator=(const XlsxReportWriter&) = delete;

    void write(const QList<ReportOrder>& orders);
    // Sets the column widths (when any order was written) and closes the file.
    void finish();

    // The fill of the document number for an order state; -1 for none.
    static qint32 StateColour(int state);

private:
    lxw_format* format(qint32 fillColour, bool bold, const char* numberFormat = nullptr);
    lxw_format* labelFormat();
    void text(int column, const QString& value, lxw_format* format);
    void label(QStringView caption);

    QString m_file;
    ReportKind m_kind;
    bool m_history;
    QHash<int, qint32> m_groupColours;
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    QHash<QString, lxw_format*> m_formats;
    lxw_format* m_label = nullptr;
    QString m_labels[4];
    quint32 m_row = 0;
    bool m_any = false;
};

// The columns the workbook sets, in characters, for its first seven columns.
inline constexpr double ReportColumnWidths[] = {10, 18, 16, 22, 6, 6, 14};
// The light fill of the order rows and the amounts.
inline constexpr qint32 ReportLightFill = 0xDBE5F1; // RGB(219, 229, 241) as #RRGGBB

} // namespace mendora
