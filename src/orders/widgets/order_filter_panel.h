#pragma once

#include "orders/order_list_filter.h"

#include <functional>
#include <QWidget>

class QAbstractButton;
class QCheckBox;
class QGridLayout;
class QLineEdit;
class QToolButton;

namespace mendora {

class TextRegistration;

// The filter panel of the order list: one row per condition, a check box that puts it in
// force and its boxes. It holds what is typed and picked; the page applies it. The pickers
// are the page's: each is handed the box it fills and the button it was opened from.
class OrderFilterPanel : public QWidget
{
    Q_OBJECT

public:
    using Picker = std::function<void(QLineEdit* box, QToolButton* button)>;

    explicit OrderFilterPanel(QWidget* parent = nullptr);

    OrderFilterValues values() const;
    void setValues(const OrderFilterValues& values);
    // The user rows for the logged-in user (see ConfigureUserFilterRows).
    void setUserRights(const UserFilterRights& rights);

    // The pickers: a calendar for a date box, the client groups, the clients, the device
    // types, the device models and the users. A picked group or user is written with
    // setPickedId (the name shown, the id kept).
    Picker pickDate, pickClientGroup, pickClient, pickDeviceType, pickModel, pickUser;
    static void setPickedId(QLineEdit* box, int id, const QString& name);
    static int pickedId(const QLineEdit* box);

    // The boxes with type-ahead: document from, client, model, IMEI, contacts.
    QLineEdit* documentFrom() const { return m_documentFrom; }
    QLineEdit* clientBox() const { return m_client; }
    QLineEdit* modelBox() const { return m_model; }
    QLineEdit* imeiBox() const { return m_imei; }
    QLineEdit* contactsBox() const { return m_contacts; }
    QLineEdit* groupBox() const { return m_group; }
    QLineEdit* typeBox() const { return m_type; }
    QLineEdit* acceptedByBox() const { return m_acceptedBy; }
    QLineEdit* technicianBox() const { return m_technician; }
    QCheckBox* check(const QString& name) const;

    void registerTexts(TextRegistration& texts);

Q_SIGNALS:
    // Enter in a box of the panel.
    void applyRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QCheckBox* addCheck(const QString& name, QStringView caption, QStringView accessibleName);
    QLineEdit* addBox(const QString& name, QStringView accessibleName, bool readOnly = false);
    QToolButton* addPicker(QLineEdit* box, QStringView purpose, const Picker* picker);
    void addRange(int row, const QString& name, QStringView caption, QStringView fromName,
                  QStringView toName, bool dates, QLineEdit*& from, QLineEdit*& to);
    void addText(int row, const QString& name, QStringView caption, QStringView accessibleName,
                 QLineEdit*& box, QStringView purpose = {}, const Picker* picker = nullptr,
                 bool readOnly = false);

    QGridLayout* m_grid;
    QList<QCheckBox*> m_checks;
    QList<QLineEdit*> m_boxes;
    QList<QToolButton*> m_buttons;
    QLineEdit *m_documentFrom, *m_documentTo, *m_acceptedFrom, *m_acceptedTo, *m_repairedFrom,
        *m_repairedTo, *m_issuedFrom, *m_issuedTo, *m_group, *m_client, *m_type, *m_model, *m_imei,
        *m_contacts, *m_acceptedBy, *m_technician, *m_costFrom, *m_costTo, *m_battery;
    QToolButton* m_acceptedByPicker = nullptr;
    QToolButton* m_technicianPicker = nullptr;
};

} // namespace mendora
