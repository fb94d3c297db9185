#pragma once

#include "data/feature_module.h"

namespace mendora {

class Dataset;

// The spare parts: categories, names, the stock and its list, and the fitted parts table.
class StockModule : public FeatureModule
{
    Q_OBJECT

public:
    explicit StockModule(TDM& dm);

    Dataset* categories() const { return m_categories; }       // part categories (ZTable300)
    Dataset* subcategories() const { return m_subcategories; } // of the current category
    Dataset* stockList() const { return m_stockList; }         // names, prices, counts
    Dataset* partNames() const { return m_partNames; }         // sparepartsnames
    Dataset* fittedParts() const { return m_fittedParts; }     // mobilespareparts
    Dataset* stock() const { return m_stock; }                 // storespareparts

    void openAfterLogin() override;

Q_SIGNALS:
    // The stock list changed its row count.
    void stockCountChanged(int count);

private:
    Dataset* const m_partNames;
    Dataset* const m_fittedParts;
    Dataset* const m_stock;
    Dataset* const m_categories;
    Dataset* const m_subcategories;
    Dataset* const m_stockList;
};

} // namespace mendora
