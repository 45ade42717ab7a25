/*
 * Pairs each key with at most one picture file by comparing the key with the files' base names,
 * either exactly or by similarity. A file is marked used once it is given to a key.
 */
#include "vardata/PictureMatching.h"

#include "common/B_StrFunctions.h"

#include <QFileInfo>
#include <algorithm>
#include <vector>

namespace qv::vardata {

QString PictureBaseName(const QString& path) {
    QString name = path;
    // Either separator counts, so "C:\a\b.c.jpg" gives "b.c". A name whose only dot comes first,
    // such as ".x", gives an empty base.
    const qsizetype slash = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
    if (slash >= 0)
        name = name.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QStringList MatchPictureFiles(const QStringList& keys, const QStringList& files, bool precise) {
    QStringList out;
    out.reserve(keys.size());
    QStringList bases;
    for (const QString& f : files)
        bases << PictureBaseName(f);
    std::vector<bool> used(size_t(files.size()), false);
    // `left` counts the unused files. Once it reaches zero, every later key gets an empty result
    // without any search.
    qsizetype left = files.size();
    for (const QString& key : keys) {
        if (key.isEmpty() || left == 0) {
            out << QString();
            continue;
        }
        qsizetype pick = -1;
        if (precise) {
            for (qsizetype k = 0; k < files.size(); ++k)
                if (!used[size_t(k)] && bases[k] == key) {
                    pick = k;
                    break;
                }
        } else {
            // Starting at -1 with a strict comparison keeps the earliest file on a tie.
            float best = -1;
            for (qsizetype k = 0; k < files.size(); ++k) {
                if (used[size_t(k)])
                    continue;
                const float s = GetSimilarity(bases[k], key, 20);
                if (s > best) {
                    best = s;
                    pick = k;
                }
            }
        }
        if (pick < 0) {
            out << QString();
            continue;
        }
        used[size_t(pick)] = true;
        --left;
        out << files[pick];
    }
    return out;
}

} // namespace qv::vardata
