/*
 * Tests the registry helpers that work from names and codes alone: root names to handles,
 * splitting a path into root and subkey, error texts, and listing, which finds no registry here.
 */
#include "common/B_Registry.h"

#include <gtest/gtest.h>

using namespace qv;

namespace {

TEST(Registry, RootKeysByExactName) {
    // Names match exactly, with case and blanks counting. Any other name answers 0.
    struct { const char* name; quint32 handle; } cases[] = {
        {"HKEY_CLASSES_ROOT", 0x80000000u},     {"HKEY_CURRENT_USER", 0x80000001u},
        {"HKEY_LOCAL_MACHINE", 0x80000002u},    {"HKEY_USERS", 0x80000003u},
        {"HKEY_PERFORMANCE_DATA", 0x80000004u}, {"HKEY_CURRENT_CONFIG", 0x80000005u},
        {"HKEY_DYN_DATA", 0x80000006u},         {"hkey_users", 0},
        {"HKEY_USERS ", 0},                     {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetRootKeyHandle(c.name), qint32(c.handle)) << c.name;
}

TEST(Registry, PathsSplitIntoRootAndSubkey) {
    // A leading "My Computer\" is dropped only in that exact case. A first component starting with
    // HKEY_ sets the root and is removed, so an unknown HKEY_ name sets 0 but is still stripped.
    // Otherwise the root keeps the value it had, 7 here.
    struct { const char* path; qint32 rootBefore; const char* pathAfter; quint32 rootAfter; } cases[] = {
        {"My Computer\\HKEY_CURRENT_USER\\Software\\X", 7, "Software\\X", 0x80000001u},
        {"HKEY_USERS", 7, "", 0x80000003u},
        {"Software\\X", 7, "Software\\X", 7},
        {"My Computer\\Software\\X", 7, "Software\\X", 7},
        {"my computer\\HKEY_USERS", 7, "my computer\\HKEY_USERS", 7},
        {"HKEY_NOSUCH\\A\\B", 7, "A\\B", 0},
        {"HKEY_LOCAL_MACHINE\\", 7, "", 0x80000002u},
    };
    for (const auto& c : cases) {
        QString path = QString::fromUtf8(c.path);
        qint32 root = c.rootBefore;
        SplitRegistryPath(path, root);
        EXPECT_EQ(path, QString::fromUtf8(c.pathAfter)) << c.path;
        EXPECT_EQ(root, qint32(c.rootAfter)) << c.path;
    }
}

TEST(Registry, ErrorTexts) {
    // Several codes share one text. Unknown codes have their number appended, with a space before
    // non-negative numbers and none before -5.
    struct { qint32 code; const char* text; } cases[] = {
        {2, "Bad Key Name!"},
        {1010, "Bad Key Name!"},
        {4, "Can't Read Key"},
        {1012, "Can't Read Key"},
        {5, "Access to this key is denied."},
        {8, "Out of memory"},
        {14, "Out of memory"},
        {87, "Invalid Parameter"},
        {234, "Error - There is more data than the buffer can handle!"},
        {1009, "The Registry Database is corrupt!"},
        {1015, "The Registry Database is corrupt!"},
        {1011, "Can't Open Key"},
        {1013, "Can't Write Key"},
        {99, "Undefined Key Error Code 99!"},
        {0, "Undefined Key Error Code 0!"},
        {-5, "Undefined Key Error Code-5!"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetRegistryErrorText(c.code), c.text) << c.code;
}

// Listing fails, yet the path is still split, and the caller's lists keep their old contents.
TEST(Registry, ListingFindsNoRegistry) {
    QString path = "My Computer\\HKEY_CURRENT_USER\\Software\\X";
    QStringList names{"kept"}, values{"kept"};
    EXPECT_FALSE(ListRegistryValues(path, names, values));
    EXPECT_EQ(path, "Software\\X");
    EXPECT_EQ(names, QStringList{"kept"});
    EXPECT_EQ(values, QStringList{"kept"});
}

} // namespace
