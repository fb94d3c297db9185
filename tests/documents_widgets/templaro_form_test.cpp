/*
 * Checks the template editor on one template written into a temporary folder. The form lists the
 * template, points out a placeholder glued to punctuation, and inserts a placeholder at the
 * cursor. It then refreshes the preview from example data and saves, keeping the previous text in
 * a backup. Snapshots are taken only when MENDORA_SCREENSHOTS names a folder.
 */
#include "documents/template_file.h"
#include "documents/widgets/document_view.h"
#include "support/widget_snapshot.h"
#include "templaro/templaro_form.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace mendora;

class TemplaroFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void editsPreviewsAndSavesATemplate()
    {
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("document_01.html")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<html><body><p>Клієнт: $clientname, тел.</p>\n<p>№ </p></body></html>");
        file.close();

        // The empty second argument gives the form no database to pick orders from.
        TTemplaroForm form(folder.path(), {});
        QCOMPARE(form.templateBox()->count(), 1);
        // Without a database the preview is filled from the example order.
        QVERIFY(!form.orderBox()->isEnabled());
        // The name glued to its comma is pointed out, on its line.
        QCOMPARE(form.problemList()->count(), 1);
        QVERIFY(form.problemList()->item(0)->text().contains(QStringLiteral("clientname,")));

        QTextCursor cursor = form.editor()->textCursor();
        cursor.movePosition(QTextCursor::End);
        // Moving left by the length of the closing tags puts the cursor just after "№ " in the
        // last paragraph.
        cursor.movePosition(QTextCursor::Left, QTextCursor::MoveAnchor,
                            int(qstrlen("</p></body></html>")));
        form.editor()->setTextCursor(cursor);
        form.insertPlaceholder(QStringLiteral("docnum"));
        QVERIFY(form.isModified());
        // The placeholder arrives as "$docnum " with a trailing space. The preview fills it from
        // the example order as 1024 and updates later, hence QTRY.
        QTRY_VERIFY(form.previewHtml().contains(QStringLiteral("№ 1024 ")));

        QVERIFY(form.save());
        QVERIFY(!form.isModified());
        // section from index 1 keeps everything after the first line break, i.e. the edited last
        // line.
        QCOMPARE(ReadTemplateText(file.fileName())->section(u'\n', 1),
                 QStringLiteral("<p>№ $docnum </p></body></html>"));
        // The backup next to the file still ends with the paragraph as it was before the
        // insertion.
        QVERIFY(ReadTemplateText(file.fileName() + QStringLiteral(".bak"))
                    ->endsWith(QStringLiteral("<p>№ </p></body></html>")));

        const QString shots = qEnvironmentVariable("MENDORA_SCREENSHOTS");
        if (!shots.isEmpty()) {
            form.resize(1200, 760);
            form.show();
            QSignalSpy loaded(form.view(), &QWebEngineView::loadFinished);
            // Reopening the template makes the view load it, so the snapshots show a rendered
            // preview.
            form.openTemplate(QStringLiteral("document_01.html"));
            loaded.wait(20000);
            QTest::qWait(500);
            QVERIFY(test::SaveWidgetSnapshots(form, shots, QStringLiteral("templaro")));
        }
    }
};

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    TemplaroFormTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "templaro_form_test.moc"
