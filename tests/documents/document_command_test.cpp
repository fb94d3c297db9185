/*
 * Runs the program as a separate process with --document, --order and --pdf, so it writes an
 * order's document straight to a PDF. The PDF's text is then read back with pdftotext. A scratch
 * database gets one order with a fault and a work, and a desk account with a password supplies the
 * login. The test checks the exit code, the printed order number, and that the client's markup
 * appears as text. It also checks the work, its guarantee days and the cost in the current locale,
 * and that a missing order exits with 1 without a file.
 */
#include "data/connection.h"
#include "support/desk_account.h"
#include "support/program_run.h"
#include "support/test_server.h"

#include <gtest/gtest.h>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>

using namespace mendora;

namespace {

// Returns the PDF's text as pdftotext prints it to standard output, after waiting up to 30 s. If
// the tool fails or is absent, the text is empty or partial, and the contains checks fail.
QString pdfText(const QString& path)
{
    QProcess reader;
    reader.start("pdftotext", {"-layout", path, "-"});
    reader.waitForFinished(30000);
    return QString::fromUtf8(reader.readAllStandardOutput());
}

} // namespace

TEST(DocumentCommand, WritesTheOrdersActAsPdfWithoutAWindow)
{
    test::ScratchDatabase db;
    Connection& c = db.connection();
    // The client name carries markup and an ampersand, so the PDF must show them as plain text.
    c.execute("INSERT INTO maindatabase (id, docnum, client, devicename, imei, mobilekit)"
              " VALUES (7, 1024, 'Марія <script>alert(1)</script> & Co', 'Xiaomi Redmi 9',"
              " '861234567890123', 1)");
    c.execute("INSERT INTO mobilefaults (id, idmobilerepair, faults, costrepair) VALUES"
              " (70, 7, 'Розбитий екран', 950)");
    c.execute("INSERT INTO mobileworks (idmobilefaults, works, guarantytherm) VALUES"
              " (70, 'Заміна дисплейного модуля', 90)");
    const QString password = "Document-Pass-3";
    test::DeskAccount desk(db.name(), password);
    QTemporaryDir home;
    const QStringList connection{"--host",     test::DeskAccount::host(),
                                 "--port",     QString::number(test::DeskAccount::port()),
                                 "--user",     desk.name(),
                                 "--database", db.name()};
    // The file name contains a space, so the path must reach the program as one argument.
    const QString pdf = home.filePath("act 1024.pdf");
    // As root the web engine runs only without its sandbox; the program says so otherwise.
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");

    // The password is handed to RunProgram separately and is not among the command-line arguments.
    const test::ProgramRun run = test::RunProgram(
        MENDORA_PROGRAM, home.path(),
        QStringList{"--document", "3", "--order", "1024", "--pdf", pdf} + connection, password);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains("1024")) << run.out.toStdString();
    const QString text = pdfText(pdf);
    // The amount with the separator of the locale the program runs in.
    const QString cost = QStringLiteral("950") + QLocale().decimalPoint() + QStringLiteral("00");
    for (const QString& expected :
         {QStringLiteral("1024"), QStringLiteral("Марія <script>alert(1)</script> & Co"),
          QStringLiteral("Заміна дисплейного модуля"), QStringLiteral("90 дн."), cost})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n"
                                             << text.toStdString();

    const test::ProgramRun missing = test::RunProgram(
        MENDORA_PROGRAM, home.path(),
        QStringList{"--document", "3", "--order", "999", "--pdf", home.filePath("none.pdf")} +
            connection,
        password);
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_TRUE(missing.err.contains("999")) << missing.err.toStdString();
    // A failed run leaves no PDF behind.
    EXPECT_FALSE(QFileInfo::exists(home.filePath("none.pdf")));
}
