/*
 * Builds the modal stock dialog at a fixed size. It has a name box, a price box, a count box with
 * up and down arrows, and one run button. PrepareStockDialog stores the mode and lets
 * StockCommands fill the three fields. It then sets which boxes are editable and what the button
 * says. The button, or a direct call, hands the typed fields to StockCommands::run and accepts the
 * dialog only when that returns true. The caption always follows the current mode and is
 * re-translated when the language changes.
 */
#include "stock/receive_sparepart_form.h"

#include "data/money.h"
#include "locale/text_registration.h"
#include "stock/stock_messages.h"
#include "ui/accessibility.h"
#include "ui/skin_palette.h"
#include "ui/window_chrome.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace mendora {

namespace {

// The button's caption of each mode, in the base language.
QStringView captionOf(int mode)
{
    // Receive and any mode not listed here, such as Return, get the receiving caption.
    switch (mode) {
    case StockCommands::AddQuantity:
        return u"Додати";
    case StockCommands::Fit:
        return u"В ремонт";
    case StockCommands::WriteOff:
        return u"Видалити";
    default:
        return u"Прийняти";
    }
}

} // namespace

TReceiveSparepartForm::TReceiveSparepartForm(StockDeskData& data, QuestionService& questions,
                                             QWidget* parent)
    : QDialog(parent), m_commands(data, questions)
{
    setObjectName(QStringLiteral("ReceiveSparepartForm"));
    setWindowTitle(QStringLiteral("Склад"));
    setModal(true);
    resize(DesignedSize);
    m_chrome = new TWindowChrome(this, {});
    m_chrome->layout();

    // Every row is placed below the title strip drawn by the window chrome; the later rows sit at
    // fixed offsets from it.
    const int top = TitleStripHeight + 6;
    auto* nameLabel = new QLabel(QStringLiteral("Назва деталі"), this);
    nameLabel->setObjectName(QStringLiteral("NameLabel"));
    nameLabel->setGeometry(8, top, 90, 18);
    m_name = new QPlainTextEdit(this);
    m_name->setObjectName(QStringLiteral("PartName"));
    m_name->setGeometry(100, top, 153, 48);
    m_name->setFont(skin::MessageFont());
    nameLabel->setBuddy(m_name);
    // At most 250 characters, as the name column holds.
    connect(m_name, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = m_name->toPlainText();
        if (text.size() > NameLimit)
            m_name->setPlainText(text.left(NameLimit));
    });

    auto* priceLabel = new QLabel(QStringLiteral("Ціна"), this);
    priceLabel->setObjectName(QStringLiteral("PriceLabel"));
    priceLabel->setGeometry(8, top + 54, 90, 18);
    // The price starts as a zero amount in the display format, before any mode is prepared.
    m_price = new QLineEdit(moneyText(Money()), this);
    m_price->setObjectName(QStringLiteral("Price"));
    m_price->setGeometry(100, top + 54, 153, 20);
    priceLabel->setBuddy(m_price);

    auto* countLabel = new QLabel(QStringLiteral("Кількість"), this);
    countLabel->setObjectName(QStringLiteral("CountLabel"));
    countLabel->setGeometry(8, top + 78, 90, 18);
    m_count = new QLineEdit(QStringLiteral("1"), this);
    m_count->setObjectName(QStringLiteral("Count"));
    m_count->setGeometry(100, top + 78, 133, 20);
    countLabel->setBuddy(m_count);
    m_up = new QToolButton(this);
    m_up->setObjectName(QStringLiteral("CountUp"));
    m_up->setArrowType(Qt::UpArrow);
    m_up->setGeometry(235, top + 78, 18, 10);
    SetAccessibleCaption(m_up, u"Більше");
    m_down = new QToolButton(this);
    m_down->setObjectName(QStringLiteral("CountDown"));
    m_down->setArrowType(Qt::DownArrow);
    m_down->setGeometry(235, top + 88, 18, 10);
    SetAccessibleCaption(m_down, u"Менше");
    connect(m_up, &QToolButton::clicked, this, [this] { step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });

    // m_mode starts as Receive, so the button reads the receiving caption until PrepareStockDialog
    // changes it.
    m_run = new QPushButton(captionOf(m_mode).toString(), this);
    m_run->setObjectName(QStringLiteral("RunStockOperation"));
    m_run->setGeometry(DesignedSize.width() - 8 - 90, DesignedSize.height() - 8 - 24, 90, 24);
    m_run->setDefault(true);
    connect(m_run, &QPushButton::clicked, this, [this] { RunStockOperation(); });

    TextRegistration texts;
    texts.windowTitle(this).labels({nameLabel, priceLabel, countLabel});
    // The captions of the four dialog modes are registered so that updateCaption can translate
    // them. Return is left out because it runs without the dialog.
    for (const int mode : {StockCommands::AddQuantity, StockCommands::Receive, StockCommands::Fit,
                           StockCommands::WriteOff})
        texts.message(captionOf(mode));
    for (const QStringView text : StockMessages())
        texts.message(text);
    // updateCaption is run again on a language change, since the caption depends on m_mode and not
    // on a fixed label.
    texts.onLanguageChange(this, [this] { updateCaption(); });
}

void TReceiveSparepartForm::updateCaption()
{
    m_run->setText(Locales().TranslateMessage(captionOf(m_mode)));
}

void TReceiveSparepartForm::step(int by)
{
    // A count that cannot be parsed counts as 1 before stepping. The result never goes below 1:
    // "1" stepped down gives 0, which is shown as 1, and "abc" stepped up gives 2.
    const qint64 count = parseCountText(m_count->text()).value_or(1) + by;
    m_count->setText(QString::number(std::max<qint64>(count, 1)));
}

void TReceiveSparepartForm::PrepareStockDialog(int mode, const QStringList& nameParts)
{
    m_mode = mode;
    // The current price and count are passed in so that Receive keeps what was typed there; the
    // other modes overwrite them.
    StockCommands::Fields fields{QString(), m_price->text(), m_count->text()};
    m_commands.prepare(mode, fields, nameParts);
    m_name->setPlainText(fields.name);
    m_price->setText(fields.price);
    m_count->setText(fields.count);
    // The name can be typed only when receiving, and the price only when receiving or adding. Fit
    // and WriteOff use the current stock line's values as shown.
    m_name->setReadOnly(mode != StockCommands::Receive);
    m_price->setReadOnly(mode != StockCommands::AddQuantity && mode != StockCommands::Receive);
    updateCaption();
}

bool TReceiveSparepartForm::RunStockOperation()
{
    // When run returns false (a refusal or a typing mistake), the dialog stays open with the
    // fields as typed.
    const bool done =
        m_commands.run(m_mode, {m_name->toPlainText(), m_price->text(), m_count->text()});
    if (done)
        accept();
    return done;
}

} // namespace mendora
