#pragma once

#include <QMainWindow>

class QLabel;
class QTableWidget;

namespace mendora {

class Connection;

// The first window of the program: where it is connected and the repair orders on file.
class StartWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit StartWindow(Connection& connection, QWidget* parent = nullptr);

    void reload();

private:
    Connection& m_connection;
    QLabel* m_serverLabel;
    QTableWidget* m_orders;
};

} // namespace mendora
