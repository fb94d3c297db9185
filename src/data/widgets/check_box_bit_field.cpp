/*
 * Wraps a window's check boxes as BitFieldBox objects owned here and forwards the user's clicks to
 * a TDBBitField by box index.
 */
#include "data/widgets/check_box_bit_field.h"

#include "data/dataset.h"

#include <QCheckBox>
#include <QPointer>

namespace mendora {

class CheckBoxBitField::Box : public BitFieldBox
{
public:
    Box(QCheckBox* box, int tag) : checkBox(box), m_tag(tag) {}
    int tag() const override { return m_tag; }
    // A deleted check box reads as unchecked and ignores setChecked.
    bool isChecked() const override { return checkBox && checkBox->isChecked(); }
    void setChecked(bool checked) override
    {
        if (checkBox)
            checkBox->setChecked(checked);
    }

    QPointer<QCheckBox> checkBox;

private:
    int m_tag;
};

CheckBoxBitField::CheckBoxBitField(const QList<QCheckBox*>& boxes, QObject* parent, int firstTag)
    : QObject(parent)
{
    // Tags count from firstTag: three boxes with firstTag 3 get tags 3, 4 and 5.
    for (qsizetype i = 0; i < boxes.size(); ++i)
        m_boxes.push_back(std::make_unique<Box>(boxes[i], int(i) + firstTag));
}

CheckBoxBitField::~CheckBoxBitField() = default;

QList<BitFieldBox*> CheckBoxBitField::boxes() const
{
    QList<BitFieldBox*> result;
    for (const auto& box : m_boxes)
        result.append(box.get());
    return result;
}

void CheckBoxBitField::connectTo(TDBBitField* field)
{
    // The field is the context object, so the connections end when the field is destroyed;
    // BoxClicked gets the list index, not the tag.
    for (size_t i = 0; i < m_boxes.size(); ++i) {
        // `clicked` comes from the user only; setChecked from the data does not send it.
        connect(m_boxes[i]->checkBox, &QCheckBox::clicked, field,
                [field, i] { field->BoxClicked(int(i)); });
    }
}

} // namespace mendora
