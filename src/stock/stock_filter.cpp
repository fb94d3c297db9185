/*
 * Turns the chip texts and the tab into one condition string for the stock list's local filter.
 * Each shown chip adds a name condition and the tab may add a count condition; the parts are
 * joined with " And ".
 */
#include "stock/stock_filter.h"

#include "data/local_filter.h"

#include <QStringList>

namespace mendora {

void StockFilter::setChip(Chip chip, const QString& text)
{
    // Trimming makes a text of only spaces hide the chip.
    m_chips[chip] = text.trimmed();
}

void StockFilter::clearChips()
{
    for (QString& chip : m_chips)
        chip.clear();
}

QString StockFilter::filterText() const
{
    QStringList terms;
    for (const QString& chip : m_chips) {
        if (chip.isEmpty())
            continue;
        // What is typed is looked for as it stands: %, _ and \ are no wildcards.
        QString quoted = LikeLiteral(chip);
        // Single quotes are doubled after the wildcard escaping so the text stays inside the
        // quoted literal.
        quoted.replace(u'\'', QStringLiteral("''"));
        terms << QStringLiteral("( name like '%") + quoted + QStringLiteral("%' )");
    }
    switch (m_tab) {
    case StockTab::All:
        break;
    case StockTab::Absent:
        terms << QStringLiteral("( count = 0 )");
        break;
    case StockTab::InStock:
        terms << QStringLiteral("( count > 0 )");
        break;
    }
    // For example, the brand chip "Apple" on InStock gives "( name like '%Apple%' ) And ( count >
    // 0 )".
    return terms.join(QStringLiteral(" And "));
}

// For example, " 0 " and "" are not in stock, while "-2" is.
bool IsInStockCount(const QString& countText)
{
    const QString text = countText.trimmed();
    return !text.isEmpty() && text != u"0";
}

} // namespace mendora
