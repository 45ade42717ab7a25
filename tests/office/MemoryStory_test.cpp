// The in-memory word processor's story: characters replaced in its gap buffer, with the
// texts and buffers that are empty (and so may have no storage at all).
#include "automation/office/memory/MemoryStory.h"

#include <gtest/gtest.h>

using namespace qv::office;
using namespace qv::office::memory;

TEST(MemoryStory, EmptyTextsAndBuffersReplaceCharacters) {
    struct Case {
        const char* name;
        QString story;
        qsizetype pos, length;
        QString text;
        QString expected;
    };
    const Case cases[] = {
        {"nothing removes one character", QStringLiteral("abc\r"), 1, 1, QString(), QStringLiteral("ac\r")},
        {"an empty text removes the first", QStringLiteral("abc\r"), 0, 1, QStringLiteral(""), QStringLiteral("bc\r")},
        {"nothing removes everything", QStringLiteral("abc\r"), 0, 4, QString(), QString()},
        {"nothing into an empty story", QString(), 0, 0, QString(), QString()},
        {"a text into an empty story", QString(), 0, 0, QStringLiteral("新"), QStringLiteral("新")},
        {"nothing replaces nothing", QStringLiteral("ab"), 2, 0, QString(), QStringLiteral("ab")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoryText story(c.story);
        story.replace(c.pos, c.length, c.text);
        EXPECT_EQ(story.toString(), c.expected);
        EXPECT_EQ(story.size(), c.expected.size());
        // The buffer still takes text after the empty replacement.
        story.replace(story.size(), 0, QStringLiteral("z"));
        EXPECT_EQ(story.toString(), c.expected + QStringLiteral("z"));
    }
}

TEST(MemoryStory, RemovedCharactersTakeTheirFontsAlong) {
    StoryText story(QStringLiteral("abcd\r"));
    story.format(1, 2, [](CharacterFont& f) { f.bold = true; });
    story.replace(1, 2, QString());
    EXPECT_EQ(story.toString(), QStringLiteral("ad\r"));
    EXPECT_FALSE(story.fontAt(0).bold);
    EXPECT_FALSE(story.fontAt(1).bold);
    // An empty text then inserted where the bold run was leaves the fonts as they are.
    story.replace(1, 0, QString());
    EXPECT_FALSE(story.fontAt(1).bold);
}
