#include "data/text_helpers.h"
#include "ui/date_form.h"
#include "ui/skin_image.h"
#include "ui/window_chrome.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QTableView>
#include <QtTest>

using namespace mendora;

namespace {

// Double-clicks the cell of `date` in the calendar's month grid.
void doubleClickDay(TDateForm& form, QDate date)
{
    form.calendar()->setSelectedDate(date);
    auto* grid = form.calendar()->findChild<QTableView*>();
    QVERIFY(grid);
    const QRect cell = grid->visualRect(grid->currentIndex());
    QVERIFY(cell.isValid());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

QString shortDate(QDate date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

const QString Untouched = QStringLiteral("01.01.2000");

} // namespace

class DateFormTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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

    // The day written in the user's short date format is read back as that day, also where
    // the month comes first.
    void theDayWrittenIsReadBackAsTheSameDay_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("written");
        QTest::newRow("uk_UA") << "uk_UA"
                               << "03.02.24";
        QTest::newRow("en_US") << "en_US"
                               << "2/3/24";
        QTest::newRow("ru_RU") << "ru_RU"
                               << "03.02.2024";
    }

    void theDayWrittenIsReadBackAsTheSameDay()
    {
        QFETCH(QString, locale);
        QFETCH(QString, written);
        const QLocale previous;
        QLocale::setDefault(QLocale(locale));
        const auto restore = qScopeGuard([&] { QLocale::setDefault(previous); });
        TDateForm form;
        QLineEdit field;
        form.setTarget(&field);
        form.ShowCalendar();
        doubleClickDay(form, QDate(2024, 2, 3));
        QCOMPARE(field.text(), written);
        QCOMPARE(DateTextToSql(field.text()), QStringLiteral("2024-02-03"));
    }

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
        form.calendar()->setSelectedDate(QDate(2024, 5, 20));
        QVERIFY(form.isVisible());
        if (how == u"escape") {
            QTest::keyClick(&form, Qt::Key_Escape);
        } else if (how == u"close") {
            TSkinImage* close = form.chrome()->titleStrip()->closeImage();
            QTest::mouseClick(close, Qt::LeftButton, {}, close->rect().center());
        } else {
            QEvent deactivate(QEvent::WindowDeactivate);
            QCoreApplication::sendEvent(&form, &deactivate);
        }
        QVERIFY(!form.isVisible());
        QCOMPARE(field.text(), Untouched);
    }
};

QTEST_MAIN(DateFormTest)
#include "date_form_test.moc"
