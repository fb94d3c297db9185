/*
 * A plain main window that shows which server it is connected to and a read-only table of every
 * repair order, newest document number first. It keeps a reference to the given connection. The
 * constructor builds the label and table and calls reload at once, so the connection is queried
 * during construction; reload can be called again to refresh both.
 */
#include "app/start_window.h"

#include "data/connection.h"
#include "locale/locales.h"
#include "locale/message_format.h"
#include "locale/program_messages.h"
#include "mendora_version.h"

#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace mendora {

StartWindow::StartWindow(Connection& connection, QWidget* parent)
    : QMainWindow(parent), m_connection(connection), m_serverLabel(new QLabel(this)),
      m_orders(new QTableWidget(this))
{
    setWindowTitle(QStringLiteral("Mendora " MENDORA_VERSION_TEXT));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addWidget(m_serverLabel);
    layout->addWidget(m_orders);
    setCentralWidget(central);

    // Five columns, in the order of the SELECT in reload.
    m_orders->setColumnCount(5);
    m_orders->setHorizontalHeaderLabels({QStringLiteral("Документ №"), QStringLiteral("Прийнято"),
                                         QStringLiteral("Клієнт"), QStringLiteral("Пристрій"),
                                         QStringLiteral("IMEI")});
    m_orders->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_orders->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_orders->horizontalHeader()->setStretchLastSection(true);
    resize(900, 600);
    reload();
}

void StartWindow::reload()
{
    const auto& params = m_connection.params();
    // A socket, when set, is shown instead of host and port; otherwise the text reads like
    // "localhost:3306".
    const QString where = params.socket.isEmpty()
                              ? QStringLiteral("%1:%2").arg(params.host).arg(params.port)
                              : params.socket;
    m_serverLabel->setText(
        FormatMessage(Locales().TranslateMessage(messages::ConnectedTo),
                      {where + QStringLiteral(" (") + params.database + QLatin1Char(')')}));
    const auto rows = m_connection.queryRows(
        "SELECT docnum, daterec, client, devicename, imei FROM maindatabase ORDER BY docnum DESC");
    // setRowCount drops surplus rows and setItem replaces any item already in a cell, so a reload
    // shows only the new result. Each value arrives as UTF-8 bytes.
    m_orders->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            m_orders->setItem(r, c, new QTableWidgetItem(QString::fromUtf8(rows.at(r).at(c))));
}

} // namespace mendora
