// The X driver of the end-to-end tests and of the random-input run types what it is given
// into a real Qt box on a real X server: ASCII that needs Shift, and characters the
// keyboard map has no key for (Chinese, full-width signs), which it puts on a spare key
// code for their keystroke. A text typed after them still comes out right, so the key
// codes were given back.
#include "XDisplay.h"

#include <QApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace qv::e2e {
namespace {

TEST(XDisplayTyping, TypesAsciiShiftedAndUnmappedCharactersIntoAQtBox) {
    ASSERT_FALSE(qgetenv("DISPLAY").isEmpty()) << "run under xvfb-run";
    XDisplay x;
    ASSERT_TRUE(x.ok());
    QLineEdit box;
    box.resize(400, 30);
    box.show();
    box.activateWindow();
    box.setFocus();
    ASSERT_TRUE(WaitUntil([&] { return box.hasFocus() && QApplication::focusWindow() != nullptr; }, 5000));

    const char16_t* const cases[] = {u"abc 123", u"A1%(x)*_", u"测试", u"你好世界12", u"￥100，。", u"第1页 名片",
                                     u"plain again"};
    for (const char16_t* c : cases) {
        const QString text = QString::fromUtf16(c);
        box.clear();
        x.type(text);
        EXPECT_TRUE(WaitUntil([&] { return box.text() == text; }, 3000))
            << "typed " << text.toStdString() << ", the box shows " << box.text().toStdString();
    }
}

} // namespace
} // namespace qv::e2e
