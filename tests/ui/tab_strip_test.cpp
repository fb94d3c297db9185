/*
 * Tests TTabStrip, which switches a QStackedWidget between pages through numbered tabs, and
 * TCustomTabControl, which gathers TImageTab widgets from a panel. The strip's state shows in tag
 * properties. The strip's tag is the active number less one, and each tab's tag is its number
 * times ten plus 0 if active or 1 if not, so with 101 active the tags are 100, 1010 and 1021.
 * Active tabs use images 0 to 2 and white captions, inactive tabs images 3 to 5. The custom
 * control orders its tabs by object name.
 */
#include "ui/custom_tab_control.h"
#include "ui/image_tab.h"
#include "ui/skin_artwork.h"
#include "ui/skin_image.h"
#include "ui/tab_strip.h"

#include <QLabel>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QtTest>

using namespace mendora;

namespace {

int tagOf(const QObject* object)
{
    // Reads the integer tag property, which gives 0 if the property is not set.
    return object->property("tag").toInt();
}

// The main window's strip: "База даних" and "Телефон".
struct MainStrip
{
    QWidget window;
    // Members are built in declaration order, so window exists before pages and strip are made
    // with it as their parent.
    QStackedWidget* pages = new QStackedWidget(&window);
    TTabStrip* strip = new TTabStrip(pages, &window);

    MainStrip()
    {
        strip->addTab(101, QStringLiteral("База даних"), new QWidget);
        strip->addTab(102, QStringLiteral("Телефон"), new QWidget);
    }
};

// A panel with the order list's flag tabs, made in another order than their names.
struct FlagTabs
{
    QWidget panel;
    QList<TImageTab*> made;

    FlagTabs()
    {
        const QStringList captions{QStringLiteral("Невиконані"), QStringLiteral("Всі"),
                                   QStringLiteral("Узгодження")};
        const QStringList names{QStringLiteral("FlagTab2"), QStringLiteral("FlagTab1"),
                                QStringLiteral("FlagTab3")};
        for (int i = 0; i < 3; ++i) {
            auto* tab = new TImageTab(captions[i], &panel);
            tab->setObjectName(names[i]);
            made << tab;
        }
        made[1]->setCaptionColor(QColor(0x06, 0x3E, 0xBD));
        // made[0] gets black, the caption colour the control turns grey while its tab is inactive.
        made[0]->setCaptionColor(Qt::black);
        made[2]->setCaptionColor(QColor(0x0A, 0x51, 0xF5));
    }
};

} // namespace

class TabStripTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theFirstTabStartsActive()
    {
        MainStrip s;
        QCOMPARE(tagOf(s.strip), 100);
        QCOMPARE(s.strip->activeNumber(), 101);
        QCOMPARE(tagOf(s.strip->tab(101)), 1010);
        QCOMPARE(tagOf(s.strip->tab(102)), 1021);
        QCOMPARE(s.strip->tab(101)->objectName(), QStringLiteral("TabButton101"));
        QCOMPARE(s.strip->tab(101)->captionColor(), QColor(Qt::white));
        QCOMPARE(s.strip->tab(102)->captionColor(), QColor(0x0A, 0x51, 0xF5));
        // The inactive tab 102 shows images 3 to 5, so its first image is 3.
        QCOMPARE(s.strip->tab(102)->image(0)->imageIndex(), 3);
        QCOMPARE(s.pages->currentIndex(), 0);
    }

    void clickingAnInactiveTabActivatesIt()
    {
        MainStrip s;
        QSignalSpy activated(s.strip, &TTabStrip::tabActivated);
        QTest::mouseClick(s.strip->tab(102), Qt::LeftButton);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(activated.at(0).at(0).toInt(), 102);
        QCOMPARE(tagOf(s.strip), 101);
        QCOMPARE(tagOf(s.strip->tab(101)), 1011);
        QCOMPARE(tagOf(s.strip->tab(102)), 1020);
        // After the switch the images swap: 102 takes 0 to 2 and 101 takes 3 to 5.
        for (int part = 0; part < 3; ++part) {
            QCOMPARE(s.strip->tab(102)->image(part)->imageIndex(), part);
            QCOMPARE(s.strip->tab(101)->image(part)->imageIndex(), part + 3);
        }
        QCOMPARE(s.strip->tab(102)->captionColor(), QColor(Qt::white));
        QCOMPARE(s.strip->tab(101)->captionColor(), QColor(0x0A, 0x51, 0xF5));
        QCOMPARE(s.pages->currentIndex(), 1);
    }

    void clickingTheActiveTabChangesNothing()
    {
        MainStrip s;
        QTest::mouseClick(s.strip->tab(102), Qt::LeftButton);
        QSignalSpy activated(s.strip, &TTabStrip::tabActivated);
        QTest::mouseClick(s.strip->tab(102), Qt::LeftButton);
        // Activating the current tab from code changes nothing either.
        ActivateTab(s.strip->tab(102));
        QCOMPARE(activated.count(), 0);
        QCOMPARE(tagOf(s.strip), 101);
        QCOMPARE(tagOf(s.strip->tab(102)), 1020);
        QCOMPARE(tagOf(s.strip->tab(101)), 1011);
        QCOMPARE(s.pages->currentIndex(), 1);
    }

    void theCardStripSwitchesAmongThreePages()
    {
        QWidget window;
        auto* pages = new QStackedWidget(&window);
        TTabStrip strip(pages, &window);
        for (int number : {201, 202, 203})
            strip.addTab(number, QString::number(number), new QWidget);
        QTest::mouseClick(strip.tab(203), Qt::LeftButton);
        QCOMPARE(pages->currentIndex(), 2);
        QTest::mouseClick(strip.tab(202), Qt::LeftButton);
        QCOMPARE(pages->currentIndex(), 1);
        // With 202 active the strip's tag is 201, and only 202's tag ends in 0.
        QCOMPARE(tagOf(&strip), 201);
        QCOMPARE(tagOf(strip.tab(201)), 2011);
        QCOMPARE(tagOf(strip.tab(202)), 2020);
        QCOMPARE(tagOf(strip.tab(203)), 2031);
    }

    void customTabsFollowTheirNames()
    {
        FlagTabs f;
        TCustomTabControl tabs(&f.panel, &skin::ActiveTabImages(), &skin::InactiveTabImages());
        QCOMPARE(tabs.count(), 3);
        // The tabs follow their names, FlagTab1 to FlagTab3, not the order they were made in.
        QCOMPARE(tabs.tab(0).Panel, f.made[1]);
        QCOMPARE(tabs.tab(1).Panel, f.made[0]);
        QCOMPARE(tabs.tab(2).Panel, f.made[2]);
        QCOMPARE(tabs.currentIndex(), 0);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(tabs.tab(i).Icon, i);
            QCOMPARE(tagOf(tabs.tab(i).Left), i);
            QCOMPARE(tagOf(tabs.tab(i).Caption), i);
            // Each tab's middle image is icon * 3 + 1, which gives 1, 4 and 7.
            QCOMPARE(tabs.tab(i).Middle->imageIndex(), i * 3 + 1);
        }
        QCOMPARE(tabs.tab(0).Caption->palette().color(QPalette::WindowText), QColor(Qt::white));
        // A black caption turns grey while its tab is inactive.
        QCOMPARE(tabs.tab(1).InactiveColor, QColor(0x80, 0x80, 0x80));
        QCOMPARE(tabs.tab(1).Caption->palette().color(QPalette::WindowText),
                 QColor(0x80, 0x80, 0x80));
    }

    void selectingACustomTab()
    {
        FlagTabs f;
        TCustomTabControl tabs(&f.panel, &skin::ActiveTabImages(), &skin::InactiveTabImages());
        QSignalSpy changed(&tabs, &TCustomTabControl::currentChanged);
        QTest::mouseClick(f.made[2], Qt::LeftButton);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 2);
        QCOMPARE(tabs.currentIndex(), 2);
        QCOMPARE(tabs.tab(2).Caption->palette().color(QPalette::WindowText), QColor(Qt::white));
        // Now inactive, tab 0 shows the caption colour it was given.
        QCOMPARE(tabs.tab(0).Caption->palette().color(QPalette::WindowText),
                 QColor(0x06, 0x3E, 0xBD));

        // The current tab, by click or from code, changes nothing.
        QTest::mouseClick(f.made[2], Qt::LeftButton);
        tabs.setCurrentIndex(2);
        QCOMPARE(changed.count(), 1);

        tabs.setCurrentIndex(1);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(tabs.currentIndex(), 1);
    }

    void anIconNumberPicksTheTabsImages()
    {
        FlagTabs f;
        TCustomTabControl tabs(&f.panel, &skin::ActiveTabImages(), &skin::InactiveTabImages());
        // Icon 7 moves tab 2 to images 21, 22 and 23, three images per icon.
        tabs.setIcon(2, 7);
        QCOMPARE(tabs.tab(2).Left->imageIndex(), 21);
        QCOMPARE(tabs.tab(2).Right->imageIndex(), 23);
        tabs.setCurrentIndex(2);
        // The middle image is checked once the tab is current.
        QCOMPARE(tabs.tab(2).Middle->imageIndex(), 22);
    }
};

QTEST_MAIN(TabStripTest)
#include "tab_strip_test.moc"
