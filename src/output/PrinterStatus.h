#pragma once
// Status bits of printers and jobs, and their bilingual texts. The spooler's states and
// reasons become the bits the print manager tests (one table each, docs/printing.md):
// printer idle 0, processing 1024, stopped or paused 1, media-empty 16, media-jam 8,
// toner-low 131072, toner-empty 262144, door-open 4194304, offline 128,
// connecting-to-device 8388608, any other reason 2 (reasons of "-report" severity only
// inform and give none); job held 1, processing 16, canceled 256, aborted 2, completed
// 128, still receiving data (job-incoming) 8, stopped printer 1024.
#include <QString>
#include <QStringList>

namespace qv {

int PrinterStatusBits(int state, const QStringList& reasons);
int JobStatusBits(int state, const QStringList& reasons);

// The text of a printer's Status: "准备Ready" … "省电模式Power Save Mode" for one bit, the
// value in upper-case hexadecimal otherwise. With an error code, `errorText` (the
// server's), or "Error (" code ") not defined." when that is empty.
QString PrinterStatusText(quint32 status, int errorCode, const QString& errorText);

// A job's text: `ownText` when there is one, else built from the bits.
QString JobStatusText(quint32 status, const QString& ownText = QString());

} // namespace qv
