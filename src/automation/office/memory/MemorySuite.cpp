/*
 * A test office whose state lives in one shared OfficeState, started lazily on the first attach to
 * any of the three programs. The app objects that the attach methods return share that state.
 * Shutdown marks every book, document and show closed and the state ended, then drops this suite's
 * pointer, so handles still held refuse further use, and the next attach starts a fresh instance.
 */
#include "automation/office/memory/MemorySuite.h"

#include "automation/office/memory/MemoryModel.h"
#include "automation/office/memory/MemoryPresentation.h"
#include "automation/office/memory/MemorySpreadsheet.h"
#include "automation/office/memory/MemoryWordProcessor.h"

namespace qv::office {

MemorySuite::MemorySuite() = default;

MemorySuite::~MemorySuite() { Shutdown(); }

// m_started counts each new state, so a restart after Shutdown counts again.
std::shared_ptr<memory::OfficeState> MemorySuite::running() {
    if (!m_state) {
        m_state = std::make_shared<memory::OfficeState>();
        ++m_started;
    }
    return m_state;
}

ExcelAppPtr MemorySuite::AttachExcel() { return memory::MakeExcelApp(running()); }

WordAppPtr MemorySuite::AttachWord() { return memory::MakeWordApp(running()); }

PowerPointAppPtr MemorySuite::AttachPowerPoint() { return memory::MakePowerPointApp(running()); }

// A file is matched by its saved folder plus name against the cleaned path. Unsaved books and
// documents have an empty path and are skipped.
bool MemorySuite::HoldsFile(const QString& path) const {
    if (!m_state)
        return false;
    const QString file = memory::CleanFilePath(path);
    for (const auto& b : m_state->books)
        if (!b->path.isEmpty() && b->path + u'/' + b->name == file)
            return true;
    for (const auto& d : m_state->docs)
        if (!d->path.isEmpty() && d->path + u'/' + d->name == file)
            return true;
    for (const auto& s : m_state->shows)
        if (s->path + u'/' + s->name == file)
            return true;
    return false;
}

void MemorySuite::Shutdown() {
    if (!m_state)
        return;
    // Handles that callers still hold must fail from now on, as with a closed program.
    for (const auto& b : m_state->books)
        b->closed = true;
    for (const auto& d : m_state->docs)
        d->closed = true;
    for (const auto& s : m_state->shows)
        s->closed = true;
    // ended is what app objects check, since they keep their own pointer to the state after it is
    // reset here.
    m_state->ended = true;
    m_state.reset();
}

} // namespace qv::office
