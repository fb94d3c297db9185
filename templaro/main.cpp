// Templaro, the document templates editor of Mendora.
//
//     templaro [--templates FOLDER] [TEMPLATE]
//
// It edits the templates in Templates/ beside the program (or FOLDER) and previews them filled
// from an order of the database of the program's stored connection, or from example values.

#include "data/connection.h"
#include "documents/document_data.h"
#include "documents/document_kinds.h"
#include "locale/locales.h"
#include "mendora_version.h"
#include "settings/application_settings.h"
#include "settings/settings_steps.h"
#include "settings/settings_store.h"
#include "templaro/templaro_form.h"

#include <memory>
#include <QApplication>
#include <QTextStream>

using namespace mendora;

int main(int argc, char* argv[])
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Mendora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MENDORA_VERSION_TEXT));

    QString folder;
    QString file;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == QLatin1String("--templates") && i + 1 < arguments.size())
            folder = arguments[++i];
        else if (arguments[i].startsWith(u'-')) {
            QTextStream(stderr) << "Usage: templaro [--templates FOLDER] [TEMPLATE]" << Qt::endl;
            return 2;
        } else
            file = arguments[i];
    }

    SettingsStore& store = OpenSettingsStore();
    LoadLanguageSetting(store, Locales(), ApplicationSettings(),
                        QCoreApplication::applicationDirPath());
    const std::int32_t language = Locales().CurrentLanguage();
    // Beside the program, else the set of the interface's language of an installed prefix.
    if (folder.isEmpty())
        folder = TemplatesFolder(QCoreApplication::applicationDirPath());
    Locales().SetLanguageQuiet(1058);

    // The program's stored connection, opened when an order is first asked for.
    TTemplaroForm::OrderReader readOrder;
    auto connection = std::make_shared<Connection>();
    if (HasStoredConnection(store)) {
        const TLoginSettings stored = ReadLoginSettings(store);
        ConnectionParams params;
        params.host = stored.Host;
        params.port = static_cast<quint16>(stored.Port.toUInt());
        params.user = stored.User;
        params.password = stored.Password;
        params.database = stored.Database;
        readOrder = [connection, params](qint64 number) {
            if (!connection->isOpen())
                connection->open(params);
            return ReadOrderDocument(*connection, number);
        };
    }
    TTemplaroForm form(folder, readOrder);
    Locales().SetLanguage(language);
    if (!file.isEmpty())
        form.openTemplate(file);
    form.show();
    return QApplication::exec();
}
