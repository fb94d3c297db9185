/*
 * Builds the spare-part datasets of the stock feature. Four tables and a joined stock-list query
 * are made through makeTable and make. The subcategories are a second view of the categories
 * table, linked to it. Only the categories, the subcategories and the stock list are opened after
 * login.
 */
#include "stock/stock_module.h"

#include "data/data_module.h"
#include "data/dataset.h"

namespace mendora {

StockModule::StockModule(TDM& dm)
    : FeatureModule(dm),
      m_partNames(dm.makeTable(QStringLiteral("ZTable3"), QStringLiteral("sparepartsnames"))),
      m_fittedParts(dm.makeTable(QStringLiteral("ZTable4"), QStringLiteral("mobilespareparts"))),
      m_stock(dm.makeTable(QStringLiteral("ZTable5"), QStringLiteral("storespareparts"))),
      m_categories(
          dm.makeTable(QStringLiteral("ZTable300"), QStringLiteral("sparepartscategorys"))),
      m_subcategories(dm.makeTable(QStringLiteral("ZTable301"),
                                   QStringLiteral("sparepartscategorys"), m_categories,
                                   {{QStringLiteral("parentid"), QStringLiteral("Id")}})),
      m_stockList(dm.make(
          QStringLiteral("ZQuery320"),
          QStringLiteral("select d1.id, d1.idsparepartname, d2.name, d1.costrepair, d1.count\n"
                         "from storespareparts d1, sparepartsnames d2\n"
                         "where ( d1.idsparepartname = d2.id )\norder by d2.name")))
{
    m_categories->setSort(QStringLiteral("name"));
    m_subcategories->setSort(QStringLiteral("name"));
    // Emits the row count after every data change, even when the count is unchanged.
    connect(m_stockList, &Dataset::dataChanged, this,
            [this] { Q_EMIT stockCountChanged(m_stockList->recordCount()); });
}

void StockModule::openAfterLogin()
{
    dm().OpenDatasets({m_categories, m_subcategories, m_stockList});
}

} // namespace mendora
