/*
 * Runs the report preview window end to end against a scratch database seeded with the shop
 * fixture plus 250 more documents. Layout runs in the background: the PDF button stays disabled
 * until the completed signal. After that, the page label reads correctly on the first and last
 * pages. Ctrl+S then saves through the choosePdfFile hook and raises the written signal with true.
 * The saved PDF is checked for the last client and the total, and no question may have been asked
 * along the way.
 */
#include "reports/band_layout.h"
#include "reports/report_fixture.h"
#include "reports/report_preview_form.h"
#include "reports/widgets/report_page_view.h"
#include "ui/scripted_questions.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace mendora;

class ReportPreviewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The preview lays out pages as the rows come, shows the page number, and writes the PDF
    // of what it shows in the background.
    void previewShowsThePagesAndSavesThePdf()
    {
        test::ScratchDatabase db(false);
        test::SeedReportShop(db.connection());
        QStringList values;
        QList<qint64> ids{1, 2, 3, 4};
        // Each pass adds a row with id 100+i and docnum 1000+i, and the client text takes the
        // docnum. For example, i=249 gives id 349 and client number 1249, which is the text looked
        // for in the PDF. The ids go into the request so every row is reported.
        for (int i = 0; i < 250; ++i) {
            values << QStringLiteral("(%1, %2, 1, 'Клієнт %2', 10)").arg(100 + i).arg(1000 + i);
            ids << 100 + i;
        }
        db.connection().execute(
            QStringLiteral("INSERT INTO maindatabase (id, docnum, statemain, client, cost3) "
                           "VALUES ") +
            values.join(u','));
        ReportRequest r = test::ShopRequest(db.params(), ReportKind::General, ids);
        // The total to pay must appear in the PDF as 2750.00 after the label.
        r.totalToPay = Money::fromHryvnias(2750);

        ScriptedQuestions questions;
        TReportPreviewForm preview(questions);
        QSignalSpy completed(&preview, &TReportPreviewForm::completed);
        preview.show();
        preview.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&preview));
        preview.showReport(r);
        // showReport returns before layout ends, so the button is still disabled here.
        QVERIFY(!preview.pdfButton()->isEnabled());
        QVERIFY(completed.wait(20000));
        const int pages = preview.layout()->pageCount();
        QVERIFY(pages >= 4);
        QCOMPARE(preview.pageLabel()->text(), QStringLiteral("Сторінка 1 з %1").arg(pages));
        QTest::keyClick(preview.pages(), Qt::Key_End, Qt::ControlModifier);
        // QTRY_COMPARE polls because the label follows the page change rather than changing at the
        // key press.
        QTRY_COMPARE(preview.pageLabel()->text(), QStringLiteral("Сторінка %1 з %1").arg(pages));
        QVERIFY(preview.pdfButton()->isEnabled());

        QTemporaryDir dir;
        const QString file = dir.filePath("report.pdf");
        // The hook gets the proposed file name and returns the temporary path only when that name
        // ends as expected for a general report. Otherwise it returns an empty string, and no file
        // is written.
        preview.choosePdfFile = [&](const QString& proposed) {
            return proposed.endsWith(QStringLiteral("загальний.pdf")) ? file : QString();
        };
        QSignalSpy written(&preview, &TReportPreviewForm::written);
        QTest::keyClick(&preview, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(written.wait(20000));
        QVERIFY(written.first().first().toBool());
        const QString text = test::PdfText(file);
        QVERIFY(text.contains(QStringLiteral("Клієнт 1249")));
        QVERIFY(text.contains(QRegularExpression(QStringLiteral("До сплати\\s+2750\\.00"))));
        QCOMPARE(questions.asked().size(), 0);
    }
};

QTEST_MAIN(ReportPreviewTest)
#include "report_preview_test.moc"
