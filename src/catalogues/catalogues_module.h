#pragma once

#include "data/feature_module.h"

namespace mendora {

class Dataset;

// The device catalogue (types, brands, first-letter groups, models) and the fault and work
// trees of the pick lists.
class CataloguesModule : public FeatureModule
{
    Q_OBJECT

public:
    explicit CataloguesModule(TDM& dm);

    Dataset* topDevices() const { return m_topDevices; }   // device types (ZTable213)
    Dataset* deviceTypes() const { return m_deviceTypes; } // device types (ZTable2101)
    Dataset* brands() const { return m_brands; }           // brands of a type
    Dataset* modelGroups() const { return m_modelGroups; } // first letters of a brand's models
    Dataset* models() const { return m_models; }           // models of a letter group
    Dataset* faults() const { return m_faults; }           // fault tree, top level
    Dataset* faultChildren() const { return m_faultChildren; }
    Dataset* works() const { return m_works; } // work tree, top level
    Dataset* workChildren() const { return m_workChildren; }

    void openAfterLogin() override;

private:
    Dataset* const m_topDevices;
    Dataset* const m_deviceTypes;
    Dataset* const m_brands;
    Dataset* const m_modelGroups;
    Dataset* const m_models;
    Dataset* const m_faults;
    Dataset* const m_faultChildren;
    Dataset* const m_works;
    Dataset* const m_workChildren;
};

} // namespace mendora
