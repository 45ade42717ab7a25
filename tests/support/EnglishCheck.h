#pragma once
// Finds English sentences in a text the user reads. Property names, file names, numbers
// and units may stand in a Chinese message ("GaussianBlurRadius", "PieChart", "1 GB"); a
// run of three or more Latin words in a row is a sentence, and a sentence in English is
// one the user cannot read.
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace qv::test {

// The English runs of `text` ("does not exist", "sector index out of range"); empty when
// there is none.
inline QStringList EnglishSentences(const QString& text) {
    static const QRegularExpression run(
        QStringLiteral("[A-Za-z][A-Za-z']+(?:[ ,:;-]+[A-Za-z][A-Za-z']+){2,}"));
    QStringList found;
    for (auto it = run.globalMatch(text); it.hasNext();) found << it.next().captured();
    return found;
}

} // namespace qv::test
