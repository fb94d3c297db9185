/*
 * A captioned search box that drives an OrderList. Each user edit either makes the first match
 * current or, when the text is blank, lists every order. Enter lists all matches of the box's
 * text, and Escape empties a box that has text in it. An event filter on the box handles the keys,
 * and each list call runs inside RunReported with the bound question service. Until bindData is
 * called, m_list stays null and the handlers do nothing.
 */
#include "orders/widgets/order_search_box.h"

#include "locale/text_registration.h"
#include "orders/order_list.h"
#include "orders/widgets/page_kit.h"
#include "ui/accessibility.h"
#include "ui/command_errors.h"
#include "ui/skin_palette.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace mendora {

namespace {
// The placeholder text. registerTexts registers this same view as a message, and languageChanged
// translates it again, so both rely on this one constant.
constexpr QStringView Hint = u"документ, IMEI, телефон або клієнт";
}

OrderSearchBox::OrderSearchBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SearchPanel"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_caption = page_kit::MakeCaption(this, u"Пошук", skin::TitleNavy, true);
    m_caption->setObjectName(QStringLiteral("SearchCaption"));
    m_box = new QLineEdit(this);
    m_box->setObjectName(QStringLiteral("SearchBox"));
    m_box->setPlaceholderText(Hint.toString());
    m_box->setClearButtonEnabled(true);
    m_caption->setBuddy(m_box);
    SetAccessibleCaption(m_box, u"Пошук", false);
    layout->addWidget(m_caption);
    layout->addWidget(m_box, 1);
    // The filter sees key presses before the line edit does, which lets eventFilter consume Enter
    // and Escape.
    m_box->installEventFilter(this);
    connect(m_box, &QLineEdit::textEdited, this, &OrderSearchBox::edited);
    // The clear button of the box empties it without an edit of the user's.
    connect(m_box, &QLineEdit::textChanged, this, [this](const QString& text) {
        // This also reacts when the text is emptied from code, such as by the clear button or
        // clear(). The reset runs only when the list currently shows matches.
        if (text.isEmpty() && m_list && m_list->showsMatches())
            RunReported(*m_questions, failures::Read, [this] { m_list->showMatches({}); });
    });
}

void OrderSearchBox::bindData(OrderList& list, QuestionService& questions)
{
    m_list = &list;
    m_questions = &questions;
}

void OrderSearchBox::edited(const QString& text)
{
    // While unbound, the box still accepts typing but nothing is searched.
    if (!m_list)
        return;
    RunReported(*m_questions, failures::Read, [&] {
        // Text made only of whitespace counts as empty, so "  " lists every order instead of
        // searching for blanks.
        if (text.trimmed().isEmpty())
            m_list->showMatches({});
        else
            m_list->findFirst(text);
    });
}

void OrderSearchBox::clear()
{
    // Unlike the constructor's lambda, this resets the list outside RunReported, so eventFilter
    // wraps the whole call itself.
    m_box->clear();
    if (m_list && m_list->showsMatches())
        m_list->showMatches({});
}

bool OrderSearchBox::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses on the box are handled, and only once a list is bound.
    if (watched == m_box && event->type() == QEvent::KeyPress && m_list) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Return and keypad Enter both list all matches. Returning true keeps the line edit from
        // also getting the key.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RunReported(*m_questions, failures::Read,
                        [this] { m_list->showMatches(m_box->text()); });
            return true;
        }
        // Escape on an empty box is not consumed and goes on to the base filter.
        if (key == Qt::Key_Escape && !m_box->text().isEmpty()) {
            RunReported(*m_questions, failures::Read, [this] { clear(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OrderSearchBox::registerTexts(TextRegistration& texts)
{
    // Registers the caption as a label and the hint as a message, and re-applies the translated
    // placeholder on each language change.
    texts.label(m_caption);
    texts.message(Hint);
    texts.onLanguageChange(this, [this] { languageChanged(); });
}

void OrderSearchBox::languageChanged()
{
    m_box->setPlaceholderText(Locales().TranslateMessage(Hint));
}

} // namespace mendora
