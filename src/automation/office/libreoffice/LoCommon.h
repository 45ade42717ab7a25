#pragma once
// Shared pieces of the LibreOffice backend: text and path conversions, the translation of
// UNO exceptions into OfficeError, and the session every handle keeps.
// Internal to the backend: includes UNO headers.
#include "automation/office/OfficeError.h"
#include "automation/office/libreoffice/LibreOfficeSuite.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/connection/XConnection.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/uno/Exception.hpp>
#include <com/sun/star/uno/Reference.hxx>
#include <com/sun/star/uno/Sequence.hxx>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <rtl/ustring.hxx>

#include <QString>
#include <vector>

namespace qv::office::lo {

namespace css = ::com::sun::star;
using css::uno::Reference;
using css::uno::UNO_QUERY;
using css::uno::UNO_QUERY_THROW;

inline rtl::OUString toOU(const QString& s) {
    return rtl::OUString(reinterpret_cast<const sal_Unicode*>(s.utf16()), sal_Int32(s.size()));
}
inline QString toQ(const rtl::OUString& s) {
    return QString(reinterpret_cast<const QChar*>(s.getStr()), qsizetype(s.getLength()));
}

// file:// URL of a local path as the office writes it, and back ("" for a URL that is not a
// local file): OfficePaths.h.
rtl::OUString FileUrl(const QString& path);
QString LocalPath(const rtl::OUString& url);
// One file's key however its path is spelled (through a link, say): its real path, or the
// cleaned absolute path of one that is not there. The office keeps a document by the URL it
// was opened with, the user's perhaps another spelling than the program's.
QString SameFileKey(const QString& path);

// Runs a UNO call; UNO's exceptions come out as OfficeError.
template <class F>
auto Uno(F&& call) -> decltype(call()) {
    try {
        return call();
    } catch (const css::uno::Exception& e) {
        // UNO explains in English: the words go to standard error, the notice says what failed.
        qWarning("UNO: %s", qUtf8Printable(toQ(e.Message)));
        throw OfficeError(QStringLiteral("LibreOffice 拒绝了操作"));
    }
}

} // namespace qv::office::lo

namespace qv::office {

// One connection to a running office, shared by every handle made through it.
struct LibreOfficeSuite::Session {
    // The pipe to the office: closed when the suite ends while a call of its own still
    // waits on it.
    lo::Reference<lo::css::connection::XConnection> connection;
    lo::Reference<lo::css::uno::XComponentContext> context;
    lo::Reference<lo::css::frame::XDesktop2> desktop;
    bool headless = false;
    bool excelVisible = false;
    bool wordVisible = false;
    bool powerPointVisible = false;
    // The documents this session loaded, newest last: the active one when the office
    // does not say (hidden documents never become the desktop's current component).
    // Plain references, pruned when looked at: a WeakReference would export a listener
    // object that the office calls back on UNO's own threads.
    std::vector<lo::Reference<lo::css::frame::XModel>> loaded;
    // Hidden documents the system made for its own work: never the active one.
    std::vector<lo::Reference<lo::css::frame::XModel>> scratch;
    // Application.ScreenUpdating of the spreadsheet side, and the workbooks whose
    // controllers were locked when it went off (unlocked when it comes on).
    bool screenUpdating = true;
    std::vector<lo::Reference<lo::css::frame::XModel>> paintLocked;
    // The same for the word processor's documents.
    bool wordScreenUpdating = true;
    std::vector<lo::Reference<lo::css::frame::XModel>> wordPaintLocked;
};

} // namespace qv::office

namespace qv::office::lo {

using Session = LibreOfficeSuite::Session;

// The open documents that support `service`, in the desktop's order.
std::vector<Reference<css::frame::XModel>> DocumentsOf(Session& session, const char* service);
// The newest of those documents: the desktop's current one when it is of that kind, else
// the last one this session loaded, else the last one the desktop lists.
Reference<css::frame::XModel> ActiveDocumentOf(Session& session, const char* service);
// Loads `url` ("private:factory/scalc" for a new one) hidden unless `visible` (and never
// visible headless); checks the result supports `service`. A document loaded `readOnly`
// cannot be stored over its file and leaves no lock beside it. `filter` names the import
// filter when the file's kind is not the one LibreOffice would pick ("" lets it choose).
Reference<css::frame::XModel> LoadDocument(Session& session, const rtl::OUString& url, bool visible,
                                           const char* service, bool readOnly = false, const char* filter = "");
// Marks a document as the system's own scratch: it never counts as the active one.
void MarkScratch(Session& session, const Reference<css::frame::XModel>& model);
// The document already open from `path`, if any.
Reference<css::frame::XModel> FindOpenDocument(Session& session, const QString& path, const char* service);

// True when the text holds Chinese, Japanese or Korean characters, which the office draws
// in the text's Asian font (and size).
bool HasAsianText(const QString& text);

// Name, folder, save and close shared by workbooks and documents.
QString DocumentName(const Reference<css::frame::XModel>& model);
QString DocumentFolder(const Reference<css::frame::XModel>& model);
// Stores under `path` with the filter its extension names in `filters` ({"xlsx", filter},
// …); OfficeError for any other extension.
void StoreDocument(const Reference<css::frame::XModel>& model, const QString& path,
                   const std::vector<std::pair<QString, const char*>>& filters);
void CloseDocument(const Reference<css::frame::XModel>& model);
// Writes a copy to `path` with the named export filter; the document keeps its own file.
void StoreDocumentCopy(const Reference<css::frame::XModel>& model, const QString& path, const char* filter);
// Application.ScreenUpdating over the documents of one kind: off locks the controllers of
// every open document supporting `service` and remembers them in `locked`; on unlocks
// exactly those (documents closed meanwhile are passed over).
void SetPaintLocked(Session& session, const char* service, bool& flag,
                    std::vector<Reference<css::frame::XModel>>& locked, bool on);
// Throws OfficeError when the document was closed: its handles are dead.
void CheckOpen(const Reference<css::frame::XModel>& model);
// Shows or hides the document's windows (nothing headless).
void ShowDocument(Session& session, const Reference<css::frame::XModel>& model, bool visible);
// Opens the office's start centre when the office shows no window at all (hidden documents
// do not count), as LibreOffice itself does when its last window closes; an office with a
// window, or its start centre, on the screen is left as it is. Answers the X11 window of the
// start centre then shown (the one just opened, or one the user left open), 0 when none is
// (an office with other windows, a headless one, one without X11). Never throws: an office
// that refuses leaves the user where they were.
quint64 ShowStartCentre(Session& session);

css::beans::PropertyValue Property(const char* name, const css::uno::Any& value);

} // namespace qv::office::lo
