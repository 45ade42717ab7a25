/*
 * Every query of the platform::Spooler interface answers with nothing (no destinations, default,
 * options, printers, capabilities or jobs), and every change or action answers false. No member
 * keeps state, so one instance can serve any number of calls in any order, and a derived spooler
 * replaces only the answers its case tests.
 */
#pragma once
// A spooler with no printers that refuses every request: the base of the tests' spoolers,
// which override only what their case needs.
#include "platform/Spooler.h"

namespace qv::test {

class IdleSpooler : public platform::Spooler {
public:
    QStringList Destinations() override { return {}; }
    QString UserDefault() override { return {}; }
    bool SetUserDefault(const QString&) override { return false; }
    std::optional<platform::SpoolerOptions> UserOptions(const QString&) override { return std::nullopt; }
    bool SetUserOptions(const QString&, const platform::SpoolerOptions&) override { return false; }
    platform::SpoolerPrinter Printer(const QString&) override { return {}; }
    std::vector<platform::SpoolerPrinter> Printers() override { return {}; }
    platform::SpoolerCapabilities Capabilities(const QString&) override { return {}; }
    bool CanAdminister(const QString&) override { return false; }
    // The int* out-parameter is never written.
    std::vector<platform::SpoolerJob> Jobs(const QString&, int*) override { return {}; }
    // The count is -1 rather than 0, although Jobs answers with an empty list.
    int JobCount(const QString&) override { return -1; }
    bool PausePrinter(const QString&) override { return false; }
    bool ResumePrinter(const QString&) override { return false; }
    bool PurgeJobs(const QString&) override { return false; }
    bool HoldJob(const QString&, int) override { return false; }
    bool ReleaseJob(const QString&, int) override { return false; }
    bool RestartJob(const QString&, int) override { return false; }
    bool CancelJob(const QString&, int) override { return false; }
    bool SetJobPriority(const QString&, int, int) override { return false; }
    // Nothing is printed: the result is 0 and the QString* out-parameter is left as the caller had
    // it.
    int PrintFile(const QString&, const QString&, const QString&, const platform::SpoolerOptions&,
                  QString*) override {
        return 0;
    }
};

} // namespace qv::test
