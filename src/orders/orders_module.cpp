/*
 * Builds the datasets behind the repair orders and wires them together. They are the order list,
 * the cycles of the current order, the works and fitted parts of the current cycle, their totals,
 * and free tables of all cycles and works. Handlers fill each new row from the current rows above
 * it and from the session. Three bit fields spread the accessory and flag columns over check
 * boxes. Posting an order first posts the rows that hang on it, and windows follow the current
 * order through the signals.
 */
#include "orders/orders_module.h"

#include "data/data_module.h"
#include "data/dataset.h"
#include "data/order_states.h"
#include "users/session.h"

#include <QDateTime>

namespace mendora {

namespace {

// Each query text serves two datasets: cyclesSql serves the cycles and their second view, worksSql
// the works and the works of a chosen cycle, and workerNameSql the acceptor of a cycle and the
// technician of a works row.
const QString cyclesSql =
    QStringLiteral("Select *\nFrom mobilefaults\nWhere ( idmobilerepair = :id )");
const QString worksSql =
    QStringLiteral("Select *\nFrom mobileworks\nWhere ( idmobilefaults = :id )");
const QString workerNameSql = QStringLiteral("Select name\nFrom workers\nWhere ( id = :idjobber )");

} // namespace

using namespace order;

// Positions in these lists are box positions: flagValues.indexOf(flag::ServiceCharge) is 4 and
// that of flag::Deadline is 6, the fifth and seventh box, so reordering a list moves which box
// each bit and extra handler lands on.
const QList<qint64> OrdersModule::accessoryValues = {accessory::Device,    accessory::Battery,
                                                     accessory::BackCover, accessory::MemoryCard,
                                                     accessory::Charger,   accessory::UserData};
const QList<qint64> OrdersModule::flagValues = {flag::Guarantee, flag::NewCost,       flag::NotDone,
                                                flag::Refused,   flag::ServiceCharge, flag::Parts,
                                                flag::Deadline};

// Members are initialized in their declaration order in the header, which matches this list. Every
// dataset handed to dm.make must therefore be declared earlier; moving m_list below m_cycles would
// pass an uninitialized pointer.
OrdersModule::OrdersModule(TDM& dm, Session& session)
    : FeatureModule(dm), m_session(session),
      m_list(dm.make(QStringLiteral("ZTable110"), QStringLiteral("select *\nfrom maindatabase"))),
      m_cycles(dm.make(QStringLiteral("ZTable111"), cyclesSql, m_list)),
      m_works(dm.make(QStringLiteral("ZTable112"), worksSql, m_cycles)),
      m_worksTotal(
          dm.make(QStringLiteral("ZTable113"),
                  QStringLiteral("Select idmobilefaults, sum( costworks ) as costworkssum\n"
                                 "From mobileworks\nWhere ( idmobilefaults = :id )"),
                  m_cycles, true)),
      m_partsTotal(
          dm.make(QStringLiteral("ZTable114"),
                  QStringLiteral("Select idmobilefaults, sum( costtotal ) as costtotalsum\n"
                                 "From mobilespareparts\nWhere ( idmobilefaults = :id )"),
                  m_cycles, true)),
      m_fittedParts(
          dm.make(QStringLiteral("ZTable115"),
                  QStringLiteral(
                      "select d1.id, d1.idsparepartname, d1.dateinstall, d2.name as jobbername, \n"
                      "          d3.name as sparepartname, d1.count, d1.cost, d1.costtotal\n"
                      "from mobilespareparts d1, workers d2, sparepartsnames d3\n"
                      "where ( d1.idmobilefaults = :id ) and ( d1.idjobber = d2.id ) and \n"
                      "           ( d1.idsparepartname = d3.id )"),
                  m_cycles)),
      m_cyclesView(dm.make(QStringLiteral("ZQuery116"), cyclesSql, m_list)),
      m_cycleWorks(dm.make(QStringLiteral("ZQuery117"), worksSql)),
      m_fittedPartRows(
          dm.make(QStringLiteral("ZQuery118"),
                  QStringLiteral("Select *\nFrom mobilespareparts\nWhere ( idmobilefaults = :id )"),
                  m_cycles)),
      m_acceptedBy(dm.make(QStringLiteral("ZTable121"), workerNameSql, m_cycles)),
      m_worksTechnician(dm.make(QStringLiteral("ZTable122"), workerNameSql, m_works)),
      m_allCycles(dm.makeTable(QStringLiteral("ZTable1"), QStringLiteral("mobilefaults"))),
      m_allWorks(dm.makeTable(QStringLiteral("ZTable2"), QStringLiteral("mobileworks"))),
      m_clientContacts(dm.make(QStringLiteral("Table252"),
                               QStringLiteral("select contacts\nfrom clientsnames\n"
                                              "where ( parentid = :clntstate ) and ( name = "
                                              ":client )"),
                               m_list)),
      m_accessories(new TDBBitField(m_list, QStringLiteral("mobilekit"), nullptr, this)),
      m_orderFlags(new TDBBitField(m_list, QStringLiteral("stateextended"), nullptr, this)),
      m_cycleFlags(new TDBBitField(m_cycles, QStringLiteral("stateextended"), m_list, this))
{
    // Bound with no boxes, so the bit values are set before any window exists; BindAccessoryBoxes
    // and BindCycleFlagBoxes later rebind the same values with real boxes.
    m_accessories->Bind({}, accessoryValues);
    m_orderFlags->Bind({}, flagValues);
    m_cycleFlags->Bind({}, flagValues);

    // Defaults of new rows.
    connect(m_list, &Dataset::newRecord, this, [this] {
        Dataset& d = *m_list;
        // A new order starts with only the device bit in mobilekit, its money and state fields at
        // zero, the time of now, and the yes/no fields as the text False.
        d.setValue(QStringLiteral("mobilekit"), accessory::Device);
        for (const char* zero :
             {"stateextended", "clntstate", "acost", "cost1", "cost2", "cost3", "payed"})
            d.setValue(QString::fromLatin1(zero), 0);
        d.setValue(QStringLiteral("daterec"), QDateTime::currentDateTime());
        for (const char* no : {"guaranty", "greturn", "battery", "bcover", "charger"})
            d.setValue(QString::fromLatin1(no), QStringLiteral("False"));
    });
    connect(m_cycles, &Dataset::newRecord, this, [this] {
        Dataset& d = *m_cycles;
        // The cycle is tied to whichever order is current in m_list when the row is added, so the
        // list must sit on that order first.
        d.setValue(QStringLiteral("idmobilerepair"), m_list->value(QStringLiteral("id")));
        // Who accepted the cycle: the logged-in user, whoever a command chose as technician.
        d.setValue(QStringLiteral("idjobber"), m_session.user().Id.toInt());
        d.setValue(QStringLiteral("timereceive"), QDateTime::currentDateTime());
        for (const char* zero : {"costaproxim", "costconfirm", "costrepair", "costworks",
                                 "costspareparts", "costpayed"})
            d.setValue(QString::fromLatin1(zero), 0);
        d.setValue(QStringLiteral("costservice"), 10);
    });
    connect(m_works, &Dataset::newRecord, this, [this] {
        Dataset& d = *m_works;
        d.setValue(QStringLiteral("idmobilefaults"), m_cycles->value(QStringLiteral("id")));
        // Fills the worker from the session's credited worker, unlike the cycle above, which takes
        // the logged-in user.
        creditWorker(m_works);
        d.setValue(QStringLiteral("daterepair"), QDateTime::currentDateTime());
        d.setValue(QStringLiteral("guarantytherm"), 0);
        d.setValue(QStringLiteral("costworks"), 0);
    });
    // Fitted parts get only the worker name: creditWorker sets idjobber just where the row has
    // that field, and this query selects jobbername but no idjobber.
    connect(m_fittedParts, &Dataset::newRecord, this, [this] { creditWorker(m_fittedParts); });
    connect(m_allWorks, &Dataset::newRecord, this, [this] {
        Dataset& d = *m_allWorks;
        // Rows of the free works table hang on the current row of the free cycles table, not on
        // m_cycles, and get no worker (idjobber 0).
        d.setValue(QStringLiteral("idmobilefaults"), m_allCycles->value(QStringLiteral("id")));
        d.setValue(QStringLiteral("idjobber"), 0);
        d.setValue(QStringLiteral("daterepair"), QDateTime::currentDateTime());
        d.setValue(QStringLiteral("guarantytherm"), 0);
        d.setValue(QStringLiteral("costworks"), 0);
    });
    connect(m_allCycles, &Dataset::newRecord, this, [this] {
        m_allCycles->setValue(QStringLiteral("idmobilerepair"),
                              m_list->value(QStringLiteral("id")));
    });

    // An order is posted after what hangs on it.
    connect(m_list, &Dataset::beforePost, this, [this] {
        // These are the same datasets in the same order as commandDatasets, without m_list, which
        // is the one being posted.
        this->dm().PostDatasets({m_fittedParts, m_fittedPartRows, m_works, m_cycles});
    });

    connect(m_cycles, &Dataset::afterOpen, m_acceptedBy, &Dataset::open);
    connect(m_cycles, &Dataset::afterClose, m_acceptedBy, &Dataset::close);
    connect(m_works, &Dataset::afterOpen, m_worksTechnician, &Dataset::open);
    connect(m_works, &Dataset::afterClose, m_worksTechnician, &Dataset::close);
    connect(m_cycles, &Dataset::afterScroll, this, [this] {
        // Runs only while the cycle row is browsed, never during an insert or edit of it.
        if (m_cycles->state() == DatasetState::Browse)
            m_cycleFlags->Refresh();
    });

    connect(m_list, &Dataset::afterOpen, this, &OrdersModule::ordersOpened);
    connect(m_list, &Dataset::dataChanged, this, &OrdersModule::currentOrderRowChanged);
}

void OrdersModule::BindAccessoryBoxes(const QList<BitFieldBox*>& boxes)
{
    // Refreshing right after binding loads the current order's bits into the boxes just handed
    // over.
    m_accessories->Bind(boxes, accessoryValues);
    m_accessories->Refresh();
}

void OrdersModule::BindCycleFlagBoxes(const QList<BitFieldBox*>& boxes)
{
    m_cycleFlags->Bind(boxes, flagValues);
    // indexOf picks the box by its place in flagValues (4 and 6), so these signals follow the
    // service charge and deadline boxes.
    m_cycleFlags->SetExtraHandler(flagValues.indexOf(flag::ServiceCharge),
                                  [this] { Q_EMIT serviceChargeChanged(); });
    m_cycleFlags->SetExtraHandler(flagValues.indexOf(flag::Deadline),
                                  [this] { Q_EMIT deadlineChanged(); });
    m_cycleFlags->Refresh();
}

QList<Dataset*> OrdersModule::commandDatasets() const
{
    // Details come first and the order last, the same order the beforePost handler of m_list uses.
    return {m_fittedParts, m_fittedPartRows, m_works, m_cycles, m_list};
}

void OrdersModule::postCommandDatasets()
{
    dm().PostDatasets(commandDatasets());
}

void OrdersModule::openAfterLogin()
{
    dm().OpenDatasets({m_list});
}

void OrdersModule::creditWorker(Dataset* rows)
{
    // Both fields come from one call, so the id and the name belong to the same worker.
    const Session::Worker worker = m_session.creditedWorker();
    if (rows->hasField(QStringLiteral("idjobber")))
        rows->setValue(QStringLiteral("idjobber"), worker.id);
    rows->setValue(QStringLiteral("jobbername"), worker.name);
}

void OrdersModule::currentOrderRowChanged()
{
    Dataset& orders = *m_list;
    if (!orders.isOpen())
        return;
    // A tag of -1 is left as it stands; any other value is replaced by the current order's id.
    if (orders.tag != -1)
        orders.tag = orders.value(QStringLiteral("id")).toInt();
    // Sent on every row or data change, even when the count is unchanged.
    Q_EMIT orderCountChanged(orders.recordCount());
    if (orders.state() == DatasetState::Browse) {
        m_accessories->Refresh();
        m_orderFlags->Refresh();
    }
    // A nonzero clntstate opens the contacts query and zero closes it. A new order starts at 0, so
    // it emits false.
    const bool hasClientGroup = orders.value(QStringLiteral("clntstate")).toInt() != 0;
    if (hasClientGroup)
        m_clientContacts->open();
    else
        m_clientContacts->close();
    Q_EMIT currentOrderChanged(hasClientGroup);
}

} // namespace mendora
