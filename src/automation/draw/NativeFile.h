#pragma once
// The host's native document file (format described in docs/draw-native-format.md).
// One format whatever Version a SaveAs asks for.
#include "automation/draw/Forward.h"
#include "automation/draw/ShapeRange.h"

#include <QString>

namespace qv::draw {

// The extension of native files, with its point. The system writes, lists and imports
// drawing files under this one constant.
inline constexpr const char16_t* NativeExtension = u".qvd";

// Writes the whole document, or only the shapes of range (onto one page) when given.
// Atomic: the old file stays when writing fails. HostError on failure.
void WriteNativeFile(const Document& document, const QString& path, const ShapeRange* range = nullptr);
// Reads a native file as a new document of the application. HostError on failure.
Document ReadNativeFile(const Application& app, const QString& path);
// The number of pages of a native file, read from the file's head without decoding a
// page. HostError for a file that is not one or has no pages, as ReadNativeFile.
int ReadNativePageCount(const QString& path);
// Reads a native file's shapes onto a layer (new static ids); answers them.
ShapeRange ImportNativeFile(const Layer& layer, const QString& path);

} // namespace qv::draw
