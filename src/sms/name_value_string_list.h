#pragma once

#include <QList>
#include <QString>

namespace mendora {

struct TNameValueStringItem
{
    QString name;
    QString value;
};

// The small list of named values a sender collects from the portal's pages: names compared
// without regard to case, setting an existing name replaces its value, reading a missing
// name gives an empty text, items stay in the order they were first set.
class TNameValueStringList
{
public:
    void setValue(const QString& name, const QString& value);
    QString value(const QString& name) const;
    bool contains(const QString& name) const { return indexOf(name) >= 0; }
    qsizetype count() const { return m_items.size(); }
    const TNameValueStringItem& item(qsizetype index) const { return m_items.at(index); }
    void clear();
    // The slots the storage holds: it grows by 4 while it holds at most 8, by 16 up to 64
    // and by a quarter of its size beyond that.
    qsizetype capacity() const { return m_capacity; }

private:
    qsizetype indexOf(const QString& name) const;

    QList<TNameValueStringItem> m_items;
    qsizetype m_capacity = 0;
};

} // namespace mendora
