#include "data/data_module.h"

#include "data/database_error.h"
#include "users/password_change.h"
#include "users/role_masks.h"

#include <QDateTime>
#include <QScopeGuard>

namespace mendora {

namespace {

const QString cyclesSql =
    QStringLiteral("Select *\nFrom mobilefaults\nWhere ( idmobilerepair = :id )");
const QString worksSql =
    QStringLiteral("Select *\nFrom mobileworks\nWhere ( idmobilefaults = :id )");
const QString workerNameSql = QStringLiteral("Select name\nFrom workers\nWhere ( id = :idjobber )");

// Runs an operation on each dataset in turn; a failure ends the whole group (and the
// command) after the datasets before it were handled.
template <typename Operation>
void forEachDataset(const QList<Dataset*>& datasets, Operation operation)
{
    for (Dataset* dataset : datasets) {
        if (dataset)
            operation(*dataset);
    }
}

} // namespace

const QList<qint64> TDM::accessoryValues = {1, 2, 4, 8, 16, 32};
const QList<qint64> TDM::flagValues = {1, 2, 4, 8, 16, 32, 64};

TDM::TDM(DataModuleEvents* events, QObject* parent)
    : QObject(parent), m_events(events ? events : &m_noEvents), Query(make(QString())),
      ZTable110(make(QStringLiteral("select *\nfrom maindatabase"))),
      ZTable111(make(cyclesSql, ZTable110)), ZTable112(make(worksSql, ZTable111)),
      ZTable113(make(QStringLiteral("Select idmobilefaults, sum( costworks ) as costworkssum\n"
                                    "From mobileworks\nWhere ( idmobilefaults = :id )"),
                     ZTable111, true)),
      ZTable114(make(QStringLiteral("Select idmobilefaults, sum( costtotal ) as costtotalsum\n"
                                    "From mobilespareparts\nWhere ( idmobilefaults = :id )"),
                     ZTable111, true)),
      ZTable115(
          make(QStringLiteral(
                   "select d1.id, d1.idsparepartname, d1.dateinstall, d2.name as jobbername, \n"
                   "          d3.name as sparepartname, d1.count, d1.cost, d1.costtotal\n"
                   "from mobilespareparts d1, workers d2, sparepartsnames d3\n"
                   "where ( d1.idmobilefaults = :id ) and ( d1.idjobber = d2.id ) and \n"
                   "           ( d1.idsparepartname = d3.id )"),
               ZTable111)),
      ZQuery116(make(cyclesSql, ZTable110)), ZQuery117(make(worksSql)),
      ZQuery118(
          make(QStringLiteral("Select *\nFrom mobilespareparts\nWhere ( idmobilefaults = :id )"),
               ZTable111)),
      ZTable121(make(workerNameSql, ZTable111)), ZTable122(make(workerNameSql, ZTable112)),
      ZTable1(makeTable(QStringLiteral("mobilefaults"))),
      ZTable2(makeTable(QStringLiteral("mobileworks"))),
      ZTable3(makeTable(QStringLiteral("sparepartsnames"))),
      ZTable4(makeTable(QStringLiteral("mobilespareparts"))),
      ZTable5(makeTable(QStringLiteral("storespareparts"))),
      ZTable213(makeTable(QStringLiteral("devicename"))),
      ZTable2101(makeTable(QStringLiteral("devicename"))),
      ZTable2102(makeTable(QStringLiteral("devicename"), ZTable2101,
                           {{QStringLiteral("idparent"), QStringLiteral("Id")}})),
      ZTable2103(make(QStringLiteral("select name, left( name, 1 ) as devicebrandgroup, "
                                     "if( not ( :id is null), :id, 0 ) as idgroup\n"
                                     "from devicename\nwhere ( idparent = :id ) \n"
                                     "group by devicebrandgroup\norder by name"),
                      ZTable2102, true)),
      ZTable2104(make(
          QStringLiteral("select id, name\nfrom devicename\n"
                         "where ( idparent = :idgroup ) and (left( name, 1 ) = left( :name, 1 ) )\n"
                         "order by name"),
          ZTable2103, true)),
      Table220(makeTable(QStringLiteral("faults"))),
      Table221(makeTable(QStringLiteral("faults"), Table220,
                         {{QStringLiteral("ParentId"), QStringLiteral("Id")}})),
      Table230(makeTable(QStringLiteral("works"))),
      Table231(makeTable(QStringLiteral("works"), Table230,
                         {{QStringLiteral("ParentId"), QStringLiteral("Id")}})),
      Table240(makeTable(QStringLiteral("workers"))),
      Table241(makeTable(QStringLiteral("workers"))),
      Table250(make(QStringLiteral("select *\nfrom clientscategorys"))),
      Table251(makeTable(QStringLiteral("clientsnames"), Table250,
                         {{QStringLiteral("parentid"), QStringLiteral("Id")}})),
      Table252(make(QStringLiteral("select contacts\nfrom clientsnames\n"
                                   "where ( parentid = :clntstate ) and ( name = :client )"),
                    ZTable110)),
      ZTable300(makeTable(QStringLiteral("sparepartscategorys"))),
      ZTable301(makeTable(QStringLiteral("sparepartscategorys"), ZTable300,
                          {{QStringLiteral("parentid"), QStringLiteral("Id")}})),
      ZQuery320(
          make(QStringLiteral("select d1.id, d1.idsparepartname, d2.name, d1.costrepair, d1.count\n"
                              "from storespareparts d1, sparepartsnames d2\n"
                              "where ( d1.idsparepartname = d2.id )\norder by d2.name"))),
      ZTable510(make(QString())), ZTable511(make(QString())), ZTable512(make(QString())),
      ZTable513(make(QString())), ZTable514(make(QString())),
      accessories(new TDBBitField(ZTable110, QStringLiteral("mobilekit"), nullptr, this)),
      orderFlags(new TDBBitField(ZTable110, QStringLiteral("stateextended"), nullptr, this)),
      cycleFlags(new TDBBitField(ZTable111, QStringLiteral("stateextended"), ZTable110, this))
{
    ZTable213->setFilter(QStringLiteral("( idparent = '0' )"));
    ZTable2101->setFilter(QStringLiteral("( idparent = '0' )"));
    ZTable2102->setSort(QStringLiteral("name"));
    Table220->setSort(QStringLiteral("Name"));
    Table221->setSort(QStringLiteral("Name"));
    Table230->setSort(QStringLiteral("Name"));
    Table231->setSort(QStringLiteral("Name"));
    Table240->setSort(QStringLiteral("Id"));
    Table241->setFilter(QStringLiteral("Active = 'True'"));
    Table251->setSort(QStringLiteral("Name"));
    ZTable300->setSort(QStringLiteral("name"));
    ZTable301->setSort(QStringLiteral("name"));

    m_events->registerTexts(ConnectionStatusTexts());
    accessories->Bind({}, accessoryValues);
    orderFlags->Bind({}, flagValues);
    cycleFlags->Bind({}, flagValues);
    m_events->bindTrees(*this);

    // Defaults of new rows.
    connect(ZTable110, &Dataset::newRecord, this, [this] {
        Dataset& d = *ZTable110;
        d.setValue(QStringLiteral("mobilekit"), 1);
        for (const char* zero :
             {"stateextended", "clntstate", "acost", "cost1", "cost2", "cost3", "payed"})
            d.setValue(QString::fromLatin1(zero), 0);
        d.setValue(QStringLiteral("daterec"), QDateTime::currentDateTime());
        for (const char* no : {"guaranty", "greturn", "battery", "bcover", "charger"})
            d.setValue(QString::fromLatin1(no), QStringLiteral("False"));
    });
    connect(ZTable111, &Dataset::newRecord, this, [this] {
        Dataset& d = *ZTable111;
        d.setValue(QStringLiteral("idmobilerepair"), ZTable110->value(QStringLiteral("id")));
        d.setValue(QStringLiteral("idjobber"), m_events->loggedInUserId());
        d.setValue(QStringLiteral("timereceive"), QDateTime::currentDateTime());
        for (const char* zero : {"costaproxim", "costconfirm", "costrepair", "costworks",
                                 "costspareparts", "costpayed"})
            d.setValue(QString::fromLatin1(zero), 0);
        d.setValue(QStringLiteral("costservice"), 10);
    });
    connect(ZTable112, &Dataset::newRecord, this, [this] {
        Dataset& d = *ZTable112;
        d.setValue(QStringLiteral("idmobilefaults"), ZTable111->value(QStringLiteral("id")));
        setTechnicianDefaults(ZTable112);
        d.setValue(QStringLiteral("daterepair"), QDateTime::currentDateTime());
        d.setValue(QStringLiteral("guarantytherm"), 0);
        d.setValue(QStringLiteral("costworks"), 0);
    });
    connect(ZTable115, &Dataset::newRecord, this, [this] { setTechnicianDefaults(ZTable115); });
    connect(ZTable2, &Dataset::newRecord, this, [this] {
        Dataset& d = *ZTable2;
        d.setValue(QStringLiteral("idmobilefaults"), ZTable1->value(QStringLiteral("id")));
        d.setValue(QStringLiteral("idjobber"), 0);
        d.setValue(QStringLiteral("daterepair"), QDateTime::currentDateTime());
        d.setValue(QStringLiteral("guarantytherm"), 0);
        d.setValue(QStringLiteral("costworks"), 0);
    });
    connect(ZTable1, &Dataset::newRecord, this, [this] {
        ZTable1->setValue(QStringLiteral("idmobilerepair"), ZTable110->value(QStringLiteral("id")));
    });

    // An order is posted after what hangs on it.
    connect(ZTable110, &Dataset::beforePost, this, [this] {
        PostDatasets({ZTable115, ZQuery118, ZTable112, ZTable111});
    });

    connect(ZTable111, &Dataset::afterOpen, ZTable121, &Dataset::open);
    connect(ZTable111, &Dataset::afterClose, ZTable121, &Dataset::close);
    connect(ZTable112, &Dataset::afterOpen, ZTable122, &Dataset::open);
    connect(ZTable112, &Dataset::afterClose, ZTable122, &Dataset::close);
    connect(ZTable111, &Dataset::afterScroll, this, [this] {
        if (ZTable111->state() == DatasetState::Browse)
            cycleFlags->Refresh();
    });

    connect(ZTable110, &Dataset::afterOpen, this, [this] { m_events->ordersOpened(*this); });
    connect(ZTable110, &Dataset::dataChanged, this, [this] { currentOrderChanged(); });

    connect(Table240, &Dataset::afterOpen, this, &TDM::ensureAdministrator);
    connect(Table240, &Dataset::dataChanged, this, [this](int field) {
        if (field < 0 && Table240->state() == DatasetState::Browse)
            m_events->usersRowChanged();
    });
    connect(Table240, &Dataset::afterPost, this, [this] { m_events->usersPosted(); });
    connect(ZQuery320, &Dataset::dataChanged, this,
            [this] { m_events->stockCountChanged(ZQuery320->recordCount()); });
}

TDM::~TDM()
{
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

void TDM::BindAccessoryBoxes(const QList<BitFieldBox*>& boxes)
{
    accessories->Bind(boxes, accessoryValues);
    accessories->Refresh();
}

void TDM::BindCycleFlagBoxes(const QList<BitFieldBox*>& boxes)
{
    cycleFlags->Bind(boxes, flagValues);
    cycleFlags->SetExtraHandler(4, [this] { m_events->serviceChargeChanged(); });
    cycleFlags->SetExtraHandler(6, [this] { m_events->deadlineChanged(); });
    cycleFlags->Refresh();
}

Dataset* TDM::make(const QString& sql, Dataset* master, bool readOnly)
{
    auto* dataset = new Dataset(m_connection, this);
    dataset->setSql(sql);
    dataset->setReadOnly(readOnly);
    if (master)
        dataset->setMaster(master);
    m_datasets.append(dataset);
    return dataset;
}

Dataset* TDM::makeTable(const QString& table, Dataset* master,
                        const QList<std::pair<QString, QString>>& links)
{
    auto* dataset = new Dataset(m_connection, this);
    dataset->setTable(table);
    if (master)
        dataset->setMaster(master, links);
    m_datasets.append(dataset);
    return dataset;
}

QStringList TDM::ConnectionStatusTexts()
{
    return {QStringLiteral("Спроба з'єднання з сервером на %s"),
            QStringLiteral("З'єднанно з %s"),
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
    CloseAll();
    m_connection.close();
    m_events->disconnected(ConnectionStatusTexts().at(2));
}

void TDM::afterConnect()
{
    if (schemaGate)
        schemaGate(m_connection);
    Table240->open();
    Table241->open();
    m_events->connected(QString(ConnectionStatusTexts().at(1))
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
    forEachDataset(datasets, [](Dataset& d) { d.close(); });
}

void TDM::OpenAfterLogin()
{
    LoadClientGroups(m_connection, clientGroups);
    OpenDatasets({ZTable110, ZTable2101, ZTable2102, ZTable2103, ZTable2104, Table220, Table221,
                  Table230, Table231, Table241, Table250, Table251, ZTable300, ZTable301,
                  ZQuery320});
}

void TDM::PostAll()
{
    PostDatasets(m_datasets);
}

void TDM::CloseAll()
{
    // Details first, so that closing a master does not read its details again.
    QList<Dataset*> reversed(m_datasets.rbegin(), m_datasets.rend());
    PostAndCloseDatasets(reversed);
}

void TDM::setTechnicianDefaults(Dataset* works)
{
    int id = 0;
    QString name;
    if (!m_events->selectedTechnician(id, name) && Table240->isOpen() && !Table240->isEmpty()) {
        id = Table240->value(QStringLiteral("id")).toInt();
        name = Table240->text(QStringLiteral("name"));
    }
    if (works->hasField(QStringLiteral("idjobber")))
        works->setValue(QStringLiteral("idjobber"), id);
    works->setValue(QStringLiteral("jobbername"), name);
}

void TDM::currentOrderChanged()
{
    Dataset& orders = *ZTable110;
    if (!orders.isOpen())
        return;
    if (orders.tag != -1)
        orders.tag = orders.value(QStringLiteral("id")).toInt();
    m_events->orderCountChanged(orders.recordCount());
    if (orders.state() == DatasetState::Browse) {
        accessories->Refresh();
        orderFlags->Refresh();
    }
    const bool hasClientGroup = orders.value(QStringLiteral("clntstate")).toInt() != 0;
    if (hasClientGroup)
        Table252->open();
    else
        Table252->close();
    m_events->currentOrderChanged(*this, hasClientGroup);
}

void TDM::ensureAdministrator()
{
    Dataset& users = *Table240;
    if (!users.isEmpty())
        return;
    const QString password =
        initialAdministratorPassword ? initialAdministratorPassword() : QString();
    users.append();
    users.setValue(QStringLiteral("name"), QStringLiteral("Built-in admin"));
    users.setValue(QStringLiteral("login"), QStringLiteral("admin"));
    users.setValue(QStringLiteral("rights"), 7);
    users.setValue(QStringLiteral("active"), QStringLiteral("True"));
    users.setValue(QStringLiteral("userrole"), roles::Administrator);
    WritePassword(users, password);
    users.post();
}

} // namespace mendora
