// What each batch operation does on the active page's working range.
#include "shapes/SelectSame.h"

#include "automation/draw/Document.h"
#include "automation/draw/Effects.h"
#include "automation/draw/Page.h"
#include "automation/draw/PowerClip.h"
#include "automation/draw/Shapes.h"
#include "common/B_CDRAction.h"
#include "host/A_CheckAppRun.h"
#include "platform/Keyboard.h"
#include "shapes/BatchArgs.h"
#include "shapes/C_ColorMode.h"
#include "shapes/C_ResizeReplace.h"

#include <QLabel>

using namespace Qt::Literals::StringLiterals;

namespace qv {

namespace {

// Shape query that matches guidelines, used with FindShapes.
const QString kGuidelines = u"@Type='guideline'"_s;

// If Work holds no guidelines, Work itself is returned. Otherwise they are removed from a Clone,
// not from Work.
draw::ShapeRange withoutGuidelines(const draw::ShapeRange& Work) {
    const draw::ShapeRange guides = Work.FindShapes(QString(), 0, false, kGuidelines);
    if (guides.Count() == 0)
        return Work;
    draw::ShapeRange rest = Work.Clone();
    rest.RemoveRange(guides);
    return rest;
}

} // namespace

// Dispatches on a.Operation and works on Work, except operations 20 to 23, which act on every
// shape of the active page. Numbers outside 1 to 23 do nothing.
void SelectSame::RunOperationOnPage(const BatchArgs& a, draw::ShapeRange Work) {
    const draw::Document doc = CDRActiveDoc;
    const draw::Page page = doc.ActivePage();
    // Denominator for ShowRunProgress. It counts all of Work, whatever subset a case actually
    // walks.
    const double total = Work.Count();
    // Lets the resize and replace helpers report progress in this window's LabelPro.
    const ProgressTarget resizeProgress{this, LabelPro};
    switch (a.Operation) {
    case 1:
    case 2: { // 删除裁剪框内容, 提取裁剪框内容
        // Only shapes with a non-null PowerClip are taken, looking inside groups when a.Recursive
        // is set.
        const draw::ShapeRange clips = Work.FindShapes(QString(), 0, a.Recursive, u"!@com.powerclip.IsNull"_s);
        qint32 done = 0;
        for (const draw::Shape& s : clips.items()) {
            // Holding Alt stops the loop between shapes. Shapes already handled keep their
            // changes.
            if (platform::IsAltDown())
                break;
            ShowRunProgress(++done, total);
            draw::PowerClip clip = s.PowerClip();
            if (clip.IsNull())
                continue;
            // Both operations extract the contents. Operation 1 then deletes them, and operation 2
            // leaves them out on the page.
            const draw::ShapeRange contents = clip.ExtractShapes();
            if (a.Operation == 1)
                contents.Delete();
        }
        break;
    }
    case 3: // 图片置入裁剪框
        // Guidelines are excluded, and anchor 0 is passed. Operation 7 uses the same helper with
        // a.Anchor instead.
        ResizeShapesToTarget(withoutGuidelines(Work), a.SizeMode, u"PowerClip"_s, a.TargetWidth, a.TargetHeight,
                             a.AutoRotate, a.FactorX, a.FactorY, 0, resizeProgress);
        break;
    case 4: { // 转换裁剪框内部位图
        qint32 done = 0;
        for (const draw::Shape& s : Work.items()) {
            ShowRunProgress(++done, total);
            ConvertPowerClipBitmaps(s, a.ImageType, a.Dithered, a.Transparent, a.Resolution, a.AntiAliasing,
                                    a.UseColorProfile, a.AlwaysOverprintBlack, a.OverprintBlackLimit);
        }
        break;
    }
    case 5: { // 转换位图
        qint32 done = 0;
        for (const draw::Shape& s : Work.items()) {
            ShowRunProgress(++done, total);
            s.ConvertToBitmapEx(a.ImageType, a.Dithered, a.Transparent, a.Resolution, a.AntiAliasing,
                                a.UseColorProfile, a.AlwaysOverprintBlack, a.OverprintBlackLimit);
        }
        break;
    }
    case 6: { // 替换对象
        draw::ShapeRange targets = withoutGuidelines(Work);
        // The replacement shapes are dropped from the targets, so none of them is replaced by the
        // set it belongs to.
        targets.RemoveRange(ReplaceRange);
        ReplaceShapes(targets, ReplaceRange, a.ReplaceMode, a.Random, a.DeleteTargets, a.Rotate, a.AlongPaths,
                      a.EqualGap, a.Gap, resizeProgress);
        break;
    }
    case 7: // 统一尺寸
        ResizeShapesToTarget(withoutGuidelines(Work), a.SizeMode, u"ChageSize"_s, a.TargetWidth, a.TargetHeight,
                             a.AutoRotate, a.FactorX, a.FactorY, a.Anchor, resizeProgress);
        break;
    case 8: // 设置角度
        // Each shape gets the same absolute angle. This loop shows no progress and does not check
        // for Alt.
        for (const draw::Shape& s : Work.items())
            s.SetRotationAngle(a.Angle);
        break;
    case 9: { // 打散特效
        const draw::ShapeRange effects = Work.FindShapes(
            QString(), 0, a.Recursive,
            u"@type='contour' or @type='extrude' or @type='Blend' or @type='dropshadow'"_s);
        qint32 done = 0;
        // Progress here is measured against the number of effect shapes found, not against total.
        for (const draw::Shape& g : effects.items()) {
            ShowRunProgress(++done, effects.Count());
            g.Effect().Separate();
        }
        break;
    }
    case 10: // 清除特效: contour, extrude, blend, drop shadow
        for (int kind : {6, 1, 0, 5})
            Work.ClearEffect(kind);
        break;
    case 11: // 设置矩形角半径
        for (const draw::Shape& r : Work.FindShapes(QString(), 0, a.Recursive, u"@type='rectangle'"_s).items())
            r.RectangleSetRadius(a.Radius);
        break;
    case 12: // 圆角/扇形角/倒角
        // Only these three captions act. Any other CornerKind leaves Work unchanged. The chamfer
        // uses a.Radius for both of its distances.
        if (a.CornerKind == u"圆角")
            Work.Fillet(a.Radius, true);
        else if (a.CornerKind == u"扇形角")
            Work.Scallop(a.Radius, true);
        else if (a.CornerKind == u"倒角")
            Work.Chamfer(a.Radius, a.Radius, true);
        break;
    case 13: // 符号转对象
        RevertSymbolsToShapes(Work);
        break;
    case 14:
    case 15:
    case 16: { // 转CMYK, 转RGB, 转灰度
        // 14 maps to CMYK, 15 to RGB and 16 to Gray, and the mode is applied to each shape one by
        // one.
        const QString mode = a.Operation == 14 ? u"CMYK"_s : a.Operation == 15 ? u"RGB"_s : u"Gray"_s;
        for (const draw::Shape& s : Work.items())
            ConvertShapeColorMode(s, mode);
        break;
    }
    case 17: // 随机大小
        RandomizeSizes(Work);
        break;
    case 18: // 随机颜色
        RandomizeColors(Work, a.Colors);
        break;
    case 19: // 顺序编号
        // The numbering is given the document's active layer.
        NumberShapes(Work, a.Numbering, doc.ActiveLayer());
        break;
    case 20: // 取消群组
        // Ungroups every shape on the active page, ignoring Work.
        page.Shapes().All().UngroupAll();
        break;
    case 21: { // 删除辅助线
        const draw::ShapeRange guides = page.Shapes().FindShapes(QString(), 0, true, kGuidelines);
        // Guidelines anywhere on the page, including inside groups, are unlocked before the Delete
        // call.
        guides.SetLocked(false);
        guides.Delete();
        break;
    }
    case 22: // 解锁页面对象
        page.UnlockAllShapes();
        break;
    case 23: // 解锁辅助线
        page.Shapes().FindShapes(QString(), 0, true, kGuidelines).SetLocked(false);
        break;
    // An unrecognised operation leaves the page untouched.
    default: break;
    }
}

} // namespace qv
