/*
 * Drives the document window against a scratch database holding two repair orders, with the order
 * lists chained master to detail as the orders module chains them. Before each test, init rebuilds
 * the database, the lists and the form. After each test, cleanup drops them in the reverse order.
 * The tests cover the question about empty required fields, choosing and showing the act, writing
 * it as a PDF, a templates folder with nothing in it, placement above a button row, and the URL
 * rule of the page. They also check that template scripts stay inert. pdfText and viewText turn a
 * written PDF and a shown page into plain text for the checks.
 */
#include "data/connection.h"
#include "data/dataset.h"
#include "documents/document_form.h"
#include "documents/widgets/document_view.h"
#include "support/test_server.h"
#include "support/widget_snapshot.h"
#include "ui/scripted_questions.h"

#include <memory>
#include <QApplication>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

using namespace mendora;

namespace {

// The program folder of the build: the shipped Ukrainian templates and the company file.
const QString ProgramFolder = QStringLiteral(MENDORA_PROGRAM_FOLDER);

// The lists of the order windows, made as the orders module makes them.
struct OrderLists
{
    // setMaster ties cycles to orders, and works and parts to cycles, and each detail query
    // filters by :id. Which order is current therefore decides which cycles, works and parts
    // belong to it.
    explicit OrderLists(Connection& connection)
        : orders(connection), cycles(connection), works(connection), parts(connection)
    {
        orders.setSql(QStringLiteral("select * from maindatabase order by docnum"));
        cycles.setSql(QStringLiteral("select * from mobilefaults where idmobilerepair = :id"));
        cycles.setMaster(&orders);
        works.setSql(QStringLiteral("select * from mobileworks where idmobilefaults = :id"));
        works.setMaster(&cycles);
        // Parts are joined to sparepartsnames so that a row carries the part's name, which the act
        // test looks for, rather than only its id.
        parts.setSql(QStringLiteral(
            "select d1.id, d3.name as sparepartname from mobilespareparts d1, sparepartsnames d3"
            " where d1.idmobilefaults = :id and d1.idsparepartname = d3.id"));
        parts.setMaster(&cycles);
    }
    // Handed to the form in this order: orders, cycles, works, parts.
    DocumentDatasets lists() { return {&orders, &cycles, &works, &parts}; }

    Dataset orders;
    Dataset cycles;
    Dataset works;
    Dataset parts;
};

// The "-" argument sends the text to standard output, and -layout keeps line arrangement. After at
// most 30 seconds, whatever output was read is returned, so a missing tool makes the content
// checks fail rather than hang.
QString pdfText(const QString& path)
{
    QProcess reader;
    reader.start(QStringLiteral("pdftotext"),
                 {QStringLiteral("-layout"), path, QStringLiteral("-")});
    reader.waitForFinished(30000);
    return QString::fromUtf8(reader.readAllStandardOutput());
}

// toPlainText answers through a callback, so the event loop is spun until it fires. After 20
// seconds without an answer the text stays empty.
QString viewText(DocumentView* view)
{
    QString text;
    bool done = false;
    view->page()->toPlainText([&](const QString& shown) {
        text = shown;
        done = true;
    });
    QTest::qWaitFor([&] { return done; }, 20000);
    return text;
}

} // namespace

class DocumentFormTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::ScratchDatabase> db;
    std::unique_ptr<OrderLists> lists;
    ScriptedQuestions questions;
    std::unique_ptr<TDocumentForm> form;

    void addOrders()
    {
        Connection& c = db->connection();
        c.execute("INSERT INTO sparepartsnames (id, name) VALUES (1, 'Дисплей AMOLED')");
        // Order 15: two cycles, the last with two works and a part.
        c.execute("INSERT INTO maindatabase (id, docnum, client, devicetype, devicename, imei,"
                  " mobilekit, stateextended) VALUES (1, 15, 'Олена Коваль', 'Телефон',"
                  " 'Nokia 3310', '356938035643809', 1, 0)");
        // Cycle 2 is the last one of order 15 and carries the cost 1250.50. The text of cycle 1 is
        // what the act must not show.
        c.execute("INSERT INTO mobilefaults (id, idmobilerepair, faults, costrepair,"
                  " stateextended) VALUES (1, 1, 'стара', 100, 0), (2, 1, 'Не заряджається',"
                  " 1250.50, 16)");
        // The doubled quote is SQL escaping for one apostrophe, so the stored work reads "Заміна
        // роз'єму".
        c.execute("INSERT INTO mobileworks (idmobilefaults, works, guarantytherm) VALUES"
                  " (2, 'Заміна роз''єму', 90), (2, 'Чистка плати', 30)");
        c.execute("INSERT INTO mobilespareparts (idmobilefaults, idsparepartname) VALUES (2, 1)");
        // Order 16: no IMEI and no faults.
        c.execute("INSERT INTO maindatabase (id, docnum, client, devicename, imei) VALUES"
                  " (2, 16, 'Петро', 'Samsung', '')");
        // The empty IMEI of order 16 and this empty faults text are what trigger the two
        // missing-field lines.
        c.execute("INSERT INTO mobilefaults (id, idmobilerepair, faults) VALUES (3, 2, '')");
    }

private Q_SLOTS:
    // Detail lists are left closed here, which the missing-template test relies on.
    void init()
    {
        db = std::make_unique<test::ScratchDatabase>();
        addOrders();
        lists = std::make_unique<OrderLists>(db->connection());
        lists->orders.open();
        // A fresh ScriptedQuestions lets each test count asked() from zero.
        questions = ScriptedQuestions();
        form = std::make_unique<TDocumentForm>(lists->lists(), db->connection(), questions,
                                               ProgramFolder);
    }

    void cleanup()
    {
        form.reset();
        lists.reset();
        db.reset();
    }

    // Answering No stops the preparation with the form hidden and no HTML. Answering Yes lets the
    // same order through with its client shown.
    void theReceiptAsksAboutEmptyRequiredFields()
    {
        QVERIFY(lists->orders.locate(QStringLiteral("docnum"), 16));
        questions.answer(MessageResult::No);
        form->OpenDocument(1, nullptr);
        QCOMPARE(questions.asked().size(), 1);
        const QString text = questions.asked().first().text;
        QVERIFY(text.contains(QStringLiteral(" - не заповнено поле 'IMEI'")));
        QVERIFY(text.contains(QStringLiteral(" - не заповнено поле 'несправності'")));
        QVERIFY(!text.contains(QStringLiteral("'клієнт'")));
        QVERIFY(text.endsWith(QStringLiteral("Продовжити виконання підготовки документа?")));
        QVERIFY(!form->isVisible());
        QVERIFY(form->documentHtml().isEmpty());

        questions.answer(MessageResult::Yes);
        form->OpenDocument(1, nullptr);
        QVERIFY(form->isVisible());
        QVERIFY(form->documentHtml().contains(QStringLiteral("Петро")));
        // The complete order asks nothing; the cycles went to their last row.
        QVERIFY(lists->orders.locate(QStringLiteral("docnum"), 15));
        form->OpenDocument(1, nullptr);
        // Both questions came from order 16; the complete order 15 added none.
        QCOMPARE(questions.asked().size(), 2);
        QCOMPARE(lists->cycles.value(QStringLiteral("id")).toInt(), 2);
    }

    void theActShowsTheLastCycleAndWritesAPdf()
    {
        QVERIFY(lists->orders.locate(QStringLiteral("docnum"), 15));
        QSignalSpy shown(form.get(), &TDocumentForm::documentShown);
        // Chosen from the window's own selector: no check, the works and parts opened.
        QCOMPARE(form->selectorMenu()->actions().size(), 4);
        form->selectorMenu()->actions().at(2)->trigger();
        // The signal may already be caught during trigger(), before wait() starts. In that case
        // wait() times out, and the recorded count of one is accepted instead.
        QVERIFY(shown.wait(30000) || shown.size() == 1);
        QCOMPARE(shown.first().first().toBool(), true);
        QVERIFY(form->selectorButton()->text().startsWith(QStringLiteral("Акт виконаних робіт")));
        const QString text = viewText(form->view());
        // The cost is built with the current locale's decimal point, e.g. "1250,50" where the
        // separator is a comma.
        const QString cost =
            QStringLiteral("1250") + QLocale().decimalPoint() + QStringLiteral("50");
        for (const QString& expected :
             {QStringLiteral("Олена Коваль"), QStringLiteral("Заміна роз'єму"),
              QStringLiteral("90 дн."), QStringLiteral("Чистка плати"),
              QStringLiteral("Дисплей AMOLED"), cost, QStringLiteral("Мобільний сервіс")})
            QVERIFY2(text.contains(expected), qPrintable(expected));
        // The text of cycle 1 missing shows that only the last cycle is printed. No '$' left shows
        // that every placeholder was filled.
        QVERIFY(!text.contains(QStringLiteral("стара")));
        QVERIFY(!text.contains(u'$'));
        const QString shots = qEnvironmentVariable("MENDORA_SCREENSHOTS");
        // Snapshots are saved only when MENDORA_SCREENSHOTS names a folder.
        if (!shots.isEmpty()) {
            form->show();
            QTest::qWait(500);
            QVERIFY(test::SaveWidgetSnapshots(*form, shots, QStringLiteral("document_act")));
        }

        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("act.pdf"));
        QSignalSpy written(form.get(), &TDocumentForm::pdfWritten);
        form->SavePdf(pdf);
        QVERIFY(written.wait(30000));
        // The second argument of pdfWritten reports whether writing succeeded.
        QCOMPARE(written.first().at(1).toBool(), true);
        const QString printed = pdfText(pdf);
        for (const char* expected : {"15", "Олена Коваль", "Заміна роз", "Дисплей AMOLED"})
            QVERIFY2(printed.contains(QString::fromUtf8(expected)), qPrintable(printed));
    }

    // An empty folder stands in for the program folder. PrepareDocument fails before touching
    // anything: no HTML, the same caption, and cycles never opened.
    void aMissingTemplateChangesNothing()
    {
        QTemporaryDir empty;
        TDocumentForm bare(lists->lists(), db->connection(), questions, empty.path());
        const QString caption = bare.selectorButton()->text();
        QVERIFY(!bare.PrepareDocument(2));
        QVERIFY(bare.documentHtml().isEmpty());
        QCOMPARE(bare.selectorButton()->text(), caption);
        QVERIFY(!lists->cycles.isOpen());
    }

    void itStandsOnTheButtonRowAndClosesWhenLeft()
    {
        QWidget mainWindow;
        mainWindow.setGeometry(100, 500, 800, 200);
        auto* row = new QWidget(&mainWindow);
        row->setGeometry(0, 150, 800, 40);
        mainWindow.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainWindow));
        QVERIFY(lists->orders.locate(QStringLiteral("docnum"), 15));
        // Passing the button row as anchor makes the form sit directly above it, shifted one pixel
        // right.
        form->OpenDocument(4, row);
        QVERIFY(form->isVisible());
        const QPoint rowTop = row->mapToGlobal(QPoint(0, 0));
        QCOMPARE(form->frameGeometry().left(), rowTop.x() + 1);
        // bottom() is the last pixel inside the frame, so adding one must equal the row's top. For
        // example, a row top at global y 650 means a frame bottom of 649.
        QCOMPARE(form->frameGeometry().bottom() + 1, rowTop.y());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        mainWindow.activateWindow();
        // Activating another window is enough to hide the form; QTRY waits for that to happen.
        QTRY_VERIFY(!form->isVisible());
    }

    // A file inside the folder or a sub-folder is allowed, and so is a data URL. A path leaving
    // the folder through "..", a sibling whose name merely begins with the folder's name, and a
    // web address are refused.
    void thePageLoadsOnlyFromTheTemplatesFolder_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("picture") << "file:///opt/m/Templates/logo.svg" << true;
        QTest::newRow("sub-folder") << "file:///opt/m/Templates/img/a.png" << true;
        QTest::newRow("data") << "data:image/png;base64,AAAA" << true;
        QTest::newRow("outside") << "file:///opt/m/Templates/../Mendora.ini" << false;
        QTest::newRow("neighbour") << "file:///opt/m/Templates2/a.png" << false;
        QTest::newRow("web") << "https://example.com/pixel.gif" << false;
    }

    void thePageLoadsOnlyFromTheTemplatesFolder()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        TemplatesFolderOnly guard;
        guard.setFolder(QStringLiteral("/opt/m/Templates"));
        QCOMPARE(guard.allows(QUrl(url)), allowed);
    }

    // Had the script run, the paragraph would read 'ran'. Seeing the original text shows scripts
    // are not executed.
    void scriptsOfATemplateDoNotRun()
    {
        DocumentView view;
        QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
        view.documentPage()->showDocument(
            QStringLiteral("<p id='p'>тихо</p><script>document.getElementById('p')"
                           ".textContent = 'ran';</script>"),
            ProgramFolder + QStringLiteral("/Templates"));
        QVERIFY(loaded.wait(30000) || loaded.size() == 1);
        QCOMPARE(viewText(&view).trimmed(), QStringLiteral("тихо"));
    }
};

int main(int argc, char* argv[])
{
    // Qt WebEngine used from widgets needs this attribute set before the QApplication exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    DocumentFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "document_form_test.moc"
