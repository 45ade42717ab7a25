#pragma once
// The in-memory office: the spreadsheet, word processor and presentation program as plain
// data in this process, for tests. Files are its own JSON format, and it opens only files
// it saved itself; of a presentation file it reads just the list of slides.
#include "automation/office/OfficeSuite.h"

namespace qv::office {

namespace memory {
struct OfficeState;
}

class MemorySuite : public OfficeSuite {
public:
    MemorySuite();
    ~MemorySuite() override;

    // The running instance; the first attach starts one (with no documents).
    ExcelAppPtr AttachExcel() override;
    WordAppPtr AttachWord() override;
    PowerPointAppPtr AttachPowerPoint() override;
    bool HoldsFile(const QString& path) const override;

    bool Running() const { return m_state != nullptr; }
    // How many instances attaching has started so far.
    int StartedInstances() const { return m_started; }
    // Ends the running instance, as when the user quits the office program.
    void Shutdown();

private:
    std::shared_ptr<memory::OfficeState> running();

    std::shared_ptr<memory::OfficeState> m_state;
    int m_started = 0;
};

} // namespace qv::office
