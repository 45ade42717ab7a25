#include "output/OrderPictures.h"

#include "automation/draw/Curve.h"
#include "automation/draw/Document.h"
#include "automation/draw/ShapeRange.h"
#include "automation/draw/Shapes.h"
#include "text/C_StringWork.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace qv {

double GetShapeCurveLength(const draw::Shape& shape) {
    if (shape.IsNull())
        return 0;
    switch (shape.Type()) {
    case 7: {
        const draw::ShapeRange curves =
            shape.Shapes().FindShapes({.Recursive = true, .Query = u"@type='curve'"_s});
        draw::Curve joined = shape.Document().CreateCurve();
        for (int i = 1; i <= curves.Count(); ++i)
            joined.AppendCurve(curves.Item(i).Curve());
        return joined.Length();
    }
    case 1:
    case 2:
    case 3:
    case 4:
    case 26:
        return shape.DisplayCurve().Length();
    default:
        return 0;
    }
}

QString CutSizeTexts(const QString& Text) {
    static const QRegularExpression sizes(u"\\d+(?:\\.\\d*)?\\D?[-—_×X\\+]\\d+(?:\\.\\d*)?"_s);
    QVector<RegexMatchRecord> matches;
    for (auto it = sizes.globalMatch(Text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        matches.push_back({static_cast<qint32>(m.capturedStart()), static_cast<qint32>(m.capturedLength()),
                           m.captured(), QString()});
    }
    QString out = Text;
    // The last first, so the earlier matches' offsets stay valid.
    for (auto m = matches.crbegin(); m != matches.crend(); ++m)
        out = ReplaceAtMatch(out, QString(), *m);
    return out;
}

bool IsOrderPictureExtension(const QString& Path) {
    const int dot = Path.lastIndexOf(u'.');
    if (dot < 0)
        return false;
    const QStringView ext = QStringView(Path).mid(dot + 1);
    return ext == u"bmp" || ext == u"jpg" || ext == u"tif" || ext == u"png" || ext == u"emf";
}

QString OrderThumbName(const QString& Path, QSet<QString>& Used) {
    QString name = Path.mid(std::max(Path.lastIndexOf(u'/'), Path.lastIndexOf(u'\\')) + 1);
    if (const int dot = name.lastIndexOf(u'.'); dot >= 0)
        name = name.left(dot);
    const QString base = u"Thumb"_s + name;
    QString candidate = base;
    for (int n = 2; Used.contains(candidate); ++n)
        candidate = base + u'_' + QString::number(n);
    Used.insert(candidate);
    return candidate;
}

} // namespace qv
