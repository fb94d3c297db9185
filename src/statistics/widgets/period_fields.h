#pragma once

#include "statistics/stats_period.h"

#include <functional>
#include <QDate>
#include <QWidget>

class QLineEdit;
class QMenu;
class QToolButton;

namespace mendora {

class TDateForm;

// A period of the statistics: the from and to date fields, each with a calendar button, and
// optionally a button whose menu sets the period to today, this month or this year.
class PeriodFields : public QWidget
{
    Q_OBJECT

public:
    // `calendar` gives the shared calendar drop-down when a calendar button is pressed.
    PeriodFields(std::function<TDateForm*()> calendar, bool withPresets, QWidget* parent = nullptr);

    QLineEdit* fromBox() const { return m_from; }
    QLineEdit* toBox() const { return m_to; }
    QToolButton* fromButton() const { return m_fromButton; }
    QToolButton* toButton() const { return m_toButton; }
    QToolButton* presetButton() const { return m_presets; }
    QMenu* presetMenu() const { return m_presetMenu; }

    // The presets, counted from `today`.
    void setToday(QDate today = QDate::currentDate());
    void setMonth(QDate today = QDate::currentDate());
    void setYear(QDate today = QDate::currentDate());
    void setPeriod(QDate from, QDate to);

    // The typed period; a text that is no date throws ConversionError.
    StatsPeriod period() const;

private:
    void pickDate(QLineEdit* box, QToolButton* button);

    std::function<TDateForm*()> m_calendar;
    QLineEdit* m_from;
    QLineEdit* m_to;
    QToolButton* m_fromButton;
    QToolButton* m_toButton;
    QToolButton* m_presets = nullptr;
    QMenu* m_presetMenu = nullptr;
};

} // namespace mendora
