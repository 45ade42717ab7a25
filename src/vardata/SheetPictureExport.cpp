/*
 * Exports the sheet's pictures as JPEG files. Each picture in the chosen column gets a cleaned
 * name that is unique within this export, is scaled from its size on the sheet, is written to a
 * file, and has the file's path put into its cell. A failure inside the loop is thrown and turned
 * into the result's Error, and Count keeps the pictures finished before it.
 */
#include "vardata/SheetPictureExport.h"

#include "platform/core/AutomationError.h"
#include "platform/core/FailureText.h"

#include <QDir>
#include <QImage>
#include <QImageWriter>
#include <QSet>
#include <cmath>

namespace qv::vardata {

QString CleanPictureName(const QString& name) {
    static const QString removed = QStringLiteral("?.\\><\\/*:|\t");
    QString out;
    out.reserve(name.size());
    for (QChar ch : name)
        if (!removed.contains(ch))
            out += ch;
    return out;
}

PictureExportResult ExportSheetPictures(const office::WorksheetPtr& sheet, const QString& folder, int pictureColumn,
                                        int nameColumn, double scale, bool deleteAfter) {
    PictureExportResult result;
    // Bad arguments give Count 0 and no Error.
    if (!sheet || pictureColumn < 1 || nameColumn < 1)
        return result;
    try {
        QSet<QString> taken;
        for (const office::SheetPicturePtr& picture : sheet->Pictures()) {
            if (picture->TopLeftColumn() != pictureColumn)
                continue;
            const int r = picture->TopLeftRow();
            const QString fallback = QString::number(r) + u'_' + QString::number(nameColumn);
            QString name = CleanPictureName(sheet->Cells(r, nameColumn)->Text().trimmed());
            if (name.isEmpty())
                name = fallback;
            QString unique = name;
            // Names are compared without case, so a "Cat" met after "cat" becomes "Cat_2".
            for (int k = 2; taken.contains(unique.toLower()); ++k)
                unique = name + u'_' + QString::number(k);
            taken.insert(unique.toLower());

            QImage image = QImage::fromData(picture->ImageData());
            if (image.isNull())
                throw AutomationError(QStringLiteral("图片无法读取：第") + QString::number(r) + QStringLiteral("行"));
            // Converts points to pixels at 96 per inch: a picture 72 points wide at scale 1.5
            // becomes 144 pixels. A result of zero is raised to 1.
            const int w = std::max(1, int(std::lround(picture->Width() / 72.0 * 96.0 * scale)));
            const int h = std::max(1, int(std::lround(picture->Height() / 72.0 * 96.0 * scale)));
            image = image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            const QString path = QDir(folder).filePath(unique + QStringLiteral(".jpg"));
            QImageWriter writer(path, "jpg");
            writer.setQuality(95);
            // Converting to RGB32 drops any alpha channel before the JPEG is written.
            if (!writer.write(image.convertToFormat(QImage::Format_RGB32))) {
                qWarning("%s: %s", qUtf8Printable(path), qUtf8Printable(writer.errorString()));
                throw AutomationError(QStringLiteral("无法写入文件：") + path);
            }
            sheet->Cells(r, pictureColumn)->SetValue(path);
            ++result.Count;
            if (deleteAfter)
                picture->Delete();
        }
    } catch (const AutomationError& e) {
        result.Error = platform::UserText(e);
    } catch (const std::exception& e) {
        result.Error = platform::UserText(e);
    }
    return result;
}

} // namespace qv::vardata
