#pragma once
// The product picker "产品": the product classes (left) and the products (right, a tick
// column first) of the order database. The order frame loads it hidden after the login,
// presets the ticks, shows it modally and reads ApplySel, CurSelPdctSN and CurSelPdctName.
//
// "应用" applies every ticked product (also those a class click hides) and hides the
// window; closing it while CanClose is False only hides it with ApplySel False. The order
// frame sets CanClose before it deletes the picker.
#include "output/OrderDatabase.h"

#include <QDialog>
#include <QString>

class QPushButton;

namespace qv {

class FlexGrid;

class OutputProduct : public QDialog {
    Q_OBJECT
public:
    // The load: both lists filled from the order database (SQLConnection must be open
    // for them to hold anything).
    explicit OutputProduct(QWidget* parent = nullptr);
    ~OutputProduct() override;

    FlexGrid* ListProductClass = nullptr;
    FlexGrid* ListProduct = nullptr;
    QPushButton* CommandApplySel = nullptr; // "应用"

    QString CurSelPdctSN;   // chosen product numbers joined by "|"
    QString CurSelPdctName; // chosen names, each directly followed by its size-and-model text (规格), joined by "|"
    bool ApplySel = false;
    bool CanClose = false;

    OrderRecordset ClassRecordset;
    OrderRecordset ProductRecordset;

    // A click on a data row of the class list: only that class's products show.
    void ListProductClass_Click(int Row);
    // "应用".
    void CommandApplySel_Click();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;
};

} // namespace qv
