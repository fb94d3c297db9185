#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;

namespace mendora {

class OrderList;
class QuestionService;
class TextRegistration;

// The search box above the order grid: a document number, an IMEI fragment, a phone
// fragment or a client name fragment. As it is typed, the first listed match becomes the
// current order; Enter lists all the matches; Escape, or an emptied box, lists every order
// again.
class OrderSearchBox : public QWidget
{
    Q_OBJECT

public:
    explicit OrderSearchBox(QWidget* parent = nullptr);

    void bindData(OrderList& list, QuestionService& questions);
    void registerTexts(TextRegistration& texts);
    QLineEdit* box() const { return m_box; }
    // Empties the box and lists every order again.
    void clear();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void edited(const QString& text);
    void languageChanged();

    OrderList* m_list = nullptr;
    QuestionService* m_questions = nullptr;
    QLabel* m_caption;
    QLineEdit* m_box;
};

} // namespace mendora
