#pragma once

#include "data/db_bit_field.h"
#include "data/feature_module.h"

#include <QList>

namespace mendora {

class Dataset;
class Session;

// The repair orders with their cycles, works and fitted parts: the datasets the order list
// and the order card show, the defaults of their new rows, the flag and accessory bits, and
// what the windows of the orders follow.
class OrdersModule : public FeatureModule
{
    Q_OBJECT

public:
    OrdersModule(TDM& dm, Session& session);

    Dataset* list() const { return m_list; }                       // orders (ZTable110)
    Dataset* cycles() const { return m_cycles; }                   // cycles of the current order
    Dataset* works() const { return m_works; }                     // works of the current cycle
    Dataset* worksTotal() const { return m_worksTotal; }           // their sum
    Dataset* partsTotal() const { return m_partsTotal; }           // fitted parts sum
    Dataset* fittedParts() const { return m_fittedParts; }         // with technician, part names
    Dataset* cyclesView() const { return m_cyclesView; }           // second view of the cycles
    Dataset* cycleWorks() const { return m_cycleWorks; }           // works of a chosen cycle
    Dataset* fittedPartRows() const { return m_fittedPartRows; }   // rows of the fitted parts
    Dataset* acceptedBy() const { return m_acceptedBy; }           // who accepted the cycle
    Dataset* worksTechnician() const { return m_worksTechnician; } // technician of a works row
    Dataset* allCycles() const { return m_allCycles; }             // the cycles table
    Dataset* allWorks() const { return m_allWorks; }               // the works table
    Dataset* clientContacts() const { return m_clientContacts; }   // contacts of the client

    // Accessories of the order, order flags (and parts status), flags of the cycle.
    TDBBitField* accessories() const { return m_accessories; }
    TDBBitField* orderFlags() const { return m_orderFlags; }
    TDBBitField* cycleFlags() const { return m_cycleFlags; }
    static const QList<qint64> accessoryValues;
    static const QList<qint64> flagValues;
    // The windows hand their boxes over once they exist.
    void BindAccessoryBoxes(const QList<BitFieldBox*>& boxes);
    void BindCycleFlagBoxes(const QList<BitFieldBox*>& boxes);

    // The datasets an order command writes, details before the order: posting them is all
    // a command posts, so that another window's unsaved row never fails it.
    QList<Dataset*> commandDatasets() const;
    void postCommandDatasets();

    void openAfterLogin() override;

Q_SIGNALS:
    void ordersOpened();
    // The current order changed (row or data); `hasClientGroup` tells whether the contacts
    // come from clientContacts().
    void currentOrderChanged(bool hasClientGroup);
    void orderCountChanged(int count);
    // The cycle flag boxes 5 (service charge) and 7 (deadline) were clicked or refreshed.
    void serviceChargeChanged();
    void deadlineChanged();

private:
    void currentOrderRowChanged();
    void creditWorker(Dataset* rows);

    Session& m_session;
    Dataset* const m_list;
    Dataset* const m_cycles;
    Dataset* const m_works;
    Dataset* const m_worksTotal;
    Dataset* const m_partsTotal;
    Dataset* const m_fittedParts;
    Dataset* const m_cyclesView;
    Dataset* const m_cycleWorks;
    Dataset* const m_fittedPartRows;
    Dataset* const m_acceptedBy;
    Dataset* const m_worksTechnician;
    Dataset* const m_allCycles;
    Dataset* const m_allWorks;
    Dataset* const m_clientContacts;
    TDBBitField* const m_accessories;
    TDBBitField* const m_orderFlags;
    TDBBitField* const m_cycleFlags;
};

} // namespace mendora
