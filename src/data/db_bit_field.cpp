/*
 * Ties check boxes to bits of one integer column. Bind stores the boxes and their bit values.
 * Refresh writes the column's bits into the boxes with m_updating set, so those changes are not
 * taken as clicks. BoxClicked turns a click into Set, then runs that box's extra handler and its
 * own click. Set flips the bit in the value last read, posts it, and copies it to the mirror;
 * during the copy, m_mirrorOn is off so Refresh does nothing.
 */
#include "data/db_bit_field.h"

#include "data/dataset.h"

#include <QScopeGuard>

namespace mendora {

TDBBitField::TDBBitField(Dataset* dataset, const QString& column, Dataset* mirror, QObject* parent)
    : QObject(parent), m_dataset(dataset), m_column(column), m_mirror(mirror)
{}

void TDBBitField::Bind(const QList<BitFieldBox*>& boxes, const QList<qint64>& values)
{
    m_boxes = boxes;
    m_values = values;
    // One empty handler slot per box lets SetExtraHandler index by box.
    m_extraHandlers = QList<std::function<void()>>(boxes.size());
    m_updating = false;
    m_mirrorOn = true;
}

void TDBBitField::SetExtraHandler(int boxIndex, std::function<void()> handler)
{
    if (boxIndex >= 0 && boxIndex < m_extraHandlers.size())
        m_extraHandlers[boxIndex] = std::move(handler);
}

qint64 TDBBitField::bitOf(const BitFieldBox* box) const
{
    // The 1-based tag picks from the 0-based list: tag 1 gives values[0].
    return m_values.value(box->tag() - 1);
}

qint64 TDBBitField::read()
{
    const QString text = m_dataset->text(m_column);
    // Empty text reads as 0, so a null column counts as no bits set.
    m_lastValue = text.isEmpty() ? 0 : text.toLongLong();
    return m_lastValue;
}

void TDBBitField::Refresh()
{
    if (!m_mirrorOn)
        return;
    m_updating = true;
    for (BitFieldBox* box : std::as_const(m_boxes))
        box->setChecked(Test(bitOf(box)));
    for (const auto& handler : std::as_const(m_extraHandlers)) {
        if (handler)
            handler();
    }
    m_updating = false;
}

bool TDBBitField::Test(qint64 mask)
{
    if (!m_dataset || !m_dataset->isOpen())
        return false;
    // Every bit of the mask must be set: for mask 0x6, value 0x4 fails and 0x6 passes.
    return (read() & mask) == mask;
}

bool TDBBitField::TestHigh(qint64 value)
{
    if (!m_dataset || !m_dataset->isOpen())
        return false;
    // Looks only at bits 8 and up: 0x0305 shifted right by 8 gives 3, so TestHigh(1) holds.
    return ((read() >> 8) & value) == value;
}

void TDBBitField::Set(bool state, qint64 bit)
{
    if (!m_dataset || !m_dataset->isOpen())
        return;
    // Byte mode keeps the low 8 bits and replaces the rest: 0x0305 with status 2 gives 0x05 |
    // 0x200 = 0x205. The state argument is ignored, and there is no mirror copy.
    if (m_byteMode) {
        const qint64 value = read();
        m_dataset->edit();
        m_dataset->setValue(m_column, (value & 255) | (bit * 256));
        m_dataset->post();
        return;
    }
    // Test also refreshes m_lastValue, which the flip below depends on.
    if (Test(bit) == state)
        return;
    m_dataset->edit();
    if (m_dataset->isNull(m_column))
        m_dataset->setValue(m_column, 0);
    // XOR flips only this bit, which Test has just shown differs from the wanted state.
    const qint64 value = m_lastValue ^ bit;
    m_dataset->setValue(m_column, value);
    m_dataset->post();
    if (!m_mirror || !m_mirror->isOpen())
        return;
    // The mirror is the order of this cycle: copy the new flags to it without letting the
    // copy come back as a refresh of these boxes.
    m_mirrorOn = false;
    // The mirror's row is remembered so the guard can move it back after its post.
    const int row = m_mirror->currentRow();
    m_dataset->disableControls();
    m_mirror->disableControls();
    auto restore = qScopeGuard([&] {
        // Also on a failed post: nothing here may throw again.
        if (m_mirror->isEditing())
            m_mirror->cancel();
        m_mirror->enableControls();
        m_dataset->enableControls();
        if (m_mirror->isOpen() && row >= 0 && row < m_mirror->recordCount())
            m_mirror->moveTo(row);
        m_mirrorOn = true;
    });
    m_mirror->edit();
    m_mirror->setValue(m_column, value);
    m_mirror->post();
}

void TDBBitField::SetHigh(qint64 status)
{
    m_byteMode = true;
    // Byte mode is switched off even if Set throws.
    auto off = qScopeGuard([this] { m_byteMode = false; });
    Set(true, status);
}

void TDBBitField::BoxClicked(int boxIndex)
{
    // setChecked calls made by Refresh are not clicks.
    if (m_updating || boxIndex < 0 || boxIndex >= m_boxes.size())
        return;
    BitFieldBox* box = m_boxes[boxIndex];
    Set(box->isChecked(), bitOf(box));
    if (const auto& extra = m_extraHandlers.value(boxIndex))
        extra();
    if (box->ownClick)
        box->ownClick();
}

} // namespace mendora
