/*
 * Checks the reports as their readers see them: WriteReport writes each format into a temporary
 * folder, and openpyxl, an HTML parser or pdftotext read the file back for the assertions.
 * ReportReader is checked directly for which orders a technician's report holds and its totals.
 * RunReportCommand and the built program are run for the command line. All cases use the shop
 * seeded by ReportFixture, whose order numbers, dates and costs the expected values trace back to.
 */
#include "reports/report_command.h"
#include "reports/report_error.h"
#include "reports/report_export.h"
#include "reports/report_fixture.h"
#include "support/desk_account.h"

#include <QDir>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace mendora;
using namespace mendora::test;

namespace {

// The first sheet as openpyxl reads it: per row the cells' values (null for empty), and per
// non-empty or filled cell its look; the merges and the widths of columns A to G.
const char* const ReadWorkbook = R"(
import json, sys, openpyxl
sheet = openpyxl.load_workbook(sys.argv[1]).worksheets[0]
rows, looks = [], {}
for row in sheet.iter_rows():
    rows.append([c.value for c in row])
    for c in row:
        fill = c.fill.fgColor.rgb if c.fill.patternType == 'solid' else None
        if c.value is not None or fill:
            looks[c.coordinate] = {'fill': fill, 'bold': bool(c.font.b), 'size': c.font.sz,
                                   'format': c.number_format, 'type': c.data_type}
print(json.dumps({'rows': rows, 'looks': looks,
                  'merged': sorted(str(r) for r in sheet.merged_cells.ranges),
                  'widths': [sheet.column_dimensions[k].width if k in sheet.column_dimensions
                             else None for k in 'ABCDEFG']}))
)";

// The report's table as an HTML parser reads it: per row its class and its cells' texts.
const char* const ReadHtml = R"(
import json, sys
from html.parser import HTMLParser
class Rows(HTMLParser):
    def __init__(self):
        super().__init__(); self.rows = []; self.cell = None; self.title = ''; self.intitle = False
    def handle_starttag(self, tag, attrs):
        if tag == 'tr': self.rows.append([dict(attrs).get('class', ''), []])
        elif tag in ('td', 'th'): self.cell = ''
        elif tag == 'br' and self.cell is not None: self.cell += '\n'
        elif tag == 'title': self.intitle = True
    def handle_endtag(self, tag):
        if tag in ('td', 'th'): self.rows[-1][1].append(self.cell); self.cell = None
        elif tag == 'title': self.intitle = False
    def handle_data(self, data):
        if self.cell is not None: self.cell += data
        if self.intitle: self.title += data
text = open(sys.argv[1], encoding='utf-8').read()
parser = Rows(); parser.feed(text); parser.close()
print(json.dumps({'title': parser.title, 'rows': parser.rows,
                  'complete': text.startswith('<!DOCTYPE html>') and text.rstrip().endswith('</html>')}))
)";

// Null cells become empty strings, and trailing empties are dropped so an expected row can stop at
// its last value; empties between values keep their places.
QStringList values(const QJsonArray& row)
{
    QStringList cells;
    for (const QJsonValue& v : row)
        cells << v.toString();
    while (!cells.isEmpty() && cells.last().isEmpty())
        cells.removeLast();
    return cells;
}

class ReportOutputTest : public ReportFixture
{
protected:
    // The file lands in `dir`, a temporary folder removed with the fixture.
    QString write(const ReportRequest& r, ReportFormat format, const QString& name)
    {
        const QString file = dir.filePath(name);
        WriteReport(db.connection(), r, format, file);
        return file;
    }
    QTemporaryDir dir;
};

} // namespace

// The general report's sheet, row by row: each cycle's received and issued rows, its works
// (the first labelled) and its parts (the first labelled); the order row on the light fill
// in bold with the state and group colours; labels bold at size 8; merges and widths.
TEST_F(ReportOutputTest, WorkbookFollowsTheSheetLayout)
{
    const QJsonObject book =
        python(ReadWorkbook, write(request(ReportKind::General), ReportFormat::Xlsx, "g.xlsx"))
            .object();
    const QJsonArray rows = book["rows"].toArray();
    // Order 101 spans eleven rows: cycle 10 with its three works and one part, then cycle 11,
    // whose issued row is empty because its dateissue is NULL, with two parts and no works; row 12
    // starts order 102.
    const QList<QStringList> expected = {
        {"101", "Samsung A52", "356789012345678", "Коваль <Олена> & \"Ко\"", "50.00", "150.00",
         "0501112233"},
        {"Прийнято", "01.12.2026", "Не вмикається"},
        {"Видано", "03.12.2026"},
        {"Роботи", "02.12.2026", "Заміна роз'єму", "", "", "", "Майстер", "100.00"},
        {"", "02.12.2026", "Чистка", "", "", "", "Майстер", "20.00"},
        {"", "03.12.2026", "Прошивка", "", "", "", "Інший", "30.00"},
        {"Запчастини", "02.12.2026", "Роз'єм USB-C", "", "", "", "Майстер", "", "40.00"},
        {"Прийнято", "05.12.2026", "Розбите скло"},
        {"Видано"},
        {"Запчастини", "06.12.2026", "Скло", "", "", "", "Майстер", "", "60.00"},
        {"", "06.12.2026", "Плівка", "", "", "", "Інший", "", "15.00"},
        {"102", "Nokia 3310", "3519", "Борг", "0.00", "70.00"},
    };
    // Only the rows shown are compared; the rows after 102's order row are left unchecked.
    ASSERT_GE(rows.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(values(rows[i].toArray()).join(u'|').toStdString(),
                  expected[i].join(u'|').toStdString())
            << "row " << i + 1;

    const QJsonObject looks = book["looks"].toObject();
    const auto look = [&](const char* cell) { return looks[cell].toObject(); };
    struct Cell
    {
        const char* name;
        QJsonValue fill;
        bool bold;
        const char* format;
    };
    // C1 and G1 carry the number format "0" yet, like every cell here, hold text; H4 is a work's
    // cost and I7 a part's cost, both on the light fill but not bold.
    const Cell cells[] = {
        {"A1", "FFFF0000", true, "General"}, // accepted: red
        {"B1", "FFDBE5F1", true, "General"},
        {"C1", "FFDBE5F1", true, "0"},
        {"D1", "FF302010", true, "General"}, // the client group's colour
        {"G1", "FFDBE5F1", true, "0"},
        {"A12", "FFDBE5F1", true, "General"}, // state 7
        {"H4", "FFDBE5F1", false, "General"},
        {"I7", "FFDBE5F1", false, "General"},
        {"B2", QJsonValue::Null, false, "General"},
    };
    for (const Cell& c : cells) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(look(c.name)["fill"], c.fill);
        EXPECT_EQ(look(c.name)["bold"].toBool(), c.bold);
        EXPECT_EQ(look(c.name)["format"].toString(), c.format);
        EXPECT_EQ(look(c.name)["type"].toString(), "s") << "every value is text";
    }
    // The first cycle's received, issued, works and parts labels.
    for (const char* label : {"A2", "A3", "A4", "A7"}) {
        EXPECT_TRUE(look(label)["bold"].toBool()) << label;
        EXPECT_EQ(look(label)["size"].toDouble(), 8) << label;
    }
    // Row 17 is order 103's: order 102 takes rows 12 to 16 (order, received, issued, one work, one
    // part).
    EXPECT_EQ(look("A17")["fill"], "FF0000FF"); // issued: blue (103's row)
    const QJsonArray merged = book["merged"].toArray();
    // On each received, works and parts row the description spans columns C and D.
    for (const char* range : {"C2:D2", "C4:D4", "C7:D7", "C8:D8", "C11:D11"})
        EXPECT_TRUE(merged.contains(QJsonValue(range))) << range;
    QList<double> widths;
    for (const QJsonValue w : book["widths"].toArray())
        widths << w.toDouble();
    // Excel's columns carry a padding over the characters asked for.
    const double asked[] = {10, 18, 16, 22, 6, 6, 14};
    // Each width may exceed the asked one by up to 0.72 characters of padding.
    for (int c = 0; c < 7; ++c)
        EXPECT_NEAR(widths.value(c), asked[c], 0.72) << "column " << c + 1;
}

// "Не показувати історію ремонтів": one row per order, in the list's order, also past the
// hundred-row blocks of the old desks; an empty list gives an empty sheet without widths.
TEST_F(ReportOutputTest, WorkbookWithoutHistoryHasOneRowPerOrder)
{
    // Ids 100 to 349 carry documents 1000 to 1249; prepending makes the request descending, so row
    // 0 is 1249, row 100 is 1149 and row 249 is 1000.
    QList<qint64> ids;
    QStringList values;
    for (int i = 0; i < 250; ++i) {
        values << QStringLiteral("(%1, %2, 1, 'Клієнт')").arg(100 + i).arg(1000 + i);
        ids.prepend(100 + i);
    }
    db.connection().execute(
        QStringLiteral("INSERT INTO maindatabase (id, docnum, statemain, client) VALUES ") +
        values.join(u','));
    ReportRequest r = request(ReportKind::General, ids);
    r.history = false;
    const QJsonArray rows =
        python(ReadWorkbook, write(r, ReportFormat::Xlsx, "plain.xlsx")).object()["rows"].toArray();
    ASSERT_EQ(rows.size(), 250);
    EXPECT_EQ(rows[0].toArray()[0].toString(), "1249");
    EXPECT_EQ(rows[100].toArray()[0].toString(), "1149");
    EXPECT_EQ(rows[249].toArray()[0].toString(), "1000");

    // An empty sheet may read back as no rows or as one row with a single null cell.
    const QJsonObject empty =
        python(ReadWorkbook, write(request(ReportKind::General, {}), ReportFormat::Xlsx, "e.xlsx"))
            .object();
    EXPECT_TRUE(empty["rows"].toArray().isEmpty() ||
                empty["rows"].toArray() == QJsonArray{QJsonArray{QJsonValue::Null}});
    // Each column must read as null or 13, which the test counts as no width set.
    for (const QJsonValue w : empty["widths"].toArray())
        EXPECT_TRUE(w.isNull() || w.toDouble() == 13) << "no width set";
}

// The client report's HTML: a whole document whose rows are the report's rows, with the
// client's columns only and every value escaped.
TEST_F(ReportOutputTest, HtmlHoldsTheClientReportsRowsEscaped)
{
    // Order 101 alone, with 150 as the total to pay.
    ReportRequest client = request(ReportKind::Client, {1});
    client.totalToPay = Money::fromHryvnias(150);
    const QJsonObject html = python(ReadHtml, write(client, ReportFormat::Html, "c.html")).object();
    EXPECT_TRUE(html["complete"].toBool());
    EXPECT_EQ(html["title"].toString(), "Звіт за виконаними роботами - клієнт");
    QList<QPair<QString, QStringList>> rows;
    for (const QJsonValue row : html["rows"].toArray())
        rows.append({row[0].toString(), values(row[1].toArray())});
    // Cycle rows join received and issued dates, and cost and paid, by a line break; cycle 11 has
    // no issue date, so "05.12.2026\n". Works show their guarantee term and parts only their date
    // and name.
    const QList<QPair<QString, QStringList>> expected = {
        {"", {"№", "Модель", "IMEI", "Власник", "Сплачено", "До сплати"}},
        {"order",
         {"101", "Samsung A52", "356789012345678", "Коваль <Олена> & \"Ко\"", "50.00", "150.00",
          "0501112233"}},
        {"cycle", {"", "10:30", "01.12.2026\n03.12.2026", "150.00\n50.00", "Не вмикається"}},
        {"work", {"", "02.12.2026", "Заміна роз'єму", "30 дн."}},
        {"work", {"", "02.12.2026", "Чистка", "0 дн."}},
        {"work", {"", "03.12.2026", "Прошивка", "14 дн."}},
        {"part", {"", "02.12.2026", "Роз'єм USB-C"}},
        {"cycle", {"", "09:00", "05.12.2026\n", "0.00\n0.00", "Розбите скло"}},
        {"part", {"", "06.12.2026", "Скло"}},
        {"part", {"", "06.12.2026", "Плівка"}},
        {"", {"Всього", "", "До сплати", "150.00"}},
    };
    // The exact count rules out extra rows such as cycle 11's missing works.
    ASSERT_EQ(rows.size(), expected.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].first, expected[i].first) << "row " << i;
        EXPECT_EQ(rows[i].second.join(u'|').toStdString(),
                  expected[i].second.join(u'|').toStdString());
    }
}

// The PDF's text holds the title, the rows and the totals; the technician report's totals
// stand in its title and its summary.
TEST_F(ReportOutputTest, PdfHoldsTheRowsAndTotals)
{
    ReportRequest general = request(ReportKind::General);
    general.totalToPay = Money::fromHryvnias(250);
    const QString text = pdfText(write(general, ReportFormat::Pdf, "g.pdf"));
    for (const char* expected :
         {"Звіт за виконаними роботами - загальний", "14.12.2026 09:05", "Samsung A52",
          "Не вмикається", "Заміна роз'єму", "30 дн.", "Роз'єм USB-C", "Всього", "250.00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // Any whitespace may stand between label and value, since pdftotext spaces the layout.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("До сплати\\s+250\\.00"))));

    // Technician 3's works: 100 + 20 on order 101 and 5 on order 104 make 125; work 4 on credit
    // order 102 is left out. His parts: 40 on cycle 10; part 4 is on 102. Each total appears
    // twice, in the title and the summary.
    ReportRequest technician = request(ReportKind::Technician, {});
    technician.technician.id = 3;
    const QString works = pdfText(write(technician, ReportFormat::Pdf, "t.pdf"));
    EXPECT_EQ(works.count(QRegularExpression(QStringLiteral("Робіт\\s+125\\.00"))), 2)
        << works.toStdString();
    EXPECT_EQ(works.count(QRegularExpression(QStringLiteral("Запчастин\\s+40\\.00"))), 2);
}

// The technician's report: the orders he worked on, never one on credit, narrowed by the
// filter panel's dates, documents and the list's flag; each of his works and parts counted
// once in the totals, whatever number of works the cycle has.
TEST_F(ReportOutputTest, TechnicianReportReadsHisOrdersAndTotals)
{
    struct Case
    {
        const char* name;
        std::function<void(TechnicianReportFilter&)> set;
        QList<qint64> orders;
        const char* works;
        const char* parts;
    };
    // "all" gives 101 and 104: 102 is on credit and 103 holds only technician 4's work. "repaired
    // to 2 Dec" keeps 101's works 1 and 2 (120) and part 1 (40) and drops 104's work of 5 Dec.
    // Nothing is issued by 1 Dec, so the last case is empty.
    const QList<Case> cases = {
        {"all", [](auto&) {}, {1, 4}, "125.00", "40.00"},
        {"guarantee flag", [](auto& t) { t.flag = 1; }, {4}, "5.00", "0.00"},
        {"documents from 102", [](auto& t) { t.documentFrom = 102; }, {4}, "5.00", "0.00"},
        {"received from 4 Dec",
         [](auto& t) { t.received.from = QDate(2026, 12, 4); },
         {4},
         "5.00",
         "0.00"},
        {"repaired to 2 Dec",
         [](auto& t) { t.repaired.to = QDate(2026, 12, 2); },
         {1},
         "120.00",
         "40.00"},
        {"issued to 1 Dec", [](auto& t) { t.issued.to = QDate(2026, 12, 1); }, {}, "0.00", "0.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReportRequest r = request(ReportKind::Technician, {});
        r.technician.id = 3;
        c.set(r.technician);
        // Each case reads the orders first and the totals after.
        ReportReader reader(db.connection(), r);
        QList<qint64> ids;
        for (const ReportOrder& o : reader.readAll())
            ids << o.id;
        EXPECT_EQ(ids, c.orders);
        EXPECT_EQ(moneyToSqlText(reader.totals().works), c.works);
        EXPECT_EQ(moneyToSqlText(reader.totals().parts), c.parts);
    }
    // His rows only: the cycle without his works is left out.
    ReportRequest r = request(ReportKind::Technician, {});
    r.technician.id = 3;
    // Order 101 keeps cycle 10 with works 1 and 2 and part 1; work 3 is technician 4's, and cycle
    // 11 goes though it holds his part 2.
    const QList<ReportOrder> orders = ReportReader(db.connection(), r).readAll();
    ASSERT_EQ(orders.first().cycles.size(), 1);
    EXPECT_EQ(orders.first().cycles[0].works.size(), 2);
    EXPECT_EQ(orders.first().cycles[0].parts.size(), 1);
}

// A cancelled or failed report leaves no file, and an older file of the name as it was.
TEST_F(ReportOutputTest, CancelLeavesNoHalfWrittenFile)
{
    for (const ReportFormat format : {ReportFormat::Xlsx, ReportFormat::Html, ReportFormat::Pdf}) {
        const QString file = dir.filePath(QStringLiteral("report"));
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("older");
        old.close();
        // The progress callback answers true on the first call and false on the second (2 < 2), so
        // the write is cancelled after one step.
        int calls = 0;
        EXPECT_THROW(WriteReport(db.connection(), request(ReportKind::General), format, file,
                                 [&](int) { return ++calls < 2; }),
                     ReportCancelled);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "older");
        old.close();
        // Hidden files are listed too, so no temporary file may be left beside the older one.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("report")});
    }
    // A path in a folder that does not exist fails with ReportError.
    EXPECT_THROW(WriteReport(db.connection(), request(ReportKind::General), ReportFormat::Html,
                             dir.filePath("missing/folder/r.html")),
                 ReportError);
}

// `mendora --report`: the orders accepted in the period, into the named file; a bad option
// is refused with its reason and writes nothing.
TEST_F(ReportOutputTest, CommandLineWritesThePeriodsReport)
{
    struct Case
    {
        ReportCommandOptions options;
        int code;
        const char* says;
    };
    const QString out = dir.filePath("month.xlsx");
    // The options are kind, format, from, to, output and an optional technician name; each refusal
    // names its reason, and an unknown technician's name is echoed back.
    const QList<Case> cases = {
        {{"weekly", "pdf", "2026-12-01", "2026-12-31", out}, 1, "general, client"},
        {{"general", "doc", "2026-12-01", "2026-12-31", out}, 1, "pdf, xlsx or html"},
        {{"general", "xlsx", "1 Dec", "2026-12-31", out}, 1, "YYYY-MM-DD"},
        {{"technician", "xlsx", "2026-12-01", "2026-12-31", out}, 1, "--technician"},
        {{"technician", "xlsx", "2026-12-01", "2026-12-31", out, "Никто"}, 1, "Никто"},
        {{"general", "xlsx", "2026-12-02", "2026-12-03", out}, 0, "Звіт записано"},
    };
    for (const Case& c : cases) {
        QString printed, failed;
        QTextStream o(&printed), e(&failed);
        EXPECT_EQ(RunReportCommand(db.params(), c.options, o, e), c.code) << c.says;
        EXPECT_TRUE((printed + failed).contains(QString::fromUtf8(c.says)))
            << (printed + failed).toStdString();
        // `out` is shared by all cases and only the last succeeds, so no refused case may have
        // written it.
        EXPECT_EQ(QFile::exists(out), c.code == 0);
    }
    // Received 2 to 3 December holds 102 and 103; 101 (1 Dec) and 104 (4 Dec) fall outside.
    const QJsonArray rows = python(ReadWorkbook, out).object()["rows"].toArray();
    QStringList orders;
    for (const QJsonValue row : rows) {
        const QString first = row[0].toString();
        // Labels such as "Прийнято" read as 0 through toInt, so only order rows count.
        if (first.toInt() > 0)
            orders << first;
    }
    EXPECT_EQ(orders, (QStringList{"102", "103"}));
}

// The program itself writes the month's PDF without a display, its password from the
// environment; a bad option ends it non-zero with the reason.
TEST_F(ReportOutputTest, ProgramWritesAReportWithoutADisplay)
{
    const QString password = QStringLiteral("Report-Pass-3");
    DeskAccount desk(db.name(), password);
    // Config and data go under the temporary folder, the password comes from MENDORA_DB_PASSWORD,
    // and the display variables are removed so the program must run without a display.
    const auto run = [&](const QStringList& options) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        environment.insert("XDG_DATA_HOME", dir.filePath("data"));
        environment.insert("MENDORA_DB_PASSWORD", password);
        environment.remove("QT_QPA_PLATFORM");
        environment.remove("DISPLAY");
        environment.remove("WAYLAND_DISPLAY");
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(MENDORA_PROGRAM),
                      QStringList{"--host", DeskAccount::host(), "--port",
                                  QString::number(DeskAccount::port()), "--user", desk.name(),
                                  "--database", db.name()} +
                          options);
        process.waitForFinished(120000);
        return std::pair{process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
    };
    const QString file = dir.filePath("december.pdf");
    // December holds all four seeded orders, whose costs 150 + 70 + 30 + 0 make the 250 to pay.
    const auto [code, err] = run({"--report", "general", "--format", "pdf", "--from", "2026-12-01",
                                  "--to", "2026-12-31", "--output", file});
    EXPECT_EQ(code, 0) << err.toStdString();
    EXPECT_TRUE(
        pdfText(file).contains(QRegularExpression(QStringLiteral("До сплати\\s+250\\.00"))));
    // A bad format must end with a non-zero code and name both the format and the accepted ones.
    const auto [bad, reason] = run({"--report", "general", "--format", "doc", "--from",
                                    "2026-12-01", "--to", "2026-12-31", "--output", file});
    EXPECT_NE(bad, 0);
    EXPECT_TRUE(reason.contains("doc") && reason.contains("pdf, xlsx")) << reason.toStdString();
}
