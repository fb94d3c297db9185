#pragma once

#include "data/db_bit_field.h"

#include <memory>
#include <QList>
#include <QObject>
#include <vector>

class QCheckBox;

namespace mendora {

// The check-box side of a bit field: wraps the boxes of a window (tags 1, 2, ... in list
// order, or from `firstTag` on when the first bits have no box) and sends the user's clicks
// to the field.
class CheckBoxBitField : public QObject
{
    Q_OBJECT

public:
    CheckBoxBitField(const QList<QCheckBox*>& boxes, QObject* parent = nullptr, int firstTag = 1);
    ~CheckBoxBitField() override;

    QList<BitFieldBox*> boxes() const;
    // Call after the field was bound to boxes().
    void connectTo(TDBBitField* field);

private:
    class Box;
    std::vector<std::unique_ptr<Box>> m_boxes;
};

} // namespace mendora
