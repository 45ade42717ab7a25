#include "common/UserDataNotice.h"

#include "platform/Ui.h"
#include "platform/core/ProgramFolder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

namespace qv {

QString UserDataNotice(const ShippedSettingsResult& prepared) {
    QString consequence;
    switch (prepared.state) {
    case ShippedSettingsResult::Ready:
        return {};
    case ShippedSettingsResult::Renewed:
        consequence = QStringLiteral("程序已用自带的设置新建了设置数据库：热键和各项设置恢复为默认值，以前的计划、"
                                     "收藏和模板不在其中；本次运行中的更改照常保存。如果您有设置数据库的备份，"
                                     "可以在退出程序后用它替换新建的设置数据库。");
        break;
    case ShippedSettingsResult::NotUpdated:
        consequence = QStringLiteral("您已有的设置和数据全部保留，照常使用；新版本增加的设置这次没有并入，"
                                     "程序下次启动时会再试。");
        break;
    case ShippedSettingsResult::ReadOnly:
        consequence = QStringLiteral("已有的设置照常使用，热键、计划和收藏都在；但本次运行中的更改"
                                     "（新建的计划、收藏和模板，修改的设置，图标栏的位置）都不会保存。");
        break;
    case ShippedSettingsResult::NoCopy:
        consequence = QStringLiteral("本次运行没有可用的设置数据库：热键不能使用，各项设置用默认值；"
                                     "新建的计划、收藏和模板，以及修改的设置，都不会保存。");
        if (QFileInfo::exists(platform::SettingsFilePath()))
            consequence += QStringLiteral("已有的设置数据库文件保持原样，没有被改动。");
        break;
    }
    return prepared.problem + QStringLiteral("\r\n\r\n") + consequence;
}

void TellUserDataProblem(const ShippedSettingsResult& prepared) {
    const QString text = UserDataNotice(prepared);
    if (text.isEmpty())
        return;
    std::fprintf(stderr, "%s\n", prepared.problem.toUtf8().constData());
    QTimer::singleShot(0, QCoreApplication::instance(),
                       [text] { platform::ui().MsgBox(text, platform::vbExclamation); });
}

} // namespace qv
