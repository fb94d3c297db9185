#pragma once

#include <QString>
#include <QStringList>

namespace mendora {

class TDM;

// What the data module needs from the windows, and what it tells them. Windows that do
// not exist yet simply leave the defaults.
class DataModuleEvents
{
public:
    virtual ~DataModuleEvents() = default;

    // Creation: the connection status texts go to the translation catalogue, the catalogue
    // trees get bound to their datasets.
    virtual void registerTexts(const QStringList& texts) { Q_UNUSED(texts) }
    virtual void bindTrees(TDM& module) { Q_UNUSED(module) }

    // The connection opened (after the schema gate) or closed; the text is the status line.
    virtual void connected(const QString& status) { Q_UNUSED(status) }
    virtual void disconnected(const QString& status) { Q_UNUSED(status) }

    // The current order changed (row or data): the record count, and the rest of the
    // order list and card (service label, contacts boxes, deadline panel, grid hint).
    // `hasClientGroup` tells whether the contacts come from Table252.
    virtual void orderCountChanged(int count) { Q_UNUSED(count) }
    virtual void currentOrderChanged(TDM& module, bool hasClientGroup)
    {
        Q_UNUSED(module)
        Q_UNUSED(hasClientGroup)
    }
    // The orders opened: the type-ahead search of the order list binds to them.
    virtual void ordersOpened(TDM& module) { Q_UNUSED(module) }

    // The cycle flag boxes 5 (service charge) and 7 (deadline) were clicked or refreshed.
    virtual void serviceChargeChanged() {}
    virtual void deadlineChanged() {}

    // Users: the current row moved while browsing; a row was posted.
    virtual void usersRowChanged() {}
    virtual void usersPosted() {}
    // The stock list changed its row count.
    virtual void stockCountChanged(int count) { Q_UNUSED(count) }

    // The logged-in user (0 before a login) and the technician chosen in the main window.
    virtual int loggedInUserId() { return 0; }
    virtual bool selectedTechnician(int& id, QString& name)
    {
        Q_UNUSED(id)
        Q_UNUSED(name)
        return false;
    }
};

} // namespace mendora
