// Qt's own buttons speak the user's language.
#include "platform/Translations.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace qv;

TEST(Translations, QtsOwnButtonsAreChinese) {
    EXPECT_EQ(platform::ProgramLocale(QLocale(QLocale::English, QLocale::UnitedStates)).name(),
              QStringLiteral("zh_CN"));
    EXPECT_EQ(platform::ProgramLocale(QLocale(QLocale::Chinese, QLocale::Taiwan)).name(), QStringLiteral("zh_TW"));

    ASSERT_TRUE(platform::InstallQtTranslations()) << "Qt's translations missing: ./dev.sh installs them";
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Save);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    EXPECT_EQ(box.button(QDialogButtonBox::Save)->text(), QStringLiteral("保存"));
    EXPECT_EQ(box.button(QDialogButtonBox::Ok)->text(), QStringLiteral("确定"));
}
