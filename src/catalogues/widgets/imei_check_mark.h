#pragma once

#include <QLabel>
#include <QPointer>

class QLineEdit;

namespace mendora {

// A quiet mark beside the IMEI box: shown while the box holds 15 digits whose check digit
// is wrong (a mistyped IMEI), hidden otherwise. It blocks nothing.
class ImeiCheckMark : public QLabel
{
    Q_OBJECT

public:
    explicit ImeiCheckMark(QWidget* parent = nullptr);

    // Follows the text of a box as it changes.
    void follow(QLineEdit* box);
    // Shows or hides the mark for an IMEI text.
    void judge(const QString& imei);

private:
    QString m_imei;
};

} // namespace mendora
