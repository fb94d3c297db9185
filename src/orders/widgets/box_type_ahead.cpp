/*
 * Completes a line edit from a lookup as the user types. The event filter notes whether the last
 * key could add text, and the textEdited handler uses that note once.
 */
#include "orders/widgets/box_type_ahead.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace mendora {

BoxTypeAhead::BoxTypeAhead(QLineEdit* box, Find find)
    : QObject(box), m_box(box), m_find(std::move(find))
{
    box->installEventFilter(this);
    connect(box, &QLineEdit::textEdited, this, &BoxTypeAhead::edited);
}

bool BoxTypeAhead::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_box && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        m_allowed = key != Qt::Key_Backspace && key != Qt::Key_Delete;
    }
    return QObject::eventFilter(watched, event);
}

void BoxTypeAhead::edited(const QString& text)
{
    // The note is cleared before use, so only the edit right after an adding key completes.
    const bool allowed = m_allowed;
    m_allowed = false;
    if (!allowed || m_completing || text.isEmpty() || !m_find)
        return;
    m_completing = true;
    const std::optional<QString> whole = m_find(text);
    if (whole && whole->size() > text.size()) {
        // For typed Sam and found Samsung, the box reads Samsung with sung selected, from position
        // 3 for 4 characters.
        m_box->setText(text + whole->mid(text.size()));
        m_box->setSelection(int(text.size()), int(whole->size() - text.size()));
    }
    m_completing = false;
}

} // namespace mendora
