/*
 * Builds the datasets of the device catalogue and of the fault and work trees, and opens them
 * after login. The device lists form a chain: brands follow the current type through idparent, the
 * letter groups take the current brand's id as :id, and the models take :idgroup and :name from
 * the current group. So moving in one list re-reads the lists below it. Each tree has a top-level
 * dataset and a child dataset linked by ParentId to the top-level dataset's current row.
 */
#include "catalogues/catalogues_module.h"

#include "data/data_module.h"
#include "data/dataset.h"

namespace mendora {

namespace {

const QString DeviceName = QStringLiteral("devicename");

} // namespace

// Each letter-group row carries the brand id as idgroup (0 when :id is null), which the models
// query and the group delete read back; grouping by the first letter leaves one row per letter.
CataloguesModule::CataloguesModule(TDM& dm)
    : FeatureModule(dm), m_topDevices(dm.makeTable(QStringLiteral("ZTable213"), DeviceName)),
      m_deviceTypes(dm.makeTable(QStringLiteral("ZTable2101"), DeviceName)),
      m_brands(dm.makeTable(QStringLiteral("ZTable2102"), DeviceName, m_deviceTypes,
                            {{QStringLiteral("idparent"), QStringLiteral("Id")}})),
      m_modelGroups(dm.make(QStringLiteral("ZTable2103"),
                            QStringLiteral("select name, left( name, 1 ) as devicebrandgroup, "
                                           "if( not ( :id is null), :id, 0 ) as idgroup\n"
                                           "from devicename\nwhere ( idparent = :id ) \n"
                                           "group by devicebrandgroup\norder by name"),
                            m_brands, true)),
      m_models(dm.make(QStringLiteral("ZTable2104"),
                       QStringLiteral("select id, name\nfrom devicename\n"
                                      "where ( idparent = :idgroup ) and (left( name, 1 ) = "
                                      "left( :name, 1 ) )\norder by name"),
                       m_modelGroups, true)),
      m_faults(dm.makeTable(QStringLiteral("Table220"), QStringLiteral("faults"))),
      m_faultChildren(dm.makeTable(QStringLiteral("Table221"), QStringLiteral("faults"), m_faults,
                                   {{QStringLiteral("ParentId"), QStringLiteral("Id")}})),
      m_works(dm.makeTable(QStringLiteral("Table230"), QStringLiteral("works"))),
      m_workChildren(dm.makeTable(QStringLiteral("Table231"), QStringLiteral("works"), m_works,
                                  {{QStringLiteral("ParentId"), QStringLiteral("Id")}}))
{
    // Only the rows with idparent 0 are types; brands and models share the same table under their
    // parents.
    m_topDevices->setFilter(QStringLiteral("( idparent = '0' )"));
    m_deviceTypes->setFilter(QStringLiteral("( idparent = '0' )"));
    // The types in the catalogue's own order ("Телефон" first), whatever index the server
    // reads the table by.
    m_topDevices->setSort(QStringLiteral("id"));
    m_deviceTypes->setSort(QStringLiteral("id"));
    m_brands->setSort(QStringLiteral("name"));
    for (Dataset* tree : {m_faults, m_faultChildren, m_works, m_workChildren})
        tree->setSort(QStringLiteral("Name"));
}

void CataloguesModule::openAfterLogin()
{
    // The list names each master before the datasets that follow it.
    dm().OpenDatasets({m_deviceTypes, m_brands, m_modelGroups, m_models, m_faults, m_faultChildren,
                       m_works, m_workChildren});
}

} // namespace mendora
