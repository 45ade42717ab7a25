// The drive list shows the mounted volumes and is skinned as a list-only combo box.
#include "shell/B_Skin.h"
#include "shell/B_SkinBitmaps.h"
#include "shell/B_SkinState.h"
#include "shell/DriveList.h"
#include "shell/SkinTestSupport.h"

#include <QStorageInfo>
#include <gtest/gtest.h>
#include <memory>

namespace qv {
namespace {
using namespace skintest;

// Counts only volumes that are both valid and ready. The list must hold exactly that many entries.
TEST(DriveList, ListsTheMountedVolumesAndIsSkinnedAsAListCombo) {
    auto form = std::make_unique<QWidget>();
    form->setGeometry(70, 70, 300, 100);
    auto* drives = new DriveList(form.get());
    drives->setGeometry(10, 10, 200, 22);

    qsizetype ready = 0;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
        ready += v.isValid() && v.isReady();
    EXPECT_EQ(drives->count(), ready);
    // SetDrive reports whether the path names a listed volume. The root's path must be found, and
    // an unknown path is refused. The check after Refresh shows that the earlier choice of the
    // root is still the selection.
    ASSERT_TRUE(drives->SetDrive(QStorageInfo::root().rootPath()));
    EXPECT_EQ(drives->Drive(), QStringLiteral("/"));
    EXPECT_TRUE(drives->currentText().startsWith(u'/'));
    EXPECT_FALSE(drives->SetDrive(QStringLiteral("/no/such/volume")));
    drives->Refresh();
    EXPECT_EQ(drives->Drive(), QStringLiteral("/")) << "the choice survives a refresh";

    ShowActive(form.get());
    ASSERT_EQ(SkinWindow(form.get()), 1);
    Pump(20);
    EXPECT_EQ(FamilyOf(drives), SkinFamily::ComboBox);
    // The pointer rests inside the box near its left edge, and the whole control must still turn
    // hot.
    Move(drives, QPoint(5, 10));
    EXPECT_EQ(FindSkinState(drives)->oldState, SkinHot) << "hot all over";
    const QImage look = Grab(drives);
    // The top-left pixel of the grabbed control is the skin's outline colour.
    EXPECT_EQ(look.pixel(0, 0), SkinOutline);
    form.reset();
}

} // namespace
} // namespace qv
