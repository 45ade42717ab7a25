#pragma once
// The order frame the export window embeds (FrameOrder). Until the order frame of the
// orders tools is in the tree, a stand-in with the members the export window reads keeps
// the window whole: the document's name and folder, the drop hint, "对象合并", and no
// order pictures.
#if __has_include("output/OrderFrame.h")
#include "output/OrderFrame.h"
#else
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVector>

namespace qv {

struct OrderShapeRec {
    QString Key;
    double Width = 0;
    double Height = 0;
    QString ThumbPath;
    bool IsShape = false;
};

class OrderFrame : public QFrame {
public:
    explicit OrderFrame(QWidget* parent = nullptr) : QFrame(parent) {
        auto* box = new QVBoxLayout(this);
        CommandLoginDataBase = new QPushButton(QStringLiteral("登录管理系统数据库"), this);
        CommandLoginDataBase->setObjectName(QStringLiteral("CommandLoginDataBase"));
        CommandLoginDataBase->setEnabled(false);
        CurFilePath = new QLineEdit(this);
        CurFilePath->setObjectName(QStringLiteral("CurFilePath"));
        CurFilePath->setReadOnly(true);
        CurFileName = new QLineEdit(this);
        CurFileName->setObjectName(QStringLiteral("CurFileName"));
        CurFileName->setReadOnly(true);
        LabelDropHint = new QLabel(QStringLiteral("图片可拖拽至下方列表"), this);
        CombineAllShape = new QCheckBox(QStringLiteral("对象合并"), this);
        CombineAllShape->setObjectName(QStringLiteral("CombineAllShape"));
        for (QWidget* w : {static_cast<QWidget*>(CommandLoginDataBase), static_cast<QWidget*>(CurFilePath),
                           static_cast<QWidget*>(CurFileName), static_cast<QWidget*>(LabelDropHint),
                           static_cast<QWidget*>(CombineAllShape)})
            box->addWidget(w);
        box->addStretch(1);
    }

    QPushButton* CommandLoginDataBase = nullptr;
    QLineEdit* CurFilePath = nullptr;
    QLineEdit* CurFileName = nullptr;
    QLabel* LabelDropHint = nullptr;
    QCheckBox* CombineAllShape = nullptr;
    QVector<OrderShapeRec> OrderShapes;

    void CommandLoginDataBase_Click() {}
    void QueryUnload() {}
    void Unload() {}
};

} // namespace qv
#endif
