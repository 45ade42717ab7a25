#pragma once
// A temporary program folder holding a fresh copy of the built settings database.
// The scripted Ui is installed for the test's lifetime.
#include "support/ScriptedUi.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace qv::test {

class ProgramFolderFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Path of a file inside the program folder.
    QString pathOf(const QString& name) const;
    // Removes the settings database (tests of the missing-database roads).
    void removeDatabase();
    // Runs one SQL statement on the test's database with bound values.
    void execSql(const QString& sql, const QVariantList& values = {});
    // First column of the first row of a query, or an invalid QVariant.
    QVariant queryValue(const QString& sql, const QVariantList& values = {});

    std::unique_ptr<QTemporaryDir> dir;
    ScriptedUi* ui = nullptr; // owned by platform::ui()
};

} // namespace qv::test
