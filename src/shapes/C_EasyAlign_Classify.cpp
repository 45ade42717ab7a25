// Sorting shapes into frames, texts and tables for the centring commands.
#include "shapes/C_EasyAlign.h"

#include "automation/draw/PowerClip.h"
#include "automation/draw/Shapes.h"

namespace qv {

namespace {

const QString kTables = QStringLiteral("@type='plugin:Table'");
const QString kTexts = QStringLiteral("@type='text:artistic' or @type='text:paragraph'");
const QString kClipHolders = QStringLiteral("not @com.powerclip = null");
const QString kGrouped = QStringLiteral("not @com.ParentGroup = null");
const QString kWithEffects = QStringLiteral("@com.Effects.Count > 0");

draw::ShapeRange query(const draw::ShapeRange& range, const QString& q, bool recursive) {
    return range.FindShapes({.Recursive = recursive, .Query = q});
}

// Whether Parent is the PowerClip's content container. The host has none (top-level
// contents answer ParentGroup null), so a null container matches nothing.
bool isContainer(const draw::Shape& parent, const draw::Shape& container) {
    return !container.IsNull() && parent.StaticID() == container.StaticID();
}

void classify(const draw::ShapeRange& source, draw::ShapeRange& frames, draw::ShapeRange& texts,
              draw::ShapeRange& tables, bool givenTexts, bool includeClips, bool insideClip) {
    if (source.Count() == 0)
        return;
    frames.AddRange(source);

    // The content container of this level's PowerClip, when it exists.
    draw::Shape container;
    if (insideClip)
        container = source.FirstShape().ParentGroup();

    auto visitPowerClips = [&](const draw::ShapeRange& skip) {
        if (!includeClips)
            return;
        draw::ShapeRange holders = query(source, kClipHolders, true);
        holders.RemoveRange(skip);
        holders.RemoveRange(tables);
        for (const draw::Shape& holder : holders.items()) {
            const draw::PowerClip clip = holder.PowerClip();
            if (clip.IsNull())
                continue;
            draw::ShapeRange subFrames;
            draw::ShapeRange subTables;
            draw::ShapeRange subTexts = givenTexts ? texts : draw::ShapeRange();
            classify(clip.Shapes().All(), subFrames, subTexts, subTables, givenTexts, includeClips, true);
            frames.AddRange(subFrames);
            texts.AddRange(subTexts);
            tables.AddRange(subTables);
        }
    };

    if (!givenTexts) {
        tables = query(source, kTables, false);
        frames.RemoveRange(tables);
        texts = query(frames, kTexts, true);
        visitPowerClips(texts);

        // A grouped text stands for its group: it climbs to its outermost group, or
        // inside a PowerClip to the shape just below the content container.
        draw::ShapeRange pending = query(texts, kGrouped, false);
        texts.RemoveRange(pending);
        while (pending.Count() > 0) {
            draw::Shape reached = pending.FirstShape();
            pending.Remove(1);
            for (draw::Shape parent = reached.ParentGroup(); !parent.IsNull() && !isContainer(parent, container);
                 parent = reached.ParentGroup())
                reached = parent;
            if (!reached.IsSimpleShape()) {
                const draw::ShapeRange members = reached.Shapes().All();
                texts.RemoveRange(members);
                pending.RemoveRange(members);
            }
            texts.Add(reached);
        }
    } else {
        tables = query(texts, kTables, false);
        const draw::ShapeRange skip = texts.Clone();
        visitPowerClips(skip);
    }

    frames.RemoveRange(texts);

    // A text with a drop shadow, contour or extrude is centred together with them.
    draw::ShapeRange todo = query(texts, kWithEffects, false);
    while (todo.Count() > 0) {
        const draw::Shape text = todo.FirstShape();
        draw::ShapeRange together = text.GetLinkedShapes(8);
        together.Add(text);
        frames.RemoveRange(together);
        texts.RemoveRange(together);
        todo.RemoveRange(together);
        texts.Add(together.Group());
    }

    frames.AddRange(tables);
    const draw::ShapeRange tableTexts = query(tables, kTexts, true);
    texts.RemoveRange(tableTexts);
    frames.RemoveRange(tableTexts);
}

} // namespace

void ClassifyFramesTextsTables(const draw::ShapeRange& Source, draw::ShapeRange& Frames, draw::ShapeRange& Texts,
                               draw::ShapeRange& Tables, bool GivenTexts, bool IncludePowerClips) {
    classify(Source, Frames, Texts, Tables, GivenTexts, IncludePowerClips, false);
}

} // namespace qv
