#pragma once
// The image-editor round trip "PS操作": the bitmaps selected in the drawing go to the
// image editor as a layered PSD in the program folder's PS folder (one layer per selected
// shape), or as its own file for a linked bitmap; while the editor has it open, a 500-ms
// watch brings the edited file back after every save, where the selection was, replacing
// the previous import (or refreshing the link).
//
// Doors: icon 22 shows the window; hot key 5 shows it, raises it and calls
// OneKeyPsNewStart and CommandToPS_Click by name, so those are public slots. Loading
// empties the PS folder, enters the window in OpenFormList and centres it on top.
//
// The editor is reached through imaging::EditorConnector() (GIMP in the program, the
// in-memory model in tests); see docs/image-editor.md. Files: PhotoShopWork.cpp (load,
// unload, layout, the manual import, the editor's connection), PhotoShopWork_Start.cpp
// (the start), PhotoShopWork_Watch.cpp (the watch).
#include "automation/draw/Document.h"
#include "automation/draw/PowerClip.h"
#include "automation/imaging/ImageEditor.h"

#include <QDateTime>
#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

namespace qv {

// How long a start waits for an editor it started to answer (milliseconds); an editor
// not there by then counts as none, and nothing is sent.
inline int PsEditorStartTimeoutMs = 60000;

class PhotoShopWork : public QWidget {
    Q_OBJECT
public:
    static constexpr const char16_t* FormName = u"PhotoShopWork";

    explicit PhotoShopWork(QWidget* parent = nullptr);
    ~PhotoShopWork() override;

    // Window state.
    std::unique_ptr<imaging::Application> PSApp;
    qint32 PSWindow = 0; // 1 while the editor of the exchange is there, else 0
    draw::Document WorkDoc;
    qint32 PageIndex = 0;
    double CenterX = 0;
    double CenterY = 0;
    QString EditFile;
    bool IsLinked = false;
    QDateTime LastModified;
    QString ReplaceIDs;
    bool InPowerClip = false;
    draw::PowerClip PowerClip;
    qint32 PowerClipParentID = 0;

    // Controls.
    QPushButton* CommandToPS = nullptr;
    QLabel* FileState = nullptr;
    QCheckBox* CheckDeleteOri = nullptr;
    QPushButton* Command1 = nullptr;
    QTimer* Timer1 = nullptr;

public slots:
    void OneKeyPsNewStart();
    void CommandToPS_Click();
    void Command1_Click();
    void Timer1_Timer();

private:
    void CreateControls();
    // The running editor, else one started and waited for; null when none came, or when
    // a newer start than `Start` began during the wait.
    std::unique_ptr<imaging::Application> ConnectEditor(quint64 Start);
    // Writes the PSD of the selection (ImageType, Resolution) and takes the temporary
    // layers and moves back; throws what the export threw.
    void WritePsd(const draw::ShapeRange& Selection, const QString& Stamp, int ImageType, int Resolution);
    void EndExchange(const QString& State);
    // The shape with that StaticID on WorkDoc's page PageIndex (inside groups), or in the
    // PowerClip of the exchange; null when neither holds it.
    draw::Shape FindOnWorkPage(qint32 StaticID) const;
    void ImportEdit();
    void mousePressEvent(class QMouseEvent* event) override;

    // The file's size and time seen at the last tick that found it newer: an editor still
    // writing changes them, and the file is taken only once they stay the same.
    struct Seen {
        QDateTime time;
        qint64 size = -1;
    };
    std::optional<Seen> m_pending;
    // The starts begun so far: a start waiting for the editor that sees a newer one begun
    // meanwhile (hot key 5 again) leaves the sending to that one.
    quint64 m_starts = 0;
};

} // namespace qv
