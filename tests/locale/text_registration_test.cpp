/*
 * Takes TextRegistration, a chained builder that ties each kind of Qt control to a TLocales
 * catalogue, through a switch from Ukrainian to English and back. A locale file built from the
 * texts list gives one item per text. After each switch the test checks every registered control,
 * a caption that has no owner, a message and a language-change handler.
 */
#include "locale/text_hash.h"
#include "locale/text_registration.h"
#include "locale_test_support.h"

#include <functional>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTabWidget>
#include <QtTest>

using namespace mendora;

namespace {

// One entry per registered text: Ukrainian base, English translation.
const QList<std::pair<QString, QString>> texts{
    {QStringLiteral("Клієнт"), QStringLiteral("Client")},
    {QStringLiteral("Прийняти"), QStringLiteral("Accept")},
    {QStringLiteral("Активний"), QStringLiteral("Active")},
    {QStringLiteral("Вихід"), QStringLiteral("Exit")},
    {QStringLiteral("Склад"), QStringLiteral("Stock")},
    {QStringLiteral("Модель"), QStringLiteral("Model")},
    {QStringLiteral("Ремонтувати"), QStringLiteral("Repair")},
    {QStringLiteral("Користувачі"), QStringLiteral("Users")},
    {QStringLiteral("Статус"), QStringLiteral("Status")},
    {QStringLiteral("Видалити запис?"), QStringLiteral("Delete the record?")},
};

// Each item is keyed by the base text's TextHash in lower-case hexadecimal, with the Ukrainian
// name under 1058 and the English name under 1033. The two-string arg fills %2 and %3 in a single
// call.
QByteArray localeFile()
{
    QByteArray xml = "<LocalesSettings><localenames>";
    for (const auto& [base, english] : texts) {
        xml +=
            QStringLiteral(R"(<t hash="%1"><n id="1058" name="%2"/><n id="1033" name="%3"/></t>)")
                .arg(TextHash(base), 0, 16)
                .arg(base, english)
                .toUtf8();
    }
    return xml + "</localenames></LocalesSettings>";
}

} // namespace

class TextRegistrationTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyControlKindFollowsTheLanguage()
    {
        TLocales locales;
        LocaleFile file(localeFile());
        QVERIFY(locales.LoadFromFile(file.path()));
        // Quiet, so the controls created below keep their Ukrainian texts until the switch to
        // English.
        locales.SetLanguageQuiet(1058);

        QWidget window;
        window.setWindowTitle(texts[7].first);
        auto* label = new QLabel(texts[0].first, &window);
        auto* button = new QPushButton(texts[1].first, &window);
        auto* checkBox = new QCheckBox(texts[2].first, &window);
        auto* menu = new QMenu(&window);
        QAction* exit = menu->addAction(texts[3].first);
        // The separator has no text, and registering it with the exit item must leave it empty
        // after the switch.
        QAction* separator = menu->addSeparator();
        auto* tabs = new QTabWidget(&window);
        tabs->addTab(new QWidget, texts[4].first);
        auto* tabBar = new QTabBar(&window);
        tabBar->addTab(texts[4].first);
        auto* grid = new QTableWidget(0, 2, &window);
        grid->setHorizontalHeaderLabels({texts[5].first, texts[8].first});
        // Stands in for a skinned button: a control showing a "caption" property.
        auto* skinned = new QWidget(&window);
        skinned->setProperty("caption", texts[6].first);
        QString composed = texts[8].first;
        int rebuilt = 0;

        // The composed caption has no owning object, so it is read and written only through the
        // two lambdas given here.
        TextRegistration(locales)
            .label(label)
            .button(button)
            .checkBox(checkBox)
            .menuItems({exit, separator})
            .tab(tabs, 0)
            .tab(tabBar, 0)
            .gridColumn(grid->model(), 0)
            .skinnedButton(skinned)
            .windowTitle(&window)
            .caption(
                nullptr, [&composed] { return composed; },
                [&composed](const QString& text) { composed = text; })
            .message(texts[9].first)
            .onLanguageChange(&window, [&rebuilt] { ++rebuilt; });

        const QList<std::pair<const char*, std::function<QString()>>> shown{
            {"label", [&] { return label->text(); }},
            {"button", [&] { return button->text(); }},
            {"check box", [&] { return checkBox->text(); }},
            {"menu item", [&] { return exit->text(); }},
            {"tab", [&] { return tabs->tabText(0); }},
            {"tab bar", [&] { return tabBar->tabText(0); }},
            {"grid column", [&] { return grid->horizontalHeaderItem(0)->text(); }},
            {"skinned button", [&] { return skinned->property("caption").toString(); }},
            {"window title", [&] { return window.windowTitle(); }},
            {"caption", [&] { return composed; }},
        };
        // Maps each entry of shown to its index in texts. The tab widget and the tab bar both
        // carry texts[4], and the window title carries texts[7].
        const QList<int> textOf{0, 1, 2, 3, 4, 4, 5, 6, 7, 8};

        locales.SetLanguage(1033);
        for (qsizetype i = 0; i < shown.size(); ++i)
            QVERIFY2(shown[i].second() == texts[textOf[i]].second, shown[i].first);
        // Only grid column 0 was registered, so column 1 keeps its Ukrainian text.
        QCOMPARE(grid->horizontalHeaderItem(1)->text(), texts[8].first); // not registered
        QCOMPARE(locales.TranslateMessage(texts[9].first), texts[9].second);
        // The handler runs once for each switch that changes the language.
        QCOMPARE(rebuilt, 1);
        QVERIFY(separator->text().isEmpty());

        locales.SetLanguage(1058);
        for (qsizetype i = 0; i < shown.size(); ++i)
            QVERIFY2(shown[i].second() == texts[textOf[i]].first, shown[i].first);
        QCOMPARE(rebuilt, 2);
        // Ten registered control texts plus the message make eleven, and the separator adds no
        // text.
        QCOMPARE(locales.RegisteredTexts().size(), shown.size() + 1);
    }
};

QTEST_MAIN(TextRegistrationTest)
#include "text_registration_test.moc"
