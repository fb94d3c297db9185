#pragma once

#include "clients/client_group_cache.h"
#include "data/connection.h"
#include "data/data_module_events.h"
#include "data/dataset.h"
#include "data/db_bit_field.h"

#include <functional>
#include <QList>
#include <QObject>

namespace mendora {

// The data module: the one connection, every dataset that more than one window uses with
// its master, the defaults of new rows, the flag check boxes and the group operations.
class TDM : public QObject
{
    Q_OBJECT

    // Declared first: the datasets below are made on them.
    Connection m_connection;
    DataModuleEvents m_noEvents;
    DataModuleEvents* m_events;
    QList<Dataset*> m_datasets;

public:
    explicit TDM(DataModuleEvents* events = nullptr, QObject* parent = nullptr);
    ~TDM() override;

    Connection& connection() { return m_connection; }
    DataModuleEvents& events() { return *m_events; }

    // Runs the schema version gate after each connect (set by the migrations).
    std::function<void(Connection&)> schemaGate;
    // The initial administrator password, a setting of the installation (empty by default).
    std::function<QString()> initialAdministratorPassword;

    void Connect(const ConnectionParams& params);
    // Takes over a connection opened elsewhere (the login's worker thread).
    void AdoptConnection(Connection& opened);
    void Disconnect();
    static QStringList ConnectionStatusTexts();

    // Group operations; each skips null entries and closed datasets.
    void OpenDatasets(const QList<Dataset*>& datasets);
    void RefreshDatasets(const QList<Dataset*>& datasets);
    void PostDatasets(const QList<Dataset*>& datasets);
    void PostAndCloseDatasets(const QList<Dataset*>& datasets);
    void OpenAfterLogin();
    void PostAll();
    void CloseAll();
    const QList<Dataset*>& datasets() const { return m_datasets; }

    ClientGroupCache clientGroups;

    Dataset* const Query; // the general query for single statements

    Dataset* const ZTable110; // orders
    Dataset* const ZTable111; // cycles of the current order
    Dataset* const ZTable112; // works of the current cycle
    Dataset* const ZTable113; // works total of the current cycle
    Dataset* const ZTable114; // fitted parts total of the current cycle
    Dataset* const ZTable115; // fitted parts with technician and part names
    Dataset* const ZQuery116; // second view of the cycles
    Dataset* const ZQuery117; // works of a cycle chosen by its user
    Dataset* const ZQuery118; // fitted parts rows
    Dataset* const ZTable121; // name of the user who accepted the current cycle
    Dataset* const ZTable122; // name of the technician of the current works row
    Dataset* const ZTable1;
    Dataset* const ZTable2;
    Dataset* const ZTable3;
    Dataset* const ZTable4;
    Dataset* const ZTable5;
    Dataset* const ZTable213;
    Dataset* const ZTable2101; // device types
    Dataset* const ZTable2102; // brands of a type
    Dataset* const ZTable2103; // first-letter groups of a brand's models
    Dataset* const ZTable2104; // models of a letter group
    Dataset* const Table220;   // fault tree
    Dataset* const Table221;
    Dataset* const Table230; // work tree
    Dataset* const Table231;
    Dataset* const Table240;  // all users
    Dataset* const Table241;  // active users
    Dataset* const Table250;  // client groups
    Dataset* const Table251;  // clients of a group
    Dataset* const Table252;  // contacts of the order's client
    Dataset* const ZTable300; // part categories
    Dataset* const ZTable301;
    Dataset* const ZQuery320; // stock list
    Dataset* const ZTable510;
    Dataset* const ZTable511;
    Dataset* const ZTable512;
    Dataset* const ZTable513;
    Dataset* const ZTable514;

    // Accessories of the order, order flags (and parts status), flags of the cycle.
    TDBBitField* const accessories;
    TDBBitField* const orderFlags;
    TDBBitField* const cycleFlags;
    static const QList<qint64> accessoryValues;
    static const QList<qint64> flagValues;
    // The windows hand their boxes over once they exist.
    void BindAccessoryBoxes(const QList<BitFieldBox*>& boxes);
    void BindCycleFlagBoxes(const QList<BitFieldBox*>& boxes);

    // The administrator mask of workers.userrole.

private:
    Dataset* make(const QString& sql, Dataset* master = nullptr, bool readOnly = false);
    Dataset* makeTable(const QString& table, Dataset* master = nullptr,
                       const QList<std::pair<QString, QString>>& links = {});
    void afterConnect();
    void currentOrderChanged();
    void ensureAdministrator();
    void setTechnicianDefaults(Dataset* works);
};

} // namespace mendora
