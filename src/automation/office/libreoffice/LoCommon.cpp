/*
 * Implements the backend's shared document handling against the office's desktop: finding the open
 * documents of one kind, choosing the active one, loading, storing and closing them, and showing
 * their windows. The session's loaded and scratch lists are filled by LoadDocument and MarkScratch
 * and trimmed to documents still open each time ActiveDocumentOf runs. Most UNO calls go through
 * Uno, so UNO exceptions reach callers as OfficeError; SetPaintLocked's unlocking, CheckOpen and
 * ShowStartCentre catch them themselves. Paths are compared through SameFileKey, so one file
 * opened under two spellings is still found.
 */
#include "automation/office/libreoffice/LoCommon.h"

#include "automation/office/libreoffice/OfficePaths.h"

#include <com/sun/star/awt/SystemDependentXWindow.hpp>
#include <com/sun/star/awt/XSystemDependentWindowPeer.hpp>
#include <com/sun/star/awt/XWindow.hpp>
#include <com/sun/star/awt/XWindow2.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/frame/DispatchHelper.hpp>
#include <com/sun/star/frame/XComponentLoader.hpp>
#include <com/sun/star/frame/XDispatchProvider.hpp>
#include <com/sun/star/frame/XController.hpp>
#include <com/sun/star/frame/XFrame.hpp>
#include <com/sun/star/frame/XFrames.hpp>
#include <com/sun/star/frame/XFramesSupplier.hpp>
#include <com/sun/star/lang/SystemDependent.hpp>
#include <com/sun/star/frame/XStorable.hpp>
#include <com/sun/star/frame/XTitle.hpp>
#include <com/sun/star/lang/XServiceInfo.hpp>
#include <com/sun/star/util/XCloseable.hpp>
#include <com/sun/star/util/XModifiable.hpp>
#include <rtl/process.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace qv::office::lo {

using rtl::OUString;

OUString FileUrl(const QString& path) { return toOU(OfficeFileUrl(path)); }

QString LocalPath(const OUString& url) { return OfficeLocalPath(toQ(url)); }

// A path to a missing file has no canonical form, so it falls back to the cleaned absolute path:
// /tmp/a/../b.xlsx with no such file gives /tmp/b.xlsx.
QString SameFileKey(const QString& path) {
    const QFileInfo file(path);
    const QString real = file.canonicalFilePath();
    return real.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : real;
}

css::beans::PropertyValue Property(const char* name, const css::uno::Any& value) {
    css::beans::PropertyValue p;
    p.Name = OUString::createFromAscii(name);
    p.Value = value;
    return p;
}

namespace {

// False for a null object or one without XServiceInfo, since the query then gives an empty
// reference.
bool supports(const Reference<css::uno::XInterface>& object, const char* service) {
    Reference<css::lang::XServiceInfo> info(object, UNO_QUERY);
    return info.is() && info->supportsService(OUString::createFromAscii(service));
}

// LibreOffice reads a file it cannot recognise as plain text; a damaged .docx or .xlsx
// would then open as a text of its bytes.
bool loadedAsPlainText(const Reference<css::frame::XModel>& model, const OUString& url) {
    const QString path = LocalPath(url);
    const QString extension = QFileInfo(path).suffix().toLower();
    // Only a local file with an extension other than txt or csv is checked: a new document from a
    // private: URL has no local path, and plain text is what those extensions ask for.
    if (path.isEmpty() || extension == u"txt" || extension == u"csv" || extension.isEmpty())
        return false;
    OUString filter;
    for (const auto& arg : model->getArgs())
        if (arg.Name == "FilterName")
            arg.Value >>= filter;
    // The import filter chosen is read back from the model's load arguments; a name starting with
    // Text marks the plain-text import, so report.xlsx opened that way counts as damaged.
    return filter.startsWith("Text");
}

bool sameModel(const Reference<css::frame::XModel>& a, const Reference<css::frame::XModel>& b) {
    // Interface identity: UNO compares the objects behind the references.
    return a == b;
}

} // namespace

namespace {

// Every open document, newest first as the desktop lists them.
std::vector<Reference<css::frame::XModel>> allDocuments(Session& session) {
    std::vector<Reference<css::frame::XModel>> models;
    // The components can include objects that are not models; the UNO_QUERY below gives an empty
    // reference for them and they are skipped.
    Reference<css::container::XEnumeration> all = session.desktop->getComponents()->createEnumeration();
    while (all->hasMoreElements()) {
        Reference<css::frame::XModel> model(all->nextElement(), UNO_QUERY);
        if (model.is())
            models.push_back(model);
    }
    return models;
}

} // namespace

std::vector<Reference<css::frame::XModel>> DocumentsOf(Session& session, const char* service) {
    return Uno([&] {
        std::vector<Reference<css::frame::XModel>> models;
        for (const auto& model : allDocuments(session))
            if (supports(model, service))
                models.push_back(model);
        // The desktop lists the newest first; the system's lists run oldest first.
        std::reverse(models.begin(), models.end());
        return models;
    });
}

Reference<css::frame::XModel> ActiveDocumentOf(Session& session, const char* service) {
    return Uno([&]() -> Reference<css::frame::XModel> {
        // The desktop's current component wins when it is of the asked kind; hidden documents
        // never become it, hence the fallbacks below.
        Reference<css::frame::XModel> current(session.desktop->getCurrentComponent(), UNO_QUERY);
        if (current.is() && supports(current, service))
            return current;
        const auto all = allDocuments(session);
        const auto isOpen = [&](const Reference<css::frame::XModel>& model) {
            return std::any_of(all.begin(), all.end(), [&](const auto& m) { return sameModel(m, model); });
        };
        // Documents closed since the last look are dropped from both session lists here, so the
        // plain references do not pile up.
        std::erase_if(session.loaded, [&](const auto& model) { return !isOpen(model); });
        std::erase_if(session.scratch, [&](const auto& model) { return !isOpen(model); });
        const auto scratch = [&](const Reference<css::frame::XModel>& model) {
            return std::any_of(session.scratch.begin(), session.scratch.end(),
                               [&](const auto& m) { return sameModel(m, model); });
        };
        // Walking loaded from the back finds the newest document this session loaded; scratch
        // documents are passed over in both searches.
        for (auto it = session.loaded.rbegin(); it != session.loaded.rend(); ++it)
            if (supports(*it, service) && !scratch(*it))
                return *it;
        // allDocuments lists newest first, so the first match is the newest open one; an empty
        // reference comes back when none matches.
        for (const auto& model : all)
            if (supports(model, service) && !scratch(model))
                return model;
        return {};
    });
}

Reference<css::frame::XModel> LoadDocument(Session& session, const OUString& url, bool visible,
                                           const char* service, bool readOnly, const char* filter) {
    return Uno([&] {
        Reference<css::frame::XComponentLoader> loader(session.desktop, UNO_QUERY_THROW);
        // Headless always hides, whatever visible says.
        const bool hidden = session.headless || !visible;
        std::vector<css::beans::PropertyValue> props{Property("Hidden", css::uno::Any(hidden))};
        if (readOnly)
            props.push_back(Property("ReadOnly", css::uno::Any(true)));
        // The empty default string leaves FilterName out, so the office picks the import filter
        // itself.
        if (*filter)
            props.push_back(Property("FilterName", css::uno::Any(OUString::createFromAscii(filter))));
        const css::uno::Sequence<css::beans::PropertyValue> args(props.data(), sal_Int32(props.size()));
        // _blank opens the document in a new frame rather than reusing one.
        Reference<css::frame::XModel> model(loader->loadComponentFromURL(url, OUString("_blank"), 0, args),
                                            UNO_QUERY);
        if (!model.is())
            throw OfficeError(QStringLiteral("LibreOffice 无法打开：") + toQ(url));
        // A document of the wrong kind, or one imported as plain text, is closed before the error
        // so no hidden copy stays open.
        if (!supports(model, service)) {
            CloseDocument(model);
            throw OfficeError(QStringLiteral("文件的类型不对：") + toQ(url));
        }
        if (loadedAsPlainText(model, url)) {
            CloseDocument(model);
            throw OfficeError(QStringLiteral("文件已损坏或不是它的扩展名所说的文档：") + toQ(url));
        }
        // Recorded so ActiveDocumentOf can find it even while hidden; only documents passing every
        // check above get here.
        session.loaded.push_back(model);
        return model;
    });
}

void MarkScratch(Session& session, const Reference<css::frame::XModel>& model) {
    // Stays listed until ActiveDocumentOf finds the document closed.
    session.scratch.push_back(model);
}

Reference<css::frame::XModel> FindOpenDocument(Session& session, const QString& path, const char* service) {
    // Both sides go through SameFileKey, so a link and its target match; documents without a local
    // file, such as new unsaved ones, give an empty path and are skipped, and the first match in
    // DocumentsOf order, oldest first, is returned.
    const QString wanted = SameFileKey(path);
    for (const auto& model : DocumentsOf(session, service)) {
        const QString open = Uno([&] { return LocalPath(model->getURL()); });
        if (!open.isEmpty() && SameFileKey(open) == wanted)
            return model;
    }
    return {};
}

QString DocumentName(const Reference<css::frame::XModel>& model) {
    return Uno([&] {
        // A document with a local file is named by its file name; one without, such as a new
        // unsaved one, by its title.
        const QString path = LocalPath(model->getURL());
        if (!path.isEmpty())
            return QFileInfo(path).fileName();
        Reference<css::frame::XTitle> title(model, UNO_QUERY_THROW);
        return toQ(title->getTitle());
    });
}

bool HasAsianText(const QString& text) {
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        // Besides these blocks any surrogate half counts, so every character outside the Basic
        // Multilingual Plane is taken as Asian.
        if ((u >= 0x2E80 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7AF) || (u >= 0xF900 && u <= 0xFAFF) ||
            (u >= 0xFF00 && u <= 0xFFEF) || ch.isSurrogate())
            return true;
    }
    return false;
}

QString DocumentFolder(const Reference<css::frame::XModel>& model) {
    return Uno([&] {
        const QString path = LocalPath(model->getURL());
        // Empty for a document without a local file.
        return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
    });
}

void StoreDocument(const Reference<css::frame::XModel>& model, const QString& path,
                   const std::vector<std::pair<QString, const char*>>& filters) {
    // The extension is lowercased, so Book.XLSX matches an xlsx entry; when several entries name
    // it, the last one wins.
    const QString extension = QFileInfo(path).suffix().toLower();
    const char* filter = nullptr;
    for (const auto& [ext, name] : filters)
        if (ext == extension)
            filter = name;
    // Checked before any UNO call, so an unknown extension leaves the document untouched.
    if (!filter)
        throw OfficeError(QStringLiteral("不支持保存为这种文件：") + path);
    Uno([&] {
        Reference<css::frame::XStorable> storable(model, UNO_QUERY_THROW);
        const css::beans::PropertyValue props[] = {
            Property("FilterName", css::uno::Any(OUString::createFromAscii(filter))),
            Property("Overwrite", css::uno::Any(true))};
        const css::uno::Sequence<css::beans::PropertyValue> args(props, 2);
        // storeAsURL moves the document to the new file: later saves, DocumentName and
        // DocumentFolder follow path.
        storable->storeAsURL(FileUrl(path), args);
    });
}

void CloseDocument(const Reference<css::frame::XModel>& model) {
    Uno([&] {
        // Unsaved changes are dropped on purpose: the system closes without saving, and an
        // office without windows could not ask anyway.
        Reference<css::util::XModifiable> modifiable(model, UNO_QUERY);
        if (modifiable.is())
            modifiable->setModified(false);
        Reference<css::util::XCloseable> closeable(model, UNO_QUERY_THROW);
        closeable->close(true);
    });
}

void StoreDocumentCopy(const Reference<css::frame::XModel>& model, const QString& path, const char* filter) {
    Uno([&] {
        Reference<css::frame::XStorable> storable(model, UNO_QUERY_THROW);
        const css::beans::PropertyValue props[] = {
            Property("FilterName", css::uno::Any(OUString::createFromAscii(filter))),
            Property("Overwrite", css::uno::Any(true))};
        // storeToURL writes the copy only; the model's URL, and so DocumentName and
        // DocumentFolder, stay as they were.
        storable->storeToURL(FileUrl(path), css::uno::Sequence<css::beans::PropertyValue>(props, 2));
    });
}

void SetPaintLocked(Session& session, const char* service, bool& flag,
                    std::vector<Reference<css::frame::XModel>>& locked, bool on) {
    // Setting the state it already has does nothing, so repeated calls lock or unlock each
    // document once.
    if (on == flag)
        return;
    flag = on;
    // on false means screen updating off: each open document of the kind is locked and remembered;
    // documents opened later are not in the list.
    if (!on) {
        for (const auto& model : DocumentsOf(session, service)) {
            Uno([&] { model->lockControllers(); });
            locked.push_back(model);
        }
        return;
    }
    // exchange empties the remembered list before unlocking, so the next off starts from an empty
    // list even when an unlock fails.
    for (const auto& model : std::exchange(locked, {})) {
        try {
            model->unlockControllers();
        } catch (const css::uno::Exception&) {
            // Closed while screen updating was off: nothing left to unlock.
        }
    }
}

void CheckOpen(const Reference<css::frame::XModel>& model) {
    try {
        // A closed (disposed) document refuses every call; this one is cheap.
        model->getURL();
    } catch (const css::uno::Exception&) {
        throw OfficeError(QStringLiteral("文档已关闭"));
    }
}

void ShowDocument(Session& session, const Reference<css::frame::XModel>& model, bool visible) {
    // A headless office has no windows to show or hide.
    if (session.headless)
        return;
    Uno([&] {
        Reference<css::frame::XController> controller = model->getCurrentController();
        // A document without a controller has no window and is left as it is.
        if (!controller.is())
            return;
        Reference<css::frame::XFrame> frame = controller->getFrame();
        if (frame.is() && frame->getContainerWindow().is())
            frame->getContainerWindow()->setVisible(visible);
    });
}

namespace {

// The X11 window of a start centre the office shows (its frame's controller is the start
// module), 0 when it shows none.
quint64 shownStartCentre(Session& session) {
    Reference<css::frame::XFramesSupplier> supplier(session.desktop, UNO_QUERY_THROW);
    Reference<css::frame::XFrames> frames = supplier->getFrames();
    // Only a visible container window of a frame whose controller is the start module counts; the
    // first one yielding an X11 handle is answered.
    for (sal_Int32 i = 0; i < frames->getCount(); ++i) {
        Reference<css::frame::XFrame> frame(frames->getByIndex(i), UNO_QUERY);
        if (!frame.is() || !supports(frame->getController(), "com.sun.star.frame.StartModule"))
            continue;
        Reference<css::awt::XWindow2> window(frame->getContainerWindow(), UNO_QUERY);
        Reference<css::awt::XSystemDependentWindowPeer> peer(window, UNO_QUERY);
        if (!window.is() || !peer.is() || !window->isVisible())
            continue;
        // getWindowHandle is passed this process's 16-byte global id as its process identifier.
        css::uno::Sequence<sal_Int8> process(16);
        rtl_getGlobalProcessId(reinterpret_cast<sal_uInt8*>(process.getArray()));
        css::awt::SystemDependentXWindow system;
        // Off X11 the answer holds no SystemDependentXWindow, the extraction fails and the loop
        // goes on, ending in 0.
        if (peer->getWindowHandle(process, css::lang::SystemDependent::SYSTEM_XWINDOW) >>= system)
            return quint64(system.WindowHandle);
    }
    return 0;
}

} // namespace

quint64 ShowStartCentre(Session& session) {
    // Headless means no windows, so no start centre either.
    if (session.headless)
        return 0;
    try {
        // The office's own command: it makes a start centre only when no window of the
        // office is visible and none is shown already, so it never doubles one.
        Reference<css::frame::XDispatchProvider> desktop(session.desktop, UNO_QUERY_THROW);
        css::frame::DispatchHelper::create(session.context)
            ->executeDispatch(desktop, OUString(".uno:ShowStartModule"), OUString("_default"), 0, {});
        // Read back after the dispatch, so a start centre the user left open is answered as well
        // as a new one.
        return shownStartCentre(session);
    } catch (const css::uno::Exception& e) {
        // Logged the way Uno logs, but swallowed: the caller gets 0 instead of an OfficeError.
        qWarning("UNO: %s", qUtf8Printable(toQ(e.Message)));
        return 0;
    }
}

} // namespace qv::office::lo
