/*
 * Shows the template library as a class list beside a template list, fills both from the library
 * database, and lets the user mark, tick and delete templates. Loading reads every record and
 * decodes all previews in parallel first. It then writes each row's texts in one call and keys the
 * row's picture by its load number, which also stays in the kPictureNo column and indexes
 * m_rowIds. Class clicks and searches both go through MarkRows. Every button and grid event runs
 * inside platform::RunDoor, which is passed the button text or the window title.
 */
#include "vardata/EasyCopyModlDataBase.h"

#include "common/FlexGrid.h"
#include "common/PinYin.h"
#include "platform/Door.h"
#include "platform/Ui.h"
#include "vardata/C_EasyCopy.h"
#include "vardata/EasycopyModlSaveDialog.h"
#include "vardata/ModalDialogs.h"
#include "vardata/ModlLibrary.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <vector>

namespace qv::vardata {

namespace {

const QColor kMarkedFile(200, 255, 200);

// Each record's preview decoded from its Base64 text (a null picture when it is none),
// the records shared out among the processor's cores.
std::vector<QImage> DecodePreviews(const QList<ModlRecord>& records) {
    std::vector<QImage> out(size_t(records.size()));
    // One worker per 16 records, capped at the core count and never below one. For example, 100
    // records on 8 cores give min(8, 6) = 6 workers, fewer than 32 records give one, and an empty
    // list gives one that does nothing.
    const int workers = std::max(1, std::min(QThread::idealThreadCount(), int(records.size() / 16)));
    auto decode = [&](int first) {
        // Worker w takes records w, w + workers, w + 2 * workers and so on, so each slot of the
        // presized vector is written by exactly one thread.
        for (int i = first; i < records.size(); i += workers)
            out[size_t(i)] = QImage::fromData(QByteArray::fromBase64(records[i].Icon.toLatin1()));
    };
    QThreadPool pool;
    for (int w = 1; w < workers; ++w)
        pool.start([&decode, w] { decode(w); });
    // The calling thread does worker 0's share. waitForDone must come before the return because
    // the tasks hold references to this frame's locals.
    decode(0);
    pool.waitForDone();
    return out;
}

} // namespace

EasyCopyModlDataBase::EasyCopyModlDataBase(QWidget* parent) : FixedDialog(parent) {
    setObjectName(QStringLiteral("EasyCopyModlDataBase"));
    setWindowTitle(QStringLiteral("模板库"));
    auto* root = new QGridLayout(this);
    auto* folderRow = new QHBoxLayout();
    ModlFolder = new QLineEdit(this);
    ModlFolder->setObjectName(QStringLiteral("ModlFolder"));
    ModlFolder->setReadOnly(true);
    CommandChooseFolder = new QPushButton(QStringLiteral("指定"), this);
    CommandChooseFolder->setObjectName(QStringLiteral("CommandChooseFolder"));
    folderRow->addWidget(new QLabel(QStringLiteral("模板库路径"), this));
    folderRow->addWidget(ModlFolder, 1);
    folderRow->addWidget(CommandChooseFolder);
    root->addLayout(folderRow, 0, 0, 1, 2);

    auto* searchRow = new QHBoxLayout();
    ModlSearch = new QLineEdit(this);
    ModlSearch->setObjectName(QStringLiteral("ModlSearch"));
    CommandSearch = new QPushButton(QStringLiteral("◎-"), this);
    CommandSearch->setObjectName(QStringLiteral("CommandSearch"));
    searchRow->addWidget(new QLabel(QStringLiteral("模板搜索："), this));
    searchRow->addWidget(ModlSearch, 1);
    searchRow->addWidget(CommandSearch);
    root->addLayout(searchRow, 1, 0, 1, 2);

    GridClass = new FlexGrid(this);
    GridClass->setObjectName(QStringLiteral("GridClass"));
    GridClass->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridModl = new FlexGrid(this);
    GridModl->setObjectName(QStringLiteral("GridModl"));
    GridModl->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridModl->setSelectionMode(QAbstractItemView::ExtendedSelection);
    root->addWidget(GridClass, 2, 0);
    root->addWidget(GridModl, 2, 1);
    root->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout();
    CommandDel = new QPushButton(QStringLiteral("删除模板"), this);
    CommandDel->setObjectName(QStringLiteral("CommandDel"));
    CommandOK = new QPushButton(QStringLiteral("OK"), this);
    CommandOK->setObjectName(QStringLiteral("CommandOK"));
    buttons->addWidget(CommandDel);
    buttons->addStretch(1);
    buttons->addWidget(CommandOK);
    root->addLayout(buttons, 3, 0, 1, 2);

    GridClass->SetCols(3);
    GridClass->SetRows(1);
    // Columns 0 and 2 have zero width: only the class name shows, while the description sits
    // hidden in column 2.
    GridClass->SetColWidth(0, 0);
    GridClass->SetCellText(0, 1, QStringLiteral("类别"));
    GridClass->SetCellText(0, 2, QStringLiteral("描述"));
    GridClass->SetColWidth(1, 60);
    GridClass->SetColWidth(2, 0);
    GridClass->setFixedWidth(80);

    GridModl->SetCols(11);
    GridModl->SetRows(1);
    const struct {
        int col;
        const char16_t* head;
        int width;
    } cols[] = {{kPreview, u"预览", 40},   {kClass, u"分类", 0},       {kUrl, u"文件", 60},
                {kBase64, u"base64", 0},  {kPick, u"选择", 40},        {kDescription, u"描述", 100},
                {kFrequency, u"频次", 0}, {kSN, u"SN", 0},             {kSortMark, u"排序", 0},
                {kPictureNo, u"图片编号", 0}};
    // Column 0 has no enum entry and stays hidden. Width 0 in the table above also hides class,
    // Base64, frequency, SN, sort mark and picture number.
    GridModl->SetColWidth(0, 0);
    for (const auto& c : cols) {
        GridModl->SetCellText(0, c.col, QString::fromUtf16(c.head));
        GridModl->SetColWidth(c.col, c.width);
    }
    GridModl->SetColumnKind(kPick, FlexGrid::CellKind::CheckBox);
    // Every column except the tick box is read-only.
    for (int c = 1; c < GridModl->Cols(); ++c)
        GridModl->SetColumnLocked(c, c != kPick);
    GridModl->setMinimumWidth(260);
    resize(420, 420);

    // Wraps a button's handler in platform::RunDoor and passes it the button's own text; the grid
    // events below pass the window title instead.
    auto door = [this](QPushButton* b, void (EasyCopyModlDataBase::*handler)()) {
        connect(b, &QPushButton::clicked, this,
                [this, b, handler] { platform::RunDoor(b->text(), [this, handler] { (this->*handler)(); }); });
    };
    door(CommandChooseFolder, &EasyCopyModlDataBase::CommandChooseFolder_Click);
    door(CommandSearch, &EasyCopyModlDataBase::CommandSearch_Click);
    door(CommandDel, &EasyCopyModlDataBase::CommandDel_Click);
    door(CommandOK, &EasyCopyModlDataBase::CommandOK_Click);
    connect(GridClass, &FlexGrid::cellClicked, this, [this](int row, int col) {
        platform::RunDoor(windowTitle(), [this, row, col] { GridClass_Click(row, col); });
    });
    connect(GridModl, &FlexGrid::CellChange, this, [this](int row, int col) {
        platform::RunDoor(windowTitle(), [this, row, col] { GridModl_CellChange(row, col); });
    });
}

bool EasyCopyModlDataBase::LoadAllModlClass() {
    QList<QPair<QString, QString>> classes;
    if (!ReadModlClasses(classes)) {
        // The dialog closes itself as rejected, and the caller learns of it only through the false
        // answer.
        QDialog::done(QDialog::Rejected);
        return false;
    }
    GridClass->SetRows(1 + int(classes.size()));
    for (int i = 0; i < classes.size(); ++i) {
        GridClass->SetCellText(i + 1, 1, classes[i].first);
        GridClass->SetCellText(i + 1, 2, classes[i].second);
    }
    return true;
}

void EasyCopyModlDataBase::LoadAllModles() {
    QList<ModlRecord> records;
    // Cleared before the read, so a failed read leaves no stale row ids, although the grid keeps
    // whatever rows it had.
    m_rowIds.clear();
    if (!ReadModlRecords(records))
        return;
    // Decoding the previews is nearly all the work of a long list: it runs on every core.
    const std::vector<QImage> previews = DecodePreviews(records);
    GridModl->BeginLoad();
    GridModl->setUpdatesEnabled(false);
    GridModl->SetRows(1 + int(records.size()));
    m_rowIds.reserve(records.size());
    for (int i = 0; i < records.size(); ++i) {
        const ModlRecord& m = records[i];
        const int r = i + 1;
        const QString n = QString::number(r);
        // The nine texts fill consecutive columns from kClass on, in enum order: class, file,
        // Base64, tick "0", description, frequency, SN, sort mark "0" and the row's load number.
        GridModl->SetRowTexts(r, kClass,
                              {m.Class, m.Url, m.Icon, QStringLiteral("0"), m.DesCription, m.Frequency, m.ModlSN,
                               QStringLiteral("0"), n});
        GridModl->SetRowHeight(r, 40);
        // The preview straight from its bytes into the picture store; no file between.
        if (!previews[size_t(i)].isNull()) {
            // The picture key is the same load number written to kPictureNo, which is how deletion
            // finds the picture after sorting has moved the row.
            GridModl->AddImage(n, QPixmap::fromImage(previews[size_t(i)]));
            GridModl->SetCellImage(r, kPreview, n);
        }
        // m_rowIds[i] belongs to load number i + 1. Sorting moves grid rows, but this list keeps
        // load order.
        m_rowIds << m.RowId;
    }
    GridModl->setUpdatesEnabled(true);
    GridModl->EndLoad();
}

QString EasyCopyModlDataBase::GetActionStrByIndex(int index) const {
    // An index outside the loaded list gives an empty string. The template text itself is read
    // from the library only at this point.
    return index >= 0 && index < m_rowIds.size() ? ReadModlStr(m_rowIds[index]) : QString();
}

template <class Marked> void EasyCopyModlDataBase::MarkRows(Marked marked) {
    GridModl->BeginLoad();
    // Every data row is marked afresh, so marks from an earlier class click or search are cleared.
    for (int r = 1; r < GridModl->Rows(); ++r) {
        const bool on = marked(r);
        GridModl->SetCellText(r, kSortMark, on ? QStringLiteral("1") : QStringLiteral("0"));
        GridModl->SetCellBackColor(r, kUrl, on ? kMarkedFile : QColor());
    }
    GridModl->SortRows(kSortMark, true);
    GridModl->EndLoad();
}

void EasyCopyModlDataBase::GridClass_Click(int row, int col) {
    // The heading row and hidden column 0 are ignored. The clicked cell's text becomes
    // ChosenClass, and rows whose class equals it exactly are marked.
    if (row < 1 || row >= GridClass->Rows() || col < 1)
        return;
    ChosenClass = GridClass->CellText(row, col);
    MarkRows([this](int r) { return GridModl->CellText(r, kClass) == ChosenClass; });
}

void EasyCopyModlDataBase::CommandSearch_Click() {
    const QString wanted = ModlSearch->text();
    MarkRows([this, &wanted](int r) {
        const QString description = GridModl->CellText(r, kDescription);
        // A row with no description never matches. An empty search text matches every other row,
        // since any text contains "".
        if (description.isEmpty())
            return false;
        return description.contains(wanted) ||
               GetPinYinByTable(description, false, QString()).contains(wanted);
    });
}

void EasyCopyModlDataBase::GridModl_CellChange(int row, int col) {
    // Only a fresh tick in a data row is checked; clearing a tick, or any change while Loading is
    // set, passes. If the untick below raises another change, this test returns because the box is
    // then clear.
    if (Loading || row < 1 || col != kPick || !GridModl->CellChecked(row, kPick))
        return;
    const QString folder = ModlFolder->text();
    auto untick = [&](const QString& message) {
        platform::ui().MsgBox(message, platform::vbOKOnly);
        GridModl->SetCellChecked(row, kPick, false);
    };
    // The folder must be set and pass IsLibraryFolder before its existence on disk is tested.
    if (folder.isEmpty() || !IsLibraryFolder(folder)) {
        untick(QStringLiteral("请指定模板库所在文件夹！"));
        return;
    }
    if (!QDir(folder).exists()) {
        untick(QStringLiteral("模板库文件夹不存在，请重新选择！！！"));
        return;
    }
    // The file path comes from the row's Url resolved by LibraryFilePath, and an empty answer
    // counts as a missing file.
    const QString file = LibraryFilePath(folder, GridModl->CellText(row, kUrl));
    if (file.isEmpty() || !QFile::exists(file))
        untick(QStringLiteral("模板文件不存在！！！"));
}

void EasyCopyModlDataBase::CommandDel_Click() {
    const auto answer = platform::ui().MsgBox(QStringLiteral("将从数据库中删除模板信息！\r\n"
                                                             "同时将会删除模板文件夹中与该条记录对应的CDR文件！"),
                                              platform::vbOKCancel);
    if (answer != platform::vbOK)
        return;
    // Works on the selected rows, whether they are ticked or not.
    const QList<int> rows = SelectedDataRows(GridModl);
    if (rows.isEmpty())
        return;
    const QString folder = ModlFolder->text();
    if (!IsLibraryFolder(folder)) {
        platform::ui().MsgBox(QStringLiteral("请指定模板库所在文件夹！"), platform::vbOKOnly);
        return;
    }
    QStringList serials;
    // For each row, its SN is kept for the database delete, its picture is dropped by the
    // load-number key, and its file is removed if it exists.
    for (int r : rows) {
        serials << GridModl->CellText(r, kSN);
        GridModl->RemoveImage(GridModl->CellText(r, kPictureNo));
        // A Url leading out of the library names no file of it: nothing is deleted there.
        const QString file = LibraryFilePath(folder, GridModl->CellText(r, kUrl));
        if (!file.isEmpty() && QFile::exists(file))
            QFile::remove(file);
    }
    // Removal starts from the last selected row, so with rows in ascending order each removal
    // leaves the rows still to go in place.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        GridModl->RemoveItem(*it);
    // The database records go last, all at once, by SN; a file that could not be removed does not
    // hold them back.
    DeleteModlRecords(serials);
}

void EasyCopyModlDataBase::CommandChooseFolder_Click() {
    ChooseModlFolder(this, ModlFolder);
}

void EasyCopyModlDataBase::CommandOK_Click() {
    accept();
}

} // namespace qv::vardata
