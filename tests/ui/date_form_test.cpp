/*
 * Qt Test suite for TDateForm, a calendar window that writes a double-clicked day into its target
 * QLineEdit in DatesLocale's short format and then closes. Other tests check which locale
 * DatesLocaleFor picks from the environment, where PlaceUnder puts the window, and that each way
 * of closing leaves the field as it was. doubleClickDay drives the calendar's internal month grid.
 * ScopedEnvironment changes process variables and restores them at the end of the scope.
 */
#include "data/field_info.h"
#include "data/text_helpers.h"
#include "locale/date_locale.h"
#include "locale/locales.h"
#include "ui/date_form.h"
#include "ui/skin_image.h"
#include "ui/window_chrome.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace mendora;

namespace {

// Double-clicks the cell of `date` in the calendar's month grid.
void doubleClickDay(TDateForm& form, QDate date)
{
    // The helper relies on selecting the date making that day's cell the grid's current index,
    // whose rectangle is then clicked.
    form.calendar()->setSelectedDate(date);
    auto* grid = form.calendar()->findChild<QTableView*>();
    // A failed QVERIFY returns from this helper only; the test is marked failed, but the caller
    // goes on.
    QVERIFY(grid);
    const QRect cell = grid->visualRect(grid->currentIndex());
    QVERIFY(cell.isValid());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

QString shortDate(QDate date)
{
    // The text a double-click is expected to write, formatted by the same DatesLocale the form
    // uses.
    return DatesLocale().toString(date, QLocale::ShortFormat);
}

// Sets an environment variable for one scope.
class ScopedEnvironment
{
public:
    // A null value unsets the variable, while an empty non-null value sets it to empty text.
    // m_name is kept as a pointer, so the name must outlive the object, as string literals do.
    ScopedEnvironment(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        // A variable that was not set before is unset again rather than left set to empty text.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

// The field's text before the calendar opens. Tests that close without choosing a day expect it
// unchanged.
const QString Untouched = QStringLiteral("01.01.2000");

} // namespace

class DateFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A fresh form has its designed size and selects today's date.
    void opensOnToday()
    {
        TDateForm form;
        QCOMPARE(form.size(), TDateForm::DesignedSize);
        QCOMPARE(form.calendar()->selectedDate(), QDate::currentDate());
    }

    void aDoubleClickWritesTheDayIntoTheFieldAndCloses()
    {
        TDateForm form;
        QLineEdit field;
        field.setText(Untouched);
        field.show();
        // The field is shown and exposed so that keyboard focus can return to it after the form
        // closes.
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        form.setTarget(&field);
        form.ShowCalendar();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        const QDate day(2024, 3, 15);
        doubleClickDay(form, day);
        QCOMPARE(field.text(), shortDate(day));
        QVERIFY(!form.isVisible());
        // The field takes the keys again.
        QTRY_COMPARE(QApplication::focusWidget(), &field);
    }

    // The day is written in the short date format of the interface language (the system's
    // locale is C here) and read back as that day, also where the month comes first; the
    // calendar names the months in that language, with day names that fit its columns.
    void theDayWrittenFollowsTheInterfaceLanguage_data()
    {
        // The three interface languages, by the same numbers as ForEachReviewLanguage. Each row
        // gives the text expected for 3 February 2024 and the lower-cased month name.
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("february");
        QTest::newRow("Ukrainian") << 1058 << "03.02.24" << QStringLiteral("лютий");
        QTest::newRow("English") << 1033 << "2/3/24" << QStringLiteral("february");
        QTest::newRow("Russian") << 1049 << "03.02.2024" << QStringLiteral("февраль");
    }

    void theDayWrittenFollowsTheInterfaceLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, written);
        QFETCH(QString, february);
        // With LC_ALL and LANG both C, the system names no date locale, so the interface language
        // decides.
        const ScopedEnvironment all("LC_ALL", "C");
        const ScopedEnvironment lang("LANG", "C");
        const std::int32_t previous = Locales().CurrentLanguage();
        Locales().SetLanguageQuiet(language);
        // Restores the earlier language even when a check fails and leaves the function early.
        const auto restore = qScopeGuard([&] { Locales().SetLanguageQuiet(previous); });
        TDateForm form;
        QLineEdit field;
        form.setTarget(&field);
        form.ShowCalendar();
        doubleClickDay(form, QDate(2024, 2, 3));
        QCOMPARE(field.text(), written);
        // The written text must read back as the same day. For English, 2/3/24 must give 3
        // February and not 2 March.
        QCOMPARE(parseDateText(field.text(), DatesLocale()), QDate(2024, 2, 3));
        // Opened again after the double-click closed it, so the month button shows the day last
        // chosen.
        form.ShowCalendar();
        auto* month =
            form.calendar()->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
        QVERIFY(month);
        QCOMPARE(month->text().toLower(), february);
        // Every day name of the title row fits its column.
        auto* grid = form.calendar()->findChild<QTableView*>();
        const QFontMetrics metrics(form.calendar()->font());
        // Row 0 of the grid's model holds the day names. Each must be no wider than its column in
        // the calendar's font.
        for (int column = 0; column < 7; ++column) {
            const QString name = grid->model()->index(0, column).data(Qt::DisplayRole).toString();
            QVERIFY2(metrics.horizontalAdvance(name) <= grid->columnWidth(column),
                     qPrintable(name));
        }
    }

    // The system's own locale, when named, writes the dates; C and POSIX name none.
    void theDatesLocaleComesFromTheSystemOrTheInterface_data()
    {
        QTest::addColumn<QString>("lcAll");
        QTest::addColumn<QString>("lcTime");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("expected");
        // Precedence is LC_ALL, then LC_TIME, then LANG. Empty, C, C.UTF-8 and POSIX name no
        // locale, so the interface language gives the result: 1058 gives uk_UA, 1033 en_US and
        // 1049 ru_RU. In the C.UTF-8 row, LC_ALL wins over LANG's German, and the result is
        // Russian. A modifier such as @euro is dropped.
        QTest::newRow("nothing set, Ukrainian") << ""
                                                << ""
                                                << "" << 1058 << "uk_UA";
        QTest::newRow("C, English") << "C"
                                    << ""
                                    << "" << 1033 << "en_US";
        QTest::newRow("C.UTF-8, Russian") << "C.UTF-8"
                                          << ""
                                          << "de_DE.UTF-8" << 1049 << "ru_RU";
        QTest::newRow("POSIX") << ""
                               << ""
                               << "POSIX" << 1058 << "uk_UA";
        QTest::newRow("a German system") << ""
                                         << ""
                                         << "de_DE.UTF-8" << 1058 << "de_DE";
        QTest::newRow("LC_TIME before LANG") << ""
                                             << "pl_PL.UTF-8"
                                             << "C" << 1058 << "pl_PL";
        QTest::newRow("LC_ALL before all") << "fr_FR@euro"
                                           << "pl_PL"
                                           << "" << 1058 << "fr_FR";
    }

    void theDatesLocaleComesFromTheSystemOrTheInterface()
    {
        QFETCH(QString, lcAll);
        QFETCH(QString, lcTime);
        QFETCH(QString, lang);
        QFETCH(int, language);
        QFETCH(QString, expected);
        const QHash<QString, QString> environment{{QStringLiteral("LC_ALL"), lcAll},
                                                  {QStringLiteral("LC_TIME"), lcTime},
                                                  {QStringLiteral("LANG"), lang}};
        // The environment is passed as a lookup function, so the process's real variables are not
        // touched. Each variable is in the hash, and an empty value stands for an unset one.
        const QLocale locale = DatesLocaleFor(
            [&](const char* name) { return environment.value(QString::fromLatin1(name)); },
            language);
        QCOMPARE(locale.name(), expected);
    }

    // With no target field, the double-click only hides the form.
    void withoutAFieldADoubleClickOnlyCloses()
    {
        TDateForm form;
        form.ShowCalendar();
        doubleClickDay(form, QDate(2024, 3, 15));
        QVERIFY(!form.isVisible());
    }

    void opensAgainOnTheDayShownLast()
    {
        TDateForm form;
        QLineEdit field;
        form.setTarget(&field);
        form.ShowCalendar();
        const QDate day(2023, 11, 7);
        doubleClickDay(form, day);
        form.ShowCalendar();
        QCOMPARE(form.calendar()->selectedDate(), day);
    }

    // The button's screen position reaches the placement: a button at the bottom of the
    // work area gets the calendar right above it.
    void opensAboveAButtonAtTheBottomOfTheScreen()
    {
        // The window sits 60 pixels above the bottom of the primary screen's work area, and the
        // button 10 pixels into it. A calendar placed under the button would then not fit.
        const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
        QWidget window;
        window.setGeometry(workArea.left() + 50, workArea.bottom() - 60, 200, 40);
        auto* button = new QWidget(&window);
        button->setGeometry(30, 10, 21, 21);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TDateForm form;
        form.PlaceUnder(button);
        const QPoint buttonTopLeft = button->mapToGlobal(QPoint(0, 0));
        // Expected at the button's global left, with its bottom edge on the button's top.
        QCOMPARE(form.pos(), QPoint(buttonTopLeft.x(), buttonTopLeft.y() - form.height()));
    }

    void closingLeavesTheField_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Escape") << QStringLiteral("escape");
        QTest::newRow("close image") << QStringLiteral("close");
        QTest::newRow("click elsewhere") << QStringLiteral("deactivate");
    }

    void closingLeavesTheField()
    {
        QFETCH(QString, how);
        TDateForm form;
        QLineEdit field;
        field.setText(Untouched);
        form.setTarget(&field);
        form.ShowCalendar();
        // A day is selected but not confirmed, so closing must not write it into the field.
        form.calendar()->setSelectedDate(QDate(2024, 5, 20));
        QVERIFY(form.isVisible());
        if (how == u"escape") {
            QTest::keyClick(&form, Qt::Key_Escape);
        } else if (how == u"close") {
            TSkinImage* close = form.chrome()->titleStrip()->closeImage();
            QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
        } else {
            // Sent straight to the form, so another window does not have to take activation.
            QEvent deactivate(QEvent::WindowDeactivate);
            QCoreApplication::sendEvent(&form, &deactivate);
        }
        QVERIFY(!form.isVisible());
        QCOMPARE(field.text(), Untouched);
    }
};

// QTEST_MAIN creates the application object the widgets need. Because the class with Q_OBJECT
// lives in this source file, the moc output included after it is needed.
QTEST_MAIN(DateFormTest)
#include "date_form_test.moc"
