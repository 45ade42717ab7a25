#pragma once
// The order frame of the export window (its FrameOrder): the login to the order
// database, the customers and their search, the order pictures taken from the drawing or
// dropped as files, the product pick, the priced order lines and the order button.
//
// The export window embeds one OrderFrame, shows it in order mode, and calls
// QueryUnload() and Unload() from its own query-unload and unload. Everything the
// frame needs it finds itself: the window it sits in (window()) places the login window
// and the picker; the export run reads OrderShapes and CurFileName.
//
// Set up when constructed (the export window's load steps for these controls):
// ListSelectedOrder with its header row and 10 columns (column 0 hidden), ListCustomer
// with one column of width 0, OrderFolder made when missing, GridThumb with 8 columns,
// its header row 25 high and data rows 40 high.
#include "common/FlexGrid.h"
#include "output/OrderDatabase.h"
#include "output/OrderLines.h"

#include <QFrame>
#include <QPointer>
#include <QVector>
#include <functional>

class QCheckBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv {

class OutputProduct;

// One order picture (one data row of GridThumb; row r is entry r − 1).
struct OrderShapeRec {
    QString Key;       // the shape's StaticID as decimal text, or the dropped file's full path
    double Width = 0;  // millimetres
    double Height = 0; // millimetres
    QString ThumbPath; // the row's JPEG thumbnail in OrderFolder
    bool IsShape = false;
};

class OrderFrame : public QFrame {
    Q_OBJECT
public:
    explicit OrderFrame(QWidget* parent = nullptr);
    ~OrderFrame() override;

    // --- Controls (objectName = member name) ----------------------------------------
    QPushButton* CommandLoginDataBase = nullptr; // "登录管理系统数据库"
    QFrame* FrameOutput = nullptr;               // holds the customer box and list
    QLineEdit* TextCustomer = nullptr;
    FlexGrid* ListCustomer = nullptr;
    QLineEdit* CurFilePath = nullptr; // display only
    QLineEdit* CurFileName = nullptr; // display only; the order export's name prefix
    QLabel* LabelDropHint = nullptr;  // "图片可拖拽至下方列表"
    FlexGrid* GridThumb = nullptr;
    QCheckBox* CheckMoneyPaid = nullptr; // "已收款"
    QCheckBox* CombineAllShape = nullptr; // "对象合并", read by no command
    QPushButton* CommandGetThumb = nullptr; // "取CDR对象"
    QPushButton* FillOrderButton = nullptr; // "下单"
    FlexGrid* ListSelectedOrder = nullptr;

    // --- Window state ------------------------------------------------------------------
    QVector<OrderShapeRec> OrderShapes;
    QVector<OrderLineRec> OrderLines;
    CustomerRecord CustomerRec;
    ProductDictionary ProductDic;
    OrderRecordset CustomerRecordset;
    QString OrderFolder; // <program folder>/Order
    bool GridEventsEnabled = true;
    // The product picker, loaded hidden after the login; null before.
    OutputProduct* Picker() const;

    // --- Login and teardown (called by the export window) -------------------------------
    // "登录管理系统数据库": nothing while SQLConnected; else the login window, the
    // connection, the customers, the picker and ProductDic.
    void CommandLoginDataBase_Click();
    // The export window's query-unload: lets the picker unload with it.
    void QueryUnload();
    // The export window's unload: lines and dictionary emptied, the customer recordset
    // closed, the picker unloaded, the connection closed, SQLConnected False.
    void Unload();

    // --- Customers -----------------------------------------------------------------------
    // A click on a data row of ListCustomer picks that customer.
    void ListCustomer_Click(int Row);
    // A click on the header of a column sorts the customers by it, ascending, and again on
    // the same column the other way. Texts compare as the system's code page orders them
    // (the common Chinese characters by their pinyin); equal texts keep their order. The
    // search in force applies to the sorted rows; the picked customer stays picked.
    void ListCustomer_HeaderClick(int Col);
    // Filters the customers by Text (name, initials or full pinyin; case aside).
    void SearchCustomers(const QString& Text);
    // Makes each customer row's search text; the login calls it once the list is loaded.
    void PrepareCustomerSearch();

    // --- Order pictures ----------------------------------------------------------------
    // "取CDR对象": the selected shapes become the order pictures.
    void CommandGetThumb_Click();
    // Picture files dropped on GridThumb become the order pictures.
    void DropFiles(const QStringList& Paths);
    // The product picker for the selected rows of GridThumb, then RebuildOrderLines.
    void PickProductsForSelectedRows();
    // The product whose name and size-and-model text (规格) is most like Text (a path; sizes cut out).
    void MatchProductByFileName(const QString& Text, QString& Number, QString& Name) const;

    // --- Order lines ---------------------------------------------------------------------
    void CreatePdctDic();
    void RebuildOrderLines();
    // Writes the listed lines as one order; False (the error shown) when nothing was written.
    bool InsertOrderLines();
    // "下单": the order, and the notice "成功下单！" when it was written.
    void FillOrderButton_Click();

    // Runs a modal dialog (the login window, the picker). Tests replace it to press the
    // dialog's buttons; the program's runs exec().
    static std::function<void(QDialog&)> RunModal;

private:
    void BuildControls();
    void SetUpGrids();
    void CustomerCellText(int row, int col, QString& text) const;
    void GridThumbCellChanged(int row, int col);
    void GridThumbClicked(int row, int col);
    void ClearPictureRows();

    QPointer<OutputProduct> m_picker;
    // Each customer row's search text (name, initials, full pinyin; small letters),
    // made once when the list loads.
    QStringList m_customerHaystacks;
    int m_customerNameCol = -1;
    // What each row showed after the last search, so a key changes only the rows it
    // turns; -1 unknown.
    QVector<qint8> m_customerShown;
    // Each name cell's colour after the last search: 1 white, 2 found, -1 unknown.
    QVector<qint8> m_customerColour;
    // The text of the last search (null before the first), applied again after a sort.
    QString m_customerNeedle;
    // The record each data row shows (index = row); empty while unsorted (row = record).
    QVector<int> m_customerRecords;
    int m_customerSortCol = -1;
    bool m_customerSortDescending = false;
};

} // namespace qv
