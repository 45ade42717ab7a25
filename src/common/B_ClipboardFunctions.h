#pragma once
// Pictures, file lists and text taken from the clipboard.
//
// On X11 nothing holds the clipboard open, so the "busy" answer only comes when the
// program has no clipboard at all (no GUI application). File lists come from
// "text/uri-list" (local files only, percent-decoded), or from the file managers'
// "x-special/gnome-copied-files".
#include <QString>

namespace qv {

// Answers of SaveClipboardImageAsJPG.
enum ClipboardImageResult : int {
    ClipboardImageSaved = 0,
    ClipboardImageNotWritten = 1, // the picture could not be taken or the JPEG not written
    ClipboardNoImage = 2,
    ClipboardBusy = 3,
};

// Saves the clipboard's picture to Path as a JPEG of Quality (0..100).
int SaveClipboardImageAsJPG(const QString& Path, quint8 Quality);
// SaveClipboardImageAsJPG(Path, 80) == ClipboardImageSaved.
bool SaveClipboardImage(const QString& Path);

// The full paths of the files on the clipboard joined by NUL; "" when there are none.
QString GetClipboardFileList();

// The clipboard's text, or "".
QString GetClipboardUnicodeText();
// Puts Text on the clipboard; False for an empty Text or without a clipboard.
bool SetClipboardUnicodeText(const QString& Text);

// What the clipboard holds: "文本" (text), "位图" (picture), "文本位图" (text and
// picture), "DIB", "RFT文本" (rich text), "没有内容" (nothing of these). A picture
// counts as both a bitmap and a device-independent bitmap, as the system's clipboard
// always offered both: a picture alone answers "DIB".
QString GetClipboardContentKind();

// Puts the selection of CDRActiveDoc on the clipboard as vector artwork that drawing
// programs paste: SVG (image/svg+xml) and PDF (application/pdf), with the host's own
// shapes and a PNG beside them. Nothing happens without a document, a selection or a
// clipboard.
void CopySelectionAsAIToClipboard();

} // namespace qv
