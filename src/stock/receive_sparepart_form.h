#pragma once

#include "stock/stock_commands.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace mendora {

struct StockDeskData;
class QuestionService;
class TWindowChrome;

// The stock dialog: the part name, its price and a quantity, and one button whose caption
// tells what it does ("Додати", "Прийняти", "В ремонт", "Видалити"). Prepared for a mode,
// then shown modally; its button runs the mode and closes it when done.
class TReceiveSparepartForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr QSize DesignedSize{261, 158};
    static constexpr int NameLimit = 250;

    TReceiveSparepartForm(StockDeskData& data, QuestionService& questions,
                          QWidget* parent = nullptr);

    // Fills the fields for a mode (0, 1, 2 or 4) and sets the read-only states and the
    // button's caption. For receiving, `nameParts` are the selected category, brand and model.
    void PrepareStockDialog(int mode, const QStringList& nameParts = {});
    // Runs the prepared mode, as the button does; true when the dialog closed.
    bool RunStockOperation();
    int mode() const { return m_mode; }
    StockCommands& commands() { return m_commands; }

    QPlainTextEdit* nameBox() const { return m_name; }
    QLineEdit* priceBox() const { return m_price; }
    QLineEdit* countBox() const { return m_count; }
    QPushButton* runButton() const { return m_run; }

private:
    void step(int by);
    void updateCaption();

    StockCommands m_commands;
    int m_mode = StockCommands::Receive;
    TWindowChrome* m_chrome;
    QPlainTextEdit* m_name;
    QLineEdit* m_price;
    QLineEdit* m_count;
    QToolButton* m_up;
    QToolButton* m_down;
    QPushButton* m_run;
};

} // namespace mendora
