/*
 * Lays out a single row of filter, refresh and export controls with a row count, status line and
 * connection text, pushed to the two ends by a stretch. The three buttons' clicks are re-emitted
 * as the strip's own signals. The export progress bar and its cancel button start hidden and are
 * reached through accessors. setRowCount keeps the count so that a language switch can redraw it
 * in the new language.
 */
#include "orders/widgets/order_list_strip.h"

#include "locale/text_registration.h"
#include "orders/widgets/page_kit.h"
#include "ui/skin_palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

namespace mendora {

namespace {
// "%d" is replaced as plain text after translation, not by printf formatting.
constexpr QStringView RowCountText = u"Записів: %d";
}

OrderListStrip::OrderListStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ListStrip"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 8, 2);
    layout->setSpacing(6);
    m_apply = addButton(QStringLiteral("ApplyFilterButton"), u"Застосувати фільтр");
    m_clear = addButton(QStringLiteral("ClearFilterButton"), u"Скасувати фільтр");
    // Starts empty until setRowCount fills it.
    m_rowCount = page_kit::MakeCaption(this, u"", skin::TitleNavy, false);
    m_rowCount->setObjectName(QStringLiteral("RowCountLabel"));
    m_refresh = addButton(QStringLiteral("RefreshButton"), u"Оновити дані");
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ExportProgress"));
    m_progress->setMaximumWidth(160);
    // Hidden with the cancel button until an export shows them through the accessors.
    m_progress->hide();
    m_cancelExport = addButton(QStringLiteral("CancelExportButton"), u"Скасувати");
    m_cancelExport->hide();
    m_status = page_kit::MakeCaption(this, u"", skin::FocusGrey, false);
    m_status->setObjectName(QStringLiteral("StatusLine"));
    m_connection = page_kit::MakeCaption(this, u"", skin::FocusGrey, false);
    m_connection->setObjectName(QStringLiteral("ConnectionStatus"));
    layout->addWidget(m_apply);
    layout->addWidget(m_clear);
    layout->addWidget(m_rowCount);
    layout->addWidget(m_refresh);
    layout->addWidget(m_progress);
    layout->addWidget(m_cancelExport);
    // The stretch pushes the status and connection texts to the right end.
    layout->addStretch(1);
    layout->addWidget(m_status);
    layout->addSpacing(12);
    layout->addWidget(m_connection);
    connect(m_apply, &QToolButton::clicked, this, &OrderListStrip::applyClicked);
    connect(m_clear, &QToolButton::clicked, this, &OrderListStrip::clearClicked);
    connect(m_refresh, &QToolButton::clicked, this, &OrderListStrip::refreshClicked);
}

QToolButton* OrderListStrip::addButton(const QString& name, QStringView caption)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setText(caption.toString());
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

void OrderListStrip::setRowCount(int count)
{
    // Kept so that languageChanged can redraw it; 12 gives "Записів: 12" in the base language.
    m_count = count;
    m_rowCount->setText(Locales()
                            .TranslateMessage(RowCountText)
                            .replace(QStringLiteral("%d"), QString::number(count)));
}

void OrderListStrip::setStatus(const QString& text)
{
    m_status->setText(text);
}

void OrderListStrip::setConnection(const QString& text)
{
    m_connection->setText(text);
}

void OrderListStrip::registerTexts(TextRegistration& texts)
{
    // The hidden cancel button is registered too, so its caption is already translated when it is
    // shown.
    texts.buttons({m_apply, m_clear, m_refresh, m_cancelExport});
    texts.message(RowCountText);
    texts.onLanguageChange(this, [this] { languageChanged(); });
}

void OrderListStrip::languageChanged()
{
    setRowCount(m_count);
}

} // namespace mendora
