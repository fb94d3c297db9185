// The install wizard: the window, or with --unattended the same installation without one.
#include "setup/setup_form.h"
#include "setup/setup_run.h"
#include "ui/message_dialog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocale>
#include <QTextStream>

using namespace mendora;
using namespace mendora::setup;

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const SetupCommandLine options = ParseSetupCommandLine(arguments);

    // The ini beside the program, named after it; the medium's Source folder beside it too.
    const QFileInfo program(QFileInfo(arguments.value(0)).absoluteFilePath());
    const QString folder = program.absolutePath();
    const IniFile ini =
        IniFile::load(folder + u'/' + program.completeBaseName() + QStringLiteral(".ini"));
    const QString source = options.source.isEmpty() ? folder + QStringLiteral("/Source")
                                                    : QFileInfo(options.source).absoluteFilePath();

    if (options.unattended || !options.error.isEmpty()) {
        QCoreApplication application(argc, argv);
        QTextStream out(stdout);
        QTextStream err(stderr);
        return RunUnattended(options, ini, source, InstallationPlaces::forThisUser(), out, err);
    }

    QApplication application(argc, argv);
    const InstallationPlaces places = InstallationPlaces::forThisUser();
    const FolderProposal proposal = ProposeFolders(places);
    WizardState wizard(
        ini, LocaleIdOf(QLocale::system()), [&] { return FindServer(places, proposal.server); },
        proposal);
    TMessageDlgForm dialog;
    TMessageDialogQuestions questions(dialog);
    TSetupForm form(wizard, questions, [&](const std::function<void(const QString&)>& status) {
        return RunInstallation(InputsFor(wizard, source, places), status);
    });
    form.show();
    return QApplication::exec();
}
