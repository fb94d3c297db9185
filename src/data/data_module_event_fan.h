/*
 * Passes each data module event on to every listener in the order they were given, so one events
 * object can serve several windows at once. The two questions stop at the first listener that
 * answers. The list is fixed at construction, and the fan keeps plain pointers that it never
 * deletes, so every listener has to outlive it.
 */
#pragma once

#include "data/data_module_events.h"

#include <QList>

namespace mendora {

// The data module reports to one events object; this one passes every event on to several
// windows (the login window and the main window both follow the connection, for example).
// Questions that want one answer (the logged-in user, the chosen technician) take the first
// listener that gives one.
class DataModuleEventFan : public DataModuleEvents
{
public:
    // The order of this list is the order in which each event reaches the listeners and in which
    // the questions are put to them.
    explicit DataModuleEventFan(QList<DataModuleEvents*> listeners)
        : m_listeners(std::move(listeners))
    {}

    void registerTexts(const QStringList& texts) override
    {
        for (DataModuleEvents* listener : m_listeners)
            listener->registerTexts(texts);
    }
    void bindTrees(TDM& module) override
    {
        for (DataModuleEvents* listener : m_listeners)
            listener->bindTrees(module);
    }
    void connected(const QString& status) override
    {
        for (DataModuleEvents* listener : m_listeners)
            listener->connected(status);
    }
    void disconnected(const QString& status) override
    {
        for (DataModuleEvents* listener : m_listeners)
            listener->disconnected(status);
    }
    void orderCountChanged(int count) override
    {
        for (DataModuleEvents* listener : m_listeners)
            listener->orderCountChanged(count);
    }
    void currentOrderChanged(TDM& module, bool hasClientGroup) override
    {
        for (DataModuleEvents* listener : m_listeners)
            listener->currentOrderChanged(module, hasClientGroup);
    }
    void ordersOpened(TDM& module) override
    {
        for (DataModuleEvents* listener : m_listeners)
            listener->ordersOpened(module);
    }
    void serviceChargeChanged() override
    {
        for (DataModuleEvents* listener : m_listeners)
            listener->serviceChargeChanged();
    }
    void deadlineChanged() override
    {
        for (DataModuleEvents* listener : m_listeners)
            listener->deadlineChanged();
    }
    void usersRowChanged() override
    {
        for (DataModuleEvents* listener : m_listeners)
            listener->usersRowChanged();
    }
    void usersPosted() override
    {
        for (DataModuleEvents* listener : m_listeners)
            listener->usersPosted();
    }
    void stockCountChanged(int count) override
    {
        for (DataModuleEvents* listener : m_listeners)
            listener->stockCountChanged(count);
    }
    // A zero means no user, which is also the default, so the first non-zero id wins. Listeners
    // answering 0 and then 7 give 7; an empty list or no answer gives 0.
    int loggedInUserId() override
    {
        for (DataModuleEvents* listener : m_listeners)
            if (const int id = listener->loggedInUserId())
                return id;
        return 0;
    }
    // `id` and `name` go to each listener in turn and are never reset, so what a refusing listener
    // wrote into them stays. The first listener to return true settles the answer.
    bool selectedTechnician(int& id, QString& name) override
    {
        for (DataModuleEvents* listener : m_listeners)
            if (listener->selectedTechnician(id, name))
                return true;
        return false;
    }

private:
    QList<DataModuleEvents*> m_listeners;
};

} // namespace mendora
