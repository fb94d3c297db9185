/*
 * Checks how document templates are filled. FillPlaceholders with PlaceholderValue fills single
 * lines, RewriteImageReference rewrites picture paths, and FillDocument fills whole HTML
 * documents. The template and company files are also read and saved from disk. context() and
 * order15() build a fixed company, clock and order with one repair cycle, and each case changes
 * only what it tests. Filled HTML is parsed back by an independent Python HTML parser, so the
 * checks see tables, cells and text rather than raw strings. CheckTemplate must report lines that
 * the filling would treat as unknown or stop at.
 */
#include "data/money.h"
#include "documents/company_file.h"
#include "documents/document_data.h"
#include "documents/document_fill.h"
#include "documents/placeholders.h"
#include "documents/template_check.h"
#include "documents/template_file.h"
#include "locale/windows1251.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace mendora;

// Readable failures.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// The Ukrainian locale gives a comma as the decimal mark and the dd.MM.yy short dates the cases
// expect.
const QLocale Ukrainian(QLocale::Ukrainian, QLocale::Ukraine);

// The clock is fixed, so date placeholders have known values. templatesFolder is the base that
// relative pictures are resolved against.
DocumentContext context()
{
    DocumentContext c;
    c.locale = Ukrainian;
    c.now = QDateTime(QDate(2026, 3, 5), QTime(14, 7, 9));
    // The status keeps a trailing space, which separates it from the quoted name in the filled
    // text.
    c.company = {QStringLiteral("ТОВ "), QStringLiteral("Ремонт & Ко"),
                 QStringLiteral("Київ, вул. Хрещатик, 1"), QStringLiteral("044 000 00 00"),
                 QStringLiteral("9:00–18:00")};
    c.templatesFolder = QStringLiteral("/opt/mendora/bin/Templates");
    return c;
}

QVariant money(qint64 kopecks)
{
    // Amounts travel as Money wrapped in a QVariant.
    return QVariant::fromValue(Money::fromKopecks(kopecks));
}

// Order 15 with one repair cycle.
DocumentData order15()
{
    // mobilekit sets three flags, which fill $mobilekit with three items. The item whose serial is
    // empty ends in a bare space.
    DocumentData data;
    data.order.present = true;
    data.order.set(QStringLiteral("docnum"), qlonglong(15));
    data.order.set(QStringLiteral("client"), QStringLiteral("Іван Петренко"));
    data.order.set(QStringLiteral("devicetype"), QStringLiteral("Телефон"));
    data.order.set(QStringLiteral("devicename"), QStringLiteral("Nokia 3310"));
    data.order.set(QStringLiteral("bserial"), QStringLiteral("B1"));
    data.order.set(QStringLiteral("chserial"), QString());
    data.order.set(QStringLiteral("kimemorycardserial"), QStringLiteral("M7"));
    data.order.set(QStringLiteral("mobilekit"), qlonglong(1 + 2 + 16));
    data.order.set(QStringLiteral("stateextended"), qlonglong(0));
    data.order.set(QStringLiteral("dateterm"), QVariant());
    data.order.set(QStringLiteral("timeterm"), QVariant());
    data.cycle.present = true;
    data.cycle.set(QStringLiteral("datereceive"), QDate(2026, 3, 1));
    // The faults mix \r\n and \n, and both must become <br>.
    data.cycle.set(QStringLiteral("faults"),
                   QStringLiteral("Не вмикається\r\nРозбитий екран\nВода"));
    data.cycle.set(QStringLiteral("costrepair"), money(1250), true);
    // costaproxim is empty, so an empty amount must fill as 0.
    data.cycle.set(QStringLiteral("costaproxim"), QVariant(), true);
    data.cycle.set(QStringLiteral("costservice"), money(1000), true);
    data.cycle.set(QStringLiteral("stateextended"), qlonglong(0));
    data.clientGroup = QStringLiteral("Постійні");
    return data;
}

QString fillLine(QString line, const DocumentData& data, const DocumentContext& c = context())
{
    // Each placeholder name found in the line is replaced in place with PlaceholderValue's result
    // for this data and context.
    FillPlaceholders(line, [&](const QString& name) { return PlaceholderValue(name, data, c); });
    return line;
}

// The tables of an HTML text as an independent parser reads them: by id, rows of cell texts
// (a <br> read as "|"), with each cell's class and style; and the body's text.
QJsonObject readBack(const QString& html)
{
    // Python's HTMLParser keeps a stack of open tables, so cells of a nested table go to that
    // table's own list. Each td in a tr records its text, class and style, and br adds |. It also
    // counts script tags, so escaped markup can be told from real markup.
    static const char* script = R"PY(
import json, sys
from html.parser import HTMLParser
class Reader(HTMLParser):
    def __init__(self):
        super().__init__(); self.tables = {}; self.stack = []; self.text = []; self.scripts = 0
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == 'script': self.scripts += 1
        if tag == 'table': self.stack.append(self.tables.setdefault(a.get('id', ''), []))
        elif tag == 'tr' and self.stack: self.stack[-1].append([])
        elif tag == 'td' and self.stack and self.stack[-1]:
            self.stack[-1][-1].append({'text': '', 'class': a.get('class', ''), 'style': a.get('style', '')})
        elif tag == 'br': self.data('|')
    def handle_endtag(self, tag):
        if tag == 'table' and self.stack: self.stack.pop()
    def handle_data(self, d): self.data(d)
    def data(self, d):
        self.text.append(d)
        if self.stack and self.stack[-1] and self.stack[-1][-1]:
            self.stack[-1][-1][-1]['text'] += d
r = Reader(); r.feed(sys.stdin.read())
print(json.dumps({'tables': r.tables, 'text': ''.join(r.text), 'scripts': r.scripts}))
)PY";
    // The HTML is passed on stdin and the JSON printed by the script is parsed. A failed run
    // yields an empty object, and the checks that use it fail.
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(script)});
    python.write(html.toUtf8());
    python.closeWriteChannel();
    python.waitForFinished(30000);
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// Collects the trimmed text of cell index from each row of the named table. A row without that
// cell gives an empty text.
QStringList column(const QJsonObject& read, const QString& table, int index)
{
    QStringList texts;
    for (const QJsonValue row : read[QStringLiteral("tables")][table].toArray())
        texts << row.toArray().at(index)[QStringLiteral("text")].toString().trimmed();
    return texts;
}

} // namespace

struct LineCase
{
    const char* what;
    const char* line;
    // Empty when the case uses order15 unchanged.
    std::function<void(DocumentData&)> change;
    const char* expected;
};

TEST(DocumentPlaceholders, LinesFillAsTheScanReadsThem)
{
    // Values follow from order15. costrepair is 1250 kopecks and reads 12,50. "$clientname," is
    // read as the name clientname with the comma, which is unknown and removed, leaving " 15". A
    // lone $ stops the scan, so later placeholders on that line stay as written.
    const LineCase cases[] = {
        {"a name glued to a comma is unknown and removed", "$clientname, $docnum", {}, " 15"},
        {"a lone dollar ends the line's scan",
         "Сума: $ 10 $costrepair",
         {},
         "Сума: $ 10 $costrepair"},
        {"a value holding a placeholder is inserted literally", "$clientname $docnum",
         [](DocumentData& d) {
             // The inserted value is not scanned again, so the $docnum inside it stays literal.
             d.order.set(QStringLiteral("client"), QStringLiteral("Каса $docnum"));
         },
         "Каса $docnum 15"},
        {"names in capitals", "$COSTREPAIR $CostRepair", {}, "12,50 12,50"},
        {"whole amounts get two decimals", "$costrepair",
         [](DocumentData& d) { d.cycle.set(QStringLiteral("costrepair"), money(1200), true); },
         "12,00"},
        {"floating amounts keep up to four decimals", "$costrepair",
         [](DocumentData& d) { d.cycle.set(QStringLiteral("costrepair"), 12.345, true); },
         "12,345"},
        {"an empty amount reads 0", "<i>$costaproxim</i>", {}, "<i>0</i>"},
        {"accessories with serials, the charger's empty",
         "$mobilekit",
         {},
         "Телефон, батарея B1, зарядний пристрій "},
        {"no accessories removes the placeholder", "<i>$mobilekit</i>",
         [](DocumentData& d) { d.order.set(QStringLiteral("mobilekit"), QVariant()); }, "<i></i>"},
        {"service cost without its flag is 0", "$costservice", {}, "0"},
        {"service cost with its flag", "$costservice",
         [](DocumentData& d) { d.cycle.set(QStringLiteral("stateextended"), qlonglong(16)); },
         "10,00"},
        {"line breaks of the faults, Windows or not",
         "$mobilefaults",
         {},
         "Не вмикається<br>Розбитий екран<br>Вода"},
        {"a closed cycle list removes the cycle's placeholders",
         "<i>$mobilefaults $datereceive $costrepair $costservice</i> $docnum",
         [](DocumentData& d) { d.cycle = {}; }, "<i>   </i> 15"},
        {"dates in the short format", "$datereceive $datenow", {}, "01.03.26 05.03.26"},
        {"the date and time", "$datetime", {}, "05.03.26<br>14:07:09"},
        {"the company's status and quoted name, escaped",
         "$servicecenter.name",
         {},
         "ТОВ &quot;Ремонт &amp; Ко&quot;"},
        {"guarantee service by the order's flag", "<i>$guarantyservice</i>",
         [](DocumentData& d) { d.order.set(QStringLiteral("stateextended"), qlonglong(1)); },
         "<i>гарантійне обслуговування</i>"},
        {"no deadline removes the term", "<i>$execterm</i>", {}, "<i></i>"},
        {"the deadline", "$execterm",
         [](DocumentData& d) {
             d.order.set(QStringLiteral("dateterm"), QDate(2026, 3, 9));
             // Date and time combine into one deadline text.
             d.order.set(QStringLiteral("timeterm"), QTime(18, 0));
         },
         "термін виконання до 09.03.26 18:00"},
        {"the client group", "$clientstate", {}, "Постійні"},
        {"markup in a value is shown as text", "<b>$clientname</b>",
         [](DocumentData& d) {
             // Angle brackets, quotes and the ampersand are escaped as entities.
             d.order.set(QStringLiteral("client"),
                         QStringLiteral("<script>alert(\"x\")</script> & Co"));
         },
         "<b>&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; Co</b>"},
    };
    // Every case starts from a fresh order15, so one case's change does not leak into the next.
    for (const LineCase& c : cases) {
        DocumentData data = order15();
        if (c.change)
            c.change(data);
        EXPECT_EQ(fillLine(QString::fromUtf8(c.line), data), QString::fromUtf8(c.expected))
            << c.what;
    }
}

// Relative paths inside the templates folder become file URLs, with backslashes turned into
// slashes. Paths that climb out with .., absolute paths, web addresses and empty ones all become
// an empty src. The alt attribute is rewritten the same way.
TEST(DocumentPlaceholders, PicturesComeFromTheTemplatesFolderOnly)
{
    const struct
    {
        const char* line;
        const char* expected;
    } cases[] = {
        {R"(<img src="img/logo.png" alt="img/logo.png">)",
         R"(<img src="file:///opt/mendora/bin/Templates/img/logo.png" alt="file:///opt/mendora/bin/Templates/img/logo.png">)"},
        {R"(<img src="img\logo.png">)",
         R"(<img src="file:///opt/mendora/bin/Templates/img/logo.png">)"},
        {R"(<img src="../../../etc/passwd">)", R"(<img src="">)"},
        {R"(<img src="https://example.com/track.gif">)", R"(<img src="">)"},
        {R"(<img src="/etc/hostname">)", R"(<img src="">)"},
        {R"(<img src="">)", R"(<img src="">)"},
    };
    for (const auto& c : cases) {
        QString line = QString::fromUtf8(c.line);
        RewriteImageReference(line, QStringLiteral("/opt/mendora/bin/Templates"));
        EXPECT_EQ(line, QString::fromUtf8(c.expected)) << c.line;
    }
}

// The single template row of each listed table repeats once per work or part, and ids match in any
// case. Copied cells keep their filled $docnum. A day count gets дн. appended, while an empty
// count leaves only дн.. A line break inside a work becomes <br>, markup in a work is escaped, and
// a table with another id is left as it is.
TEST(DocumentTables, RowsRepeatTheTemplateRowForEachWork)
{
    const QString templateText =
        QStringLiteral("<html><body><p>$clientname</p>\n"
                       "<table id=\"MobileWorks\"><tr>"
                       "<td class=\"work\" style=\"color:red\" title=\"x\"><b>Робота</b></td>"
                       "<td width=\"40\">дні</td><td>$docnum</td></tr></table>\n"
                       "<table id=\"mobileparts\"><tr><td>Запчастина</td></tr></table>\n"
                       "<table id=\"other\"><tr><td>лишається</td></tr></table></body></html>");
    DocumentData data = order15();
    data.order.set(QStringLiteral("client"), QStringLiteral("<script>alert(1)</script>"));
    // Each work is a text with a guarantee in days; the third has none.
    data.works = {{QStringLiteral("Заміна екрана\nі скла"), qlonglong(90)},
                  {QStringLiteral("Чистка <плати>"), qlonglong(30)},
                  {QStringLiteral("Прошивка"), QVariant()}};
    data.parts = {QStringLiteral("Екран"), QStringLiteral("Скло")};
    const QJsonObject read = readBack(FillDocument(templateText, data, context()));

    EXPECT_EQ(column(read, QStringLiteral("MobileWorks"), 0),
              (QStringList{QStringLiteral("Заміна екрана|і скла"), QStringLiteral("Чистка <плати>"),
                           QStringLiteral("Прошивка")}));
    EXPECT_EQ(
        column(read, QStringLiteral("MobileWorks"), 1),
        (QStringList{QStringLiteral("90 дн."), QStringLiteral("30 дн."), QStringLiteral("дн.")}));
    // Added rows copy the template cell's class and style and its inner HTML.
    EXPECT_EQ(column(read, QStringLiteral("MobileWorks"), 2),
              (QStringList{QStringLiteral("15"), QStringLiteral("15"), QStringLiteral("15")}));
    for (const QJsonValue row :
         read[QStringLiteral("tables")][QStringLiteral("MobileWorks")].toArray()) {
        EXPECT_EQ(row[0][QStringLiteral("class")].toString(), QStringLiteral("work"));
        EXPECT_EQ(row[0][QStringLiteral("style")].toString(), QStringLiteral("color:red"));
    }
    EXPECT_EQ(column(read, QStringLiteral("mobileparts"), 0),
              (QStringList{QStringLiteral("Екран"), QStringLiteral("Скло")}));
    EXPECT_EQ(column(read, QStringLiteral("other"), 0), QStringList{QStringLiteral("лишається")});
    // The client's "script" is text of the document, not a script.
    EXPECT_EQ(read[QStringLiteral("scripts")].toInt(), 0);
    // The escaped markup reads back as the literal characters.
    EXPECT_TRUE(read[QStringLiteral("text")].toString().contains(
        QStringLiteral("<script>alert(1)</script>")));
}

// Order 15 has no works or parts. In the three-row works table, the first cells of the first two
// rows are emptied and the third row keeps e, while the other cells stay. The parts table's one
// row loses its first cell's content, markup included.
TEST(DocumentTables, WithoutWorksTheRowsStayWithTheirFirstCellsEmptied)
{
    const QString templateText = QStringLiteral(
        "<table id=\"mobileworks\"><tr><td>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr>"
        "<tr><td>e</td><td>f</td></tr></table>"
        "<table id=\"mobileparts\"><tr><td><i>p</i></td><td>q</td></tr></table>");
    const QJsonObject read = readBack(FillDocument(templateText, order15(), context()));
    EXPECT_EQ(column(read, QStringLiteral("mobileworks"), 0),
              (QStringList{QString(), QString(), QStringLiteral("e")}));
    EXPECT_EQ(column(read, QStringLiteral("mobileworks"), 1),
              (QStringList{QStringLiteral("b"), QStringLiteral("d"), QStringLiteral("f")}));
    EXPECT_EQ(column(read, QStringLiteral("mobileparts"), 0), QStringList{QString()});
    EXPECT_EQ(column(read, QStringLiteral("mobileparts"), 1), QStringList{QStringLiteral("q")});
}

// A template written in Windows-1251 with a matching charset meta is decoded in that code page.
// The filled document declares utf-8. A missing file yields nullopt.
TEST(DocumentTemplates, AWindows1251TemplateIsReadAsSuch)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("document_01.html"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ToWindows1251(
        u"<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
        u"charset=windows-1251\"></head><body>Квитанція № $docnum ґудзик</body></html>"));
    file.close();
    const std::optional<QString> text = ReadTemplateText(path);
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->contains(QStringLiteral("Квитанція № $docnum ґудзик")));
    const QString html = FillDocument(*text, order15(), context());
    EXPECT_TRUE(html.contains(QStringLiteral("charset=utf-8")));
    EXPECT_TRUE(readBack(html)[QStringLiteral("text")].toString().contains(
        QStringLiteral("Квитанція № 15 ґудзик")));
    EXPECT_FALSE(ReadTemplateText(folder.filePath(QStringLiteral("missing.html"))));
}

TEST(DocumentTemplates, SavingKeepsThePreviousVersion)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("document_02.html"));
    // SaveTemplateText gives an empty or false result on success, hence ASSERT_FALSE.
    ASSERT_FALSE(SaveTemplateText(path, QStringLiteral("перша")));
    ASSERT_FALSE(SaveTemplateText(path, QStringLiteral("<meta charset=\"windows-1251\">друга")));
    // The second save keeps the first text as .bak, and its charset meta is written as utf-8.
    EXPECT_EQ(ReadTemplateText(path), QStringLiteral("<meta charset=\"utf-8\">друга"));
    EXPECT_EQ(ReadTemplateText(path + QStringLiteral(".bak")), QStringLiteral("перша"));
}

// Section and key names match in any case, and only [company information] is read, so Name under
// [Settings] is ignored. Values are trimmed and lose surrounding quotes. A missing key or file
// gives empty text.
TEST(DocumentTemplates, CompanyFileKeysInAnyCaseAndCodePage)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Mendora.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ToWindows1251(u"[Settings]\r\nName=не ця\r\n[company information]\r\n"
                             u"STATUS=ФОП \r\nName=\"Сервіс\"\r\nphones=067\r\n"));
    file.close();
    const CompanyInformation company = ReadCompanyInformation(path);
    EXPECT_EQ(company.status, QStringLiteral("ФОП"));
    EXPECT_EQ(company.name, QStringLiteral("Сервіс"));
    EXPECT_EQ(company.phones, QStringLiteral("067"));
    EXPECT_EQ(company.address, QString());
    EXPECT_EQ(ReadCompanyInformation(folder.filePath(QStringLiteral("none.ini"))).name, QString());
}

TEST(DocumentTemplates, CheckFindsWhatTheFillingWouldMiss)
{
    const QList<TemplateProblem> problems = CheckTemplate(QStringLiteral(
        "<p>$clientname, $docnum</p>\r\n<p>$datenow $unknown&nbsp;</p>\n<p>$ 10 $costrepair</p>\n"
        "<p>$COSTREPAIR.</p>\n<p>100 $</p>"));
    ASSERT_EQ(problems.size(), 4);
    EXPECT_EQ(problems[0].kind, TemplateProblem::GluedPunctuation);
    EXPECT_EQ(problems[0].name, QStringLiteral("clientname,"));
    EXPECT_EQ(problems[0].line, 1);
    EXPECT_EQ(problems[1].kind, TemplateProblem::UnknownName);
    EXPECT_EQ(problems[1].name, QStringLiteral("unknown"));
    EXPECT_EQ(problems[2].kind, TemplateProblem::LoneDollar);
    EXPECT_EQ(problems[2].line, 3);
    EXPECT_EQ(problems[3].kind, TemplateProblem::GluedPunctuation);
}
