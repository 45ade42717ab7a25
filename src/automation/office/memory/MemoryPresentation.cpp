/*
 * Provides the PowerPoint side of the in-memory office, where a presentation is only a name, a
 * path and a slide count. The count is read from an ODF or OOXML zip package, or from the model's
 * own JSON. The application handle and the presentation handles share the OfficeState and ShowNode
 * through shared pointers. Each call first checks that the office has not ended, or that the
 * presentation is not closed, and throws OfficeError otherwise.
 */
#include "automation/office/memory/MemoryPresentation.h"

#include "automation/office/OfficeError.h"
#include "automation/office/ZipReader.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace qv::office::memory {

namespace {

// Marked noreturn so that a value-returning function can end on it.
[[noreturn]] void refuse(const QString& why) { throw OfficeError(why); }

// Counts the start tags `tag` in an XML part (slides are empty-bodied or not, either way
// one start tag each).
int countTags(const QByteArray& xml, const QByteArray& tag) {
    int count = 0;
    for (qsizetype at = xml.indexOf(tag); at >= 0; at = xml.indexOf(tag, at + tag.size())) {
        // A tag at the very end of the data counts as closed. Otherwise the next character must
        // end the name, so "<p:sldIdLst" is not counted when looking for "<p:sldId", while in
        // "<p:sldId id=\"256\"/>" the space ends it.
        const char next = at + tag.size() < xml.size() ? xml[at + tag.size()] : '>';
        if (next == ' ' || next == '>' || next == '/' || next == '\n' || next == '\t' || next == '\r')
            ++count;
    }
    return count;
}

class MemoryPresentation final : public Presentation {
public:
    explicit MemoryPresentation(std::shared_ptr<ShowNode> show) : m_show(std::move(show)) {}

    QString Name() const override { return live().name; }
    QString Path() const override { return live().path; }
    int SlidesCount() const override { return live().slides; }
    // Marking the node makes every other handle on it refuse from then on. The node also leaves
    // the office's list, so opening the file again reads it as a new node.
    void Close() override {
        live();
        m_show->closed = true;
        if (const auto state = m_show->office.lock())
            std::erase(state->shows, m_show);
    }
    void ExportPdf(const QString&, PresentationPdf) override {
        live();
        refuse(CannotLayOutText());
    }
    // The model keeps only the count, so the outline is that many default slides.
    std::vector<SlideOutline> Outline() const override { return std::vector<SlideOutline>(size_t(live().slides)); }

private:
    const ShowNode& live() const {
        if (m_show->closed)
            refuse(QStringLiteral("演示文稿已关闭"));
        return *m_show;
    }

    std::shared_ptr<ShowNode> m_show;
};

class MemoryPowerPointApp final : public PowerPointApp {
public:
    explicit MemoryPowerPointApp(std::shared_ptr<OfficeState> state) : m_state(std::move(state)) {}

    bool Visible() const override { return live()->powerPointVisible; }
    void SetVisible(bool visible) override { live()->powerPointVisible = visible; }

    std::vector<PresentationPtr> Presentations() const override {
        std::vector<PresentationPtr> shows;
        for (const auto& s : live()->shows)
            shows.push_back(std::make_shared<MemoryPresentation>(s));
        return shows;
    }
    PresentationPtr OpenPresentation(const QString& path) override {
        const QString file = CleanFilePath(path);
        // An open presentation is matched by its clean folder and file name; otherwise the file is
        // read again.
        for (const auto& s : live()->shows)
            if (s->path + u'/' + s->name == file)
                return std::make_shared<MemoryPresentation>(s);
        return OpenPresentationReadOnly(file);
    }
    PresentationPtr OpenPresentationReadOnly(const QString& path) override {
        const QString file = CleanFilePath(path);
        auto show = ReadShowFile(file);
        // The file is read before the office is touched, so a file that fails to read adds nothing
        // to the list.
        NameAfterFile(*show, file);
        show->office = m_state;
        live()->shows.push_back(show);
        return std::make_shared<MemoryPresentation>(show);
    }

private:
    const std::shared_ptr<OfficeState>& live() const {
        if (m_state->ended)
            refuse(QStringLiteral("办公程序已关闭"));
        return m_state;
    }

    std::shared_ptr<OfficeState> m_state;
};

} // namespace

std::shared_ptr<ShowNode> ReadShowFile(const QString& path) {
    auto show = std::make_shared<ShowNode>();
    // The ODF package is tried first, then OOXML; a path that yields neither entry must hold the
    // model's JSON.
    if (const auto content = ReadZipEntry(path, QStringLiteral("content.xml"))) {
        show->slides = countTags(*content, "<draw:page");
    } else if (const auto presentation = ReadZipEntry(path, QStringLiteral("ppt/presentation.xml"))) {
        show->slides = countTags(*presentation, "<p:sldId");
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            refuse(QStringLiteral("无法打开文件：%1").arg(path));
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        if (root.value(u"kind").toString() != QLatin1String("quorvilla-memory-presentation"))
            refuse(QStringLiteral("文件格式无法识别：%1").arg(path));
        // A missing slides value reads as 0.
        show->slides = root.value(u"slides").toInt();
    }
    return show;
}

PowerPointAppPtr MakePowerPointApp(const std::shared_ptr<OfficeState>& state) {
    return std::make_shared<MemoryPowerPointApp>(state);
}

} // namespace qv::office::memory
