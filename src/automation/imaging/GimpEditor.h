#pragma once
// GIMP as the image editor, through its Script-Fu server on 127.0.0.1. The active
// document is the newest image of gimp-image-list; the top-level layers come from
// gimp-image-get-layers; a text layer is one gimp-item-is-text-layer accepts; the text is
// read as character codes (no parsing of Scheme strings) and written as an escaped
// Scheme string literal.
#include "automation/imaging/ImageEditor.h"
#include "automation/imaging/ScriptFuClient.h"

namespace qv::imaging {

class GimpEditor : public Application {
public:
    // Setting a long text makes GIMP lay the layer out again before it answers: 30 s.
    // TimeoutMs bounds each call to the server (a long text layer takes GIMP a while to
    // lay out on a busy machine).
    explicit GimpEditor(quint16 Port, int TimeoutMs = 30000) : m_client(Port, TimeoutMs) {}

    std::vector<int> Documents() override;
    std::vector<int> ArtLayers(int Document) override;
    int Kind(int Layer) override;
    bool Visible(int Layer) override;
    QString TextContents(int Layer) override;
    void SetTextContents(int Layer, const QString& Text) override;
    // gimp-file-load, then a display of the image (none in gimp-console: the image is
    // opened all the same).
    int Open(const QString& File) override;
    QString LayerName(int Layer) override;
    // The content, position and alpha locks.
    bool AllLocked(int Layer) override;
    void SetAllLocked(int Layer, bool Locked) override;
    double Opacity(int Layer) override;
    void SetOpacity(int Layer, double Opacity) override;
    void SetVisible(int Layer, bool Visible) override;
    // The Script-Fu port accepts a connection.
    bool StillThere() override;

    const ScriptFuClient& Client() const { return m_client; }

private:
    ScriptFuClient m_client;
};

// The port the program's GIMP serves Script-Fu on, unless another account listens there.
inline quint16 GimpScriptFuPort = 10008;
// The GIMP the program starts (tests start a GIMP of their own in its place).
inline QString GimpProgram = QStringLiteral("gimp");
// How long a GIMP the program started may take to come up before it may be started again.
inline int GimpStartTimeoutMs = 120000;
// Connects EditorConnector to GIMP. The running one is a Script-Fu server of the user's own
// that answers: the one the program started last, else one on GimpScriptFuPort whose
// listening socket is the user's (any local account may listen on a port). Starting runs
// GimpProgram with its Script-Fu server on 127.0.0.1, on GimpScriptFuPort when nobody listens
// there, else on a free port; once at a time: while a started GIMP comes up, starting again
// does nothing.
void UseGimpEditor();
// The integers of a Script-Fu answer such as "(2 #(7 5))", in order.
std::vector<long long> IntegersOf(const QString& Answer);
// The first number of an answer such as "(100.0)"; AutomationError when there is none.
double FirstNumberOf(const QString& Answer);

} // namespace qv::imaging
