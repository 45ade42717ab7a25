#include "text/Registration.h"

#include "automation/imaging/GimpEditor.h"
#include "host/WindowRegistry.h"
#include "text/BaiduAPI.h"
#include "text/FontFiles.h"
#include "text/FontManagement.h"
#include "text/SmartTextAlign.h"
#include "text/TextShapeWork.h"
#include "text/TextWork.h"

namespace qv {

void RegisterTextTools() {
    // Before any window asks for fonts: the font list names families as a Chinese
    // system does.
    UseChineseFontNames();
    // The shell loads this resident window hidden at start-up; icon 2 and hot key 9 show
    // it, and the text and table windows open it as a font picker (text/FontPicker.h).
    RegisterFormFactory(QString::fromUtf16(FontManagement::FormName), [] { return new FontManagement; });
    // The text-object panel's "文本对齐" opens a new picker on every click.
    NewTextAlignPicker = [] { return new SmartTextAlign; };
    // The text window's image-editor source is GIMP.
    imaging::UseGimpEditor();
    // The text window: icon 5 and hot key 8.
    RegisterFormFactory(QString::fromUtf16(TextWork::FormName), [] { return new TextWork; });
    // The OCR, translation and pinyin window: icon 8 and hot key 10.
    RegisterFormFactory(QString::fromUtf16(BaiduAPI::FormName), [] { return new BaiduAPI; });
}

} // namespace qv
