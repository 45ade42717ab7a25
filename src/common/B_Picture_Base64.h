#pragma once
// Picture files as Base64 text and back (the Base64 half of the module B_Picture): the
// OCR client sends pictures this way, and the template tools keep preview pictures as
// Base64 text.
#include <QString>

namespace qv {

// The Base64 text of the file's bytes; "" when the file is missing, empty or unreadable.
QString PictureFileToBase64(const QString& Path);

// Writes the bytes Text encodes to Folder/<name>Base64.jpg and answers that path, "" on
// any failure. An empty Folder becomes the program folder (the caller's variable
// receives it); a missing folder is created. <name> is Name, which replaces a file of
// that name; a Name holding a separator or being "." or ".." is refused. An empty Name
// draws a new name from the time and two random numbers, drawing again while a file of
// that name exists. Text must hold only the Base64 alphabet, "=" pads at its end.
QString Base64ToPictureFile(const QString& Text, QString& Folder, const QString& Name);

} // namespace qv
