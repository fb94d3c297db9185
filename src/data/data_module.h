#pragma once

#include "data/connection.h"
#include "data/dataset.h"

#include <functional>
#include <QHash>
#include <QList>
#include <QObject>

namespace mendora {

class FeatureModule;

// The data module: the one connection, every shared dataset and the group operations over
// them. The datasets themselves belong to the feature modules (orders, catalogues, users,
// clients, stock; see FeatureModule), which make them here under their registered names
// ("ZTable110") and give them named accessors. It tells whoever listens when the connection
// opens and closes.
class TDM : public QObject
{
    Q_OBJECT

    // Declared first: the datasets are made on it.
    Connection m_connection;
    QList<Dataset*> m_datasets;
    QHash<QString, Dataset*> m_names;
    QList<FeatureModule*> m_modules;

public:
    explicit TDM(QObject* parent = nullptr);
    ~TDM() override;

    Connection& connection() { return m_connection; }

    // Runs the schema version gate after each connect (set by the migrations).
    std::function<void(Connection&)> schemaGate;

    void Connect(const ConnectionParams& params);
    // Takes over a connection opened elsewhere (the login's worker thread).
    void AdoptConnection(Connection& opened);
    // Closes the datasets and the connection. Pending edits are posted; when that fails
    // because the server is gone, they are dropped, the connection is closed all the same
    // and the DatabaseError says that the edits were lost.
    void Disconnect();
    static QStringList ConnectionStatusTexts();

    // Before a command: when the session was lost (or the server no longer answers),
    // opens a new one with the same parameters (same account, same database; the desk's
    // session and rights are untouched), reads again what the open datasets show (posting
    // the edits they hold, so nothing typed is lost), settles a command that a lost
    // connection cut off at its commit, and tells it through `reconnected`. Throws the
    // connection's error when no session opens. Does nothing while the connection is fine.
    void EnsureConnected();

    // Group operations; each skips null entries and closed datasets.
    void OpenDatasets(const QList<Dataset*>& datasets);
    void RefreshDatasets(const QList<Dataset*>& datasets);
    void PostDatasets(const QList<Dataset*>& datasets);
    void PostAndCloseDatasets(const QList<Dataset*>& datasets);
    // After a login every module opens what its windows show from the start.
    void OpenAfterLogin();
    void PostAll();
    // Posts pending edits and closes every dataset. When the server is gone the edits are
    // posted on a new session when one opens, and otherwise dropped: the datasets close
    // all the same and a DatabaseError (a lost connection) then says the edits were lost.
    void CloseAll();
    const QList<Dataset*>& datasets() const { return m_datasets; }

    // A dataset by its registered name; null when there is none.
    Dataset* dataset(const QString& name) const { return m_names.value(name); }

    // For the feature modules: datasets on a statement or on a whole table, registered under
    // `name`, and the module itself.
    Dataset* make(const QString& name, const QString& sql, Dataset* master = nullptr,
                  bool readOnly = false);
    Dataset* makeTable(const QString& name, const QString& table, Dataset* master = nullptr,
                       const QList<std::pair<QString, QString>>& links = {});
    void addModule(FeatureModule* module);

    Dataset* const Query; // the general query for single statements

Q_SIGNALS:
    // The connection opened (after the schema gate) or closed; the text is the status line.
    void connected(const QString& status);
    void disconnected(const QString& status);
    // A lost session was replaced by a new one; the text is for the status line.
    void reconnected(const QString& status);

private:
    Dataset* registered(const QString& name, Dataset* dataset);
    void afterConnect();
};

} // namespace mendora
