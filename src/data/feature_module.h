#pragma once

#include <QObject>

namespace mendora {

class TDM;

// The datasets of one feature (orders, catalogues, users, clients, stock) with their links,
// the defaults of their new rows and the notifications the windows of that feature follow.
// A module makes its datasets through the data module, which owns them, so that the group
// operations (post all, close all) reach them; it lives as long as the data module.
class FeatureModule : public QObject
{
    Q_OBJECT

public:
    explicit FeatureModule(TDM& dm);

    TDM& dm() const { return m_dm; }

    // After every connect, once the schema is known to be current.
    virtual void afterConnect() {}
    // After a login: the datasets the windows show from the start.
    virtual void openAfterLogin() {}

private:
    TDM& m_dm;
};

} // namespace mendora
