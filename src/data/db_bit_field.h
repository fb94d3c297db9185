#pragma once

#include "data/dataset.h"

#include <functional>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

namespace mendora {

// A check box as a bit field sees it; the windows wrap their boxes in one. Its tag is
// 1-based and picks the box's bit from the field's value table.
class BitFieldBox
{
public:
    virtual ~BitFieldBox() = default;
    virtual int tag() const = 0;
    virtual bool isChecked() const = 0;
    virtual void setChecked(bool checked) = 0;
    // The box's own click handler, which the bit field takes over and calls itself.
    std::function<void()> ownClick;
};

// Binds an integer column of a dataset to check boxes, one bit per box; optionally
// copies every change of the lower bits to the same column of a mirror dataset (the
// order mirrors the flags of the cycle being edited). In byte mode it writes the parts
// status into bits 8 and up and keeps bits 0-7.
class TDBBitField : public QObject
{
    Q_OBJECT

public:
    TDBBitField(Dataset* dataset, const QString& column, Dataset* mirror = nullptr,
                QObject* parent = nullptr);

    Dataset* dataset() const { return m_dataset; }
    const QString& column() const { return m_column; }

    void Bind(const QList<BitFieldBox*>& boxes, const QList<qint64>& values);
    void SetExtraHandler(int boxIndex, std::function<void()> handler);
    void Refresh();
    bool Test(qint64 mask);
    bool TestHigh(qint64 value);
    void Set(bool state, qint64 bit);
    void SetHigh(qint64 status);
    // What a user's click on a bound box does.
    void BoxClicked(int boxIndex);

    bool updating() const { return m_updating; }
    bool mirrorOn() const { return m_mirrorOn; }
    bool byteMode() const { return m_byteMode; }
    qint64 lastValue() const { return m_lastValue; }
    const QList<BitFieldBox*>& boxes() const { return m_boxes; }
    const QList<qint64>& values() const { return m_values; }

private:
    qint64 read();
    qint64 bitOf(const BitFieldBox* box) const;

    QPointer<Dataset> m_dataset;
    QString m_column;
    QPointer<Dataset> m_mirror;
    QList<BitFieldBox*> m_boxes;
    QList<qint64> m_values;
    QList<std::function<void()>> m_extraHandlers;
    bool m_updating = false;
    bool m_mirrorOn = true;
    bool m_byteMode = false;
    qint64 m_lastValue = 0;
};

} // namespace mendora
