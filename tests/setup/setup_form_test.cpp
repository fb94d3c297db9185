// The wizard's window: pages, buttons, texts of the chosen language, and the ends of the
// installation.
#include "setup/setup_form.h"
#include "setup/wizard_texts.h"
#include "ui/scripted_questions.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

using namespace mendora;
using namespace mendora::setup;

namespace {

// Builds the wizard from the shipped setup.ini with the system language 0x0422. The finder reports
// a server at /usr only when serverFound is true, and the proposals supply the program and server
// folders that the destination page starts with.
WizardState wizardFor(bool serverFound = false)
{
    return WizardState(
        IniFile::load(QStringLiteral(MENDORA_SETUP_INI)), QStringLiteral("0x0422"),
        [serverFound] {
            return FoundServer{serverFound, QStringLiteral("/usr")};
        },
        {QStringLiteral("/home/u/.local/opt/mendora"), QStringLiteral("/home/u/srv"), false});
}

} // namespace

class SetupFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Walks the whole wizard once: language page, welcome, features, destination, ready, the run,
    // and Finish, checking the buttons and captions on each page.
    void aUkrainianSystemStartsInUkrainianAndTheWholeWayInstalls()
    {
        WizardState wizard = wizardFor();
        ScriptedQuestions questions;
        QStringList statuses;
        int runs = 0;
        // The installation callback records the current page while it runs, then reports a status
        // and records the status label. This proves that statuses reach the label during the run
        // and that the label is cleared afterwards. An empty returned string means success.
        TSetupForm form(wizard, questions, [&](const std::function<void(const QString&)>& status) {
            ++runs;
            statuses << QString::number(form.pages()->currentIndex());
            status(wizard.message(message::CopyingDataTables));
            statuses << form.statusText()->text();
            return QString();
        });
        form.show();
        // The shipped setup.ini lists English, Ukrainian, Russian.
        QCOMPARE(form.languageList()->currentRow(), 1);
        QVERIFY(!form.backButton()->isVisible());
        QCOMPARE(form.nextButton()->text(), QStringLiteral("Далі"));
        QCOMPARE(form.cancelButton()->text(), QStringLiteral("Скасувати"));

        // Enter in the list applies the language and goes on.
        form.languageList()->setCurrentRow(0);
        // Row 0 is English, so Enter switches the captions and the locale id to English while
        // moving to the welcome page.
        QTest::keyClick(form.languageList(), Qt::Key_Return);
        QCOMPARE(form.pages()->currentIndex(), int(WizardState::WelcomePage));
        QCOMPARE(form.nextButton()->text(), QStringLiteral("Next"));
        QCOMPARE(wizard.localeId(), QStringLiteral("0x0409"));

        // The first Next moves from welcome to features. With Server ticked, the second Next
        // reaches the destination page, where the server row shows because no server was found.
        form.Next();
        form.serverBox()->setChecked(true);
        form.Next();
        QCOMPARE(form.programFolderBox()->text(), QStringLiteral("/home/u/.local/opt/mendora"));
        QVERIFY(form.serverFolderBox()->isVisible());
        // The chooser answers only for the server folder's title and returns a path with a
        // trailing slash. The form stores it without the slash: /srv/shop/ becomes /srv/shop.
        form.setFolderChooser([](const QString& title, const QString&) {
            return title == QStringLiteral("Select a products directory")
                       ? QStringLiteral("/srv/shop/")
                       : QString();
        });
        form.changeServerButton()->click();
        QCOMPARE(form.serverFolderBox()->text(), QStringLiteral("/srv/shop"));
        // A cancelled browser changes nothing.
        form.setFolderChooser([](const QString&, const QString&) { return QString(); });
        // The stub returns an empty string, which stands for a cancelled browser, so the program
        // folder keeps its proposal.
        form.changeProgramButton()->click();
        QCOMPARE(form.programFolderBox()->text(), QStringLiteral("/home/u/.local/opt/mendora"));

        form.Next();
        // The summary lists the features joined by a comma and one tab-indented folder per chosen
        // feature, program folder first.
        QCOMPARE(form.summaryBox()->toPlainText(),
                 QStringLiteral("\nSetup Type:\n\tClient, Server\n\nDestination Folder:\n"
                                "\t/home/u/.local/opt/mendora\n\t/srv/shop"));
        form.Next();
        // The run happened once, while page 5 was current, and the status it sent was shown in the
        // label.
        QCOMPARE(runs, 1);
        QCOMPARE(statuses, QStringList({"5", "Copying data tables"}));
        QCOMPARE(form.pages()->currentIndex(), int(WizardState::CompletedPage));
        QVERIFY(form.statusText()->text().isEmpty());
        QVERIFY(!form.cancelButton()->isVisible());
        QVERIFY(!form.backButton()->isVisible());
        QCOMPARE(form.nextButton()->text(), QStringLiteral("Finish"));
        // A successful path asks no question at all.
        QVERIFY(questions.asked().isEmpty());

        QStringList launched;
        form.setLauncher([&](const QString& program) { launched << program; });
        form.Next(); // no Templaro in the program folder: nothing is opened
        QVERIFY(launched.isEmpty());
        // Finish hides the window.
        QVERIFY(!form.isVisible());
    }

    // A non-empty string returned by the installation callback is the failure reason shown on the
    // interrupted page.
    void aFailingInstallationEndsOnTheInterruptedPageWithItsReason()
    {
        WizardState wizard = wizardFor();
        ScriptedQuestions questions;
        TSetupForm form(wizard, questions, [](const std::function<void(const QString&)>& status) {
            status(QStringLiteral("Копіювання файлів програми"));
            return QStringLiteral("Не вдалося записати /opt/x: доступ заборонено");
        });
        form.show();
        // The language stays Ukrainian. Five clicks go through welcome, features, destination and
        // ready, and the fifth click runs the installation.
        for (int i = 0; i < 5; ++i)
            form.Next();
        QCOMPARE(form.pages()->currentIndex(), int(WizardState::InterruptedPage));
        QCOMPARE(form.reasonText()->text(),
                 QStringLiteral("Не вдалося записати /opt/x: доступ заборонено"));
        QVERIFY(form.reasonText()->isVisible());
        QVERIFY(!form.backButton()->isVisible());
        QVERIFY(!form.cancelButton()->isVisible());
        // Готово is the Ukrainian Finish caption, used on the interrupted page too.
        QCOMPARE(form.nextButton()->text(), QStringLiteral("Готово"));
        QVERIFY(form.statusText()->text().isEmpty());
    }

    void noFeatureWarnsAndTicksClient()
    {
        // A found server hides the server folder row on the destination page.
        WizardState wizard = wizardFor(/*serverFound*/ true);
        ScriptedQuestions questions;
        // The single scripted answer is used for the no-feature warning.
        questions.answer(MessageResult::Ok);
        TSetupForm form(wizard, questions, [](const auto&) { return QString(); });
        form.show();
        form.Next();
        form.Next();
        form.serverBox()->setChecked(true);
        form.Next();
        // The server found: its row is hidden.
        QVERIFY(form.programFolderBox()->isVisible());
        QVERIFY(!form.serverFolderBox()->isVisible());
        form.clientBox()->setChecked(false);
        form.serverBox()->setChecked(false);
        // With both features unticked, the program row hides as well.
        QVERIFY(!form.programFolderBox()->isVisible());
        // Next with no feature warns once, ticks Client again, and stays on the destination page.
        form.Next();
        QCOMPARE(questions.asked().size(), qsizetype(1));
        QCOMPARE(questions.asked().first().text,
                 QStringLiteral("Не вибрано жодної складової програми."));
        QCOMPARE(questions.asked().first().kind, MessageKind::Warning);
        QVERIFY(form.clientBox()->isChecked());
        QVERIFY(form.programFolderBox()->isVisible());
        QCOMPARE(form.pages()->currentIndex(), int(WizardState::DestinationPage));
    }

    void cancelAsksAndOnYesInterrupts()
    {
        WizardState wizard = wizardFor();
        ScriptedQuestions questions;
        // The first cancel gets No and the wizard stays on features. The second gets Yes and the
        // wizard jumps to the interrupted page.
        questions.answer(MessageResult::No).answer(MessageResult::Yes);
        TSetupForm form(wizard, questions, [](const auto&) { return QString(); });
        form.show();
        form.Next();
        form.Next();
        form.cancelButton()->click();
        QCOMPARE(form.pages()->currentIndex(), int(WizardState::FeaturesPage));
        QCOMPARE(questions.asked().first().text,
                 QStringLiteral("Ви справді бажаєте скасувати встановлення Mendora?"));
        QCOMPARE(questions.asked().first().buttons, YesNoButtons);
        form.cancelButton()->click();
        QCOMPARE(form.pages()->currentIndex(), int(WizardState::InterruptedPage));
        QVERIFY(!form.cancelButton()->isVisible());
        QVERIFY(!form.backButton()->isVisible());
        QCOMPARE(form.nextButton()->text(), QStringLiteral("Готово"));
    }
};

QTEST_MAIN(SetupFormTest)
#include "setup_form_test.moc"
