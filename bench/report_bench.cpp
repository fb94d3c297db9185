// The period reports over 10 000 orders with two cycles, three works and two parts each: the
// general report with its history to .xlsx against libxlsxwriter writing the same cells
// alone, the preview's first page, and the whole PDF. Its last lines are report_xlsx_ms=...,
// xlsx_vs_raw_ratio=..., report_first_page_ms=... and report_pdf_ms=...

#include "bench_timing.h"
#include "data/connection.h"
#include "reports/band_layout.h"
#include "reports/report_export.h"
#include "reports/report_xlsx.h"
#include "support/test_server.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextStream>
#include <vector>
#include <xlsxwriter.h>

using namespace mendora;

namespace {

// The number of orders seeded; the cycle, work and part counts below are multiples of it.
constexpr int Orders = 10000;

// Each table is filled by one INSERT … SELECT over a seq_1_to_N sequence table, so a single
// statement produces every row.
void seed(Connection& c)
{
    const QByteArray n = QByteArray::number(Orders);
    c.execute("INSERT INTO workers (id, name) VALUES (1, 'Майстер'), (2, 'Старший майстер')");
    c.execute("INSERT INTO sparepartsnames (id, name) VALUES (1, 'Дисплей Samsung A52'), "
              "(2, 'Шлейф зарядки')");
    // Order seq gets docnum seq, a state from ELT over 1, 2, 4, 5 and 7, and a receipt date spread
    // over 300 days; for example, seq 3 gets state 5 (the fourth value) and contacts
    // +380500000003.
    c.execute("INSERT INTO maindatabase (id, docnum, statemain, daterec, client, clntstate, "
              "contacts, devicename, imei, cost3, payed) SELECT seq, seq, ELT(1 + seq % 5, 1, 2, "
              "4, 5, 7), '2026-01-01' + INTERVAL (seq % 300) DAY, CONCAT('Клієнт Прізвище ', "
              "seq), seq % 4, CONCAT('+38050', LPAD(seq, 7, '0')), CONCAT('Samsung Galaxy A', seq "
              "% 90), LPAD(seq * 7919, 15, '3'), (seq % 1000) + 0.5, 0 FROM seq_1_to_" +
              n);
    // Cycles seq and Orders + seq of order seq.
    c.execute("INSERT INTO mobilefaults (id, idmobilerepair, idjobber, datereceive, timereceive, "
              "dateissue, faults, costrepair, costpayed) SELECT seq, 1 + (seq - 1) % " +
              n +
              ", 1, '2026-01-01' + INTERVAL (seq % 300) DAY, '10:00:00', '2026-01-02' + "
              "INTERVAL (seq % 300) DAY, 'Не вмикається, розбите скло', 250, 0 FROM "
              "seq_1_to_" +
              QByteArray::number(2 * Orders));
    // Work seq goes to cycle 1 + (seq − 1) mod 2N. The 3N works therefore wrap once: cycles 1..N
    // get two works and cycles N+1..2N get one. Order k's cycles k and N + k thus carry three
    // works between them.
    c.execute("INSERT INTO mobileworks (idmobilefaults, idjobber, jobbername, daterepair, works, "
              "costworks, guarantytherm) SELECT 1 + (seq - 1) % " +
              QByteArray::number(2 * Orders) +
              ", 1 + seq % 2, 'Майстер', '2026-01-02' + INTERVAL (seq % 300) DAY, 'Заміна "
              "роз''єму живлення', 200, 30 FROM seq_1_to_" +
              QByteArray::number(3 * Orders));
    // This inserts one part per cycle, numbered by seq. Odd seq gets part name 2 and even seq gets
    // 1, giving two parts per order.
    c.execute("INSERT INTO mobilespareparts (idmobilefaults, idsparepartname, idjobber, "
              "dateinstall, count, cost, costtotal) SELECT seq, 1 + seq % 2, 1, '2026-01-02 "
              "12:00:00', 1, 50, 50 FROM seq_1_to_" +
              QByteArray::number(2 * Orders));
}

// libxlsxwriter alone: the same cells with the same formats, from rows already read.
double rawMilliseconds(const QList<ReportOrder>& orders, const QString& file)
{
    // Every cell is built and converted to UTF-8 before the timed lambda, so the measured time
    // covers only libxlsxwriter's calls.
    struct Cell
    {
        lxw_row_t row;
        lxw_col_t col;
        QByteArray text;
        // This indexes the formats array in the timed lambda, where slot 0 is null.
        int format; // 0 none, 1 order, 2 label, 3 amount
        bool merged;
    };
    std::vector<Cell> cells;
    lxw_row_t row = 0;
    using namespace report_field;
    // Each order gets one row of seven fields. Each of its cycles adds a received row and an
    // issued row, then one row per work and one per part. The row number advances through the
    // post-increments.
    for (const ReportOrder& o : orders) {
        for (int c = 0; c < 7; ++c)
            cells.push_back({row, lxw_col_t(c), o.fields[c].toUtf8(), 1, false});
        ++row;
        for (const ReportCycle& cycle : o.cycles) {
            cells.push_back({row, 0, "Прийнято", 2, false});
            cells.push_back({row, 1, cycle.fields[DateReceive].toUtf8(), 0, false});
            cells.push_back({row++, 2, cycle.fields[Faults].toUtf8(), 0, true});
            cells.push_back({row, 0, "Видано", 2, false});
            cells.push_back({row++, 1, cycle.fields[DateIssue].toUtf8(), 0, false});
            for (const ReportWork& w : cycle.works) {
                cells.push_back({row, 1, w.fields[DateRepair].toUtf8(), 0, false});
                cells.push_back({row, 2, w.fields[Works].toUtf8(), 0, true});
                cells.push_back({row, 6, w.fields[WorkJobber].toUtf8(), 0, false});
                cells.push_back({row++, 7, w.fields[CostWorks].toUtf8(), 3, false});
            }
            for (const ReportPart& p : cycle.parts) {
                cells.push_back({row, 1, p.fields[DateInstall].toUtf8(), 0, false});
                cells.push_back({row, 2, p.fields[PartName].toUtf8(), 0, true});
                cells.push_back({row, 6, p.fields[PartJobber].toUtf8(), 0, false});
                cells.push_back({row++, 8, p.fields[CostTotal].toUtf8(), 3, false});
            }
        }
    }
    return bench::millisecondsOf([&] {
        lxw_workbook_options options{};
        // In constant-memory mode, rows must be written in increasing order, which the cell list
        // above already follows.
        options.constant_memory = LXW_TRUE;
        lxw_workbook* book = workbook_new_opt(QFile::encodeName(file).constData(), &options);
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        // Slot 0 stays null so format 0 writes without a format. Format 1 is bold on the fill, 2
        // is bold at size 8, and 3 is the same fill alone.
        lxw_format* formats[4] = {nullptr, workbook_add_format(book), workbook_add_format(book),
                                  workbook_add_format(book)};
        format_set_bold(formats[1]);
        format_set_bg_color(formats[1], 0xDBE5F1);
        format_set_bold(formats[2]);
        format_set_font_size(formats[2], 8);
        format_set_bg_color(formats[3], 0xDBE5F1);
        for (const Cell& c : cells) {
            // Merged cells always span columns 2 to 3 of their row with no format; their col and
            // format fields are ignored.
            if (c.merged)
                worksheet_merge_range(sheet, c.row, 2, c.row, 3, c.text.constData(), nullptr);
            else
                worksheet_write_string(sheet, c.row, c.col, c.text.constData(), formats[c.format]);
        }
        // Widths are set for the first seven columns only, from ReportColumnWidths.
        for (int c = 0; c < 7; ++c)
            worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), ReportColumnWidths[c], nullptr);
        // The file is written on close, so closing falls inside the timed region.
        workbook_close(book);
    });
}

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform is forced whether or not a display exists.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    test::ScratchDatabase db(false);
    // Seeding happens once, before any timing.
    seed(db.connection());
    QTemporaryDir dir;

    ReportRequest request;
    request.kind = ReportKind::General;
    request.printed = QDateTime::currentDateTime();
    request.server = db.params();
    // The request lists every seeded order id in docnum order.
    for (const auto& row : db.connection().queryRows("select id from maindatabase order by docnum"))
        request.orderIds << row.value(0).toLongLong();

    Connection connection;
    connection.open(db.params());
    std::vector<double> xlsx, raw, firstPage, pdf;
    // The rows are read once outside the timing, so the raw runs measure writing alone.
    const QList<ReportOrder> orders = ReportReader(connection, request).readAll();
    // Three report runs alternate with three raw runs, and the ratio printed below comes from
    // their medians.
    for (int run = 0; run < 3; ++run) {
        xlsx.push_back(bench::millisecondsOf([&] {
            WriteReport(connection, request, ReportFormat::Xlsx, dir.filePath("report.xlsx"));
        }));
        raw.push_back(rawMilliseconds(orders, dir.filePath("raw.xlsx")));
    }
    for (int run = 0; run < 5; ++run) {
        firstPage.push_back(bench::millisecondsOf([&] {
            // As the preview: its own connection, the first batch, the first page painted.
            Connection own;
            // Opening the connection sits inside the timed lambda, so setting it up counts toward
            // the first-page figure.
            own.open(db.params());
            ReportReader reader(own, request);
            BandLayout layout(DescribeReport(request.kind), request.printed, reader.totals());
            // Only the reader's first batch of 40 orders is appended before layout.
            layout.append(reader.next(40));
            layout.layOut(1);
            QImage page(794, 1123, QImage::Format_RGB32);
            page.fill(Qt::white);
            QPainter painter(&page);
            // The image is 96 pixels per inch, so the layout, measured at BandLayout::Dpi, is
            // scaled down onto it.
            painter.scale(96.0 / BandLayout::Dpi, 96.0 / BandLayout::Dpi);
            layout.paintPage(painter, 0);
        }));
    }
    // The PDF gets two runs, fewer than the other timings.
    for (int run = 0; run < 2; ++run)
        pdf.push_back(bench::millisecondsOf([&] {
            WriteReport(connection, request, ReportFormat::Pdf, dir.filePath("report.pdf"));
        }));

    const double xlsxMs = bench::median(xlsx);
    QTextStream out(stdout);
    out << "report_xlsx_ms=" << QString::number(xlsxMs, 'f', 1) << Qt::endl;
    // Above 1 means the report's own xlsx path is slower than libxlsxwriter writing the same
    // cells; for example, 900 ms against 300 ms prints 3.00.
    out << "xlsx_vs_raw_ratio=" << QString::number(xlsxMs / bench::median(raw), 'f', 2) << Qt::endl;
    out << "report_first_page_ms=" << QString::number(bench::median(firstPage), 'f', 1) << Qt::endl;
    out << "report_pdf_ms=" << QString::number(bench::median(pdf), 'f', 1) << Qt::endl;
    return 0;
}
