/*
 * Holds one Connection and the datasets and feature modules that use it. Datasets are made and
 * registered by name in creation order; modules add themselves when constructed. Connect and
 * AdoptConnection open the session and then run afterConnect. EnsureConnected replaces a lost
 * session and rereads the open datasets. CloseAll, Disconnect and the destructor post pending
 * edits before closing, walking the datasets in reverse creation order.
 */
#include "data/data_module.h"

#include "data/database_error.h"
#include "data/feature_module.h"
#include "data/transaction.h"
#include "locale/locales.h"
#include "locale/program_messages.h"

#include <QScopeGuard>

namespace mendora {

namespace {

// Runs an operation on each dataset in turn; a failure ends the whole group (and the
// command) after the datasets before it were handled.
template <typename Operation>
void forEachDataset(const QList<Dataset*>& datasets, Operation operation)
{
    // Null entries are skipped; an exception from `operation` leaves the later datasets untouched.
    for (Dataset* dataset : datasets) {
        if (dataset)
            operation(*dataset);
    }
}

} // namespace

FeatureModule::FeatureModule(TDM& dm) : m_dm(dm)
{
    // TDM only keeps the pointer; its destructor does not delete modules.
    dm.addModule(this);
}

TDM::TDM(QObject* parent) : QObject(parent), Query(make(QStringLiteral("Query"), QString())) {}

TDM::~TDM()
{
    // A destructor must not throw, so failed posts are dropped here; only std::exception is
    // caught.
    try {
        PostAll();
    } catch (const std::exception&) {
        // Nobody is left to be told at exit.
    }
    // The datasets go while the connection they read from still exists.
    for (auto it = m_datasets.rbegin(); it != m_datasets.rend(); ++it)
        delete *it;
    m_datasets.clear();
}

Dataset* TDM::registered(const QString& name, Dataset* dataset)
{
    // Duplicate names are caught only by this assertion, which is active in debug builds only.
    Q_ASSERT(!m_names.contains(name));
    dataset->setObjectName(name);
    // Creation order is the order CloseAll reverses and the destructor deletes in.
    m_datasets.append(dataset);
    m_names.insert(name, dataset);
    return dataset;
}

Dataset* TDM::make(const QString& name, const QString& sql, Dataset* master, bool readOnly)
{
    auto* dataset = new Dataset(m_connection, this);
    dataset->setSql(sql);
    dataset->setReadOnly(readOnly);
    if (master)
        dataset->setMaster(master);
    return registered(name, dataset);
}

Dataset* TDM::makeTable(const QString& name, const QString& table, Dataset* master,
                        const QList<std::pair<QString, QString>>& links)
{
    auto* dataset = new Dataset(m_connection, this);
    dataset->setTable(table);
    if (master)
        dataset->setMaster(master, links);
    return registered(name, dataset);
}

void TDM::addModule(FeatureModule* module)
{
    m_modules.append(module);
}

QStringList TDM::ConnectionStatusTexts()
{
    // The order is fixed: afterConnect uses entry 1 with "%s" as the host, and Disconnect uses
    // entry 2.
    return {QStringLiteral("Спроба з'єднання з сервером на %s"),
            QStringLiteral("З'єднано з %s"),
            QStringLiteral("З'єднання відсутнє"),
            QStringLiteral("Відкриття профілю"),
            QStringLiteral("Помилка відкриття профілю"),
            QStringLiteral("Помилка підключення: libmySQL50.dll не знайдено")};
}

void TDM::Connect(const ConnectionParams& params)
{
    m_connection.open(params);
    afterConnect();
}

void TDM::AdoptConnection(Connection& opened)
{
    m_connection.adopt(opened);
    afterConnect();
}

void TDM::Disconnect()
{
    // A refusal other than a lost session is rethrown with the connection still open.
    try {
        CloseAll();
    } catch (const DatabaseError& error) {
        // Edits the server refused keep the connection for the user to mend them; a
        // server that is gone keeps nothing from closing.
        if (!error.isConnectionLost())
            throw;
        m_connection.close();
        Q_EMIT disconnected(ConnectionStatusTexts().at(2));
        throw;
    }
    m_connection.close();
    Q_EMIT disconnected(ConnectionStatusTexts().at(2));
}

void TDM::EnsureConnected()
{
    // Not while a transaction runs, nor on a connection never opened or closed on purpose.
    if (m_connection.transactionDepth() > 0 || (!m_connection.isOpen() && !m_connection.isLost()) ||
        m_connection.alive())
        return;
    // A failure here throws with the connection closed and lost, so the next call tries again.
    m_connection.reconnect();
    TLocales& locales = Locales();
    QString status = locales.TranslateMessage(messages::Reconnected);
    // The cut command's outcome is added to the status only when SettleCutCommand reports one.
    if (const std::optional<bool> done = SettleCutCommand(m_connection))
        status +=
            QStringLiteral(". ") + locales.TranslateMessage(*done ? messages::CutCommandDone
                                                                  : messages::CutCommandNotDone);
    // Open datasets reread their rows from the new session.
    RefreshDatasets(m_datasets);
    Q_EMIT reconnected(status);
}

void TDM::afterConnect()
{
    // When set, it runs first; if it throws, no module's afterConnect runs and `connected` is not
    // emitted.
    if (schemaGate)
        schemaGate(m_connection);
    for (FeatureModule* module : m_modules)
        module->afterConnect();
    Q_EMIT connected(QString(ConnectionStatusTexts().at(1))
                         .replace(QStringLiteral("%s"), m_connection.params().host));
}

void TDM::OpenDatasets(const QList<Dataset*>& datasets)
{
    if (!m_connection.isOpen())
        return;
    forEachDataset(datasets, [](Dataset& d) {
        if (!d.isOpen())
            d.open();
    });
}

void TDM::RefreshDatasets(const QList<Dataset*>& datasets)
{
    forEachDataset(datasets, [](Dataset& d) {
        if (!d.isOpen())
            return;
        d.disableControls();
        // Controls come back even when refresh throws.
        auto resume = qScopeGuard([&d] { d.enableControls(); });
        d.refresh();
    });
}

void TDM::PostDatasets(const QList<Dataset*>& datasets)
{
    forEachDataset(datasets, [](Dataset& d) {
        if (d.isOpen() && d.isEditing())
            d.post();
    });
}

void TDM::PostAndCloseDatasets(const QList<Dataset*>& datasets)
{
    PostDatasets(datasets);
    // If a post throws, no dataset of the list is closed.
    forEachDataset(datasets, [](Dataset& d) { d.close(); });
}

void TDM::OpenAfterLogin()
{
    if (!m_connection.isOpen())
        return;
    for (FeatureModule* module : m_modules)
        module->openAfterLogin();
}

void TDM::PostAll()
{
    PostDatasets(m_datasets);
}

void TDM::CloseAll()
{
    // Details first, so that closing a master does not read its details again.
    QList<Dataset*> reversed(m_datasets.rbegin(), m_datasets.rend());
    bool editsLost = false;
    try {
        // A refusal other than a lost session is rethrown before anything is closed.
        PostDatasets(reversed);
    } catch (const DatabaseError& error) {
        if (!error.isConnectionLost())
            throw;
        try {
            // One new session and one retry; a failure of either cancels every pending edit.
            m_connection.reconnect();
            PostDatasets(reversed);
        } catch (const DatabaseError&) {
            editsLost = true;
            forEachDataset(reversed, [](Dataset& d) {
                if (d.isOpen() && d.isEditing())
                    d.cancel();
            });
        }
    }
    forEachDataset(reversed, [](Dataset& d) { d.close(); });
    if (editsLost)
        throw DatabaseError(Locales().TranslateMessage(messages::EditsLost), 2006);
}

} // namespace mendora
