/*
 * A window for editing one record. Fill loads the grid with captions, hidden field names (as cell
 * tags) and values, and fills two condition lists whose indexes line up with the grid rows.
 * "生成执行语句" builds insert, update or delete text from the grid and the chosen condition into Text2,
 * where the user may edit it. "执行" asks before a change or deletion, passes Text2's text to the
 * browser's Edit_List, then closes. The window title picks the mode in both steps, so Fill must
 * run before either button is used.
 */
#include "output/SQLEditList.h"

#include "common/FlexGrid.h"
#include "output/SQLCondition.h"
#include "output/SQLMain.h"
#include "platform/Door.h"
#include "platform/Ui.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qv {

namespace {
// Sets the object name and returns the widget, so creation and naming fit in one expression.
template <class W> W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}
} // namespace

SQLEditList::SQLEditList(SQLMain* browser) : QWidget(browser, Qt::Window), m_browser(browser) {
    // With WA_DeleteOnClose set, closing the window by any path also destroys it.
    setAttribute(Qt::WA_DeleteOnClose, true);
    setWindowTitle(QStringLiteral("编辑数据库"));
    auto* root = new QVBoxLayout(this);
    LabelFileName = named(new QLabel(this), QStringLiteral("LabelFileName"));
    root->addWidget(LabelFileName);
    Grid1 = named(new FlexGrid(this), QStringLiteral("Grid1"));
    Grid1->SetCols(3);
    Grid1->SetRows(1);
    // Column 0 has zero width. Column 1 shows the captions and carries each field's database name
    // as its cell tag; column 2 holds the editable value.
    Grid1->SetColWidth(0, 0);
    Grid1->SetColWidth(1, 100);
    Grid1->SetColWidth(2, 100);
    Grid1->SetCellText(0, 1, QStringLiteral("字段名"));
    Grid1->SetCellText(0, 2, QStringLiteral("记录内容"));
    Grid1->SetColumnLocked(1, true);
    root->addWidget(Grid1, 1);
    auto* cond = new QHBoxLayout;
    Combo1 = named(new QComboBox(this), QStringLiteral("Combo1"));
    Combo2 = named(new QComboBox(this), QStringLiteral("Combo2"));
    cond->addWidget(new QLabel(QStringLiteral("条件字段名："), this));
    cond->addWidget(Combo1, 1);
    cond->addWidget(new QLabel(QStringLiteral("条件值："), this));
    cond->addWidget(Combo2, 1);
    root->addLayout(cond);
    FrameText = named(new QGroupBox(QStringLiteral("可手动修改或输入语句后执行"), this), QStringLiteral("FrameText"));
    auto* tl = new QVBoxLayout(FrameText);
    Text2 = named(new QPlainTextEdit(FrameText), QStringLiteral("Text2"));
    Text2->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Watches presses on the editor's viewport; see eventFilter.
    Text2->viewport()->installEventFilter(this);
    tl->addWidget(Text2);
    root->addWidget(FrameText);
    TextHidden = named(new QLineEdit(this), QStringLiteral("TextHidden"));
    TextHidden->hide();
    auto* buttons = new QHBoxLayout;
    Command3 = named(new QPushButton(QStringLiteral("生成执行语句"), this), QStringLiteral("Command3"));
    Command1 = named(new QPushButton(QStringLiteral("执行"), this), QStringLiteral("Command1"));
    Command2 = named(new QPushButton(QStringLiteral("取消"), this), QStringLiteral("Command2"));
    buttons->addStretch();
    buttons->addWidget(Command3);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    root->addLayout(buttons);

    // Both buttons run their handler through platform::RunDoor, passing the button's text.
    connect(Command3, &QPushButton::clicked, this,
            [this] { platform::RunDoor(Command3->text(), [this] { Command3_Click(); }); });
    connect(Command1, &QPushButton::clicked, this,
            [this] { platform::RunDoor(Command1->text(), [this] { Command1_Click(); }); });
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);
    connect(Combo1, &QComboBox::activated, this, [this] { Combo1_Click(); });
    connect(Combo2, &QComboBox::activated, this, [this] { Combo2_Click(); });
    connect(Text2, &QPlainTextEdit::textChanged, this, [this] { Text2_Change(); });
    resize(520, 460);
}

void SQLEditList::Fill(const QString& Caption, const QString& Table, const QStringList& Captions,
                       const QStringList& Fields, const QStringList& Values) {
    setWindowTitle(Caption);
    LabelFileName->setText(Table);
    Combo1->clear();
    Combo2->clear();
    // Signals are blocked while clearing, so clearing the text does not run Text2_Change and
    // enable Command1.
    Text2->blockSignals(true);
    Text2->clear();
    Text2->blockSignals(false);
    TextHidden->clear();
    // Row 0 is the header, so field i sits in row i + 1. Values.value(i) gives "" where Values is
    // shorter, as it is for a new record.
    Grid1->SetRows(1 + Captions.size());
    for (int i = 0; i < Captions.size(); ++i) {
        Grid1->SetCellText(i + 1, 1, Captions[i]);
        Grid1->SetCellTag(i + 1, 1, Fields.value(i));
        Grid1->SetCellText(i + 1, 2, Values.value(i));
    }
    // An empty Values means a new record: there is no condition to choose, so both lists are
    // disabled and Combo2 is left empty.
    const bool adding = Values.isEmpty();
    Combo1->addItems(Captions);
    if (!adding)
        Combo2->addItems(Values);
    Combo1->setEnabled(!adding);
    Combo2->setEnabled(!adding);
    // The condition lists wear the window's colour, not an input field's white: adding a
    // record takes no condition, and the browser's colour says so.
    const QWidget* owner = adding && parentWidget() ? parentWidget() : this;
    const QColor back = owner->palette().color(QPalette::Window);
    for (QComboBox* combo : {Combo1, Combo2}) {
        QPalette look = combo->palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            look.setColor(group, QPalette::Base, back);
            look.setColor(group, QPalette::Button, back);
        }
        combo->setPalette(look);
    }
    // Enabled only in the modify mode.
    TextHidden->setEnabled(Caption == u"修改记录");
}

void SQLEditList::Combo1_Click() {
    // Both lists were filled from the same rows, so equal indexes pair a field with its own record
    // value.
    Combo2->setCurrentIndex(Combo1->currentIndex());
    // A new condition makes any generated text stale, so Command1 stays off until the text is
    // regenerated or touched.
    Command1->setEnabled(false);
}

void SQLEditList::Combo2_Click() {
    Combo1->setCurrentIndex(Combo2->currentIndex());
    Command1->setEnabled(false);
}

void SQLEditList::Text2_Change() { Command1->setEnabled(true); }

void SQLEditList::Command3_Click() {
    const QString table = LabelFileName->text();
    QStringList fields, values;
    // Rows with an empty caption are left out of both the field list and the value list.
    for (int r = 1; r < Grid1->Rows(); ++r) {
        if (Grid1->CellText(r, 1).isEmpty())
            continue;
        fields << Grid1->CellTag(r, 1);
        values << Grid1->CellText(r, 2);
    }
    const QString caption = windowTitle();
    QString text;
    if (caption == u"增加记录") {
        text = BuildInsertText(table, fields, values);
    } else {
        // Update and delete need a condition. An empty list, as for a new record, stops here with
        // a message and puts the focus on Combo1.
        if (Combo1->currentText().isEmpty()) {
            platform::ui().MsgBox(caption == u"修改记录"
                                      ? QStringLiteral("修改记录必须要有条件，请选择条件字段名及值...")
                                      : QStringLiteral("删除记录必须要有条件，请选择条件字段名及值..."));
            Combo1->setFocus();
            return;
        }
        // The list index plus the header row gives the grid row whose tag is the condition field's
        // name. For example, a tag of "ID" and a Combo2 text of "17" give "where ID='17'".
        const QString whereField = Grid1->CellTag(Combo1->currentIndex() + 1, 1);
        text = caption == u"修改记录" ? BuildUpdateText(table, fields, values, whereField, Combo2->currentText())
                                       : BuildDeleteText(table, whereField, Combo2->currentText());
    }
    Text2->setPlainText(text);
    Command1->setEnabled(true);
}

void SQLEditList::Command1_Click() {
    const QString caption = windowTitle();
    // Runs whatever Text2 holds, whether generated or typed.
    const QString text = Text2->toPlainText();
    bool run = caption == u"增加记录";
    if (!run) {
        const bool modify = caption == u"修改记录";
        const QString question =
            (modify ? QStringLiteral("将要修改符合 ") : QStringLiteral("将要删除符合 ")) + Combo1->currentText() + u'=' +
            Combo2->currentText() +
            (modify ? QStringLiteral(" 的所有记录...，修改后不能恢复。要继续吗？")
                    : QStringLiteral(" 的所有记录...，删除后不能恢复。要继续吗？"));
        // Only OK runs the statement; Cancel still falls through to close.
        run = platform::ui().MsgBox(question, platform::vbQuestion | platform::vbOKCancel | platform::vbSystemModal,
                                    QStringLiteral("提示询问")) == platform::vbOK;
    }
    // m_browser is a QPointer, so it is null once the browser is gone, and then nothing runs.
    if (run && m_browser)
        m_browser->Edit_List(text);
    close();
}

bool SQLEditList::eventFilter(QObject* watched, QEvent* event) {
    // Returns the base result, so the press still reaches the editor after Command1 is enabled.
    if (watched == Text2->viewport() && event->type() == QEvent::MouseButtonPress)
        Command1->setEnabled(true);
    return QWidget::eventFilter(watched, event);
}

} // namespace qv
