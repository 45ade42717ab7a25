/*
 * Keeps the title, hover text and window name of each main-window icon in one table indexed by
 * icon position, and answers lookups by index. Each lookup returns an empty string for an index
 * outside 0 to QVIconCount - 1. The last icon's hover text is completed at call time with the
 * configured maker web address.
 */
#include "shell/QVIconTable.h"

#include "common/B_ADODB.h"

namespace qv {

namespace {
// Three UTF-16 literals per icon, turned into a QString at every lookup.
struct IconRow {
    const char16_t* title;
    const char16_t* hover;
    const char16_t* window;
};

// Sized by QVIconCount, so a row beyond 27 fails to compile; a row's position is the icon index
// the main window passes in.
const IconRow kIcons[QVIconCount] = {
    {u"退出", u"退出Trelvan，您还可以使用快捷键Ctrl+Shift+Alt+W,或者在托盘菜单点击退出", u""},
    {u"批量数据",
     u"极强的可变能力，当别的插件处理不了您的批量数据需求时，可以考虑使用本软件，初次使用先观看教程\r\n"
     u"可用于批量证卡、证书奖状打印、菜谱排版、批量条幅、批量生成二维码条形码、批量图文框、超市DM单排版；对固定版式模板批量填充数据",
     u"EasyCopy"},
    {u"字体列表", u"可检索系统字体，可以点击安装字体按钮安装新的字体", u""},
    {u"智能群组", u"两种群组方式：① 框选群组用来圈定框选线内对象进行群组；② 相交群组则对对象外接矩形视觉上检测相交",
     u"EasyGroup"},
    {u"智能居中", u"可对多个对象在某个限定区域内进行居中排列和分布", u"EasyAlign"},
    {u"文本操作", u"可对Excel、Word、CorelDRAW等对象中的文本进行操作", u"TextWork"},
    {u"饼图转盘", u"生成饼图或创建抽奖大转盘", u"CDRLuckyWheel"},
    {u"表格转换",
     u"本插件特色功能：可用于将各类表格源数据（图片、Excel、离散CDR文本等）转化为CDR标准表格、普通线条表格或普通矩形框表格；并可快速对表格进行美化",
     u"TableDeal"},
    {u"翻译OCR", u"可用于文本高精度带位置OCR、翻译、拼音", u"BaiduAPI"},
    {u"超级排序", u"对多个CDR对象进行智能排序，排序之前需群组；排序依据有：数字大小、文本长度、尺寸、对象个数、文本序列等",
     u"EasySort"},
    {u"二维码", u"在CDR文档中创建名片二维码、文本转二维码", u"QRCodeCreater"},
    {u"智能巡边", u"可对位图、矢量等的巡边", u"EasyBounding"},
    {u"精细抠图", u"可从剪贴板、CDR、网页、文件夹中获取图片，并对图片进行抠图", u"Knockout"},
    {u"蒙版抠图", u"对于CDR中的位图通过给定蒙版，对被抠图像进行像素透明度运算", u"CDRKonckOut"},
    {u"下单与输出", u"可用于预览导图及导出PDF文档；下单输出并记录下单数据存储到数据库系统中", u"OutputWork"},
    {u"智能分布", u"对给定的CDR对象阵列进行重新分布和对齐", u"EasyAlignDistribute"},
    {u"转曲", u"快速对选定对象或整个文档中的文本进行转曲", u""},
    {u"颜色替换", u"优化的取色吸管、可对标准表格填充色进行颜色替换、支持无色替换", u"ColorReplacer"},
    {u"选择相同",
     u"智能选择CDR对象，超级灵活的参数与属性设置，可对选择需求进行复杂的组合搭配；可对选中的对象进行批量操作：如置入精确裁剪框，批量修改尺寸等操作",
     u"SelectSame"},
    {u"网址收藏", u"网址分类收藏——设计师的素材库和加油站", u"Favorites"},
    {u"打印管理", u"图文店批量打印帮手，可辅助图文店进行各类文档批量打印及页面统计和算价", u"PrintManagement"},
    {u"快捷键", u"可设置修改并保存自定义快捷键", u""},
    {u"一键PS", u"超级简单一键PS，PS中的文档可在保存后多次刷新", u"PhotoShopWork"},
    {u"颜色管理", u"在CDR中创建渐变色和配色方案应用与管理", u"ColorManagement"},
    {u"日历日程", u"可用于CDR中日历条制作和对日常事务进行提醒", u"CalendarPlan"},
    {u"页面工具", u"将CDR对象与页面进行匹配或从页面提取对象", u"PageManagement"},
    {u"教程", u"更多信息可访问", u""},
};
} // namespace

QString QVIconTitle(int index) {
    if (index < 0 || index >= QVIconCount)
        return {};
    return QString::fromUtf16(kIcons[index].title);
}

QString QVIconHoverText(int index) {
    if (index < 0 || index >= QVIconCount)
        return {};
    QString text = QString::fromUtf16(kIcons[index].hover);
    // Index 26 is the tutorial row, whose text ends with a lead-in that the address completes. The
    // address is read from configuration on each call, so a changed value shows at the next hover.
    if (index == 26)
        text += GetConfigValue(QStringLiteral("MakerWebAddress"));
    return text;
}

QString QVIconWindow(int index) {
    if (index < 0 || index >= QVIconCount)
        return {};
    return QString::fromUtf16(kIcons[index].window);
}

} // namespace qv
