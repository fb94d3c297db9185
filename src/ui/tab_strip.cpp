#include "ui/tab_strip.h"

#include "ui/image_tab.h"
#include "ui/skin_artwork.h"
#include "ui/skin_palette.h"

#include <QHBoxLayout>
#include <QStackedWidget>

namespace mendora {

namespace {

constexpr int Active = 0;
constexpr int Inactive = 1;
constexpr int InactiveImages = 3;

QString tabName(int number)
{
    return QStringLiteral("TabButton%1").arg(number, 3, 10, QLatin1Char('0'));
}

int tagOf(const QObject* object)
{
    return object->property("tag").toInt();
}

void showState(TImageTab* tab, const TSkinImageList* images, int number, int state)
{
    tab->setImages(images, state == Active ? 0 : InactiveImages);
    tab->setCaptionColor(state == Active ? skin::ActiveTabText : skin::InactiveTabText);
    tab->setProperty("tag", number * 10 + state);
}

} // namespace

TTabStrip::TTabStrip(QStackedWidget* pages, QWidget* parent)
    : QWidget(parent), m_pages(pages), m_layout(new QHBoxLayout(this)),
      m_images(&skin::TabStripImages())
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(1);
    m_layout->addStretch();
    setProperty("tag", -1);
}

TImageTab* TTabStrip::addTab(int number, const QString& caption, QWidget* page)
{
    auto* tab = new TImageTab(caption, this);
    tab->setObjectName(tabName(number));
    m_layout->insertWidget(m_layout->count() - 1, tab);
    m_pages->addWidget(page);
    const bool first = property("tag").toInt() < 0;
    if (first)
        setProperty("tag", number - 1);
    showState(tab, m_images, number, first ? Active : Inactive);
    connect(tab, &TImageTab::clicked, this, [tab] { ActivateTab(tab); });
    return tab;
}

TImageTab* TTabStrip::tab(int number) const
{
    return findChild<TImageTab*>(tabName(number), Qt::FindDirectChildrenOnly);
}

int TTabStrip::activeNumber() const
{
    return tagOf(this) + 1;
}

void ActivateTab(TImageTab* tabButton)
{
    auto* bar = qobject_cast<TTabStrip*>(tabButton->parentWidget());
    const int tag = tagOf(tabButton);
    if (!bar || tag % 10 != Inactive)
        return;
    const int number = tag / 10;
    if (TImageTab* active = bar->tab(bar->activeNumber()))
        showState(active, bar->m_images, bar->activeNumber(), Inactive);
    bar->setProperty("tag", number - 1);
    showState(tabButton, bar->m_images, number, Active);
    bar->m_pages->setCurrentIndex(number % 100 - 1);
    Q_EMIT bar->tabActivated(number);
}

} // namespace mendora
