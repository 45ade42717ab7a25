#pragma once
// What one batch run reads from the parameters dialog, converted once before the undo
// group opens, so that a box the run cannot read ends it before anything changes.
#include "shapes/C_BatchOperations.h"

#include <QString>
#include <QtGlobal>

namespace qv {

struct BatchArgs {
    QString Name;
    int Operation = 0;      // BatchOperationNumber
    bool Recursive = false; // 检查群组 of the batch page

    // 图片置入裁剪框 and 统一尺寸 (ResizeShapesToTarget)
    QString SizeMode;
    double TargetWidth = 0, TargetHeight = 0;
    double FactorX = 1, FactorY = 1;
    bool AutoRotate = false;
    qint32 Anchor = 0;

    // 转换位图 and 转换裁剪框内部位图 (ConvertToBitmapEx, in the host's order)
    int ImageType = 5;
    bool Dithered = false, Transparent = false;
    qint32 Resolution = 300;
    int AntiAliasing = 1;
    bool UseColorProfile = true, AlwaysOverprintBlack = false;
    qint32 OverprintBlackLimit = 95;

    // 替换对象 (ReplaceShapes)
    QString ReplaceMode;
    bool Random = false, DeleteTargets = false, Rotate = false, AlongPaths = false, EqualGap = false;
    double Gap = 0;

    double Angle = 0;     // 设置角度
    qint32 Radius = 0;    // corners, whole millimetres
    QString CornerKind;   // 圆角, 扇形角, 倒角
    NumberingSettings Numbering;
    RandomColorSettings Colors;
};

} // namespace qv
